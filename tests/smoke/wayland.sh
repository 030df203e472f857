#!/usr/bin/env bash
# The real program in a Wayland session of its own: weston's headless
# backend, its own runtime folder and socket, no X display. The window comes
# up as a native Wayland toplevel titled "Vantrel", and a click on Exit, made
# with the compositor's own pointer, ends the program with code 0. When no
# platform can start (a compositor that has died, a platform with no plugin)
# it refuses with one line, exit code 1 and no core; with an X display beside
# a dead Wayland one it opens its window on X11. Qt's own title bar (the
# frame users get under weston) is clicked through: Maximize, Minimize and
# Close end nothing but the last, and what was typed stays. A stopped X
# server is not waited for: beside a compositor the window opens on Wayland,
# alone it is one line and exit code 1.
# Usage: wayland.sh VANTREL CLICK_MODULE
set -uo pipefail
vantrel="$1"; module="$2"
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

# start_weston SOCKET [STEPS]: a headless compositor whose one seat either
# clicks the centre of BitBtn2 (Exit) in a window titled Vantrel, or runs
# the steps given (see weston_click.c); sets weston_pid. Returns once the
# shell's panel is up: a window mapped before it is placed as if there were
# no panel, which then covers the title bar that the steps click (under
# load the shell's client comes up seconds after the socket).
start_weston() {
    local input=(CLICK_AT=620,221)
    [[ -n "${2:-}" ]] && input=(CLICK_STEPS="$2")
    env CLICK_TITLE=Vantrel "${input[@]}" weston --backend=headless-backend.so --socket="$1" \
        --idle-time=0 --modules="$module" --log="$work/$1.log" > "$work/$1.out" 2>&1 &
    weston_pid=$!
    pids+=("$weston_pid")
    wait_while_running "$weston_pid" 60 grep -qs 'weston_click: desktop ready' "$work/$1.log" &&
        test -S "$XDG_RUNTIME_DIR/$1" && return 0
    echo "weston did not start (no socket, or no panel within 60 s)"; cat "$work/$1.out" "$work/$1.log"
    return 1
}

echo "== native Wayland window, Exit pressed"
start_weston vantrel-live || exit 1
# Qt draws no title bar of its own, so that the window's geometry is its
# client area and Exit sits where the layout puts it.
WAYLAND_DISPLAY=vantrel-live WAYLAND_DEBUG=1 QT_WAYLAND_DISABLE_WINDOWDECORATION=1 \
    timeout 60 "$vantrel" > "$work/out" 2> "$work/protocol"
rc=$?
if [[ "$rc" != 0 ]]; then
    fail "ended with $rc (124: still running after 60 s)"
    grep -v '^\[' "$work/protocol" | tail -n 30
fi
grep -Eq 'xdg_toplevel@[0-9]+\.set_title\("Vantrel"\)' "$work/protocol" ||
    fail "no Wayland toplevel titled Vantrel"
grep -Eq 'xdg_toplevel@[0-9]+\.set_app_id\("org\.vantrel\.Vantrel"\)' "$work/protocol" ||
    fail "the toplevel does not carry the application id"
grep -Eq 'wl_surface@[0-9]+\.attach\(wl_buffer@' "$work/protocol" || fail "no frame was shown"
grep -Eq 'wl_pointer@[0-9]+\.button\([0-9]+, [0-9]+, 272, 0\)' "$work/protocol" ||
    fail "no click reached the window"
grep 'weston_click:' "$work/vantrel-live.log" || fail "the compositor never saw the window"
grep 'is not on the window' "$work/vantrel-live.log" && fail "a click missed the window"
grep -E 'set_title|set_app_id|wl_pointer@[0-9]+\.button' "$work/protocol"

