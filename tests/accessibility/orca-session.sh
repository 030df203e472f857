# Sourced by the screen-reader tests: a private desktop session with the
# Orca screen reader listening to the real program, driven by the keyboard,
# and what Orca speaks read back from its debug log.
#
# begin_orca_session OUTDIR starts, each waited for with a bound: a virtual X
# server, a session bus, the accessibility bus, a window manager and speech
# (speech-dispatcher with espeak-ng, sound going to ALSA's null device).
# start_program_and_orca PROGRAM then runs the program with accessibility on
# and Orca with its debug log. Everything started, and whatever it started,
# is ended by its process id on exit. Nothing another session on the machine
# runs can stand in the way: the buses, speech and the runtime folder are
# this session's own, and Orca, which runs once per user, runs where it sees
# only its own processes.
source "$(dirname "${BASH_SOURCE[0]}")/../support/window-probes.sh"
session_logs+=(session-bus.log at-spi.log speech-dispatcher.out speech-dispatcher.log espeak-ng.log
  orca.log)

# What else runs on the machine when this session fails: another session's
# screen reader, speech, buses or X servers.
show_also() {
  echo "--- screen readers, speech, buses and X servers running now:"
  ps -eo pid,ppid,etime,args | grep -E '[o]rca|[s]peech-dispatcher|[s]d_espeak|[a]t-spi|[d]bus-daemon|[X]vfb' |
    cut -c1-200
}

# Generous: the suite runs many tests at once, and a screen reader on a
# loaded machine can lag several seconds behind the keyboard.
utterance_wait=${ORCA_UTTERANCE_WAIT:-90}

