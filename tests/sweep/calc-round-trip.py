#!/usr/bin/python3
"""A German spreadsheet through vantrel-sweep and back, with the real
LibreOffice Calc (libreoffice-calc-nogui, headless):

1. a sheet of designs (numbers as numbers, a text column holding ";" and a
   quote) is exported by Calc as a German user's CSV: ";" between fields,
   "," as the decimal mark, text cells quoted;
2. vantrel-sweep reads it with -d ';' --decimal-separator , and writes the
   same kind of CSV, for --values shown and --values full;
3. Calc imports each result: every result of a computed row must be a
   number cell holding the value the sweep wrote, a failed row's results
   empty cells, the text column unchanged.

    calc-round-trip.py VANTREL-SWEEP

LibreOffice runs with a HOME and a profile of its own in a temporary folder,
each conversion under a deadline."""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
from xml.sax.saxutils import escape

OFFICE = "urn:oasis:names:tc:opendocument:xmlns:office:1.0"
TABLE = "urn:oasis:names:tc:opendocument:xmlns:table:1.0"
TEXT = "urn:oasis:names:tc:opendocument:xmlns:text:1.0"

# The first worked design, and rows around it: its primary turns changed, a
# note with the CSV's own delimiter and quotes, and a row whose division by
# zero (no turns in the base winding) leaves its results empty.
NAMES = ["loadCurrent", "loadVoltage", "efficiencyPercent", "supplyVoltage",
         "saturationVoltage", "currentGain", "baseEmitterVoltage", "givenFrequency",
         "baseWindingTurns", "primaryTurns", "coreOuterDiameter", "coreInnerDiameter",
         "coreHeight", "corePermeability", "baseEmitterResistance", "coreMaxInduction",
         "coreFillFactor"]
EXAMPLE1 = [1, 12, 80, 24, 0.5, 20, 0.8, 25, 4, 8, 10, 6, 3, 0.0025, 5, 0.3, 100]
RESULTS = 12
ROWS = [
    ("first worked design", EXAMPLE1),
    ('Kern "R10"; 12 Windungen', EXAMPLE1[:9] + [12] + EXAMPLE1[10:]),
    ("1,5 A; mehr Last", [1.5] + EXAMPLE1[1:]),
    ("no base turns", EXAMPLE1[:8] + [0] + EXAMPLE1[9:]),
]
FAILED = {"no base turns"}

# Calc's CSV filter: ";" (59), '"' (34), UTF-8 (76), from line 1, German
# (1031); on export, quote every text cell and write numbers as shown.
EXPORT = "csv:Text - txt - csv (StarCalc):59,34,76,1,,1031,true,,true"
IMPORT = "Text - txt - csv (StarCalc):59,34,76,1,,1031"


def sheet(path):
    """A flat ODF sheet in German: numbers are float cells."""
    def text(value):
        return (f'<table:table-cell office:value-type="string">'
                f'<text:p>{escape(value)}</text:p></table:table-cell>')

    def number(value):
        return (f'<table:table-cell office:value-type="float" office:value="{value!r}">'
                f'<text:p>{str(value).replace(".", ",")}</text:p></table:table-cell>')

    rows = ["<table:table-row>" + "".join(text(n) for n in ["note"] + NAMES) + "</table:table-row>"]
    for note, values in ROWS:
        rows.append("<table:table-row>" + text(note) + "".join(number(v) for v in values)
                    + "</table:table-row>")
    with open(path, "w", encoding="utf-8") as out:
        out.write(f"""<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="{OFFICE}" xmlns:table="{TABLE}" xmlns:text="{TEXT}"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:body><office:spreadsheet><table:table table:name="Entwurf">
{"".join(rows)}
</table:table></office:spreadsheet></office:body></office:document>
""")


