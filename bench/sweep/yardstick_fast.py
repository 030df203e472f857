#!/usr/bin/python3
"""The yardstick of the sweep benchmark as an engineer tunes it: the same
table, formulas and output columns as yardstick.py beside it (which stays for
the record), but each chunk of rows read by the C parser straight into float64
columns, and each chunk's output made by one printf-style % over all its
values, so that no Python call is made per value. Memory stays flat with the
chunk size. Each input line is written back as read, its results after it.
A speed yardstick, not a second implementation of the program's digits."""

import io
import itertools
import sys

import numpy as np
import pandas as pd

from yardstick import NAMES, RESULTS

CHUNK = 1 << 16


def single(values):
    return values.astype(np.float32).astype(np.float64)


def numbers_of(chunk):
    """The columns as float64; a column where the parser met a text that is no
    number (it then keeps the texts) is converted once, vectorised."""
    columns = {}
    for name in NAMES:
        column = chunk[name]
        if column.dtype != np.float64:
            column = pd.to_numeric(column, errors="coerce")
        columns[name] = column.to_numpy(np.float64)
    return columns


def results_of(i):
    r = {}
    with np.errstate(all="ignore"):
        r["loadPower"] = single(i["loadCurrent"] * i["loadVoltage"])
        r["peakCollectorCurrent"] = single(2 * r["loadPower"] / (
            (i["supplyVoltage"] - 2 * i["saturationVoltage"]) * (i["efficiencyPercent"] * 0.01)))
        r["minBaseCurrent"] = single(np.sqrt(r["peakCollectorCurrent"] / i["currentGain"]) * 0.5)
        ratio = single(i["primaryTurns"] / i["baseWindingTurns"])
        r["primaryInductance"] = single(ratio * ratio * i["baseEmitterVoltage"] / (
            4 * i["givenFrequency"] * 1000 * r["minBaseCurrent"]) * 1e6)
        mean = single((i["coreOuterDiameter"] + i["coreInnerDiameter"]) * 0.5)
        r["meanPathLength"] = single(3.14159265358 * mean * 0.1)
        r["coreCrossSection"] = single(
            (i["coreOuterDiameter"] - i["coreInnerDiameter"]) * 0.5 * i["coreHeight"])
        r["computedPrimaryTurns"] = single(np.sqrt(
            r["primaryInductance"] * r["meanPathLength"] * 0.01
            / (i["corePermeability"] * r["coreCrossSection"])))
        r["resistorR1"] = single(70 * ratio * ratio * i["baseEmitterResistance"])
        r["primaryVoltage"] = single(ratio * i["baseEmitterVoltage"])
        r["baseWindingVoltage"] = i["baseEmitterVoltage"]
        r["tv2Winding2Voltage"] = single(r["resistorR1"] * r["minBaseCurrent"]
                                         + r["primaryVoltage"])
        r["computedFrequency"] = single(r["primaryVoltage"] * 10000 / (
            4 * r["computedPrimaryTurns"] * i["coreMaxInduction"] * r["coreCrossSection"]
            * i["coreFillFactor"] * 0.1))
    return r


# One row's fields after its input line: the results (R1 without decimals)
# and the status; a row that faulted has its results empty.
OK_ROW = "%s\t" + "\t".join(["%.0f" if name == "resistorR1" else "%.2f" for name in RESULTS]
                            + ["%s"]) + "\n"
FAULTED_ROW = "%s\t" + "\t".join([""] * len(RESULTS) + ["%s"]) + "\n"


def text_of(lines, i, r):
    rows = len(lines)
    unreadable = np.zeros(rows, dtype=bool)
    for name in NAMES:
        unreadable |= np.isnan(i[name])
    faulted = unreadable.copy()
    for name in RESULTS:
        faulted |= np.isinf(r[name])
    domain = np.isnan(r["minBaseCurrent"]) | np.isnan(r["computedPrimaryTurns"])
    status = np.where(unreadable, "not a valid floating point value.",
                      np.where(faulted, "Floating point division by zero.",
                               np.where(domain, "sqrt: DOMAIN error", "ok")))

    # Every value of the chunk in output order, then one % over all of them;
    # a faulted row takes no result values.
    fields = np.empty((rows, 1 + len(RESULTS) + 1), dtype=object)
    fields[:, 0] = lines
    for k, name in enumerate(RESULTS):
        fields[:, 1 + k] = r[name]
    fields[:, -1] = status
    keep = np.ones(fields.shape, dtype=bool)
    keep[faulted, 1:1 + len(RESULTS)] = False
    template = "".join(np.where(faulted, FAULTED_ROW, OK_ROW).tolist())
    return template % tuple(fields[keep].tolist())


def main() -> None:
    out = sys.stdout
    with open(sys.argv[1], encoding="utf-8") as table:
        header = table.readline().rstrip("\n")
        columns = header.split("\t")
        out.write("\t".join(columns + RESULTS + ["status"]) + "\n")
        while True:
            text = "".join(itertools.islice(table, CHUNK))
            if not text:
                break
            chunk = pd.read_csv(io.StringIO(text), sep="\t", engine="c", header=None,
                                names=columns, usecols=NAMES, keep_default_na=False,
                                na_values=["nan", "NaN"])
            i = {name: single(values) for name, values in numbers_of(chunk).items()}
            out.write(text_of(text.splitlines(), i, results_of(i)))


if __name__ == "__main__":
    main()
