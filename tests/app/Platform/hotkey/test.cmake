# The test talks to its own X server through xcb.
target_link_libraries(${QIRO_TEST_TARGET} PRIVATE PkgConfig::QIRO_XCB)
