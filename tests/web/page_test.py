#!/usr/bin/python3
"""The page in Debian's Chromium, headless, worked as a user works it.

  page_test.py --site build-web/site --designs designs.json --axe axe.min.js --shots DIR

Types every design into the fields from the keyboard and presses Enter;
answers each box with Enter; checks every box's title and text and every
result text against the native press (designs.json, from
vantrel_web_designs), once under an English and once under a German
language. Then: the window's tab order and the first worked example by
keyboard alone, an axe-core audit (light and dark, wide and narrow, with a
box open), no sideways scrolling at 360 px and at 200 % zoom, nothing
requested beyond the site and nothing stored, an offline reload through the
service worker, and screenshots at 1280 and 360 px, light and dark.
Prints a line per check; exits 1 when any fails."""

import argparse
import json
import os
import sys
import tempfile
import threading
import time
import http.server

from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "web"))
import serve  # noqa: E402  (the site's own server)

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print(f"FAIL {what}", flush=True)
    return condition


def verdict():
    """The exit status of a test program: 1 if any check failed."""
    if failures:
        print(f"{len(failures)} checks failed")
        return 1
    print("every check passed")
    return 0


class Server:
    """The site on a free port of 127.0.0.1, in a thread; stop() takes it
    away, as a network that is gone."""

    def __init__(self, site):
        self.tally = {}
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                                      serve.handler_for(site, self.tally))
        self.port = self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    @property
    def url(self):
        return f"http://127.0.0.1:{self.port}/"

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


def browser(lang, width=1280, height=900, profile=None):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    options.add_argument("--headless=new")
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.add_argument("--disable-gpu")
    options.add_argument("--disable-dev-shm-usage")
    options.add_argument("--no-first-run")
    options.add_argument("--disable-background-networking")
    options.add_argument("--disable-component-update")
    options.add_argument("--disable-sync")
    options.add_argument(f"--lang={lang}")
    options.add_argument(f"--window-size={width},{height}")
    options.add_argument("--hide-scrollbars")
    if profile:
        options.add_argument(f"--user-data-dir={profile}")
    options.add_experimental_option("prefs", {"intl.accept_languages": lang})
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.set_page_load_timeout(60)
    driver.set_script_timeout(60)
    return driver


def wait(driver, condition, seconds=20):
    return WebDriverWait(driver, seconds, poll_frequency=0.01).until(lambda d: condition(d))


def open_page(driver, url):
    driver.get(url)
    wait(driver, lambda d: d.execute_script("return document.documentElement.dataset.ready === 'true'"))
    # Counts the box's openings and closings, for the test only.
    driver.execute_script("""
        const box = document.getElementById('box');
        window.boxLog = {opened: 0, closed: 0};
        new MutationObserver(() => {
            if (box.open) window.boxLog.opened++; else window.boxLog.closed++;
        }).observe(box, {attributes: true, attributeFilter: ['open']});""")


STATE = """
    const box = document.getElementById('box');
    return {open: box.open, title: document.getElementById('box-title').textContent,
            text: document.getElementById('box-text').textContent,
            role: box.getAttribute('role'),
            log: window.boxLog, focus: document.activeElement && document.activeElement.id,
            results: Array.from({length: 12}, (_, k) => document.getElementById('L' + (k + 1)).textContent)};"""


def state(driver):
    return driver.execute_script(STATE)


def type_design(driver, texts):
    """Every field from Edit1 on: select all, delete, type, Tab; Enter in
    the last. A text with a control character (a tab) cannot be typed into a
    one-line field and goes in as a paste would."""
    driver.execute_script("document.getElementById('Edit1').focus()")
    actions = ActionChains(driver)
    pasted = []
    for k, text in enumerate(texts):
        actions.key_down(Keys.CONTROL).send_keys("a").key_up(Keys.CONTROL).send_keys(Keys.BACKSPACE)
        if any(ord(c) < 0x20 for c in text):
            pasted.append((k, text))
        elif text:
            actions.send_keys(text)
        if k < len(texts) - 1:
            actions.send_keys(Keys.TAB)
    if pasted:
        actions.perform()
        for k, text in pasted:
            driver.execute_script(
                "const f = document.getElementById(arguments[0]); f.focus(); f.select();"
                "document.execCommand('insertText', false, arguments[1]);", f"Edit{k + 1}", text)
        driver.execute_script("document.getElementById('Edit17').focus()")
        actions = ActionChains(driver)
    actions.send_keys(Keys.ENTER)
    actions.perform()
    return len(pasted)


