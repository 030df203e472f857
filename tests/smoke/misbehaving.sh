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
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

# start_server MODE [PATH]: the misbehaving server, ready; its first line
# (a display's name, or "ready") in `said`.
start_server() {
    "$server" "$@" > "$work/server.out" 2>&1 &
    pids+=($!)
    wait_until 10 grep -q ready "$work/server.out" || { echo "the server did not start"; cat "$work/server.out"; exit 1; }
    said="$(head -n1 "$work/server.out")"
}

# does_not_answer NAME ENV...: the program in ENV refuses, within 20 s, with
# one line saying the display does not answer.
does_not_answer() {
    echo "== $1"
    refuses "$1" 20 'does not answer' "${@:2}"
}

start_server x-half-setup
does_not_answer "X server that sends half its set-up reply" DISPLAY="$said"

start_server wayland-garbage "$XDG_RUNTIME_DIR/wayland-garbage"
does_not_answer "Wayland socket that answers garbage" WAYLAND_DISPLAY=wayland-garbage

weston --backend=headless-backend.so --socket=wayland-stopped --idle-time=0 \
    --log="$work/weston.log" > "$work/weston.out" 2>&1 &
pids+=($!)
wait_until 10 test -S "$XDG_RUNTIME_DIR/wayland-stopped" || { echo "weston did not start"; cat "$work/weston.out"; exit 1; }
kill -STOP "${pids[-1]}"
does_not_answer "stopped compositor" WAYLAND_DISPLAY=wayland-stopped
kill -CONT "${pids[-1]}"

echo "== session bus that never answers"
start_private_display "$work" || exit 1
start_server silent "$work/bus"
DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus" "$vantrel" > "$work/out" 2> "$work/err" &
pid=$!
pids+=("$pid")
if wait_for_window 20 "$pid"; then
    close_until_ended bus "$wid" "$pid"
    [[ "$rc" == 0 ]] || fail "bus: closing the window ended with $rc"
else
    fail "bus: no window titled Vantrel within 20 s"
fi
cat "$work/err"
[[ "$(grep -c . "$work/err")" == 1 ]] || fail "bus: not exactly one line on standard error"
grep -q 'session bus does not answer' "$work/err" || fail "bus: the warning does not name the bus"

end_checks "all checks against misbehaving servers passed"
