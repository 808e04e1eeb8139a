# The gallery's QML is loaded from the source tree.
target_compile_definitions(${QIRO_TEST_TARGET} PRIVATE QIRO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
