#include "numtext/EntryRule.h"

#include "arith/X87Environment.h"
#include "errors/Exceptions.h"
#include "tests/support/ExtendedBits.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <ostream>
#include <string>

namespace vantrel {
namespace {

using test::extendedBits;
using test::toString;

// Texts whose conversion raises inexact, underflow, denormal-operand and
// overflow conditions, accepted and rejected.
const char* const kTexts[] = {"0.0025",    "1E-4940", "1E-4951", "1E4932",
                              "1E4933",    "abc",     "1E-5000", "12345678901234567890123",
                              "4.9E-4951", "1.5"};

struct CallerState {
    const char* name;
    std::uint16_t controlWord;
    std::uint16_t flags;
};

void PrintTo(const CallerState& state, std::ostream* out) {
    *out << state.name;
}

class FaultState : public testing::TestWithParam<CallerState> {
protected:
    void TearDown() override {
        setX87StatusFlags(0);
        loadX87ControlWord(ExtendedPrecisionScope::kControlWord);
    }
};

// The caller's control word and flags come back unchanged, the number does
// not depend on them, and a control word that unmasks overflow does not trap
// on what the conversion raised.
TEST_P(FaultState, IsTheCallersAfterEveryText) {
    const CallerState& caller = GetParam();
    for (const char* text : kTexts) {
        SCOPED_TRACE(text);
        std::string expected = "rejected";
        try {
            expected = toString(extendedBits(parseEntryText(text, '.')));
        } catch (const EConvertError&) {
        }
        setX87StatusFlags(0);
        loadX87ControlWord(ExtendedPrecisionScope::kControlWord);
        setX87StatusFlags(caller.flags);
        loadX87ControlWord(caller.controlWord);
        // Reserved bits read back as the unit has them.
        const std::uint16_t callerControlWord = x87ControlWord();
        std::string got = "rejected";
        try {
            got = toString(extendedBits(parseEntryText(text, '.')));
        } catch (const EConvertError&) {
        }
        const std::uint16_t controlWord = x87ControlWord();
        const std::uint16_t flags = x87StatusFlags();
        const int fenvFlags = std::fetestexcept(FE_ALL_EXCEPT);
        setX87StatusFlags(0);
        loadX87ControlWord(ExtendedPrecisionScope::kControlWord);
        EXPECT_EQ(controlWord, callerControlWord);
        EXPECT_EQ(flags, caller.flags);
        EXPECT_EQ(fenvFlags, caller.flags & FE_ALL_EXCEPT);
        EXPECT_EQ(got, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Callers, FaultState,
    testing::Values(CallerState{"default", 0x037F, 0}, CallerState{"converter_unit", 0x1332, 0},
                    CallerState{"converter_unit_inexact_set", 0x1332, FE_INEXACT},
                    CallerState{"double_precision", 0x027F, 0},
                    CallerState{"single_precision_upward", 0x087F, 0},
                    CallerState{"toward_zero_with_flags", 0x0F7F, FE_INEXACT | FE_UNDERFLOW},
                    CallerState{"all_flags_set", 0x037F, 0x3F}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vantrel
