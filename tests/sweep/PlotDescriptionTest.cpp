// What a plot shows, as the description that both gnuplot's script and the
// JSON for the page are written from: the axes by unit, the scale along x,
// the rows left out, and the bound on the points kept.

#include "calc/ConverterQuantities.h"
#include "sweep/Block.h"
#include "sweep/Options.h"
#include "sweep/Plot.h"
#include "sweep/RowPlan.h"
#include "tests/sweep/SweepRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vantrel::test {
namespace {

using sweep::PlotDescription;

// The first worked design with `varies` as --vary and a plot of `results`
// against `x` (drawn into `picture` only by a whole run).
std::vector<std::string> plotArguments(const std::vector<std::string>& varies, const std::string& x,
                                       const std::string& results,
                                       const std::string& picture = "unused.png") {
    const std::vector<std::string> names = tsvRows(quantityHeader())[0];
    const std::vector<std::string> values = tsvRows(example1Row())[0];
    std::vector<std::string> arguments;
    for (std::size_t k = 0; k < names.size(); ++k) {
        const bool varied = std::any_of(varies.begin(), varies.end(), [&](const std::string& v) {
            return v.starts_with(names[k] + "=");
        });
        if (!varied)
            arguments.insert(arguments.end(), {"--set", names[k] + "=" + values[k]});
    }
    for (const std::string& vary : varies)
        arguments.insert(arguments.end(), {"--vary", vary});
    arguments.insert(arguments.end(), {"--plot", picture, "--x", x, "--y", results});
    return arguments;
}

// The grid of `arguments` through processBlock in blocks of `blockRows`, as
// the sweep hands them to its plot, bounded at `mostPoints` (0: the plot's
// own bound).
PlotDescription describeGrid(const std::vector<std::string>& arguments,
                             std::uint64_t mostPoints = 0, std::uint64_t blockRows = 37) {
    const sweep::Options options = sweep::parseOptions(arguments);
    const sweep::RowPlan plan = sweep::makeRowPlan(options, nullptr, "", {});
    sweep::Plot plot(plan, mostPoints);
    sweep::BlockOutput out;
    for (std::uint64_t begin = 0; begin < plan.grid.size(); begin += blockRows) {
        sweep::Block block;
        block.gridBegin = begin;
        block.gridEnd = std::min(plan.grid.size(), begin + blockRows);
        sweep::processBlock(plan, block, out);
        plot.append(out);
    }
    return plot.describe();
}

std::vector<std::string> sweepResults(const std::string& list) {
    std::vector<std::string> names;
    for (std::size_t begin = 0; begin <= list.size();) {
        const std::size_t comma = std::min(list.find(',', begin), list.size());
        names.push_back(list.substr(begin, comma - begin));
        begin = comma + 1;
    }
    return names;
}

// Results of one unit share an axis; two units the left and the right of
// one panel; more, a panel each. Every curve lies on the axis of its unit.
struct UnitsCase {
    const char* name;
    const char* results;
    std::vector<std::vector<std::string>> panels; // the units of each panel's axes
};

class PlotDescriptionUnits : public testing::TestWithParam<UnitsCase> {};

TEST_P(PlotDescriptionUnits, GroupResultsOnAnAxisPerUnit) {
    const PlotDescription d =
        describeGrid(plotArguments({"primaryTurns=4:16:7", "corePermeability=0.0015:0.0035:2"},
                                   "primaryTurns", GetParam().results));
    std::vector<std::vector<std::string>> units;
    for (const PlotDescription::Panel& panel : d.panels) {
        std::vector<std::string>& axes = units.emplace_back();
        for (std::size_t a = 0; a < panel.axes.size(); ++a) {
            axes.emplace_back(panel.axes[a].unit);
            EXPECT_EQ(panel.axes[a].right, a == 1);
            EXPECT_FALSE(panel.axes[a].empty);
        }
    }
    EXPECT_EQ(units, GetParam().panels);

    // Each result twice, once for each permeability, on its unit's axis.
    std::map<std::string, std::set<std::string>> permeabilities;
    std::size_t panel = 0;
    for (const PlotDescription::Curve& curve : d.curves) {
        EXPECT_GE(curve.panel, panel) << "panel by panel";
        panel = curve.panel;
        const std::string name(kResultQuantities[curve.result].name);
        EXPECT_EQ(d.panels.at(curve.panel).axes.at(curve.axis).unit,
                  kResultQuantities[curve.result].unit)
            << name;
        ASSERT_EQ(curve.values.size(), 1u);
        EXPECT_EQ(kInputQuantities[curve.values[0].first].name, "corePermeability");
        permeabilities[name].insert(curve.values[0].second);
        EXPECT_TRUE(curve.title.starts_with(name + ", corePermeability=" + curve.values[0].second))
            << curve.title;
        EXPECT_TRUE(curve.drawn);
        EXPECT_EQ(curve.set, curve.values[0].second == "0.0015" ? 0u : 1u);
        const PlotDescription::Points& points = d.sets.at(curve.set);
        EXPECT_EQ(points.x, (std::vector<double>{4, 6, 8, 10, 12, 14, 16}));
        EXPECT_FALSE(std::isnan(points.y.at(curve.column).front()));
    }
    for (const std::string& result : sweepResults(GetParam().results))
        EXPECT_EQ(permeabilities[result], (std::set<std::string>{"0.0015", "0.0035"})) << result;
    // No two curves of a panel look alike.
    std::set<std::tuple<std::size_t, std::size_t, std::size_t, std::size_t>> looks;
    for (const PlotDescription::Curve& curve : d.curves)
        looks.insert({curve.panel, curve.colour, curve.dash, curve.shape});
    EXPECT_EQ(looks.size(), d.curves.size());
    EXPECT_EQ(d.note, std::vector<std::string>{"All 14 rows drawn."});
}

INSTANTIATE_TEST_SUITE_P(
    Plot, PlotDescriptionUnits,
    testing::Values(UnitsCase{"OneUnit", "primaryVoltage,baseWindingVoltage", {{"V"}}},
                    UnitsCase{"TwoUnits", "computedPrimaryTurns,resistorR1", {{"turns", "ohm"}}},
                    UnitsCase{"TwoUnitsThreeResults",
                              "primaryVoltage,resistorR1,baseWindingVoltage",
                              {{"V", "ohm"}}},
                    UnitsCase{"ThreeUnits",
                              "computedPrimaryTurns,computedFrequency,primaryInductance",
                              {{"turns"}, {"kHz"}, {"uH"}}}),
    [](const testing::TestParamInfo<UnitsCase>& info) { return std::string(info.param.name); });

// A geometric range along x is a logarithmic scale (of -x where every x is
// negative); an even range, or a geometric one that only splits the curves,
// is linear. The ends are those of the points, exactly.
TEST(PlotDescription, GeometricRangeAlongXIsLogarithmic) {
    struct Case {
        std::vector<std::string> varies;
        PlotDescription::Scale scale;
        double low, high;
    };
    using Scale = PlotDescription::Scale;
    for (const Case& c : {
             Case{{"corePermeability=0.0001:0.1:4:log"}, Scale::logarithmic, 0.0001, 0.1},
             Case{{"corePermeability=0.1:0.0001:7:log"}, Scale::logarithmic, 0.0001, 0.1},
             Case{{"corePermeability=0.0001:0.1:4"}, Scale::linear, 0.0001, 0.1},
             Case{
                 {"corePermeability=-0.1:-0.0001:4:log"}, Scale::logarithmicOfMinus, -0.1, -0.0001},
             Case{{"corePermeability=0.0001:0.1:4", "primaryTurns=4:400:3:log"},
                  Scale::linear,
                  0.0001,
                  0.1},
         }) {
        const PlotDescription d =
            describeGrid(plotArguments(c.varies, "corePermeability", "computedFrequency"));
        EXPECT_EQ(d.xScale, c.scale) << c.varies[0];
        ASSERT_TRUE(d.xLow && d.xHigh) << c.varies[0];
        EXPECT_EQ(*d.xLow, c.low) << c.varies[0];
        EXPECT_EQ(*d.xHigh, c.high) << c.varies[0];
        EXPECT_EQ(kInputQuantities[d.xQuantity].name, "corePermeability");
        EXPECT_EQ(d.xCaption, kInputQuantities[d.xQuantity].caption);
        for (const PlotDescription::Points& set : d.sets)
            EXPECT_TRUE(std::is_sorted(set.x.begin(), set.x.end())) << c.varies[0];
    }
}

// Only rows whose status is ok have values; the others leave gaps (NaN), and
// the note counts them by their status, as the table's status column does.
TEST(PlotDescription, RowsNotOkAreGapsCountedByStatus) {
    const TemporaryFolder folder;
    const std::vector<std::string> arguments =
        plotArguments({"primaryTurns=-2:16:19", "supplyVoltage=-5:24:3"}, "primaryTurns",
                      "peakCollectorCurrent,resistorR1", folder.path("p.json"));
    const PlotDescription d = describeGrid(arguments);
    const SweepRun run = runSweepOn(arguments);
    const std::vector<std::vector<std::string>> rows = tsvRows(run.out);
    ASSERT_EQ(rows.size(), 1u + 19 * 3);
    const std::vector<std::string>& header = rows[0];
    const auto column = [&](const std::string& name) {
        return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) -
                                        header.begin());
    };
    std::map<std::string, std::uint64_t> statuses;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        if (rows[r][column("status")] != "ok")
            ++statuses[rows[r][column("status")]];
    }
    ASSERT_GE(statuses.size(), 2u);
    std::uint64_t leftOut = 0;
    for (const auto& [status, count] : statuses) {
        leftOut += count;
        EXPECT_NE(
            std::find(d.note.begin(), d.note.end(),
                      "  " + std::to_string(count) + (count == 1 ? " row: " : " rows: ") + status),
            d.note.end())
            << status;
    }
    EXPECT_EQ(d.rows, 57u);
    EXPECT_EQ(d.leftOut, leftOut);
    EXPECT_EQ(d.note.at(0), std::to_string(57 - leftOut) + " of 57 rows drawn; " +
                                std::to_string(leftOut) + " left out, as their status is not ok:");

    // The set of supply s holds the rows of supply s in order of turns.
    ASSERT_EQ(d.sets.size(), 3u);
    std::size_t gaps = 0;
    for (const PlotDescription::Curve& curve : d.curves) {
        const std::string result(kResultQuantities[curve.result].name);
        const std::string supply = curve.values.at(0).second;
        const PlotDescription::Points& set = d.sets.at(curve.set);
        ASSERT_EQ(set.x.size(), 19u);
        std::size_t k = 0;
        for (std::size_t r = 1; r < rows.size(); ++r) {
            if (rows[r][column("supplyVoltage")] != supply)
                continue;
            EXPECT_EQ(set.x.at(k), std::stod(rows[r][column("primaryTurns")]));
            const double y = set.y.at(curve.column).at(k);
            if (rows[r][column("status")] == "ok") {
                EXPECT_EQ(y, std::stod(rows[r][column(result)])) << curve.title;
            } else {
                EXPECT_TRUE(std::isnan(y)) << curve.title << " at " << set.x[k];
                ++gaps;
            }
            ++k;
        }
    }
    EXPECT_GT(gaps, 0u);
}

