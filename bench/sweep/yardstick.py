#!/usr/bin/python3
"""The yardstick of the sweep benchmark: the same table, formulas and output
columns as vantrel-sweep, written the way a data scientist would, vectorised
with pandas and numpy. Values are stored in single precision after each step
as in the program, but the steps run in double precision, the texts are
numpy's and the faults are only told apart roughly: a speed yardstick, not a
second implementation of the program's digits. The formulas are
yardstick_formulas.py's, shared with the tuned yardstick_fast.py."""

import sys

import numpy as np
import pandas as pd

from yardstick_formulas import NAMES, RESULTS, results_of, single, status_of


def main() -> None:
    table = pd.read_csv(sys.argv[1], sep="\t", dtype=str, keep_default_na=False)
    numbers = {name: pd.to_numeric(table[name], errors="coerce").to_numpy(np.float64)
               for name in NAMES}
    i = {name: single(values) for name, values in numbers.items()}
    r = results_of(i)
    faulted, status = status_of(i, r)
    for name in RESULTS:
        texts = np.char.mod("%.0f" if name == "resistorR1" else "%.2f", r[name])
        table[name] = np.where(faulted, "", texts)
    table["status"] = status
    table.to_csv(sys.stdout, sep="\t", index=False, lineterminator="\n")


if __name__ == "__main__":
    main()
