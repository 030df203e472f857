#!/usr/bin/python3
"""The page's sweep in Debian's Chromium, headless, worked as a user works it.

  sweep_test.py --site build-web/site --sweep build-web-native/sweep/vantrel-sweep
                --axe axe.min.js --shots DIR

A generated table of 1,000 designs with faults (rows that cannot be read,
numbers the entry rule refuses, designs the press cannot compute, odd
texts in the columns passed through) goes through the page: opened as a
TSV file, as a German CSV file (";" between fields, "," as the decimal
mark, CRLF, a byte-order mark) and pasted with full values written as
CSV. Each downloaded result equals the native vantrel-sweep's standard
output for the same table and options byte for byte, and the page shows
its messages and exit status. Then: a grid of set and vary rows, a long
sweep whose progress is reported and which Cancel ends, an axe-core audit
of the results shown (light and dark, wide and narrow), a sweep offline,
and screenshots. Prints a line per check; exits 1 when any fails."""

import argparse
import os
import random
import subprocess
import sys
import tempfile
import time

from selenium.common.exceptions import TimeoutException
from selenium.webdriver.common.by import By

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import page_test  # noqa: E402  (its browser, server and checks)
from page_test import check, wait  # noqa: E402

EXAMPLE1 = [1, 12, 80, 24, 0.5, 20, 0.8, 25, 4, 8, 10, 6, 3, 0.0025, 5, 0.3, 100]
EXAMPLE2 = [0.5, 24, 85, 310, 1.2, 15, 1.1, 30, 3, 10, 16, 10, 4.5, 0.0031, 2, 0.25, 90]
# Entries the entry rule refuses or the press cannot compute, and texts
# that only look like numbers.
ODD_ENTRIES = ["abc", "0", "-1", "1,5", "", " 2", "1e3", "1e400", "NaN", "inf", "+4", "0x10",
               "\u00bd", "2\u00a0000", "1..2", "-0", "7e-320"]
# Texts for the columns passed through: quotes, delimiters, escapes, letters
# from beyond ASCII.
ODD_NOTES = ["plain", "with, comma", "with; semicolon", 'say "hi"', "back\\slash", "tab\\there",
             "\u00fcber", "\u65e5\u672c", "", " spaced ", "x" * 300, "=1+2"]


def design_rows(count, seed):
    """count rows of the seventeen entries (texts) and two notes; about one
    row in twelve with an odd entry, one in forty unreadable (marked)."""
    rng = random.Random(seed)
    rows = []
    for number in range(count):
        base = EXAMPLE1 if rng.random() < 0.5 else EXAMPLE2
        scale = 2 ** rng.randint(0, 1)
        entries = [f"{value * rng.uniform(0.5, 1.0) * scale:.4g}" for value in base]
        if rng.random() < 0.08:
            entries[rng.randrange(17)] = rng.choice(ODD_ENTRIES)
        kind = "ok"
        if rng.random() < 0.025:
            kind = rng.choice(["short", "long", "quote"])
        rows.append({"id": f"r{number + 1}", "entries": entries, "note": rng.choice(ODD_NOTES),
                     "kind": kind})
    return rows


def tsv_table(names, rows):
    lines = ["\t".join(["id"] + names + ["note"])]
    for row in rows:
        fields = [row["id"]] + row["entries"] + [row["note"]]
        if row["kind"] == "short":
            fields = fields[:9]
        elif row["kind"] == "long":
            fields = fields + ["extra"]
        lines.append("\t".join(fields))
    return ("\n".join(lines) + "\n").encode()


def german_csv_table(names, rows):
    """As a German spreadsheet saves it: ";" between fields, "," as the
    decimal mark, text cells quoted, CRLF, a byte-order mark."""

    def quoted(text):
        return '"' + text.replace('"', '""') + '"'

    lines = [";".join(quoted(name) for name in ["id"] + names + ["note"])]
    for row in rows:
        fields = [quoted(row["id"])] + [e.replace(".", ",") for e in row["entries"]] + \
            [quoted(row["note"])]
        if row["kind"] == "short":
            fields = fields[:5]
        elif row["kind"] == "long":
            fields = fields + ["1"]
        elif row["kind"] == "quote":
            fields[3] = 'a"b'  # a quote inside an unquoted field
        lines.append(";".join(fields))
    return ("\ufeff" + "\r\n".join(lines) + "\r\n").encode()


def native(program, arguments, name, table, folder):
    """vantrel-sweep in `folder`, on `table` saved there as `name`: (status,
    stdout bytes, stderr text)."""
    words = [program, "--threads=1"] + arguments
    if name is not None:
        with open(os.path.join(folder, name), "wb") as f:
            f.write(table)
        words += ["--", name]
    done = subprocess.run(words, cwd=folder, stdin=subprocess.DEVNULL, capture_output=True,
                          timeout=120)
    return done.returncode, done.stdout, done.stderr.decode()


