#!/usr/bin/env bash
# The real program in a Wayland session of its own: weston's headless
# backend, its own runtime folder and socket, no X display. The window comes
# up as a native Wayland toplevel titled "Vantrel", and a click on Exit, made
# with the compositor's own pointer, ends the program with code 0. When no
# platform can start (a compositor that has died, a platform with no plugin)
# it refuses with one line, exit code 1 and no core; with an X display beside
# a dead Wayland one it opens its window on X11.
# Usage: wayland.sh VANTREL CLICK_MODULE
set -uo pipefail
vantrel="$1"; module="$2"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

work="$(mktemp -d)"
source "$(dirname "${BASH_SOURCE[0]}")/../support/private-display.sh"
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS

# start_weston SOCKET: a headless compositor whose one pointer clicks the
# centre of BitBtn2 (Exit) in a window titled Vantrel; sets weston_pid.
start_weston() {
    CLICK_TITLE=Vantrel CLICK_AT=620,221 weston --backend=headless-backend.so --socket="$1" \
        --idle-time=0 --modules="$module" --log="$work/$1.log" > "$work/$1.out" 2>&1 &
    weston_pid=$!
    pids+=("$weston_pid")
    wait_until 10 test -S "$XDG_RUNTIME_DIR/$1" && return 0
    echo "weston did not start"; cat "$work/$1.out" "$work/$1.log"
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
grep -E 'set_title|set_app_id|wl_pointer@[0-9]+\.button' "$work/protocol"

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
    (cd "$work" && ulimit -c unlimited && env "${environment[@]}" "$vantrel" > "$work/out" 2> "$work/err")
    rc=$?
    cat "$work/err"
    [[ "$rc" == 1 ]] || fail "${row%%|*}: exit code $rc, not 1"
    [[ "$(wc -l < "$work/err")" == 1 ]] || fail "${row%%|*}: not exactly one line on standard error"
    [[ ! -s "$work/out" ]] || fail "${row%%|*}: wrote to standard output"
    compgen -G "$work/core*" > /dev/null && fail "${row%%|*}: left a core file"
done

echo "== Wayland display gone, an X display there"
start_private_display "$work" || exit 1
WAYLAND_DISPLAY=vantrel-dead "$vantrel" > "$work/out" 2> "$work/err" &
pid=$!
pids+=("$pid")
wait_for_window 20 "$pid" || fail "no X11 window titled Vantrel after the Wayland display failed"
kill "$pid"; wait "$pid" 2>/dev/null
cat "$work/err"

((failures == 0)) && echo "all Wayland checks passed"
exit $((failures > 0))
