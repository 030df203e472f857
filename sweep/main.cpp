// vantrel-sweep: the designs of a whole table with the window's digits.

#include "sweep/Sweep.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

// A standard descriptor closed by the caller would be the number the next
// file opened gets: the output table would receive the messages (2) or be
// read as the input (0). Each is opened on /dev/null before anything else.
void openClosedStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            // The lowest free number: this one.
            if (::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY) != fd)
                _exit(3);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    openClosedStandardDescriptors();
    // A file grown past its size limit fails the write, which is reported,
    // instead of ending the process before it can remove its temporary file.
    ::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    vantrel::sweep::Streams streams;
    streams.errIsTerminal = ::isatty(2) == 1;
    return vantrel::sweep::runSweep(arguments, streams);
}
