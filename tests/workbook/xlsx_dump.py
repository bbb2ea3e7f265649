#!/usr/bin/env python3
"""Reads a workbook back as a spreadsheet program would and prints it as JSON.

openpyxl gives each cell's type, value and number format; the numbers' own
texts come from the sheet's XML, so a test can compare them digit for digit
with the figures on screen. The chart parts give their series' names and
which are dashed; each sheet its print fitting and merged cells.

    xlsx_dump.py FILE.xlsx
"""
import json
import sys
import xml.etree.ElementTree as ET
import zipfile

import openpyxl

NS = {
    "s": "http://schemas.openxmlformats.org/spreadsheetml/2006/main",
    "c": "http://schemas.openxmlformats.org/drawingml/2006/chart",
    "a": "http://schemas.openxmlformats.org/drawingml/2006/main",
}


def raw_values(archive, index):
    """The <v> text of every numeric cell of the sheet, by reference."""
    root = ET.fromstring(archive.read(f"xl/worksheets/sheet{index + 1}.xml"))
    values = {}
    for cell in root.iterfind(".//s:sheetData/s:row/s:c", NS):
        v = cell.find("s:v", NS)
        if v is not None and cell.get("t") in (None, "n"):
            values[cell.get("r")] = v.text
    return values


def charts(archive):
    found = []
    for name in sorted(n for n in archive.namelist() if n.startswith("xl/charts/chart")):
        root = ET.fromstring(archive.read(name))
        series = []
        for ser in root.iterfind(".//c:ser", NS):
            title = "".join(t.text or "" for t in ser.iterfind("c:tx//c:v", NS))
            dash = ser.find("c:spPr/a:ln/a:prstDash", NS)
            # A line chart's values, or a scatter chart's y values.
            values = ser.find("c:val//c:f", NS)
            if values is None:
                values = ser.find("c:yVal//c:f", NS)
            series.append({
                "name": title,
                "dashed": dash is not None and dash.get("val") != "solid",
                "values": values.text if values is not None else "",
            })
        kinds = [child.tag.split("}")[1] for child in root.find(".//c:plotArea", NS)
                 if child.tag.endswith("Chart")]
        formats = [f.get("formatCode") for f in root.iterfind(".//c:valAx/c:numFmt", NS)]
        found.append({"part": name, "kinds": kinds, "series": series, "axisFormats": formats})
    return found


def main():
    path = sys.argv[1]
    book = openpyxl.load_workbook(path)
    out = {"sheets": book.sheetnames, "charts": [], "cells": {}}
    with zipfile.ZipFile(path) as archive:
        out["charts"] = charts(archive)
        for index, sheet in enumerate(book.worksheets):
            raw = raw_values(archive, index)
            rows = []
            for row in sheet.iter_rows():
                cells = []
                for cell in row:
                    kind = {"n": "number", "s": "text", "d": "date"}.get(cell.data_type, cell.data_type)
                    if cell.value is None:
                        kind = "empty"
                    entry = {"type": kind, "format": cell.number_format}
                    if kind == "number":
                        entry["raw"] = raw.get(cell.coordinate, "")
                    elif kind == "text":
                        entry["text"] = cell.value
                        entry["wrap"] = bool(cell.alignment.wrap_text)
                    elif kind == "date":
                        entry["text"] = cell.value.date().isoformat()
                    cells.append(entry)
                rows.append(cells)
            widths = {key: dim.width for key, dim in sheet.column_dimensions.items() if dim.width}
            fit = sheet.sheet_properties.pageSetUpPr
            out["cells"][sheet.title] = {
                "rows": rows, "frozen": sheet.freeze_panes, "widths": widths,
                "fitToPage": bool(fit and fit.fitToPage),
                # An attribute left out is 1, the file format's default.
                "fitTo": [1 if n is None else int(n) for n in (sheet.page_setup.fitToWidth,
                                                              sheet.page_setup.fitToHeight)],
                "merged": sorted(str(r) for r in sheet.merged_cells.ranges),
            }
    json.dump(out, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
