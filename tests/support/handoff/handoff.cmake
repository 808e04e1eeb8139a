# Included by the test.cmake of every hand-off test folder: the shared support
# (isolated folder, waits), pulled in whole as its environment registers itself
# from a static initialiser nothing refers to, and the fake hand-off server
# (in QiroTestFakes).
target_link_libraries(${QIRO_TEST_TARGET} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,qiro_handoff_test_support>" QiroTestFakes)
target_include_directories(${QIRO_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/handoff)
