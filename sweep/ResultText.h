#pragma once

// A result as --values=full writes it: the shortest decimal text that reads
// back to the stored single-precision value, so that every table tool reads
// the number the window's label rounds.

#include <cstddef>
#include <string>

namespace vantrel::sweep {

// Appends `value` to `out`: the shortest text that a correctly rounded read
// as a single gives back ("250.61093", "1e+20", "-0"), with `separator` in
// place of ".". Not-a-number is "nan" whatever its sign bit, infinities
// "inf" and "-inf": the words pandas, numpy, gawk, gnuplot and datamash read
// as numbers.
void appendFullText(float value, char separator, std::string& out);

// The room writeFullText needs.
inline constexpr std::size_t kFullTextCapacity = 32;

// The same text written at `out`, which has room for kFullTextCapacity
// characters; returns its end.
char* writeFullText(float value, char separator, char* out);

} // namespace vantrel::sweep