def press_and_compare(driver, expected, titles, name):
    before = state(driver)["results"]
    opened = state(driver)["log"]["opened"]
    type_design(driver, expected["texts"])
    fields = driver.execute_script(
        "return Array.from({length: 17}, (_, k) => document.getElementById('Edit' + (k + 1)).value)")
    same = check(fields == expected["texts"], f"{name}: the fields hold the texts typed {fields}")
    for number, (kind, text) in enumerate(expected["boxes"]):
        try:
            wait(driver, lambda d: state(d)["log"]["opened"] >= opened + number + 1 and state(d)["open"])
        except TimeoutException:
            return check(False, f"{name}: box {number + 1} ({text}) not shown")
        shown = state(driver)
        same &= check(shown["title"] == titles[kind] and shown["text"] == text and
                      shown["role"] == "alertdialog" and shown["focus"] == "box-ok",
                      f"{name}: box {number + 1} shows '{shown['title']}' '{shown['text']}', "
                      f"the window '{titles[kind]}' '{text}'")
        ActionChains(driver).send_keys(Keys.ENTER).perform()
    try:
        wait(driver, lambda d: (lambda s: not s["open"] and s["focus"] == "BitBtn1")(state(d)))
    except TimeoutException:
        return check(False, f"{name}: the press did not end on Calculate")
    after = state(driver)
    same &= check(after["log"]["opened"] == opened + len(expected["boxes"]),
                  f"{name}: {after['log']['opened'] - opened} boxes, the window "
                  f"{len(expected['boxes'])}")
    wanted = expected["results"] if expected["results"] is not None else before
    same &= check(after["results"] == wanted,
                  f"{name}: results {after['results']}, the window {wanted}")
    return same


def agreement_shard(url, designs, numbers, lang, kind, titles, counts):
    driver = browser(lang)
    try:
        open_page(driver, url)
        if numbers and numbers[0] == 0:
            separator = driver.execute_script(
                "return new Intl.NumberFormat(navigator.language).formatToParts(1.5)"
                ".find(p => p.type === 'decimal').value")
            check(separator == ("." if kind == "point" else ","),
                  f"{lang}: the language's decimal mark is {separator}")
        for number in numbers:
            design = designs[number]
            same = press_and_compare(driver, design[kind], titles,
                                     f"{lang} design {number} ({design['family']})")
            counts.append(bool(same))
        check(not [entry for entry in driver.get_log("browser") if entry["level"] == "SEVERE"],
              f"{lang}: no error in the console")
    except Exception as error:  # a browser that died counts its designs as failed
        check(False, f"{lang}: shard from design {numbers[0]} stopped: {error!r}")
    finally:
        driver.quit()


