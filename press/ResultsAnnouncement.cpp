/*
 * Joins the label texts, unchanged, with their units into one sentence.
 */
#include "press/ResultsAnnouncement.h"

#include "calc/ConverterQuantities.h"

namespace vantrel {

std::string resultsAnnouncement(const std::array<std::string, 12>& labelTexts) {
    std::string message = "New results: ";
    for (std::size_t k = 0; k < labelTexts.size(); ++k) {
        if (k)
            message += ", ";
        message += labelTexts[k];
        message += ' ';
        // Text and unit pair by index alone, so kResultQuantities must keep the labels' order.
        message += captionUnit(kResultQuantities[k]);
    }
    message += '.';
    return message;
}

} // namespace vantrel
