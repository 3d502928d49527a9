#!/usr/bin/env bash
# Reads every #include of the tree and fails on one that runs upward: a file may include
# headers of its own tier and of the tiers before it (core, devices, board, debugger,
# app, ui/qt/common, ui/qt/windows, ui/qt/main); tools/ may use the tiers up to app/;
# Qt's headers appear only under ui/ (and in the tests of the windows).
#
#     check_tiers.sh [SOURCE_ROOT]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root"

tiers=(core devices board debugger app ui/qt/common ui/qt/windows ui/qt/main)

# The rank of the tier a path lies in, or -1 outside the tiers.
rank() {
  local path=$1 i
  for ((i = ${#tiers[@]} - 1; i >= 0; --i)); do
    case $path in "${tiers[$i]}"/*) echo "$i"; return ;; esac
  done
  echo -1
}

app_rank=$(rank app/x)
failures=0
while IFS= read -r file; do
  own=$(rank "$file")
  case $file in
    tools/*) own=$app_rank ;;
    core/* | devices/* | board/* | debugger/* | app/* | ui/*) ;;
    *) continue ;;  # firmware, tests and benchmarks may include anything
  esac
  while IFS= read -r line; do
    included=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/' <<<"$line")
    [[ $included == */* ]] || continue  # generated headers have no folder
    [[ $included == tools/* && $file == tools/* ]] && continue
    target=$(rank "$included")
    if [[ $included == tools/* ]] || ((target > own)); then
      echo "$file includes $included, which lies in a later tier"
      failures=$((failures + 1))
    fi
  done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
  if [[ $file != ui/* ]] && grep -qE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q' "$file"; then
    echo "$file includes a Qt header outside ui/"
    failures=$((failures + 1))
  fi
done < <(find core devices board debugger app ui tools -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

if ((failures > 0)); then
  echo "$failures include(s) against the tier rule"
  exit 1
fi
echo "every include runs downward"
