#pragma once

// The decimal separator of the user's regional settings: the one character
// that entries accept and results show.

class QString;

namespace vantrel {

// A locale's decimal point when it is exactly one ASCII character, else "."
// (the entry rule works on single bytes).
char separatorOf(const QString& decimalPoint);

// The separator now in force; "." until the first reading.
char decimalSeparator();

// Reads the separator anew from Qt's system locale, which on Linux follows
// LC_ALL, LC_NUMERIC and LANG. Called before the window is built and when
// the toolkit reports a locale change, never while a command runs.
void readDecimalSeparator();

// Puts `separator` in force, as a reading would.
void setDecimalSeparator(char separator);

} // namespace vantrel
