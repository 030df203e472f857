#pragma once

// One press of Calculate as the window shows it, without the window: the
// seventeen entry texts through the entry rule into single precision, the
// calculation, the twelve results through the result rule, and the boxes
// shown on the way. Standard library only, no Qt.

#include "calc/ConverterResults.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// One box the window would show for a press, in the order shown.
enum class PressBoxKind {
    DomainError, // the square root's own box: "sqrt: DOMAIN error"
    Error,       // the application's error box: the exception's message plus its full stop
};
struct PressBox {
    PressBoxKind kind;
    std::string text; // exactly the box's text, e.g. "Floating point division by zero."
    bool operator==(const PressBox&) const = default;
};

// What one press of Calculate shows.
struct PressOutcome {
    std::vector<PressBox> boxes; // in order; empty when no box is shown
    bool changesResults = false; // false: the labels keep what they showed
    std::array<std::string, 12>
        results; // the twelve label texts, L1 first (valid when changesResults)
    bool operator==(const PressOutcome&) const = default;
};

// A whole press: the seventeen entry texts (UTF-8, Edit1 first, as the fields
// hold them) and the decimal separator in; what the window would show out.
//
// Each entry's number is stored in single precision before the next text is
// read, so an overflow in one field is reported ahead of a bad text in a
// later one. The first rejected text or overflow ends the press with one
// error box; so does a fault of the calculation, after the domain-error
// boxes of the steps before it. A press that gets through the calculation
// changes all twelve results, NAN included, after any domain-error box.
//
// `out` is overwritten and its storage reused, so a loop over many presses
// allocates nothing in the steady state (a press that shows a box may).
// Where no result changes, `out.results` are empty. Thread-safe: no global
// state. Errors other than those of the program's own family (running out of
// memory) are not caught.
void press(std::span<const std::string_view, 17> entries, char separator, PressOutcome& out);
// As above, with the twelve results as stored in single precision (the
// values the labels round) into `stored` instead of their texts, for a
// caller that writes them itself: `out.results` are left empty, `stored` is
// set only when out.changesResults.
void press(std::span<const std::string_view, 17> entries, char separator, PressOutcome& out,
           ConverterResults& stored);
PressOutcome press(std::span<const std::string_view, 17> entries, char separator);

} // namespace vantrel