def agreement(url, designs, lang, kind, titles, shards):
    """The designs in `shards` browsers side by side, each its own page."""
    counts = []
    started = time.monotonic()
    threads = [threading.Thread(target=agreement_shard,
                                args=(url, designs, list(range(s, len(designs), shards)), lang,
                                      kind, titles, counts))
               for s in range(shards)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    agreeing = sum(counts)
    print(f"{lang}: page and native press agree on {agreeing} of {len(designs)} designs "
          f"({time.monotonic() - started:.0f} s, {shards} browsers)", flush=True)
    check(agreeing == len(designs), f"{lang}: every design agrees")


def keyboard_alone(url, example, titles):
    driver = browser("en-US")
    try:
        open_page(driver, url)
        order = []
        for _ in range(18):
            ActionChains(driver).send_keys(Keys.TAB).perform()
            order.append(driver.execute_script("return document.activeElement.id"))
        wanted = [f"Edit{k}" for k in range(1, 18)] + ["BitBtn1"]
        check(order == wanted, f"tab order {order}")
        driver.refresh()
        open_page(driver, url)
        actions = ActionChains(driver)
        for text in example["texts"]:
            # Focus from the keyboard selects the field's text, so typing replaces it.
            actions.send_keys(Keys.TAB).send_keys(text)
        actions.send_keys(Keys.TAB).send_keys(Keys.SPACE).perform()
        try:
            wait(driver, lambda d: state(d)["results"] == example["results"])
            shown = True
        except TimeoutException:
            shown = False
        check(shown and state(driver)["focus"] == "BitBtn1" and not state(driver)["open"],
              f"first worked example by keyboard alone: {state(driver)['results']}")
        notice = driver.execute_script("return document.getElementById('notice').textContent")
        check(notice == example["announcement"],
              f"the live region announces the window's text: {notice[:80]}")
        print("keyboard alone: tab order Edit1..Edit17, BitBtn1; the first worked example",
              flush=True)
    finally:
        driver.quit()


def separator_fallback(url, example, titles):
    """A language whose decimal mark is not one ASCII character (Arabic's
    U+066B) falls back to ".": the example typed with "." gives the
    window's texts with "."."""
    driver = browser("ar-EG")
    try:
        open_page(driver, url)
        mark = driver.execute_script(
            "return new Intl.NumberFormat(navigator.language).formatToParts(1.5)"
            ".find(p => p.type === 'decimal').value")
        check(mark == "\u066b", f"ar-EG: the language's decimal mark is {mark!r}")
        check(press_and_compare(driver, example, titles, "ar-EG example"),
              "ar-EG: the example with \".\"")
        print("ar-EG: a decimal mark of more than ASCII falls back to \".\"", flush=True)
    finally:
        driver.quit()


def emulate(driver, width, dark, scale=1):
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": width, "height": 900, "deviceScaleFactor": scale,
                            "mobile": width < 600})
    driver.execute_cdp_cmd("Emulation.setEmulatedMedia",
                           {"features": [{"name": "prefers-color-scheme",
                                          "value": "dark" if dark else "light"}]})


# The looks every audit takes: wide and narrow, light and dark.
LOOKS = ((1280, False), (1280, True), (360, False), (360, True))


def audit_look(driver, width, dark, what):
    """Shows the page at one look, then checks that axe-core (already
    injected) finds no violation and that nothing scrolls sideways.
    Returns the look's name and the number of violations."""
    emulate(driver, width, dark)
    time.sleep(0.2)
    looks = f"{width} px, {'dark' if dark else 'light'}"
    result = driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "axe.run(document, {resultTypes: ['violations']}).then(r => done(r.violations.map("
        "v => v.id + ': ' + v.nodes.map(n => n.target.join(' ')).join(', '))));")
    check(not result, f"axe, {what}{looks}: {result}")
    overflow = driver.execute_script(
        "return document.documentElement.scrollWidth - document.documentElement.clientWidth")
    check(overflow <= 0, f"{what}{looks}: {overflow} px of sideways scrolling")
    return looks, len(result)


def audit(url, axe_source, example, shots):
    driver = browser("en-US")
    try:
        open_page(driver, url)
        driver.execute_script(axe_source)
        type_design(driver, example["texts"])
        wait(driver, lambda d: state(d)["results"] == example["results"])
        total = 0
        for width, dark in LOOKS:
            looks, found = audit_look(driver, width, dark, "")
            total += found
            path = os.path.join(shots, f"page-{width}-{'dark' if dark else 'light'}.png")
            if width == 360:
                height = driver.execute_script("return document.documentElement.scrollHeight")
                driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                       {"width": width, "height": height, "deviceScaleFactor": 1,
                                        "mobile": True})
            driver.save_screenshot(path)
            print(f"screenshot {path}", flush=True)
        # 200 % zoom on a 1280-pixel screen: a 640-pixel-wide page.
        emulate(driver, 640, False, scale=2)
        time.sleep(0.2)
        overflow = driver.execute_script(
            "return document.documentElement.scrollWidth - document.documentElement.clientWidth")
        check(overflow <= 0, f"200 % zoom: {overflow} px of sideways scrolling")
        # A box open.
        emulate(driver, 1280, False)
        driver.execute_script("document.getElementById('Edit1').value = 'x'")
        driver.execute_script("document.getElementById('BitBtn1').focus()")
        ActionChains(driver).send_keys(Keys.ENTER).perform()
        wait(driver, lambda d: state(d)["open"])
        for dark in (False, True):
            emulate(driver, 1280, dark)
            result = driver.execute_async_script(
                "const done = arguments[arguments.length - 1];"
                "axe.run(document, {resultTypes: ['violations']}).then(r => done(r.violations.map("
                "v => v.id + ': ' + v.nodes.map(n => n.target.join(' ')).join(', '))));")
            total += len(result)
            check(not result, f"axe, box open, {'dark' if dark else 'light'}: {result}")
            path = os.path.join(shots, f"box-1280-{'dark' if dark else 'light'}.png")
            driver.save_screenshot(path)
            print(f"screenshot {path}", flush=True)
        print(f"axe-core {driver.execute_script('return axe.version')}: {total} violations in "
              "6 audits (1280 and 360 px light and dark, a box open light and dark)", flush=True)
    finally:
        driver.quit()


