#!/usr/bin/python3
"""The yardstick of the sweep benchmark as an engineer tunes it: the same
table, formulas (yardstick_formulas.py) and output columns as yardstick.py
beside it (which stays for the record), but each chunk of rows read by the C
parser straight into float64 columns, and each chunk's output made by one
printf-style % over all its values, so that no Python call is made per value.
Memory stays flat with the chunk size. Each input line is written back as
read, its results after it. A speed yardstick, not a second implementation
of the program's digits."""

import io
import itertools
import sys

import numpy as np
import pandas as pd

from yardstick_formulas import NAMES, RESULTS, results_of, single, status_of

CHUNK = 1 << 16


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


# One row's fields after its input line: the results (R1 without decimals)
# and the status; a row that faulted has its results empty.
OK_ROW = "%s\t" + "\t".join(["%.0f" if name == "resistorR1" else "%.2f" for name in RESULTS]
                            + ["%s"]) + "\n"
FAULTED_ROW = "%s\t" + "\t".join([""] * len(RESULTS) + ["%s"]) + "\n"


def text_of(lines, i, r):
    rows = len(lines)
    faulted, status = status_of(i, r)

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
