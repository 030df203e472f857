/*
 * Runs the sweep inside the test process and supplies the tables and files that the tests feed it.
 * runSweepOn puts the input into a memory file, hands runSweep three descriptors and reads the
 * other two back as text once it has returned. quantityHeader and example1Row give matching
 * columns, which tests join into tables or split again with tsvRows. Tests that need real paths
 * use TemporaryFolder together with readFile.
 */
#include "tests/sweep/SweepRun.h"

#include "calc/ConverterQuantities.h"
#include "sweep/Sweep.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vantrel::test {

namespace {

int memoryFile(const char* name) {
    const int fd = ::memfd_create(name, MFD_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("memfd_create failed");
    return fd;
}

// Rewinds first, since writing through the same descriptor leaves the position at the end. A read
// error ends the text just as the end of the file does.
std::string contents(int fd) {
    std::string text;
    ::lseek(fd, 0, SEEK_SET);
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

} // namespace

SweepRun runSweepOn(const std::vector<std::string>& arguments, std::string_view input) {
    const int in = memoryFile("in");
    const int out = memoryFile("out");
    const int err = memoryFile("err");
    // A write may take only part of the text, so the loop goes on with the rest.
    for (std::string_view rest = input; !rest.empty();) {
        const ssize_t written = ::write(in, rest.data(), rest.size());
        if (written <= 0)
            throw std::runtime_error("cannot write the input");
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    ::lseek(in, 0, SEEK_SET);
    SweepRun run;
    run.status = sweep::runSweep(arguments, {in, out, err, false});
    run.out = contents(out);
    run.err = contents(err);
    ::close(in);
    ::close(out);
    ::close(err);
    return run;
}

// An empty line gives one empty field and a trailing tab a last empty one; the final line end adds
// no row.
std::vector<std::vector<std::string>> tsvRows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string>& row = rows.emplace_back();
        std::size_t start = 0;
        for (;;) {
            const std::size_t tab = line.find('\t', start);
            // Without a further tab, npos - start is still at least the rest of the line, so
            // substr takes all of it: "a\tbc" gives "a", then "bc".
            row.push_back(line.substr(start, tab - start));
            if (tab == std::string::npos)
                break;
            start = tab + 1;
        }
    }
    return rows;
}

std::string quantityHeader() {
    std::string header;
    for (const InputQuantity& quantity : kInputQuantities)
        header += (header.empty() ? "" : "\t") + std::string(quantity.name);
    return header;
}

// Seventeen texts, matched to quantityHeader by position alone; a change in that order must be
// made here too.
std::string example1Row() {
    return "1\t12\t80\t24\t0.5\t20\t0.8\t25\t4\t8\t10\t6\t3\t0.0025\t5\t0.3\t100";
}

TemporaryFolder::TemporaryFolder() {
    std::string pattern = std::filesystem::temp_directory_path() / "vantrel-sweep-test-XXXXXX";
    // mkdtemp replaces the X's in place, so the path is kept only afterwards.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    // The overload with an error code reports a failed removal there instead of throwing out of
    // the destructor.
    std::filesystem::remove_all(path_, ignored);
}

std::string TemporaryFolder::write(std::string_view name, std::string_view text) const {
    const std::string file = path(name);
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

// A file that cannot be opened reads as empty text, the same as an empty file.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace vantrel::test
