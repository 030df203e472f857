// Calculate under a locale whose decimal separator is "," (CTest runs this
// program with LC_ALL=de_DE.UTF-8).

#include "CommandFixture.h"

#include "ui/ConverterUnit.h"
#include "ui/DecimalSeparator.h"

namespace {

// The commands run against the real window here, with the locale taken from the environment
// instead of being set by the tests.
class CommaLocale : public CommandTest {};

// Works on its own copy and returns it; the field numbers stay as they are and only the texts
// change, "0.5" to "0,5" for example.
std::vector<Entry> withCommas(std::vector<Entry> entries) {
    for (auto& entry : entries)
        entry.second.replace('.', ',');
    return entries;
}

TEST_F(CommaLocale, SeparatorComesFromTheLocale) {
    EXPECT_EQ(vantrel::decimalSeparator(), ',');
}

TEST_F(CommaLocale, EntriesTakeCommaAndResultsShowIt) {
    typeAll(withCommas(example1Entries()));
    pressCalculate();
    EXPECT_TRUE(recorder.boxes().empty());
    EXPECT_EQ(resultTexts(), QStringList({"12,00", "1,30", "0,13", "250,61", "2,51", "6,00",
                                          "20,49", "1400", "1,60", "0,80", "180,36", "10,84"}));
}

TEST_F(CommaLocale, PointIsNotTheSeparator) {
    typeAll(withCommas(example1Entries()));
    // Typed after the rest, so this is the one entry left with a point. Refusing it leaves all
    // twelve results empty.
    type(5, "0.5");
    pressCalculate();
    ASSERT_EQ(recorder.boxes().size(), 1u);
    EXPECT_EQ(recorder.boxes().front().text, "'0.5' is not a valid floating point value.");
    EXPECT_EQ(resultTexts(), QStringList(12, QString()));
}

} // namespace
