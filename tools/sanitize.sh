#!/usr/bin/env bash
# Builds everything with the address, leak and undefined-behaviour sanitizers
# (the "asan" preset, into build-asan/) and runs the whole test suite under
# them: unit tests, golden scripts through the driver, the random-use tests
# and the GUI tests on the offscreen platform. Any finding fails a test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh --packages
[ "${1:-}" = --packages ] && exit 0

cmake --preset asan >/dev/null
cmake --build build-asan -j "${TAMSEL_JOBS:-$(nproc)}"

# Every test program, the driver and the GUI tests included, must carry the
# sanitizers: a test built without them would pass here unchecked.
cd build-asan
for exe in tamsel-script $(find tests -maxdepth 1 -type f -name '*_test' -perm -u+x); do
  libs=$(ldd "$exe")
  if [[ $libs != *libasan* || $libs != *libubsan* ]]; then
    echo "$exe is not built with the sanitizers" >&2
    exit 1
  fi
done

# The leak checker runs at each program's exit; no leak is suppressed.
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=report_objects=1
QT_QPA_PLATFORM=offscreen ctest --no-tests=error --output-on-failure -j "${TAMSEL_JOBS:-$(nproc)}"