// Where no row is ok, the axes are empty and each curve is named so.
TEST(PlotDescription, AxisWithNothingToDrawIsEmpty) {
    const PlotDescription d =
        describeGrid(plotArguments({"primaryTurns=4:16:5", "supplyVoltage=-5:-5:1"}, "primaryTurns",
                                   "computedPrimaryTurns,resistorR1"));
    ASSERT_EQ(d.panels.size(), 1u);
    ASSERT_EQ(d.panels[0].axes.size(), 2u);
    EXPECT_TRUE(d.panels[0].axes[0].empty);
    EXPECT_TRUE(d.panels[0].axes[1].empty);
    for (const PlotDescription::Curve& curve : d.curves) {
        EXPECT_FALSE(curve.drawn);
        EXPECT_NE(curve.title.find(", no row drawn"), std::string::npos) << curve.title;
    }
    EXPECT_EQ(d.note.at(0), "0 of 5 rows drawn; 5 left out, as their status is not ok:");
}

// Past its bound a plot keeps every second row of each curve, then every
// fourth, and so on: the points kept stay within the bound, spread evenly
// over the rows, and the note says so.
TEST(PlotDescription, PointsKeptStayWithinTheBound) {
    struct Case {
        std::uint64_t rows, most, every;
        std::uint64_t blockRows;
    };
    for (const Case& c : {Case{50, 100, 1, 37}, Case{51, 100, 2, 37}, Case{1000, 100, 32, 37},
                          Case{1000, 100, 32, 1000}, Case{1000, 2, 1024, 1}}) {
        const std::string range =
            "primaryTurns=1:" + std::to_string(c.rows) + ":" + std::to_string(c.rows);
        const PlotDescription d =
            describeGrid(plotArguments({range, "corePermeability=0.0015:0.0035:2"}, "primaryTurns",
                                       "computedPrimaryTurns"),
                         c.most, c.blockRows);
        EXPECT_EQ(d.every, c.every) << c.rows << " rows, at most " << c.most;
        EXPECT_EQ(d.mostPoints, c.most);
        EXPECT_EQ(d.rows, 2 * c.rows);
        std::uint64_t kept = 0;
        for (const PlotDescription::Points& set : d.sets) {
            kept += set.x.size();
            std::vector<double> wanted;
            for (std::uint64_t k = 0; k < c.rows; k += c.every)
                wanted.push_back(static_cast<double>(k + 1));
            EXPECT_EQ(set.x, wanted) << c.rows << " rows, at most " << c.most;
        }
        EXPECT_LE(kept, c.most);
        const std::string told = "Each curve shows every " + std::to_string(c.every);
        EXPECT_EQ(std::any_of(d.note.begin(), d.note.end(),
                              [&](const std::string& line) { return line.starts_with(told); }),
                  c.every > 1)
            << d.note.back();
        EXPECT_EQ(d.note.front(), "All " + std::to_string(2 * c.rows) + " rows " +
                                      (c.every > 1 ? "ok." : "drawn."));
    }
    EXPECT_EQ(sweep::Plot::mostPoints(1), sweep::Plot::kMostValues / 2);
    EXPECT_EQ(sweep::Plot::mostPoints(12), sweep::Plot::kMostValues / 13);
}

