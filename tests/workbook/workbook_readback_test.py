#!/usr/bin/env python3
"""The workbook read back with openpyxl, for projections played by the script
driver under the currency settings of en_US, de_DE, fr_FR and ja_JP (and the
C library running under that locale), with and without a pinned plan: every
figure is a numeric cell equal to the table's two-decimal text, a failed
figure is an empty cell, money has the currency format, the chart names its
series and dashes the pinned plan, and the Plan sheet holds the fund value as
a number.

    workbook_readback_test.py WORKBOOK_SAMPLE XLSX_DUMP
"""
import json
import os
import subprocess
import sys
import tempfile

SAMPLE, DUMP = sys.argv[1], sys.argv[2]

# The driver's locale line (decimal and thousands separators, symbol,
# positive and negative patterns) and the system locale the program runs under.
LOCALES = {
    "en_US": ("locale . , $ 0 1", "en_US.UTF-8", "."),
    "de_DE": ("locale , . \u20ac 3 8", "de_DE.UTF-8", ","),
    "fr_FR": ("locale , \u202f \u20ac 3 8", "fr_FR.UTF-8", ","),
    "ja_JP": ("locale . , \uffe5 0 1", "ja_JP.UTF-8", "."),
}
PLAN = ["start", "key Alt+C"]
# Pinned at the start projection, then a lower salary at a better rate: the
# differences go from negative to positive.
COMPARED = ["start", "key Alt+C", "pin", "set le_Salary 30000", "set se_Rate 6", "key Alt+C"]
failures = []


def plain(shown, point):
    """The table's text as a plain decimal: digits and "." for the locale's
    decimal separator, the sign from "-" or "(". None for "-" or nothing."""
    if shown in ("", "-"):
        return None
    digits = "".join(c if c.isdigit() else "." if c == point else "" for c in shown)
    negative = "-" in shown or "(" in shown
    return ("-" if negative else "") + digits


def write(script, system_locale, folder):
    path = os.path.join(folder, "plan.xlsx")
    env = dict(os.environ, LC_ALL=system_locale, QT_QPA_PLATFORM="offscreen")
    out = subprocess.run([SAMPLE, path], input="\n".join(script) + "\n", capture_output=True, text=True, env=env,
                         check=True).stdout
    table = [line.split("\t") for line in out.splitlines()]
    book = json.loads(subprocess.run(["/usr/bin/python3", DUMP, path], capture_output=True, text=True,
                                     check=True).stdout)
    return table, book


