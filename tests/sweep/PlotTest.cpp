// --plot: a picture with the captions as axis titles, a legend entry for each
// curve, and a file name that gnuplot takes as a name, never as a command.
// What it draws is read from the script and the points gnuplot is given, kept
// by a wrapper that stands for gnuplot on PATH; the same wrapper shows a
// gnuplot that hangs or fails.

#include "sweep/Plot.h"
#include "calc/ConverterQuantities.h"
#include "sweep/Sweep.h"
#include "tests/sweep/SweepRun.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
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

// An environment variable set for the life of the object.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

std::string realGnuplot() {
    std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
    std::string folder;
    while (std::getline(path, folder, ':')) {
        const std::string candidate = folder + "/gnuplot";
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return "gnuplot";
}

// A program named gnuplot, first on PATH, running the shell commands given;
// "$1" is the script, "$REAL" the real gnuplot. The sweep's temporary folder
// goes to a folder of the test's own.
class GnuplotStandIn {
public:
    GnuplotStandIn(const TemporaryFolder& folder, const std::string& commands)
        : real_("REAL", realGnuplot()), bin_(make(folder, commands)),
          path_("PATH", bin_ + ":" + std::getenv("PATH")),
          temporary_("TMPDIR", folder.path("tmp")) {}

    // Whatever the sweep left in its temporary folder.
    static std::vector<std::string> leftIn(const TemporaryFolder& folder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path("tmp")))
            names.push_back(entry.path().string());
        return names;
    }

private:
    static std::string make(const TemporaryFolder& folder, const std::string& commands) {
        std::filesystem::create_directories(folder.path("bin"));
        std::filesystem::create_directories(folder.path("tmp"));
        const std::string program = folder.write("bin/gnuplot", "#!/bin/sh\n" + commands + "\n");
        ::chmod(program.c_str(), 0755);
        return folder.path("bin");
    }

    ScopedVariable real_; // found before the stand-in comes first on PATH
    std::string bin_;
    ScopedVariable path_;
    ScopedVariable temporary_;
};

// One curve as the script draws it.
struct Clause {
    std::string file; // the points' file name, without its folder
    int column = 0;   // of the y values in it
    bool rightAxis = false;
    int dashType = 0;
    int pointType = 0;
    double lineWidth = 0;
    double pointSize = 0;
    std::string title;
};

// One plot command with the settings that come before it.
struct Panel {
    std::string settings;
    std::vector<Clause> clauses;
};

std::vector<Panel> panelsOf(const std::string& script) {
    std::vector<Panel> panels(1);
    std::istringstream lines(script);
    std::string line;
    const std::regex clause(
        R"('([^']*)' using 1:(\d+)( axes x1y2)? with linespoints linecolor \d+ )"
        R"(linewidth ([0-9.]+) dashtype (\d+) pointtype (\d+) pointsize ([0-9.]+) )"
        R"(title '((?:[^']|'')*)')");
    while (std::getline(lines, line)) {
        if (!line.starts_with("plot ")) {
            panels.back().settings += line + "\n";
            continue;
        }
        std::string command = line;
        while (command.ends_with("\\") && std::getline(lines, line))
            command += line;
        for (auto it = std::sregex_iterator(command.begin(), command.end(), clause);
             it != std::sregex_iterator(); ++it) {
            const std::smatch& m = *it;
            Clause c;
            c.file = std::filesystem::path(m[1].str()).filename();
            c.column = std::stoi(m[2]);
            c.rightAxis = m[3].matched;
            c.lineWidth = std::stod(m[4]);
            c.dashType = std::stoi(m[5]);
            c.pointType = std::stoi(m[6]);
            c.pointSize = std::stod(m[7]);
            c.title = std::regex_replace(m[8].str(), std::regex("''"), "'");
            panels.back().clauses.push_back(c);
        }
        panels.emplace_back();
    }
    panels.pop_back(); // what follows the last plot command
    return panels;
}

