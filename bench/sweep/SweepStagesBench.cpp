// What each stage of vantrel-sweep costs for one row of 17 columns in and 30
// out: reading the record, the entry rule, the calculation, the result rule,
// writing the fields; then the whole press and the whole block as one thread
// of the program runs them. Items per second are rows per second.
//
// Beside each number rule, yardsticks of the same work on the same fields:
// std::from_chars for the entry rule; std::to_chars fixed and a plain fixed
// formatter (scale, round, print the integer) for the result rule. Neither
// gives the rules' digits; they say how far from the plain tools each rule is.

#include "arith/FloatEnvironment.h"
#include "calc/CalculateConverter.h"
#include "calc/ConverterQuantities.h"
#include "errors/Exceptions.h"
#include "numtext/EntryRule.h"
#include "numtext/ResultRule.h"
#include "press/Press.h"
#include "sweep/Block.h"
#include "sweep/Options.h"
#include "sweep/RowPlan.h"
#include "sweep/TableFormat.h"
#include "tests/support/SplitMix64.h"

#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace vantrel;

constexpr std::size_t kRows = 4096; // one block of the program

// Both worked designs varied within a factor of two, four significant
// digits, as bench/sweep/make_table.py writes them.
const std::string& table() {
    // Built on the first call and then shared, so all benchmarks work on the same text and none
    // rebuilds it.
    static const std::string text = [] {
        constexpr std::array<double, 17> example1{1, 12, 80, 24, 0.5,    20, 0.8, 25, 4,
                                                  8, 10, 6,  3,  0.0025, 5,  0.3, 100};
        constexpr std::array<double, 17> example2{0.5, 24, 85, 310, 1.2,    15, 1.1,  30, 3,
                                                  10,  16, 10, 4.5, 0.0031, 2,  0.25, 90};
        // The fixed seed gives the same rows on every run, which keeps the figures comparable.
        test::SplitMix64 random(20261221);
        std::string rows;
        for (std::size_t r = 0; r < kRows; ++r) {
            const auto& base = random.next() & 1 ? example1 : example2;
            for (std::size_t k = 0; k < 17; ++k) {
                // The shift leaves 53 random bits, which 2^-53 turns into a number from 0 to just
                // below 1, so the scale runs from 0.5 to just below 1. An entry of 80 thus becomes
                // something between 40 and 80.
                const double scale = 0.5 + 0.5 * static_cast<double>(random.next() >> 11) * 0x1p-53;
                char field[32];
                // The values lie between 0.00125 (half of 0.0025) and 310, where %.4g writes plain
                // decimals without an exponent.
                std::snprintf(field, sizeof field, "%.4g", base[k] * scale);
                rows += field;
                rows += k < 16 ? '\t' : '\n';
            }
        }
        return rows;
    }();
    return text;
}

// Splits the table into rows of 17 strings of their own. The benchmarks call this before their
// timed loop, so that reading is not counted in the later stages.
std::vector<std::array<std::string, 17>> fields() {
    std::vector<std::array<std::string, 17>> all;
    std::string_view rest = table();
    std::vector<std::string_view> split;
    std::string scratch;
    while (!rest.empty()) {
        // The length has to take in the record's line end, since the next pass starts right after
        // it.
        const std::size_t length = *sweep::recordLength(sweep::TableFormat::tsv, rest, true);
        sweep::splitRecord(sweep::TableFormat::tsv, rest.substr(0, length), split, scratch);
        std::array<std::string, 17>& row = all.emplace_back();
        // Copied, because split holds only views and both it and scratch are used again for the
        // next record.
        for (std::size_t k = 0; k < 17; ++k)
            row[k] = split[k];
        rest.remove_prefix(length);
    }
    return all;
}

// As the press reads the entries: each straight to its stored single.
std::optional<ConverterInputs> inputsOf(const std::array<std::string, 17>& row) {
    // A rejected text throws, and the whole row then comes back empty rather than half filled.
    try {
        ConverterInputs inputs{};
        for (std::size_t k = 0; k < 17; ++k)
            inputs.*kInputQuantities[k].member = parseEntrySingle(row[k], '.');
        return inputs;
    } catch (const Exception&) {
        return std::nullopt;
    }
}

// The same through the extended number, then stored.
std::optional<ConverterInputs> inputsThroughExtended(const std::array<std::string, 17>& row) {
    // Differs from inputsOf only in the two calls per field, so the two benchmarks show what the
    // detour through the extended number costs.
    try {
        ConverterInputs inputs{};
        for (std::size_t k = 0; k < 17; ++k)
            inputs.*kInputQuantities[k].member = storeSingle(parseEntryText(row[k], '.'));
        return inputs;
    } catch (const Exception&) {
        return std::nullopt;
    }
}

