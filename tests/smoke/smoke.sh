#!/usr/bin/env bash
# The real program on its own Xvfb: a window titled "Vantrel" appears, and
# the program ends with code 0 on Exit and when its window is closed. Without
# any display it refuses with one line and a non-zero code, and no core; so
# too when the X server refuses it or is stopped (within a bound). With the
# user's cookie it opens on an X server that asks for one.
# Usage: smoke.sh VANTREL CLOSE_WINDOW
set -uo pipefail
vantrel="$1"; close_window="$2"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

work="$(mktemp -d)"
pids=()
cleanup() { kill -CONT "${pids[@]}" 2>/dev/null; kill "${pids[@]}" 2>/dev/null; wait "${pids[@]}" 2>/dev/null; rm -rf "$work"; }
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
(cd "$work" && ulimit -c unlimited &&
 DISPLAY="$auth_display" XAUTHORITY="$work/no-auth" timeout 20 "$vantrel" > "$work/out" 2> "$work/err")
rc=$?
cat "$work/err"
[[ "$rc" == 1 ]] || fail "without the cookie: exit code $rc, not 1"
[[ "$(wc -l < "$work/err")" == 1 ]] || fail "without the cookie: not exactly one line on standard error"

echo "== X server stopped"
# Connections to it are accepted and never answered: not waited for beyond
# the bound, then one line.
kill -STOP "${pids[0]}"
(cd "$work" && ulimit -c unlimited &&
 env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$vantrel" > "$work/out" 2> "$work/err")
rc=$?
kill -CONT "${pids[0]}"
cat "$work/err"
[[ "$rc" == 1 ]] || fail "stopped X server: exit code $rc, not 1 (124: still waiting after 20 s)"
[[ "$(wc -l < "$work/err")" == 1 ]] || fail "stopped X server: not exactly one line on standard error"
grep -q 'does not answer' "$work/err" || fail "stopped X server: the line does not say so"
compgen -G "$work/core*" > /dev/null && fail "stopped X server: left a core file"

((failures == 0)) && echo "all smoke checks passed"
exit $((failures > 0))
