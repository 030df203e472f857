#!/usr/bin/python3
"""The page's plot of a sweep in Debian's Chromium, headless, worked as a
user works it.

  plot_test.py --site build-web/site --sweep build-web-native/sweep/vantrel-sweep
               --axe axe.min.js --shots DIR

Sweeps made of set and vary rows, with the quantity along x and the results
chosen in the sweep's form, drawn by the page. What the chart shows is read
from the chart itself and held against the native vantrel-sweep: the
description the worker passed equals its --plot NAME.json, the x axis is
logarithmic where x is a geometric range (equal ratios at equal distances),
every curve lies on the axis of its unit, only rows whose status is ok are
drawn, and the caption tells the note with the count of the others. Then an
axe-core audit with the plot shown (light and dark, wide and narrow), no
sideways scrolling, screenshots, the time of a plot of 100,000 rows, and a
plot offline.
Prints a line per check; exits 1 when any fails."""

import argparse
import json
import os
import subprocess
import sys
import tempfile
import time

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import page_test  # noqa: E402  (its browser, server and checks)
import sweep_test  # noqa: E402  (the sweep's form)
from page_test import check, wait  # noqa: E402

# The page's table of texts (window-texts.js), read by main().
TEXTS = {}

# The chart's state as uPlot holds it, for each panel: its axes, the scale
# of each curve, the values drawn, and where x values land.
CHART_STATE = """
    const figure = document.getElementById('sweep-plot');
    const probe = arguments[0];
    return {
      description: figure.plotDescription,
      caption: figure.querySelector('figcaption').textContent,
      named: Array.from(figure.querySelectorAll('.uplot'), (root) =>
          [root.getAttribute('role'), root.getAttribute('aria-labelledby')]),
      legend: Array.from(figure.querySelectorAll('.plot-legend li'), (li) => li.textContent),
      charts: figure.plotCharts.map((chart) => ({
        distr: chart.scales.x.distr,
        axes: chart.axes.slice(1).map((axis) => ({scale: axis.scale, side: axis.side,
                                                  label: axis.label})),
        series: chart.series.slice(1).map((series, k) => ({
          label: series.label, scale: series.scale,
          drawn: chart.data[k + 1].filter((v) => v !== null && v !== undefined).length})),
        at: probe.map((x) => chart.valToPos(x, 'x')),
      })),
    };"""


def native_plot(program, arguments, folder):
    """vantrel-sweep's own description of the plot (--plot NAME.json) and
    its table, split into rows of fields."""
    path = os.path.join(folder, "native-plot.json")
    table = subprocess.run([program, "--threads=1", *arguments, f"--plot={path}"], check=True,
                           capture_output=True, text=True, timeout=120).stdout
    with open(path, encoding="utf-8") as f:
        return json.load(f), [line.split("\t") for line in table.splitlines()]


def ok_rows(description, table):
    """For each curve, the rows of its curve set whose status is ok."""
    header, rows = table[0], table[1:]
    status = header.index("status")
    counts = []
    for curve in description["curves"]:
        given = [(header.index(v["name"]), v["text"]) for v in curve["values"]]
        counts.append(sum(1 for row in rows if row[status] == "ok" and
                          all(row[column] == text for column, text in given)))
    return counts


def check_chart(driver, native, table, probe, name):
    """The chart against the native description and table. `probe` is three
    x values evenly spaced in the scale's terms (a, a*r, a*r*r on a
    logarithmic axis)."""
    shown = driver.execute_script(CHART_STATE, probe)
    check(shown["description"] == native,
          f"{name}: the worker's plot description equals vantrel-sweep's --plot NAME.json")
    panels = native["panels"]
    check(len(shown["charts"]) == len(panels),
          f"{name}: {len(shown['charts'])} charts for {len(panels)} panels")
    distribution = {"linear": 1, "log": 3, "log-of-minus": 100}[native["x"]["scale"]]
    ok = ok_rows(native, table)
    curve = 0
    for p, (chart, panel) in enumerate(zip(shown["charts"], panels)):
        check(chart["distr"] == distribution,
              f"{name}, panel {p}: x distribution {chart['distr']}, the description's scale "
              f"{native['x']['scale']}")
        a, b, c = chart["at"]
        check(abs((b - a) - (c - b)) < 1 and b - a > 10,
              f"{name}, panel {p}: x positions {chart['at']} evenly spaced in the scale")
        units = [axis["unit"] for axis in panel["axes"]]
        check([axis["label"] for axis in chart["axes"]] == units and
              [axis["side"] for axis in chart["axes"]] == [3, 1][:len(units)],
              f"{name}, panel {p}: axes {chart['axes']}, units {units}")
        unit_of = {axis["scale"]: axis["label"] for axis in chart["axes"]}
        for series in chart["series"]:
            wanted = native["curves"][curve]
            check(series["label"] == wanted["title"] and unit_of[series["scale"]] == wanted["unit"],
                  f"{name}: {series['label']} on the axis of {unit_of[series['scale']]}, "
                  f"{wanted['title']} in {wanted['unit']}")
            check(series["drawn"] == ok[curve],
                  f"{name}: {wanted['title']}: {series['drawn']} points drawn, {ok[curve]} rows ok")
            curve += 1
    check(curve == len(native["curves"]), f"{name}: {curve} curves drawn")
    check(all(line.strip() in shown["caption"] for line in native["note"]),
          f"{name}: the caption tells the note: {shown['caption']!r}")
    check(shown["legend"] == [c["title"] for c in native["curves"]],
          f"{name}: the legend names every curve: {shown['legend']}")
    check(shown["named"] and all(role == "img" and named == "sweep-plot-caption"
                                 for role, named in shown["named"]),
          f"{name}: each chart an image named by the caption: {shown['named']}")
    return shown


