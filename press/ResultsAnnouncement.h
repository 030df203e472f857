#pragma once

#include <array>
#include <string>

namespace vantrel {

// What a screen reader is told after a press that changed the results:
// "New results: 12.00 W, 1.30 A, ..." with each label text, L1 first, and the
// unit its caption names. Values and units only, so that the whole is heard in
// seconds; each caption stays beside its value for review and Tab.
std::string resultsAnnouncement(const std::array<std::string, 12>& labelTexts);

} // namespace vantrel
