# The launch benchmark starts the built qiro and drives the shell in-process.
target_link_libraries(${QIRO_BENCH_TARGET} PRIVATE QiroApp)
target_compile_definitions(${QIRO_BENCH_TARGET} PRIVATE QIRO_BINARY="$<TARGET_FILE:qiro>")
add_dependencies(${QIRO_BENCH_TARGET} qiro)
