#!/usr/bin/env bash
# Installs what is missing, builds, and runs the tests.
#   bash tools/test.sh           every stage (what CI runs)
#   bash tools/test.sh --quick   the build and the main suite only
# The stages are independent and run side by side: the build, the main suite
# and the package test (one after the other, in build/); the Windows cross
# build and its tests under Wine; the whole suite again under the
# sanitizers; the fuzz targets' build. The fuzz targets run once all of these
# are done, each for a minute on a core of its own. Each stage's output goes
# to build-logs/STAGE.log and is shown whole if it fails; the minutes each
# took are printed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

quick=false
case ${1:-} in
  "") ;;
  --quick) quick=true ;;
  *) echo "usage: bash tools/test.sh [--quick]" >&2; exit 2 ;;
esac

# The packages of every stage first: apt installs one thing at a time.
bash tools/setup.sh --packages
if ! $quick; then
  for stage in package-test windows-test sanitize fuzz; do
    bash "tools/$stage.sh" --packages
  done
fi

logs=build-logs
rm -rf "$logs"
mkdir -p "$logs"
start=$(date +%s)

# Runs a stage's command with its output in its log, and its wall and
# processor seconds in $logs/STAGE.time.
timed() {
  local stage=$1
  shift
  /usr/bin/time -o "$logs/$stage.time" -f '%e %U %S' "$@" >>"$logs/$stage.log" 2>&1
}

# A stage passed when its time was written without a failed status; one
# with no log never ran (the one before it failed).
passed() {
  [ -s "$logs/$1.time" ] && ! grep -q 'exited with non-zero status\|terminated by signal' "$logs/$1.time"
}

main_stage() {
  timed build bash tools/setup.sh
  # --no-tests=error: a build with no tests at all fails instead of passing.
  timed suite bash -c 'cd build && QT_QPA_PLATFORM=offscreen ctest --no-tests=error --output-on-failure -j "$(nproc)"'
  $quick || timed package bash tools/package-test.sh
}

if $quick; then
  stages=(build suite)
  main_stage &
  pids=($!)
else
  stages=(build suite package windows sanitizers fuzz-build fuzz)
  # The builds compile at once, each with half the cores: enough to keep the
  # machine busy as they start and end at different times, without the
  # memory of a full set of compilers each.
  jobs=$(( ($(nproc) + 1) / 2 ))
  export TAMSEL_JOBS=$jobs
  main_stage &
  pids=($!)
  timed windows bash tools/windows-test.sh &
  pids+=($!)
  timed sanitizers bash tools/sanitize.sh & # the whole suite again under ASan, LSan and UBSan
  pids+=($!)
  timed fuzz-build bash tools/fuzz.sh --build &
  pids+=($!)
fi

failed=0
for pid in "${pids[@]}"; do
  wait "$pid" || failed=1
done
# The fuzz targets run once the builds are done, side by side, each for a
# minute on a core of its own.
if ! $quick && passed fuzz-build; then
  timed fuzz bash tools/fuzz.sh || failed=1
fi

printf '\n%-11s %8s %8s  %s\n' stage "wall min" "CPU min" result
for stage in "${stages[@]}"; do
  if passed "$stage"; then
    tail -1 "$logs/$stage.time" | awk -v s="$stage" '{ printf "%-11s %8.1f %8.1f  passed\n", s, $1 / 60, ($2 + $3) / 60 }'
  elif [ -f "$logs/$stage.log" ]; then
    printf '%-11s %8s %8s  FAILED: %s\n' "$stage" - - "$logs/$stage.log"
    failed=1
  else
    printf '%-11s %8s %8s  not run\n' "$stage" - -
    failed=1
  fi
done
awk -v s=$(( $(date +%s) - start )) -v n="$(nproc)" 'BEGIN { printf "all stages: %.1f minutes on %d cores\n", s / 60, n }'

if [ "$failed" -ne 0 ]; then
  for stage in "${stages[@]}"; do
    if [ -f "$logs/$stage.log" ] && ! passed "$stage"; then
      echo "==== $stage failed: $logs/$stage.log"
      cat "$logs/$stage.log"
    fi
  done
  exit 1
fi
