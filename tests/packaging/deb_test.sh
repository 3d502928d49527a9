#!/usr/bin/env bash
# Makes the Debian package with CPack, in a scratch folder, and checks what it holds:
# its name and version, the libraries it depends on, and the installed files under /usr.
#
#     deb_test.sh BUILD_DIR
#
# Exits 77 (a skip) when dpkg-deb or dpkg-shlibdeps is missing (not a Debian system).
set -euo pipefail
build=$1
for tool in dpkg-deb dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is missing"
    exit 77
  fi
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch" >"$scratch/cpack.log" 2>&1 || {
  cat "$scratch/cpack.log" >&2
  exit 1
}
deb=$(find "$scratch" -maxdepth 1 -name 'zelmorand_*.deb' | head -1)
[ -n "$deb" ] || { echo "FAIL: no .deb made" >&2; cat "$scratch/cpack.log" >&2; exit 1; }

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
info=$(dpkg-deb --info "$deb")
grep -qx ' Package: zelmorand' <<<"$info" || fail "package name"
grep -qE '^ Version: [0-9]' <<<"$info" || fail "version"
grep -qE '^ Depends: .*libqt6widgets6' <<<"$info" || fail "no dependency on Qt 6 Widgets"
grep -qE '^ Depends: .*libpng16' <<<"$info" || fail "no dependency on libpng"
grep -qE '^  around the Motorola 6803' <<<"$info" || fail "the description's lines"
contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
for file in ./usr/bin/zelmorand ./usr/bin/zelmorand-run ./usr/bin/asm6803 \
  ./usr/share/applications/org.example.zelmorand.desktop \
  ./usr/share/metainfo/org.example.zelmorand.metainfo.xml \
  ./usr/share/mime/packages/org.example.zelmorand.xml \
  ./usr/share/icons/hicolor/48x48/apps/org.example.zelmorand.png \
  ./usr/share/man/man1/zelmorand-run.1.gz; do
  grep -qxF -- "$file" <<<"$contents" || fail "not in the package: $file"
done
if [ "$failures" -ne 0 ]; then
  echo "$info" >&2
  exit 1
fi
echo "made $(basename "$deb")"
