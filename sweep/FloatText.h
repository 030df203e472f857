#pragma once

// Floating-point numbers to text and back as std::to_chars and
// std::from_chars do, for every standard library the sweep is built with:
// the standard's own where the library has them, else the same results
// built on the C library's exactly rounded printf and strtod (the libc++ of
// the page's WebAssembly build has neither for floating point).

#include <charconv>

namespace vantrel::sweep {

// The shortest text that reads back to `value`, in fixed or scientific form,
// whichever is shorter (std::to_chars without a format). [first, last) has
// room for 32 characters at least; returns the end of the text.
char* toChars(char* first, char* last, double value);
char* toChars(char* first, char* last, float value);
// The same digits always in scientific form, "1e+20" (chars_format::scientific).
char* toCharsScientific(char* first, char* last, double value);

// std::from_chars for a double in the general format.
std::from_chars_result fromChars(const char* first, const char* last, double& value);

// The library-free versions behind the ones above where the library lacks
// them; every build has them, so that its tests compare them with the
// library's.
namespace fallback {
char* toChars(char* first, char* last, double value);
char* toChars(char* first, char* last, float value);
char* toCharsScientific(char* first, char* last, double value);
std::from_chars_result fromChars(const char* first, const char* last, double& value);
} // namespace fallback

} // namespace vantrel::sweep
