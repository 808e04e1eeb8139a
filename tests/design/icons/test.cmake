# The test reads the QML sources to find the symbol names they use.
target_compile_definitions(${QIRO_TEST_TARGET} PRIVATE QIRO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
