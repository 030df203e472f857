#!/usr/bin/env bash
# Checks that two builds of the program look the same, before and after a
# start-up change: photographs the client area of each on a private X server,
# at its first frame and after Calculate on the first worked design, and
# compares the pictures pixel by pixel.
# Usage: bench/startup/same-look.sh PROGRAM_A PROGRAM_B [OUTDIR]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
programs=("$1" "$2")
out="${3:-$(mktemp -d)}"
mkdir -p "$out"

fail() { echo "FAIL: $*" >&2; exit 1; }

source "$root/tests/support/private-display.sh"
trap stop_started EXIT
start_private_display "$out" || fail "no X server"
source "$root/tests/support/window-probes.sh"
export HOME="$out/home" XDG_RUNTIME_DIR="$out/runtime"
mkdir -p "$HOME" && mkdir -p -m 0700 "$XDG_RUNTIME_DIR"

openbox --sm-disable > "$out/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

# Entries in tab order: current, voltage, efficiency, supply, saturation,
# gain, base-emitter voltage, frequency, base turns, primary turns, the core
# as outer x inner x height, permeability, resistance, induction, filling.
design=(1 12 80 24 0.5 20 0.8 25 4 8 10 6 3 0.0025 5 0.3 100)

for index in 0 1; do
  "${programs[$index]}" > "$out/program-$index.log" 2>&1 &
  program_pid=$!
  pids+=($program_pid)
  find_vantrel_window
  for _ in $(seq 100); do
    xprop -id "$wid" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '=' && break
    sleep 0.1
  done
  read_client_geometry
  photograph_first_frame
  mv "$out/client.png" "$out/first-$index.png"

  # The first entry has the focus with its text selected; Tab selects the
  # next one's, so typing replaces each "0".
  xdotool windowactivate --sync "$wid"
  for value in "${design[@]}"; do
    xdotool type --delay 0 "$value"
    xdotool key Tab
  done
  xdotool key space
  sleep 1
  photograph_client
  mv "$out/client.png" "$out/calculated-$index.png"
  kill "$program_pid"
  wait "$program_pid" 2>/dev/null || true
done

status=0
for shot in first calculated; do
  differing="$(compare -metric AE "$out/$shot-0.png" "$out/$shot-1.png" null: 2>&1 || true)"
  echo "$shot frame: $differing pixels differ"
  [[ "$differing" == 0 ]] || status=1
done
cmp -s "$out/first-0.png" "$out/calculated-0.png" && fail "Calculate changed nothing on the window"
echo "pictures in $out"
exit "$status"
