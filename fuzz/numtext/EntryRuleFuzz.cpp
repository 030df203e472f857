// Any bytes through the entry rule: a number or EConvertError quoting the
// text, the same outcome as the MPFR model, and the caller's x87 state kept;
// its stored single, read straight, the store of that number.
// The first byte chooses the separator, the rest is the text.

#include "numtext/EntryRule.h"

#include "arith/FloatEnvironment.h"
#include "arith/X87Environment.h"
#include "errors/Exceptions.h"
#include "tests/support/reference/EntryRuleReference.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace {

[[noreturn]] void fail(const char* what, std::string_view text) {
    std::fprintf(stderr, "entry rule: %s for the %zu-byte text:\n", what, text.size());
    for (const char c : text)
        std::fprintf(stderr, "%02X", static_cast<unsigned char>(c));
    std::fprintf(stderr, "\n");
    std::abort();
}

bool sameBits(long double a, long double b) {
    return std::memcmp(&a, &b, 10) == 0;
}

// A stored single's bits, or the message of what was raised on the way.
template <class Read> std::variant<std::uint32_t, std::string> storedBy(Read read) {
    try {
        const float stored = read();
        std::uint32_t bits = 0;
        std::memcpy(&bits, &stored, sizeof bits);
        return bits;
    } catch (const vantrel::Exception& error) {
        return error.message();
    }
}

char separatorFrom(std::uint8_t byte) {
    switch (byte % 4) {
    case 0:
        return '.';
    case 1:
        return ',';
    default:
        return static_cast<char>(byte >> 2);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const char separator = separatorFrom(data[0]);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::uint16_t controlWord = vantrel::x87ControlWord();
    const std::uint16_t flags = vantrel::x87StatusFlags();
    std::optional<long double> number;
    try {
        number = vantrel::parseEntryText(text, separator);
    } catch (const vantrel::EConvertError& error) {
        const std::string expected =
            "'" + std::string(text) + "' is not a valid floating point value";
        if (error.message() != expected)
            fail("wrong message", text);
    } catch (...) {
        fail("an error other than EConvertError", text);
    }
    if (vantrel::x87ControlWord() != controlWord || vantrel::x87StatusFlags() != flags)
        fail("x87 state changed", text);

    const std::optional<long double> expected = vantrel::reference::entryRule(text, separator);
    if (number.has_value() != expected.has_value())
        fail(number ? "accepted, the model rejects" : "rejected, the model accepts", text);
    if (number && !sameBits(*number, *expected))
        fail("other bits than the model", text);

    if (storedBy([&] { return vantrel::parseEntrySingle(text, separator); }) !=
        storedBy([&] { return vantrel::storeSingle(vantrel::parseEntryText(text, separator)); }))
        fail("another stored single than the store of the number", text);
    return 0;
}