def check(case, pinned, table, book, point, symbol):
    def fail(message):
        failures.append(f"{case}: {message}")

    if book["sheets"] != ["Year by Year", "Plan"]:
        return fail(f"sheets {book['sheets']}")
    sheet = book["cells"]["Year by Year"]
    rows = sheet["rows"]
    header = ["Year", "Fund rate", "Paid this year", "Paid to date", "Fund value", "In today's money"]
    if pinned:
        header += ["Pinned fund value", "Difference"]
    if [c.get("text") for c in rows[0]] != header:
        fail(f"header {rows[0]}")
    if sheet["frozen"] != "A2":
        fail(f"frozen at {sheet['frozen']}")
    if len(rows) - 1 != len(table) or len(table) != 40:
        return fail(f"{len(rows) - 1} rows for the table's {len(table)}")
    for r, (cells, texts) in enumerate(zip(rows[1:], table), start=1):
        if pinned:
            # The table's Difference is the workbook's last column, after the
            # pinned plan's fund value.
            texts = texts[:6] + [texts[7], texts[6]]
        for c, shown in enumerate(texts):
            cell = cells[c] if c < len(cells) else {"type": "empty"}
            want = plain(shown, point)
            if want is None:
                if cell["type"] != "empty":
                    fail(f"row {r} column {c + 1}: {cell} where the table shows {shown!r}")
                continue
            scale = 100 if c == 1 else 1
            if cell["type"] != "number" or float(cell["raw"]) != float(want) / scale:
                fail(f"row {r} column {c + 1}: {cell} where the table shows {shown!r}")
                continue
            fmt = cell["format"]
            if c == 0 and fmt != "0" or c == 1 and fmt != "0.00%":
                fail(f"column {c + 1} format {fmt}")
            if c >= 2 and (symbol not in fmt or "#,##0.00" not in fmt or ";" not in fmt):
                fail(f"money format {fmt}")
    if not all(sheet["widths"].get(col, 0) >= len("Paid this year") for col in "CD"):
        fail(f"money columns narrower than their headers: {sheet['widths']}")
    if pinned:
        differences = [float(row[7]["raw"]) for row in rows[1:]]
        if not (min(differences) < 0 < max(differences)):
            fail("the differences do not change sign")

    charts = book["charts"]
    want = ["Fund value", "Paid to date", "In today's money"] + (["Pinned fund value"] if pinned else [])
    if len(charts) != 1 or [s["name"] for s in charts[0]["series"]] != want:
        return fail(f"charts {charts}")
    chart = charts[0]
    if [s["dashed"] for s in chart["series"]] != [False, False, False] + ([True] if pinned else []):
        fail("not only the pinned plan dashed")
    if chart["kinds"] != ["scatterChart"] or symbol not in chart["axisFormats"][-1]:
        fail(f"chart {chart['kinds']} {chart['axisFormats']}")

    plan = {row[0].get("text"): row[1] for row in book["cells"]["Plan"]["rows"] if len(row) > 1}
    fund = plan.get("Fund Value", {})
    if fund.get("type") != "number" or float(fund["raw"]) != float(plain(table[-1][4], point)):
        fail(f"the Plan's fund value {fund}, not {table[-1][4]}")
    if symbol not in fund.get("format", ""):
        fail(f"the Plan's fund value format {fund.get('format')}")
    if not plan.get("Program", {}).get("text", "").startswith("Tamsel Saver Calculator "):
        fail("no program and version on the Plan sheet")
    if plan.get("Date", {}).get("type") != "date":
        fail("no date on the Plan sheet")
    # Printed one page wide, the sentences wrapped across both columns.
    sheet = book["cells"]["Plan"]
    if not sheet["fitToPage"] or [int(n) for n in sheet["fitTo"]] != [1, 0]:
        fail(f"the Plan sheet is not fit to one page wide: {sheet['fitToPage']} {sheet['fitTo']}")
    merged = [int(r.split(":")[0][1:]) for r in sheet["merged"]]
    sentences = [sheet["rows"][n - 1][0] for n in merged]
    if not any(len(c.get("text", "")) > 80 for c in sentences) or not all(c.get("wrap") for c in sentences):
        fail(f"the Plan sheet's sentences are not wrapped across its columns: {sentences}")


