// The press as the page's module calls it: plain C functions over the
// module's memory, so that the script only moves texts in and out. One
// press at a time per module instance (a page or a worker has its own).

#include "press/Press.h"
#include "press/ResultsAnnouncement.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// The seventeen texts, UTF-8, end to end; their lengths beside them.
std::string entryBytes;
std::array<std::uint32_t, 17> entryLengths{};
vantrel::PressOutcome outcome;
std::string announcement;

const std::string emptyText;

const std::string& boxText(std::uint32_t index) {
    return index < outcome.boxes.size() ? outcome.boxes[index].text : emptyText;
}

const std::string& resultText(std::uint32_t index) {
    return outcome.changesResults && index < outcome.results.size() ? outcome.results[index]
                                                                    : emptyText;
}

} // namespace

extern "C" {

// Room for `bytes` bytes of entry text; valid until the next call.
char* vantrel_entry_buffer(std::uint32_t bytes) {
    entryBytes.resize(bytes);
    return entryBytes.data();
}

// The lengths of the seventeen texts in the buffer, Edit1 first.
std::uint32_t* vantrel_entry_lengths() {
    return entryLengths.data();
}

// One press over the texts in the buffer; 1 when the results change.
int vantrel_press(char separator) {
    std::array<std::string_view, 17> entries;
    std::size_t start = 0;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const std::size_t length =
            std::min<std::size_t>(entryLengths[k], entryBytes.size() - start);
        entries[k] = std::string_view(entryBytes).substr(start, length);
        start += length;
    }
    vantrel::press(entries, separator, outcome);
    return outcome.changesResults ? 1 : 0;
}

std::uint32_t vantrel_box_count() {
    return static_cast<std::uint32_t>(outcome.boxes.size());
}

// 0: the square root's box; 1: the application's error box.
int vantrel_box_kind(std::uint32_t index) {
    return index < outcome.boxes.size() && outcome.boxes[index].kind == vantrel::PressBoxKind::Error
               ? 1
               : 0;
}

const char* vantrel_box_text(std::uint32_t index) {
    return boxText(index).data();
}

std::uint32_t vantrel_box_length(std::uint32_t index) {
    return static_cast<std::uint32_t>(boxText(index).size());
}

const char* vantrel_result_text(std::uint32_t index) {
    return resultText(index).data();
}

std::uint32_t vantrel_result_length(std::uint32_t index) {
    return static_cast<std::uint32_t>(resultText(index).size());
}

// What a screen reader is told of the last press's results ("New results:
// ..."); empty where they did not change.
const char* vantrel_announcement() {
    announcement =
        outcome.changesResults ? vantrel::resultsAnnouncement(outcome.results) : std::string();
    return announcement.data();
}

std::uint32_t vantrel_announcement_length() {
    return static_cast<std::uint32_t>(announcement.size());
}

} // extern "C"
