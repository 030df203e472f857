#!/usr/bin/env bash
# Start-up time of Vantrel against an empty Qt window, on a private Xvfb:
# from exec to the first frame of the window, median over many runs.
# Usage: bench/startup/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build}"; runs="${2:-40}"
first_frame="$build/bench/startup/first_frame"
programs=("$build/app/vantrel" "$build/bench/startup/empty_window")

work="$(mktemp -d)"
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; wait "${pids[@]}" 2>/dev/null; rm -rf "$work"' EXIT
source "$root/tests/support/private-display.sh"
start_private_display "$work"
export XDG_RUNTIME_DIR="$work/runtime"; mkdir -m 0700 "$XDG_RUNTIME_DIR"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One warm-up each for the file cache, then alternate so drift hits both.
for program in "${programs[@]}"; do "$first_frame" "$program" > /dev/null 2>&1; done
: > "$work/vantrel"; : > "$work/empty"
for _ in $(seq "$runs"); do
    "$first_frame" "${programs[0]}" >> "$work/vantrel" || echo "a run of vantrel failed" >&2
    "$first_frame" "${programs[1]}" >> "$work/empty" || echo "a run of the empty window failed" >&2
done

vantrel_us="$(median < "$work/vantrel")"; empty_us="$(median < "$work/empty")"
echo "runs: $runs each"
echo "vantrel      median ${vantrel_us} us to first frame"
echo "empty window median ${empty_us} us to first frame"
awk -v a="$vantrel_us" -v b="$empty_us" 'BEGIN { printf "ratio        %.2f (goal about 1.1)\n", a / b }'
