/*
 * Turns one single-precision value into characters in the caller's buffer, with not-a-number and
 * the infinities spelled here and toChars used for the rest.
 */
#include "sweep/ResultText.h"

#include "sweep/FloatText.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace vantrel::sweep {

char* writeFullText(float value, char separator, char* out) {
    if (std::isnan(value)) {
        std::memcpy(out, "nan", 3);
        return out + 3;
    }
    if (std::isinf(value)) {
        const char* text = value < 0 ? "-inf" : "inf";
        const std::size_t length = value < 0 ? 4 : 3;
        std::memcpy(out, text, length);
        return out + length;
    }
    char* const end = toChars(out, out + kFullTextCapacity, value);
    // A text without a '.', such as "1e+20", passes unchanged. No terminating null is added, so
    // callers must use the returned end.
    for (char* c = out; c < end; ++c) {
        if (*c == '.')
            *c = separator;
    }
    return end;
}

void appendFullText(float value, char separator, std::string& out) {
    char text[kFullTextCapacity];
    out.append(text, writeFullText(value, separator, text));
}

} // namespace vantrel::sweep
