# Sourced by the scripts that run the real program on a virtual X server of
# their own. private_session makes their scratch folder; start_private_display
# FOLDER starts Xvfb on a display number the server picks itself (so runs in
# parallel never collide), appends its pid to the array `pids`, exports
# DISPLAY and clears what would send Qt elsewhere.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/common.sh"
pids=()

# Ends what was started (the server, a window manager, the program); for
# `trap stop_started EXIT`. A test may have stopped one (SIGSTOP), which
# would not act on SIGTERM. Xvfb now and then ignores its first SIGTERM, so
# whatever is still running after three seconds is killed outright.
stop_started() {
  for pid in "${pids[@]}"; do kill -CONT "$pid" 2>/dev/null && kill "$pid" 2>/dev/null || true; done
  (
    sleep 3
    for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  ) &
  local reaper=$!
  wait "${pids[@]}" 2>/dev/null || true
  kill "$reaper" 2>/dev/null || true
  wait 2>/dev/null || true
}

# private_session: a scratch folder `work`, removed on exit after
# stop_started (this sets the EXIT trap), with the runtime folder
# (XDG_RUNTIME_DIR) inside it; no display yet, and nothing left in the
# environment that would send Qt to the user's.
private_session() {
  work="$(mktemp -d)"
  trap 'stop_started; rm -rf "$work"' EXIT
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -m 0700 "$XDG_RUNTIME_DIR"
  unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS
}

start_private_display() {
  local dir="$1"
  exec 3> "$dir/display.txt"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset > "$dir/xvfb.log" 2>&1 &
  local server=$!
  pids+=("$server")
  exec 3>&-
  if ! wait_while_running "$server" 60 test -s "$dir/display.txt"; then
    echo "Xvfb did not start" >&2
    cat "$dir/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":$(tr -d '[:space:]' < "$dir/display.txt")"
  unset QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS WAYLAND_DISPLAY
}

# send_input ARGS...: xdotool ARGS (keys, a click, a pointer move), then a
# round trip on the same connection. Under load Xvfb can notice that a
# connection has closed before it has read the last requests sent on it, and
# drops them: a key or a click from a program that leaves right after sending
# it is then lost. The round trip makes the server read them first.
send_input() { xdotool "$@" getdisplaygeometry > /dev/null; }
