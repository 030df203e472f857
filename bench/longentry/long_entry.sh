#!/usr/bin/env bash
# Press of Calculate to the error box's first frame, with Edit1 holding 10^5,
# 10^6 and 10^7 characters, on a private Xvfb; one process per run, so that
# each peak of memory is that run's own. Median press-to-box time of RUNS.
# Usage: bench/longentry/long_entry.sh [BUILD_DIR] [RUNS] [SECONDS_PER_RUN]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/common.sh"
build="${1:-$root/build}"; runs="${2:-3}"; limit="${3:-300}"
program="$build/bench/longentry/long_entry"

source "$root/tests/support/private-display.sh"
private_session
start_private_display "$work" || exit 1

field() { awk -v k="$1" '$1 == k { print $2 }' "$2"; }

# rss_MiB: resident before the press; fill_peak_MiB: peak while the field
# took the text; press_peak_MiB: peak from the press to the box's close.
printf '%-9s %-7s %14s %14s %8s %14s %15s  %s\n' characters shape press_to_box_ms press_total_ms \
    rss_MiB fill_peak_MiB press_peak_MiB box
for shape in word words number; do
    for characters in 100000 1000000 10000000; do
        : > "$work/times"; : > "$work/totals"
        for _ in $(seq "$runs"); do
            if ! timeout "$limit" "$program" "$characters" "$shape" > "$work/out" 2> "$work/err"; then
                echo "$characters $shape: no result within ${limit}s (or failed: $(tail -n1 "$work/err"))"
                continue 2
            fi
            field press_to_box_ms "$work/out" >> "$work/times"
            field press_total_ms "$work/out" >> "$work/totals"
        done
        box="$(grep '^box ' "$work/out" | cut -d' ' -f2-)"
        [[ -n "$box" ]] || box="none; $(grep '^L1 ' "$work/out")"
        printf '%-9s %-7s %14s %14s %8s %14s %15s  %s\n' "$characters" "$shape" \
            "$(grep -v none "$work/times" | median)" "$(median < "$work/totals")" \
            "$(awk '$1 == "rss_before_press_kib" { printf "%.1f", $2 / 1024 }' "$work/out")" \
            "$(awk '$1 == "peak_rss_before_press_kib" { printf "%.1f", $2 / 1024 }' "$work/out")" \
            "$(awk '$1 == "peak_rss_from_press_kib" { printf "%.1f", $2 / 1024 }' "$work/out")" "$box"
    done
done
