// The one table of options against what is made from it or written after
// it: --help, the manual page and the bash completion.

#include "sweep/OptionTable.h"
#include "calc/ConverterQuantities.h"
#include "sweep/Options.h"
#include "tests/sweep/SweepRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <set>
#include <string>

namespace vantrel::test {
namespace {

using sweep::kOptions;
using sweep::OptionSpec;

// Collects what the pattern's first group captures, not the whole match, so a pattern can demand
// context such as dashes or a bracket and still yield the bare name. The set folds repeats: an
// option mentioned five times counts once.
std::set<std::string> matches(const std::string& text, const std::string& pattern) {
    std::set<std::string> found;
    // A named object because the iterators keep a pointer to the expression while they run.
    const std::regex expression(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), expression);
         it != std::sregex_iterator(); ++it)
        found.insert((*it)[1]);
    return found;
}

std::set<std::string> longNames() {
    std::set<std::string> names;
    for (const OptionSpec& row : kOptions)
        names.insert(std::string(row.name));
    return names;
}

std::set<std::string> shortNames() {
    std::set<std::string> names;
    for (const OptionSpec& row : kOptions) {
        // A zero shortName marks an option with a long form only. Unchecked, it would add a string
        // of one NUL that no text matches.
        if (row.shortName)
            names.insert(std::string(1, row.shortName));
    }
    return names;
}

template <typename Quantities> std::set<std::string> namesOf(const Quantities& quantities) {
    std::set<std::string> names;
    for (const auto& quantity : quantities)
        names.insert(std::string(quantity.name));
    return names;
}

TEST(OptionTable, HelpListsEveryOptionWithItsArgument) {
    const std::string help = sweep::helpText();
    for (const OptionSpec& row : kOptions) {
        std::string usage = "--" + std::string(row.name);
        // An empty argument marks a plain switch, whose usage is just the dashes and the name.
        if (!row.argument.empty())
            usage += "=" + std::string(row.argument);
        EXPECT_NE(help.find(usage), std::string::npos) << usage;
        if (row.shortName) {
            EXPECT_NE(help.find(std::string{'-', row.shortName, ','}), std::string::npos);
        }
    }
    const SweepRun run = runSweepOn({"--help"});
    EXPECT_EQ(run.status, 0);
    // Equality with helpText() carries the checks above over to what the program really prints.
    EXPECT_EQ(run.out, help);
    EXPECT_TRUE(run.out.starts_with("Usage: vantrel-sweep [OPTION]... [FILE]...\n"));
}

