#!/usr/bin/env bash
# Installs what the build needs, builds Qiro and starts it on the default store folder.
# Without a display it starts under a virtual one (Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build="${QIRO_BUILD_DIR:-build}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQIRO_BUILD_TESTS=OFF -DQIRO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target qiro kiv-mcp
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a "$build/bin/qiro" "$@"
fi
exec "$build/bin/qiro" "$@"
