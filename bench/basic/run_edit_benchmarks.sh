#!/bin/bash
# What editing a long program costs: a program of 1,000 lines (about 23 KB: a GOTO and a
# variable on every other line, a REM on the others) is typed into zelmorand-run, then one
# edit; the table gives the cycles from the edit's typing to the prompt (the cycles of a
# run with the edit less those of the same typing without it), for each BASIC. Appending
# a line moves nothing and shows what typing and storing a line cost by themselves;
# RUN shows what the first run after an edit costs before the first line runs (the
# program's first line is END).
#
#   run_edit_benchmarks.sh [path/to/zelmorand-run]
#
# The runs use --speed 100 (ticks of 7,800 cycles), so the figures are within 7,800
# cycles.
set -euo pipefail
runner=${1:-zelmorand-run}
program=$(mktemp)
trap 'rm -f "$program"' EXIT

echo "5 END" >"$program"
for ((i = 1; i <= 1000; i++)); do
    if ((i % 2)); then
        echo "$((i * 10)) A=A+1:GOTO $((i * 10 + 10))"
    else
        echo "$((i * 10)) REM LINE $i"
    fi
done >>"$program"

cycles() {  # the cycles of a run with the given actions
    "$runner" --speed 100 --max-cycles 4000000000 "$@" --until-prompt --stats 2>&1 >/dev/null |
        awk '/^cycles:/ { print $2 }'
}

edits=("10 A=A+2:GOTO 20" "10 A=A+1:B=2:GOTO 20" "15 REM NEW" "10" "10015 REM AT THE END" "RUN")
names=("change line 10, same length" "change line 10, longer" "insert line 15"
    "delete line 10" "append line 10015" "RUN after an edit")

printf '%-30s %12s %12s\n' edit "14K cycles" "8K cycles"
declare -A base
for basic in 14k 8k; do
    base[$basic]=$(cycles --basic "$basic" --type "$program" --type-text '1 REM\n')
done
for i in "${!edits[@]}"; do
    row=()
    for basic in 14k 8k; do
        total=$(cycles --basic "$basic" --type "$program" --type-text '1 REM\n' \
            --type-text "${edits[$i]}\\n")
        row+=($((total - base[$basic])))
    done
    printf '%-30s %12s %12s\n' "${names[$i]}" "${row[0]}" "${row[1]}"
done