TEST(OptionTable, VersionFirstLineNamesProgramPackageAndVersion) {
    const SweepRun run = runSweepOn({"--version", "--frobnicate-not-reached"});
    EXPECT_EQ(run.status, 2) << "an unknown option is refused even beside --version";
    const SweepRun version = runSweepOn({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with("vantrel-sweep (Vantrel) " VANTREL_VERSION "\n"))
        << version.out;
}

TEST(OptionTable, ManualPageDescribesExactlyTheOptions) {
    const std::string manual = readFile(VANTREL_SWEEP_MANUAL);
    ASSERT_FALSE(manual.empty());
    // The page's source writes each hyphen as \-, so \-\-decimal\-separator is captured as
    // decimal\-separator. A plain hyphen would end the capture early, at "decimal".
    EXPECT_EQ(matches(manual, R"(\\-\\-([a-z]+(?:\\-[a-z]+)*))").size(), longNames().size());
    std::set<std::string> described;
    // The captured names still hold the escapes; they are turned back into plain hyphens before
    // the comparison with the table.
    for (std::string name : matches(manual, R"(\\-\\-([a-z]+(?:\\-[a-z]+)*))"))
        described.insert(std::regex_replace(name, std::regex(R"(\\-)"), "-"));
    EXPECT_EQ(described, longNames());
    // Only a short option that opens a .BR line and is followed by a quoted part counts, so
    // mentions in running text are ignored.
    EXPECT_EQ(matches(manual, R"(\.BR \\-([a-zA-Z]) ")"), shortNames());
    for (const auto& name : namesOf(kInputQuantities))
        EXPECT_NE(manual.find(name), std::string::npos) << name;
    for (const auto& name : namesOf(kResultQuantities))
        EXPECT_NE(manual.find(name), std::string::npos) << name;
}

// The units come from the quantities' table: --help and the manual page
// give each name with the unit of its row.
TEST(OptionTable, HelpAndManualPageGiveEachQuantitysUnit) {
    const std::string help = sweep::helpText();
    const std::string manual = readFile(VANTREL_SWEEP_MANUAL);
    const auto check = [&](std::string_view name, std::string_view unit) {
        const std::string inHelp = std::string(name) + " [" + std::string(unit) + "]";
        EXPECT_NE(help.find(inHelp), std::string::npos) << inHelp;
        // The unit must fill the line after the name: the closing newline keeps "V" from being
        // satisfied by a longer unit that begins with V.
        const std::string inManual = ".B " + std::string(name) + "\n" + std::string(unit) + "\n";
        EXPECT_NE(manual.find(inManual), std::string::npos) << inManual;
    };
    for (const InputQuantity& quantity : kInputQuantities)
        check(quantity.name, quantity.unit);
    for (const ResultQuantity& quantity : kResultQuantities)
        check(quantity.name, quantity.unit);
}

TEST(OptionTable, CompletionOffersExactlyTheOptionsAndNames) {
    const std::string completion = readFile(VANTREL_SWEEP_COMPLETION);
    ASSERT_FALSE(completion.empty());
    // The character before the two dashes may be neither a dash nor a word character, so dashes
    // inside a longer word are not taken for an option.
    EXPECT_EQ(matches(completion, R"((?:^|[^-\w])--([a-z]+(?:-[a-z]+)*))"), longNames());
    // Finds short options as alternatives of a case pattern: after white space or at a line's
    // start, and followed by | or a closing bracket.
    EXPECT_EQ(matches(completion, R"((?:^|\s)-([a-zA-Z])\s*[|)])"), shortNames());
    const auto words = [&](const std::string& variable) {
        const std::size_t start = completion.find(variable + "=\"");
        // The search starts past the variable's name, the equals sign and the opening quote, so it
        // finds the closing quote.
        const std::size_t end = completion.find('"', start + variable.size() + 2);
        return matches(completion.substr(start, end - start), R"(\b([a-zA-Z0-9]+)\b)");
    };
    std::set<std::string> quantities = words("quantities");
    // The text searched begins at the variable's own name, so quantities="a b" yields quantities,
    // a and b; the first is no quantity and is dropped.
    quantities.erase("quantities");
    EXPECT_EQ(quantities, namesOf(kInputQuantities));
    std::set<std::string> results = words("results");
    results.erase("results");
    EXPECT_EQ(results, namesOf(kResultQuantities));
}

// The completion itself, run by bash with the bash-completion helpers.
std::string complete(const std::string& words) {
    // The words are pasted unquoted into a bash array inside a single-quoted script: spaces
    // separate them, and they must hold no single quote. The last one is completed, with the
    // cursor at its end: "vantrel-sweep --format c" gives COMP_CWORD 2. Each reply is printed with
    // a space after it, and error output is merged in, so a complaint from bash shows up in the
    // comparison.
    const std::string command =
        // compopt works only inside a completion that bash itself started.
        "bash -c 'source /usr/share/bash-completion/bash_completion && compopt() { :; } && "
        "source " +
        std::string(VANTREL_SWEEP_COMPLETION) + " && COMP_WORDS=(" + words +
        ") && COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) && COMP_LINE=\"${COMP_WORDS[*]}\" && "
        "COMP_POINT=${#COMP_LINE} && { _vantrel_sweep; printf \"%s \" \"${COMPREPLY[@]}\"; }' "
        "2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    // This text equals no expected completion, so the calling test fails and shows it.
    if (!pipe)
        return "popen failed";
    std::string output;
    char buffer[4096];
    // The buffer has no terminating NUL, so the count read bounds each append; a count of zero
    // ends the loop.
    while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, got);
    ::pclose(pipe);
    return output;
}

TEST(OptionTable, CompletionCompletesQuantitiesFormatsAndResults) {
    // The script run by complete() sources this file first, so without it the test is skipped
    // rather than failed.
    if (readFile("/usr/share/bash-completion/bash_completion").empty())
        GTEST_SKIP() << "bash-completion is not installed";
    EXPECT_EQ(complete("vantrel-sweep --vary primaryT"), "primaryTurns= ");
    EXPECT_EQ(complete("vantrel-sweep --format c"), "csv ");
    // Only the part after the last comma is completed; the results before it come back unchanged
    // in the reply.
    EXPECT_EQ(complete("vantrel-sweep --y loadPower,computedF"), "loadPower,computedFrequency ");
    EXPECT_EQ(complete("vantrel-sweep --decimal-s"), "--decimal-separator ");
    EXPECT_EQ(complete("vantrel-sweep --values f"), "full ");
    EXPECT_EQ(complete("vantrel-sweep --output-d"), "--output-delimiter ");
}

} // namespace
} // namespace vantrel::test
