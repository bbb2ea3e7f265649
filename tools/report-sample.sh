#!/usr/bin/env bash
# The first page of the PDF report of the start projection (salary 40000,
# Calculate), rendered for docs/report-page1.png. The report is written by the
# report's test, whose chart is a plain line of the fund value.
#   bash tools/report-sample.sh [BUILD_DIR]     (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/need-packages.sh poppler-utils
build=${1:-build}
cmake --build "$build" -j2 --target gui_report_pdf_test
pdf=$(mktemp --suffix=.pdf)
trap 'rm -f "$pdf"' EXIT
TAMSEL_REPORT_SAMPLE="$pdf" QT_QPA_PLATFORM=offscreen \
  "$build/tests/gui_report_pdf_test" startProjectionHoldsTheResultsAndEveryYear >/dev/null
pdftoppm -png -r 80 -f 1 -l 1 -singlefile "$pdf" docs/report-page1
echo docs/report-page1.png
