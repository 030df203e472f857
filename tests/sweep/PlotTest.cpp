// --plot: a picture with the captions as axis titles, a legend entry for each
// curve, and a file name that gnuplot takes as a name, never as a command.

#include "tests/sweep/SweepRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vantrel::test {
namespace {

std::vector<std::string> firstExampleExcept(const std::vector<std::string>& varied) {
    const std::vector<std::string> names = tsvRows(quantityHeader())[0];
    const std::vector<std::string> values = tsvRows(example1Row())[0];
    std::vector<std::string> arguments;
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (std::find(varied.begin(), varied.end(), names[k]) != varied.end())
            continue;
        arguments.push_back("--set");
        arguments.push_back(names[k] + "=" + values[k]);
    }
    return arguments;
}

TEST(Plot, DrawsCaptionsAndOneCurvePerResultAndValue) {
    const TemporaryFolder folder;
    const std::string picture = folder.path("frequency.svg");
    std::vector<std::string> arguments = firstExampleExcept({"primaryTurns", "corePermeability"});
    // Zero turns and below fault: the curves have a gap there.
    arguments.insert(arguments.end(),
                     {"--vary", "primaryTurns=-2:16:19", "--vary",
                      "corePermeability=0.0015:0.0035:2", "--plot", picture, "--x", "primaryTurns",
                      "--y", "computedFrequency,primaryInductance"});
    const SweepRun run = runSweepOn(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(tsvRows(run.out).size(), 1u + 19 * 2);
    const std::string svg = readFile(picture);
    ASSERT_FALSE(svg.empty());
    EXPECT_NE(svg.find("Amount whorl in 1 winding TV1, pieces"), std::string::npos);
    EXPECT_NE(svg.find("Accounting frequency of the transformation, kHz"), std::string::npos);
    EXPECT_NE(svg.find("Inductance 1 windings of the transformer TV1, mkH"), std::string::npos);
    for (const char* curve : {"computedFrequency, corePermeability=0.0015",
                              "computedFrequency, corePermeability=0.0035",
                              "primaryInductance, corePermeability=0.0015",
                              "primaryInductance, corePermeability=0.0035"})
        EXPECT_NE(svg.find(curve), std::string::npos) << curve;
    // Nothing of the points stays behind.
    std::size_t left = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path("")))
        left += entry.path().filename() != "frequency.svg";
    EXPECT_EQ(left, 0u);
}

TEST(Plot, FileNameIsNeverACommand) {
    const TemporaryFolder folder;
    // Relative: a file name holds no slash. gnuplot runs in this folder.
    const std::string witness = "vantrel-sweep-plot-witness";
    std::filesystem::remove(witness);
    const std::string picture =
        folder.path("a'b\"; system('touch " + witness + "'); set output '" + witness + "'.png");
    std::vector<std::string> arguments = firstExampleExcept({"primaryTurns"});
    arguments.insert(arguments.end(), {"--vary", "primaryTurns=4:16:5", "--plot", picture, "--x",
                                       "primaryTurns", "--y", "computedFrequency"});
    const SweepRun run = runSweepOn(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(picture));
    EXPECT_FALSE(std::filesystem::exists(witness));
    EXPECT_EQ(readFile(picture).substr(1, 3), "PNG");
}

} // namespace
} // namespace vantrel::test