// A sweep with --plot whose gnuplot stand-in keeps a copy of the script and
// the points before drawing with the real one.
struct DrawnPlot {
    SweepRun run;
    std::string script;
    std::vector<Panel> panels;
    std::string kept; // the folder of the copies

    // The points of a curve: x, then the y of each result.
    std::vector<std::vector<double>> points(const Clause& clause) const {
        std::vector<std::vector<double>> rows;
        std::istringstream lines(readFile(kept + "/" + clause.file));
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            std::vector<double>& row = rows.emplace_back();
            std::string field;
            while (fields >> field)
                row.push_back(std::strtod(field.c_str(), nullptr));
        }
        return rows;
    }
};

DrawnPlot drawPlot(const TemporaryFolder& folder, const std::vector<std::string>& arguments,
                   std::string_view input = {}) {
    const std::string kept = folder.path("kept");
    std::filesystem::create_directories(kept);
    const GnuplotStandIn gnuplot(folder, "cp \"$(dirname \"$1\")\"/* '" + kept +
                                             "'/ && exec \"$REAL\" \"$@\"");
    DrawnPlot drawn;
    drawn.run = runSweepOn(arguments, input);
    drawn.kept = kept;
    drawn.script = readFile(kept + "/plot.gp");
    drawn.panels = panelsOf(drawn.script);
    EXPECT_TRUE(GnuplotStandIn::leftIn(folder).empty());
    return drawn;
}

std::vector<std::string> sweepOf(const std::vector<std::string>& varies, const std::string& x,
                                 const std::string& y, const std::string& picture) {
    std::vector<std::string> names;
    for (const std::string& vary : varies)
        names.push_back(vary.substr(0, vary.find('=')));
    std::vector<std::string> arguments = firstExampleExcept(names);
    for (const std::string& vary : varies) {
        arguments.push_back("--vary");
        arguments.push_back(vary);
    }
    arguments.insert(arguments.end(), {"--plot", picture, "--x", x, "--y", y});
    return arguments;
}

std::size_t resultIndex(const std::string& name) {
    for (std::size_t k = 0; k < kResultQuantities.size(); ++k) {
        if (kResultQuantities[k].name == name)
            return k;
    }
    throw std::runtime_error("no result " + name);
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    std::string part;
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

// The value of a setting in the panel's settings: "set ylabel 'V'" gives "'V'".
std::string setting(const Panel& panel, const std::string& name) {
    std::string value;
    std::istringstream lines(panel.settings);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.starts_with("set " + name + " "))
            value = line.substr(name.size() + 5);
    }
    return value;
}

double screenAt(const std::string& settingText) {
    return std::stod(settingText.substr(settingText.find("screen ") + 7));
}

// Results of one unit share an axis, two units get the left and the right
// axis, more a panel each over one x axis: no result lies flat on the scale
// of another.
struct AxesCase {
    const char* name;
    const char* results;
    std::size_t panels;
};

class PlotAxes : public testing::TestWithParam<AxesCase> {};

