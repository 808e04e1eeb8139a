target_link_libraries(${QIRO_TEST_TARGET} PRIVATE Qt6::Network)
