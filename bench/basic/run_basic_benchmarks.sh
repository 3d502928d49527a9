#!/bin/bash
# The BASIC benchmarks: each program of this folder typed into zelmorand-run and
# run; the table gives the emulated seconds of the run at 1,000 kHz (the cycles from RUN
# to the prompt, that is the cycles of a run with RUN less those of the same typing
# without it) and what the program printed last.
#
#   run_basic_benchmarks.sh [path/to/zelmorand-run] [14k|8k]
#
# The 8K BASIC runs the programs its language holds: all but the sieve, whose array is
# of integers.
#
# The runs use --speed 100: the machine is the same, only the runner's ticks are ten
# times shorter, so the end of the run is seen within 7,800 cycles.
set -euo pipefail
runner=${1:-zelmorand-run}
basic=${2:-14k}
folder=$(cd "$(dirname "$0")" && pwd)
case "$basic" in
    14k) programs="bm1 bm2 bm3 bm4 bm5 bm6 bm7 bm8 ahl sieve" ;;
    8k) programs="bm1 bm2 bm3 bm4 bm5 bm6 bm7 bm8 ahl" ;;
    *) echo "run_basic_benchmarks.sh: the BASIC is 14k or 8k, not $basic" >&2; exit 2 ;;
esac

cycles() {  # the cycles of a run with the given actions
    "$runner" --basic "$basic" --speed 100 --max-cycles 4000000000 "$@" --until-prompt --stats 2>&1 >/dev/null |
        awk '/^cycles:/ { print $2 }'
}

printf '%-8s %10s  %s\n' program seconds "last lines shown"
for program in $programs; do
    file="$folder/$program.bas"
    typed=$(cycles --type "$file")
    ran=$(cycles --type "$file" --type-text 'RUN\n')
    shown=$("$runner" --basic "$basic" --speed 100 --max-cycles 4000000000 --type "$file" --type-text 'RUN\n' \
        --until-prompt --screen | grep -v '^$' | tail -3 | head -2 | tr '\n' '|')
    seconds=$(awk -v a="$ran" -v b="$typed" 'BEGIN { printf "%.2f", (a - b) / 1e6 }')
    printf '%-8s %10s  %s\n' "$program" "$seconds" "$shown"
done
