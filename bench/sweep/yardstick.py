#!/usr/bin/python3
"""The yardstick of the sweep benchmark: the same table, formulas and output
columns as vantrel-sweep, written the way a data scientist would, vectorised
with pandas and numpy. Values are stored in single precision after each step
as in the program, but the steps run in double precision, the texts are
numpy's and the faults are only told apart roughly: a speed yardstick, not a
second implementation of the program's digits."""

import sys

import numpy as np
import pandas as pd

NAMES = [
    "loadCurrent", "loadVoltage", "efficiencyPercent", "supplyVoltage",
    "saturationVoltage", "currentGain", "baseEmitterVoltage", "givenFrequency",
    "baseWindingTurns", "primaryTurns", "coreOuterDiameter", "coreInnerDiameter",
    "coreHeight", "corePermeability", "baseEmitterResistance", "coreMaxInduction",
    "coreFillFactor",
]
RESULTS = [
    "loadPower", "peakCollectorCurrent", "minBaseCurrent", "primaryInductance",
    "meanPathLength", "coreCrossSection", "computedPrimaryTurns", "resistorR1",
    "primaryVoltage", "baseWindingVoltage", "tv2Winding2Voltage", "computedFrequency",
]


def single(values):
    return values.astype(np.float32).astype(np.float64)


def main() -> None:
    table = pd.read_csv(sys.argv[1], sep="\t", dtype=str, keep_default_na=False)
    numbers = {name: pd.to_numeric(table[name], errors="coerce").to_numpy(np.float64)
               for name in NAMES}
    unreadable = np.zeros(len(table), dtype=bool)
    for name in NAMES:
        unreadable |= np.isnan(numbers[name])
    i = {name: single(values) for name, values in numbers.items()}

    with np.errstate(all="ignore"):
        r = {}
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

    faulted = unreadable.copy()
    for name in RESULTS:
        faulted |= np.isinf(r[name])
    domain = np.isnan(r["minBaseCurrent"]) | np.isnan(r["computedPrimaryTurns"])
    status = np.where(unreadable, "not a valid floating point value.",
                      np.where(faulted, "Floating point division by zero.",
                               np.where(domain, "sqrt: DOMAIN error", "ok")))
    for name in RESULTS:
        texts = np.char.mod("%.0f" if name == "resistorR1" else "%.2f", r[name])
        table[name] = np.where(faulted, "", texts)
    table["status"] = status
    table.to_csv(sys.stdout, sep="\t", index=False, lineterminator="\n")


if __name__ == "__main__":
    main()
