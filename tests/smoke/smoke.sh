#!/usr/bin/env bash
# The real program on its own Xvfb: a window titled "Vantrel" appears, and
# the program ends with code 0 on Exit and when its window is closed. Without
# any display it refuses with one line and a non-zero code, and no core.
# Usage: smoke.sh VANTREL CLOSE_WINDOW
set -uo pipefail
vantrel="$1"; close_window="$2"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

work="$(mktemp -d)"
pids=()
cleanup() { kill "${pids[@]}" 2>/dev/null; wait "${pids[@]}" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../support/private-display.sh"
start_private_display "$work" || exit 1
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"

# Starts the program; sets pid and window.
start() {
    "$vantrel" > "$work/out" 2>&1 &
    pid=$!
    # By pid too: the window of the run before may not be gone yet.
    wait_for_window 20 "$pid"
    window="$wid"
}

# Waits for the program to end; sets rc to its exit code.
finish() {
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then
        fail "still running 10 s later, window $(xwininfo -id "$window" 2>&1 | grep -o 'Map State: .*\|BadWindow')"
        kill -9 "$pid"
    fi
    wait "$pid"
    rc=$?
}

echo "== Exit button"
start
if [[ -z "$window" ]]; then
    fail "no window titled Vantrel appeared"; kill "$pid"
else
    [[ "$(xdotool getwindowname "$window")" == Vantrel ]] || fail "title is not Vantrel"
    width="$(xwininfo -id "$window" | awk '/Width:/ {print $2}')"
    # BitBtn2's centre at 96 dpi, scaled like the window.
    x=$(( 620 * width / 741 )); y=$(( 221 * width / 741 ))
    xdotool mousemove --window "$window" "$x" "$y" click 1
    finish
    [[ "$rc" == 0 ]] || fail "Exit ended with $rc"; cat "$work/out"
fi

echo "== window closed"
start
if [[ -z "$window" ]]; then
    fail "no window titled Vantrel appeared"; kill "$pid"
else
    # Under heavy load Qt 6.4's xcb plugin now and then drops a close
    # request (an empty Qt window does the same), so it is repeated each
    # second, as a user would click the close box again.
    requests=0
    while ((requests < 20)) && kill -0 "$pid" 2>/dev/null; do
        "$close_window" "$window"
        requests=$((requests + 1))
        for _ in $(seq 10); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    done
    echo "close requests sent: $requests"
    finish
    [[ "$rc" == 0 ]] || fail "closing the window ended with $rc"; cat "$work/out"
fi

for display in "" ":4711"; do
    echo "== started with DISPLAY='$display'"
    (cd "$work" && ulimit -c unlimited
     env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" "$vantrel" > "$work/out" 2> "$work/err")
    rc=$?
    cat "$work/err"
    [[ "$rc" -ne 0 ]] || fail "exit code 0 without a display"
    [[ "$rc" -lt 128 ]] || fail "ended by a signal ($rc)"
    [[ "$(wc -l < "$work/err")" == 1 ]] || fail "not exactly one line on standard error"
    [[ ! -s "$work/out" ]] || fail "wrote to standard output"
    compgen -G "$work/core*" > /dev/null && fail "left a core file"
done

((failures == 0)) && echo "all smoke checks passed"
exit $((failures > 0))
