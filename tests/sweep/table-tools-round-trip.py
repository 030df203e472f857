#!/usr/bin/python3
"""The output of vantrel-sweep --values full read by the table tools without
options of their own: pandas.read_csv (every result column float64, NaN for
nan and for a failed row's empty results), numpy.genfromtxt, gawk --posix
and datamash. The window's two decimals (--values shown) are the full value
rounded; where a sweep's rows all show the same digits, the full values
still tell them apart.

    table-tools-round-trip.py VANTREL-SWEEP"""

import io
import os
import shutil
import subprocess
import sys
import tempfile

import numpy as np
import pandas as pd

NAMES = ["loadCurrent", "loadVoltage", "efficiencyPercent", "supplyVoltage",
         "saturationVoltage", "currentGain", "baseEmitterVoltage", "givenFrequency",
         "baseWindingTurns", "primaryTurns", "coreOuterDiameter", "coreInnerDiameter",
         "coreHeight", "corePermeability", "baseEmitterResistance", "coreMaxInduction",
         "coreFillFactor"]
RESULTS = ["loadPower", "peakCollectorCurrent", "minBaseCurrent", "primaryInductance",
           "meanPathLength", "coreCrossSection", "computedPrimaryTurns", "resistorR1",
           "primaryVoltage", "baseWindingVoltage", "tv2Winding2Voltage", "computedFrequency"]
EXAMPLE1 = ["1", "12", "80", "24", "0.5", "20", "0.8", "25", "4", "8", "10", "6", "3", "0.0025",
            "5", "0.3", "100"]


def design(**changes):
    return [changes.get(name, text) for name, text in zip(NAMES, EXAMPLE1)]


# A computed design, one with a root of a negative number (NaN results), one
# whose text the entry rule refuses and one that divides by zero (no results).
ROWS = [
    ("ok", design()),
    ("domain", design(supplyVoltage="0.8")),
    ("refused", design(loadCurrent="abc")),
    ("division", design(baseWindingTurns="0")),
]


def run(sweep, *arguments, table=None):
    done = subprocess.run([sweep, *arguments], input=table, capture_output=True, text=True,
                          timeout=60)
    assert done.returncode == 0, (arguments, done.returncode, done.stderr)
    return done.stdout


def main():
    sweep = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="vantrel-tools-")
    try:
        table = "id\t" + "\t".join(NAMES) + "\n"
        table += "".join(f"{row}\t" + "\t".join(texts) + "\n" for row, texts in ROWS)
        with open(f"{work}/designs.tsv", "w") as out:
            out.write(table)
        csv = f"{work}/full.csv"
        run(sweep, "--values", "full", "-o", csv, f"{work}/designs.tsv")
        print(open(csv).read())

        # pandas, as a user first tries it.
        full = pd.read_csv(csv)
        print("pandas.read_csv dtypes:")
        print(full.dtypes.to_string())
        wrong = [name for name in RESULTS if full[name].dtype != np.float64]
        assert not wrong, f"result columns pandas does not read as float64: {wrong}"
        by = full.set_index("id")
        assert np.isnan(by.loc["domain", "minBaseCurrent"]), "nan is NaN"
        assert by.loc[["refused", "division"], RESULTS].isna().all().all(), "empty is NaN"
        assert by.loc["ok", RESULTS].notna().all()
        print("mean of primaryInductance over the rows that have one:",
              full["primaryInductance"].mean())

        shown = pd.read_csv(io.StringIO(run(sweep, f"{work}/designs.tsv")), sep="\t",
                            dtype=str, keep_default_na=False).set_index("id")
        for name in RESULTS:
            text = shown.loc["ok", name]
            decimals = len(text.split(".")[1]) if "." in text else 0
            assert abs(by.loc["ok", name] - float(text)) <= 0.5 * 10 ** -decimals * 1.0001, \
                (name, by.loc["ok", name], text)
        print("the window's texts are the full values rounded:",
              ", ".join(f"{name}={shown.loc['ok', name]}" for name in RESULTS[:4]), "...")

        # numpy reads the same numbers, nan and empty both NaN.
        array = np.genfromtxt(csv, delimiter=",", names=True, encoding="utf-8")
        for name in RESULTS:
            assert array[name].dtype == np.float64, (name, array[name].dtype)
            assert np.array_equal(array[name], full[name].to_numpy(), equal_nan=True), name
        print("numpy.genfromtxt: every result column float64, the same values")

        # gawk (in POSIX mode, which reads nan and inf as numbers) and
        # datamash, on the rows that have results.
        column = {name: 2 + len(NAMES) + k for k, name in enumerate(RESULTS)}
        awk = subprocess.run(
            ["gawk", "--posix", "-F,", f'NR > 1 && ${column["loadPower"]} != "" {{ '
             + "for (c = %d; c <= %d; ++c) printf \"%%s%%.9g\", (c > %d ? \" \" : \"\"), $c + 0; "
               "print \"\" }" % (column[RESULTS[0]], column[RESULTS[-1]], column[RESULTS[0]]),
             csv], capture_output=True, text=True, check=True, timeout=60).stdout
        rows = [[float(v) for v in line.split()] for line in awk.splitlines()]
        expected = full.loc[full["loadPower"].notna(), RESULTS].to_numpy()
        assert np.allclose(rows, expected, rtol=1e-8, equal_nan=True), (awk, expected)
        print("gawk --posix: the same numbers, nan included")
        with_results = "".join(line + "\n" for n, line in enumerate(open(csv).read().splitlines())
                               if n == 0 or line.split(",")[column["loadPower"] - 1] != "")
        mean = subprocess.run(["datamash", "-t,", "--header-in", "mean",
                               str(column["primaryInductance"])], input=with_results,
                              capture_output=True, text=True, check=True, timeout=60).stdout
        assert np.isnan(float(mean)), "the domain error's nan makes the mean nan"
        total = subprocess.run(["datamash", "-t,", "--header-in", "sum",
                                str(column["loadPower"])], input=with_results,
                               capture_output=True, text=True, check=True, timeout=60).stdout
        assert float(total) == full["loadPower"].sum(), (total, full["loadPower"].sum())
        print(f"datamash: sum of loadPower {total.strip()}, mean of primaryInductance "
              f"{mean.strip()}")

        # Rows that the window shows alike are told apart in full.
        arguments = [f"--set={name}={text}" for name, text in zip(NAMES, EXAMPLE1)
                     if name != "givenFrequency"]
        grid = ["--vary", "givenFrequency=24.99:25.01:51"]
        frequencies = {
            values: pd.read_csv(io.StringIO(run(sweep, *arguments, *grid, "--values", values)),
                                sep="\t", dtype={"computedFrequency": str})["computedFrequency"]
            for values in ["shown", "full"]}
        print("distinct computedFrequency texts of 51 rows: shown",
              frequencies["shown"].nunique(), "full", frequencies["full"].nunique())
        assert frequencies["full"].nunique() > frequencies["shown"].nunique()
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