# Qt's own title bar, as users get it: its Maximize must not end the
# program (a fixed-size window that keeps its size when configured maximised
# is a protocol error) nor lose what was typed. Each row: what the case is,
# the compositor's steps, what the protocol log must show.
frames=(
    "Maximize twice, the entry kept, Close|type:12.5 frame:maximize frame:maximize copy read frame:close|set_maximized unset_maximized"
    "Minimize, then closed by the desktop|frame:minimize close|set_minimized"
)
for row in "${frames[@]}"; do
    IFS='|' read -r name steps requests <<< "$row"
    echo "== Qt's title bar: $name"
    socket="vantrel-frame-${#pids[@]}"
    start_weston "$socket" "$steps" || exit 1
    # Under AddressSanitizer: what Qt keeps of a Wayland keyboard to the end
    # is told apart from the program's own leaks only by the full unwinder,
    # as the system libraries have no frame pointers.
    ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}fast_unwind_on_malloc=0" \
        WAYLAND_DISPLAY="$socket" WAYLAND_DEBUG=1 timeout 60 "$vantrel" > "$work/out" 2> "$work/protocol"
    rc=$?
    [[ "$rc" == 0 ]] || fail "$name: ended with $rc (124: still running after 60 s)"
    grep -v '^\[' "$work/protocol" | grep -Ei 'error|broke|fatal' &&
        fail "$name: the connection failed"
    for request in $requests; do
        grep -Eq "xdg_toplevel@[0-9]+\.$request\(\)" "$work/protocol" ||
            fail "$name: the window never asked for $request"
    done
    if [[ "$steps" == *read* ]]; then
        if ! grep -q 'weston_click: selection "12.5"' "$work/$socket.log"; then
            fail "$name: the entry typed is not there afterwards"
            # What the window was told of the keyboard: keys sent too early
            # are told apart from an entry that lost its text.
            grep -E 'wl_keyboard@[0-9]+\.(enter|leave|key)|xdg_toplevel@[0-9]+\.configure' \
                "$work/protocol" | sed 's/^\[[0-9.]*\] *//' | head -n 40
        fi
    fi
    grep 'is not on the window' "$work/$socket.log" && fail "$name: a click missed the window"
    grep -E 'weston_click: (step|selection|window)' "$work/$socket.log"
    grep -E 'set_maximized|unset_maximized|set_minimized|xdg_toplevel@[0-9]+\.configure|set_window_geometry' \
        "$work/protocol" | sed 's/^\[[0-9.]*\] *//' | tail -n 8
    kill "$weston_pid"; wait "$weston_pid" 2>/dev/null
done

# Each row: what the case is, then the environment it runs in.
refusals=(
    "compositor gone|WAYLAND_DISPLAY=vantrel-dead"
    "no plugin for the platform|WAYLAND_DISPLAY=vantrel-live QT_QPA_PLATFORM=wayland-absent"
)
start_weston vantrel-dead || exit 1
kill -9 "$weston_pid"; wait "$weston_pid" 2>/dev/null
[[ -S "$XDG_RUNTIME_DIR/vantrel-dead" ]] || fail "the dead compositor's socket is gone"
for row in "${refusals[@]}"; do
    echo "== ${row%%|*}"
    read -ra environment <<< "${row#*|}"
    refuses "${row%%|*}" 60 "" "${environment[@]}"
done

echo "== Wayland display gone, an X display there"
start_private_display "$work" || exit 1
xvfb_pid="${pids[-1]}"
WAYLAND_DISPLAY=vantrel-dead "$vantrel" > "$work/out" 2> "$work/err" &
pid=$!
pids+=("$pid")
wait_for_window 60 "$pid" || fail "no X11 window titled Vantrel after the Wayland display failed"
kill "$pid"; wait "$pid" 2>/dev/null
cat "$work/err"

echo "== X display stopped, beside a working compositor, no session bus"
# The window opens on Wayland without a word to X, and Qt's D-Bus set-up does
# not try to start a bus through the stopped display.
kill -STOP "$xvfb_pid"
start_weston vantrel-beside || exit 1
(unset DBUS_SESSION_BUS_ADDRESS
 WAYLAND_DISPLAY=vantrel-beside WAYLAND_DEBUG=1 QT_WAYLAND_DISABLE_WINDOWDECORATION=1 \
     timeout 60 "$vantrel" > "$work/out" 2> "$work/protocol")
rc=$?
[[ "$rc" == 0 ]] || fail "beside a stopped X display: ended with $rc (124: still running after 60 s)"
grep -Eq 'xdg_toplevel@[0-9]+\.set_title\("Vantrel"\)' "$work/protocol" ||
    fail "beside a stopped X display: no Wayland toplevel"

echo "== X display stopped, nothing else"
refuses "a stopped X display alone" 60 'does not answer' -u WAYLAND_DISPLAY
kill -CONT "$xvfb_pid"

end_checks "all Wayland checks passed"