TEST_P(PlotAxes, GiveEachUnitItsOwnAxis) {
    const TemporaryFolder folder;
    const DrawnPlot drawn =
        drawPlot(folder, sweepOf({"primaryTurns=4:16:7", "corePermeability=0.0015:0.0035:2"},
                                 "primaryTurns", GetParam().results, folder.path("p.png")));
    ASSERT_EQ(drawn.run.status, 0) << drawn.run.err;
    ASSERT_EQ(drawn.panels.size(), GetParam().panels) << drawn.script;
    const std::vector<std::string> results = split(GetParam().results, ',');
    std::set<std::string_view> allUnits;
    for (const std::string& result : results)
        allUnits.insert(sweep::resultUnit(resultIndex(result)));
    EXPECT_EQ(drawn.script.find("set multiplot") != std::string::npos, allUnits.size() > 2);

    std::set<std::string> drawnResults;
    for (const Panel& panel : drawn.panels) {
        std::map<bool, std::set<std::string_view>> unitsOnAxis;
        for (const Clause& clause : panel.clauses) {
            const std::string& result = results.at(static_cast<std::size_t>(clause.column - 2));
            const std::string_view unit = sweep::resultUnit(resultIndex(result));
            drawnResults.insert(result);
            unitsOnAxis[clause.rightAxis].insert(unit);
            // The legend entry names the result and its axis.
            EXPECT_TRUE(clause.title.starts_with(result + ", ")) << clause.title;
            EXPECT_TRUE(clause.title.ends_with(
                std::string(clause.rightAxis ? " (right axis, " : " (left axis, ") +
                std::string(unit) + ")"))
                << clause.title;
            // The panel's title gives the result's caption.
            EXPECT_NE(setting(panel, "title").find(kResultQuantities[resultIndex(result)].caption),
                      std::string::npos);
        }
        for (const auto& [right, units] : unitsOnAxis) {
            ASSERT_EQ(units.size(), 1u) << "one unit on each axis";
            EXPECT_EQ(setting(panel, right ? "y2label" : "ylabel"),
                      sweep::gnuplotQuoted(*units.begin()) + " noenhanced");
        }
        EXPECT_NE(unitsOnAxis[false], unitsOnAxis[true]);
    }
    EXPECT_EQ(drawnResults.size(), std::set<std::string>(results.begin(), results.end()).size());

    // Panels lie one under another inside the same columns; only the lowest
    // labels the x axis, which is set once for all of them.
    for (std::size_t p = 0; p + 1 < drawn.panels.size(); ++p) {
        EXPECT_GT(screenAt(setting(drawn.panels[p], "bmargin")),
                  screenAt(setting(drawn.panels[p + 1], "tmargin")));
        EXPECT_EQ(setting(drawn.panels[p], "format x"), "''");
    }
    EXPECT_NE(setting(drawn.panels.back(), "xlabel").find("Amount whorl in 1 winding TV1"),
              std::string::npos);
    const std::string before = drawn.panels.front().settings;
    EXPECT_NE(before.find("set xrange [4:16]"), std::string::npos) << before;
    EXPECT_NE(before.find("set lmargin at screen"), std::string::npos);
    EXPECT_NE(before.find("set rmargin at screen"), std::string::npos);
    for (std::size_t p = 1; p < drawn.panels.size(); ++p) {
        EXPECT_EQ(drawn.panels[p].settings.find("xrange"), std::string::npos);
        EXPECT_EQ(drawn.panels[p].settings.find("lmargin"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Plot, PlotAxes,
    testing::Values(
        AxesCase{"OneUnit", "primaryVoltage,baseWindingVoltage", 1},
        AxesCase{"TwoUnits", "computedPrimaryTurns,resistorR1", 1},
        AxesCase{"TwoUnitsThreeResults", "primaryVoltage,resistorR1,baseWindingVoltage", 1},
        AxesCase{"ThreeUnits", "computedPrimaryTurns,computedFrequency,primaryInductance", 3},
        AxesCase{"FourUnitsFiveResults",
                 "loadPower,peakCollectorCurrent,minBaseCurrent,primaryVoltage,resistorR1", 4}),
    [](const testing::TestParamInfo<AxesCase>& info) { return std::string(info.param.name); });

// A table whose rows are not in order of x: each curve still runs from the
// least x to the greatest, its rows of one x kept in their order.
// The first worked design as a table without the column `dropped`, one row
// for each of `values` of the quantity `changed`.
std::string exampleTable(const std::string& dropped, const std::string& changed,
                         const std::vector<std::string>& values) {
    const std::vector<std::string> names = tsvRows(quantityHeader())[0];
    const std::vector<std::string> example = tsvRows(example1Row())[0];
    std::string table;
    for (std::size_t row = 0; row <= values.size(); ++row) {
        bool first = true;
        for (std::size_t k = 0; k < names.size(); ++k) {
            if (names[k] == dropped)
                continue;
            table += first ? "" : "\t";
            first = false;
            table += row == 0 ? names[k] : names[k] == changed ? values[row - 1] : example[k];
        }
        table += "\n";
    }
    return table;
}

TEST(Plot, CurveRunsInOrderOfX) {
    const TemporaryFolder folder;
    const std::string table =
        exampleTable("corePermeability", "primaryTurns", {"9", "4", "16", "7", "12", "4.5", "10"});
    const DrawnPlot drawn =
        drawPlot(folder,
                 {"--vary", "corePermeability=0.0015:0.0035:2", "--plot", folder.path("t.svg"),
                  "--x", "primaryTurns", "--y", "computedPrimaryTurns"},
                 table);
    ASSERT_EQ(drawn.run.status, 0) << drawn.run.err;
    ASSERT_EQ(drawn.panels.size(), 1u);
    ASSERT_EQ(drawn.panels[0].clauses.size(), 2u);
    for (const Clause& clause : drawn.panels[0].clauses) {
        const std::vector<std::vector<double>> points = drawn.points(clause);
        std::vector<double> xs;
        for (const std::vector<double>& point : points)
            xs.push_back(point.at(0));
        EXPECT_EQ(xs, (std::vector<double>{4, 4.5, 7, 9, 10, 12, 16})) << clause.title;
    }
    // The computed turns grow with the turns chosen: in order of x, so do
    // the points.
    const std::vector<std::vector<double>> points = drawn.points(drawn.panels[0].clauses[0]);
    for (std::size_t k = 1; k < points.size(); ++k)
        EXPECT_LT(points[k - 1].at(1), points[k].at(1));
}

// A geometric range along x is drawn on a logarithmic axis (of -x for
// negative values); an even one, or a geometric one that only splits the
// curves, is not.
TEST(Plot, GeometricRangeAlongXGetsLogarithmicAxis) {
    constexpr const char* kLog = "set logscale x";
    constexpr const char* kLogOfMinus = "set nonlinear x via -log10(-x) inverse -10**(-x)";
    struct Case {
        std::vector<std::string> varies;
        const char* axis; // null: linear
        double low, high;
    };
    for (const Case& c : {
             Case{{"corePermeability=0.0001:0.1:4:log"}, kLog, 0.0001, 0.1},
             Case{{"corePermeability=0.0001:0.1:4"}, nullptr, 0.0001, 0.1},
             Case{{"corePermeability=0.1:0.0001:7:log"}, kLog, 0.0001, 0.1},
             Case{{"corePermeability=-0.1:-0.0001:4:log"}, kLogOfMinus, -0.1, -0.0001},
             Case{{"corePermeability=0.0001:0.1:4", "primaryTurns=4:400:3:log"},
                  nullptr,
                  0.0001,
                  0.1},
             // The ends exactly, or the extreme points fall outside.
             Case{{"corePermeability=0.0012345678:0.0012345699:3"},
                  nullptr,
                  0.0012345678,
                  0.0012345699},
         }) {
        const TemporaryFolder folder;
        const DrawnPlot drawn =
            drawPlot(folder, sweepOf(c.varies, "corePermeability", "computedFrequency",
                                     folder.path("g.png")));
        ASSERT_EQ(drawn.run.status, 0) << drawn.run.err;
        for (const char* axis : {kLog, kLogOfMinus})
            EXPECT_EQ(drawn.script.find(axis) != std::string::npos, c.axis == axis)
                << c.varies[0] << ": " << axis;
        std::smatch range;
        ASSERT_TRUE(std::regex_search(drawn.script, range,
                                      std::regex(R"(set xrange \[([^:]*):([^\]]*)\])")))
            << drawn.script;
        EXPECT_EQ(std::stod(range[1]), c.low) << range[0];
        EXPECT_EQ(std::stod(range[2]), c.high) << range[0];
        EXPECT_EQ(readFile(folder.path("g.png")).substr(1, 3), "PNG") << c.varies[0];
    }
}

// Rows whose status is not ok are not drawn, even where they have results
// (a negative supply gives -5 A with a domain error): they leave gaps, and
// the note counts them by their status.
TEST(Plot, DrawsOnlyRowsWhoseStatusIsOk) {
    const TemporaryFolder folder;
    const DrawnPlot drawn =
        drawPlot(folder, sweepOf({"primaryTurns=-2:16:19", "supplyVoltage=-5:24:3"}, "primaryTurns",
                                 "peakCollectorCurrent,resistorR1", folder.path("ok.png")));
    ASSERT_EQ(drawn.run.status, 0) << drawn.run.err;
    const std::vector<std::vector<std::string>> rows = tsvRows(drawn.run.out);
    ASSERT_EQ(rows.size(), 1u + 19 * 3);
    const std::vector<std::string>& header = rows[0];
    const auto column = [&](const std::string& name) {
        return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) -
                                        header.begin());
    };
    // The rows by supply and turns, and the statuses counted.
    std::map<std::pair<std::string, double>, const std::vector<std::string>*> byCurveAndX;
    std::map<std::string, int> leftOut;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        byCurveAndX[{rows[r][column("supplyVoltage")],
                     std::stod(rows[r][column("primaryTurns")])}] = &rows[r];
        if (rows[r][column("status")] != "ok")
            ++leftOut[rows[r][column("status")]];
    }
    ASSERT_GE(leftOut.size(), 2u) << "faults with results and without";

    ASSERT_EQ(drawn.panels.size(), 1u);
    std::size_t gaps = 0;
    bool resultsOfFaultyRows = false;
    for (const Clause& clause : drawn.panels[0].clauses) {
        const std::string supply =
            std::regex_replace(clause.title, std::regex(".*supplyVoltage=([^ ,]*).*"), "$1");
        const std::string result = clause.column == 2 ? "peakCollectorCurrent" : "resistorR1";
        const std::vector<std::vector<double>> points = drawn.points(clause);
        EXPECT_EQ(points.size(), 19u);
        for (const std::vector<double>& point : points) {
            const std::vector<std::string>& row = *byCurveAndX.at({supply, point.at(0)});
            const double y = point.at(static_cast<std::size_t>(clause.column - 1));
            if (row[column("status")] == "ok") {
                EXPECT_EQ(y, std::stod(row[column(result)])) << clause.title;
            } else {
                EXPECT_TRUE(std::isnan(y)) << clause.title << " at " << point.at(0) << ": " << y;
                ++gaps;
                resultsOfFaultyRows = resultsOfFaultyRows || !row[column(result)].empty();
            }
        }
    }
    EXPECT_TRUE(resultsOfFaultyRows);
    EXPECT_GT(gaps, 0u);
    int total = 0;
    for (const auto& [status, count] : leftOut) {
        total += count;
        EXPECT_NE(
            drawn.script.find(std::to_string(count) + (count == 1 ? " row: " : " rows: ") + status),
            std::string::npos)
            << status;
    }
    EXPECT_NE(drawn.script.find(std::to_string(57 - total) + " of 57 rows drawn; " +
                                std::to_string(total) + " left out"),
              std::string::npos)
        << drawn.script;
}

