# Desktop.cpp is compiled on its own: Xlib's macros (None, Bool, Status...)
# would reach the sources merged after it.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/Desktop.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
