#!/usr/bin/env bash
# A user with a US keyboard under Xvfb: starts the program with a new writable tape from
# the command line, types a line full of punctuation with real key events (by character,
# the default), saves it with CSAVE, leaves through File > Exit, and reads the program
# back from the tape with zelmorand-run.
#
#     xvfb_keyboard_test.sh ZELMORAND ZELMORAND_RUN INSTALL_DEPENDENCIES
set -euo pipefail
program=$(realpath "$1")
runner=$(realpath "$2")
install=$3

for tool in xvfb-run Xvfb xdotool setxkbmap; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    "$install"
    break
  fi
done

export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$(realpath "$0")")/lsan_suppressions.txt"

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"
# A settings file, so that no greeting stands in the way: the defaults, French.
printf '\001\000\001\001\003\350\001\000\144\000\144\000\000\360\000\000\000' > zelmorand.ini
cp zelmorand.ini settings-before

# What is typed: letters in lower case (the machine's keys give capitals), the rest as
# the US layout gives it, Shift where it needs one.
line='10 print "!#$%&'"'"'()*+,-./:;<=>?@[\]^_";1<2;3>2'
expected='10 PRINT "!#$%&'"'"'()*+,-./:;<=>?@[\]^_";1<2;3>2'

cat > session.sh <<'SESSION'
#!/usr/bin/env bash
set -euo pipefail
program=$1
line=$2
setxkbmap us
QT_QPA_PLATFORM=xcb "$program" --tape NEW.k7 --tape-writable > program.log 2>&1 &
pid=$!
window=$(xdotool search --sync --onlyvisible --name 'ZELMORAND' | head -1)
# Without a window manager the keys go where the focus is put and the pointer stands.
xdotool mousemove --window "$window" 200 200
xdotool windowfocus "$window"
sleep 2  # the BASIC comes to its prompt
xdotool type --delay 120 "$line"
xdotool key --delay 120 Return
xdotool type --delay 120 'csave "t"'
xdotool key --delay 120 Return
sleep 2
# File > Exit: the menu opens on Alt+F; Exit is its last item.
xdotool key --delay 200 alt+f Up Return
status=0
wait "$pid" || status=$?
echo "exit status $status"
exit "$status"
SESSION
chmod +x session.sh

set +e
timeout 120 xvfb-run -a -s "-screen 0 1024x768x24" ./session.sh "$program" "$line" > session.log 2>&1
status=$?
set -e
cat session.log program.log 2>/dev/null || true
if [ $status -ne 0 ]; then
  echo "the session ended with $status" >&2
  exit 1
fi

if [ ! -s NEW.k7 ]; then
  echo "nothing was written to NEW.k7" >&2
  exit 1
fi
# The command line's tape held for this run only: the settings are as they were and
# name no tape (the file keeps the folder a tape would be looked for in).
if ! cmp -s -n 16 zelmorand.ini settings-before || grep -q 'NEW.k7' zelmorand.ini; then
  echo "zelmorand.ini changed: $(od -An -c zelmorand.ini)" >&2
  exit 1
fi
grep -qx 'keyboard=character' zelmorand.cfg

listing=$("$runner" --tape NEW.k7 --type-text 'CLOAD "T"\nLIST\n' --screen)
echo "$listing"
if ! grep -qxF -- "$expected" <<<"$listing"; then
  echo "the tape does not hold: $expected" >&2
  exit 1
fi
echo "read back: $expected"
