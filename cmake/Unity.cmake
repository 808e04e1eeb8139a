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

# The C++ that qmlcachegen makes of `target`'s QML files, merged 16 to a unit:
# each file's code sits in a namespace of its own, and the Qt headers they all
# include were most of their cost. The target's own sources stay one per unit.
# Call after qt_add_qml_module.
function(qiro_unity_qml target)
  if(NOT QIRO_UNITY_BUILD)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "/\\.rcc/qmlcache/.+_(qml|js)\\.cpp$")
  set(index 0)
  foreach(source IN LISTS sources)
    math(EXPR group "${index} / 16")
    set_source_files_properties(${source} PROPERTIES UNITY_GROUP "qml${group}")
    math(EXPR index "${index} + 1")
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()
