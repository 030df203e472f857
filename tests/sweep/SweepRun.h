#pragma once

// vantrel-sweep run in the test's own process on in-memory files, so that the
// tests also run where the program is cross-built and run under an emulator.

#include <string>
#include <string_view>
#include <vector>

namespace vantrel::test {

struct SweepRun {
    int status = -1;
    std::string out;
    std::string err;
};

SweepRun runSweepOn(const std::vector<std::string>& arguments, std::string_view input = {});

// The output split into rows and fields (TSV, no escapes).
std::vector<std::vector<std::string>> tsvRows(const std::string& text);

// The seventeen quantities' names in the table's order, tab-separated, and the
// entry texts of the first worked design in that order.
std::string quantityHeader();
std::string example1Row();

// A file in a fresh temporary folder, removed with it.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    std::string path(std::string_view name) const { return path_ + "/" + std::string(name); }
    std::string write(std::string_view name, std::string_view contents) const;

private:
    std::string path_;
};

std::string readFile(const std::string& path);

} // namespace vantrel::test
