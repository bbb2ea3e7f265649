#!/usr/bin/env bash
# The first page of the PDF report of the start projection (salary 40000,
# Calculate), rendered for docs/report-page1.png. The report is the one the
# program writes: the saving test saves it from the main window's context
# menu, with the chart painted from the figures.
#   bash tools/report-sample.sh [BUILD_DIR]     (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/need-packages.sh poppler-utils
build=${1:-build}
cmake --build "$build" -j2 --target gui_saving_flow_test
pdf=$(mktemp --suffix=.pdf)
config=$(mktemp -d)
trap 'rm -rf "$pdf" "$config"' EXIT
# The save dialog keeps its own settings: not in the user's.
TAMSEL_REPORT_SAMPLE="$pdf" QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$config" \
  "$build/tests/gui_saving_flow_test" reportFromTheContextMenuWithoutTheWindow >/dev/null
pdftoppm -png -r 80 -f 1 -l 1 -singlefile "$pdf" docs/report-page1
echo docs/report-page1.png