def convert(home, source, target_filter, out_dir, infilter=None):
    command = ["soffice", f"-env:UserInstallation=file://{home}/profile", "--headless",
               "--norestore", "--nolockcheck"]
    if infilter:
        command.append(f"--infilter={infilter}")
    command += ["--convert-to", target_filter, "--outdir", out_dir, source]
    environment = dict(os.environ, HOME=home, LANG="de_DE.UTF-8", LC_ALL="de_DE.UTF-8")
    # In a group of its own, so that past the deadline every process it
    # started is ended with it.
    office = subprocess.Popen(command, env=environment, start_new_session=True,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        status = office.wait(timeout=90)
    except subprocess.TimeoutExpired:
        os.killpg(office.pid, signal.SIGKILL)
        office.wait()
        sys.exit(f"soffice did not finish {os.path.basename(source)} within 90 s")
    if status != 0:
        sys.exit(f"soffice failed on {os.path.basename(source)}: status {status}")


def cells(fods):
    """The rows of the first sheet: (value type, value, text) of each cell."""
    rows = []
    table = ElementTree.parse(fods).getroot().find(f".//{{{TABLE}}}table")
    for row in table.iter(f"{{{TABLE}}}table-row"):
        line = []
        for cell in row:
            repeat = int(cell.get(f"{{{TABLE}}}number-columns-repeated", "1"))
            kind = cell.get(f"{{{OFFICE}}}value-type")
            value = cell.get(f"{{{OFFICE}}}value")
            shown = "\n".join("".join(p.itertext()) for p in cell.iter(f"{{{TEXT}}}p"))
            line += [(kind, value, shown)] * min(repeat, 64)
        rows.append(line)
    return rows


def main():
    sweep = os.path.abspath(sys.argv[1])
    if shutil.which("soffice") is None:
        sys.exit("soffice is missing: install libreoffice-calc-nogui")
    work = tempfile.mkdtemp(prefix="vantrel-calc-")
    try:
        sheet(f"{work}/designs.fods")
        convert(work, f"{work}/designs.fods", EXPORT, work)
        exported = open(f"{work}/designs.csv", encoding="utf-8").read()
        print("Calc's export:\n" + exported)
        assert '"note";"loadCurrent"' in exported, "text cells are quoted, ';' between them"
        assert ";0,5;" in exported, "the decimal mark is ','"
        failures = 0
        for values in ["shown", "full"]:
            swept = f"{work}/swept-{values}.csv"
            status = subprocess.run([sweep, "-d", ";", "--decimal-separator", ",",
                                     "--values", values, "-o", swept, f"{work}/designs.csv"],
                                    timeout=60).returncode
            assert status == 0, f"vantrel-sweep exit status {status}"
            written = open(swept, encoding="utf-8").read()
            print(f"vantrel-sweep --values {values}:\n" + written)
            convert(work, swept, "fods", work, infilter=IMPORT)
            rows = cells(f"{work}/swept-{values}.fods")
            header = [shown for _, _, shown in rows[0]]
            first = header.index("loadPower")
            assert header[first:first + RESULTS + 1][-1] == "status", header
            lines = written.splitlines()
            for (note, _), row, line in zip(ROWS, rows[1:], lines[1:]):
                assert row[0] == ("string", None, note), (row[0], note)
                inputs = [kind for kind, _, _ in row[1:1 + len(NAMES)]]
                assert inputs == ["float"] * len(NAMES), (note, inputs)
                results = row[first:first + RESULTS]
                texts = line.rsplit(";", RESULTS + 1)[1:RESULTS + 1]
                for name, (kind, value, _), text in zip(header[first:], results, texts):
                    if note in FAILED:
                        good = kind is None and text == ""
                    else:
                        good = kind == "float" and float(value) == float(text.replace(",", "."))
                    if not good:
                        failures += 1
                        print(f"FAIL {values} {note!r} {name}: wrote {text!r}, Calc read "
                              f"{kind} {value!r}")
                print(f"{values}: {note!r}: " +
                      ("empty results" if note in FAILED else
                       "results " + ", ".join(f"{k}={v}" for k, v, _ in results)))
        if failures:
            sys.exit(f"{failures} results were not read back as the numbers written")
        print("every result read back by Calc as the number written")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
