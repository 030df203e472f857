#!/usr/bin/env python3
"""Writes the page's HTML, its layout stylesheet and its table of texts from
the program's own tables: the quantities (printed by the tables program),
the window's control rows, and the few texts the window and the
application set in code (the button's name and the titles of the boxes).
Fails when a table cannot be read, rather than guess."""

import argparse
import html
import json
import re
import sys


def fail(message):
    sys.exit(f"make_page: {message}")


def cxx_string(literals):
    """The value of adjacent C++ string literals."""
    parts = re.findall(r'"((?:[^"\\]|\\.)*)"', literals)
    return "".join(bytes(p, "utf-8").decode("unicode_escape").encode("latin-1").decode("utf-8")
                   for p in parts)


def one(pattern, text, what):
    found = re.findall(pattern, text, re.S)
    if len(found) != 1:
        fail(f"expected one {what}, found {len(found)}")
    return found[0]


def read_controls(source, tables):
    constants = {name: cxx_string(value) for name, value in re.findall(
        r'inline constexpr std::string_view (\w+) =\s*((?:"(?:[^"\\]|\\.)*"\s*)+);', source)}

    def resolve(token):
        token = token.strip()
        if token == "{}":
            return ""
        if token.startswith('"'):
            return cxx_string(token)
        call = re.fullmatch(r"(input|result)Caption\((\d+)\)", token)
        if call:
            rows = tables["inputs" if call[1] == "input" else "results"]
            return rows[int(call[2]) - 1]["caption"]
        if token in constants:
            return constants[token]
        fail(f"unknown text {token}")

    rows = []
    for match in re.finditer(
            r'\{CONTROL\((\w+)\),\s*\{(\d+), (\d+), (\d+), (\d+)\},\s*(\w+),\s*'
            r'("[^"]*"|\{\}|\w+\(\d+\)),\s*(\w+),\s*(\w+),\s*(\w+),\s*(.+?)\},\n', source):
        name, x, y, w, h, size, text, colour, font, cursor, hint = match.groups()
        rows.append({"name": name, "rect": [int(x), int(y), int(w), int(h)], "size": size,
                     "text": resolve(text), "colour": colour, "font": font,
                     "hint": resolve(hint)})
    count = int(one(r"static_assert\(std::size\(kControls\) == (\d+)\);", source, "control count"))
    if len(rows) != count:
        fail(f"read {len(rows)} control rows of {count}")
    return rows


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tables", required=True)
    parser.add_argument("--controls", required=True)
    parser.add_argument("--unit", required=True)
    parser.add_argument("--main", required=True)
    parser.add_argument("--app-cmake", required=True)
    parser.add_argument("--template", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--html", required=True)
    parser.add_argument("--layout", required=True)
    parser.add_argument("--texts", required=True)
    args = parser.parse_args()

    with open(args.tables, encoding="utf-8") as f:
        tables = json.load(f)
    with open(args.controls, encoding="utf-8") as f:
        rows = read_controls(f.read(), tables)
    with open(args.unit, encoding="utf-8") as f:
        unit = f.read()
    with open(args.main, encoding="utf-8") as f:
        main_source = f.read()
    with open(args.app_cmake, encoding="utf-8") as f:
        app_cmake = f.read()

    by_name = {row["name"]: row for row in rows}
    calculate = cxx_string(one(r'BitBtn1->setAccessibleName\(QStringLiteral\(("[^"]*")\)\)', unit,
                               "name of Calculate"))
    no_result = cxx_string(one(r'setEmptyName\(QStringLiteral\(("[^"]*")\)\)', unit,
                               "name of an empty result"))
    window_title = cxx_string(one(r'setWindowTitle\(QStringLiteral\(("[^"]*")\)\)', unit,
                                  "window title"))
    # The error box is captioned with the application's title, the square
    # root's box with the program's file name.
    application_title = cxx_string(one(r'setTitle\(QStringLiteral\(("[^"]*")\)\)', main_source,
                                       "application title"))
    program_name = one(r"add_executable\((\w+) main\.cpp", app_cmake, "program")

    def caption_row(caption):
        for row in rows:
            if row["name"].startswith("Label") and row["text"] == caption:
                return row
        fail(f"no caption row for {caption}")

    def attr(text):
        return html.escape(text, quote=True)

    def hint(row):
        return f' title="{attr(row["hint"])}"' if row["hint"] else ""

    out = []
    banner = by_name["StaticText1"]
    out.append(f'<h1 id="StaticText1" class="banner"{hint(banner)}>{html.escape(banner["text"])}</h1>')
    out.append('<form id="entries" class="entries" novalidate autocomplete="off">')
    shared_done = set()
    for k, quantity in enumerate(tables["inputs"]):
        field = by_name[quantity["field"]]
        label = caption_row(quantity["caption"])
        if quantity["part"]:
            # One caption over the core's three sizes; each field is heard
            # by the caption and its own size.
            if label["name"] not in shared_done:
                shared_done.add(label["name"])
                out.append(f'<span id="{label["name"]}" class="caption input-caption"'
                           f'{hint(label)}>{html.escape(label["text"])}</span>')
            part_id = f'{quantity["field"]}Part'
            out.append(f'<span id="{part_id}" class="part">{html.escape(quantity["part"])}</span>')
            labelled = f' aria-labelledby="{label["name"]} {part_id}"'
        else:
            out.append(f'<label id="{label["name"]}" for="{quantity["field"]}" '
                       f'class="caption input-caption"{hint(label)}>{html.escape(label["text"])}</label>')
            labelled = ""
        out.append(f'<input id="{quantity["field"]}" name="{quantity["name"]}" class="field" '
                   f'type="text" inputmode="decimal" spellcheck="false" autocapitalize="off" '
                   f'value="{attr(field["text"])}"{labelled}{hint(field)}>')
    for name in ("Label27", "Label26"):
        out.append(f'<span id="{name}" class="times" aria-hidden="true">{html.escape(by_name[name]["text"])}</span>')
    button = by_name["BitBtn1"]
    out.append(f'<button id="BitBtn1" type="submit" class="calculate"{hint(button)}>'
               f'<img src="calculate.png" alt="{attr(calculate)}" width="144" height="42"></button>')
    out.append('</form>')
    out.append('<div id="Bevel1" class="bevel" aria-hidden="true"></div>')
    out.append('<section class="results" aria-label="Results">')
    for k, quantity in enumerate(tables["results"]):
        label = caption_row(quantity["caption"])
        result = by_name[quantity["label"]]
        tone = "lime" if label["colour"] == "clLime" else "yellow"
        out.append(f'<label id="{label["name"]}" for="{quantity["label"]}" '
                   f'class="caption result-caption {tone}"{hint(label)}>{html.escape(label["text"])}</label>')
        # The live region below speaks for all twelve; each result itself
        # stays quiet.
        out.append(f'<output id="{quantity["label"]}" class="result {tone}" aria-live="off"'
                   f'{hint(result)}></output>')
    out.append('</section>')
    image = by_name["Image1"]
    out.append(f'<img id="Image1" class="circuit" src="circuit.png" width="300" height="162" '
               f'alt="{attr(image["hint"])}"{hint(image)}>')
    body = "\n".join(out)

    with open(args.template, encoding="utf-8") as f:
        page = f.read()
    page = page.replace("@TITLE@", html.escape(window_title)).replace("@WINDOW@", body).replace(
        "@VERSION@", html.escape(args.version))
    with open(args.html, "w", encoding="utf-8") as f:
        f.write(page)

    # The window's arrangement where the page is wide enough for it, every
    # control at its place in window pixels times --unit.
    css = ["/* Generated from the window's control rows. */",
           "@media (min-width: 1140px) {"]
    for row in rows:
        if row["name"] in ("BitBtn2",):
            continue
        x, y, w, h = row["rect"]
        rule = f"  #{row['name']} {{ left: calc({x} * var(--unit)); top: calc({y} * var(--unit));"
        if row["size"] == "fixed":
            rule += f" width: calc({w} * var(--unit)); height: calc({h} * var(--unit));"
        else:
            rule += f" min-height: calc({h} * var(--unit));"
        css.append(rule + " }")
    css.append("}")
    with open(args.layout, "w", encoding="utf-8") as f:
        f.write("\n".join(css) + "\n")

    texts = {
        "fields": [q["field"] for q in tables["inputs"]],
        "results": [q["label"] for q in tables["results"]],
        "resultCaptions": [q["caption"] for q in tables["results"]],
        "errorBoxTitle": application_title,
        "domainErrorBoxTitle": program_name,
        "noResult": no_result,
        "defaults": [by_name[q["field"]]["text"] for q in tables["inputs"]],
        # The sweep's names of the quantities, with the window's captions.
        "inputNames": [q["name"] for q in tables["inputs"]],
        "inputCaptions": [q["caption"] + (f' ({q["part"]})' if q["part"] else "")
                          for q in tables["inputs"]],
        "resultNames": [q["name"] for q in tables["results"]],
    }
    with open(args.texts, "w", encoding="utf-8") as f:
        f.write("// Generated from the program's tables.\nexport default " +
                json.dumps(texts, ensure_ascii=False, indent=1) + ";\n")


if __name__ == "__main__":
    main()
