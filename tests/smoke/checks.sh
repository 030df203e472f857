# Sourced by the smoke tests, after they set `vantrel` (the program): the
# private session (../support/private-display.sh, started here) and checks
# that count what fails, so that one run reports every failure.
source "$(dirname "${BASH_SOURCE[0]}")/../support/private-display.sh"
private_session

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# end_checks TEXT: exit code 1 if a check failed, else TEXT and exit code 0.
end_checks() {
  ((failures == 0)) && echo "$1"
  exit $((failures > 0))
}

# refuses NAME SECONDS TEXT [ENV...]: the program, run with env's arguments
# ENV in the scratch folder where it may leave a core, ends within SECONDS
# with exit code 1 and one line on standard error that holds TEXT (any line
# if TEXT is empty), writes nothing on standard output and leaves no core.
# Fails when a check did.
refuses() {
  local name="$1" seconds="$2" text="$3" before="$failures"
  shift 3
  (cd "$work" && ulimit -c unlimited && env "$@" timeout "$seconds" "$vantrel" > "$work/out" 2> "$work/err")
  local rc=$?
  cat "$work/err"
  [[ "$rc" == 1 ]] || fail "$name: exit code $rc, not 1 (124: still waiting after $seconds s)"
  [[ "$(wc -l < "$work/err")" == 1 ]] || fail "$name: not exactly one line on standard error"
  [[ -z "$text" ]] || grep -qF "$text" "$work/err" || fail "$name: the line does not say '$text'"
  [[ ! -s "$work/out" ]] || fail "$name: wrote to standard output"
  compgen -G "$work/core*" > /dev/null && fail "$name: left a core file"
  ((failures == before))
}

# close_until_ended NAME WINDOW PID: asks WINDOW to close (with
# `close_window`) until process PID has ended, 20 times at the most, a
# second apart: under load Qt's xcb plugin may drop a request. Sets rc to
# the exit code; fails, and kills the program, if it still runs.
close_until_ended() {
  local name="$1" window="$2" pid="$3"
  for _ in $(seq 20); do
    "$close_window" "$window"
    wait_for_end 1 "$pid" && break
  done
  running "$pid" && { fail "$name: still running after 20 close requests"; kill -9 "$pid"; }
  wait "$pid"
  rc=$?
}