void Reading(benchmark::State& state) {
    const std::string& text = table();
    // Both are kept across records and passes, so that their storage can be reused instead of
    // being allocated for each record.
    std::vector<std::string_view> split;
    std::string scratch;
    for (auto _ : state) {
        std::string_view rest = text;
        while (!rest.empty()) {
            const std::size_t length = *sweep::recordLength(sweep::TableFormat::tsv, rest, false);
            sweep::splitRecord(sweep::TableFormat::tsv, rest.substr(0, length), split, scratch);
            benchmark::DoNotOptimize(split.data());
            rest.remove_prefix(length);
        }
    }
    // One iteration reads the whole table, that is kRows records.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kRows));
}
BENCHMARK(Reading);

void EntryRule(benchmark::State& state) {
    const auto rows = fields();
    for (auto _ : state) {
        for (const auto& row : rows)
            benchmark::DoNotOptimize(inputsOf(row));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * rows.size()));
}
BENCHMARK(EntryRule);

void EntryRuleExtended(benchmark::State& state) {
    const auto rows = fields();
    for (auto _ : state) {
        for (const auto& row : rows)
            benchmark::DoNotOptimize(inputsThroughExtended(row));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * rows.size()));
}
BENCHMARK(EntryRuleExtended);

void EntryYardstickFromChars(benchmark::State& state) {
    const auto rows = fields();
    for (auto _ : state) {
        for (const auto& row : rows) {
            std::array<float, 17> numbers;
            for (std::size_t k = 0; k < 17; ++k) {
                // Stays 0 if from_chars finds no number; its error code is not looked at.
                double number = 0;
                std::from_chars(row[k].data(), row[k].data() + row[k].size(), number);
                // Rounded twice, first to a double and then to a float, which is one reason why
                // the result need not be the entry rule's.
                numbers[k] = static_cast<float>(number);
            }
            benchmark::DoNotOptimize(numbers);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * rows.size()));
}
BENCHMARK(EntryYardstickFromChars);

void Calculation(benchmark::State& state) {
    std::vector<ConverterInputs> designs;
    // Parsed ahead of the timed loop. The optional is used without a check, so every text of the
    // table must pass the entry rule.
    for (const auto& row : fields())
        designs.push_back(*inputsOf(row));
    DomainErrorSteps domainErrors;
    for (auto _ : state) {
        for (const ConverterInputs& design : designs) {
            // A design that ends in a fault stays in the run: the cost of its exception is part of
            // the figure and the row is counted.
            try {
                benchmark::DoNotOptimize(calculateConverter(design, domainErrors));
            } catch (const Exception&) {
            }
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * designs.size()));
}
BENCHMARK(Calculation);

// Calculates the results that the result rule and the writer are timed on. A row whose calculation
// throws is left out, so there may be fewer than kRows of them; users count by the size of what
// they get.
std::vector<ConverterResults> results() {
    std::vector<ConverterResults> all;
    DomainErrorSteps domainErrors;
    for (const auto& row : fields()) {
        try {
            all.push_back(calculateConverter(*inputsOf(row), domainErrors));
        } catch (const Exception&) {
        }
    }
    return all;
}

void ResultRule(benchmark::State& state) {
    const std::vector<ConverterResults> all = results();
    // Into texts kept from row to row, as the press writes them.
    std::array<std::string, 12> texts;
    for (auto _ : state) {
        for (const ConverterResults& row : all) {
            for (std::size_t k = 0; k < texts.size(); ++k) {
                formatResultText(row.*kResultQuantities[k].member, kResultQuantities[k].decimals,
                                 '.', texts[k]);
                benchmark::DoNotOptimize(texts[k].data());
            }
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * all.size()));
}
BENCHMARK(ResultRule);

// The twelve texts of a row one after the other into one buffer, as a writer
// that takes them straight from the rule would.
template <class Format> void writeResults(benchmark::State& state, Format format) {
    const std::vector<ConverterResults> all = results();
    // Each result has 48 characters: 47 for the text, the limit the to_chars calls here are given,
    // and one for the tab. The longest fixed text of a float with two decimals takes 43: a sign,
    // 39 digits, the point and two more digits.
    std::array<char, 12 * 48> row;
    for (auto _ : state) {
        for (const ConverterResults& results : all) {
            char* end = row.data();
            for (const ResultQuantity& quantity : kResultQuantities) {
                // The formatter returns the place just past its last character. The tab goes there
                // and the next text follows it, so no lengths are kept and no terminator is
                // needed.
                end = format(results.*quantity.member, quantity.decimals, end);
                *end++ = '\t';
            }
            benchmark::DoNotOptimize(row.data());
            benchmark::DoNotOptimize(end);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * all.size()));
}

void ResultRuleIntoBuffer(benchmark::State& state) {
    // Goes through the same loop as the two yardsticks below, so the three figures differ only by
    // the formatter.
    writeResults(state, [](float value, int decimals, char* out) {
        return writeResultText(value, decimals, '.', out);
    });
}
BENCHMARK(ResultRuleIntoBuffer);

void ResultYardstickToCharsFixed(benchmark::State& state) {
    writeResults(state, [](float value, int decimals, char* out) {
        // to_chars writes no terminating zero; ptr is the end of the text, as writeResults needs
        // it.
        return std::to_chars(out, out + 47, value, std::chars_format::fixed, decimals).ptr;
    });
}
BENCHMARK(ResultYardstickToCharsFixed);

