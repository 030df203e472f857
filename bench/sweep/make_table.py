#!/usr/bin/python3
"""Writes a TSV table of ROWS converter designs to standard output for the
sweep benchmark: the seventeen quantities in the table's order, each of the
two worked designs varied within a factor of two and written with up to four
significant digits, and one row in fifty with a text the entry rule refuses
or a zero that faults, as a real sweep has."""

import sys

import numpy as np
import pandas as pd

# The yardsticks' formulas beside this script hold the quantities' names once.
from yardstick_formulas import NAMES

EXAMPLE1 = [1, 12, 80, 24, 0.5, 20, 0.8, 25, 4, 8, 10, 6, 3, 0.0025, 5, 0.3, 100]
EXAMPLE2 = [0.5, 24, 85, 310, 1.2, 15, 1.1, 30, 3, 10, 16, 10, 4.5, 0.0031, 2, 0.25, 90]


def main() -> None:
    rows = int(sys.argv[1]) if len(sys.argv) > 1 else 1_000_000
    random = np.random.default_rng(20261221)
    base = np.where(random.random(rows)[:, None] < 0.5, EXAMPLE1, EXAMPLE2)
    values = base * random.uniform(0.5, 1.0, size=(rows, 17)) * 2 ** random.integers(0, 2, (rows, 1))
    table = pd.DataFrame(np.char.mod("%.4g", values), columns=NAMES)
    odd = np.flatnonzero(random.random(rows) < 0.02)
    columns = random.integers(0, 17, odd.size)
    texts = np.array(["abc", "0", "1,5", "-1"])[random.integers(0, 4, odd.size)]
    for row, column, text in zip(odd, columns, texts):
        table.iat[row, column] = text
    table.to_csv(sys.stdout, sep="\t", index=False, lineterminator="\n")


if __name__ == "__main__":
    main()
