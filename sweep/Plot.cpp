/*
 * Gathers the points of a sweep in temporary text files, one for each curve set, and turns them
 * into a picture by way of gnuplot or into a JSON description. append() passes each block's lines
 * to keep(), which writes them and calls thin() once too many are held. draw() first calls
 * describe(), which closes the files, has orderPoints() sort and load them, and plans panels,
 * curves and note; then plotJson(), or gnuplotScript() and runGnuplot(), use that plan. No block
 * may be appended after describe(), as the files are closed by then. Inside the class a failure
 * travels as a returned text, and an empty one means success.
 */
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

// Inside single quotes gnuplot takes a backslash literally and needs only the quote itself
// doubled: it's becomes 'it''s'. Control characters turn into spaces, since a newline in a caption
// or status would otherwise end the gnuplot command in the middle of the string.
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

// The caller must pass a valid position in kResultQuantities, as nothing checks k here.
std::string_view resultUnit(std::size_t k) {
    return kResultQuantities[k].unit;
}

namespace {

// Lines joined as one gnuplot string expression, one line of the label each.
std::string gnuplotLines(const std::vector<std::string>& lines) {
    std::string expression;
    // The line break must stand in double quotes, because gnuplot reads \n as an escape only
    // there. The lines a and b give 'a'."\n".'b', where the dot is gnuplot's string concatenation.
    for (std::size_t k = 0; k < lines.size(); ++k)
        expression += (k ? ".\"\\n\"." : "") + gnuplotQuoted(lines[k]);
    // With no lines at all the commands built from this still get an argument, the empty string
    // literal.
    return expression.empty() ? "''" : expression;
}

// A name starting with "|" or "<" would make gnuplot open a pipe to a shell.
std::string asFileName(const std::string& path) {
    // A relative name such as "<x.svg" becomes "./<x.svg": the same file, but no longer one whose
    // first character has a meaning to gnuplot.
    return path.starts_with('/') ? path : "./" + path;
}

std::string inputCaption(std::size_t k) {
    const InputQuantity& quantity = kInputQuantities[k];
    std::string caption(quantity.caption);
    if (!quantity.part.empty())
        caption += " (" + std::string(quantity.part) + ")";
    return caption;
}

// An empty TMPDIR counts as unset. mkdtemp replaces the six X in place, so it needs a writable
// buffer, and it creates the folder open to this user only. The caller owns the folder and must
// remove it.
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
    // The shortest exact text of a double takes at most 24 characters, as in
    // -1.7976931348623157e+308, so 32 are enough. The string is built from the begin and end
    // pointers and needs no terminator.
    char text[32];
    return std::string(text, toChars(text, text + sizeof text, value));
}

std::string rowCount(std::uint64_t rows) {
    return std::to_string(rows) + (rows == 1 ? " row" : " rows");
}

// The file at `path` into `text`, in large reads.
bool readWhole(const std::string& path, std::string& text) {
    // Text is appended to what `text` already holds, so callers pass an empty string. The "e"
    // closes the file on exec, which keeps it from being inherited by a spawned program.
    std::FILE* file = std::fopen(path.c_str(), "rbe");
    if (!file)
        return false;
    char buffer[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, got);
    // fread returns 0 both at the end and on an error; only ferror tells them apart, and it must
    // be asked before fclose. After an error `text` may hold part of the file.
    const bool read = !std::ferror(file);
    std::fclose(file);
    return read;
}

// "2nd", "4th", "16th", "32nd".
std::string ordinal(std::uint64_t n) {
    // 11, 12 and 13 take "th" in every hundred, so the last two digits are looked at before the
    // last one: 112 gives 112th, while 22 gives 22nd.
    const std::uint64_t tens = n % 100;
    const char* suffix = tens >= 11 && tens <= 13 ? "th"
                         : n % 10 == 1            ? "st"
                         : n % 10 == 2            ? "nd"
                         : n % 10 == 3            ? "rd"
                                                  : "th";
    return std::to_string(n) + suffix;
}

// The results of one unit: one y axis.
struct AxisPlan {
    std::string_view unit;
    std::vector<std::size_t> results; // positions in PlotPlan::results
};

