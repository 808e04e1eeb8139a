# The fake hand-off server (on loopback, in QiroTestFakes), without the
# hand-off programs' shared isolated folder: each shell here keeps its files in
# its own scratch folder, which the fixture isolates.
target_include_directories(${QIRO_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/handoff)
