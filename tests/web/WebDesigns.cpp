// Writes the designs the page's browser test types, with what the native
// press shows for each, as JSON: the first worked example, then the
// generated designs; for the "." and the "," separator, the
// seventeen texts, the boxes (kind and text, in order) and the twelve
// result texts when they change. The designs are the differential test's
// families, every fifth with an odd text in one or two fields.
//
//   vantrel_web_designs COUNT_PER_FAMILY > designs.json

#include "calc/ConverterQuantities.h"
#include "press/Press.h"
#include "press/ResultsAnnouncement.h"
#include "tests/calc/differential/DesignGenerator.h"
#include "tests/support/ExampleDesigns.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using vantrel::test::DesignFamily;

constexpr std::uint64_t kSeed = 0x3EB0'24;

// Texts the entry rule refuses or reads oddly and numbers beyond the single
// range, as the window agreement test uses them.
const std::vector<std::string> kOddTexts{
    "abc",   "",    " ",     "1,5",   "--5",  "E5",    "1E50000", "1E4933",
    " 1..5", "5\t", "\"7\"", "1 000", "1E39", "-1E39", "1E1000",  "3.4028236e38",
    "1E-50", "1E",  ".",     "+",     "½",    "٣"};

std::string json(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
}

// The text a user would type for a single, with this separator.
std::string typed(float value, char separator) {
    char text[40];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    std::string result = text;
    for (char& c : result)
        if (c == '.')
            c = separator;
    return result;
}

std::string outcomeJson(const std::array<std::string, 17>& texts, char separator);

// A design as typed with either separator, with the native outcomes.
std::string designJson(std::string_view family, const vantrel::ConverterInputs& design,
                       std::array<std::string, 17>* odd = nullptr) {
    std::array<std::string, 17> point;
    std::array<std::string, 17> decimalComma;
    for (std::size_t k = 0; k < 17; ++k) {
        const float value = design.*vantrel::kInputQuantities[k].member;
        point[k] = typed(value, '.');
        decimalComma[k] = typed(value, ',');
        if (odd && !(*odd)[k].empty())
            point[k] = decimalComma[k] = (*odd)[k] == "<empty>" ? "" : (*odd)[k];
    }
    return "{\"family\": " + json(family) + ", \"point\": " + outcomeJson(point, '.') +
           ", \"comma\": " + outcomeJson(decimalComma, ',') + "}";
}

std::string outcomeJson(const std::array<std::string, 17>& texts, char separator) {
    std::array<std::string_view, 17> entries;
    for (std::size_t k = 0; k < 17; ++k)
        entries[k] = texts[k];
    const vantrel::PressOutcome outcome = vantrel::press(entries, separator);
    std::string out = "{\"texts\": [";
    for (std::size_t k = 0; k < 17; ++k)
        out += (k ? ", " : "") + json(texts[k]);
    out += "], \"boxes\": [";
    for (std::size_t b = 0; b < outcome.boxes.size(); ++b)
        out += std::string(b ? ", " : "") + "[" +
               (outcome.boxes[b].kind == vantrel::PressBoxKind::DomainError ? "0" : "1") + ", " +
               json(outcome.boxes[b].text) + "]";
    out += "], \"results\": ";
    if (outcome.changesResults) {
        out += "[";
        for (std::size_t k = 0; k < 12; ++k)
            out += (k ? ", " : "") + json(outcome.results[k]);
        out += "], \"announcement\": " + json(vantrel::resultsAnnouncement(outcome.results));
    } else {
        out += "null, \"announcement\": null";
    }
    return out + "}";
}

} // namespace

int main(int argc, char** argv) {
    const long perFamily = argc == 2 ? std::strtol(argv[1], nullptr, 10) : 0;
    if (perFamily <= 0 || perFamily > 100000) {
        std::fprintf(stderr, "usage: %s COUNT_PER_FAMILY\n", argv[0]);
        return 2;
    }
    std::printf("{\"example\": %s,\n\"designs\": [",
                designJson("Example1", vantrel::test::kExample1).c_str());
    std::uint64_t oddPick = kSeed;
    const char* comma = "\n";
    for (const DesignFamily family :
         {DesignFamily::realistic, DesignFamily::specialValues, DesignFamily::wideRange,
          DesignFamily::nearThresholds, DesignFamily::notANumber}) {
        for (std::uint64_t i = 0; i < static_cast<std::uint64_t>(perFamily); ++i) {
            // Every fifth design gets an odd text in one or two fields.
            std::array<std::string, 17> odd;
            if (i % 5 == 4) {
                oddPick = oddPick * 6364136223846793005u + 1442695040888963407u;
                const auto pick = [](std::uint64_t bits) {
                    const std::string& text = kOddTexts[bits % kOddTexts.size()];
                    return text.empty() ? std::string("<empty>") : text;
                };
                odd[(oddPick >> 33) % 17] = pick(oddPick >> 40);
                if (oddPick & 1)
                    odd[(oddPick >> 20) % 17] = pick(oddPick >> 8);
            }
            std::printf("%s%s", comma,
                        designJson(vantrel::test::familyName(family),
                                   vantrel::test::generateDesign(family, kSeed, i), &odd)
                            .c_str());
            comma = ",\n";
        }
    }
    std::printf("\n]}\n");
    return 0;
}
