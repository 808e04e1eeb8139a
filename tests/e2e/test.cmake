# Desktop.cpp is compiled on its own: Xlib's macros (None, Bool, Status...)
# would reach the sources merged after it.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/Desktop.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# The fake model server listens with Qt Network; kiv-mcp is run from beside qiro.
target_link_libraries(${QIRO_TEST_TARGET} PRIVATE Qt6::Network)
add_dependencies(${QIRO_TEST_TARGET} kiv-mcp)