// The program's own bound, through the whole program: twelve results keep
// at most kMostValues / 13 points.
TEST(PlotDescription, ProgramKeepsItsBound) {
    const TemporaryFolder folder;
    std::string results;
    for (const ResultQuantity& result : kResultQuantities)
        results += (results.empty() ? "" : ",") + std::string(result.name);
    const std::uint64_t most = sweep::Plot::mostPoints(12);
    const std::uint64_t rows = most + 1;
    const SweepRun run = runSweepOn(
        plotArguments({"primaryTurns=1:" + std::to_string(rows) + ":" + std::to_string(rows)},
                      "primaryTurns", results, folder.path("b.json")));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string json = readFile(folder.path("b.json"));
    EXPECT_NE(json.find("\"every\":2,\"mostPoints\":" + std::to_string(most)), std::string::npos);
    EXPECT_NE(json.find("Each curve shows every 2nd of its rows: a plot keeps at most " +
                        std::to_string(most) + " points of 12 results."),
              std::string::npos);
    // x runs 1, 3, 5, ...: the last kept is the greatest odd number of rows.
    const std::string last = std::to_string(rows % 2 ? rows : rows - 1);
    EXPECT_NE(json.find("," + last + "],\"y\""), std::string::npos);
}

// --plot FILE.json: the description with the same curves as gnuplot's
// legend, its texts valid UTF-8 even where a table's are not.
TEST(PlotDescription, JsonHoldsTheDescription) {
    const TemporaryFolder folder;
    const std::vector<std::string> arguments =
        plotArguments({"primaryTurns=4:16:4:log", "corePermeability=0.0015:0.0035:2"},
                      "primaryTurns", "computedPrimaryTurns,resistorR1", folder.path("d.json"));
    const SweepRun run = runSweepOn(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string json = readFile(folder.path("d.json"));
    const PlotDescription d = describeGrid(arguments);
    EXPECT_EQ(json, sweep::plotJson(d));
    ASSERT_EQ(d.curves.size(), 4u);
    for (const PlotDescription::Curve& curve : d.curves)
        EXPECT_NE(json.find("\"title\":\"" + curve.title + "\""), std::string::npos) << curve.title;
    EXPECT_TRUE(json.starts_with("{\"x\":{\"name\":\"primaryTurns\",\"caption\":\"Amount whorl in "
                                 "1 winding TV1, pieces\",\"unit\":\"turns\",\"scale\":\"log\","
                                 "\"low\":4,\"high\":16},"))
        << json.substr(0, 200);
    EXPECT_NE(json.find("\"axes\":[{\"unit\":\"turns\",\"side\":\"left\",\"empty\":false},"
                        "{\"unit\":\"ohm\",\"side\":\"right\",\"empty\":false}]"),
              std::string::npos);
    EXPECT_TRUE(json.ends_with("\"note\":[\"All 8 rows drawn.\"]}\n"));
    // The geometric turns (4, 6.3496..., 10.0793..., 16) read back exactly.
    const std::size_t xs = json.find("\"sets\":[{\"x\":[");
    ASSERT_NE(xs, std::string::npos);
    std::vector<double> read;
    for (const char* at = json.c_str() + xs + 14; *at != ']';) {
        char* end = nullptr;
        read.push_back(std::strtod(at, &end));
        at = *end == ',' ? end + 1 : end;
    }
    EXPECT_EQ(read, d.sets.at(0).x);
    EXPECT_EQ(read.size(), 4u);

    // A Latin-1 byte in a table's value, quoted by its status.
    const std::vector<std::string> names = tsvRows(quantityHeader())[0];
    std::vector<std::string> values = tsvRows(example1Row())[0];
    std::string table;
    for (std::size_t k = 0; k < names.size(); ++k)
        table += names[k] + (k + 1 < names.size() ? "\t" : "\n");
    for (const char* turns : {"8", "9\xe9\x01\"", "10"}) {
        for (std::size_t k = 0; k < names.size(); ++k)
            table += (names[k] == "primaryTurns" ? std::string(turns) : values[k]) +
                     (k + 1 < names.size() ? "\t" : "\n");
    }
    const SweepRun odd = runSweepOn(
        {"--plot", folder.path("o.json"), "--x", "primaryTurns", "--y", "resistorR1"}, table);
    const std::string oddJson = readFile(folder.path("o.json"));
    ASSERT_FALSE(oddJson.empty()) << odd.err;
    EXPECT_EQ(oddJson.find('\xe9'), std::string::npos);
    EXPECT_NE(oddJson.find("9\\ufffd\\u0001\\\""), std::string::npos) << oddJson;
    EXPECT_NE(oddJson.find("\"leftOut\":1,"), std::string::npos);
}

} // namespace
} // namespace vantrel::test
