#!/usr/bin/env bash
# Sets up, builds and starts ZELMORAND. The settings file zelmorand.ini is kept in the
# folder you start it from.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-dependencies.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" --target zelmorand
exec "$root/build/ui/zelmorand" "$@"
