#!/usr/bin/env bash
# Installs what the build needs, builds everything (tests and benchmarks) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build="${QIRO_BUILD_DIR:-build}"
# A clone in another folder still hits the compiler cache: paths are taken
# relative to the checkout, and the code generators (rcc, qmlcachegen) write
# the same files in every build (no random hash order, fixed time stamps).
export CCACHE_BASEDIR="$PWD"
# The precompiled headers are cached too (cmake/Precompiled.cmake).
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
export SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 0)}"
# Optimised, without debug info: the tests need speed, not symbols, and debug
# info roughly doubles what the compiler and linker write.
# gold (part of binutils) links the many test programs about four times faster
# than the default linker.
linker=()
if command -v ld.gold >/dev/null 2>&1; then
  linker=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=gold)
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
  "${linker[@]}" >/dev/null
QT_HASH_SEED=0 cmake --build "$build" -j "$(nproc)"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
# Every test program writes an XML report, so the skipped cases can be
# counted: ctest shows a program whose cases all skipped as passed.
reports="$build/test-reports"
rm -rf "$reports"
mkdir -p "$reports"
export GTEST_OUTPUT="xml:$reports/"
status=0
ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$(nproc)" || status=$?
# A case may skip only for a documented condition of the machine.
bash scripts/report-skips.sh "$reports" tests/allowed-skips.txt || status=1
exit "$status"
