#include "sweep/ResultText.h"

#include <charconv>
#include <cmath>

namespace vantrel::sweep {

void appendFullText(float value, char separator, std::string& out) {
    if (std::isnan(value)) {
        out += "nan";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-inf" : "inf";
        return;
    }
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    for (char* c = text; c < end; ++c) {
        if (*c == '.')
            *c = separator;
    }
    out.append(text, end);
}

} // namespace vantrel::sweep