TEST(Plot, NoteCountsRowsThatCouldNotBeRead) {
    const TemporaryFolder folder;
    std::string table = exampleTable("primaryTurns", "", {"", ""});
    table.insert(table.find('\n') + 1, "1\t2\n"); // a row of two fields
    const DrawnPlot drawn =
        drawPlot(folder,
                 {"--vary", "primaryTurns=4:16:3", "--plot", folder.path("u.png"), "--x",
                  "primaryTurns", "--y", "computedFrequency"},
                 table);
    EXPECT_EQ(drawn.run.status, 1) << drawn.run.err;
    EXPECT_NE(drawn.script.find("6 of 9 rows drawn; 3 left out"), std::string::npos)
        << drawn.script;
    EXPECT_NE(drawn.script.find("3 rows: could not be read"), std::string::npos);
    // The rows left out share their x with drawn rows: they break nothing.
    ASSERT_EQ(drawn.panels.size(), 1u);
    ASSERT_EQ(drawn.panels[0].clauses.size(), 1u);
    std::vector<std::vector<double>> points = drawn.points(drawn.panels[0].clauses[0]);
    ASSERT_EQ(points.size(), 6u);
    for (const std::vector<double>& point : points)
        EXPECT_FALSE(std::isnan(point.at(1))) << point.at(0);
}

