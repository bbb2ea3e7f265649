#!/usr/bin/env bash
# Instructions per call of every benchmarked operation, counted by valgrind's
# callgrind inside tamsel_bench_measured only (after one warm-up call), so
# the figures repeat from run to run where timings do not.
#
#   bash bench/count.sh [BUILD_DIR] [CALLS]      (defaults: build, 200)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
calls=${2:-200}
command -v valgrind >/dev/null || { echo "count.sh needs valgrind" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '%-44s %14s\n' "operation" "instructions"
for program in core_bench window_bench year_by_year_bench report_bench; do
  exe="$build/bench/$program"
  [ -x "$exe" ] || { echo "missing $exe (build first)" >&2; exit 1; }
  n=$calls
  # The windows are slow under valgrind; fewer calls do.
  [ "$program" != core_bench ] && n=$(( calls < 20 ? calls : 20 ))
  # A report takes tens of milliseconds natively: a few calls do.
  [ "$program" = report_bench ] && n=$(( calls < 3 ? calls : 3 ))
  while IFS= read -r op; do
    QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --toggle-collect=tamsel_bench_measured \
      --callgrind-out-file="$work/out" "$exe" --count "$op" "$n" >"$work/log" 2>&1 ||
      { echo "$program \"$op\" failed:" >&2; tail -n 5 "$work/log" >&2; exit 1; }
    total=$(awk '/^totals:/ {print $2}' "$work/out")
    printf '%-44s %14s\n' "$op" "$(awk -v t="$total" -v n="$n" 'BEGIN {printf "%.0f", t / n}')"
  done < <("$exe" --list 2>/dev/null)
done