// Scale by 10^decimals, round to an integer, print it with the point put in.
char* plainFixed(float value, int decimals, char* out) {
    // Indexed by the number of decimals, which must therefore be 0, 1 or 2.
    static constexpr double kScales[3] = {1, 10, 100};
    // The product is exact, since 24 bits of a float times 100 fit in the 53 of a double; only
    // nearbyint rounds. In the default mode it takes ties to even: 0.125 with two decimals gives
    // 12.5, then 12, and the text 0.12.
    const double scaled = std::nearbyint(static_cast<double>(value) * kScales[decimals]);
    // Written as a negated comparison so that a NaN, for which every comparison is false, also
    // goes to to_chars, together with the infinities and numbers too large for this method. What
    // remains fits a long long with ease.
    if (!(std::fabs(scaled) < 1e15))
        return std::to_chars(out, out + 47, value, std::chars_format::fixed, decimals).ptr;
    auto integer = static_cast<long long>(scaled);
    // The sign is taken from the rounded integer, so -0.004 with two decimals becomes 0 and is
    // written 0.00 without a minus.
    if (integer < 0) {
        *out++ = '-';
        integer = -integer;
    }
    char reversed[24];
    int length = 0;
    // Collects the digits from the last to the first. The loop goes on until there is one more
    // digit than decimals, so that a digit always stands before the point: 0.05 with two decimals
    // gives 5, 0, 0 and is written 0.05.
    do {
        reversed[length++] = static_cast<char>('0' + integer % 10);
        integer /= 10;
    } while (integer != 0 || length <= decimals);
    // The digits were stored backwards, so they are taken from the end; those left over once
    // length equals decimals belong after the point.
    while (length > decimals)
        *out++ = reversed[--length];
    if (decimals > 0) {
        *out++ = '.';
        while (length > 0)
            *out++ = reversed[--length];
    }
    return out;
}

void ResultYardstickPlainFixed(benchmark::State& state) {
    writeResults(state, plainFixed);
}
BENCHMARK(ResultYardstickPlainFixed);

void Writing(benchmark::State& state) {
    const auto rows = fields();
    std::vector<std::array<std::string, 12>> texts;
    for (const ConverterResults& row : results()) {
        std::array<std::string, 12>& line = texts.emplace_back();
        // The texts are made before the timed loop, which then measures nothing but the joining of
        // finished fields.
        for (std::size_t k = 0; k < 12; ++k)
            line[k] = formatResultText(row.*kResultQuantities[k].member,
                                       kResultQuantities[k].decimals, '.');
    }
    std::string out;
    for (auto _ : state) {
        // Emptied but not given back: after the first pass the buffer is normally large enough,
        // and growing it drops out of the figure.
        out.clear();
        // Bounded by texts, which can be shorter than rows because results() leaves out rows that
        // throw, but never longer. Both indexes so stay in range.
        for (std::size_t r = 0; r < texts.size(); ++r) {
            for (const std::string& field : rows[r]) {
                sweep::appendField(sweep::TableFormat::tsv, field, out);
                out.push_back('\t');
            }
            for (const std::string& field : texts[r]) {
                sweep::appendField(sweep::TableFormat::tsv, field, out);
                out.push_back('\t');
            }
            // The last of the 30 columns, after 17 entries and 12 results, each followed by a tab.
            out += "ok\n";
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * texts.size()));
}
BENCHMARK(Writing);

void WholePress(benchmark::State& state) {
    const auto rows = fields();
    // One outcome serves all rows, so that storage it holds can be reused from press to press.
    PressOutcome outcome;
    for (auto _ : state) {
        for (const auto& row : rows) {
            // The views point into the strings of rows, which must outlive the press. Setting them
            // up is part of the measured time.
            std::array<std::string_view, 17> entries;
            for (std::size_t k = 0; k < 17; ++k)
                entries[k] = row[k];
            press(std::span<const std::string_view, 17>(entries), '.', outcome);
            benchmark::DoNotOptimize(outcome.results.data());
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * rows.size()));
}
BENCHMARK(WholePress);

void WholeBlock(benchmark::State& state) {
    std::vector<std::string> header;
    // The header names the columns in the order of kInputQuantities, the same order in which
    // table() writes the fields.
    for (const InputQuantity& quantity : kInputQuantities)
        header.emplace_back(quantity.name);
    // Made once, outside the timed loop, so only the work on the block itself is measured.
    const sweep::RowPlan plan = sweep::makeRowPlan(sweep::Options{}, &header, "table", {});
    // The block is given the address of this string, so it has to live as long as the block does.
    const std::string name = "table";
    const std::string records = table();
    const sweep::Block block{records, sweep::TableFormat::tsv, &name, 2, 0, 1};
    sweep::BlockOutput out;
    for (auto _ : state) {
        sweep::processBlock(plan, block, out);
        benchmark::DoNotOptimize(out.rows.data());
    }
    // One iteration processes the full block of kRows rows.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kRows));
}
BENCHMARK(WholeBlock);

} // namespace
