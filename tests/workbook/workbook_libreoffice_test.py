#!/usr/bin/env python3
"""LibreOffice Calc, headless under de_DE, converts the workbook of the start
projection (German currency settings) to CSV: the fund value reads back as a
number. Exported as stored, it is the number in German notation; exported as
shown, it has LibreOffice's own German separators and the euro format.
Exits 77 (skipped) only when soffice is missing; tools/setup.sh installs it.

    workbook_libreoffice_test.py WORKBOOK_SAMPLE
"""
import csv
import os
import shutil
import subprocess
import sys
import tempfile

SAMPLE = sys.argv[1]
SCRIPT = "locale , . \u20ac 3 8\nstart\nkey Alt+C\n"


def convert(soffice, workbook, folder, as_shown):
    # Field separator ";" (59), quote '"' (34), UTF-8 (76), first line 1,
    # cell formats (token 5), language, quoted text, detect numbers, and
    # whether to save the contents as shown.
    options = f"59,34,76,1,,1031,false,true,{'true' if as_shown else 'false'}"
    out = os.path.join(folder, "as-shown" if as_shown else "stored")
    os.makedirs(out)
    env = dict(os.environ, LC_ALL="de_DE.UTF-8", LANG="de_DE.UTF-8", HOME=folder)
    subprocess.run([soffice, f"-env:UserInstallation=file://{folder}/profile", "--headless", "--norestore",
                    "--convert-to", f"csv:Text - txt - csv (StarCalc):{options}", "--outdir", out, workbook],
                   env=env, check=True, capture_output=True, timeout=240)
    with open(os.path.join(out, "plan.csv"), encoding="utf-8", newline="") as f:
        return list(csv.reader(f, delimiter=";"))


def main():
    soffice = shutil.which("soffice") or shutil.which("libreoffice")
    if not soffice:
        print("SKIPPED: soffice is missing (install libreoffice-calc-nogui; tools/setup.sh does)")
        return 77
    with tempfile.TemporaryDirectory() as folder:
        workbook = os.path.join(folder, "plan.xlsx")
        out = subprocess.run([SAMPLE, workbook], input=SCRIPT, capture_output=True, text=True, check=True,
                             env=dict(os.environ, LC_ALL="de_DE.UTF-8", QT_QPA_PLATFORM="offscreen")).stdout
        shown_value = out.splitlines()[-1].split("\t")[4]  # the table's last fund value
        stored = convert(soffice, workbook, folder, as_shown=False)
        shown = convert(soffice, workbook, folder, as_shown=True)
    failures = []
    if stored[0][:6] != ["Year", "Fund rate", "Paid this year", "Paid to date", "Fund value", "In today's money"]:
        failures.append(f"header {stored[0]}")
    last = stored[40]
    # Stored: the number in German notation, "277610,39", never the text "277610.39".
    if last[0] != "40" or last[4] != "277610,39":
        failures.append(f"year 40 as stored: {last}")
    # As shown: the currency format with LibreOffice's German separators,
    # the same text as the table's.
    if shown[40][4] != shown_value or shown_value != "277.610,39 \u20ac":
        failures.append(f"year 40 as shown: {shown[40][4]!r}, table {shown_value!r}")
    if shown[40][1] != "4,00%":
        failures.append(f"fund rate as shown: {shown[40][1]!r}")
    for f in failures:
        print("FAILED", f)
    print(f"LibreOffice under de_DE: {0 if failures else 1} passed, {1 if failures else 0} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
