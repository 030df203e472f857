// Prints, for each corpus of the differential tests, how many cases it ran
// and one digest of every outcome: the calculation's faults, steps, domain
// reports and result bits, the entry rule's bits or rejection, the result
// rule's texts. Two builds whose extended arithmetic differs anywhere on
// these corpora print different lines; `--every-case` prints each outcome
// instead, to find the case.
//
// The designs come from the generator, whose aiming uses the platform's long
// double and mathematical library; `--save-designs FILE` writes them and
// `--designs FILE` reads them back, so that another platform computes the
// very same designs. A build without the generator's reference library (the
// WebAssembly one) reads them only.

#include "arith/BitCast.h"
#include "calc/ConverterQuantities.h"
#include "errors/Exceptions.h"
#include "numtext/EntryRule.h"
#include "numtext/ResultRule.h"
#include "tests/calc/differential/DesignGenerator.h"
#include "tests/numtext/EntryTextGenerator.h"
#include "tests/support/ExtendedBits.h"
#include "tests/support/ObservedCalculation.h"
#include "tests/support/SplitMix64.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#ifndef VANTREL_DIGEST_GENERATES_DESIGNS
// Set to 0, this removes the call of generateDesign before compilation, so such a build links
// without the generator.
#define VANTREL_DIGEST_GENERATES_DESIGNS 1
#endif

namespace vantrel::test {
namespace {

// Gathers the outcomes of one corpus and prints its line when it goes out of scope, so the block
// around a Digest marks where the corpus begins and ends. Order matters as well as content, since
// each byte is mixed into the hash left by those before it.
class Digest {
public:
    Digest(const char* name, bool everyCase) : name_(name), everyCase_(everyCase) {}
    ~Digest() {
        if (!everyCase_)
            std::printf("%-22s %8ld cases  %016" PRIX64 "\n", name_, cases_, hash_);
    }
    // A copy would print the same corpus a second time when destroyed.
    Digest(const Digest&) = delete;
    Digest& operator=(const Digest&) = delete;

    void add(const std::string& outcome) {
        ++cases_;
        if (everyCase_) {
            // Cases are numbered from 1, so the design with index 0 appears here as case 1.
            std::printf("%s %ld: %s\n", name_, cases_, outcome.c_str());
            return;
        }
        // FNV-1a, over the outcome and its end.
        for (const char c : outcome + '\n') {
            // Plain char is signed on some platforms. Without the cast a byte of 0x80 or more
            // would be sign-extended there, and equal texts would give different digests.
            hash_ ^= static_cast<unsigned char>(c);
            // Unsigned multiplication wraps modulo 2^64, which the hash relies on.
            hash_ *= 0x100000001B3;
        }
    }

private:
    // Not owned, so the text has to outlive the Digest, whose destructor still prints it.
    const char* name_;
    bool everyCase_;
    long cases_ = 0;
    std::uint64_t hash_ = 0xCBF29CE484222325;
};

std::string calculationOutcome(const ConverterInputs& inputs) {
    const Outcome outcome = observeCalculation(inputs);
    std::string text = faultName(outcome.fault);
    text += '@' + std::to_string(outcome.faultStep);
    for (const DomainReport& report : outcome.domainReports)
        text += " [" + std::to_string(report.step) + ' ' + report.text + ']';
    // A space, eight digits and the terminator take 10 of these 12 bytes.
    char bits[12];
    for (const std::uint32_t result : outcome.results) {
        std::snprintf(bits, sizeof bits, " %08" PRIX32, result);
        text += bits;
    }
    return text;
}

// A rejected text yields its error message, so the wording of rejections is part of the digest. An
// exception of another type is not caught here.
std::string entryOutcome(const std::string& text, char separator) {
    try {
        return toString(extendedBits(parseEntryText(text, separator)));
    } catch (const EConvertError& error) {
        return error.message();
    }
}

// The value's own bits come first, then four texts: no decimals with point and comma, then two
// decimals with point and comma.
std::string resultOutcome(Extended value) {
    std::string text = toString(extendedBits(value));
    for (const int decimals : {0, 2})
        for (const char separator : {'.', ','})
            text += ' ' + formatResultText(value, decimals, separator);
    return text;
}

// One design a line, each input as the hexadecimal bits of its single.
void writeDesign(std::ostream& out, const ConverterInputs& inputs) {
    char word[12];
    for (const InputQuantity& quantity : kInputQuantities) {
        // kInputQuantities sets the order of the words in a line, and readDesign walks the same
        // table. After a reordering, files saved earlier would fill the wrong members.
        std::snprintf(word, sizeof word, "%08" PRIX32 " ",
                      bitCast<std::uint32_t>(inputs.*quantity.member));
        out << word;
    }
    out << '\n';
}

// Returns false at the end of the file or on a word that is not a 32-bit hexadecimal number; the
// inputs may be partly filled by then.
bool readDesign(std::istream& in, ConverterInputs& inputs) {
    for (const InputQuantity& quantity : kInputQuantities) {
        std::uint32_t bits = 0;
        if (!(in >> std::hex >> bits))
            return false;
        // Going through the bits instead of decimal text brings negative zeros and subnormal
        // values back exactly.
        inputs.*quantity.member = bitCast<float>(bits);
    }
    return true;
}

} // namespace
} // namespace vantrel::test

