#!/usr/bin/env bash
# Runs the real program on its own virtual X server under a small window
# manager, photographs the screen and checks the window's frame, place, size
# and colours at points of its design. With a SCALE the program runs with
# that QT_SCALE_FACTOR: the window grows in proportion, its frame's corner
# stays at the same screen pixel, and the colour probes, made for 96 dpi,
# are left out. Usage: screenshot-test.sh PROGRAM OUTDIR [SCALE]
set -euo pipefail
program="$1"
scale="${3:-1}"
source "$(dirname "${BASH_SOURCE[0]}")/../support/window-probes.sh"
begin_screenshot_test "$2"
[[ "$scale" == 1 ]] || export QT_SCALE_FACTOR="$scale"
start_window_manager
start_program "$program"

read -r want_width want_height < <(scaled 741 501)
[[ "$width" == "$want_width" && "$height" == "$want_height" ]] \
  || fail "client area ${width}x${height}, not ${want_width}x${want_height}"

extents="$(xprop -id "$wid" _NET_FRAME_EXTENTS | sed 's/.*= //')"
IFS=', ' read -r frame_left _ frame_top _ <<<"$extents"
outer_left=$((left - frame_left))
outer_top=$((top - frame_top))
echo "client at $left,$top; frame extents $extents; outer top-left $outer_left,$outer_top" \
  > "$out/place.txt"
[[ "$outer_left" == 25 && "$outer_top" == 24 ]] \
  || fail "outer top-left at $outer_left,$outer_top, not 25,24"

hints="$(xprop -id "$wid" WM_NORMAL_HINTS)"
echo "$hints" > "$out/hints.txt"
grep -q "minimum size: $width by $height" <<<"$hints" || fail "no fixed minimum size"
grep -q "maximum size: $width by $height" <<<"$hints" || fail "no fixed maximum size"

# Motif hints as Qt sets them: functions move, resize (which the fixed size
# makes moot) and close; no minimise (8), no maximise (16).
motif="$(xprop -id "$wid" _MOTIF_WM_HINTS | sed 's/.*= //')"
echo "$motif" >> "$out/hints.txt"
IFS=', ' read -r _ functions _ <<<"$motif"
(( functions & 32 )) || fail "no close function in $motif"
(( (functions & 24) == 0 )) || fail "minimise or maximise allowed in $motif"

if [[ "$scale" == 1 ]]; then
  probe "bare window" 20 20 "$silver"
  probe "bare window below the picture" 500 495 "$silver"
  probe "Label1 strip, first pixel" 8 48 "$aqua"
  probe "Label1 strip, bottom row" 9 60 "$aqua"
  probe "right of the Label1 strip" 112 52 "$silver"
  probe "Label29 strip" 9 273 "$aqua"
  probe "Label6 strip" 9 304 "$lime"
  probe "Label7 strip" 9 320 "$yellow"
  probe "Label25 strip" 9 492 "$yellow"
  probe "L1 sliver" 321 305 "$lime"
  probe "L1 sliver bottom" 322 319 "$lime"
  probe "L2 sliver" 321 321 "$yellow"
  probe "L12 sliver" 321 495 "$yellow"
  probe "right of the L1 sliver" 324 310 "$silver"
  probe "banner" 110 30 "$red"
  probe "banner, right end" 636 36 "$red"
  probe "left of the banner" 100 20 "$silver"
  probe "X label" 396 222 "$silver"
  # The tooltip background, as Qt gives it where no desktop theme sets one.
  infobk=255,255,220
  probe "Edit1, right of its text" 500 55 "$infobk"
  probe "Edit10" 500 200 "$infobk"
  probe "Edit11" 385 216 "$infobk"
  probe "Edit12" 440 216 "$infobk"
  probe "Edit13" 497 217 "$infobk"
  probe "Edit17" 500 284 "$infobk"
  # The diagram at its natural size from the picture box's top-left corner;
  # the rest of the box is the window's silver.
  probe "diagram, top-left" 406 310 "$white"
  probe "diagram, bottom-right" 705 471 "$white"
  probe "picture box right of the diagram" 706 400 "$silver"
  probe "picture box below the diagram" 420 472 "$silver"
  probe "picture box corner" 732 488 "$silver"
  # The glyphs centred on the buttons, their white corners left undrawn.
  probe "Calculate glyph ellipse" 563 117 "$calculate_blue"
  probe "Exit glyph ellipse" 577 220 "$exit_gold"
  for spot in "549 97" "563 200"; do
    read -r x y <<<"$spot"
    got="$(pixel "$x" "$y")"
    echo "glyph corner ($x,$y): $got" >> "$out/probes.txt"
    [[ "$got" != "$white" ]] || fail "glyph corner at $x,$y is drawn white"
  done
fi

# Alt+F4 asks the window manager to close the window, which ends the program.
close_with_alt_f4
echo "ok at scale $scale: outer corner $outer_left,$outer_top, client ${width}x${height};" \
  "$(cat "$out/probes.txt" 2>/dev/null | wc -l) probes; screenshot in $out/client.png"