# Every process started here and every descendant of one, ended by id. The
# accessibility registry is started by its bus and leaves it, so it is found
# through the bus.
stop_session() {
  local pid all=() queue=("${pids[@]}")
  if [[ -n "${a11y_address:-}" ]]; then
    pid="$(dbus-send --bus="$a11y_address" --print-reply --reply-timeout=2000 \
      --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.GetConnectionUnixProcessID string:org.a11y.atspi.Registry 2>/dev/null \
      | awk '/uint32/ { print $2 }' || true)"
    [[ -n "$pid" ]] && queue+=("$pid")
  fi
  while ((${#queue[@]})); do
    pid="${queue[0]}"
    queue=("${queue[@]:1}")
    all+=("$pid")
    for child in $(ps -o pid= --ppid "$pid" 2>/dev/null); do queue+=("$child"); done
  done
  pids=("${all[@]}")
  stop_started
  [[ -n "${private_runtime:-}" ]] && rm -rf "$private_runtime"
  return 0
}

# come_up WHAT PID SECONDS COMMAND...: waits until COMMAND succeeds; fails
# the test naming WHAT when process PID ends first or SECONDS pass.
come_up() {
  local what="$1" pid="$2" seconds="$3" status=0
  shift 3
  wait_while_running "$pid" "$seconds" "$@" || status=$?
  ((status == 0)) && return 0
  ((status == 2)) && fail "$what ended before it came up"
  fail "$what did not come up within $seconds s"
}

begin_orca_session() {
  out="$1"
  rm -rf "$out"
  begin_screenshot_test "$out"
  trap stop_session EXIT
  export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" \
    XDG_CACHE_HOME="$HOME/.cache" GSETTINGS_BACKEND=memory
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
  unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS SPEECHD_ADDRESS
  # A socket's name holds at most 107 bytes, and speech-dispatcher cuts a
  # longer one short without a word, listening where no client looks: a
  # runtime folder under the build folder is too deep wherever the build
  # lies deep. A short one of the session's own instead.
  private_runtime="$(mktemp -d "${TMPDIR:-/tmp}/vantrel-orca.XXXXXX")"
  export XDG_RUNTIME_DIR="$private_runtime"
  echo "$XDG_RUNTIME_DIR" > "$out/runtime-folder.txt"
  speech_socket="$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock"
  ((${#speech_socket} < 108)) || fail "the runtime folder $XDG_RUNTIME_DIR is too deep for a socket"

  # Without a sound device speech-dispatcher never answers, and Orca's
  # start hangs waiting for it.
  printf 'pcm.!default { type null }\n' > "$HOME/.asoundrc"

  exec 4> "$out/session-bus.txt"
  dbus-daemon --session --nofork --print-address=4 > "$out/session-bus.log" 2>&1 &
  local server=$!
  pids+=("$server")
  exec 4>&-
  come_up "the session bus" "$server" 60 test -s "$out/session-bus.txt"
  DBUS_SESSION_BUS_ADDRESS="$(head -n 1 "$out/session-bus.txt")"
  export DBUS_SESSION_BUS_ADDRESS

  /usr/libexec/at-spi-bus-launcher --launch-immediately > "$out/at-spi.log" 2>&1 &
  server=$!
  pids+=("$server")
  come_up "the accessibility bus" "$server" 60 accessibility_bus_answers
  a11y_address="$(dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress | sed -n 's/^ *string "\(.*\)"$/\1/p')"

  start_window_manager

  mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
  cat > "$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<EOF
LogLevel 3
LogDir "$out"
AudioOutputMethod "alsa"
AddModule "espeak-ng" "sd_espeak-ng" "/etc/speech-dispatcher/modules/espeak-ng.conf"
DefaultModule espeak-ng
EOF
  speech-dispatcher --run-single --timeout 0 > "$out/speech-dispatcher.out" 2>&1 &
  speech_pid=$!
  pids+=("$speech_pid")
  come_up "speech-dispatcher" "$speech_pid" 120 test -S "$speech_socket"
}

accessibility_bus_answers() {
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    2>/dev/null | grep -q unix:
}

# start_program_and_orca PROGRAM: the program first, so that Orca finds its
# window focused when it starts and speaks the first field.
start_program_and_orca() {
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$1" > "$out/program.log" 2>&1 &
  program_pid=$!
  pids+=($program_pid)
  find_vantrel_window

  # Orca writes its debug log in blocks to a file, in lines to a terminal:
  # run under `script`, it writes to the terminal that `script` copies into
  # the log as the lines come.
  # Orca refuses to start while any process of this user is named orca: in
  # a process space of its own it sees none of another session's. Where no
  # such space may be made, it waits for the other Orca to end.
  local orca_command="orca --debug-file /dev/stdout" attempt
  if unshare --pid --fork --mount-proc --kill-child true 2> /dev/null; then
    orca_command="unshare --pid --fork --mount-proc --kill-child $orca_command"
  fi
  orca_log="$out/orca.log"
  for attempt in 1 2 3; do
    : > "$orca_log"
    script -qfec "$orca_command" "$orca_log" < /dev/null > /dev/null 2>&1 &
    orca_pid=$!
    pids+=($orca_pid)
    wait_while_running "$orca_pid" 120 orca_ready && return 0
    running "$orca_pid" && fail "Orca did not come up within 120 s (no \"Screen reader on.\")"
    grep -q "already running" "$orca_log" || fail "Orca ended before it came up"
    echo "another Orca of this user runs (attempt $attempt): waiting for it to end" >&2
    wait_until 600 no_other_orca || break
  done
  fail "Orca did not come up: another Orca of this user is running"
}
orca_ready() {
  ready_line="$(grep -n -m 1 "SPEECH OUTPUT: 'Screen reader on.'" "$orca_log" | cut -d: -f1 || true)"
  [[ -n "$ready_line" ]]
}
no_other_orca() { ! pgrep -u "$(id -u)" -x orca > /dev/null; }

# Fails the step when speech-dispatcher has ended, with its status: Orca
# then goes silent. Debian 12's speech-dispatcher (0.11.4) now and then
# dies of SIGSEGV under load, a fault of the daemon rather than of the
# program. Orca's speech client then starts it again by itself (on the
# same socket and with the same configuration) and says again what it was
# saying, so once a session such a crash is told and the step goes on
# waiting, its log lines still counted from the step's first; a second
# crash, or an end of any other kind, fails.
speech_restarts=0
speech_ended() {
  local status=0
  ((speech_restarts == 0)) || fail_step "speech-dispatcher has ended again after its restart"
  wait "$speech_pid" 2> /dev/null || status=$?
  ((status == 139)) || fail_step "speech-dispatcher has ended with status $status"
  speech_restarts=1
  echo "speech-dispatcher crashed (SIGSEGV) in step \"$step_name\"; waiting for the one Orca" \
    "starts again, once" | tee -a "$out/steps.txt" >&2
  wait_until 120 speech_listening ||
    fail_step "speech-dispatcher crashed and no new one listened within 120 s"
  pids+=("$speech_pid")
  echo "speech-dispatcher restarted (pid $speech_pid); the step goes on" | tee -a "$out/steps.txt" >&2
}
# speech_listening: whether a speech-dispatcher listens on the session's
# socket; sets speech_pid to it. Orca's runs in Orca's process space, so its
# pid file would name another number: the socket's owner is asked instead.
speech_listening() {
  local pid
  pid="$(ss -xlpH 2> /dev/null | awk -v s="$speech_socket" 'index($0, " " s " ")' |
    grep -o 'pid=[0-9]*' | head -n 1 | cut -d= -f2)"
  [[ -n "$pid" ]] && running "$pid" && speech_pid="$pid"
}

# What Orca has spoken, one utterance a line, from line FIRST of its log on.
utterances_from() {
  tail -n "+$1" "$orca_log" | tr -d '\r' \
    | sed -nE "s/^[0-9:.]+ - SPEECH OUTPUT: '(.*)' ?\[?\{'established'.*$/\1/p" \
    | sed -E 's/ +$//'
}

log_lines() { wc -l < "$orca_log"; }

# press_keys KEY...: presses each key (xdotool's names; a+b for a chord),
# the next one only once Orca has heard it pressed, and one of flat
# review's keypad keys, which Orca keeps, only once Orca has also heard it
# released. Qt's accessibility bridge gives the screen reader 100 ms to
# answer each key and then hands on every key it holds; an answer that comes
# later is taken for the key after it, which is dropped when the answer was
# that Orca kept its key: under load, digits typed after leaving flat review
# were lost. (A key that closes a box may be released where no window of
# the program hears it, so other keys wait for the press alone.)
press_keys() {
  local key presses releases parts
  for key in "$@"; do
    presses="$(key_events PRESSED)"
    releases="$(key_events RELEASED)"
    parts="${key//[^+]/}"
    send_input key "$key"
    wait_until "$utterance_wait" key_events_beyond PRESSED $((presses + ${#parts} + 1)) ||
      fail_step "Orca did not hear $key pressed within $utterance_wait s"
    if [[ "$key" == KP_* ]]; then
      wait_until "$utterance_wait" key_events_beyond RELEASED $((releases + 1)) ||
        fail_step "Orca did not hear $key released within $utterance_wait s"
    fi
  done
}
# key_events PRESSED|RELEASED: how many such key events Orca has heard.
key_events() { grep -c "KEYBOARD_EVENT:  type=ATSPI_KEY_$1_EVENT" "$orca_log" || true; }
key_events_beyond() {
  (($(key_events "$1") >= $2)) && return 0
  running "$program_pid" || fail_step "the program has ended"
  running "$orca_pid" || fail_step "Orca has ended"
  running "$speech_pid" || speech_ended
  return 1
}
said_since() { [[ -n "$(utterances_from "$1")" ]]; }

# matches_in_order FIRST PATTERN...: whether the utterances from line FIRST
# on contain one matching each glob PATTERN, in this order (others between
# them are allowed).
matches_in_order() { [[ -z "$(first_unmatched "$@")" ]]; }

# first_unmatched FIRST PATTERN...: the first pattern not found in that
# order, or nothing when all were.
first_unmatched() {
  local first="$1"
  shift
  local patterns=("$@") k=0 said
  while IFS= read -r said; do
    ((k < ${#patterns[@]})) || break
    # shellcheck disable=SC2053
    [[ "$said" == ${patterns[k]} ]] && k=$((k + 1))
  done < <(utterances_from "$first")
  echo "${patterns[k]:-}"
}

# The step now being checked, its first log line, and what must not be said
# in it.
step_name=""
step_first=1
step_forbidden=()

# Fails the current step, showing what Orca said in it.
fail_step() {
  {
    echo "FAIL in step \"$step_name\": $1"
    echo "Orca said in this step:"
    utterances_from "$step_first" | sed 's/^/  | /'
    show_logs
  } >&2
  exit 1
}

# Checks that nothing forbidden was said since the step began.
check_forbidden() {
  local said pattern
  while IFS= read -r said; do
    for pattern in "${step_forbidden[@]}"; do
      # shellcheck disable=SC2053
      [[ "$said" == $pattern ]] && fail_step "said \"$said\", which must not be said here"
    done
  done < <(utterances_from "$step_first")
  return 0
}

# keys_for TEXT: the key names that type TEXT (digits, small letters, points).
keys_for() {
  local c i
  for ((i = 0; i < ${#1}; i++)); do
    c="${1:i:1}"
    case "$c" in
      [0-9a-z]) echo "$c" ;;
      .) echo period ;;
      *) fail "keys_for: no key for '$c'" ;;
    esac
  done
}

# expect_after NAME [KEYS] -- PATTERN...: presses KEYS (xdotool key syntax;
# "type:TEXT" types TEXT) and waits until Orca has said something matching
# each PATTERN, in order. Set `forbid` (an array of patterns) before the call
# for what must not be said from this step until the next one has been heard.
expect_after() {
  check_forbidden
  step_name="$1"
  shift
  local keys=()
  while [[ "$1" != -- ]]; do keys+=("$1"); shift; done
  shift
  step_first=$(($(log_lines) + 1))
  # Without keys: what Orca has said since it came up.
  ((${#keys[@]})) || step_first=$((ready_line + 1))
  step_forbidden=("${forbid[@]}")
  forbid=()
  echo "step: $step_name (from log line $step_first)" >> "$out/steps.txt"
  for key in "${keys[@]}"; do
    if [[ "$key" == type:* ]]; then
      # shellcheck disable=SC2046
      press_keys $(keys_for "${key#type:}")
    else
      press_keys "$key"
    fi
  done
  if wait_until "$utterance_wait" step_heard "$@"; then
    check_forbidden
    return 0
  fi
  fail_step "no \"$(first_unmatched "$step_first" "$@")\" within $utterance_wait s"
}

# step_heard PATTERN...: whether the step's utterances match, in order; fails
# the step when the program or Orca has ended, which no waiting mends.
step_heard() {
  matches_in_order "$step_first" "$@" && return 0
  running "$program_pid" || fail_step "the program has ended"
  running "$orca_pid" || fail_step "Orca has ended"
  running "$speech_pid" || speech_ended
  return 1
}

# expect_also PATTERN: waits until Orca has said something matching PATTERN
# in the current step, before or after what the step required.
expect_also() {
  wait_until "$utterance_wait" step_heard "$1" || fail_step "no \"$1\" within $utterance_wait s"
}

# review_row NAME PREFIX EXPECTED: in flat review, moves down line by line
# (KP_Page_Up, the keypad's 9) until a line beginning with PREFIX is spoken,
# then requires that line to read EXPECTED.
review_row() {
  local name="$1" prefix="$2" expected="$3" said
  check_forbidden
  step_name="$name"
  step_first=$(($(log_lines) + 1))
  step_forbidden=()
  echo "step: $step_name (from log line $step_first)" >> "$out/steps.txt"
  for _ in $(seq 40); do
    local mark=$(($(log_lines) + 1))
    press_keys KP_Prior
    wait_until "$utterance_wait" said_since "$mark" ||
      fail_step "flat review said nothing within $utterance_wait s"
    # Every line passed over is spoken, so the row is found even when an
    # utterance of the step before answered a press.
    said="$(utterances_from "$step_first" | awk -v p="$prefix" 'index($0, p) == 1 { print; exit }')"
    if [[ -n "$said" ]]; then
      [[ "$said" == "$expected" ]] || fail_step "the row reads \"$said\", not \"$expected\""
      return 0
    fi
  done
  fail_step "no line beginning \"$prefix\" in 40 lines of flat review"
}
