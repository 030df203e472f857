/*
 * Runs one press, from entry texts to boxes and results. The public overloads all end in
 * pressInto, which parses the 17 entries in order, calculates, and then either formats the results
 * or hands over the numbers. An Exception on the way becomes an error box after any domain error
 * boxes, and the result texts are emptied.
 */
#include "press/Press.h"

#include "arith/SquareRoot.h"
#include "calc/CalculateConverter.h"
#include "calc/ConverterQuantities.h"
#include "errors/Exceptions.h"
#include "numtext/EntryRule.h"
#include "numtext/ResultRule.h"
#include "press/ErrorBoxText.h"

#include <cstddef>

namespace vantrel {
namespace {

static_assert(kInputQuantities.size() == 17);
// pressInto indexes kResultQuantities by the size of the result texts, so the two must agree.
static_assert(std::tuple_size_v<decltype(PressOutcome::results)> == kResultQuantities.size());

// Writes the boxes of one press into `boxes`, reusing the texts of the boxes
// an earlier press left there.
class BoxWriter {
public:
    explicit BoxWriter(std::vector<PressBox>& boxes) : boxes_(boxes) {}
    // Drops what an earlier press left beyond this one's boxes: three then and one now leaves one.
    ~BoxWriter() { boxes_.resize(count_); }
    BoxWriter(const BoxWriter&) = delete;
    BoxWriter& operator=(const BoxWriter&) = delete;

    // A reused box still holds its old text, so the caller must assign it; the reference holds
    // only until the next add, which may reallocate the vector.
    std::string& add(PressBoxKind kind) {
        if (count_ == boxes_.size())
            boxes_.push_back({kind, {}});
        PressBox& box = boxes_[count_++];
        box.kind = kind;
        return box.text;
    }

    void addDomainErrors(const DomainErrorSteps& steps) {
        for (std::size_t i = 0; i < steps.steps().size(); ++i)
            add(PressBoxKind::DomainError).assign(kSqrtDomainErrorText);
    }

private:
    std::vector<PressBox>& boxes_;
    std::size_t count_ = 0;
};

} // namespace

namespace {

// With `stored` null the results go out as texts, otherwise as numbers with the texts emptied.
// `stored` is written only after the calculation returns, so a failed press leaves it untouched.
void pressInto(std::span<const std::string_view, 17> entries, char separator, PressOutcome& out,
               ConverterResults* stored) {
    out.changesResults = false;
    BoxWriter boxes(out.boxes);
    // Declared outside the try, so that the catch can still read the steps recorded before the
    // throw.
    DomainErrorSteps domainErrors;
    try {
        // Each number is stored before the next text is looked at, so an
        // overflow is reported ahead of a bad text in a later field.
        ConverterInputs inputs{};
        for (std::size_t k = 0; k < entries.size(); ++k)
            inputs.*kInputQuantities[k].member = parseEntrySingle(entries[k], separator);

        const ConverterResults results = calculateConverter(inputs, domainErrors);

        boxes.addDomainErrors(domainErrors);
        if (stored) {
            *stored = results;
            for (std::string& text : out.results)
                text.clear();
        } else {
            for (std::size_t k = 0; k < out.results.size(); ++k) {
                const ResultQuantity& quantity = kResultQuantities[k];
                formatResultText(results.*quantity.member, quantity.decimals, separator,
                                 out.results[k]);
            }
        }
        out.changesResults = true;
    } catch (const Exception& error) {
        // The domain errors met before the fault were shown before it.
        boxes.addDomainErrors(domainErrors);
        assignErrorBoxText(boxes.add(PressBoxKind::Error), error.message());
        for (std::string& text : out.results)
            text.clear();
    }
}

} // namespace

void press(std::span<const std::string_view, 17> entries, char separator, PressOutcome& out) {
    pressInto(entries, separator, out, nullptr);
}

void press(std::span<const std::string_view, 17> entries, char separator, PressOutcome& out,
           ConverterResults& stored) {
    pressInto(entries, separator, out, &stored);
}

PressOutcome press(std::span<const std::string_view, 17> entries, char separator) {
    PressOutcome outcome;
    press(entries, separator, outcome);
    return outcome;
}

} // namespace vantrel
