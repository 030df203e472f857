#!/usr/bin/env bash
# Data races of the real program's start-up, a press of Calculate and the
# close, under valgrind's helgrind on a private Xvfb. Prints helgrind's
# summary, how many races touch the locale, and each race whose access is in
# the program's own code (app/, ui/, calc/, numtext/); exits 1 when there is
# one. HELGRIND_LOG=FILE keeps the whole log.
# By hand, not under CTest: it takes a minute or two.
# Usage: tests/smoke/races.sh VANTREL CLOSE_WINDOW
# HELGRIND_OPTIONS adds options (--default-suppressions=no shows the races
# inside the C library that helgrind hides by default).
set -uo pipefail
vantrel="$1"; close_window="$2"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$root/tests/support/private-display.sh"
private_session
start_private_display "$work" || exit 1

# Under a German locale, so that the application object's setlocale changes
# the decimal separator that a parse on another thread might read.
mkdir "$work/locales"
localedef -i de_DE -f UTF-8 "$work/locales/de_DE.UTF-8" 2> /dev/null ||
    { echo "localedef cannot make de_DE.UTF-8"; exit 1; }
LOCPATH="$work/locales" LC_ALL=de_DE.UTF-8 valgrind --tool=helgrind ${HELGRIND_OPTIONS:-} --log-file="$work/helgrind.log" --num-callers=40 --fullpath-after="$root/" \
    "$vantrel" > "$work/out" 2>&1 &
pid=$!
pids+=("$pid")
wait_for_window 300 "$pid" || { echo "no window within 300 s"; cat "$work/out"; exit 1; }
window="$wid"
width="$(xwininfo -id "$window" | awk '/Width:/ {print $2}')"
# BitBtn1 (Calculate); the first press on the initial entries shows a box,
# which Return closes.
xdotool mousemove --window "$window" $((620 * width / 741)) $((117 * width / 741)) click 1
sleep 5
xdotool key Return
for _ in $(seq 60); do
    running "$pid" || break
    "$close_window" "$window" 2> /dev/null
    wait_for_end 1 "$pid" && break
done
wait "$pid"
echo "exit code $?"
grep -E 'ERROR SUMMARY|Possible data race' "$work/helgrind.log" | sort | uniq -c
# Helgrind opens each report with a line of dashes; a race report holds
# two accesses, each with its stack. One whose accessing frame (the top of
# either stack) is the program's own code is shown; those about the locale
# are counted.
awk '/^==[0-9]+== -----/ { flush(); report = ""; next }
     { report = report $0 "\n" }
     /Possible data race|This conflicts with/ { top = 1; next }
     top && /^==[0-9]+==  +at 0x/ { top = 0
         if ($0 ~ /[( ](app|ui|calc|numtext)\/[A-Za-z\/]+\.(cpp|h):[0-9]+/) mine = 1 }
     function flush() {
         if (report ~ /Possible data race/) {
             if (mine) { printf "%s", report; own++ }
             if (report ~ /setlocale|localeconv|FcStrtod|strtod|_nl_global_locale/) locale++
         }
         mine = 0; top = 0
     }
     END { flush()
           print (locale + 0) " race reports on the locale"
           print (own + 0) " race reports whose access is in the program'"'"'s own code"
           exit own > 0 }' \
    "$work/helgrind.log"
status=$?
[[ -z "${HELGRIND_LOG:-}" ]] || cp "$work/helgrind.log" "$HELGRIND_LOG"
exit "$status"
