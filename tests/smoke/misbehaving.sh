#!/usr/bin/env bash
# The real program against servers that accept its connection and never
# finish answering: an X server that sends half its set-up reply, a Wayland
# socket that sends a few bytes that are no message, a stopped compositor
# (weston under SIGSTOP) and a session bus that never answers. Against each
# display it ends with one line that says so and exit code 1, well within
# the 20 s it is given; beside the bus its window opens, with one warning
# line, and closes with code 0.
# Usage: misbehaving.sh VANTREL MISBEHAVING_SERVER CLOSE_WINDOW
set -uo pipefail
vantrel="$(realpath "$1")"; server="$(realpath "$2")"; close_window="$(realpath "$3")"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

work="$(mktemp -d)"
source "$(dirname "${BASH_SOURCE[0]}")/../support/private-display.sh"
cleanup() { for pid in "${pids[@]}"; do kill -CONT "$pid"; kill "$pid"; done 2>/dev/null; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME

# start_server MODE [PATH]: the misbehaving server, ready; its first line
# (a display's name, or "ready") in `said`.
start_server() {
    "$server" "$@" > "$work/server.out" 2>&1 &
    pids+=($!)
    wait_until 10 grep -q ready "$work/server.out" || { echo "the server did not start"; cat "$work/server.out"; exit 1; }
    said="$(head -n1 "$work/server.out")"
}

# refuses NAME ENV...: the program in ENV ends with one line saying the
# display does not answer, exit code 1, no core, nothing on standard output.
refuses() {
    local name="$1"; shift
    echo "== $name"
    (cd "$work" && ulimit -c unlimited && env "$@" timeout 20 "$vantrel" > "$work/out" 2> "$work/err")
    local rc=$?
    cat "$work/err"
    [[ "$rc" == 1 ]] || fail "$name: exit code $rc, not 1 (124: still waiting after 20 s)"
    [[ "$(wc -l < "$work/err")" == 1 ]] || fail "$name: not exactly one line on standard error"
    grep -q 'does not answer' "$work/err" || fail "$name: the line does not say the display does not answer"
    [[ ! -s "$work/out" ]] || fail "$name: wrote to standard output"
    compgen -G "$work/core*" > /dev/null && fail "$name: left a core file"
}

start_server x-half-setup
refuses "X server that sends half its set-up reply" DISPLAY="$said"

start_server wayland-garbage "$XDG_RUNTIME_DIR/wayland-garbage"
refuses "Wayland socket that answers garbage" WAYLAND_DISPLAY=wayland-garbage

weston --backend=headless-backend.so --socket=wayland-stopped --idle-time=0 \
    --log="$work/weston.log" > "$work/weston.out" 2>&1 &
pids+=($!)
wait_until 10 test -S "$XDG_RUNTIME_DIR/wayland-stopped" || { echo "weston did not start"; cat "$work/weston.out"; exit 1; }
kill -STOP "${pids[-1]}"
refuses "stopped compositor" WAYLAND_DISPLAY=wayland-stopped
kill -CONT "${pids[-1]}"

echo "== session bus that never answers"
start_private_display "$work" || exit 1
start_server silent "$work/bus"
DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus" "$vantrel" > "$work/out" 2> "$work/err" &
pid=$!
pids+=("$pid")
if wait_for_window 20 "$pid"; then
    # Repeated, as in threads.sh: under load Qt's xcb plugin may drop one.
    for _ in $(seq 20); do
        "$close_window" "$wid"
        wait_until 1 eval '! kill -0 "$pid" 2>/dev/null' && break
    done
    kill -0 "$pid" 2>/dev/null && { fail "bus: still running after 20 close requests"; kill -9 "$pid"; }
    wait "$pid"
    rc=$?
    [[ "$rc" == 0 ]] || fail "bus: closing the window ended with $rc"
else
    fail "bus: no window titled Vantrel within 20 s"
fi
cat "$work/err"
[[ "$(grep -c . "$work/err")" == 1 ]] || fail "bus: not exactly one line on standard error"
grep -q 'session bus does not answer' "$work/err" || fail "bus: the warning does not name the bus"

((failures == 0)) && echo "all checks against misbehaving servers passed"
exit $((failures > 0))