// The entry rule reads "9e" as 9, a number reader does not: such a row is
// not drawn, and the note says so instead of counting it drawn.
TEST(Plot, NoteCountsRowsWithoutANumberForX) {
    const TemporaryFolder folder;
    const DrawnPlot drawn = drawPlot(
        folder,
        {"--plot", folder.path("x.png"), "--x", "primaryTurns", "--y", "computedPrimaryTurns"},
        exampleTable("", "primaryTurns", {"9e", "4", "16"}));
    ASSERT_EQ(drawn.run.status, 0) << drawn.run.err;
    ASSERT_EQ(tsvRows(drawn.run.out)[1].back(), "ok");
    EXPECT_NE(drawn.script.find("2 of 3 rows drawn; 1 left out:"), std::string::npos)
        << drawn.script;
    EXPECT_NE(drawn.script.find("1 row: status ok, but no number for x"), std::string::npos);
}

// The README's sweep: R1 does not depend on the permeability, so its three
// curves coincide. Each keeps its own dashes and shape, drawn thinner and
// smaller than the one before so that all three show; the legend lies
// beside the frame.
TEST(Plot, CoincidingCurvesStayApart) {
    const TemporaryFolder folder;
    const DrawnPlot drawn = drawPlot(
        folder, sweepOf({"primaryTurns=4:16:13", "corePermeability=0.0015:0.0035:3"},
                        "primaryTurns", "computedPrimaryTurns,resistorR1", folder.path("c.png")));
    ASSERT_EQ(drawn.run.status, 0) << drawn.run.err;
    ASSERT_EQ(drawn.panels.size(), 1u);
    const std::vector<Clause>& clauses = drawn.panels[0].clauses;
    ASSERT_EQ(clauses.size(), 6u);
    std::set<std::pair<int, int>> looks;
    for (const Clause& clause : clauses)
        looks.insert({clause.dashType, clause.pointType});
    EXPECT_EQ(looks.size(), clauses.size());
    std::vector<const Clause*> resistor;
    for (const Clause& clause : clauses) {
        if (clause.title.starts_with("resistorR1"))
            resistor.push_back(&clause);
    }
    ASSERT_EQ(resistor.size(), 3u);
    const auto valuesOf = [&](const Clause& clause) {
        std::vector<double> values;
        for (const std::vector<double>& point : drawn.points(clause))
            values.push_back(point.at(static_cast<std::size_t>(clause.column - 1)));
        return values;
    };
    EXPECT_EQ(valuesOf(*resistor[0]), valuesOf(*resistor[2])) << "the curves coincide";
    for (std::size_t k = 1; k < resistor.size(); ++k) {
        EXPECT_LT(resistor[k]->lineWidth, resistor[k - 1]->lineWidth);
        EXPECT_LT(resistor[k]->pointSize, resistor[k - 1]->pointSize);
        EXPECT_NE(resistor[k]->pointType, resistor[k - 1]->pointType);
    }
    // The legend starts right of the frame and its right axis.
    const std::string key = setting(drawn.panels[0], "key");
    ASSERT_TRUE(key.starts_with("at screen ")) << key;
    EXPECT_GT(std::stod(key.substr(10)), screenAt(setting(drawn.panels[0], "rmargin")) + 0.05);
}

