#!/usr/bin/env bash
# Installs what is missing, builds, and runs every benchmark: the Google
# benchmarks, their instruction counts, the start-up beside a bare Qt window
# (31 rounds), the start-up beside the peer calculators, and the instruction
# count until the first show. Not part of the tests: timings depend on the
# machine. Reports go to stdout and to $TAMSEL_PERF_DIR/results (default
# build/perf/results).
#
#   bash tools/bench.sh [--no-peers] [--rounds N]
set -euo pipefail
cd "$(dirname "$0")/.."

peers=1
rounds=31
while [ $# -gt 0 ]; do
  case "$1" in
    --no-peers) peers=0; shift ;;
    --rounds) rounds=$2; shift 2 ;;
    *) echo "usage: bash tools/bench.sh [--no-peers] [--rounds N]" >&2; exit 2 ;;
  esac
done

packages=(valgrind xvfb x11-utils x11-apps libx11-dev dbus at-spi2-core python3)
[ "$peers" = 1 ] && packages+=(galculator gnome-calculator qalculate-gtk kcalc)
bash tools/need-packages.sh "${packages[@]}"
bash tools/setup.sh

export TAMSEL_PERF_DIR=${TAMSEL_PERF_DIR:-$PWD/build/perf}
app=build/app/tamsel-saver
startup_bench=build/app/tamsel-startup-bench

echo "== Google benchmarks (CPU time is the figure on a busy machine)"
build/bench/core_bench
build/bench/window_bench
build/bench/year_by_year_bench
build/bench/report_bench

echo "== Instructions per call"
bash bench/count.sh build

echo "== Start-up beside a bare Qt window, $rounds rounds"
bash bench/perf/startup.sh --only bare,app --app "$app" --rounds "$rounds"

if [ "$peers" = 1 ]; then
  echo "== Start-up beside the peer calculators"
  bash bench/perf/startup.sh --app "$app"
fi

echo "== Instructions until the first show"
bash bench/perf/callgrind.sh --runs 3 --app "$startup_bench" --app-quit-env TAMSEL_QUIT_AFTER_SHOW

echo "== Instructions until the end of the first paint (xcb on a private Xvfb)"
bash bench/perf/callgrind.sh --runs 3 --until paint --platform xcb --app "$startup_bench" --app-quit-env TAMSEL_QUIT_AFTER_PAINT
