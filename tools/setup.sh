#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (only those that
# are missing), then configures and builds into build/.
#   bash tools/setup.sh [--packages]   (--packages: only install them)
# TAMSEL_JOBS sets how many compilers run at once (default: one a core).
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/need-packages.sh \
  g++ cmake ninja-build pkg-config \
  qt6-base-dev libgl-dev nlohmann-json3-dev \
  libgtest-dev libgmock-dev libbenchmark-dev libmpfr-dev libgmp-dev \
  locales-all fontconfig fonts-dejavu-core fonts-liberation2 \
  librsvg2-bin poppler-utils \
  libxlsxwriter-dev python3-openpyxl libreoffice-calc-nogui \
  xvfb xdotool x11-utils dbus-daemon at-spi2-core python3-pyatspi gir1.2-atspi-2.0
[ "${1:-}" = --packages ] && exit 0

# Every suite is asked for by name: a build/ once configured with one of them
# off would otherwise keep it off and its tests would silently go missing.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTAMSEL_TESTS=ON -DTAMSEL_GUI=ON -DTAMSEL_ORACLE_TESTS=ON >/dev/null
cmake --build build -j "${TAMSEL_JOBS:-$(nproc)}"
