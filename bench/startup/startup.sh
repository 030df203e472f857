#!/usr/bin/env bash
# Start-up cost of Vantrel against three yardsticks: an empty Qt window, a
# plain window of standard controls at the same 63 places, and that plain
# window in the main window's three faces, which tells what the faces cost.
#  - instructions from exec to the first frame, under callgrind on the
#    offscreen platform (a preloaded module ends each program there);
#  - wall time from exec to the first frame and peak resident memory, on a
#    private Xvfb without a window manager.
# Medians over the runs; the programs alternate so that drift hits all alike.
# Usage: bench/startup/startup.sh [BUILD_DIR] [RUNS] [CALLGRIND_RUNS]
# VANTREL=PATH measures another build of the program in its place;
# BEFORE=PATH adds an earlier build as a row of its own.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/common.sh"
build="$(cd "${1:-$root/build}" && pwd)"; runs="${2:-40}"; counted_runs="${3:-5}"
bench="$build/bench/startup"
names=(bare plain faces vantrel)
declare -A program=([bare]="$bench/empty_window" [plain]="$bench/plain_window"
                    [faces]="$bench/plain_window" [vantrel]="${VANTREL:-$build/app/vantrel}")
declare -A options=([faces]="--same-faces")
if [[ -n "${BEFORE:-}" ]]; then names+=(before); program[before]="$BEFORE"; fi
label() { case "$1" in bare) echo "bare Qt window";; plain) echo "plain 63 controls";;
          faces) echo "plain, same faces";;
          vantrel) echo "Vantrel";; before) echo "Vantrel before";; esac; }

source "$root/tests/support/private-display.sh"
private_session

# Instructions: callgrind's total at the exit taken right after the first frame.
for _ in $(seq "$counted_runs"); do
    for name in "${names[@]}"; do
        QT_QPA_PLATFORM=offscreen LD_PRELOAD="$bench/libquit_at_first_frame.so" \
            valgrind --tool=callgrind --callgrind-out-file=/dev/null --log-file="$work/cg.log" \
            "${program[$name]}" ${options[$name]:-} > /dev/null 2>&1 ||
            echo "a counted run of $name failed" >&2
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/cg.log" >> "$work/$name.ir"
    done
done

# Wall time and peak memory on X.
start_private_display "$work"
for name in "${names[@]}"; do
    "$bench/first_frame" "${program[$name]}" ${options[$name]:-} > /dev/null 2>&1 || true
done
for _ in $(seq "$runs"); do
    for name in "${names[@]}"; do
        if "$bench/first_frame" "${program[$name]}" ${options[$name]:-} > "$work/run" 2> /dev/null; then
            read -r us kib < "$work/run"
            echo "$us" >> "$work/$name.us"; echo "$kib" >> "$work/$name.kib"
        else
            echo "a timed run of $name failed" >&2
        fi
    done
done

declare -A ir us kib
for name in "${names[@]}"; do
    ir[$name]="$(median < "$work/$name.ir")"
    us[$name]="$(median < "$work/$name.us")"
    kib[$name]="$(median < "$work/$name.kib")"
done
echo "runs: $counted_runs under callgrind (offscreen), $runs on Xvfb; medians"
printf '%-18s %12s %6s %6s %6s | %9s %6s %6s | %9s %10s\n' program instructions xbare xplain \
    xfaces "wall ms" xbare xplain "peak MiB" "vs plain"
for name in "${names[@]}"; do
    awk -v n="$(label "$name")" -v i="${ir[$name]}" -v ib="${ir[bare]}" -v ip="${ir[plain]}" \
        -v if_="${ir[faces]}" \
        -v u="${us[$name]}" -v ub="${us[bare]}" -v up="${us[plain]}" \
        -v k="${kib[$name]}" -v kp="${kib[plain]}" 'BEGIN {
        printf "%-18s %10.1f M %6.2f %6.2f %6.2f | %9.1f %6.2f %6.2f | %9.1f %+9.1f\n",
               n, i / 1e6, i / ib, i / ip, i / if_, u / 1e3, u / ub, u / up, k / 1024, (k - kp) / 1024 }'
done
