#!/usr/bin/env bash
# The real program on its own Xvfb: a window titled "Vantrel" appears, and
# the program ends with code 0 on Exit and when its window is closed. Without
# any display it refuses with one line and exit code 1, and no core; so
# too when the X server refuses it or is stopped (within a bound). With the
# user's cookie it opens on an X server that asks for one.
# Usage: smoke.sh VANTREL CLOSE_WINDOW
set -uo pipefail
vantrel="$1"; close_window="$2"
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
start_private_display "$work" || exit 1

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
    if ! wait_for_end 10 "$pid"; then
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
    send_input mousemove --window "$window" "$x" "$y" click 1
    finish
    [[ "$rc" == 0 ]] || fail "Exit ended with $rc"; cat "$work/out"
fi

echo "== window closed"
start
if [[ -z "$window" ]]; then
    fail "no window titled Vantrel appeared"; kill "$pid"
else
    # One request: close_window waits until the server has read it.
    "$close_window" "$window" || fail "the close request was not sent"
    finish
    [[ "$rc" == 0 ]] || fail "closing the window ended with $rc"; cat "$work/out"
fi

# Each row: the display, what the line says.
for row in "|no display" ":4711|cannot be reached"; do
    echo "== started with DISPLAY='${row%%|*}'"
    refuses "DISPLAY='${row%%|*}'" 20 "${row#*|}" DISPLAY="${row%%|*}"
done

# An X server that asks for a cookie, as a desktop's does: the program,
# which asks the server itself before Qt connects, must present the user's
# cookie as Qt does, and take a refusal for what it is.
echo "== X server with authorization"
cookie="$(mcookie)"
xauth -q -f "$work/server-auth" add :0 . "$cookie"
exec 3> "$work/auth-display.txt"
Xvfb -displayfd 3 -auth "$work/server-auth" -nolisten tcp -noreset > "$work/xvfb-auth.log" 2>&1 &
pids+=($!)
exec 3>&-
wait_while_running "${pids[-1]}" 30 test -s "$work/auth-display.txt" ||
    { fail "the X server with authorization did not start"; cat "$work/xvfb-auth.log"; }
auth_display=":$(tr -d '[:space:]' < "$work/auth-display.txt")"
xauth -q -f "$work/client-auth" add "$auth_display" . "$cookie"
DISPLAY="$auth_display" XAUTHORITY="$work/client-auth" "$vantrel" > "$work/out" 2>&1 &
pid=$!
window="$(DISPLAY="$auth_display" XAUTHORITY="$work/client-auth" timeout 20 \
    xdotool search --sync --all --onlyvisible --pid "$pid" --name '^Vantrel$' | head -n1)"
[[ -n "$window" ]] || fail "with the cookie: no window titled Vantrel appeared"
kill "$pid"; wait "$pid" 2>/dev/null
refuses "without the cookie" 20 "" DISPLAY="$auth_display" XAUTHORITY="$work/no-auth"

echo "== X server stopped"
# Connections to it are accepted and never answered: not waited for beyond
# the bound, then one line.
kill -STOP "${pids[0]}"
refuses "stopped X server" 20 'does not answer'
kill -CONT "${pids[0]}"

end_checks "all smoke checks passed"
