# The memory benchmark drives the real shell in-process.
target_link_libraries(${QIRO_BENCH_TARGET} PRIVATE QiroApp)
