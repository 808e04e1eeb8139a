include(${PROJECT_SOURCE_DIR}/tests/support/handoff/handoff.cmake)
