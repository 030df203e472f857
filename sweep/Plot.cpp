#include "sweep/Plot.h"

#include "calc/ConverterQuantities.h"
#include "sweep/Errors.h"
#include "sweep/FloatText.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>

extern char** environ;

namespace vantrel::sweep {

std::string gnuplotQuoted(std::string_view text) {
    std::string quoted = "'";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\'')
            quoted += "''";
        else if (byte < 0x20 || byte == 0x7F)
            quoted += ' ';
        else
            quoted += c;
    }
    quoted += '\'';
    return quoted;
}

std::string_view resultUnit(std::size_t k) {
    return kResultQuantities[k].unit;
}

namespace {

// Lines joined as one gnuplot string expression, one line of the label each.
std::string gnuplotLines(const std::vector<std::string>& lines) {
    std::string expression;
    for (std::size_t k = 0; k < lines.size(); ++k)
        expression += (k ? ".\"\\n\"." : "") + gnuplotQuoted(lines[k]);
    return expression.empty() ? "''" : expression;
}

// A name starting with "|" or "<" would make gnuplot open a pipe to a shell.
std::string asFileName(const std::string& path) {
    return path.starts_with('/') ? path : "./" + path;
}

std::string inputCaption(std::size_t k) {
    const InputQuantity& quantity = kInputQuantities[k];
    std::string caption(quantity.caption);
    if (!quantity.part.empty())
        caption += " (" + std::string(quantity.part) + ")";
    return caption;
}

std::string temporaryFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/vantrel-sweep-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        throw SystemError("--plot: cannot make a temporary folder in " +
                          pattern.substr(0, pattern.rfind('/')) + ": " + std::strerror(errno));
    return pattern;
}

// The shortest text that reads back to `value`: a range's ends exactly.
std::string exactText(double value) {
    char text[32];
    return std::string(text, toChars(text, text + sizeof text, value));
}

std::string rowCount(std::uint64_t rows) {
    return std::to_string(rows) + (rows == 1 ? " row" : " rows");
}

// The results of one unit: one y axis.
struct AxisPlan {
    std::string_view unit;
    std::vector<std::size_t> results; // positions in PlotPlan::results
};

// More than two units cannot share a panel's two axes: a panel each.
std::vector<std::vector<AxisPlan>> panelsOf(const PlotPlan& plot) {
    std::vector<AxisPlan> axes;
    for (std::size_t r = 0; r < plot.results.size(); ++r) {
        const std::string_view unit = resultUnit(plot.results[r]);
        auto axis = std::find_if(axes.begin(), axes.end(),
                                 [&](const AxisPlan& a) { return a.unit == unit; });
        if (axis == axes.end())
            axis = axes.insert(axes.end(), AxisPlan{unit, {}});
        axis->results.push_back(r);
    }
    std::vector<std::vector<AxisPlan>> panels;
    if (axes.size() <= 2) {
        panels.push_back(std::move(axes));
    } else {
        for (AxisPlan& axis : axes)
            panels.push_back({std::move(axis)});
    }
    return panels;
}

// Shapes that stay apart when drawn over one another: open ones and strokes.
constexpr int kPointShapes[] = {6, 4, 8, 10, 12, 14, 1, 2, 3};
constexpr int kDashTypes = 5; // solid, dashes, dots, dash-dot, dash-dot-dot

// Sizes in pixels of the picture's parts, for placing the panels.
constexpr int kWidth = 1280;     // at least
constexpr int kLeastFrame = 560; // the frame's width, however long the legend
constexpr int kLineHeight = 17;
constexpr int kLeftMargin = 90;
constexpr int kRightAxisMargin = 80;
constexpr double kCharWidth = 7.0; // of the legend's font, about

