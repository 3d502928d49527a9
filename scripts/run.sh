#!/usr/bin/env bash
# Sets up, builds and starts ZELMORAND. Until the desktop program lands this starts the
# headless runner, which boots the machine and prints its screen (arguments are passed
# on: scripts/run.sh --type-text 'PRINT 1+1\n' --until-prompt --screen).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-dependencies.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" --target zelmorand-run
if [ $# -eq 0 ]; then set -- --until-prompt --screen; fi
exec "$root/build/tools/runner/zelmorand-run" "$@"
