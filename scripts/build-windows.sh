#!/usr/bin/env bash
# Cross-compiles the emulation libraries, zelmorand-run and asm6803 for 64-bit Windows
# with MinGW-w64 into build-windows/, and runs the Windows zelmorand-run under Wine on a
# short BASIC session. The build-time tools (the assembler that builds the firmware, the
# embedders) come from a native build in build-windows/host-tools. Installs MinGW-w64
# and Wine when they are missing, as the other scripts install what they need.
#
# The desktop program needs Qt for Windows, which is built on Windows itself (see the
# README). Debian has no libpng for MinGW-w64, so this build writes BMP pictures only
# (-DZELMORAND_PNG=OFF): its runner says so when asked for a .png screenshot.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build-windows
jobs=$(nproc 2>/dev/null || echo 2)
"$root/scripts/install-dependencies.sh" g++-mingw-w64-x86-64-posix wine64

echo "== native build-time tools"
cmake -S "$root" -B "$out/host-tools" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DZELMORAND_GUI=OFF -DZELMORAND_TESTS=OFF -DZELMORAND_BENCH=OFF \
  -DCMAKE_RUNTIME_OUTPUT_DIRECTORY="$out/host-tools/bin" >/dev/null
cmake --build "$out/host-tools" -j "$jobs" --target asm6803 cut_rom embed_font embed_rom

echo "== Windows build"
cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DZELMORAND_HOST_TOOLS="$out/host-tools/bin" -DZELMORAND_PNG=OFF \
  -DZELMORAND_GUI=OFF -DZELMORAND_TESTS=OFF -DZELMORAND_BENCH=OFF >/dev/null
cmake --build "$out" -j "$jobs" --target zelmorand-run asm6803

echo "== zelmorand-run.exe under Wine"
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
prefix=$(mktemp -d)
export WINEPREFIX=$prefix WINEDEBUG=-all
# Wine's server goes on writing into its prefix after the program ends: it is
# stopped and waited for before the prefix goes, and a prefix it still holds is
# no reason to fail the build.
remove_prefix() {
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w 2>/dev/null || true
  rm -rf "$prefix" 2>/dev/null || true
}
trap remove_prefix EXIT
screen=$("$wine" "$out/tools/runner/zelmorand-run.exe" \
  --type-text 'PRINT "SUM";12+30\n' --screen 2>/dev/null | tr -d '\r')
echo "$screen"
if ! grep -qx 'SUM 42' <<<"$screen"; then
  echo "the Windows runner did not print SUM 42" >&2
  exit 1
fi
echo "the Windows zelmorand-run works"
