#pragma once

// The errors that end a run of vantrel-sweep, and the exit status of each.
// Both carry one line for standard error, without the program's name; a
// row that cannot be read is not an error but a row of the output (status
// 1, see Block.h).

#include <stdexcept>

namespace vantrel::sweep {

// The exit statuses, as --help and the manual page give them.
enum ExitStatus : int {
    kEveryRowRead = 0,
    kUnreadableRow = 1, // some row could not be read as a row; the others were written
    kUsage = 2,         // a usage error, before any output
    kSystemFailure = 3, // the system failed the run after its start
};

// A command line, file or header the sweep cannot work with, found before
// any output: bad input, not a fault of the program. The message starts with
// its place, "FILE:LINE:COLUMN: ", where there is one.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The system failed a run that had started: reading or writing a file,
// memory, the plot program. The message names the file or the program and
// gives the system's reason.
class SystemError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace vantrel::sweep
