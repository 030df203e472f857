// The version record as standard tools print it from the built executable,
// without running it.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace {

// Runs readelf on the built executable and turns its dump of one section into a set of "Key=Value"
// strings. The parameterised test looks up one expected entry per row in a shared copy of that
// set, and the last test reads the section afresh and checks the set's size. If the tool cannot be
// started the set is empty, so the tests fail.
std::set<std::string> recordEntries() {
    const std::string command =
        std::string("readelf -p .vantrel_version '") + VANTREL_EXECUTABLE + "' 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string output;
    char buffer[256];
    // A line longer than 255 characters arrives in pieces, so the output is joined first and split
    // into lines afterwards.
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get()))
        output += buffer;
    // Lines read "  [    1c]  Key=Value".
    std::set<std::string> entries;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // The first closing bracket ends the offset, so brackets inside a value are kept. Lines
        // without a pair, such as headings, are skipped.
        const auto bracket = line.find(']');
        if (line.find('[') == std::string::npos || bracket == std::string::npos)
            continue;
        const auto start = line.find_first_not_of(' ', bracket + 1);
        if (start != std::string::npos)
            entries.insert(line.substr(start));
    }
    return entries;
}

class VersionRecord : public ::testing::TestWithParam<const char*> {
protected:
    static const std::set<std::string>& entries() {
        // Initialised on first use, so the rows run in one process share a single readelf call.
        static const std::set<std::string> all = recordEntries();
        return all;
    }
};

TEST_P(VersionRecord, HoldsTheEntry) {
    EXPECT_EQ(entries().count(GetParam()), 1u) << "entries: " << entries().size();
}

INSTANTIATE_TEST_SUITE_P(
    Executable, VersionRecord,
    ::testing::Values("FixedFileVersion=2.0.0.0", "FixedProductVersion=2.0.0.0", "FileFlags=debug",
                      "FileOS=Windows, 32-bit", "FileType=application", "Language=1049",
                      "Translation=0409 04E4", "FileDescription=Vantrel", "FileVersion=2.0.0.0",
                      "InternalName=Vantrel", "LegalTrademarks=Vantrel", "OriginalFilename=Vantrel",
                      "ProductName=Vantrel", "ProductVersion=2.2.2.0.",
                      "Comments=", "CompanyName=The Vantrel authors",
                      "LegalCopyright=Copyright the Vantrel authors"),
    [](const auto& info) {
        // Test names may not hold '=', spaces or dots, so only the key is used: "FileFlags=debug"
        // becomes "FileFlags".
        std::string name = info.param;
        return name.substr(0, name.find('='));
    });

TEST(VersionRecordSection, HoldsTheSeventeenEntriesAndNoOther) {
    EXPECT_EQ(recordEntries().size(), 17u);
}

} // namespace
