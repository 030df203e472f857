#!/usr/bin/env bash
# Photographs the real program twice, with the system's fonts and with a font
# configuration that hides the window's face, and fails unless both pictures
# are the same pixels: where the face is missing, the built-in copy must show.
# Usage: missing-face-screenshot-test.sh PROGRAM OUTDIR
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
program="$1"
out="$2"
mkdir -p "$out"

"$here/screenshot-test.sh" "$program" "$out/system"
FONTCONFIG_FILE="$here/without-freesans.conf" "$here/screenshot-test.sh" "$program" "$out/missing"
# Edit1 has the focus, and its text cursor, right of the selected "0", blinks:
# either picture may catch it on or off, so that column is left out.
for run in system missing; do
  convert "$out/$run/client.png" -fill black -draw "rectangle 356,49 358,63" "$out/$run/compared.png"
done
differing="$(compare -metric AE "$out/system/compared.png" "$out/missing/compared.png" null: 2>&1 || true)"
[[ "$differing" == 0 ]] || { echo "FAIL: $differing pixels differ without the system's face" >&2; exit 1; }
echo "ok: the same pixels without the system's face"