def grid(page, varies, example, names):
    """The form's grid: the vary rows given, the other quantities set to the
    design `example` through the window's fields. Returns the native
    arguments."""
    for remove in page.driver.find_elements(By.CSS_SELECTOR, "#sweep-grid .sweep-remove"):
        remove.click()
    page.options()
    page.element("sweep-from-grid").click()
    for k, value in enumerate(example):
        page.set_value(f"Edit{k + 1}", str(value))
    for quantity, start, end, count, log in varies:
        page.element("sweep-add-vary").click()
        row = page.driver.find_elements(By.CSS_SELECTOR, "#sweep-grid .sweep-row")[-1]
        page.js("arguments[0].value = arguments[1];"
                "arguments[0].dispatchEvent(new Event('change', {bubbles: true}));",
                row.find_element(By.TAG_NAME, "select"), quantity)
        for cls, text in (("sweep-from", start), ("sweep-to", end), ("sweep-count", count)):
            row.find_element(By.CLASS_NAME, cls).send_keys(text)
        if log:
            row.find_element(By.CLASS_NAME, "sweep-log").click()
    page.element("sweep-fill").click()
    arguments = [f"--vary={q}={a}:{b}:{c}{':log' if log else ''}" for q, a, b, c, log in varies]
    varied = {v[0] for v in varies}
    return arguments + [f"--set={n}={v}" for n, v in zip(names, example) if n not in varied]


def choose(page, x, results):
    """The plot's choice from the keyboard: x from its list (None: the
    first varied quantity), each result's box ticked with the space bar.
    Returns the results in the order of the quantities' table, as --y
    gets them."""
    chosen = page.element("sweep-plot-x")
    page.js("arguments[0].value = arguments[1];"
            "arguments[0].dispatchEvent(new Event('change', {bubbles: true}));", chosen, x or "")
    for box in page.driver.find_elements(By.CSS_SELECTOR, "#sweep-plot-results input:checked"):
        box.send_keys(Keys.SPACE)
    for name in results:
        page.element(f"sweep-plot-y-{name}").send_keys(Keys.SPACE)
    checked = page.js("return Array.from(document.querySelectorAll("
                      "'#sweep-plot-results input:checked'), b => b.value)")
    order = TEXTS["resultNames"]
    wanted = sorted(results, key=order.index)
    check(checked == wanted, f"the results ticked from the keyboard: {checked}")
    return wanted


def plot_run(page, seconds=60):
    page.js("delete document.getElementById('sweep-plot').dataset.drawn")
    started = time.monotonic()
    shown = page.run(seconds)
    wait(page.driver, lambda d: page.js(
        "return document.getElementById('sweep-plot').dataset.drawn === 'true'"), seconds)
    return shown, time.monotonic() - started


def sweeps(page, program, names, work, axe_source, shots):
    cases = [
        # name, screenshot name, varies, x (None: the first varied), results, probe
        ("geometric turns, three supplies", "log", [("primaryTurns", "4", "400", "9", True),
                                            ("supplyVoltage", "-5", "24", "3", False)],
         None, ["primaryVoltage", "baseWindingVoltage", "resistorR1"], [4, 20, 100]),
        ("even turns with faults, two permeabilities", "panels",
         [("primaryTurns", "-2", "16", "19", False), ("corePermeability", "0.0015", "0.0035", "2",
                                                       False)],
         "primaryTurns", ["computedPrimaryTurns", "computedFrequency", "primaryInductance"],
         [0, 5, 10]),
    ]
    for name, shot, varies, x, results, probe in cases:
        arguments = grid(page, varies, sweep_test.EXAMPLE1, names)
        results = choose(page, x, results)
        x = x or varies[0][0]
        plot_arguments = [f"--x={x}", f"--y={','.join(results)}"]
        command = page.state()["command"]
        check(command == "vantrel-sweep " + " ".join(arguments + ["--plot=plot.png"] +
                                                      plot_arguments),
              f"{name}: the command line shown: {command}")
        native, table = native_plot(program, arguments + plot_arguments, work)
        shown, seconds = plot_run(page)
        check(shown["status"].startswith("Done: "), f"{name}: '{shown['status']}'")
        drawn = check_chart(page.driver, native, table, probe, name)
        print(f"{name}: panels {len(drawn['charts'])}, axes "
              f"{[[a['label'] for a in c['axes']] for c in drawn['charts']]}, x "
              f"{native['x']['scale']}; {native['note'][0]} ({seconds:.1f} s)", flush=True)
        audit(page, axe_source, shots, shot)


