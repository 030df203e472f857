# Sourced by the screenshot tests: find the program's window, photograph its
# client area and check colours at points of it. Expects `out` (the output
# folder) and a `fail` function.

# Sets `wid` to the visible window titled Vantrel.
find_vantrel_window() {
  wid=""
  for _ in $(seq 100); do
    wid="$(xdotool search --onlyvisible --name '^Vantrel$' 2>/dev/null | head -n1 || true)"
    [[ -n "$wid" ]] && break
    sleep 0.1
  done
  [[ -n "$wid" ]] || fail "no window titled Vantrel"
}

# Sets `info` to xwininfo's report and width, height, left, top from it.
read_client_geometry() {
  info="$(xwininfo -id "$wid")"
  echo "$info" > "$out/xwininfo.txt"
  width="$(client_field 'Width')"
  height="$(client_field 'Height')"
  left="$(client_field 'Absolute upper-left X')"
  top="$(client_field 'Absolute upper-left Y')"
}
client_field() { awk -F: -v k="$1" '$1 ~ k {gsub(/ /, "", $2); print $2}' <<<"$info"; }

# The client area, 741 x 501 at left,top, into $out/client.png.
photograph_client() {
  import -window root "$out/screen.png"
  convert "$out/screen.png" -crop "741x501+$left+$top" +repage "$out/client.png"
}

# Photographs until the Exit glyph's gold shows on its button: the button is
# the last control created, so the first frame is then complete.
photograph_first_frame() {
  for _ in $(seq 50); do
    photograph_client
    [[ "$(pixel 577 220)" == 255,204,0 ]] && return
    sleep 0.2
  done
}

# Colour at a point of the client area, as r,g,b.
pixel() {
  convert "$out/client.png" -format "%[fx:int(255*p{$1,$2}.r+0.5)],%[fx:int(255*p{$1,$2}.g+0.5)],%[fx:int(255*p{$1,$2}.b+0.5)]" info:
}

# probe NAME X Y R,G,B: logs the colour found and fails on another.
probe() {
  local name="$1" x="$2" y="$3" want="$4" got
  got="$(pixel "$x" "$y")"
  echo "$name ($x,$y): $got" >> "$out/probes.txt"
  [[ "$got" == "$want" ]] || fail "$name at $x,$y is $got, not $want"
}
