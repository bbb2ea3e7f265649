#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang, the address and the
# undefined-behaviour sanitizers into build-fuzz/, and runs each for
# FUZZ_SECONDS (60 by default), all at once, from its seed corpus in
# tests/fuzz/corpus.
# A finding (a crash, a sanitizer report, a failed check) fails the script;
# its input is kept as build-fuzz/findings/TARGET-*.
#   bash tools/fuzz.sh [--packages | --build]   (only install, or only build)
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/need-packages.sh clang-14 libclang-rt-14-dev cmake ninja-build
[ "${1:-}" = --packages ] && exit 0

seconds=${FUZZ_SECONDS:-60}
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$flags" -DTAMSEL_GUI=OFF -DTAMSEL_TESTS=OFF -DTAMSEL_BENCHMARKS=OFF -DTAMSEL_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "${TAMSEL_JOBS:-$(nproc)}"
[ "${1:-}" = --build ] && exit 0

export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
mkdir -p build-fuzz/findings
targets=(read_number number_text form_actions plan_reader)
# The targets run side by side, each for the whole of its time.
pids=()
for target in "${targets[@]}"; do
  # New inputs go to the build's own corpus; the committed seeds stay as they are.
  mkdir -p "build-fuzz/corpus/$target"
  echo "fuzzing $target for ${seconds}s"
  "build-fuzz/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=20 -print_final_stats=1 \
    -artifact_prefix="build-fuzz/findings/$target-" \
    "build-fuzz/corpus/$target" "tests/fuzz/corpus/$target" >"build-fuzz/$target.log" 2>&1 &
  pids+=($!)
done
summary=()
failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  log="build-fuzz/$target.log"
  if ! wait "${pids[$i]}"; then
    tail -n 60 "$log"
    echo "fuzz target $target found a problem: see $log and build-fuzz/findings/" >&2
    failed=1
    continue
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  summary+=("$target: $runs executions in ${seconds}s")
done
[ "$failed" -eq 0 ] || exit 1
printf 'fuzzing: %s\n' "${summary[@]}"
