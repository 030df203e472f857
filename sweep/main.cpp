// vantrel-sweep: the designs of a whole table with the window's digits.

#include "sweep/Sweep.h"

#include <unistd.h>

#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    vantrel::sweep::Streams streams;
    streams.errIsTerminal = ::isatty(2) == 1;
    return vantrel::sweep::runSweep(arguments, streams);
}
