#!/usr/bin/env bash
# Starts the real program under Xvfb in an empty folder (a first run, greeted by the
# about box), lets it reach the 14K BASIC's prompt, types a line through key events,
# and checks the picture of its window and the settings file it writes at exit. The
# program prints its start-up time and the memory it used.
#
#     xvfb_start_up_test.sh ZELMORAND WINDOW_PICTURE_CHECK INSTALL_DEPENDENCIES
set -euo pipefail
program=$(realpath "$1")
checker=$(realpath "$2")
install=$3

if ! command -v xvfb-run >/dev/null 2>&1 || ! command -v Xvfb >/dev/null 2>&1; then
  "$install"
fi

# In a sanitizer build, leaks of the system libraries behind the X11 platform are not
# the program's.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$(realpath "$0")")/lsan_suppressions.txt"

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"

line='PRINT 12+3'
set +e
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" \
  "$program" "--test-type=${line}\\n" --test-shot="$folder/shot.png" > run.log 2>&1
status=$?
set -e
cat run.log
if [ $status -ne 0 ]; then
  echo "the program ended with $status" >&2
  exit 1
fi
grep -q 'zelmorand-test: greeted by the about box' run.log
grep -q 'zelmorand-test: prompt after' run.log
"$checker" "$folder/shot.png" "$line" OK

# Written at exit: the default settings and no tape.
expected=$(printf '\001\000\001\001\003\350\001\000\144\000\144\000\000\360\000\000\000' | od -An -tx1)
written=$(od -An -tx1 zelmorand.ini)
if [ "$written" != "$expected" ]; then
  echo "zelmorand.ini holds $written" >&2
  exit 1
fi
