# The benchmark starts the built kiv-mcp (and socat from the system).
target_compile_definitions(${QIRO_BENCH_TARGET} PRIVATE KIV_MCP_BINARY="$<TARGET_FILE:kiv-mcp>")
add_dependencies(${QIRO_BENCH_TARGET} kiv-mcp)
