#!/usr/bin/env bash
# Checks that two builds of the program look the same, before and after a
# start-up change: photographs the client area of each on a private X server,
# at its first frame and after Calculate on the first worked design, and
# compares the pictures pixel by pixel.
# Usage: bench/startup/same-look.sh PROGRAM_A PROGRAM_B [OUTDIR]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/common.sh"
programs=("$1" "$2")
out_dir="${3:-$(mktemp -d)}"

source "$root/tests/support/window-probes.sh"
begin_screenshot_test "$out_dir"
start_window_manager

# Entries in tab order: current, voltage, efficiency, supply, saturation,
# gain, base-emitter voltage, frequency, base turns, primary turns, the core
# as outer x inner x height, permeability, resistance, induction, filling.
design=(1 12 80 24 0.5 20 0.8 25 4 8 10 6 3 0.0025 5 0.3 100)

for index in 0 1; do
  start_program "${programs[$index]}"
  mv "$out/program.log" "$out/program-$index.log"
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