void sleepFor(std::chrono::milliseconds step) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(step).count();
    timespec interval{static_cast<std::time_t>(ns / 1'000'000'000),
                      static_cast<long>(ns % 1'000'000'000)};
    while (::nanosleep(&interval, &interval) != 0 && errno == EINTR) {
    }
}

// The program `name` as the shell would find it on PATH. Looked up here,
// not by posix_spawnp, so that a missing program is told apart from a
// failing one everywhere (an emulator's spawn reports no exec error).
std::optional<std::string> onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    for (;;) {
        const std::size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        const std::string candidate = (folder.empty() ? "." : std::string(folder)) + "/" + name;
        struct stat info {};
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (colon == std::string_view::npos)
            return std::nullopt;
        folders.remove_prefix(colon + 1);
    }
}

// Moves the drawn picture onto `target`. Across file systems it is copied
// to a new file beside the target first, so that the target is never half
// written.
std::string placePicture(const std::string& picture, const std::string& target) {
    if (::rename(picture.c_str(), target.c_str()) == 0)
        return {};
    if (errno != EXDEV)
        return "cannot write " + target + ": " + std::strerror(errno);
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    int out = -1;
    std::string temporary;
    std::optional<RemovedOnSignal> cleanup;
    for (unsigned attempt = 0; out < 0 && attempt < 100; ++attempt) {
        temporary = folder + "." + name + "." + std::to_string(::getpid()) + "-" +
                    std::to_string(attempt) + ".part";
        const SignalsHeld held;
        out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (out >= 0)
            cleanup.emplace(temporary);
        else if (errno != EEXIST)
            return "cannot write " + target + ": " + std::strerror(errno);
    }
    if (out < 0)
        return "cannot write " + target + ": no free temporary name beside it";
    std::string problem;
    const int in = ::open(picture.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        problem = "cannot read the drawn picture: " + std::string(std::strerror(errno));
    char buffer[65536];
    while (problem.empty()) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno != EINTR)
                problem = "cannot read the drawn picture: " + std::string(std::strerror(errno));
            continue;
        }
        for (ssize_t done = 0; done < got && problem.empty();) {
            const ssize_t written =
                ::write(out, buffer + done, static_cast<std::size_t>(got - done));
            if (written > 0)
                done += written;
            else if (errno != EINTR)
                problem = "cannot write " + target + ": " + std::strerror(errno);
        }
    }
    if (in >= 0)
        ::close(in);
    if (::close(out) != 0 && problem.empty())
        problem = "cannot write " + target + ": " + std::strerror(errno);
    if (problem.empty() && ::rename(temporary.c_str(), target.c_str()) != 0)
        problem = "cannot write " + target + ": " + std::strerror(errno);
    if (!problem.empty())
        ::unlink(temporary.c_str());
    return problem;
}

} // namespace

struct Plot::Extent {
    std::optional<double> xLow, xHigh; // of the points with an x
    // By curve file, then by position in PlotPlan::results: whether the
    // curve has a value to draw.
    std::vector<std::vector<bool>> hasValue;
};

Plot::Plot(const RowPlan& plan) : plan_(plan) {
    {
        const SignalsHeld held;
        folder_ = temporaryFolder();
        try {
            folderCleanup_.emplace(folder_, RemovedOnSignal::Kind::flatFolder);
        } catch (...) {
            ::rmdir(folder_.c_str());
            throw;
        }
    }
    for (std::size_t curve = 0; curve < plan.plot->curvesPerResult; ++curve) {
        const std::string path = folder_ + "/points" + std::to_string(curve) + ".txt";
        std::FILE* file = std::fopen(path.c_str(), "we");
        if (!file) {
            const std::string why = std::strerror(errno);
            for (std::FILE* made : data_)
                std::fclose(made);
            removeFlatFolder(folder_.c_str());
            throw SystemError("--plot: cannot write " + path + ": " + why);
        }
        dataPaths_.push_back(path);
        data_.push_back(file);
    }
}

Plot::~Plot() {
    for (std::FILE* file : data_) {
        if (file)
            std::fclose(file);
    }
    removeFlatFolder(folder_.c_str());
}

void Plot::append(const BlockOutput& block) {
    for (std::size_t curve = 0; curve < block.plot.size(); ++curve)
        std::fwrite(block.plot[curve].data(), 1, block.plot[curve].size(), data_[curve]);
    rows_ += block.rowCount;
    omissions_.add(block.plotOmissions);
}

