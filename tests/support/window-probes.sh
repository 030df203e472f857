# Sourced by the screenshot tests: run the real program on a private X
# server, find its window, photograph its client area and check colours at
# points of it. Defines `fail`; the caller sets `out` through
# begin_screenshot_test.
source "$(dirname "${BASH_SOURCE[0]}")/private-display.sh"

fail() {
  echo "FAIL: $*" >&2
  show_logs >&2
  exit 1
}

# The logs in $out that explain a failure, shown when one happens: each
# test's session adds its own servers' logs.
session_logs=(program.log openbox.log xvfb.log)
show_logs() {
  local log
  [[ -n "${out:-}" ]] || return 0
  for log in "${session_logs[@]}"; do
    [[ -s "$out/$log" ]] || continue
    echo "--- $out/$log (last 40 lines):"
    tail -n 40 "$out/$log"
  done
  if declare -F show_also > /dev/null; then show_also; fi
  return 0
}

# The colours the probes look for, as r,g,b.
silver=192,192,192
aqua=0,255,255
lime=0,255,0
yellow=255,255,0
red=255,0,0
white=255,255,255
black=0,0,0
calculate_blue=51,102,255
exit_gold=255,204,0

# begin_screenshot_test OUTDIR: a clean output folder, a private X server
# that is ended with everything else started on exit, and HOME and
# XDG_RUNTIME_DIR inside the folder so that nothing is written elsewhere.
begin_screenshot_test() {
  out="$1"
  mkdir -p "$out"
  rm -f "$out"/*.png "$out"/*.txt "$out"/*.log
  trap stop_started EXIT
  start_private_display "$out" || fail "no X server"
  export HOME="$out/home" XDG_RUNTIME_DIR="$out/runtime"
  mkdir -p "$HOME" && mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
}

# Starts a small window manager, with its debug log (its key bindings and
# the windows it manages), and waits until it has taken the screen.
start_window_manager() {
  openbox --sm-disable --debug >"$out/openbox.log" 2>&1 &
  window_manager_pid=$!
  pids+=("$window_manager_pid")
  window_manager=yes
  wait_while_running "$window_manager_pid" 60 window_manager_running ||
    fail "the window manager did not come up"
  # The first key that the X test extension presses makes the server send
  # every client a keyboard mapping change, and openbox then lets go of its
  # key bindings and takes them again, one round trip each: an Alt+F4 whose
  # F4 falls in between goes to the window instead, unseen. One key pressed
  # now, before any window, has the bindings taken again before openbox
  # handles the program's window: the events reach it in this order.
  send_input key shift
}
window_manager_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# start_program PROGRAM: runs it and sets `program_pid`, `wid`, the client
# geometry and $out/client.png, the first complete frame.
start_program() {
  "$1" >"$out/program.log" 2>&1 &
  program_pid=$!
  pids+=($program_pid)
  find_vantrel_window
  if [[ "${window_manager:-}" == yes ]]; then
    wait_while_running "$program_pid" 60 framed ||
      fail "the window manager did not frame window $wid"
  fi
  read_client_geometry
  photograph_first_frame
}

framed() { xprop -id "$wid" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; }

# Sets `wid` to the visible window titled Vantrel of `program_pid`; fails at
# once when the program ends first.
find_vantrel_window() {
  wid=""
  # Generous: under a fully loaded machine the first start can take seconds.
  wait_while_running "$program_pid" 120 vantrel_window_found --all --pid "$program_pid" &&
    return 0
  if running "$program_pid"; then fail "no window titled Vantrel within 120 s"; fi
  local status=0
  wait "$program_pid" || status=$?
  fail "the program ended with $status before its window showed"
}

# Sets `info` to xwininfo's report and width, height, left, top from it.
read_client_geometry() {
  info="$(xwininfo -id "$wid")"
  echo "$info" > "$out/xwininfo.txt"
  width="$(client_field 'Width')"
  height="$(client_field 'Height')"
  left="$(client_field 'Absolute upper-left X')"
  top="$(client_field 'Absolute upper-left Y')"
}
client_field() { awk -F: -v k="$1" '$1 ~ k {gsub(/ /, "", $2); print $2}' <<<"$info"; }

# The client area, width x height at left,top, into $out/client.png.
photograph_client() {
  import -window root "$out/screen.png"
  convert "$out/screen.png" -crop "${width}x${height}+$left+$top" +repage "$out/client.png"
}

# scaled X Y...: each figure times `scale` (1 unless set), rounded.
scaled() { awk -v s="${scale:-1}" 'BEGIN { for (i = 1; i < ARGC; i++) printf "%d ", int(ARGV[i] * s + 0.5); print "" }' "$@"; }

# Photographs until the Exit glyph's gold shows on its button: the button is
# the last control created, so the first frame is then complete.
photograph_first_frame() {
  local x y
  read -r x y < <(scaled 577 220)
  wait_while_running "$program_pid" 60 client_shows "$x" "$y" "$exit_gold" ||
    fail "the first frame never completed (no Exit glyph at $x,$y)"
}

# client_shows X Y R,G,B: photographs the client area; whether its pixel at
# X,Y has that colour.
client_shows() {
  photograph_client
  [[ "$(pixel "$1" "$2")" == "$3" ]]
}

# Colour at a point of the client area, as r,g,b.
pixel() {
  convert "$out/client.png" -format "%[fx:int(255*p{$1,$2}.r+0.5)],%[fx:int(255*p{$1,$2}.g+0.5)],%[fx:int(255*p{$1,$2}.b+0.5)]" info:
}

# probe NAME X Y R,G,B: logs the colour found and fails on another.
probe() {
  local name="$1" x="$2" y="$3" want="$4" got
  got="$(pixel "$x" "$y")"
  echo "$name ($x,$y): $got" >> "$out/probes.txt"
  [[ "$got" == "$want" ]] || fail "$name at $x,$y is $got, not $want"
}

# close_with_alt_f4: presses Alt+F4 as the keyboard does and waits, up to 60 s,
# for the program to end; fails unless it ends with 0. Pressed once the window
# manager reports the window active and the server has the focus on it; the
# keys go through the server (XTEST), where the window manager's binding
# catches them: given a window, xdotool would send a key as a synthetic event
# to that window whenever the focus is elsewhere, unseen by the window
# manager.
close_with_alt_f4() {
  timeout 60 xdotool windowactivate --sync "$wid" || fail "window $wid never became active"
  wait_while_running "$program_pid" 60 focused_on "$wid" ||
    fail "window $wid never had the focus (active $(xdotool getactivewindow 2>&1)," \
      "focus $(xdotool getwindowfocus 2>&1))"
  send_input key --clearmodifiers alt+F4
  if ! wait_for_end 60 "$program_pid"; then
    show_stuck_program >&2
    fail "program still running 60 s after Alt+F4"
  fi
  local status=0
  wait "$program_pid" || status=$?
  [[ "$status" == 0 ]] || fail "program ended with $status"
}

focused_on() {
  [[ "$(xdotool getactivewindow 2>/dev/null)" == "$1" && "$(xdotool getwindowfocus 2>/dev/null)" == "$1" ]]
}

# What a program that did not close shows: its window as the server and the
# window manager see it, and where each of its threads waits.
show_stuck_program() {
  echo "--- window $wid: $(xdotool getwindowname "$wid" 2>&1);" \
    "active $(xdotool getactivewindow 2>&1), focus $(xdotool getwindowfocus 2>&1)"
  xprop -id "$wid" WM_STATE _NET_WM_STATE WM_PROTOCOLS 2>&1
  echo "--- the program's threads:"
  timeout 60 gdb -p "$program_pid" -batch -ex 'thread apply all bt 12' 2>&1 | grep -E '^(Thread|#)' ||
    true
}

# type_text TEXT: the digits, points and minus signs of TEXT as key presses.
type_text() {
  local keys=() c i
  for ((i = 0; i < ${#1}; i++)); do
    c="${1:i:1}"
    case "$c" in
      [0-9]) keys+=("$c") ;;
      .) keys+=(period) ;;
      -) keys+=(minus) ;;
      *) fail "type_text: no key for '$c'" ;;
    esac
  done
  send_input key --delay 5 "${keys[@]}"
}

# use_dark_colour_scheme: a dark KDE colour scheme (Breeze Dark), read by
# Qt's own KDE theme from kdeglobals under $HOME, for the program started
# after it.
use_dark_colour_scheme() {
  mkdir -p "$HOME/.config"
  cat > "$HOME/.config/kdeglobals" <<'EOF'
[General]
ColorScheme=BreezeDark

[Colors:Button]
BackgroundNormal=49,54,59
ForegroundNormal=239,240,241

[Colors:Selection]
BackgroundNormal=61,174,233
ForegroundNormal=239,240,241

[Colors:Tooltip]
BackgroundNormal=49,54,59
ForegroundNormal=239,240,241

[Colors:View]
BackgroundNormal=35,38,41
ForegroundNormal=239,240,241

[Colors:Window]
BackgroundNormal=49,54,59
ForegroundNormal=239,240,241
EOF
  export XDG_CONFIG_HOME="$HOME/.config" XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5
}
