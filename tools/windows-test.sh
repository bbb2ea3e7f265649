#!/usr/bin/env bash
# Cross-builds the core, the script driver and their tests for 64-bit Windows
# with MinGW-w64 into build-mingw/, and runs them under Wine, headless, in a
# throw-away Wine prefix. The Qt program, the spreadsheet workbook (it is
# built with the Qt program, and libxlsxwriter is not built for Windows) and
# the tests that need GMP, MPFR or Google Benchmark are left out.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/need-packages.sh \
  cmake ninja-build g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix googletest nlohmann-json3-dev \
  wine wine64 locales-all
[ "${1:-}" = --packages ] && exit 0

cmake -S . -B build-mingw -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTAMSEL_TESTS=ON -DTAMSEL_GUI=OFF -DTAMSEL_ORACLE_TESTS=OFF -DTAMSEL_BENCHMARKS=OFF \
  -DTAMSEL_GTEST_SOURCE=/usr/src/googletest >/dev/null
if grep -q tamsel_workbook build-mingw/build.ninja; then
  echo "the core's Windows build must leave the workbook out" >&2
  exit 1
fi
cmake --build build-mingw -j "${TAMSEL_JOBS:-$(nproc)}"

prefix=$(mktemp -d)
export WINEPREFIX="$prefix" WINEDEBUG=-all
# No window, and no offer to download Mono or Gecko.
export WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY=""
cleanup() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  rm -rf "$prefix"
}
trap cleanup EXIT

wineboot -i >/dev/null 2>&1
(cd build-mingw && ctest --no-tests=error --output-on-failure -j "${TAMSEL_JOBS:-$(nproc)}")
