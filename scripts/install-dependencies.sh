#!/usr/bin/env bash
# Installs what building and testing ZELMORAND needs, when it is missing, and the
# packages named as arguments (the Windows build names its cross compiler and Wine).
# On Debian and Ubuntu it uses apt-get (as root, or through sudo); elsewhere it says
# what to install.
#
#     install-dependencies.sh [PACKAGE...]
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev
  qt6-base-dev libgl-dev libpng-dev
  xvfb xauth fonts-dejavu-core
  desktop-file-utils appstream shared-mime-info dpkg-dev
  qt6-translations-l10n xdotool x11-xkb-utils
  "$@"
)

missing=()
if command -v dpkg-query >/dev/null 2>&1; then
  for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
else
  cat >&2 <<'MSG'
This is not a Debian-based system. Install these yourself, then run this script again
with ZELMORAND_SKIP_INSTALL=1:
  CMake 3.25 or later, Ninja, a C++20 compiler (GCC 12 or Clang 15),
  GoogleTest and GoogleMock, Google Benchmark, zlib, Qt 6 Widgets (6.4 or later),
  libpng (or configure with -DZELMORAND_PNG=OFF), and for the desktop test: Xvfb;
  the install test uses desktop-file-validate and appstreamcli when they are there.
MSG
  [ "${ZELMORAND_SKIP_INSTALL:-0}" = 1 ] && exit 0
  exit 1
fi

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  apt_get=(apt-get)
elif command -v sudo >/dev/null 2>&1; then
  apt_get=(sudo apt-get)
else
  echo "Please install as root: apt-get install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${apt_get[@]}" update -q
"${apt_get[@]}" install -y -q --no-install-recommends "${missing[@]}"
