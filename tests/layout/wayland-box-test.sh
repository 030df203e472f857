#!/usr/bin/env bash
# Runs the real program on a Wayland compositor nested in a private X
# server (mutter, weston, or kwin if it can run here), or on that X server
# under mutter as its window manager (mutter-x11), opens the square
# root's box and then the error box, photographs the screen before and after
# each and checks that each box stands over the main window: wholly inside
# its client area (mutter centres it across, a third of the way down;
# weston places a box as any new window, parent or not, and fails here).
# Qt draws no title bars, so that each window's pixels are its own; the
# compositor places the windows as it does for any client.
# Usage: wayland-box-test.sh PROGRAM PLACE_TOOL OUTDIR mutter|mutter-x11|weston|kwin
set -euo pipefail
program="$1"
place="$2"
compositor="$4"
source "$(dirname "${BASH_SOURCE[0]}")/../support/window-probes.sh"
begin_screenshot_test "$3"
socket=vantrel-box
rm -f "$XDG_RUNTIME_DIR/$socket" "$XDG_RUNTIME_DIR/$socket.lock"

# mutter will not start without a session bus.
session_bus() {
  exec 4> "$out/session-bus.txt"
  dbus-daemon --session --nofork --print-address=4 > "$out/session-bus.log" 2>&1 &
  pids+=($!)
  exec 4>&-
  wait_until 30 test -s "$out/session-bus.txt" || fail "no session bus"
  export DBUS_SESSION_BUS_ADDRESS="$(head -n 1 "$out/session-bus.txt")" GSETTINGS_BACKEND=memory
}
on_x11=""
case "$compositor" in
  mutter)
    session_bus
    mutter --wayland --nested --no-x11 --wayland-display="$socket" > "$out/compositor.log" 2>&1 &
    ;;
  mutter-x11)
    session_bus
    mutter --x11 --replace > "$out/compositor.log" 2>&1 &
    on_x11=yes
    ;;
  weston)
    weston --backend=x11-backend.so --socket="$socket" --width=1000 --height=740 --idle-time=0 \
      --log="$out/compositor.log" > "$out/compositor.out" 2>&1 &
    ;;
  kwin)
    # Without the capability its package gives it, which a container may
    # refuse to start a program with.
    cp "$(command -v kwin_wayland)" "$out/kwin_wayland"
    "$out/kwin_wayland" --x11-display "$DISPLAY" --socket "$socket" --width 1000 --height 740 \
      > "$out/compositor.log" 2>&1 &
    ;;
  *) fail "no compositor $compositor" ;;
esac
pids+=($!)
if [[ -n "$on_x11" ]]; then
  wait_until 30 window_manager_running || fail "$compositor did not take the screen"
  QT_QPA_PLATFORM=xcb "$program" > "$out/program.log" 2>&1 &
else
  wait_until 30 test -S "$XDG_RUNTIME_DIR/$socket" || fail "$compositor did not start"
  env -u DISPLAY WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland \
    QT_WAYLAND_DISABLE_WINDOWDECORATION=1 "$program" > "$out/program.log" 2>&1 &
fi
program_pid=$!
pids+=($program_pid)

shoot() { import -window root "$out/$1.png"; }
# Sets window_x, window_y: the client area's corner, once the window has
# drawn its 741 x 501 pixels.
window_x=""
for _ in $(seq 300); do
  shoot screen
  if read -r _ x y w h < <("$place" "$out/screen.png" 2>/dev/null) && [[ "$w $h" == "741 501" ]]; then
    window_x=$x window_y=$y
    break
  fi
  sleep 0.1
done
[[ -n "$window_x" ]] || fail "no window of 741 x 501 on $compositor (see screen.png)"
click_at() { send_input mousemove $((window_x + $1)) $((window_y + $2)) click 1; }

# Until two photographs in a row are the same, into NAME.png. A screen
# that keeps changing (mutter on X11 flashes its bell) is taken as it last
# was.
settled() {
  local previous=""
  for _ in $(seq 50); do
    shoot "$1"
    [[ -n "$previous" ]] && cmp -s "$out/$1.png" "$previous" && return 0
    cp "$out/$1.png" "$out/$1-previous.png"
    previous="$out/$1-previous.png"
    sleep 0.1
  done
  echo "the screen did not settle for $1" >> "$out/places.txt"
}

# open_box NAME: clicks Calculate, waits for a box and checks where it stands.
open_box() {
  local name="$1" found=""
  settled "$name-before"
  click_at 563 117
  for _ in $(seq 300); do
    shoot "$name"
    if "$place" "$out/$name-before.png" "$out/$name.png" > "$out/$name.txt" 2>/dev/null; then
      read -r _ _ _ bw bh < <(grep '^box' "$out/$name.txt")
      ((bw > 150 && bh > 50)) && { found=yes; break; }
    fi
    sleep 0.1
  done
  [[ -n "$found" ]] || fail "no $name box on $compositor (see $name.png)"
  settled "$name"
  # OK closes it; what changed for good meanwhile is then no part of it.
  send_input key Return
  settled "$name-closed"
  "$place" "$out/$name-before.png" "$out/$name.png" "$out/$name-closed.png" > "$out/$name.txt" ||
    fail "the $name box on $compositor not found again (see $name.png, $name-closed.png)"
  read -r _ wx wy ww wh < <(grep '^window' "$out/$name.txt")
  read -r _ bx by bw bh < <(grep '^box' "$out/$name.txt")
  read -r _ dx dy < <(grep '^offset' "$out/$name.txt")
  echo "$compositor: $name box ${bw}x${bh} at $bx,$by; window ${ww}x${wh} at $wx,$wy;" \
    "centre offset $dx,$dy" | tee -a "$out/places.txt"
  ((bx >= wx && by >= wy && bx + bw <= wx + ww && by + bh <= wy + wh)) ||
    fail "on $compositor the $name box is not over the window (see $name.png)"
}

# The first worked design from a supply of 0.8 V: a square root of a
# negative number, its box, then the results.
click_at 420 56
for value in 1 12 80 0.8 0.5 20 0.8 25 4 8 10 6 3 0.0025 5 0.3 100; do
  send_input key ctrl+a
  type_text "$value"
  send_input key Tab
done
open_box domain
# A text that is no number in Edit1: the error box.
click_at 420 56
send_input key ctrl+a
send_input key a b c
open_box error

kill "$program_pid"
echo "ok: both boxes over the window on $compositor"
