# The loopback send runs against the tests' fake hand-off server.
target_sources(${QIRO_BENCH_TARGET} PRIVATE
  ${PROJECT_SOURCE_DIR}/tests/support/handoff/FakeHandoffServer.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/handoff/FakeHandoffServer.h)
target_include_directories(${QIRO_BENCH_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/handoff)
