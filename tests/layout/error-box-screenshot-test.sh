#!/usr/bin/env bash
# Runs the real program under a small window manager, types a right-to-left
# entry into Edit1, presses Calculate and photographs the error box: its text
# must read left to right, the opening quote at the left end of its line and
# the full stop at the right end, and the box must stand centred over the
# main window. The text is read from the pixels by READ_BOX_TEXT
# (vantrel_read_box_text).
# Usage: error-box-screenshot-test.sh PROGRAM OUTDIR READ_BOX_TEXT
set -euo pipefail
program="$1"
read_box_text="$3"
source "$(dirname "${BASH_SOURCE[0]}")/../support/window-probes.sh"
begin_screenshot_test "$2"
start_window_manager
# A Hebrew keyboard, so that xdotool finds alef and bet on keys of their own
# instead of binding a spare key for a moment, which the program may read
# after the binding has gone.
setxkbmap -layout il
start_program "$program"

# Edit1 has the focus: its "0" out, then Hebrew alef, bet, a space and a digit.
send_input key End BackSpace
xdotool type --delay 40 $'\u05d0\u05d1 1'
send_input key End
# A field whose text starts right to left shows it at its right end: ink near
# Edit1's right edge, none at its left.
darkest() { convert "$out/client.png" -crop "$1" -colorspace gray -format '%[fx:int(255*minima)]' info:; }
shows_right_to_left() {
  photograph_client
  (($(darkest 30x10+470+50) < 100 && $(darkest 40x10+352+50) > 200))
}
typed=yes
wait_while_running "$program_pid" 10 shows_right_to_left || typed=""
cp "$out/client.png" "$out/typed.png"
[[ -n "$typed" ]] || fail "Edit1 does not show a right-to-left text (see typed.png)"

send_input mousemove --window "$wid" 563 117 click 1
# Sets `box` to a visible window titled Vantrel that stands over the main one.
box_shown() {
  local candidate
  box=""
  for candidate in $(xdotool search --onlyvisible --name '^Vantrel$' 2>/dev/null || true); do
    [[ "$candidate" == "$wid" ]] && continue
    xprop -id "$candidate" WM_TRANSIENT_FOR 2>/dev/null | grep -q "# 0x$(printf '%x' "$wid")" &&
      box="$candidate"
  done
  [[ -n "$box" ]]
}
wait_while_running "$program_pid" 30 box_shown || fail "no error box standing over the window"

# Where the box stands: its outer centre against the main window's.
outer_centre() {
  local id="$1" x y w h l r t b
  local geometry
  geometry="$(xwininfo -id "$id")"
  x="$(awk -F: '/Absolute upper-left X/ {print $2 + 0}' <<<"$geometry")"
  y="$(awk -F: '/Absolute upper-left Y/ {print $2 + 0}' <<<"$geometry")"
  w="$(awk -F: '/Width/ {print $2 + 0}' <<<"$geometry")"
  h="$(awk -F: '/Height/ {print $2 + 0}' <<<"$geometry")"
  IFS=', ' read -r l r t b < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //')
  echo "$(((x - l) + (w + l + r) / 2)) $(((y - t) + (h + t + b) / 2)) $w $h $x $y"
}
box_framed() { xprop -id "$box" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; }
wait_while_running "$program_pid" 10 box_framed || true
read -r window_x window_y _ < <(outer_centre "$wid")
read -r box_x box_y box_width box_height box_left box_top < <(outer_centre "$box")
echo "window centre $window_x,$window_y; box centre $box_x,$box_y" > "$out/centres.txt"
((box_x - window_x <= 30 && window_x - box_x <= 30 && box_y - window_y <= 30 &&
  window_y - box_y <= 30)) ||
  fail "box centred at $box_x,$box_y, the window at $window_x,$window_y"

# The box's text: its dark grey ink right of the red stop icon. The first
# line of ink from the top is the sentence; the first glyph from its left must have
# ink only above the line's middle (a quote), the last from its right only
# below it (a full stop). A sentence turned round has the two swapped.
# box_text_read sets `verdict` to what READ_BOX_TEXT reads in it, once
# the box shows a line.
box_text_read() {
  import -window root "$out/screen.png"
  convert "$out/screen.png" -crop "${box_width}x${box_height}+$box_left+$box_top" +repage \
    "$out/box.png"
  verdict="$("$read_box_text" "$out/box.png")"
  [[ "$verdict" == *"in order" || "$verdict" == *"turned round" ]]
}
verdict=""
wait_while_running "$program_pid" 30 box_text_read || true
echo "$verdict" > "$out/box-text.txt"
[[ "$verdict" == *"in order" ]] || fail "the box's text: $verdict (see box.png)"

# OK closes the box; Alt+F4 then ends the program.
send_input key --clearmodifiers Return
box_gone() { ! xdotool search --onlyvisible --name '^Vantrel$' 2>/dev/null | grep -qx "$box"; }
wait_while_running "$program_pid" 10 box_gone || true
close_with_alt_f4
echo "ok: box centred at $box_x,$box_y over the window's $window_x,$window_y; $verdict"