// Whether process `pid` has ended (gone, or a zombie waiting to be reaped).
// SIGKILL takes effect a moment after kill() returns: it is given that
// moment, up to ten seconds.
bool processEnded(pid_t pid) {
    for (int attempt = 0; attempt < 2000; ++attempt) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        if (!std::getline(stat, line))
            return true;
        const std::size_t close = line.rfind(')');
        if (close != std::string::npos && line.size() > close + 2 && line[close + 2] == 'Z')
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

pid_t pidIn(const std::string& file) {
    const std::string text = readFile(file);
    return text.empty() ? 0 : static_cast<pid_t>(std::stol(text));
}

std::vector<std::string> smallSweep(const std::string& picture) {
    std::vector<std::string> arguments =
        sweepOf({"primaryTurns=4:16:5"}, "primaryTurns", "computedFrequency", picture);
    return arguments;
}

// gnuplot that does not finish is ended, with what it started, at the
// deadline; the run fails as a failure of the system, the old picture kept.
TEST(Plot, GnuplotPastItsDeadlineIsEnded) {
    const TemporaryFolder folder;
    const std::string picture = folder.write("d.png", "the picture before");
    const std::string pidFile = folder.path("sleep.pid");
    const GnuplotStandIn gnuplot(folder, "sleep 1000 & echo $! > '" + pidFile + "'; wait");
    std::vector<std::string> arguments = smallSweep(picture);
    arguments.insert(arguments.end(), {"--plot-timeout", "1"});
    const SweepRun run = runSweepOn(arguments);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, "vantrel-sweep: --plot " + picture +
                           ": gnuplot did not finish within 1 s and was ended (--plot-timeout "
                           "sets the limit)\n");
    EXPECT_EQ(tsvRows(run.out).size(), 6u) << "the table is whole";
    EXPECT_EQ(readFile(picture), "the picture before");
    const pid_t sleeper = pidIn(pidFile);
    ASSERT_GT(sleeper, 0);
    EXPECT_TRUE(processEnded(sleeper)) << "what gnuplot started goes with it";
    EXPECT_TRUE(GnuplotStandIn::leftIn(folder).empty());
}

