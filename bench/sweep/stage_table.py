#!/usr/bin/python3
"""The table of the stage benchmark's medians (Google Benchmark JSON): time
per row of each stage, and each number rule against the yardsticks of the
same work beside it."""

import json
import sys

# A rule and the yardsticks it is measured against.
YARDSTICKS = {
    "EntryRule": ["EntryYardstickFromChars"],
    "EntryRuleExtended": ["EntryYardstickFromChars"],
    "ResultRuleIntoBuffer": ["ResultYardstickToCharsFixed", "ResultYardstickPlainFixed"],
    "ResultRule": ["ResultYardstickToCharsFixed", "ResultYardstickPlainFixed"],
}


def main() -> None:
    report = json.load(open(sys.argv[1]))
    per_row = {}
    order = []
    runs = report["benchmarks"]
    # With repetitions, their medians; otherwise the one run of each.
    if any("aggregate_name" in run for run in runs):
        runs = [run for run in runs if run.get("aggregate_name") == "median"]
    for run in runs:
        name = run.get("run_name", run["name"]).removesuffix("_median")
        per_row[name] = 1e9 / run["items_per_second"]
        order.append(name)
    print(f"{'stage':30} {'ns/row':>9} {'rows/s':>10}  against the yardsticks")
    for name in order:
        ratios = ", ".join(f"{per_row[name] / per_row[y]:.2f}x {y}" for y in YARDSTICKS.get(name, [])
                           if y in per_row)
        print(f"{name:30} {per_row[name]:9.1f} {1e9 / per_row[name]:10.4g}  {ratios}")


if __name__ == "__main__":
    main()
