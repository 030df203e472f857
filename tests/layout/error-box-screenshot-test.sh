#!/usr/bin/env bash
# Runs the real program under a small window manager, types a right-to-left
# entry into Edit1, presses Calculate and photographs the error box: its text
# must read left to right, the opening quote at the left end of its line and
# the full stop at the right end, and the box must stand centred over the
# main window. Usage: error-box-screenshot-test.sh PROGRAM OUTDIR
set -euo pipefail
program="$1"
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
typed=""
for _ in $(seq 100); do
  photograph_client
  if (($(darkest 30x10+470+50) < 100 && $(darkest 40x10+352+50) > 200)); then
    typed=yes
    break
  fi
  sleep 0.1
done
cp "$out/client.png" "$out/typed.png"
[[ -n "$typed" ]] || fail "Edit1 does not show a right-to-left text (see typed.png)"

send_input mousemove --window "$wid" 563 117 click 1
box=""
for _ in $(seq 300); do
  for candidate in $(xdotool search --onlyvisible --name '^Vantrel$' 2>/dev/null || true); do
    [[ "$candidate" == "$wid" ]] && continue
    xprop -id "$candidate" WM_TRANSIENT_FOR 2>/dev/null | grep -q "# 0x$(printf '%x' "$wid")" &&
      box="$candidate"
  done
  [[ -n "$box" ]] && break
  sleep 0.1
done
[[ -n "$box" ]] || fail "no error box standing over the window"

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
for _ in $(seq 100); do
  xprop -id "$box" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '=' && break
  sleep 0.1
done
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
verdict=""
for _ in $(seq 50); do
  import -window root "$out/screen.png"
  convert "$out/screen.png" -crop "${box_width}x${box_height}+$box_left+$box_top" +repage \
    "$out/box.png"
  verdict="$(convert "$out/box.png" -depth 8 txt:- | awk -F'[ ,:()]+' '
    NR > 1 {
      x = $1; y = $2; r = $3; g = $4; b = $5
      hi = r; if (g > hi) hi = g; if (b > hi) hi = b
      lo = r; if (g < lo) lo = g; if (b < lo) lo = b
      if (hi < 110 && hi - lo < 40) { ink[x "," y] = 1; dark[n++] = x "," y }
      if (r > 150 && g < 90 && b < 90 && x > icon) icon = x
    }
    END {
      for (i = 0; i < n; i++) { split(dark[i], p, ","); if (p[1] > icon + 2) row[p[2]] = 1; else delete ink[dark[i]] }
      for (y = 0; y < 1000 && !(y in row); y++);
      if (y == 1000) { print "no text"; exit }
      top = y; for (; y in row; y++); bottom = y - 1
      middle = (top + bottom) / 2
      for (x = 0; x < 2000; x++) { has[x] = 0; for (y = top; y <= bottom; y++) if ((x "," y) in ink) has[x] = 1 }
      for (left = 0; left < 2000 && !has[left]; left++);
      for (right = 1999; right >= 0 && !has[right]; right--);
      if (left > right) { print "no text"; exit }
      lt = bottom; lb = top
      for (x = left; has[x]; x++) for (y = top; y <= bottom; y++) if ((x "," y) in ink) { if (y < lt) lt = y; if (y > lb) lb = y }
      rt = bottom; rb = top
      for (x = right; has[x]; x--) for (y = top; y <= bottom; y++) if ((x "," y) in ink) { if (y < rt) rt = y; if (y > rb) rb = y }
      printf "line rows %d..%d; first glyph rows %d..%d at x %d; last glyph rows %d..%d at x %d; ", top, bottom, lt, lb, left, rt, rb, right
      print (lb < middle && rt > middle) ? "in order" : "turned round"
    }')"
  [[ "$verdict" == *"in order" || "$verdict" == *"turned round" ]] && break
  sleep 0.1
done
echo "$verdict" > "$out/box-text.txt"
[[ "$verdict" == *"in order" ]] || fail "the box's text: $verdict (see box.png)"

# OK closes the box; Alt+F4 then ends the program.
send_input key --clearmodifiers Return
for _ in $(seq 100); do
  xdotool search --onlyvisible --name '^Vantrel$' 2>/dev/null | grep -qx "$box" || break
  sleep 0.1
done
close_with_alt_f4
echo "ok: box centred at $box_x,$box_y over the window's $window_x,$window_y; $verdict"
