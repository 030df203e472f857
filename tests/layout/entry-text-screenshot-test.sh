#!/usr/bin/env bash
# Runs the real program on its own virtual X server under one Qt style
# (QT_STYLE_OVERRIDE; "default" for none), in the default colours or a dark
# KDE scheme, types the first worked design into the seventeen fields,
# photographs the window and checks with CHECKER that no field cuts its
# text. Usage: entry-text-screenshot-test.sh PROGRAM CHECKER OUTDIR
# default|Fusion|adwaita|adwaita-dark [dark]
set -euo pipefail
program="$1"
checker="$2"
style="$4"
scheme="${5:-light}"
source "$(dirname "${BASH_SOURCE[0]}")/../support/window-probes.sh"
begin_screenshot_test "$3"
if [[ "$style" == default ]]; then unset QT_STYLE_OVERRIDE; else export QT_STYLE_OVERRIDE="$style"; fi
if [[ "$scheme" == dark ]]; then use_dark_colour_scheme; fi
start_window_manager
start_program "$program"

design=(1 12 80 24 0.5 20 0.8 25 4 8 10 6 3 0.0025 5 0.3 100)
xdotool windowactivate --sync "$wid"
for value in "${design[@]}"; do
  type_text "$value"
  send_input key Tab
done
# Away from every control, so that no tooltip covers one; then until the
# last field shows its text.
send_input mousemove 1000 760
for _ in $(seq 50); do
  photograph_client
  "$checker" "$out/client.png" "${design[@]}" > "$out/entries.txt" 2>&1 && break
  sleep 0.2
done
cp "$out/client.png" "$out/entries.png"
cat "$out/entries.txt"
grep -q CUT "$out/entries.txt" && fail "under the $style style ($scheme) a field cuts its text (see entries.png)"
grep -c 'rows of ink' "$out/entries.txt" | grep -qx 17 || fail "the check did not measure 17 fields"

close_with_alt_f4
echo "ok: $style style ($scheme), 17 entry texts whole; picture in $out/entries.png"
