"""What both yardsticks of the sweep benchmark compute, once: the table's
columns, the formulas over whole columns (numpy arrays) and each row's
status. Values are stored in single precision after each step, as in the
program, but the steps run in double precision."""

import numpy as np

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


def results_of(i):
    """The results, by name, of the inputs `i` (by name, already single)."""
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


def status_of(i, r):
    """Which rows faulted (their results are left empty) and each row's
    status text. An input that is no number is NaN in `i`; the faults are
    only told apart roughly."""
    unreadable = np.zeros(len(i[NAMES[0]]), dtype=bool)
    for name in NAMES:
        unreadable |= np.isnan(i[name])
    faulted = unreadable.copy()
    for name in RESULTS:
        faulted |= np.isinf(r[name])
    domain = np.isnan(r["minBaseCurrent"]) | np.isnan(r["computedPrimaryTurns"])
    status = np.where(unreadable, "not a valid floating point value.",
                      np.where(faulted, "Floating point division by zero.",
                               np.where(domain, "sqrt: DOMAIN error", "ok")))
    return faulted, status
