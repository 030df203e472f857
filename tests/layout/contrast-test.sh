#!/usr/bin/env bash
# Runs the real program on its own virtual X server under a dark KDE colour
# scheme (Breeze Dark, read by Qt's own KDE theme from kdeglobals), or under
# Qt's default colours, enters Example 1, presses Calculate, photographs the
# window and measures on its pixels the contrast of every caption, result
# and entry against its background: each must reach 4.5:1 (WCAG 2).
# Usage: contrast-test.sh PROGRAM OUTDIR dark|default
set -euo pipefail
program="$1"
scheme="$3"
source "$(dirname "${BASH_SOURCE[0]}")/../support/window-probes.sh"
begin_screenshot_test "$2"

if [[ "$scheme" == dark ]]; then use_dark_colour_scheme; fi
start_window_manager
start_program "$program"

# The scheme took: the button face is dark, not Qt's light grey.
face="$(pixel 543 140)"
echo "button face: $face" > "$out/contrast.txt"
IFS=, read -r r g b <<<"$face"
if [[ "$scheme" == dark ]] && ((r > 100 || g > 100 || b > 100)); then
  fail "the dark scheme did not take: button face $face"
fi

# Example 1, then Tab onto Calculate and press it with the space bar.
xdotool windowactivate --sync "$wid"
for value in 1 12 80 24 0.5 20 0.8 25 4 8 10 6 3 0.0025 5 0.3 100; do
  type_text "$value"
  send_input key Tab
done
send_input key space
# L1 has widened to its text.
wait_while_running "$program_pid" 5 client_shows 340 304 "$lime" || true
# Away from every control, so that no tooltip covers one.
send_input mousemove 1000 760
sleep 0.3
photograph_client

# How far the strip that starts at X,Y runs before the window's silver.
strip_end() {
  convert "$out/client.png" -crop "$((width - $1))x1+$1+$2" +repage -depth 8 txt:- |
    awk -v x0="$1" 'NR > 1 && !end && /\(192,192,192/ { split($1, a, ","); end = x0 + a[1] }
                    END { print end }'
}

# Lines "NAME|X Y W H BX BY": the text in rectangle X,Y,W,H on the colour at
# BX,BY.
areas="$out/areas.txt"
: > "$areas"
caption_tops=(48 64 80 96 112 128 144 160 176 192 208 224 240 256 272
              303 319 335 351 367 383 399 415 431 447 463 481)
for top in "${caption_tops[@]}"; do
  end="$(strip_end 8 "$top")"
  echo "caption at $top|8 $top $((end - 8)) 13 8 $top" >> "$areas"
done
echo "X between Edit11 and Edit12|395 210 9 13 395 210" >> "$areas"
echo "X between Edit12 and Edit13|451 210 9 13 451 210" >> "$areas"
for row in $(seq 0 11); do
  top=$((304 + 16 * row))
  end="$(strip_end 320 "$top")"
  echo "result at $top|320 $top $((end - 320)) 16 320 $top" >> "$areas"
done
# Entries: left, top, width, height; measured inside the sunken border, the
# background taken right of the text.
for field in 348,47,157,18 348,63,157,18 348,79,157,18 348,95,157,18 348,111,157,18 \
             348,127,157,18 348,143,157,18 348,159,157,18 348,175,157,18 348,192,157,17 \
             348,208,45,17 404,208,45,17 460,208,45,19 348,224,157,17 348,239,157,18 \
             348,255,157,18 348,270,157,19; do
  IFS=, read -r x y w h <<<"$field"
  echo "entry at $x,$y|$((x + 3)) $((y + 3)) $((w - 6)) $((h - 6)) $((x + w - 5)) $((y + h / 2))" \
    >> "$areas"
done

# For each area the WCAG contrast between its background and the pixel that
# stands out most from it (a glyph's core), in one pass over the picture.
convert "$out/client.png" -depth 8 txt:- | awk -v areas="$areas" '
  function lin(c) { c /= 255; return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ^ 2.4 }
  function ratio(a, b) { return a > b ? (a + 0.05) / (b + 0.05) : (b + 0.05) / (a + 0.05) }
  NR > 1 {
    split($1, at, /[,:]/); split($2, c, /[(),]/)
    lum[at[1] "," at[2]] = 0.2126 * lin(c[2]) + 0.7152 * lin(c[3]) + 0.0722 * lin(c[4])
  }
  END {
    lowest = 21; failed = 0
    while ((getline line < areas) > 0) {
      split(line, part, "|"); split(part[2], r, " ")
      bg = lum[r[5] "," r[6]]; best = 1
      for (y = r[2]; y < r[2] + r[4]; y++)
        for (x = r[1]; x < r[1] + r[3]; x++)
          if (ratio(lum[x "," y], bg) > best) best = ratio(lum[x "," y], bg)
      printf "%s: %.2f\n", part[1], best
      if (best < lowest) lowest = best
      if (best < 4.5) { failed++; printf "FAIL: %s: contrast %.2f, below 4.5\n", part[1], best > "/dev/stderr" }
    }
    printf "lowest %.2f\n", lowest
    exit failed > 0
  }' >> "$out/contrast.txt" || fail "text below 4.5:1 under the $scheme scheme"

close_with_alt_f4
echo "ok: $scheme scheme, $(grep -c ': [0-9.]*$' "$out/contrast.txt") texts," \
  "$(tail -n1 "$out/contrast.txt") contrast"