def under_service_worker(driver, load):
    """Loads the page by `load`, waits for its service worker and loads it
    again, now under that worker's control; returns what the second load
    gave."""
    load()
    driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "navigator.serviceWorker.ready.then(() => done(true));")
    # The first load is not yet controlled; the next one is.
    driver.refresh()
    loaded = load()
    wait(driver, lambda d: d.execute_script("return !!navigator.serviceWorker.controller"))
    return loaded


def offline(url, server, example):
    with tempfile.TemporaryDirectory() as profile:
        driver = browser("en-US", profile=profile)
        try:
            under_service_worker(driver, lambda: open_page(driver, url))
            stored = driver.execute_script(
                "return {cookie: document.cookie, local: localStorage.length,"
                " session: sessionStorage.length}")
            check(stored == {"cookie": "", "local": 0, "session": 0}, f"nothing stored: {stored}")
            databases = driver.execute_async_script(
                "const done = arguments[arguments.length - 1];"
                "indexedDB.databases().then(d => done(d.length));")
            check(databases == 0, f"no IndexedDB: {databases}")
            origins = driver.execute_script(
                "return performance.getEntriesByType('resource').map(e => new URL(e.name).origin)"
                ".concat([location.origin])")
            check(all(origin == url.rstrip("/") for origin in origins),
                  f"only the site's own files requested: {sorted(set(origins))}")
            server.stop()
            driver.refresh()
            open_page(driver, url)
            type_design(driver, example["texts"])
            try:
                wait(driver, lambda d: state(d)["results"] == example["results"])
                works = True
            except TimeoutException:
                works = False
            check(works, "offline: the reloaded page presses")
            print("offline reload: the page loads from its service worker and presses", flush=True)
        finally:
            driver.quit()


def window_texts(site):
    """The page's table of texts, as the build wrote it from the program's."""
    with open(os.path.join(site, "window-texts.js"), encoding="utf-8") as f:
        return json.loads(f.read().split("export default", 1)[1].rstrip().rstrip(";"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--designs", required=True)
    parser.add_argument("--axe", required=True)
    parser.add_argument("--shots", required=True)
    parser.add_argument("--browsers", type=int, default=4)
    args = parser.parse_args()
    with open(args.designs, encoding="utf-8") as f:
        corpus = json.load(f)
    texts = window_texts(args.site)
    titles = {0: texts["domainErrorBoxTitle"], 1: texts["errorBoxTitle"]}
    with open(args.axe, encoding="utf-8") as f:
        axe_source = f.read()
    os.makedirs(args.shots, exist_ok=True)

    server = Server(args.site)
    try:
        keyboard_alone(server.url, corpus["example"]["point"], titles)
        separator_fallback(server.url, corpus["example"]["point"], titles)
        audit(server.url, axe_source, corpus["example"]["point"], args.shots)
        agreement(server.url, corpus["designs"], "en-US", "point", titles, args.browsers)
        agreement(server.url, corpus["designs"], "de-DE", "comma", titles, args.browsers)
        offline(server.url, server, corpus["example"]["point"])
    finally:
        try:
            server.stop()
        except Exception:
            pass
    return verdict()


if __name__ == "__main__":
    sys.exit(main())
