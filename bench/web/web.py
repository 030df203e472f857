#!/usr/bin/python3
"""The page's figures in Debian's headless Chromium, from a local server:

  presses per second in a Web Worker (the module and press.js, texts in and
  out), first load to interactive (navigation start to the page's
  "vantrel-interactive" mark, a fresh profile each time, median of the
  runs), the bytes a first load transfers, gzip-compressed by the server,
  headers included, and a sweep of a 100,000-row table (bench/sweep's
  make_table.py) in the page end to end: from a press of Sweep with the
  file opened to its result shown, the first time with the sweep's module
  loaded on demand (its files' compressed size told apart), then again.

  web.py SITE [--runs N] [--seconds S] [--rows N]"""

import argparse
import gzip
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
import page_test  # noqa: E402  (its browser and server)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--seconds", type=float, default=3)
    parser.add_argument("--rows", type=int, default=100_000)
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as folder:
        # The site with the benchmark's two files beside it.
        served = os.path.join(folder, "site")
        shutil.copytree(args.site, served)
        for name in ("bench.html", "press-worker.js"):
            shutil.copy(os.path.join(ROOT, "bench", "web", name), served)
        server = page_test.Server(served)

        driver = page_test.browser("en-US")
        try:
            driver.get(server.url + "bench.html")
            page_test.wait(driver, lambda d: d.execute_script(
                "return document.documentElement.dataset.ready === 'true'"))
            rates = []
            for _ in range(3):
                result = driver.execute_async_script(
                    "const done = arguments[arguments.length - 1];"
                    "window.runWorker(arguments[0]).then(done);", args.seconds)
                rates.append(result["presses"] / result["seconds"])
        finally:
            driver.quit()

        table = os.path.join(folder, "designs.tsv")
        with open(table, "wb") as f:
            subprocess.run([sys.executable, os.path.join(ROOT, "bench", "sweep", "make_table.py"),
                            str(args.rows)], stdout=f, check=True)
        sweeps = []
        driver = page_test.browser("en-US")
        try:
            driver.get(server.url)
            page_test.wait(driver, lambda d: d.execute_script(
                "return document.getElementById('sweep').dataset.ready === 'true'"))
            driver.find_element("id", "sweep-file").send_keys(table)
            for run in range(1 + args.runs // 2):
                sweeps.append(driver.execute_async_script("""
                    const done = arguments[arguments.length - 1];
                    const section = document.getElementById('sweep');
                    const start = performance.now();
                    section.addEventListener('sweepdone', (event) => {
                      // The result shown: the table of the first rows laid out.
                      requestAnimationFrame(() => done({ms: performance.now() - start,
                          status: event.detail.status, bytes: event.detail.output.length}));
                    }, {once: true});
                    document.getElementById('sweep-run').click();"""))
        finally:
            driver.quit()

        loads = []
        transferred = []
        offline_ready = []
        for run in range(args.runs):
            with tempfile.TemporaryDirectory() as profile:
                driver = page_test.browser("en-US", profile=profile)
                try:
                    sent_before = server.tally.get("bytes", 0)
                    driver.get(server.url)
                    page_test.wait(driver, lambda d: d.execute_script(
                        "return document.documentElement.dataset.ready === 'true'"))
                    loads.append(driver.execute_script(
                        "return performance.getEntriesByName('vantrel-interactive')[0].startTime"))
                    transferred.append(driver.execute_script(
                        "return performance.getEntriesByType('navigation')"
                        ".concat(performance.getEntriesByType('resource'))"
                        ".reduce((sum, e) => sum + e.transferSize, 0)"))
                    # Everything the server sent until the page works offline.
                    driver.execute_async_script(
                        "const done = arguments[arguments.length - 1];"
                        "navigator.serviceWorker.ready.then(() => done(true));")
                    offline_ready.append(server.tally["bytes"] - sent_before)
                finally:
                    driver.quit()
        server.stop()

    print(f"{'figure':<44} {'measured':>12} {'goal':>10}")
    print(f"{'presses per second in a worker (median of 3)':<44} "
          f"{statistics.median(rates):>12,.0f} {'200,000':>10}")
    print(f"{'first load to interactive, ms (median of ' + str(args.runs) + ')':<44} "
          f"{statistics.median(loads):>12.0f} {'300':>10}")
    print(f"{'bytes transferred on a first load, gzip':<44} "
          f"{int(statistics.median(transferred)):>12,} {'307,200':>10}")
    print(f"{'bytes sent until it works offline, gzip':<44} "
          f"{int(statistics.median(offline_ready)):>12,} {'':>10}")
    # The service worker stores them with the rest, after the first load;
    # the page itself asks for them at its first sweep.
    sweep_bytes = sum(len(gzip.compress(open(os.path.join(args.site, name), "rb").read(), 9))
                      for name in ("sweep-worker.js", "sweep-module.mjs", "sweep-module.wasm"))
    print(f"{'sweep worker and module (at a sweep), gzip':<44} {sweep_bytes:>12,} {'':>10}")
    rows = f"{args.rows:,}-row"
    print(f"{rows + ' sweep in the page, first, ms':<44} {sweeps[0]['ms']:>12.0f} {'':>10}")
    print(f"{rows + ' sweep in the page, ms (median of ' + str(len(sweeps) - 1) + ')':<44} "
          f"{statistics.median(s['ms'] for s in sweeps[1:]):>12.0f} {'1000':>10}")
    print(f"({sweeps[0]['bytes']:,} bytes of output, exit status {sweeps[0]['status']})")


if __name__ == "__main__":
    main()