int main(int argc, char** argv) {
    using namespace vantrel;
    using namespace vantrel::test;
    bool everyCase = false;
    const char* designsFrom = nullptr;
    const char* designsTo = nullptr;
    for (int i = 1; i < argc; ++i) {
        // An option that needs a file name but comes last matches no branch before the usage
        // message, so it ends the program with status 2.
        if (std::strcmp(argv[i], "--every-case") == 0)
            everyCase = true;
        else if (std::strcmp(argv[i], "--designs") == 0 && i + 1 < argc)
            designsFrom = argv[++i];
        else if (std::strcmp(argv[i], "--save-designs") == 0 && i + 1 < argc)
            designsTo = argv[++i];
        else {
            std::cerr << "usage: " << argv[0]
                      << " [--every-case] [--designs FILE | --save-designs FILE]\n";
            return 2;
        }
    }
    std::ifstream savedDesigns;
    std::ofstream newDesigns;
    if (designsFrom) {
        savedDesigns.open(designsFrom);
        if (!savedDesigns) {
            std::cerr << "cannot read " << designsFrom << '\n';
            return 2;
        }
    }
    if (designsTo)
        newDesigns.open(designsTo);
    // Without this check such a build would run every design with all inputs zero.
    if (!VANTREL_DIGEST_GENERATES_DESIGNS && !designsFrom) {
        std::cerr << argv[0] << ": this build reads its designs: --designs FILE\n";
        return 2;
    }

    // The families, seeds and counts of the calculation's differential test.
    const struct {
        DesignFamily family;
        std::uint64_t seed;
        int cases;
    } runs[] = {{DesignFamily::realistic, 0x5EED0001, 25000},
                {DesignFamily::specialValues, 0x5EED0002, 25000},
                {DesignFamily::wideRange, 0x5EED0003, 20000},
                {DesignFamily::nearThresholds, 0x5EED0004, 20000},
                {DesignFamily::notANumber, 0x5EED0005, 15000}};
    // A saved file carries no family marks, only 105,000 designs in a row. The order and counts of
    // the runs must be the same when it is read as when it was written.
    for (const auto& run : runs) {
        // Declared before the Digest, and so destroyed after it, because the Digest keeps only a
        // pointer to these characters.
        const std::string name = "designs " + std::string(familyName(run.family));
        Digest digest(name.c_str(), everyCase);
        for (int index = 0; index < run.cases; ++index) {
            ConverterInputs inputs{};
            if (designsFrom) {
                if (!readDesign(savedDesigns, inputs)) {
                    std::cerr << "too few designs in " << designsFrom << '\n';
                    return 2;
                }
            } else {
#if VANTREL_DIGEST_GENERATES_DESIGNS
                inputs = generateDesign(run.family, run.seed, static_cast<std::uint64_t>(index));
#endif
            }
            if (designsTo)
                writeDesign(newDesigns, inputs);
            digest.add(calculationOutcome(inputs));
        }
    }

    for (const char separator : {'.', ','}) {
        Digest digest(separator == '.' ? "entry texts point" : "entry texts comma", everyCase);
        // Each separator gets a fresh generator with its own seed, so the comma texts do not
        // depend on how many point texts were drawn.
        EntryTextGenerator generator(separator == '.' ? 0xE0701 : 0xE0702, separator);
        for (int i = 0; i < 60000; ++i) {
            const std::string text = generator.next();
            digest.add(text + " -> " + entryOutcome(text, separator));
        }
    }
    {
        Digest digest("entry scales", everyCase);
        // Four digit strings with 9999 scales and 140 runs of zeros each make 40,556 cases.
        for (const char* digits : {"1", "7", "12345678901234567890", "99999999999999999999999"}) {
            for (int scale = -4999; scale <= 4999; ++scale)
                digest.add(entryOutcome(std::string(digits) + "E" + std::to_string(scale), '.'));
            // The zeros push the value below what the exponent alone gives: for "1", one zero
            // makes 0.01E-4999, or 1E-5001, and 140 zeros make 1E-5140.
            for (int extra = 1; extra <= 140; ++extra)
                digest.add(entryOutcome("0." + std::string(static_cast<std::size_t>(extra), '0') +
                                            digits + "E-4999",
                                        '.'));
        }
    }

    // Shared by both result corpora, so changing the number of singles also changes every extended
    // value drawn after them.
    SplitMix64 random(0x7E57);
    {
        Digest digest("result singles", everyCase);
        // Each single is the low 32 bits of one draw, so infinities and NaNs can occur as well as
        // finite values.
        for (int i = 0; i < 200000; ++i)
            digest.add(resultOutcome(bitCast<float>(static_cast<std::uint32_t>(random.next()))));
    }
    {
        Digest digest("result extended", everyCase);
        for (int i = 0; i < 100000; ++i) {
            // The remainder stops at 0x7FFE, which leaves out the exponent that x87 keeps for
            // infinities and NaNs.
            const auto exponent = static_cast<std::uint16_t>(random.next() % 0x7FFF);
            // The x87 format stores its integer bit explicitly, and a normal value needs it set.
            std::uint64_t significand = random.next() | (std::uint64_t{1} << 63);
            // With exponent 0 the shift clears the integer bit and sets the one below it, which
            // makes the value subnormal.
            if (exponent == 0)
                significand >>= 1;
            // Exponent, significand and sign take three draws in this order; another order would
            // give other values from the same seed.
            digest.add(resultOutcome(
                extendedFromParts({(random.next() & 1) != 0, exponent, significand})));
        }
    }
    return 0;
}
