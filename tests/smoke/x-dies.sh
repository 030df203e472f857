#!/usr/bin/env bash
# The X server killed (SIGKILL) at a random moment of the program's first
# 150 ms, RUNS times, each on an Xvfb of its own: counts how the program
# ended, how many lines it wrote on standard error and the core files it
# left. Wanted: exit 1 with one line on standard error, or (killed after
# the window is up) whatever Qt does when its display goes; never a signal,
# never a core.
# Usage: tests/smoke/x-dies.sh VANTREL [RUNS]
# Exits 1 when any run ended by a signal, left a core or outlived its
# display by 10 s.
# CTest runs it 40 times.
set -uo pipefail
vantrel="$1"; runs="${2:-200}"
source "$(dirname "${BASH_SOURCE[0]}")/../support/private-display.sh"
private_session

declare -A outcomes lines_per_run
cores=0
for run in $(seq "$runs"); do
    pids=()
    start_private_display "$work" || exit 1
    server="${pids[0]}"
    delay_us=$((RANDOM % 150000))
    (cd "$work" && ulimit -c unlimited && exec "$vantrel") > "$work/out" 2> "$work/err" &
    pid=$!
    sleep "$(printf '0.%06d' "$delay_us")"
    kill -KILL "$server"
    wait "$server" 2>/dev/null
    # A program that outlived its display has nothing left to wait for.
    hung=no
    wait_for_end 10 "$pid" || { kill -KILL "$pid"; hung=yes; }
    wait "$pid"
    rc=$?
    lines=$(wc -l < "$work/err")
    if [[ "$hung" == yes ]]; then
        outcome="still running 10 s later"
        echo "run $run (kill at $((delay_us / 1000)) ms): $outcome"
    elif ((rc > 128)); then
        outcome="signal $((rc - 128))"
        echo "run $run (kill at $((delay_us / 1000)) ms): $outcome; $(head -c 300 "$work/err")"
    elif ((rc == 1 && lines == 1)); then
        outcome="exit 1, one line"
    else
        outcome="exit $rc, $lines lines"
        echo "run $run (kill at $((delay_us / 1000)) ms): $outcome: $(head -n 3 "$work/err" | tr '\n' '|')"
    fi
    outcomes[$outcome]=$((${outcomes[$outcome]:-0} + 1))
    lines_per_run[$lines]=$((${lines_per_run[$lines]:-0} + 1))
    for core in "$work"/core*; do
        [[ -e "$core" ]] || continue
        cores=$((cores + 1))
        echo "run $run (kill at $((delay_us / 1000)) ms): left $(basename "$core")"
        rm -f "$core"
    done
done
echo "$runs kills of the X server in the first 150 ms:"
signals=0
for outcome in "${!outcomes[@]}"; do
    printf '%6d  %s\n' "${outcomes[$outcome]}" "$outcome"
    [[ "$outcome" == signal* || "$outcome" == still* ]] && signals=$((signals + outcomes[$outcome]))
done
echo "lines on standard error per run:"
for lines in $(printf '%s\n' "${!lines_per_run[@]}" | sort -n); do
    printf '%6d  runs with %d\n' "${lines_per_run[$lines]}" "$lines"
done
echo "core files: $cores of $runs runs"
exit $((signals > 0 || cores > 0))
