#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
# --no-tests=error: a build with no tests at all fails instead of passing.
(cd build && QT_QPA_PLATFORM=offscreen ctest --no-tests=error --output-on-failure -j "$(nproc)")
bash tools/package-test.sh
bash tools/windows-test.sh
bash tools/sanitize.sh   # the whole suite again under ASan, LSan and UBSan
bash tools/fuzz.sh       # each fuzz target for a minute