def audit(page, axe_source, shots, name):
    """axe-core with the plot shown, wide and narrow, light and dark; no
    sideways scrolling; the curves in the page's colours; screenshots of
    the plot."""
    driver = page.driver
    driver.execute_script(axe_source)
    total = 0
    for width, dark in page_test.LOOKS:
        looks, found = page_test.audit_look(driver, width, dark, f"plot {name} shown, ")
        total += found
        colours = driver.execute_script(
            "return document.getElementById('sweep-plot').plotCharts[0].series[1].stroke()")
        wanted = driver.execute_script(
            "return getComputedStyle(document.documentElement).getPropertyValue('--plot-1').trim()")
        check(colours == wanted, f"plot, {looks}: the first curve in the page's colour {colours}")
        # Tall enough for the whole plot.
        height = driver.execute_script("return document.documentElement.scrollHeight")
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                               {"width": width, "height": height, "deviceScaleFactor": 1,
                                "mobile": width < 600})
        time.sleep(0.2)
        path = os.path.join(shots, f"plot-{name}-{width}-{'dark' if dark else 'light'}.png")
        page.element("sweep-plot").screenshot(path)
        print(f"screenshot {path}", flush=True)
        if name == "log":
            path = os.path.join(shots, f"plot-choice-{width}-{'dark' if dark else 'light'}.png")
            page.element("sweep-plot-choice").screenshot(path)
            print(f"screenshot {path}", flush=True)
    print(f"axe-core with the plot {name} shown: {total} violations in 4 audits", flush=True)
    page_test.emulate(driver, 1280, False)


def large(page, names):
    """100,000 rows, two results: the time from Sweep to the plot drawn."""
    grid(page, [("primaryTurns", "1", "100000", "100000", True)], sweep_test.EXAMPLE1, names)
    choose(page, None, ["computedPrimaryTurns", "resistorR1"])
    shown, seconds = plot_run(page, 120)
    drawn = page.js("return document.getElementById('sweep-plot').plotCharts[0].series.slice(1)"
                    ".map((s, k) => document.getElementById('sweep-plot').plotCharts[0].data[k + 1]"
                    ".filter(v => v != null).length)")
    check(shown["status"] == "Done: 100,000 rows, every row read." and drawn == [100000, 100000],
          f"100,000 rows: '{shown['status']}', points drawn {drawn}")
    print(f"plot of 100,000 rows, two results: {seconds:.2f} s from Sweep to the chart drawn",
          flush=True)


def offline_plot(site, names):
    """The chart library comes from the service worker: a plot with the
    server gone."""
    server = page_test.Server(site)
    with tempfile.TemporaryDirectory() as profile, tempfile.TemporaryDirectory() as downloads:
        driver = page_test.browser("en-US", profile=profile)
        try:
            page = page_test.under_service_worker(
                driver, lambda: sweep_test.Page(driver, server.url, downloads))
            server.stop()
            grid(page, [("primaryTurns", "4", "16", "7", False)], sweep_test.EXAMPLE1, names)
            choose(page, None, ["computedPrimaryTurns"])
            plot_run(page)
            drawn = page.js("return document.getElementById('sweep-plot').plotCharts.length")
            check(drawn == 1, f"offline: a plot with the server gone ({drawn} chart)")
            print("offline: the chart library comes from the service worker", flush=True)
        finally:
            driver.quit()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--sweep", required=True, type=os.path.abspath, help="the native vantrel-sweep")
    parser.add_argument("--axe", required=True)
    parser.add_argument("--shots", required=True)
    args = parser.parse_args()
    TEXTS.update(page_test.window_texts(args.site))
    names = TEXTS["inputNames"]
    with open(args.axe, encoding="utf-8") as f:
        axe_source = f.read()
    os.makedirs(args.shots, exist_ok=True)
    started = time.monotonic()
    server = page_test.Server(args.site)
    with tempfile.TemporaryDirectory() as work:
        downloads = os.path.join(work, "downloads")
        os.makedirs(downloads)
        driver = page_test.browser("en-US")
        try:
            page = sweep_test.Page(driver, server.url, downloads)
            sweeps(page, args.sweep, names, work, axe_source, args.shots)
            large(page, names)
            check(not [e for e in driver.get_log("browser") if e["level"] == "SEVERE"],
                  "plot: no error in the console")
        finally:
            driver.quit()
            server.stop()
    offline_plot(args.site, names)
    print(f"plot checks: {time.monotonic() - started:.0f} s", flush=True)
    return page_test.verdict()


if __name__ == "__main__":
    sys.exit(main())