def main():
    cases = 0
    with tempfile.TemporaryDirectory() as folder:
        for name, (locale_line, system_locale, point) in LOCALES.items():
            symbol = locale_line.split(" ")[3]
            for pinned in (False, True):
                case = f"{name}, {'with a pinned plan' if pinned else 'no pinned plan'}"
                cases += 1
                table, book = write([locale_line] + (COMPARED if pinned else PLAN), system_locale, folder)
                check(case, pinned, table, book, point, symbol)

        # A schedule cut at 1,000 years ends with the sentence that says so.
        # (A typed term of 1001 counts until the focus leaves the box.)
        table, book = write(["start", "set se_Rate 1", "set se_time 1001", "key Alt+C"], "en_US.UTF-8", folder)
        cases += 1
        rows = book["cells"]["Year by Year"]["rows"]
        last = rows[-1][0].get("text", "")
        if len(table) != 1000 or len(rows) != 1002 or not last.startswith("Only the first 1000 years"):
            failures.append(f"cut schedule: {len(table)} years, {len(rows)} rows, last {last!r}")

        # The retirement years follow the saving years: the start plan drawn
        # down by the income that lasts 25 years, from age 25 (the driver's
        # `income-to 25 4 3` and `drawdown 3850.37 4 3`).
        table, book = write(["start", "key Alt+C", "retire"], "en_US.UTF-8", folder)
        cases += 1
        rows = book["cells"]["Year by Year"]["rows"]
        titles = [i for i, r in enumerate(rows) if r and r[0].get("text") == "Retirement years"]
        if not titles:
            failures.append("retirement: no retirement title on the Year by Year sheet")
        else:
            head = [c.get("text") for c in rows[titles[0] + 1]]
            first, last = rows[titles[0] + 2], rows[titles[0] + 27]
            got = [[float(c["raw"]) if c.get("raw") else None for c in r[:3]] for r in (first, last)]
            # Year 41 (age 66) pays the first year's income; year 66 (age 91)
            # the last 0.28, as the driver's drawdown prints them.
            want = [[41, 66, 12936.85], [66, 91, 0.28]]
            if head[:4] != ["Year", "Age", "Income paid", "Balance"] or got != want:
                failures.append(f"retirement: headers {head}, rows {got}, expected {want}")
        plan = [r[0].get("text", "") for r in book["cells"]["Plan"]["rows"] if r]
        if not any(t.startswith("At $3,850.37 a year in today's money, the fund pays it in full for 25 years") for t in plan):
            failures.append("retirement: the sentence is not on the Plan sheet")
        # Its inputs are numbers: money, percentages and a whole number.
        inputs = {r[0].get("text"): r[1] for r in book["cells"]["Plan"]["rows"] if len(r) > 1}
        got = {name: (inputs.get(name, {}).get("raw"), "%" in inputs.get(name, {}).get("format", ""))
               for name in ("Yearly income in today's money", "Fund rate in retirement",
                            "Yearly raise of the income", "Age now")}
        want = {"Yearly income in today's money": ("3850.37", False), "Fund rate in retirement": ("0.04", True),
                "Yearly raise of the income": ("0.03", True), "Age now": ("25", False)}
        if got != want:
            failures.append(f"retirement: the Plan sheet's inputs {got}, expected {want}")
        # The chart goes on into the retirement years, on the retirement table's rows.
        series = book["charts"][0]["series"] if book["charts"] else []
        balance = [s for s in series if s["name"] == "Balance in retirement"]
        if titles and (not balance or balance[0]["values"] != f"'Year by Year'!$D${titles[0] + 3}:$D${titles[0] + 28}"):
            failures.append(f"retirement: the chart's retirement balance {balance}")

        # The fees and tax follow the retirement years as numbers: the start
        # plan with a 1 % fee, 36 a year and 28 % tax keeps 168,772.80 of
        # 277,610.39 after 40 years (the driver's `costs 1 36 28`).
        table, book = write(["start", "key Alt+C", "retire", "costs 1 36 28"], "en_US.UTF-8", folder)
        cases += 1
        rows = book["cells"]["Year by Year"]["rows"]
        costs = [i for i, r in enumerate(rows) if r and r[0].get("text") == "Fees and tax"]
        if not costs or not titles or costs[0] < titles[0]:
            failures.append(f"costs: no costs title after the retirement years ({costs}, {titles})")
        else:
            head = [c.get("text") for c in rows[costs[0] + 1]]
            first, last = rows[costs[0] + 2], rows[costs[0] + 41]
            got = [[float(c["raw"]) if c.get("raw") else None for c in r[:4]] for r in (first, last)]
            want = [[1, 2921.43, 2885.43, 36.0], [40, 277610.39, 168772.80, 108837.59]]
            if head[:5] != ["Year", "Fund value", "After costs", "Costs to date", "After costs in today's money"] \
                    or got != want or any("$" not in c.get("format", "") for c in last[1:5]):
                failures.append(f"costs: headers {head}, rows {got}, expected {want}")
            if not rows[costs[0] + 43][0].get("text", "").count("$168,772.80"):
                failures.append("costs: the sentence is not under the costs table")
            series = book["charts"][0]["series"] if book["charts"] else []
            after = [s for s in series if s["name"] == "After costs"]
            if not after or after[0]["values"] != f"'Year by Year'!$C${costs[0] + 3}:$C${costs[0] + 42}":
                failures.append(f"costs: the chart's line after costs {after}")
        plan = [r[0].get("text", "") for r in book["cells"]["Plan"]["rows"] if r]
        if "Fees and tax" not in plan or not any("$108,837.59" in t and "$63,227.77" in t for t in plan):
            failures.append("costs: the title or the sentence is not on the Plan sheet")
        inputs = {r[0].get("text"): r[1] for r in book["cells"]["Plan"]["rows"] if len(r) > 1}
        got = {name: (inputs.get(name, {}).get("raw"), "%" in inputs.get(name, {}).get("format", ""))
               for name in ("Yearly fee", "Fixed fee a year", "Tax rate on earnings")}
        want = {"Yearly fee": ("0.01", True), "Fixed fee a year": ("36", False), "Tax rate on earnings": ("0.28", True)}
        if got != want:
            failures.append(f"costs: the Plan sheet's inputs {got}, expected {want}")

        # The returns that vary come last, as numbers: the start plan with a
        # spread of 10, 200 trials and seed 1 (the driver's `vary 10 200 1`
        # and `lasts 3850.37 4 3 25`), under en_US and de_DE.
        for name in ("en_US", "de_DE"):
            locale_line, system_locale, point = LOCALES[name]
            symbol = locale_line.split(" ")[3]
            case = f"returns that vary, {name}"
            cases += 1
            table, book = write([locale_line, "start", "key Alt+C", "retire", "trials 10 200 1"], system_locale,
                                folder)
            rows = book["cells"]["Year by Year"]["rows"]
            titles = [i for i, r in enumerate(rows) if r and r[0].get("text") == "Returns that vary"]
            if not titles:
                failures.append(f"{case}: no title on the Year by Year sheet")
                continue
            at = titles[0]
            head = [c.get("text") for c in rows[at + 1]]
            year40, year65 = rows[at + 41], rows[at + 66]
            got = [[float(c["raw"]) if c.get("raw") else None for c in r[:9]] for r in (year40, year65)]
            # In today's money: the band over 1.03 to the power of the year.
            want = [[40, 142894.87, 235479.24, 376001.42, 43805.40, 72187.77, 115265.81, None, None],
                    [65, 0.0, 0.0, 295234.89, 0.0, 0.0, 43226.30, 63, 0.315]]
            today = ["Low in today's money", "Middle in today's money", "High in today's money"]
            if head != ["Year", "Low", "Middle", "High"] + today + ["Trials paying", "Share paying"] or got != want:
                failures.append(f"{case}: headers {head}, rows {got}, expected {want}")
            # Every column of the band is as wide as its header, so no figure
            # shows as ### and no header runs into the next.
            widths = book["cells"]["Year by Year"]["widths"]
            narrow = [f"{chr(ord('A') + i)} ({h})" for i, h in enumerate(head) if widths.get(chr(ord('A') + i), 0) < len(h)]
            if narrow:
                failures.append(f"{case}: columns narrower than their headers: {narrow}")
            formats = [c.get("format", "") for c in year65[:9]]
            if formats[0] != "0" or any(symbol not in f for f in formats[1:7]) or formats[7] != "0" \
                    or formats[8] != "0.0%":
                failures.append(f"{case}: formats {formats}")
            series = {s["name"]: s for s in (book["charts"][0]["series"] if book["charts"] else [])}
            middle = series.get("Middle of the trials")
            if not middle or not middle["dashed"] or "Low of the trials" not in series \
                    or middle["values"] != f"'Year by Year'!$C${at + 3}:$C${at + 67}":
                failures.append(f"{case}: the chart's band {list(series)} {middle}")
            plan_rows = book["cells"]["Plan"]["rows"]
            inputs = {r[0].get("text"): r[1] for r in plan_rows if len(r) > 1}
            got = {n: (inputs.get(n, {}).get("type"), inputs.get(n, {}).get("raw"))
                   for n in ("Spread of the yearly returns", "Trials", "Seed")}
            want = {"Spread of the yearly returns": ("number", "10"), "Trials": ("number", "200"),
                    "Seed": ("number", "1")}
            if got != want:
                failures.append(f"{case}: the Plan sheet's inputs {got}, expected {want}")
            texts = [r[0].get("text", "") for r in plan_rows if r]
            money = "$142,894.87" if name == "en_US" else "142.894,87"
            if "Returns that vary" not in texts or not any(t.startswith("In 9 of 10 trials") and money in t
                                                           for t in texts) \
                    or not any("in 63 of 200 trials" in t for t in texts):
                failures.append(f"{case}: the title or the sentences are not on the Plan sheet")

    for f in failures:
        print("FAILED", f)
    failed = len({f.split(":")[0] for f in failures})
    print(f"{cases - failed} passed, {failed} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