// More than two units cannot share a panel's two axes: a panel each.
std::vector<std::vector<AxisPlan>> panelsOf(const PlotPlan& plot) {
    // Axes come in the order in which their units first appear. Results with the units V, A, V
    // give two axes, the first with positions 0 and 2, the second with position 1.
    std::vector<AxisPlan> axes;
    for (std::size_t r = 0; r < plot.results.size(); ++r) {
        const std::string_view unit = resultUnit(plot.results[r]);
        auto axis = std::find_if(axes.begin(), axes.end(),
                                 [&](const AxisPlan& a) { return a.unit == unit; });
        // Inserting may move the whole vector, so the iterator is taken anew from insert() before
        // it is used.
        if (axis == axes.end())
            axis = axes.insert(axes.end(), AxisPlan{unit, {}});
        axis->results.push_back(r);
    }
    std::vector<std::vector<AxisPlan>> panels;
    if (axes.size() <= 2) {
        panels.push_back(std::move(axes));
    } else {
        // Three units or more give one panel per unit. No panel therefore has more than two axes,
        // which the later code relies on when it treats axis 0 as left and axis 1 as right.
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

// The time is split because tv_nsec must stay below one second: 1500 ms become 1 s and 500000000
// ns. When a signal interrupts the sleep, nanosleep writes the remaining time back into
// `interval`, so the loop sleeps only the rest.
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
    // An unset PATH falls back to the usual system folders; one that is set but empty holds a
    // single empty entry.
    std::string_view folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    for (;;) {
        const std::size_t colon = folders.find(':');
        // Without a colon left, substr(0, npos) takes the whole remainder, which is the last
        // folder. An empty entry stands for the current folder, as it does in a shell.
        const std::string_view folder = folders.substr(0, colon);
        const std::string candidate = (folder.empty() ? "." : std::string(folder)) + "/" + name;
        struct stat info {};
        // Folders also pass the X_OK test, so a folder with the program's name has to be ruled out
        // by the regular file test.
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
    // Within one file system rename replaces the target in a single step, and nothing more is
    // needed. Returns an empty string on success, else the text of the problem.
    if (::rename(picture.c_str(), target.c_str()) == 0)
        return {};
    // EXDEV alone means that the two paths lie on different file systems. Any other error, such as
    // a missing target folder, would hit the copy as well and is reported at once.
    if (errno != EXDEV)
        return "cannot write " + target + ": " + std::strerror(errno);
    // The folder keeps its trailing slash and is empty for a bare name, so that it can simply be
    // put in front. For the target out/a.svg and process 41 the first temporary name is
    // out/.a.svg.41-0.part.
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    int out = -1;
    std::string temporary;
    std::optional<RemovedOnSignal> cleanup;
    for (unsigned attempt = 0; out < 0 && attempt < 100; ++attempt) {
        temporary = folder + "." + name + "." + std::to_string(::getpid()) + "-" +
                    std::to_string(attempt) + ".part";
        // Signals stay held from the creation of the file until `cleanup` knows its name; one that
        // ended the program between the two would leave the file behind.
        const SignalsHeld held;
        // O_EXCL makes open fail with EEXIST rather than write into a file that is already there;
        // the loop then tries the next number. Mode 0666 is narrowed by the umask, which gives the
        // picture the permissions of an ordinary new file.
        out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (out >= 0)
            cleanup.emplace(temporary);
        else if (errno != EEXIST)
            return "cannot write " + target + ": " + std::strerror(errno);
    }
    if (out < 0)
        return "cannot write " + target + ": no free temporary name beside it";
    // From here on the first problem is kept and the steps after it are skipped, but both
    // descriptors are still closed and the temporary file is still removed at the end.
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
        // write may take fewer bytes than offered, so the rest of the buffer is offered again from
        // `done` on. An interrupted call is repeated, too.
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
    // Some file systems report a failed write only on close, so its result counts. An earlier
    // problem is not overwritten, as it names the first cause.
    if (::close(out) != 0 && problem.empty())
        problem = "cannot write " + target + ": " + std::strerror(errno);
    // The temporary file lies in the target's own folder, so this rename stays within one file
    // system. It comes last: until then an existing target is left as it was.
    if (problem.empty() && ::rename(temporary.c_str(), target.c_str()) != 0)
        problem = "cannot write " + target + ": " + std::strerror(errno);
    if (!problem.empty())
        ::unlink(temporary.c_str());
    return problem;
}

} // namespace

// A point costs one value for x and one for each result. With three results that makes four, so a
// quarter of kMostValues points fit. The result is at least 1, because the constructor reads 0 as
// "use the default".
std::uint64_t Plot::mostPoints(std::size_t results) {
    return std::max<std::uint64_t>(1, kMostValues / (1 + results));
}

Plot::Plot(const RowPlan& plan, std::uint64_t mostPoints)
    : plan_(plan),
      mostPoints_(mostPoints ? mostPoints : Plot::mostPoints(plan.plot->results.size())) {
    {
        // The folder is made and registered for removal while signals are held, so that none can
        // fall between the two steps.
        const SignalsHeld held;
        folder_ = temporaryFolder();
        try {
            // If registering fails, the destructor will not run, as the object was never
            // completed. The folder is still empty here, so rmdir is enough.
            folderCleanup_.emplace(folder_, RemovedOnSignal::Kind::flatFolder);
        } catch (...) {
            ::rmdir(folder_.c_str());
            throw;
        }
    }
    // The results of a curve set share one file: each line holds x and then a value for every
    // result, so curves that differ only in their result read different columns of it.
    for (std::size_t curve = 0; curve < plan.plot->curvesPerResult; ++curve) {
        const std::string path = folder_ + "/points" + std::to_string(curve) + ".txt";
        std::FILE* file = std::fopen(path.c_str(), "we");
        if (!file) {
            // The reason is saved first, since the fclose calls below may change errno. What has
            // been made so far is undone by hand, because a constructor that throws gets no
            // destructor call.
            const std::string why = std::strerror(errno);
            for (std::FILE* made : data_)
                std::fclose(made);
            removeFlatFolder(folder_.c_str());
            throw SystemError("--plot: cannot write " + path + ": " + why);
        }
        dataPaths_.push_back(path);
        data_.push_back(file);
    }
    seen_.assign(data_.size(), 0);
    // Each set keeps its first point however thin it is.
    mostPoints_ = std::max<std::uint64_t>(mostPoints_, data_.size());
}

// Entries are null once describe() has closed them or after a failed thin(). The files are closed
// before their folder is removed.
Plot::~Plot() {
    for (std::FILE* file : data_) {
        if (file)
            std::fclose(file);
    }
    removeFlatFolder(folder_.c_str());
}

void Plot::append(const BlockOutput& block) {
    // After the first problem no more points are written, in this block or later ones. The text
    // stays in problem_ until describe() reports it, while rows and omissions are still counted.
    for (std::size_t curve = 0; curve < block.plot.size() && problem_.empty(); ++curve)
        problem_ = keep(curve, block.plot[curve]);
    rows_ += block.rowCount;
    omissions_.add(block.plotOmissions);
}

namespace {

// Whether a point's values after its x (" y1 y2 ...\n") hold a number.
bool anyValue(std::string_view values) {
    // Only the exact text NaN counts as no number, and the empty pieces between separators are
    // skipped. " NaN 3.5\n" gives true, " NaN NaN\n" gives false.
    for (std::size_t begin = 0; begin < values.size();) {
        std::size_t end = values.find_first_of(" \n", begin);
        end = end == std::string_view::npos ? values.size() : end;
        if (end > begin && values.substr(begin, end - begin) != "NaN")
            return true;
        begin = end + 1;
    }
    return false;
}

} // namespace

// Writes the points of curve set `curve` that the plot keeps: every
// `every_`-th of the set's points in the order they came. A point without a
// number for x cannot be drawn and is not kept; one with values is counted
// for the note. Past the bound the files are thinned.
std::string Plot::keep(std::size_t curve, std::string_view lines) {
    // Kept lines that follow one another go out in one write.
    const char* run = lines.data();
    std::size_t runLength = 0;
    // Writes the pending run and empties it; with nothing pending it does nothing. It leaves `run`
    // where it was, so the caller must move it to where the next run starts.
    const auto write = [&]() -> std::string {
        if (runLength && std::fwrite(run, 1, runLength, data_[curve]) != runLength)
            return std::string("cannot write the plot's points: ") + std::strerror(errno);
        runLength = 0;
        return {};
    };
    while (!lines.empty()) {
        const std::size_t newline = lines.find('\n');
        // The newline belongs to the line and is written with it. A last line without one is taken
        // up to its end.
        const std::size_t length = newline == std::string_view::npos ? lines.size() : newline + 1;
        const std::string_view line = lines.substr(0, length);
        lines.remove_prefix(length);
        bool kept = false;
        // A line without x does not raise seen_, so it has no influence on which of the following
        // points are kept. For the others the test runs on the number before the increment, hence
        // point 0 of each set is kept at any every_.
        if (line.starts_with("NaN")) // how a block writes no number
            withoutX_ += anyValue(line.substr(3));
        else
            kept = seen_[curve]++ % every_ == 0;
        // A dropped line ends the run, since the bytes to write must lie side by side. `lines` has
        // already moved past it, so its start is where the next run begins.
        if (!kept) {
            if (std::string problem = write(); !problem.empty())
                return problem;
            run = lines.data();
            continue;
        }
        runLength += length;
        // The run must reach the file before thin() reads it back. With one set and a bound of 4,
        // the fifth point (number 4) triggers thinning: numbers 0, 2 and 4 stay, every_ becomes 2,
        // number 5 is dropped and number 6 is kept.
        if (++kept_ > mostPoints_) {
            if (std::string problem = write(); !problem.empty())
                return problem;
            run = lines.data();
            if (std::string problem = thin(); !problem.empty())
                return problem;
        }
    }
    return write();
}

// Halves the points kept: each file keeps the points whose number in their
// set is a multiple of twice every_, which are every second one it holds.
std::string Plot::thin() {
    // Line k of a file is the point with number k * every_ of its set. Even lines are therefore
    // the multiples of the doubled every_, and keep() goes on with the same pattern because seen_
    // is left alone. kept_ is counted anew over all files.
    every_ *= 2;
    kept_ = 0;
    for (std::size_t file = 0; file < data_.size(); ++file) {
        // Closing flushes the buffered points, so the stream below sees all of them. The entry is
        // nulled before any return, as the destructor would otherwise close the same file twice.
        const bool closed = std::fclose(data_[file]) == 0;
        data_[file] = nullptr;
        if (!closed)
            return std::string("cannot write the plot's points: ") + std::strerror(errno);
        const std::string& path = dataPaths_[file];
        const std::string thinned = path + ".thin";
        {
            // The block ends the life of both streams before the rename. The thinned copy is
            // written beside the original and replaces it only when it is whole.
            std::ifstream in(path, std::ios::binary);
            std::ofstream out(thinned, std::ios::binary | std::ios::trunc);
            std::string line;
            for (std::uint64_t k = 0; std::getline(in, line); ++k) {
                if (k % 2 == 0) {
                    out << line << '\n';
                    ++kept_;
                }
            }
            // Reaching the end of the file sets eof and fail but not bad, so this catches only
            // real read errors.
            if (in.bad())
                return "cannot read the plot's points";
            // The flush brings out errors of writes that were still buffered; the destructor of
            // the stream would swallow them.
            if (!out.flush())
                return "cannot write the plot's points";
        }
        if (::rename(thinned.c_str(), path.c_str()) != 0)
            return std::string("cannot write the plot's points: ") + std::strerror(errno);
        // Opened for appending, so that the points still to come follow those kept.
        data_[file] = std::fopen(path.c_str(), "ae");
        if (!data_[file])
            return std::string("cannot write the plot's points: ") + std::strerror(errno);
    }
    return {};
}

// Rows come in the order of the table and the grid: each curve's points are
// put in order of x (the rows of one x in the order they came), so that no
// line runs back. The points are held in memory, within the plot's bound, as
// gnuplot holds them all.
std::string Plot::orderPoints(PlotDescription& description) {
    const std::size_t results = plan_.plot->results.size();
    description.sets.assign(dataPaths_.size(), {});
    struct Point {
        double x;
        // Where the line lies in `text`, its newline included, so that it can be written back byte
        // for byte in its new place.
        std::size_t begin, length;
        bool blank; // no value at all: a row left out
    };
    for (std::size_t file = 0; file < dataPaths_.size(); ++file) {
        const std::string& path = dataPaths_[file];
        std::string text;
        if (!readWhole(path, text))
            return "cannot read the plot's points";
        std::vector<Point> points;
        // One flat list: result r of point k stands at k * results + r.
        std::vector<double> values; // by point, then by column
        bool changed = false;
        for (std::size_t begin = 0; begin < text.size();) {
            std::size_t end = text.find('\n', begin);
            end = end == std::string::npos ? text.size() : end + 1;
            char* next = nullptr;
            // Each strtod starts where the one before stopped, and it also reads NaN. It skips
            // newlines like blanks, so each line must hold x and exactly one value per result, or
            // the values would be taken from the next line.
            const double x = std::strtod(text.c_str() + begin, &next);
            // value_or(x) lets the very first point set both ends. The range spans all files, and
            // it stays unset if no point was kept at all.
            description.xLow = std::min(x, description.xLow.value_or(x));
            description.xHigh = std::max(x, description.xHigh.value_or(x));
            bool blank = true;
            for (std::size_t r = 0; r < results; ++r) {
                const double y = std::strtod(next, &next);
                values.push_back(y);
                blank = blank && !std::isfinite(y);
            }
            points.push_back({x, begin, end - begin, blank});
            begin = end;
        }
        // Only positions are sorted. The points and their values stay where they were read, so
        // order[k] still leads to the right line and the right values.
        std::vector<std::size_t> order(points.size());
        for (std::size_t k = 0; k < order.size(); ++k)
            order[k] = k;
        const auto byX = [&](std::size_t a, std::size_t b) { return points[a].x < points[b].x; };
        // Files already in order are not sorted and need no rewriting for it. The sort must be
        // stable to keep rows of one x in the order they came. No x is NaN, since keep() drops
        // such lines, so the comparison is a valid order.
        if (!std::is_sorted(order.begin(), order.end(), byX)) {
            std::stable_sort(order.begin(), order.end(), byX);
            changed = true; // written anew
        }
        // A row left out makes a gap where nothing else is drawn at its x;
        // beside a drawn row of the same x (rows of a table crossed with the
        // range along x) it would only break the curve.
        std::vector<bool> keep(order.size(), true);
        for (std::size_t first = 0; first < order.size();) {
            // One pass handles the group of equal x from `first` up to `last`. If x = 2 has a
            // blank row and a row with 5.1, the blank one goes; if both are blank, both stay and
            // make the gap. keep[k] speaks of the place in the sorted order, not of the point's
            // number.
            std::size_t last = first;
            bool drawn = false;
            for (; last < order.size() && points[order[last]].x == points[order[first]].x; ++last)
                drawn = drawn || !points[order[last]].blank;
            for (std::size_t k = first; drawn && k < last; ++k) {
                if (points[order[k]].blank) {
                    keep[k] = false;
                    changed = true;
                }
            }
            first = last;
        }
        PlotDescription::Points& set = description.sets[file];
        // One list per result, each growing in step with set.x, so y[r][k] always belongs to x[k].
        set.y.assign(results, {});
        for (std::size_t k = 0; k < order.size(); ++k) {
            if (!keep[k])
                continue;
            set.x.push_back(points[order[k]].x);
            for (std::size_t r = 0; r < results; ++r) {
                const double y = values[order[k] * results + r];
                // Infinities become NaN, so that later code has a single mark for "no value" to
                // test for.
                set.y[r].push_back(std::isfinite(y) ? y : std::numeric_limits<double>::quiet_NaN());
            }
        }
        if (!changed)
            continue;
        // Truncating the file is possible because its whole content is still held in `text`.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        for (std::size_t k = 0; k < order.size(); ++k) {
            if (keep[k])
                out.write(text.data() + points[order[k]].begin,
                          static_cast<std::streamsize>(points[order[k]].length));
        }
        if (!out.flush())
            return "cannot write the plot's points";
    }
    return {};
}

