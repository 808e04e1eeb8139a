# The bulk benchmark drives the real shell in-process and types through QTest.
target_link_libraries(${QIRO_BENCH_TARGET} PRIVATE QiroApp Qt6::Test)
