#!/usr/bin/env bash
# The workbook of the start projection (salary 40000, Calculate) as
# LibreOffice Calc shows it, rendered headless for docs/workbook.png: the
# program's workbook (written by the same code as "Save as Spreadsheet...")
# converted to PDF by LibreOffice, its first page cut to the table and chart.
#   bash tools/workbook-sample.sh [BUILD_DIR]     (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/need-packages.sh poppler-utils libreoffice-calc-nogui
build=${1:-build}
cmake --build "$build" -j2 --target workbook_sample
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'start\nkey Alt+C\n' | QT_QPA_PLATFORM=offscreen LC_ALL=en_US.UTF-8 \
  "$build/tests/workbook_sample" "$work/plan.xlsx" >/dev/null
# A profile of its own, so a running LibreOffice is not disturbed.
LC_ALL=en_US.UTF-8 HOME="$work" soffice "-env:UserInstallation=file://$work/profile" --headless --norestore \
  --convert-to pdf --outdir "$work" "$work/plan.xlsx" >/dev/null 2>&1
pdftoppm -png -r 110 -f 1 -l 1 -x 55 -y 65 -W 1050 -H 480 -singlefile "$work/plan.pdf" docs/workbook
echo docs/workbook.png
