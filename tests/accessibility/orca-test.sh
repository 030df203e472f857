#!/usr/bin/env bash
# A blind user's session: the real program under the Orca screen reader,
# driven by the keyboard alone. Tabs through all seventeen fields and both
# buttons, reads a result row in flat review before and after Calculate,
# types the first worked design, presses Calculate, tabs through the values,
# then meets the error box and the square root's box. Each step names what
# Orca must say, in order; a step fails with what Orca said instead.
# Usage: orca-test.sh PROGRAM OUTDIR
set -euo pipefail
program="$1"
source "$(dirname "${BASH_SOURCE[0]}")/orca-session.sh"
begin_orca_session "$2"
start_program_and_orca "$program"

# Each field as Orca names it, and the worked design's text for it.
names=(
  "Current of the load, A"
  "Voltage of the load, V"
  "Supposed coefficient of efficiency converter, %"
  "Voltage, supplying converter G, V"
  "Voltage of the saturation each of transistor VT1, VT2, V"
  "h21e each of transistor VT1, VT2, once"
  "The voltage base-emitter open transistor VT1, VT2, V"
  "Givenned frequency of the transformation, kHz"
  "The amount whorl in base winding TV1 (w2 = w3), pieces."
  "Amount whorl in 1 winding TV1, pieces"
  "Standard size chosen as bases TV1 kernel, mm, outer diameter"
  "Standard size chosen as bases TV1 kernel, mm, inner diameter"
  "Standard size chosen as bases TV1 kernel, mm, height"
  "Absolute maximum magnetic permeability kernel TV1, Gn/m"
  "Dynamic resistance chain base-emitter each of VT1, VT2, Om"
  "Bm material of the basis kernel TV1, T"
  "Factor of the filling kernel TV1, %"
)
example1=(1 12 80 24 0.5 20 0.8 25 4 8 10 6 3 0.0025 5 0.3 100)

# The twelve results of the worked design, with their captions.
results=(
  "Power comsumed by load, W 12.00"
  "Maximum current collector VT1, VT2, A 1.30"
  "Minimum current of the base each for transistor VT1, VT2, A 0.13"
  "Inductance 1 windings of the transformer TV1, mkH 250.61"
  "Average length to power line kernel TV1, cm 2.51"
  "Section kernel TV1, square of the millimeter 6.00"
  "The number whorl 1 windings of the transformer TV1, pieces 20.49"
  "Resistance of the resistor R1, Ohm 1400"
  "Voltage on 1 winding TV1 (half of the range), V 1.60"
  "Voltage on winding 2, 3 transformer TV1, V 0.80"
  "Voltage on 2 winding of the transformer TV2, V 180.36"
  "Accounting frequency of the transformation, kHz 10.84"
)
# The same from a supply of 0.8 V, where a square root's
# argument is negative.
domain_results=(
  "Power comsumed by load, W 12.00"
  "Maximum current collector VT1, VT2, A -150.00"
  "Minimum current of the base each for transistor VT1, VT2, A NAN"
  "Inductance 1 windings of the transformer TV1, mkH NAN"
  "Average length to power line kernel TV1, cm 2.51"
  "Section kernel TV1, square of the millimeter 6.00"
  "The number whorl 1 windings of the transformer TV1, pieces NAN"
  "Resistance of the resistor R1, Ohm 1400"
  "Voltage on 1 winding TV1 (half of the range), V 1.60"
  "Voltage on winding 2, 3 transformer TV1, V 0.80"
  "Voltage on 2 winding of the transformer TV2, V NAN"
  "Accounting frequency of the transformation, kHz NAN"
)
# The notification of new results: each row's value and the unit that ends
# its caption, in order.
notice() {
  local text="notification New results:" row caption separator=" "
  for row in "$@"; do
    caption="${row% *}"
    text+="$separator${row##* } ${caption##*, }"
    separator=", "
  done
  echo "$text."
}
calculate_button="Calculate push button."
close_button="Close push button."
any_notice="notification*"
forbid=()

# Entering a field: its name and role, then its whole value, selected.
field() { echo "${names[$1]} text."; }

expect_after "the window opens" -- "Vantrel." "$(field 0)" "0 selected."
for k in $(seq 1 16); do
  expect_after "Tab to Edit$((k + 1)), empty" Tab -- "$(field "$k")" "0 selected."
done
expect_after "Tab to Calculate" Tab -- "$calculate_button"
expect_after "Tab to Close" Tab -- "$close_button"
expect_after "Tab back to Edit1" Tab -- "$(field 0)" "0 selected."

review_row "flat review of the first result row before Calculate" \
  "Power comsumed by load, W" "Power comsumed by load, W no result"
expect_after "leave flat review" KP_Subtract -- "Leaving flat review."

for k in $(seq 0 15); do
  expect_after "type ${example1[k]} into Edit$((k + 1)), Tab" "type:${example1[k]}" Tab -- \
    "$(field $((k + 1)))" "0 selected."
done
expect_after "type ${example1[16]} into Edit17, Tab" "type:${example1[16]}" Tab -- "$calculate_button"

expect_after "press Calculate" space -- "$(notice "${results[@]}")"
review_row "flat review of the first result row after Calculate" \
  "Power comsumed by load, W" "${results[0]}"
expect_after "leave flat review" KP_Subtract -- "Leaving flat review."

expect_after "Tab to Close" Tab -- "$close_button"
for k in $(seq 0 16); do
  expect_after "Tab to Edit$((k + 1)) holding ${example1[k]}" Tab -- \
    "$(field "$k")" "${example1[k]} selected."
done
expect_after "Tab to Calculate" Tab -- "$calculate_button"

# A rejected entry: the box is read whole, and nothing says that the
# results still shown are new.
expect_after "back to Edit17" shift+Tab -- "$(field 16)" "100 selected."
expect_after "type abc into Edit17, Tab" type:abc Tab -- "$calculate_button"
forbid=("$any_notice")
expect_after "press Calculate with abc in Edit17" space -- \
  "alert Vantrel." "'abc' is not a valid floating point value." "OK push button."
forbid=("$any_notice")
expect_after "close the box with Enter" Return -- "$calculate_button"
forbid=("$any_notice")
review_row "flat review of the first result row after the error" \
  "Power comsumed by load, W" "${results[0]}"
expect_after "leave flat review" KP_Subtract -- "Leaving flat review."

# A square root of a negative number: its own box, then the results with
# NAN, announced once the box is closed.
expect_after "back to Edit17" shift+Tab -- "$(field 16)" "abc selected."
expect_after "type 100 into Edit17, back to Edit4" type:100 \
  shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab \
  shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab -- "$(field 3)" "24 selected."
expect_after "type 0.8 into Edit4, Tab to Calculate" type:0.8 \
  Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab -- "$calculate_button"
forbid=("$any_notice")
expect_after "press Calculate with 0.8 in Edit4" space -- \
  "alert vantrel." "sqrt: DOMAIN error." "OK push button."
# The results are written once the box is closed, while the focus goes back
# to Calculate: either may be heard first.
expect_after "close the box with Enter" Return -- "$calculate_button"
expect_also "$(notice "${domain_results[@]}")"
review_row "flat review of the first result row after the square root's box" \
  "Maximum current collector VT1, VT2, A" "${domain_results[1]}"
check_forbidden

echo "ok: Orca said what each of $(grep -c '^step:' "$out/steps.txt") steps requires;" \
  "its log is $orca_log"
