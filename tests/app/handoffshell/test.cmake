# The fake hand-off server (on loopback), without the hand-off programs'
# shared isolated folder: each shell here keeps its files in its own scratch
# folder, which the fixture isolates.
set(_handoff_support ${PROJECT_SOURCE_DIR}/tests/support/handoff)
target_sources(${QIRO_TEST_TARGET} PRIVATE
  ${_handoff_support}/FakeHandoffServer.cpp ${_handoff_support}/FakeHandoffServer.h)
target_include_directories(${QIRO_TEST_TARGET} PRIVATE ${_handoff_support})