TEST(Plot, TimeLimitMustBeAWholeNumberOfSeconds) {
    for (const char* limit : {"0", "-1", "1.5", "", "86401", "x"}) {
        const TemporaryFolder folder;
        std::vector<std::string> arguments = smallSweep(folder.path("t.png"));
        arguments.insert(arguments.end(), {"--plot-timeout", limit});
        const SweepRun run = runSweepOn(arguments);
        EXPECT_EQ(run.status, 2) << limit;
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("--plot-timeout '" + std::string(limit) + "'"), std::string::npos)
            << run.err;
    }
}

// However gnuplot fails, one line says so and the status is 3; the old
// picture stays and nothing is left in the temporary folder.
TEST(Plot, GnuplotFailureIsASystemFailure) {
    struct Case {
        const char* name;
        std::optional<std::string> commands; // none: no gnuplot on PATH
        std::string message;
    };
    for (const Case& c :
         {Case{"fails", "echo '\"plot.gp\" line 3: undefined variable: frob' >&2; exit 1",
               "gnuplot failed: \"plot.gp\" line 3: undefined variable: frob"},
          Case{"killed", "kill -9 $$", "gnuplot was ended by signal 9"},
          Case{"draws nothing", "exit 0", "gnuplot drew nothing"},
          Case{"missing", std::nullopt, "cannot run gnuplot: it is not on PATH"}}) {
        const TemporaryFolder folder;
        const std::string picture = folder.write("f.png", "the picture before");
        std::optional<GnuplotStandIn> gnuplot;
        std::optional<ScopedVariable> emptyPath;
        std::optional<ScopedVariable> temporary;
        if (c.commands) {
            gnuplot.emplace(folder, *c.commands);
        } else {
            std::filesystem::create_directories(folder.path("tmp"));
            std::filesystem::create_directories(folder.path("empty"));
            emptyPath.emplace("PATH", folder.path("empty"));
            temporary.emplace("TMPDIR", folder.path("tmp"));
        }
        const SweepRun run = runSweepOn(smallSweep(picture));
        EXPECT_EQ(run.status, 3) << c.name;
        EXPECT_EQ(run.err, "vantrel-sweep: --plot " + picture + ": " + c.message + "\n") << c.name;
        EXPECT_EQ(readFile(picture), "the picture before") << c.name;
        EXPECT_TRUE(GnuplotStandIn::leftIn(folder).empty()) << c.name;
    }
}