// Rows come in the order of the table and the grid: each curve's points are
// put in order of x (the rows of one x in the order they came), so that no
// line runs back. Points without an x cannot be drawn and are dropped. The
// points are held in memory one curve at a time, as gnuplot holds them all.
std::string Plot::orderPoints(Extent& extent) {
    const std::size_t results = plan_.plot->results.size();
    extent.hasValue.assign(dataPaths_.size(), std::vector<bool>(results, false));
    struct Point {
        double x;
        std::size_t begin, length;
        bool blank; // no value at all: a row left out
    };
    for (std::size_t file = 0; file < dataPaths_.size(); ++file) {
        const std::string& path = dataPaths_[file];
        std::ifstream in(path, std::ios::binary);
        std::ostringstream whole;
        whole << in.rdbuf();
        const std::string text = whole.str();
        if (!in && !in.eof())
            return "cannot read the plot's points";
        std::vector<Point> points;
        bool dropped = false;
        for (std::size_t begin = 0; begin < text.size();) {
            std::size_t end = text.find('\n', begin);
            end = end == std::string::npos ? text.size() : end + 1;
            const char* at = text.c_str() + begin;
            char* next = nullptr;
            const double x = std::strtod(at, &next);
            if (std::isnan(x)) {
                dropped = true;
                // A row with values but no number for x (a table's text
                // that the entry rule reads and strtod does not): counted.
                for (std::size_t r = 0; r < results; ++r) {
                    if (std::isfinite(std::strtod(next, &next))) {
                        ++withoutX_;
                        break;
                    }
                }
            } else {
                extent.xLow = std::min(x, extent.xLow.value_or(x));
                extent.xHigh = std::max(x, extent.xHigh.value_or(x));
                bool blank = true;
                for (std::size_t r = 0; r < results; ++r) {
                    const double y = std::strtod(next, &next);
                    if (std::isfinite(y)) {
                        extent.hasValue[file][r] = true;
                        blank = false;
                    }
                }
                points.push_back({x, begin, end - begin, blank});
            }
            begin = end;
        }
        const auto byX = [](const Point& a, const Point& b) { return a.x < b.x; };
        if (!std::is_sorted(points.begin(), points.end(), byX)) {
            std::stable_sort(points.begin(), points.end(), byX);
            dropped = true; // the order changed: written anew
        }
        // A row left out makes a gap where nothing else is drawn at its x;
        // beside a drawn row of the same x (rows of a table crossed with the
        // range along x) it would only break the curve.
        std::vector<bool> keep(points.size(), true);
        for (std::size_t first = 0; first < points.size();) {
            std::size_t last = first;
            bool drawn = false;
            for (; last < points.size() && points[last].x == points[first].x; ++last)
                drawn = drawn || !points[last].blank;
            for (std::size_t k = first; drawn && k < last; ++k) {
                if (points[k].blank) {
                    keep[k] = false;
                    dropped = true;
                }
            }
            first = last;
        }
        if (!dropped)
            continue;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        for (std::size_t k = 0; k < points.size(); ++k) {
            if (keep[k])
                out.write(text.data() + points[k].begin,
                          static_cast<std::streamsize>(points[k].length));
        }
        if (!out.flush())
            return "cannot write the plot's points";
    }
    return {};
}

