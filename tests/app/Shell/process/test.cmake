# Black-box tests of the built program.
target_compile_definitions(${QIRO_TEST_TARGET} PRIVATE QIRO_BINARY="$<TARGET_FILE:qiro>")
add_dependencies(${QIRO_TEST_TARGET} qiro)
