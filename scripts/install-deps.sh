#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Qiro need.
# Idempotent: does nothing (quietly) when every package is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  # The layers check (scripts/check-layers.py) is a test.
  python3-minimal
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qt6-websockets-dev qt6-tools-dev qt6-l10n-tools
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-window qml6-module-qtquick-dialogs qml6-module-qtquick-shapes
  qml6-module-qtquick-templates qml6-module-qtqml-workerscript
  qml6-module-qttest qml6-module-qtquick-tooling
  qt6-qpa-plugins libqt6svg6-dev
  libicu-dev libsqlite3-dev libssl-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  qcoro-qt6-dev qml6-module-qt-labs-platform qml6-module-qtqml-models qt6-svg-dev
  libxcb1-dev libxcb-keysyms1-dev libical-dev
  # What the program loads at run time beyond its link libraries: every QML
  # module a QML file of the program imports, the modules of the file
  # chooser Qt Quick Dialogs falls back to without a desktop portal
  # (Qt.labs.folderlistmodel), the QtQml module's own files, the platform
  # theme that hands file choosers to the desktop's portal, a colour emoji
  # font, and Mesa's OpenGL for the xcb platform's GLX (the xcb plugin's own
  # libraries come with qt6-qpa-plugins).
  qml6-module-qtqml qml6-module-qt-labs-folderlistmodel qt6-xdgdesktopportal-platformtheme
  fonts-noto-color-emoji libgl1-mesa-dri libglx-mesa0
  dbus-daemon xvfb xauth socat procps
  # The end-to-end journeys: the real program under Xvfb (with the Mesa GLX
  # above), driven through XTEST and its accessibility tree (AT-SPI).
  libx11-dev libxtst-dev at-spi2-core
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]} (run as root to install them)" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
