#!/usr/bin/env bash
# Sets up, builds and runs every test: once in a release build, once built with
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
"$root/scripts/install-dependencies.sh"

run_suite() {
  local dir=$1; shift
  cmake -S "$root" -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

echo "== release build"
run_suite "$root/build" -DCMAKE_BUILD_TYPE=Release

echo "== sanitizer build"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_suite "$root/build-sanitize" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZELMORAND_SANITIZE=ON -DZELMORAND_BENCH=OFF
