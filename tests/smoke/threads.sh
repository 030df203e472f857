#!/usr/bin/env bash
# The real program when threads cannot be started, on its own Xvfb.
#  - None of its own (the C++ library's thread starts fail, Qt's do not):
#    it starts without them, opens its window and ends with code 0 when the
#    window is closed.
#  - None at all (a limit of one process for its user): it does not abort;
#    like any Qt window under that limit it keeps running.
# Usage: threads.sh VANTREL CLOSE_WINDOW NO_PROGRAM_THREADS_LIBRARY
set -uo pipefail
vantrel="$1"; close_window="$2"; shim="$3"
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
chmod 755 "$work"
start_private_display "$work" || exit 1

echo "== no thread of its own"
(cd "$work" && ulimit -c unlimited && exec env LD_PRELOAD="$shim" "$vantrel") > "$work/out" 2>&1 &
pid=$!
pids+=("$pid")
if wait_for_window 20 "$pid"; then
    close_until_ended "no thread of its own" "$wid" "$pid"
else
    fail "no window titled Vantrel appeared"
    kill -9 "$pid"; wait "$pid"; rc=$?
fi
cat "$work/out"
[[ "$rc" == 0 ]] || fail "closing the window ended with $rc"
compgen -G "$work/core*" > /dev/null && fail "left a core file"

echo "== no thread at all"
# The limit is not enforced for root, so root runs the program as nobody.
run_as=()
limited="$vantrel"
if ((EUID == 0)); then
    run_as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    chown 65534 "$XDG_RUNTIME_DIR"
    # A copy that nobody may run, wherever the build lies.
    limited="$work/vantrel"
    cp "$vantrel" "$limited"
    chmod 755 "$limited"
fi
(cd "$work" && exec "${run_as[@]}" prlimit --nproc=1 "$limited") > "$work/out" 2>&1 &
pid=$!
pids+=("$pid")
# Qt reports each of its threads that fails; by then the program's own
# attempts are behind it.
thread_failures_reported() { (($(grep -c 'Thread creation error' "$work/out") >= 2)); }
wait_while_running "$pid" 20 thread_failures_reported
if running "$pid"; then
    kill "$pid"
else
    wait "$pid"
    fail "ended by itself with $? under the limit"
fi
wait "$pid" 2>/dev/null
cat "$work/out"
grep -q 'terminate called' "$work/out" && fail "an exception reached terminate"

end_checks "all thread checks passed"
