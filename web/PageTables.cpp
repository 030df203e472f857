// Prints the quantities' table as JSON for the page generator: each input's
// name, field, caption and part, each result's name, label, caption and
// decimals, in the window's order.

#include "calc/ConverterQuantities.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

std::string json(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            quoted += escape;
            continue;
        }
        quoted += c;
    }
    return quoted + '"';
}

} // namespace

int main() {
    std::printf("{\"inputs\": [");
    const char* comma = "\n";
    for (const vantrel::InputQuantity& input : vantrel::kInputQuantities) {
        std::printf("%s  {\"name\": %s, \"field\": %s, \"caption\": %s, \"part\": %s}", comma,
                    json(input.name).c_str(), json(input.field).c_str(),
                    json(input.caption).c_str(), json(input.part).c_str());
        comma = ",\n";
    }
    std::printf("],\n\"results\": [");
    comma = "\n";
    for (const vantrel::ResultQuantity& result : vantrel::kResultQuantities) {
        std::printf("%s  {\"name\": %s, \"label\": %s, \"caption\": %s, \"decimals\": %d}", comma,
                    json(result.name).c_str(), json(result.label).c_str(),
                    json(result.caption).c_str(), result.decimals);
        comma = ",\n";
    }
    std::printf("]}\n");
    return 0;
}
