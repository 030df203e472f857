// The output is the same whatever the number of threads: every row, in input
// order, across many blocks, with good, faulty and unreadable rows mixed.

#include "tests/support/SplitMix64.h"
#include "tests/sweep/SweepRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel::test {
namespace {

// Rows around the first worked design: some scaled, some with a text the
// entry rule refuses, a zero that faults, a negative under a root, or a
// field too many.
std::string mixedTable(std::size_t rows) {
    SplitMix64 random(20261221);
    std::string table = quantityHeader() + "\tid\n";
    const std::vector<std::string> base = tsvRows(example1Row())[0];
    for (std::size_t r = 0; r < rows; ++r) {
        std::vector<std::string> fields = base;
        const std::uint64_t pick = random.next();
        const std::size_t k = pick % 17;
        switch ((pick >> 8) % 8) {
        case 0:
            fields[k] = "abc";
            break;
        case 1:
            fields[k] = "0";
            break;
        case 2:
            fields[k] = "-" + fields[k];
            break;
        case 3:
            fields[k] = "1E39";
            break;
        default:
            fields[k] = std::to_string(1 + (pick >> 16) % 997) + "." + std::to_string(pick % 10);
        }
        for (const std::string& field : fields)
            table += field + "\t";
        table += "row" + std::to_string(r);
        if ((pick >> 32) % 101 == 0)
            table += "\textra";
        table += "\n";
    }
    return table;
}

TEST(Threads, OneAndManyThreadsWriteTheSameBytes) {
    const std::size_t rows = 30'000; // several blocks
    const std::string table = mixedTable(rows);
    const SweepRun one = runSweepOn({"--threads", "1"}, table);
    ASSERT_EQ(one.status, 1) << "the table holds rows with a field too many";
    const auto lines = tsvRows(one.out);
    ASSERT_EQ(lines.size(), rows + 1);
    std::size_t unreadable = 0;
    std::size_t faulty = 0;
    std::size_t fine = 0;
    for (std::size_t r = 1; r < lines.size(); ++r) {
        EXPECT_EQ(lines[r][17], "row" + std::to_string(r - 1)) << "input order";
        const std::string& status = lines[r].back();
        unreadable += status.starts_with("line ");
        fine += status == "ok";
        faulty += status != "ok" && !status.starts_with("line ");
    }
    EXPECT_GT(unreadable, 0u);
    EXPECT_GT(faulty, 0u);
    EXPECT_GT(fine, 0u);

    for (const char* threads : {"2", "5", "16"}) {
        const SweepRun many = runSweepOn({"--threads", threads}, table);
        EXPECT_EQ(many.status, one.status) << threads;
        EXPECT_TRUE(many.out == one.out) << threads << " threads: other output";
        EXPECT_EQ(many.err, one.err) << threads;
    }
}

TEST(Threads, GridAloneIsOrderedOnManyThreads) {
    std::vector<std::string> arguments;
    const std::vector<std::string> base = tsvRows(example1Row())[0];
    const std::vector<std::string> names = tsvRows(quantityHeader())[0];
    for (std::size_t k = 0; k < 17; ++k) {
        if (names[k] == "primaryTurns" || names[k] == "givenFrequency")
            continue;
        arguments.push_back("--set");
        arguments.push_back(names[k] + "=" + base[k]);
    }
    arguments.insert(arguments.end(),
                     {"--vary", "primaryTurns=1:200:150", "--vary", "givenFrequency=-10:100:100"});
    std::vector<std::string> single = arguments;
    single.insert(single.end(), {"--threads", "1"});
    arguments.insert(arguments.end(), {"--threads", "7"});
    const SweepRun one = runSweepOn(single);
    const SweepRun many = runSweepOn(arguments);
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(tsvRows(one.out).size(), 1u + 150 * 100);
    EXPECT_TRUE(many.out == one.out);
}

} // namespace
} // namespace vantrel::test