TEST(Plot, TemporaryFolderThatCannotBeMadeIsASystemFailure) {
    const TemporaryFolder folder;
    const ScopedVariable temporary("TMPDIR", folder.path("missing"));
    const SweepRun run = runSweepOn(smallSweep(folder.path("m.png")));
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "vantrel-sweep: --plot: cannot make a temporary folder in " +
                           folder.path("missing") + ": No such file or directory\n");
}

// A signal that ends the run while gnuplot draws (Ctrl-C, a closed
// terminal, kill) ends gnuplot too and leaves no temporary folder behind;
// the process still ends by that signal.
TEST(Plot, SignalLeavesNothingBehind) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        const TemporaryFolder folder;
        const std::string started = folder.path("started");
        const std::string pidFile = folder.path("sleep.pid");
        const GnuplotStandIn gnuplot(folder, "sleep 1000 & echo $! > '" + pidFile + "'; touch '" +
                                                 started + "'; wait");
        const std::vector<std::string> arguments = smallSweep(folder.path("s.png"));
        const std::string out = folder.path("out.tsv");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            sweep::Streams streams;
            streams.in = ::open("/dev/null", O_RDONLY);
            streams.out = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            streams.err = streams.out;
            ::_exit(sweep::runSweep(arguments, streams));
        }
        int status = 0;
        bool ended = false;
        // The signal goes once gnuplot runs; a run that ends first fails.
        while (!std::filesystem::exists(started) && !ended) {
            ended = ::waitpid(child, &status, WNOHANG) == child;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_FALSE(ended) << readFile(out);
        ASSERT_EQ(::kill(child, signal), 0);
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_TRUE(GnuplotStandIn::leftIn(folder).empty()) << signal;
        const pid_t sleeper = pidIn(pidFile);
        ASSERT_GT(sleeper, 0);
        EXPECT_TRUE(processEnded(sleeper)) << signal;
    }
}

// A picture for another file system than the temporary folder's is copied
// beside its name first and then takes it: whole, with nothing left beside.
TEST(Plot, PictureOnAnotherFileSystemReplacesTheOldOneWhole) {
    const TemporaryFolder folder;
    std::string shared = "/dev/shm/vantrel-sweep-test-XXXXXX";
    struct stat here {
    }, there{};
    if (::stat("/dev/shm", &there) != 0 || ::stat(folder.path("").c_str(), &here) != 0 ||
        here.st_dev == there.st_dev || !::mkdtemp(shared.data()))
        GTEST_SKIP() << "no second file system at /dev/shm";
    const std::string picture = shared + "/far.png";
    std::ofstream(picture) << "the picture before";
    const DrawnPlot drawn = drawPlot(folder, smallSweep(picture));
    EXPECT_EQ(drawn.run.status, 0) << drawn.run.err;
    EXPECT_EQ(readFile(picture).substr(1, 3), "PNG");
    std::vector<std::string> beside;
    for (const auto& entry : std::filesystem::directory_iterator(shared))
        beside.push_back(entry.path().filename());
    EXPECT_EQ(beside, std::vector<std::string>{"far.png"});
    std::filesystem::remove_all(shared);
}

} // namespace
} // namespace vantrel::test