// The same work as the form below, but a problem is thrown as a SystemError rather than returned.
PlotDescription Plot::describe() {
    PlotDescription description;
    if (std::string problem = describe(description); !problem.empty())
        throw SystemError("--plot: " + problem);
    return description;
}

std::string Plot::describe(PlotDescription& description) {
    // A problem met while points were being kept comes out here first, as the files may then be
    // incomplete.
    if (!problem_.empty())
        return problem_;
    for (std::FILE*& file : data_) {
        if (!file)
            continue;
        // Closing writes out what is still buffered, which orderPoints() needs to read the files
        // whole. The null entries let a second call pass over them.
        const bool closed = std::fclose(file) == 0;
        file = nullptr;
        if (!closed)
            return std::string("cannot write the plot's points: ") + std::strerror(errno);
    }
    if (std::string problem = orderPoints(description); !problem.empty())
        return problem;

    const PlotPlan& plot = *plan_.plot;
    PlotDescription& d = description;
    d.xQuantity = plot.xQuantity;
    d.xCaption = inputCaption(plot.xQuantity);
    // A logarithmic axis needs two values of one sign.
    if (plot.logX && d.xLow && *d.xLow < *d.xHigh) {
        // A range of 1 to 5 becomes logarithmic, and -5 to -1 becomes logarithmic in -x. A range
        // that touches or crosses zero, such as 0 to 5, leaves the scale at its default.
        if (*d.xLow > 0)
            d.xScale = PlotDescription::Scale::logarithmic;
        else if (*d.xHigh < 0)
            d.xScale = PlotDescription::Scale::logarithmicOfMinus;
    }
    // Testing for NaN is enough, since orderPoints() has already replaced infinities.
    const auto hasValue = [&](std::size_t set, std::size_t column) {
        const std::vector<double>& y = d.sets[set].y[column];
        return std::any_of(y.begin(), y.end(), [](double v) { return !std::isnan(v); });
    };

    // The legend entries of each panel, in drawing order: the result, the
    // values that tell its curve apart, and its axis.
    const std::vector<std::vector<AxisPlan>> panels = panelsOf(plot);
    const std::size_t sets = plot.curvesPerResult;
    for (std::size_t p = 0; p < panels.size(); ++p) {
        const std::vector<AxisPlan>& axes = panels[p];
        PlotDescription::Panel& panel = d.panels.emplace_back();
        // Counts on from the left axis to the right one, so that curves of both axes in a panel
        // differ in style.
        std::size_t c = 0; // the curve's place in its panel
        for (std::size_t a = 0; a < axes.size(); ++a) {
            const AxisPlan& axis = axes[a];
            bool empty = true;
            // r is the result's position in the plot and so its column in the data, while
            // plot.results[r] is its position in kResultQuantities. The two must not be mixed up.
            for (const std::size_t r : axis.results) {
                panel.title.push_back(
                    std::string(axes.size() > 1 ? (a == 0 ? "left axis: " : "right axis: ") : "") +
                    std::string(kResultQuantities[plot.results[r]].caption));
                for (std::size_t set = 0; set < sets; ++set) {
                    PlotDescription::Curve curve;
                    curve.panel = p;
                    curve.axis = a;
                    curve.result = plot.results[r];
                    curve.column = r;
                    curve.set = set;
                    curve.title = std::string(kResultQuantities[curve.result].name);
                    // Where this set lies on the grid: positions[k] is the place along the grid
                    // axis plot.curveAxes[k].
                    const std::vector<std::size_t> positions = plot.curvePositions(plan_.grid, set);
                    for (std::size_t k = 0; k < plot.curveAxes.size(); ++k) {
                        const std::size_t gridAxis = plot.curveAxes[k];
                        const std::size_t quantity = plan_.axisQuantities[gridAxis];
                        std::string value = plan_.grid.text(gridAxis, positions[k]);
                        curve.title += ", ";
                        curve.title += kInputQuantities[quantity].name;
                        curve.title += '=';
                        curve.title += value;
                        curve.values.emplace_back(quantity, std::move(value));
                    }
                    curve.drawn = hasValue(set, r);
                    empty = empty && !curve.drawn;
                    // A curve without any value keeps its place in the legend, so that its absence
                    // from the frame is explained.
                    if (!curve.drawn)
                        curve.title += ", no row drawn";
                    curve.title += std::string(a == 0 ? " (left axis, " : " (right axis, ") +
                                   std::string(axis.unit) + ")";
                    // A result's curves drawn each thinner than the one
                    // before, and every curve with its own dashes and shape:
                    // curves that coincide show as stripes of their colours
                    // and as shapes inside shapes.
                    const double later = sets == 1 ? 0.0
                                                   : static_cast<double>(sets - 1 - set) /
                                                         static_cast<double>(sets - 1);
                    // The three cycles have lengths 8, 5 and 9, which share no factor, so a
                    // combination of colour, dashes and shape comes back only after 360 curves of
                    // a panel.
                    curve.colour = c % 8;
                    curve.dash = c % kDashTypes;
                    curve.shape = c % std::size(kPointShapes);
                    // With three sets `later` runs 1, 0.5, 0, which gives line widths 3, 2, 1 and
                    // point sizes 1.8, 1.3, 0.8. A single set gets 1 and 0.8.
                    curve.lineWidth = 1.0 + 2.0 * later;
                    curve.pointSize = 0.8 + 1.0 * later;
                    // Curves are stored panel by panel. gnuplotScript() depends on that order, as
                    // it takes each panel's curves as one consecutive stretch of this list.
                    d.curves.push_back(std::move(curve));
                    ++c;
                }
            }
            panel.axes.push_back({axis.unit, a == 1, empty});
        }
    }

    // The note: how many rows are drawn, and why the others are not.
    std::vector<std::string>& note = d.note;
    // Rows left out for their status and rows with values but no x are counted apart and added up
    // here.
    const std::uint64_t left = omissions_.total() + withoutX_;
    // Thinned, the rows that could be drawn are not all drawn.
    const char* drawn = every_ > 1 ? " ok" : " drawn";
    if (left == 0) {
        note.push_back("All " + rowCount(rows_) + drawn + ".");
    } else {
        // With 50 rows and 2 omissions this reads "48 of 50 rows drawn; 2 left out, as their
        // status is not ok:". The reason is dropped when some rows lack only their x, because
        // their status was ok.
        note.push_back(std::to_string(rows_ - left) + " of " + rowCount(rows_) + drawn + "; " +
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
    if (every_ > 1)
        note.push_back("Each curve shows every " + ordinal(every_) +
                       " of its rows: a plot keeps at most " + std::to_string(mostPoints_) +
                       " points of " + std::to_string(plot.results.size()) +
                       (plot.results.size() == 1 ? " result." : " results."));
    d.rows = rows_;
    d.leftOut = left;
    d.every = every_;
    d.mostPoints = mostPoints_;
    return {};
}

// Only builds the text; nothing is written or run here. dataPaths is indexed by a curve's set, so
// it must have the same order as the files the sets came from.
std::string gnuplotScript(const PlotDescription& d, const std::string& picture,
                          const std::vector<std::string>& dataPaths) {
    const std::size_t panelCount = d.panels.size();
    std::vector<std::size_t> curvesIn(panelCount, 0);
    std::size_t longestTitle = 0;
    for (const PlotDescription::Curve& curve : d.curves) {
        ++curvesIn[curve.panel];
        longestTitle = std::max(longestTitle, curve.title.size());
    }
    const std::vector<std::string>& note = d.note;

    // Every panel's frame starts and ends at the same columns, so that the x
    // axes line up; the legend takes the room to the right.
    const bool anyRightAxis =
        std::any_of(d.panels.begin(), d.panels.end(),
                    [](const PlotDescription::Panel& panel) { return panel.axes.size() > 1; });
    // An estimate from the title's length in bytes: a longest title of 40 gives 40 * 7 + 70 = 350
    // pixels.
    const int keyWidth = static_cast<int>(static_cast<double>(longestTitle) * kCharWidth) + 70;
    // A long legend widens the picture rather than narrowing the frame.
    const int rightAxisWidth = anyRightAxis ? kRightAxisMargin : 20;
    // With a legend of 350 pixels and no right axis the parts need 1020, so the width stays 1280
    // and the frame ends at 910. A legend of 770 needs 1440; the picture grows to that and the
    // frame ends at 650, exactly kLeastFrame wide.
    const int width = std::max(kWidth, kLeftMargin + kLeastFrame + rightAxisWidth + keyWidth);
    const int frameRight = width - keyWidth - rightAxisWidth;
    const int frameHeight = panelCount == 1 ? 460 : 230;
    std::vector<int> top(panelCount), bottom(panelCount);
    int cursor = 0;
    for (std::size_t p = 0; p < panelCount; ++p) {
        // `cursor` runs down the picture in pixels from its upper edge. Each panel takes room for
        // its title lines first, then for its frame.
        cursor += static_cast<int>(d.panels[p].title.size()) * kLineHeight + 28;
        top[p] = cursor;
        // The legend stands beside the frame, so a long one makes the frame taller: 15 curves need
        // 15 * 17 + 20 = 275 pixels, more than the 230 of a panel among several.
        cursor += std::max(frameHeight, static_cast<int>(curvesIn[p]) * kLineHeight + 20);
        bottom[p] = cursor;
    }
    const int height = cursor + 2 * kLineHeight + 24 + static_cast<int>(note.size()) * kLineHeight;
    const auto screenX = [width](int px) {
        return std::to_string(static_cast<double>(px) / width);
    };
    // gnuplot's screen coordinates run from 0 to 1 and start at the lower edge, while the layout
    // counts pixels from the upper one, hence the subtraction from 1.
    const auto screenY = [height](int px) {
        return std::to_string(1.0 - static_cast<double>(px) / height);
    };

    std::ostringstream gp;
    const std::string size = std::to_string(width) + "," + std::to_string(height);
    // Any other ending gets SVG. draw() makes the same choice when it names the picture, and the
    // two must agree.
    if (picture.ends_with(".png"))
        gp << "set terminal pngcairo size " << size << " font 'Sans,10' background rgb 'white'\n";
    else
        gp << "set terminal svg size " << size << " font 'Sans,11' background rgb 'white'\n";
    gp << "set output " << gnuplotQuoted(asFileName(picture)) << "\n";
    gp << "set grid\n";
    // gnuplot's own logarithmic axis takes positive values, a mapping the
    // negative.
    if (d.xScale == PlotDescription::Scale::logarithmic)
        gp << "set logscale x 10\n";
    else if (d.xScale == PlotDescription::Scale::logarithmicOfMinus)
        gp << "set nonlinear x via -log10(-x) inverse -10**(-x)\n";
    // One range for every panel; a single value is left for gnuplot to widen.
    if (d.xLow && *d.xLow < *d.xHigh)
        gp << "set xrange [" << exactText(*d.xLow) << ":" << exactText(*d.xHigh) << "]\n";
    else if (!d.xLow)
        gp << "set xrange [0:1]\n";
    // Without multiplot each plot command would start a new page instead of adding its panel to
    // the picture.
    if (panelCount > 1)
        gp << "set multiplot\n";
    gp << "set lmargin at screen " << screenX(kLeftMargin) << "\n"
       << "set rmargin at screen " << screenX(frameRight) << "\n";

    std::size_t next = 0; // the first curve of the panel
    for (std::size_t p = 0; p < panelCount; ++p) {
        const PlotDescription::Panel& panel = d.panels[p];
        const bool last = p + 1 == panelCount;
        gp << "set tmargin at screen " << screenY(top[p]) << "\n"
           << "set bmargin at screen " << screenY(bottom[p]) << "\n";
        gp << "set title " << gnuplotLines(panel.title) << " noenhanced\n";
        // The legend beside the frame (past the right axis), never over the data.
        gp << "set key at screen " << screenX(frameRight + rightAxisWidth) << ", screen "
           << screenY(top[p]) << " left top vertical Left reverse noenhanced\n";
        gp << "set ylabel " << gnuplotQuoted(panel.axes[0].unit) << " noenhanced\n";
        // gnuplot keeps settings from one plot command to the next, so what is switched on here
        // for the right axis is taken back after the panel's plot command.
        if (panel.axes.size() > 1)
            gp << "set ytics nomirror\nset y2tics\nset y2label "
               << gnuplotQuoted(panel.axes[1].unit) << " noenhanced\n";
        // An axis with nothing to show still gets a frame.
        for (std::size_t a = 0; a < panel.axes.size(); ++a)
            gp << "set " << (a == 0 ? "yrange" : "y2range")
               << (panel.axes[a].empty ? " [0:1]\n" : " [*:*]\n");
        // Only the lowest panel shows numbers and a caption along x, as all frames share one x
        // range. The note is set as a label just before the last plot command, since a label set
        // earlier would be drawn again with each panel.
        if (last) {
            gp << "set format x '% h'\n"
               << "set xlabel " << gnuplotQuoted(d.xCaption) << " noenhanced\n"
               << "set label 1 " << gnuplotLines(note) << " at screen " << screenX(12)
               << ", screen " << screenY(height - static_cast<int>(note.size()) * kLineHeight)
               << " left noenhanced\n";
        } else {
            gp << "set format x ''\nunset xlabel\n";
        }
        gp << "plot ";
        for (std::size_t c = 0; c < curvesIn[p]; ++c) {
            const PlotDescription::Curve& curve = d.curves[next + c];
            // Column 1 of the data is x, so result column 0 is gnuplot's column 2. Colours and
            // dashes are kept from 0 but numbered from 1 in gnuplot, hence the + 1; kPointShapes
            // already holds gnuplot's own numbers.
            gp << (c ? ", \\\n     " : "") << gnuplotQuoted(asFileName(dataPaths[curve.set]))
               << " using 1:" << curve.column + 2 << (curve.axis == 1 ? " axes x1y2" : "")
               << " with linespoints linecolor " << curve.colour + 1 << " linewidth "
               << curve.lineWidth << " dashtype " << curve.dash + 1 << " pointtype "
               << kPointShapes[curve.shape] << " pointsize " << curve.pointSize << " title "
               << gnuplotQuoted(curve.title);
        }
        // Moves on to the first curve of the following panel.
        next += curvesIn[p];
        gp << "\n";
        if (panel.axes.size() > 1)
            gp << "unset y2tics\nunset y2label\nset ytics mirror\n";
    }
    if (panelCount > 1)
        gp << "unset multiplot\n";
    return gp.str();
}

namespace {

// `text` as a JSON string: UTF-8 as it stands, where it is UTF-8; any other
// byte (a table's Latin-1 quoted in a status) as U+FFFD.
void appendJsonString(std::string_view text, std::string& out) {
    out += '"';
    for (std::size_t k = 0; k < text.size();) {
        const auto byte = static_cast<unsigned char>(text[k]);
        if (byte < 0x80) {
            if (byte == '"' || byte == '\\') {
                out += '\\';
                out += static_cast<char>(byte);
            } else if (byte < 0x20 || byte == 0x7F) {
                constexpr char kHex[] = "0123456789abcdef";
                out += "\\u00";
                out += kHex[byte >> 4];
                out += kHex[byte & 15];
            } else {
                out += static_cast<char>(byte);
            }
            ++k;
            continue;
        }
        // The length of a well-formed sequence starting here, else 0.
        std::size_t length = 0;
        // Past the end this gives 0, which lies in none of the ranges asked for below, so a
        // sequence cut off by the end of the text counts as malformed.
        const auto at = [&](std::size_t i) {
            return k + i < text.size() ? static_cast<unsigned char>(text[k + i]) : 0u;
        };
        const auto follows = [&](std::size_t i, unsigned low, unsigned high) {
            return at(i) >= low && at(i) <= high;
        };
        // The narrower second bytes shut out forms that UTF-8 forbids: overlong ones after E0 and
        // F0, surrogates after ED, and values above U+10FFFF after F4. C0 and C1 could only start
        // overlong forms and are not accepted at all.
        if (byte >= 0xC2 && byte <= 0xDF && follows(1, 0x80, 0xBF))
            length = 2;
        else if (byte >= 0xE0 && byte <= 0xEF &&
                 follows(1, byte == 0xE0 ? 0xA0 : 0x80, byte == 0xED ? 0x9F : 0xBF) &&
                 follows(2, 0x80, 0xBF))
            length = 3;
        else if (byte >= 0xF0 && byte <= 0xF4 &&
                 follows(1, byte == 0xF0 ? 0x90 : 0x80, byte == 0xF4 ? 0x8F : 0xBF) &&
                 follows(2, 0x80, 0xBF) && follows(3, 0x80, 0xBF))
            length = 4;
        if (length == 0) {
            out += "\\ufffd";
            ++k;
        } else {
            out.append(text.substr(k, length));
            k += length;
        }
    }
    out += '"';
}

void appendJsonNumber(double value, std::string& out) {
    // JSON has no text for NaN or infinity. In the point lists a null therefore marks a gap in the
    // curve.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char text[32];
    out.append(text, toChars(text, text + sizeof text, value));
}

void appendJsonNumber(const std::optional<double>& value, std::string& out) {
    if (value)
        appendJsonNumber(*value, out);
    else
        out += "null";
}

// JSON's texts for the scales, as a chart library names them.
std::string_view scaleName(PlotDescription::Scale scale) {
    switch (scale) {
    case PlotDescription::Scale::logarithmic:
        return "log";
    case PlotDescription::Scale::logarithmicOfMinus:
        return "log-of-minus";
    case PlotDescription::Scale::linear:
        break;
    }
    return "linear";
}

} // namespace

// Writes the JSON by hand in a fixed order of keys. In the loops the comma goes in front of each
// element but the first; elsewhere it follows the value, so a key added at the end of an object
// needs the comma put before it.
std::string plotJson(const PlotDescription& d) {
    std::string out;
    const auto key = [&out](std::string_view name) {
        appendJsonString(name, out);
        out += ':';
    };
    const auto texts = [&out](const std::vector<std::string>& lines) {
        out += '[';
        for (std::size_t k = 0; k < lines.size(); ++k) {
            out += k ? "," : "";
            appendJsonString(lines[k], out);
        }
        out += ']';
    };
    const InputQuantity& x = kInputQuantities[d.xQuantity];
    out += "{";
    key("x");
    out += '{';
    key("name");
    appendJsonString(x.name, out);
    out += ',';
    key("caption");
    appendJsonString(d.xCaption, out);
    out += ',';
    key("unit");
    appendJsonString(x.unit, out);
    out += ',';
    key("scale");
    appendJsonString(scaleName(d.xScale), out);
    out += ',';
    // Both ends are null when no point was kept.
    key("low");
    appendJsonNumber(d.xLow, out);
    out += ',';
    key("high");
    appendJsonNumber(d.xHigh, out);
    out += "},";
    key("panels");
    out += '[';
    for (std::size_t p = 0; p < d.panels.size(); ++p) {
        const PlotDescription::Panel& panel = d.panels[p];
        out += p ? ",{" : "{";
        key("title");
        texts(panel.title);
        out += ',';
        key("axes");
        out += '[';
        for (std::size_t a = 0; a < panel.axes.size(); ++a) {
            const PlotDescription::Axis& axis = panel.axes[a];
            out += a ? ",{" : "{";
            key("unit");
            appendJsonString(axis.unit, out);
            out += ',';
            key("side");
            appendJsonString(axis.right ? "right" : "left", out);
            out += ',';
            key("empty");
            out += axis.empty ? "true" : "false";
            out += '}';
        }
        out += "]}";
    }
    out += "],";
    key("curves");
    out += '[';
    for (std::size_t c = 0; c < d.curves.size(); ++c) {
        const PlotDescription::Curve& curve = d.curves[c];
        const ResultQuantity& result = kResultQuantities[curve.result];
        out += c ? ",{" : "{";
        key("panel");
        out += std::to_string(curve.panel) + ',';
        key("axis");
        out += std::to_string(curve.axis) + ',';
        key("result");
        appendJsonString(result.name, out);
        out += ',';
        key("caption");
        appendJsonString(result.caption, out);
        out += ',';
        key("unit");
        appendJsonString(result.unit, out);
        out += ',';
        key("set");
        out += std::to_string(curve.set) + ',';
        key("column");
        out += std::to_string(curve.column) + ',';
        key("values");
        out += '[';
        // Each pair holds a position in kInputQuantities and the value's text. It is written as a
        // string, just as the grid gives it and as it appears in the curve's title.
        for (std::size_t k = 0; k < curve.values.size(); ++k) {
            out += k ? ",{" : "{";
            key("name");
            appendJsonString(kInputQuantities[curve.values[k].first].name, out);
            out += ',';
            key("text");
            appendJsonString(curve.values[k].second, out);
            out += '}';
        }
        out += "],";
        key("drawn");
        out += curve.drawn ? "true," : "false,";
        key("title");
        appendJsonString(curve.title, out);
        out += ',';
        key("colour");
        // Colour, dash and shape are written as counted from 0. The shape is a position in
        // kPointShapes, not gnuplot's number for it.
        out += std::to_string(curve.colour) + ',';
        key("dash");
        out += std::to_string(curve.dash) + ',';
        key("shape");
        out += std::to_string(curve.shape) + ',';
        key("lineWidth");
        appendJsonNumber(curve.lineWidth, out);
        out += ',';
        key("pointSize");
        appendJsonNumber(curve.pointSize, out);
        out += '}';
    }
    out += "],";
    key("sets");
    out += '[';
    // A curve's "set" picks an element of this list and its "column" one of that element's y
    // lists, so curves of several results share one list of x.
    for (std::size_t s = 0; s < d.sets.size(); ++s) {
        const PlotDescription::Points& set = d.sets[s];
        out += s ? ",{" : "{";
        key("x");
        out += '[';
        for (std::size_t k = 0; k < set.x.size(); ++k) {
            out += k ? "," : "";
            appendJsonNumber(set.x[k], out);
        }
        out += "],";
        key("y");
        out += '[';
        for (std::size_t r = 0; r < set.y.size(); ++r) {
            out += r ? ",[" : "[";
            for (std::size_t k = 0; k < set.y[r].size(); ++k) {
                out += k ? "," : "";
                appendJsonNumber(set.y[r][k], out);
            }
            out += ']';
        }
        out += "]}";
    }
    out += "],";
    key("rows");
    out += std::to_string(d.rows) + ',';
    key("leftOut");
    out += std::to_string(d.leftOut) + ',';
    key("every");
    out += std::to_string(d.every) + ',';
    key("mostPoints");
    out += std::to_string(d.mostPoints) + ',';
    key("note");
    texts(d.note);
    out += "}\n";
    return out;
}

// Runs the script and waits for its end, at most for `timeout`. An empty text means that gnuplot
// exited with 0; whether it left a picture is for draw() to check.
std::string Plot::runGnuplot(const std::string& scriptPath, std::chrono::milliseconds timeout) {
    const std::optional<std::string> gnuplot = onPath("gnuplot");
    if (!gnuplot)
        return "cannot run gnuplot: it is not on PATH";
    const std::string errorPath = folder_ + "/gnuplot.err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // Complaints go to a file rather than a pipe, so gnuplot can never block on a full pipe that
    // nobody reads while this process only waits.
    posix_spawn_file_actions_addopen(&actions, 2, errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // A group of its own, so that the deadline ends gnuplot and whatever it
    // started; signals as a fresh program has them.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    // Group 0 means a new group with the child's own number, which is why kill(-child) below
    // reaches the child and its helpers but not this process.
    posix_spawnattr_setpgroup(&attributes, 0);
    // Without these flags posix_spawn would ignore the group and the signal mask set above.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
    std::string program = "gnuplot";
    std::vector<char*> argv{program.data(), const_cast<char*>(scriptPath.c_str()), nullptr};
    pid_t child = 0;
    std::optional<EndedOnSignal> childCleanup;
    int spawned = 0;
    {
        // Held until childCleanup knows the child, so that no signal can end this process and
        // leave gnuplot running. The child does not start with this mask, as its attributes give
        // it an empty one.
        const SignalsHeld held;
        spawned =
            posix_spawn(&child, gnuplot->c_str(), &actions, &attributes, argv.data(), environ);
        if (spawned == 0)
            childCleanup.emplace(child);
    }
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // posix_spawn returns the error number itself, so errno is not consulted.
    if (spawned != 0)
        return std::string("cannot run gnuplot: ") + std::strerror(spawned);

    using Clock = std::chrono::steady_clock;
    // A steady clock, so that a change of the system time neither shortens nor stretches the
    // limit.
    const Clock::time_point deadline = Clock::now() + timeout;
    std::chrono::milliseconds step{1};
    int status = 0;
    for (;;) {
        // Seen ended but not reaped: until it is, its number cannot go to
        // another process, so that ending its group can hit no stranger.
        siginfo_t info{};
        const int seen =
            ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT);
        // With WNOHANG waitid also returns 0 while the child still runs. `info` starts zeroed on
        // each round, so only a child that has ended shows its number here.
        if (seen == 0 && info.si_pid == child)
            break;
        if (seen < 0 && errno != EINTR)
            return std::string("cannot wait for gnuplot: ") + std::strerror(errno);
        if (Clock::now() >= deadline) {
            ::kill(-child, SIGKILL);
            // A killed child remains as a zombie until it is waited for, so it is reaped before
            // the return.
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            const auto seconds = std::chrono::duration<double>(timeout).count();
            std::ostringstream text;
            text << "gnuplot did not finish within " << seconds
                 << " s and was ended (--plot-timeout sets the limit)";
            return text.str();
        }
        // Sleeps no longer than the time left to the deadline. The extra millisecond makes up for
        // the cast, which cuts 0.4 ms down to 0 and would otherwise let the loop spin.
        sleepFor(std::min(step, std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::max(deadline - Clock::now(), Clock::duration::zero()) +
                                    std::chrono::milliseconds(1))));
        // The pauses go 1, 2, 4 and so on up to 50 ms: a quick drawing is noticed at once, a slow
        // one costs few wakeups.
        step = std::min(step * 2, std::chrono::milliseconds(50));
    }
    // Helpers it may have left running go with it.
    ::kill(-child, SIGKILL);
    // Now the child is really reaped and `status` filled. This has to come after the kill, since
    // its number may be given to another process from here on.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The child is gone, so a signal must no longer end a process by this number.
    childCleanup.reset();

    std::string complaint;
    {
        std::ifstream errors(errorPath);
        std::string line;
        while (std::getline(errors, line)) {
            // Lines of blanks and carets only point at a place in the line above and say nothing
            // themselves, so they are passed over.
            if (line.find_first_not_of(" ^") != std::string::npos)
                complaint = line; // the last line says what failed
        }
        // The complaint becomes part of a one-line message, so tabs and other control characters
        // turn into spaces. Bytes of UTF-8 text lie above 0x20 when read as unsigned and stay.
        for (char& c : complaint) {
            if (static_cast<unsigned char>(c) < 0x20)
                c = ' ';
        }
        constexpr std::size_t kLongestComplaint = 200;
        if (complaint.size() > kLongestComplaint)
            complaint = complaint.substr(0, kLongestComplaint) + "...";
    }
    // WEXITSTATUS has a meaning only for a normal exit, so an end by signal is sorted out first.
    if (WIFSIGNALED(status))
        return std::string("gnuplot was ended by signal ") + std::to_string(WTERMSIG(status)) +
               (complaint.empty() ? std::string() : ": " + complaint);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "gnuplot failed" + (complaint.empty() ? std::string() : ": " + complaint);
    return {};
}

std::string Plot::draw(const std::string& path, std::chrono::milliseconds timeout) {
    PlotDescription description;
    if (std::string problem = describe(description); !problem.empty())
        return problem;

    // Written or drawn into the private folder: the file replaces `path`
    // only once it is whole.
    if (path.ends_with(".json")) {
        const std::string written = folder_ + "/plot.json";
        std::ofstream out(written, std::ios::binary);
        out << plotJson(description);
        if (!out.flush())
            return "cannot write the plot's description";
        // Closed before the file is moved or copied, so that nothing is still open on it.
        out.close();
        return placePicture(written, path);
    }
    const std::string picture =
        folder_ + (path.ends_with(".png") ? "/picture.png" : "/picture.svg");
    const std::string scriptPath = folder_ + "/plot.gp";
    {
        std::ofstream out(scriptPath);
        out << gnuplotScript(description, picture, dataPaths_);
        if (!out.flush())
            return "cannot write the plot's script";
    }
    if (std::string problem = runGnuplot(scriptPath, timeout); !problem.empty())
        return problem;
    struct stat drawn {};
    // gnuplot can exit with 0 and still leave no picture or an empty one. The check stands before
    // placePicture(), so an existing file at `path` is not replaced by nothing.
    if (::stat(picture.c_str(), &drawn) != 0 || drawn.st_size == 0)
        return "gnuplot drew nothing";
    return placePicture(picture, path);
}

} // namespace vantrel::sweep
