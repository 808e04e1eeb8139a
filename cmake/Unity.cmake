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
