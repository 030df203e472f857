#!/usr/bin/env python3
"""Puts the chart library that npm installed as package-lock.json pins it
into the site: its minified build as an ES module, its stylesheet, and its
licence added to the site's list of licences. Fails when the package is not the one
pinned or its licence is not the one reviewed (web/notices/), rather than
ship either unseen."""

import argparse
import json
import os
import sys


def fail(message):
    sys.exit(f"bundle_chart: {message}")


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--package", required=True, help="node_modules/uplot")
    parser.add_argument("--lock", required=True)
    parser.add_argument("--notice", required=True)
    parser.add_argument("--licences", required=True, help="the site's list of licences")
    parser.add_argument("--site", required=True)
    args = parser.parse_args()

    pinned = json.loads(read(args.lock))["packages"]["node_modules/uplot"]["version"]
    installed = json.loads(read(os.path.join(args.package, "package.json")))
    if installed["version"] != pinned or installed["license"] != "MIT":
        fail(f"uplot {installed['version']} ({installed['license']}) installed, "
             f"package-lock.json pins {pinned} (MIT)")
    licence = read(os.path.join(args.package, "LICENSE"))
    if licence != read(args.notice):
        fail(f"uplot's LICENSE differs from {args.notice}: read it, and copy it there if it "
             "may be bundled")

    # The minified build is a script that sets one variable; as a module it
    # exports that instead.
    script = read(os.path.join(args.package, "dist", "uPlot.iife.min.js"))
    if "var uPlot=" not in script or "export " in script:
        fail("uPlot.iife.min.js is not the script it was")
    with open(os.path.join(args.site, "uplot.mjs"), "w", encoding="utf-8") as f:
        f.write(script.rstrip("\n") + "\nexport default uPlot;\n")
    with open(os.path.join(args.site, "uplot.css"), "w", encoding="utf-8") as f:
        f.write(read(os.path.join(args.package, "dist", "uPlot.min.css")))
    # The site's list of licences, with the library's and its text.
    with open(os.path.join(args.site, "licences.txt"), "w", encoding="utf-8") as f:
        f.write(read(args.licences).rstrip("\n") + "\n\n"
                "Bundled from npm as web/package-lock.json pins it:\n"
                f"  uPlot {pinned} (https://github.com/leeoniya/uPlot), which draws the sweeps'\n"
                "  plots (uplot.mjs, uplot.css): MIT (Expat), its text:\n\n" +
                "".join(f"    {line}".rstrip() + "\n" for line in licence.rstrip("\n").split("\n")))

if __name__ == "__main__":
    main()
