# Unity builds: the sources of one target are compiled as a few merged units,
# so the headers they share (the app model, GoogleTest, Qt's templates) are
# parsed and generated once per unit instead of once per file. An edit
# recompiles the edited file's whole unit. The compiler cache still takes the
# units, in another clone too (through its preprocessed mode).
#
# -DQIRO_UNITY_BUILD=OFF compiles every file on its own, e.g. to check that a
# file includes what it uses.
option(QIRO_UNITY_BUILD "Compile the sources of a target as a few merged units" ON)

# Merges `target`'s sources, `batch` files to a unit (0: all of them in one).
function(qiro_unity target batch)
  if(QIRO_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
  endif()
endfunction()

# Puts the given sources in unity groups "<prefix>0", "<prefix>1", ..., `size`
# to a group, in order.
function(qiro_unity_groups prefix size)
  set(index 0)
  foreach(source IN LISTS ARGN)
    math(EXPR group "${index} / ${size}")
    set_source_files_properties(${source} PROPERTIES UNITY_GROUP "${prefix}${group}")
    math(EXPR index "${index} + 1")
  endforeach()
endfunction()

# A QML module's units: the C++ that qmlcachegen makes of `target`'s QML files,
# merged 16 to a unit (each file's code sits in a namespace of its own, and the
# Qt headers they all include were most of their cost), and the target's own
# sources, `batch` to a unit in file order, so a folder's files share a unit.
# Call after qt_add_qml_module.
function(qiro_unity_module target batch)
  if(NOT QIRO_UNITY_BUILD)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(qml ${sources})
  list(FILTER qml INCLUDE REGEX "/\\.rcc/qmlcache/.+_(qml|js)\\.cpp$")
  qiro_unity_groups(qml 16 ${qml})
  set(own ${sources})
  list(FILTER own INCLUDE REGEX "\\.cpp$")
  list(FILTER own EXCLUDE REGEX "^${CMAKE_CURRENT_BINARY_DIR}/|/\\.rcc/|_autogen/")
  qiro_unity_groups(src ${batch} ${own})
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()