def shown_messages(text):
    """The page's view of standard error: its first 200 lines."""
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    shown = lines[:200]
    if len(lines) > 200:
        shown.append(f"({len(lines) - 200} more lines)")
    return "\n".join(shown)


class Page:
    def __init__(self, driver, url, downloads):
        self.driver = driver
        self.downloads = downloads
        driver.execute_cdp_cmd("Page.setDownloadBehavior",
                               {"behavior": "allow", "downloadPath": downloads})
        page_test.open_page(driver, url)
        wait(driver, lambda d: d.execute_script(
            "return document.getElementById('sweep').dataset.ready === 'true'"))

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def element(self, id):
        return self.driver.find_element(By.ID, id)

    def set_value(self, id, value):
        self.js("const e = document.getElementById(arguments[0]); e.value = arguments[1];"
                "e.dispatchEvent(new Event('input', {bubbles: true}));"
                "e.dispatchEvent(new Event('change', {bubbles: true}));", id, value)

    def options(self, format="", delimiter="", output_format="", output_delimiter="",
                separator=".", values="shown"):
        for id, value in (("sweep-format", format), ("sweep-delimiter", delimiter),
                          ("sweep-output-format", output_format),
                          ("sweep-output-delimiter", output_delimiter),
                          ("sweep-separator", separator), ("sweep-values", values)):
            self.set_value(id, value)

    def open_file(self, path):
        self.element("sweep-file").send_keys(path)

    def paste(self, text):
        self.js("const e = document.getElementById('sweep-paste'); e.focus(); e.select();"
                "document.execCommand('insertText', false, arguments[0]);", text)
        return self.js("return document.getElementById('sweep-paste').value")

    def state(self):
        return self.js("""return {
            status: document.getElementById('sweep-status').textContent,
            running: !document.getElementById('sweep-cancel').disabled,
            messages: document.getElementById('sweep-messages').textContent,
            messagesShown: !document.getElementById('sweep-messages').hidden,
            download: !document.getElementById('sweep-download').disabled,
            command: document.getElementById('sweep-command').textContent,
            header: Array.from(document.querySelectorAll('#sweep-preview thead th'), c => c.textContent),
            rows: Array.from(document.querySelectorAll('#sweep-preview tbody tr'),
                             r => Array.from(r.cells, c => c.textContent)),
            caption: document.getElementById('sweep-preview-caption').textContent};""")

    def run(self, seconds=60):
        self.element("sweep-run").click()
        wait(self.driver, lambda d: not self.state()["running"] and
             not self.state()["status"].startswith("Sweeping"), seconds)
        return self.state()

    def download(self, seconds=30):
        before = set(os.listdir(self.downloads))
        self.element("sweep-download").click()

        def arrived(_):
            new = [n for n in set(os.listdir(self.downloads)) - before
                   if not n.endswith(".crdownload")]
            return new[0] if new else None

        name = wait(self.driver, arrived, seconds)
        with open(os.path.join(self.downloads, name), "rb") as f:
            return name, f.read()


def split_tsv(data):
    """The output's TSV records split as its writer escapes them, for
    comparing with the page's table of the first rows."""
    def unescape(field):
        out, k = [], 0
        while k < len(field):
            if field[k] == "\\" and k + 1 < len(field) and field[k + 1] in "tnr\\":
                out.append({"t": "\t", "n": "\n", "r": "\r", "\\": "\\"}[field[k + 1]])
                k += 2
            else:
                out.append(field[k])
                k += 1
        return "".join(out)
    return [[unescape(f) for f in line.split("\t")] for line in data.decode().split("\n")[:-1]]


