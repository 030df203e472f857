"""What the page's plot of a sweep must show, read from the chart itself:
the description the worker passed equal to the native vantrel-sweep's
(--plot NAME.json), a logarithmic x axis where it says so, every curve on
the axis of its unit, only rows whose status is ok drawn, and the note with
the count of the others. Used by page_test.py."""

import json
import subprocess

# The chart's state as uPlot holds it, for each panel: its axes, the scale
# of each curve, the values drawn, and where x values land.
CHART_STATE = """
    const figure = document.getElementById(arguments[0]);
    const probe = arguments[1];
    return {
      description: figure.plotDescription,
      caption: figure.querySelector('figcaption').textContent,
      labelledBy: Array.from(figure.querySelectorAll('.uplot')).map(
          (root) => [root.getAttribute('role'), root.getAttribute('aria-labelledby')]),
      legend: Array.from(figure.querySelectorAll('.plot-legend li')).map((li) => li.textContent),
      charts: figure.plotCharts.map((chart) => ({
        distr: chart.scales.x.distr,
        axes: chart.axes.slice(1).map((axis) => ({scale: axis.scale, side: axis.side,
                                                  label: axis.label})),
        series: chart.series.slice(1).map((series, k) => ({
          label: series.label, scale: series.scale,
          drawn: chart.data[k + 1].filter((v) => v !== null && v !== undefined).length})),
        at: probe.map((x) => chart.valToPos(x, 'x')),
        width: chart.bbox.width,
      })),
    };"""


def native_description(sweep, arguments, folder):
    """vantrel-sweep's own description of the plot for `arguments` (the
    plot options included, --plot given here), and its table."""
    path = f"{folder}/native-plot.json"
    table = subprocess.run([sweep, *arguments, "--plot", path], check=True,
                           capture_output=True, text=True).stdout
    with open(path, encoding="utf-8") as f:
        return json.load(f), table


def ok_rows_by_curve(description, table, x_name):
    """For each curve (in the description's order), how many rows of its set
    are ok: what the chart may draw of it."""
    lines = [line.split("\t") for line in table.splitlines()]
    header, rows = lines[0], lines[1:]
    status = header.index("status")
    counts = []
    for curve in description["curves"]:
        values = {v["name"]: v["text"] for v in curve["values"]}
        counts.append(sum(1 for row in rows if row[status] == "ok" and all(
            row[header.index(name)] == text for name, text in values.items())))
    return counts


def check_plot(driver, figure_id, native, table, check, probe):
    """The drawn plot against the native description and table; `probe` is
    three x values in geometric order (a, a*r, a*r*r) when the x axis is
    logarithmic, in even order when it is linear."""
    shown = driver.execute_script(CHART_STATE, figure_id, probe)
    check(shown["description"] == native,
          "the worker's plot description equals vantrel-sweep's --plot NAME.json")
    description = native
    panels = description["panels"]
    check(len(shown["charts"]) == len(panels), f"{len(shown['charts'])} charts, {len(panels)} panels")
    logarithmic = description["x"]["scale"] == "log"
    ok = ok_rows_by_curve(description, table, description["x"]["name"])
    curve = 0
    for p, (chart, panel) in enumerate(zip(shown["charts"], panels)):
        check(chart["distr"] == (3 if logarithmic else 1),
              f"panel {p}: x distribution {chart['distr']}, the description says "
              f"{description['x']['scale']}")
        a, b, c = chart["at"]
        # Equal steps in the scale's terms are equal steps on the screen.
        check(abs((b - a) - (c - b)) < 1 and b - a > 10,
              f"panel {p}: x positions {chart['at']} evenly spaced in the scale")
        units = [axis["unit"] for axis in panel["axes"]]
        check([axis["label"] for axis in chart["axes"]] == units and
              [axis["side"] for axis in chart["axes"]] == [3, 1][:len(units)],
              f"panel {p}: axes {chart['axes']}, units {units}")
        scale_unit = {axis["scale"]: axis["label"] for axis in chart["axes"]}
        for series in chart["series"]:
            wanted = description["curves"][curve]
            check(series["label"] == wanted["title"], f"curve {series['label']}")
            check(scale_unit[series["scale"]] == wanted["unit"],
                  f"{wanted['title']}: drawn on the axis of {scale_unit[series['scale']]}")
            check(series["drawn"] == ok[curve],
                  f"{wanted['title']}: {series['drawn']} points drawn, {ok[curve]} rows ok")
            curve += 1
    check(curve == len(description["curves"]), f"{curve} curves drawn")
    check(all(line.strip() in shown["caption"] for line in description["note"]),
          f"the caption tells the note: {shown['caption']!r}")
    check(shown["legend"] == [c["title"] for c in description["curves"]],
          f"the legend names every curve: {shown['legend']}")
    check(all(role == "img" and labelled == f"{figure_id}-caption"
              for role, labelled in shown["labelledBy"]),
          f"each chart is an image named by the caption: {shown['labelledBy']}")
    return shown
