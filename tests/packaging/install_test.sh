#!/usr/bin/env bash
# Installs the build into a scratch folder, as `cmake --install BUILD --prefix` does for
# a user, and checks what a desktop needs: the three programs run, the desktop entry and
# the AppStream metainfo pass their validators, the MIME database maps *.k7 to the
# tape type that the desktop entry opens, the icon is there in every size, and each man
# page renders cleanly and names every option of its program's --help.
#
#     install_test.sh BUILD_DIR
#
# Exits 77 (a skip) only when a validator is missing: scripts/install-dependencies.sh
# installs them (desktop-file-utils, appstream).
set -euo pipefail
build=$1
app_id=org.example.zelmorand
for tool in desktop-file-validate appstreamcli; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is missing (install desktop-file-utils and appstream)"
    exit 77
  fi
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/usr
cmake --install "$build" --prefix "$prefix" >"$scratch/install.log"
share=$prefix/share
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

for file in bin/zelmorand bin/zelmorand-run bin/asm6803 \
  "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml" \
  "share/mime/packages/$app_id.xml" "share/icons/hicolor/scalable/apps/$app_id.svg" \
  share/man/man1/zelmorand.1.gz share/man/man1/zelmorand-run.1.gz share/man/man1/asm6803.1.gz; do
  [ -f "$prefix/$file" ] || fail "not installed: $file"
done

# The installed programs are the working ones.
screen=$("$prefix/bin/zelmorand-run" --type-text 'PRINT 6*7\n' --screen)
grep -qx ' 42' <<<"$screen" || fail "the installed zelmorand-run did not print 42"
[ -x "$prefix/bin/zelmorand" ] || fail "zelmorand is not executable"
"$prefix/bin/asm6803" --help >/dev/null || fail "the installed asm6803 --help failed"

# The validators.
desktop-file-validate "$share/applications/$app_id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --pedantic "$share/metainfo/$app_id.metainfo.xml" ||
  fail "appstreamcli validate"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" \
  "$share/metainfo/$app_id.metainfo.xml" || fail "the metainfo does not launch the desktop entry"
grep -qE '<release version="[0-9.]+" date="[0-9]{4}-[0-9]{2}-[0-9]{2}"/>' \
  "$share/metainfo/$app_id.metainfo.xml" || fail "the metainfo has no dated release"

# The MIME type: the database built from the installed package maps *.k7 to the type
# the desktop entry says it opens.
mime_type=$(sed -n 's/^MimeType=\([^;]*\);$/\1/p' "$share/applications/$app_id.desktop")
[ -n "$mime_type" ] || fail "the desktop entry names no MIME type"
if command -v update-mime-database >/dev/null 2>&1; then
  update-mime-database "$share/mime" || fail "update-mime-database"
  grep -q ":$mime_type:\*\.k7" "$share/mime/globs2" || fail "*.k7 is not $mime_type"
else
  grep -q "type=\"$mime_type\"" "$share/mime/packages/$app_id.xml" || fail "no $mime_type"
fi
grep -qx "Icon=$app_id" "$share/applications/$app_id.desktop" || fail "the entry names another icon"

# Every icon size, at its size: a PNG's width and height are bytes 16-23 of the file.
for size in 16 24 32 48 64 128 256; do
  icon=$share/icons/hicolor/${size}x${size}/apps/$app_id.png
  if [ ! -f "$icon" ]; then
    fail "no ${size}x${size} icon"
    continue
  fi
  read -r w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -tu1 -j16 -N8 "$icon")
  width=$(((w1 << 24) | (w2 << 16) | (w3 << 8) | w4))
  height=$(((h1 << 24) | (h2 << 16) | (h3 << 8) | h4))
  [ "$width x $height" = "$size x $size" ] || fail "the ${size}x${size} icon is $width x $height"
done

# Man pages: they render without a warning and name every option --help names.
options_of() { grep -oE -- '(^|[ ,])--?[a-zA-Z][a-zA-Z-]*' | grep -oE -- '--?[a-zA-Z][a-zA-Z-]*' | sort -u; }
for program in zelmorand zelmorand-run asm6803; do
  page=$share/man/man1/$program.1.gz
  [ -f "$page" ] || continue
  if command -v groff >/dev/null 2>&1; then
    warnings=$(zcat "$page" | LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z 2>&1)
    [ -z "$warnings" ] || fail "$program.1 warns: $warnings"
  fi
  text=$(zcat "$page" | sed 's/\\-/-/g')
  for option in $("$prefix/bin/$program" --help | options_of); do
    grep -qF -- "$option" <<<"$text" || fail "$program.1 does not name $option"
  done
done
zcat "$share/man/man1/zelmorand.1.gz" | grep -q '^\.TH ZELMORAND 1' || fail "zelmorand.1 header"

if [ "$failures" -ne 0 ]; then
  echo "$failures problem(s)" >&2
  exit 1
fi
echo "installed and validated: $(find "$prefix" -type f | wc -l) files"
