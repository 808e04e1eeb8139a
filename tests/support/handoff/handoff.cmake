# Included by the test.cmake of every hand-off test folder: the shared support
# (isolated folder, waits) and the fake hand-off server.
set(_handoff_support ${PROJECT_SOURCE_DIR}/tests/support/handoff)
target_sources(${QIRO_TEST_TARGET} PRIVATE
  ${_handoff_support}/HandoffTestSupport.cpp ${_handoff_support}/HandoffTestSupport.h
  ${_handoff_support}/FakeHandoffServer.cpp ${_handoff_support}/FakeHandoffServer.h)
target_include_directories(${QIRO_TEST_TARGET} PRIVATE ${_handoff_support})
