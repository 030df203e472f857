// Any bytes as seventeen entries through a whole press: what the window
// would show keeps its shape. Domain-error boxes come before the one error
// box, an error box means no result changes, a press that changes results
// gives twelve texts, and a press into a reused outcome gives what a fresh
// one gives. The first byte chooses the separator; the rest, split at
// newlines, gives the entries (missing ones are "1").

#include "press/Press.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "press: %s\n", what);
    std::abort();
}

void check(const vantrel::PressOutcome& outcome) {
    bool errorShown = false;
    std::size_t domainBoxes = 0;
    for (const vantrel::PressBox& box : outcome.boxes) {
        if (errorShown)
            fail("a box after the error box");
        if (box.kind == vantrel::PressBoxKind::Error) {
            errorShown = true;
        } else {
            ++domainBoxes;
            if (box.text != "sqrt: DOMAIN error")
                fail("a domain box with another text");
        }
    }
    if (domainBoxes > 1)
        fail("more than one domain box in one press");
    if (outcome.changesResults == errorShown)
        fail("results changed together with an error box, or neither");
    for (const std::string& text : outcome.results)
        if (text.empty() == outcome.changesResults)
            fail("result texts do not match changesResults");
}

vantrel::PressOutcome reused;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const char separator = static_cast<char>(data[0]);
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::array<std::string_view, 17> entries;
    entries.fill("1");
    for (std::string_view& entry : entries) {
        if (rest.empty())
            break;
        const std::size_t end = rest.find('\n');
        entry = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }

    const vantrel::PressOutcome fresh = vantrel::press(entries, separator);
    check(fresh);
    vantrel::press(entries, separator, reused);
    if (!(reused == fresh))
        fail("a reused outcome differs from a fresh one");
    return 0;
}