def table_cases(page, program, names, work):
    rows = design_rows(1000, 20261221)
    unreadable = sum(row["kind"] != "ok" for row in rows)
    tsv = tsv_table(names, rows)
    german = german_csv_table(names, rows)
    cases = [
        # name, how, file name, bytes, page options, native arguments
        ("TSV file", "file", "designs.tsv", tsv, {}, []),
        ("German CSV file", "file", "entw\u00fcrfe.csv", german,
         {"delimiter": ";", "separator": ","}, ["--delimiter=;", "--decimal-separator=,"]),
        ("pasted TSV, full values as CSV", "paste", "pasted.tsv", tsv,
         {"output_format": "csv", "values": "full"}, ["--output-format=csv", "--values=full"]),
    ]
    agreeing = 0
    for name, how, file_name, table, options, arguments in cases:
        page.options(**options)
        if how == "file":
            # The page sees the file's own name.
            path = os.path.join(work, "in", file_name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(table)
            page.open_file(path)
        else:
            held = page.paste(table.decode())
            table = held.encode()
        status, expected, errors = native(program, arguments, file_name, table,
                                          tempfile.mkdtemp(dir=work))
        shown = page.run()
        download_name, got = page.download()
        same = check(got == expected, f"{name}: the download ({len(got)} bytes) equals "
                     f"vantrel-sweep's output ({len(expected)} bytes)")
        check(status == 1 and f"exit status {status}" in shown["status"],
              f"{name}: vantrel-sweep exits {status}, the page says '{shown['status']}'")
        check(shown["messagesShown"] and shown["messages"] == shown_messages(errors),
              f"{name}: the page shows vantrel-sweep's messages "
              f"({errors.count(chr(10))} lines): {shown['messages'][:200]!r}")
        wanted_name = file_name.rsplit(".", 1)[0] + "-results." + (
            "csv" if "csv" in file_name or options.get("output_format") == "csv" else "tsv")
        check(download_name == wanted_name, f"{name}: downloaded as {download_name}")
        if not options.get("output_format") and not file_name.endswith(".csv"):
            records = split_tsv(expected)
            check(shown["header"] == records[0] and shown["rows"] == records[1:21],
                  f"{name}: the table shows the output's header and first 20 rows")
        check(shown["caption"] == "The result: the first 20 rows of 1,000 rows",
              f"{name}: the table's caption '{shown['caption']}'")
        agreeing += bool(same)
        print(f"{name}: 1,000 rows ({unreadable} unreadable, status {status}), "
              f"{len(got):,} bytes {'equal' if same else 'DIFFERENT'}", flush=True)
    return agreeing, len(cases)


def grid_case(page, program, names, defaults, work):
    """Two varied quantities, the others set from the window's fields."""
    page.options()
    page.element("sweep-from-grid").click()
    varies = [("primaryTurns", "5", "15", "11", False), ("supplyVoltage", "12", "48", "4", True)]
    for quantity, start, end, count, log in varies:
        page.element("sweep-add-vary").click()
        row = page.driver.find_elements(By.CSS_SELECTOR, "#sweep-grid .sweep-row")[-1]
        page.js("arguments[0].value = arguments[1];", row.find_element(By.TAG_NAME, "select"),
                quantity)
        for cls, text in (("sweep-from", start), ("sweep-to", end), ("sweep-count", count)):
            row.find_element(By.CLASS_NAME, cls).send_keys(text)
        if log:
            row.find_element(By.CLASS_NAME, "sweep-log").click()
    page.element("sweep-fill").click()
    arguments = [f"--vary={q}={a}:{b}:{c}{':log' if log else ''}" for q, a, b, c, log in varies]
    varied = {v[0] for v in varies}
    arguments += [f"--set={n}={d}" for n, d in zip(names, defaults) if n not in varied]
    status, expected, errors = native(program, arguments, None, None, work)
    shown = page.run()
    _, got = page.download()
    records = split_tsv(expected)
    check(got == expected and status == 0 and len(records) == 45,
          f"grid: the download ({len(got)} bytes) equals vantrel-sweep's {len(records) - 1} rows "
          f"({len(expected)} bytes), status {status}")
    check(shown["command"] == "vantrel-sweep " + " ".join(arguments),
          f"grid: the command line shown: {shown['command']}")
    check(shown["status"] == "Done: 44 rows, every row read." and not shown["messagesShown"],
          f"grid: '{shown['status']}'")
    print(f"grid: 2 varied and 15 set quantities, 44 rows, the download "
          f"{'equal' if got == expected else 'DIFFERENT'}", flush=True)
    for row in page.driver.find_elements(By.CSS_SELECTOR, "#sweep-grid .sweep-remove"):
        row.click()


def usage_error(page):
    """A table whose header has no quantity: vantrel-sweep's usage error, no
    download."""
    page.options()
    page.element("sweep-from-paste").click()
    page.paste("a\tb\n1\t2\n")
    shown = page.run()
    check(shown["status"].startswith("Not started") and "exit status 2" in shown["status"] and
          shown["messages"].startswith("vantrel-sweep: ") and not shown["download"],
          f"usage error: '{shown['status']}' '{shown['messages']}'")


def cancel_case(page, names):
    """A long grid: its progress is told, Cancel ends it, the next sweep runs."""
    page.options()
    page.element("sweep-from-grid").click()
    page.element("sweep-add-vary").click()
    row = page.driver.find_elements(By.CSS_SELECTOR, "#sweep-grid .sweep-row")[-1]
    page.js("arguments[0].value = 'primaryTurns';", row.find_element(By.TAG_NAME, "select"))
    for cls, text in (("sweep-from", "5"), ("sweep-to", "15"), ("sweep-count", "100000000")):
        row.find_element(By.CLASS_NAME, cls).send_keys(text)
    page.element("sweep-fill").click()
    page.element("sweep-run").click()
    try:
        wait(page.driver, lambda d: "rows done" in page.state()["status"], 30)
        told = page.state()["status"]
    except TimeoutException:
        told = page.state()["status"]
    check("rows done" in told, f"progress told while sweeping: '{told}'")
    # The window still presses while the worker sweeps.
    page.js("document.getElementById('L1').textContent = '';"
            "arguments[0].forEach((text, k) => {"
            " document.getElementById('Edit' + (k + 1)).value = text; });"
            "document.getElementById('BitBtn1').click()", [str(v) for v in EXAMPLE1])
    try:
        wait(page.driver, lambda d: page.js("return document.getElementById('L1').textContent") != "",
             10)
        pressed = page.state()["running"]
    except TimeoutException:
        pressed = False
    check(pressed, "Calculate gives its results while a sweep runs")
    page.element("sweep-cancel").click()
    shown = page.state()
    check(shown["status"].startswith("Cancelled after ") and not shown["running"] and
          not shown["download"],
          f"Cancel ends the sweep: '{shown['status']}'")
    check(page.js("return document.activeElement.id") == "sweep-run", "Cancel gives focus to Sweep")
    for remove in page.driver.find_elements(By.CSS_SELECTOR, "#sweep-grid .sweep-remove"):
        remove.click()
    page.element("sweep-from-paste").click()
    page.paste("\t".join(names) + "\n" + "\t".join(map(str, EXAMPLE1)) + "\n")
    again = page.run()
    check(again["status"] == "Done: 1 row, every row read.", f"a sweep after Cancel: '{again['status']}'")
    print(f"cancel: {told}; then '{shown['status']}'", flush=True)
    for remove in page.driver.find_elements(By.CSS_SELECTOR, "#sweep-grid .sweep-remove"):
        remove.click()


def audit(page, axe_source, shots):
    """axe-core over the page with a result shown, wide and narrow, light and
    dark; no sideways scrolling; screenshots of the sweep."""
    driver = page.driver
    driver.execute_script(axe_source)
    total = 0
    for width, dark in page_test.LOOKS:
        _, found = page_test.audit_look(driver, width, dark, "sweep shown, ")
        total += found
        driver.execute_script("document.getElementById('sweep').scrollIntoView()")
        path = os.path.join(shots, f"sweep-{width}-{'dark' if dark else 'light'}.png")
        driver.save_screenshot(path)
        print(f"screenshot {path}", flush=True)
    print(f"axe-core with a sweep's result shown: {total} violations in 4 audits", flush=True)


def offline_sweep(site, names):
    """The sweep's files come from the service worker: a sweep with the
    server gone."""
    server = page_test.Server(site)
    with tempfile.TemporaryDirectory() as profile, tempfile.TemporaryDirectory() as downloads:
        driver = page_test.browser("en-US", profile=profile)
        try:
            page = page_test.under_service_worker(
                driver, lambda: Page(driver, server.url, downloads))
            server.stop()
            page.element("sweep-from-paste").click()
            page.paste("\t".join(names) + "\n" + "\t".join(map(str, EXAMPLE1)) + "\n")
            shown = page.run()
            check(shown["status"] == "Done: 1 row, every row read." and len(shown["rows"]) == 1,
                  f"offline: a sweep with the server gone: '{shown['status']}'")
            print("offline: the sweep's worker and module come from the service worker", flush=True)
        finally:
            driver.quit()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--sweep", required=True, type=os.path.abspath, help="the native vantrel-sweep")
    parser.add_argument("--axe", required=True)
    parser.add_argument("--shots", required=True)
    args = parser.parse_args()
    texts = page_test.window_texts(args.site)
    names = texts["inputNames"]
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
            page = Page(driver, server.url, downloads)
            agreeing, cases = table_cases(page, args.sweep, names, work)
            print(f"sweep downloads equal to vantrel-sweep's output: {agreeing} of {cases}",
                  flush=True)
            audit(page, axe_source, args.shots)
            page_test.emulate(driver, 1280, False)
            grid_case(page, args.sweep, names, texts["defaults"], work)
            usage_error(page)
            cancel_case(page, names)
            check(not [e for e in driver.get_log("browser") if e["level"] == "SEVERE"],
                  "sweep: no error in the console")
        finally:
            driver.quit()
            server.stop()
    offline_sweep(args.site, names)
    print(f"sweep checks: {time.monotonic() - started:.0f} s", flush=True)
    return page_test.verdict()


if __name__ == "__main__":
    sys.exit(main())
