#include "sweep/ResultText.h"

#include "sweep/FloatText.h"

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
    char* const end = toChars(text, text + sizeof text, value);
    for (char* c = text; c < end; ++c) {
        if (*c == '.')
            *c = separator;
    }
    out.append(text, end);
}

} // namespace vantrel::sweep
