#!/usr/bin/env bash
# Installs what the build needs, builds Qiro and starts it on the default store folder.
# Registers the built program with the desktop (menu entry, icon, kiv: task links)
# for this user. Without a display it starts under a virtual one (Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build="${QIRO_BUILD_DIR:-build}"
export CCACHE_BASEDIR="$PWD"
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQIRO_BUILD_TESTS=OFF -DQIRO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target qiro kiv-mcp
qiro="$(cd "$build/bin" && pwd)/qiro"

# The user's desktop entry for this build: the menu, the icon and the kiv: scheme.
data="${XDG_DATA_HOME:-$HOME/.local/share}"
case "$data" in /*) ;; *) data="$HOME/.local/share" ;; esac
mkdir -p "$data/applications" "$data/icons/hicolor/scalable/apps"
escaped="$(printf '%s' "$qiro" | sed 's/[\\"`$]/\\&/g; s/%/%%/g')"
sed -e "s|^Exec=qiro|Exec=\"${escaped//|/\\|}\"|" -e "s|^TryExec=qiro$|TryExec=${qiro//|/\\|}|" \
  Qiro/desktop/com.fernwick.qiro.desktop >"$data/applications/com.fernwick.qiro.desktop"
cp Qiro/resources/com.fernwick.qiro.svg "$data/icons/hicolor/scalable/apps/com.fernwick.qiro.svg"
if command -v update-desktop-database >/dev/null 2>&1; then
  update-desktop-database -q "$data/applications" || true
fi
if command -v xdg-mime >/dev/null 2>&1; then
  xdg-mime default com.fernwick.qiro.desktop x-scheme-handler/kiv || true
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a "$qiro" "$@"
fi
exec "$qiro" "$@"