std::string Plot::script(const std::string& picture, const Extent& extent) const {
    const PlotPlan& plot = *plan_.plot;
    const std::vector<std::vector<AxisPlan>> panels = panelsOf(plot);

    // The legend entries of each panel, in drawing order: the result, the
    // values that tell its curve apart, and its axis.
    struct Curve {
        std::size_t result; // position in plot.results
        std::size_t file;
        bool right;
        std::string title;
    };
    std::vector<std::vector<Curve>> curves(panels.size());
    std::size_t longestTitle = 0;
    for (std::size_t p = 0; p < panels.size(); ++p) {
        for (std::size_t a = 0; a < panels[p].size(); ++a) {
            const AxisPlan& axis = panels[p][a];
            for (const std::size_t r : axis.results) {
                for (std::size_t curve = 0; curve < plot.curvesPerResult; ++curve) {
                    std::string title(kResultQuantities[plot.results[r]].name);
                    const std::vector<std::size_t> positions =
                        plot.curvePositions(plan_.grid, curve);
                    for (std::size_t k = 0; k < plot.curveAxes.size(); ++k) {
                        const std::size_t gridAxis = plot.curveAxes[k];
                        title += ", ";
                        title += kInputQuantities[plan_.axisQuantities[gridAxis]].name;
                        title += '=';
                        title += plan_.grid.text(gridAxis, positions[k]);
                    }
                    if (!extent.hasValue[curve][r])
                        title += ", no row drawn";
                    title += std::string(a == 0 ? " (left axis, " : " (right axis, ") +
                             std::string(axis.unit) + ")";
                    longestTitle = std::max(longestTitle, title.size());
                    curves[p].push_back({r, curve, a == 1, std::move(title)});
                }
            }
        }
    }

    // The note: how many rows are drawn, and why the others are not.
    std::vector<std::string> note;
    const std::uint64_t left = omissions_.total() + withoutX_;
    if (left == 0) {
        note.push_back("All " + rowCount(rows_) + " drawn.");
    } else {
        note.push_back(std::to_string(rows_ - left) + " of " + rowCount(rows_) + " drawn; " +
                       std::to_string(left) + " left out" +
                       (withoutX_ ? ":" : ", as their status is not ok:"));
        constexpr std::size_t kLongestStatus = 110;
        for (const auto& [status, count] : omissions_.statuses) {
            std::string shown =
                status.size() > kLongestStatus ? status.substr(0, kLongestStatus) + "..." : status;
            note.push_back("  " + rowCount(count) + ": " + shown);
        }
        if (omissions_.otherStatuses)
            note.push_back("  " + rowCount(omissions_.otherStatuses) + ": other statuses");
        if (omissions_.unreadable)
            note.push_back("  " + rowCount(omissions_.unreadable) +
                           ": could not be read (the status names the line)");
        if (withoutX_)
            note.push_back("  " + rowCount(withoutX_) + ": status ok, but no number for x");
    }

    // Every panel's frame starts and ends at the same columns, so that the x
    // axes line up; the legend takes the room to the right.
    const bool anyRightAxis =
        std::any_of(panels.begin(), panels.end(), [](const auto& axes) { return axes.size() > 1; });
    const int keyWidth = static_cast<int>(static_cast<double>(longestTitle) * kCharWidth) + 70;
    // A long legend widens the picture rather than narrowing the frame.
    const int rightAxisWidth = anyRightAxis ? kRightAxisMargin : 20;
    const int width = std::max(kWidth, kLeftMargin + kLeastFrame + rightAxisWidth + keyWidth);
    const int frameRight = width - keyWidth - rightAxisWidth;
    const int frameHeight = panels.size() == 1 ? 460 : 230;
    std::vector<int> top(panels.size()), bottom(panels.size());
    int cursor = 0;
    for (std::size_t p = 0; p < panels.size(); ++p) {
        std::size_t titleLines = 0;
        for (const AxisPlan& axis : panels[p])
            titleLines += axis.results.size();
        cursor += static_cast<int>(titleLines) * kLineHeight + 28;
        top[p] = cursor;
        cursor += std::max(frameHeight, static_cast<int>(curves[p].size()) * kLineHeight + 20);
        bottom[p] = cursor;
    }
    const int height = cursor + 2 * kLineHeight + 24 + static_cast<int>(note.size()) * kLineHeight;
    const auto screenX = [width](int px) {
        return std::to_string(static_cast<double>(px) / width);
    };
    const auto screenY = [height](int px) {
        return std::to_string(1.0 - static_cast<double>(px) / height);
    };

    std::ostringstream gp;
    const std::string size = std::to_string(width) + "," + std::to_string(height);
    if (picture.ends_with(".png"))
        gp << "set terminal pngcairo size " << size << " font 'Sans,10' background rgb 'white'\n";
    else
        gp << "set terminal svg size " << size << " font 'Sans,11' background rgb 'white'\n";
    gp << "set output " << gnuplotQuoted(asFileName(picture)) << "\n";
    gp << "set grid\n";
    // A logarithmic axis needs two values of one sign; gnuplot's own takes
    // positive ones, a mapping the negative.
    if (plot.logX && extent.xLow && *extent.xLow < *extent.xHigh) {
        if (*extent.xLow > 0)
            gp << "set logscale x 10\n";
        else if (*extent.xHigh < 0)
            gp << "set nonlinear x via -log10(-x) inverse -10**(-x)\n";
    }
    // One range for every panel; a single value is left for gnuplot to widen.
    if (extent.xLow && *extent.xLow < *extent.xHigh)
        gp << "set xrange [" << exactText(*extent.xLow) << ":" << exactText(*extent.xHigh) << "]\n";
    else if (!extent.xLow)
        gp << "set xrange [0:1]\n";
    if (panels.size() > 1)
        gp << "set multiplot\n";
    gp << "set lmargin at screen " << screenX(kLeftMargin) << "\n"
       << "set rmargin at screen " << screenX(frameRight) << "\n";

    for (std::size_t p = 0; p < panels.size(); ++p) {
        const std::vector<AxisPlan>& axes = panels[p];
        const bool last = p + 1 == panels.size();
        gp << "set tmargin at screen " << screenY(top[p]) << "\n"
           << "set bmargin at screen " << screenY(bottom[p]) << "\n";
        std::vector<std::string> titleLines;
        for (std::size_t a = 0; a < axes.size(); ++a) {
            for (const std::size_t r : axes[a].results)
                titleLines.push_back(
                    std::string(axes.size() > 1 ? (a == 0 ? "left axis: " : "right axis: ") : "") +
                    std::string(kResultQuantities[plot.results[r]].caption));
        }
        gp << "set title " << gnuplotLines(titleLines) << " noenhanced\n";
        // The legend beside the frame (past the right axis), never over the data.
        gp << "set key at screen " << screenX(frameRight + rightAxisWidth) << ", screen "
           << screenY(top[p]) << " left top vertical Left reverse noenhanced\n";
        gp << "set ylabel " << gnuplotQuoted(axes[0].unit) << " noenhanced\n";
        if (axes.size() > 1)
            gp << "set ytics nomirror\nset y2tics\nset y2label " << gnuplotQuoted(axes[1].unit)
               << " noenhanced\n";
        // An axis with nothing to show still gets a frame.
        for (std::size_t a = 0; a < axes.size(); ++a) {
            const bool empty =
                std::none_of(axes[a].results.begin(), axes[a].results.end(), [&](std::size_t r) {
                    return std::any_of(extent.hasValue.begin(), extent.hasValue.end(),
                                       [r](const std::vector<bool>& f) { return f[r]; });
                });
            gp << "set " << (a == 0 ? "yrange" : "y2range") << (empty ? " [0:1]\n" : " [*:*]\n");
        }
        if (last) {
            gp << "set format x '% h'\n"
               << "set xlabel " << gnuplotQuoted(inputCaption(plot.xQuantity)) << " noenhanced\n"
               << "set label 1 " << gnuplotLines(note) << " at screen " << screenX(12)
               << ", screen " << screenY(height - static_cast<int>(note.size()) * kLineHeight)
               << " left noenhanced\n";
        } else {
            gp << "set format x ''\nunset xlabel\n";
        }
        gp << "plot ";
        for (std::size_t c = 0; c < curves[p].size(); ++c) {
            const Curve& curve = curves[p][c];
            // A result's curves drawn each thinner than the one before, and
            // every curve with its own dashes and shape: curves that coincide
            // show as stripes of their colours and as shapes inside shapes.
            const std::size_t curvesPerResult = plot.curvesPerResult;
            const double later = curvesPerResult == 1
                                     ? 0.0
                                     : static_cast<double>(curvesPerResult - 1 - curve.file) /
                                           static_cast<double>(curvesPerResult - 1);
            gp << (c ? ", \\\n     " : "") << gnuplotQuoted(asFileName(dataPaths_[curve.file]))
               << " using 1:" << curve.result + 2 << (curve.right ? " axes x1y2" : "")
               << " with linespoints linecolor " << c % 8 + 1 << " linewidth " << 1.0 + 2.0 * later
               << " dashtype " << c % kDashTypes + 1 << " pointtype "
               << kPointShapes[c % std::size(kPointShapes)] << " pointsize " << 0.8 + 1.0 * later
               << " title " << gnuplotQuoted(curve.title);
        }
        gp << "\n";
        if (axes.size() > 1)
            gp << "unset y2tics\nunset y2label\nset ytics mirror\n";
    }
    if (panels.size() > 1)
        gp << "unset multiplot\n";
    return gp.str();
}

