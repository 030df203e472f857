#!/usr/bin/env bash
# Runs the real program on its own virtual X server, photographs its window
# and checks the four pictures in place: the diagram at its natural size at
# the picture box's top-left with silver beside and below it, each glyph
# centred on its button with the button face showing around the ellipse, and
# the icon on the window.
# Usage: window-screenshot-test.sh PROGRAM OUTDIR STORED-ICON
set -euo pipefail
program="$1"
icon="$3"
source "$(dirname "${BASH_SOURCE[0]}")/../support/window-probes.sh"
begin_screenshot_test "$2"
start_program "$program"
convert "$out/client.png" -crop 335x200+400+85 +repage -scale 300% "$out/buttons-3x.png"
convert "$out/client.png" -crop 340x190+400+305 +repage -scale 300% "$out/diagram-3x.png"

# Diagram pixel (x, y) stands at client (406 + x, 310 + y).
probe "diagram top-left" 406 310 "$white"
probe "diagram bottom-right" 705 471 "$white"
probe "silver right of the diagram" 706 310 "$silver"
probe "silver strip, right edge of the box" 732 400 "$silver"
probe "silver below the diagram" 406 472 "$silver"
probe "silver strip, bottom of the box" 600 488 "$silver"
probe "upper rail" $((406 + 150)) $((310 + 12)) "$black"
probe "above the upper rail" $((406 + 150)) $((310 + 11)) "$white"
probe "lower rail" $((406 + 74)) $((310 + 102)) "$black"
probe "TV1 core" $((406 + 42)) $((310 + 80)) "$black"
probe "TV2 core" $((406 + 120)) $((310 + 68)) "$black"
probe "inside R1" $((406 + 16)) $((310 + 70)) "$white"
probe "Rload body" $((406 + 284)) $((310 + 140)) "$black"
probe "VD1 cathode bar" $((406 + 184)) $((310 + 118)) "$black"
probe "red 1 of TV2" $((406 + 124)) $((310 + 53)) "$red"

# Glyphs centred on the buttons: Calculate 144 x 42 on 540,89 161 x 56 from
# about 548,96; Exit 117 x 43 on 556,193 129 x 56 from about 562,199. The
# probes stay a pixel clear of any rounding of the centre.
# The face has a vertical gradient, so what shows through the glyph's
# transparent corners must match the face beside the glyph on the same row.
through() {
  local name="$1" x="$2" y="$3" beside="$4" face
  face="$(pixel "$beside" "$y")"
  [[ "$face" != "$white" ]] || fail "$name: the face beside the glyph at $beside,$y is white"
  probe "$name" "$x" "$y" "$face"
}
probe "Calculate: ellipse fill" 560 117 "$calculate_blue"
probe "Calculate: stroke of the first l" 599 115 "$red"
through "Calculate: face through the top-left corner" 550 98 543
through "Calculate: face through the bottom-right corner" 690 136 543
probe "Exit: ellipse fill" 578 215 "$exit_gold"
probe "Exit: stroke of the l" 611 215 "$black"
through "Exit: face through the top-left corner" 564 201 559
through "Exit: face through the bottom-right corner" 676 239 559

# The icon the window carries for the desktop, as xprop draws it: dark
# pixels as full blocks, light ones as light shade.
xprop -id "$wid" _NET_WM_ICON > "$out/icon.txt"
grep -q 'Icon (32 x 32)' "$out/icon.txt" || fail "window has no 32 x 32 icon"
sed -n '/Icon (32 x 32)/,$p' "$out/icon.txt" | sed -n '2,33p' | tr -d '\t' > "$out/icon-shown.txt"
convert "$icon" -depth 8 txt:- | awk 'NR > 1 {
    split($1, at, /[,:]/)
    row[at[2]] = row[at[2]] ($3 == "#000000" ? "█" : "░")
  } END { for (y = 0; y < 32; y++) print row[y] }' > "$out/icon-stored.txt"
cmp -s "$out/icon-shown.txt" "$out/icon-stored.txt" || fail "the window's icon is not the stored icon"

echo "ok: $(wc -l < "$out/probes.txt") probes; screenshot in $out/client.png"