std::string Plot::runGnuplot(const std::string& scriptPath, std::chrono::milliseconds timeout) {
    const std::optional<std::string> gnuplot = onPath("gnuplot");
    if (!gnuplot)
        return "cannot run gnuplot: it is not on PATH";
    const std::string errorPath = folder_ + "/gnuplot.err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // A group of its own, so that the deadline ends gnuplot and whatever it
    // started; signals as a fresh program has them.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
    std::string program = "gnuplot";
    std::vector<char*> argv{program.data(), const_cast<char*>(scriptPath.c_str()), nullptr};
    pid_t child = 0;
    std::optional<EndedOnSignal> childCleanup;
    int spawned = 0;
    {
        const SignalsHeld held;
        spawned =
            posix_spawn(&child, gnuplot->c_str(), &actions, &attributes, argv.data(), environ);
        if (spawned == 0)
            childCleanup.emplace(child);
    }
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0)
        return std::string("cannot run gnuplot: ") + std::strerror(spawned);

    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + timeout;
    std::chrono::milliseconds step{1};
    int status = 0;
    for (;;) {
        // Seen ended but not reaped: until it is, its number cannot go to
        // another process, so that ending its group can hit no stranger.
        siginfo_t info{};
        const int seen =
            ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT);
        if (seen == 0 && info.si_pid == child)
            break;
        if (seen < 0 && errno != EINTR)
            return std::string("cannot wait for gnuplot: ") + std::strerror(errno);
        if (Clock::now() >= deadline) {
            ::kill(-child, SIGKILL);
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            const auto seconds = std::chrono::duration<double>(timeout).count();
            std::ostringstream text;
            text << "gnuplot did not finish within " << seconds
                 << " s and was ended (--plot-timeout sets the limit)";
            return text.str();
        }
        sleepFor(std::min(step, std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::max(deadline - Clock::now(), Clock::duration::zero()) +
                                    std::chrono::milliseconds(1))));
        step = std::min(step * 2, std::chrono::milliseconds(50));
    }
    // Helpers it may have left running go with it.
    ::kill(-child, SIGKILL);
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    childCleanup.reset();

    std::string complaint;
    {
        std::ifstream errors(errorPath);
        std::string line;
        while (std::getline(errors, line)) {
            if (line.find_first_not_of(" ^") != std::string::npos)
                complaint = line; // the last line says what failed
        }
        for (char& c : complaint) {
            if (static_cast<unsigned char>(c) < 0x20)
                c = ' ';
        }
        constexpr std::size_t kLongestComplaint = 200;
        if (complaint.size() > kLongestComplaint)
            complaint = complaint.substr(0, kLongestComplaint) + "...";
    }
    if (WIFSIGNALED(status))
        return std::string("gnuplot was ended by signal ") + std::to_string(WTERMSIG(status)) +
               (complaint.empty() ? std::string() : ": " + complaint);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "gnuplot failed" + (complaint.empty() ? std::string() : ": " + complaint);
    return {};
}

std::string Plot::draw(const std::string& path, std::chrono::milliseconds timeout) {
    for (std::FILE*& file : data_) {
        const bool closed = std::fclose(file) == 0;
        file = nullptr;
        if (!closed)
            return std::string("cannot write the plot's points: ") + std::strerror(errno);
    }
    Extent extent;
    if (std::string problem = orderPoints(extent); !problem.empty())
        return problem;

    // gnuplot draws into the private folder; the picture replaces `path`
    // only once it is whole.
    const std::string picture =
        folder_ + (path.ends_with(".png") ? "/picture.png" : "/picture.svg");
    const std::string scriptPath = folder_ + "/plot.gp";
    {
        std::ofstream out(scriptPath);
        out << script(picture, extent);
        if (!out.flush())
            return "cannot write the plot's script";
    }
    if (std::string problem = runGnuplot(scriptPath, timeout); !problem.empty())
        return problem;
    struct stat drawn {};
    if (::stat(picture.c_str(), &drawn) != 0 || drawn.st_size == 0)
        return "gnuplot drew nothing";
    return placePicture(picture, path);
}

} // namespace vantrel::sweep
