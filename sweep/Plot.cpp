#include "sweep/Plot.h"

#include "calc/ConverterQuantities.h"
#include "sweep/Errors.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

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

namespace {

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
        throw UsageError("--plot: cannot make a temporary folder in " +
                         pattern.substr(0, pattern.rfind('/')) + ": " + std::strerror(errno));
    return pattern;
}

} // namespace

Plot::Plot(const RowPlan& plan) : plan_(plan), folder_(temporaryFolder()) {
    for (std::size_t curve = 0; curve < plan.plot->curvesPerResult; ++curve) {
        const std::string path = folder_ + "/points" + std::to_string(curve) + ".txt";
        std::FILE* file = std::fopen(path.c_str(), "w");
        if (!file)
            throw UsageError("--plot: cannot write " + path + ": " + std::strerror(errno));
        dataPaths_.push_back(path);
        data_.push_back(file);
    }
}

Plot::~Plot() {
    for (std::FILE* file : data_) {
        if (file)
            std::fclose(file);
    }
    for (const std::string& path : dataPaths_)
        std::remove(path.c_str());
    std::remove((folder_ + "/plot.gp").c_str());
    std::remove((folder_ + "/gnuplot.err").c_str());
    ::rmdir(folder_.c_str());
}

void Plot::append(const BlockOutput& block) {
    for (std::size_t curve = 0; curve < block.plot.size(); ++curve)
        std::fwrite(block.plot[curve].data(), 1, block.plot[curve].size(), data_[curve]);
}

std::string Plot::script(const std::string& path) const {
    const PlotPlan& plot = *plan_.plot;
    std::ostringstream gp;
    if (path.ends_with(".png"))
        gp << "set terminal pngcairo size 1000,640 font 'Sans,11' background rgb 'white'\n";
    else
        gp << "set terminal svg size 1000,640 font 'Sans,12' background rgb 'white'\n";
    // A name starting with "|" would make gnuplot open a pipe to a shell.
    const std::string output = path.starts_with('/') ? path : "./" + path;
    gp << "set output " << gnuplotQuoted(output) << "\n";
    gp << "set xlabel " << gnuplotQuoted(inputCaption(plot.xQuantity)) << " noenhanced\n";
    // Two results get an axis each; more share one, their captions joined.
    const bool twoAxes = plot.results.size() == 2;
    std::string yCaption;
    for (std::size_t r = 0; r < (twoAxes ? 1 : plot.results.size()); ++r) {
        if (!yCaption.empty())
            yCaption += "; ";
        yCaption += kResultQuantities[plot.results[r]].caption;
    }
    gp << "set ylabel " << gnuplotQuoted(yCaption) << " noenhanced\n";
    if (twoAxes) {
        gp << "set y2label " << gnuplotQuoted(kResultQuantities[plot.results[1]].caption)
           << " noenhanced\n"
              "set ytics nomirror\n"
              "set y2tics\n";
    }
    // A row without a result reads NaN, which leaves a gap in its curve.
    gp << "set grid\n"
          "set key inside left top box opaque noenhanced\n"
          "plot ";
    bool first = true;
    for (std::size_t r = 0; r < plot.results.size(); ++r) {
        for (std::size_t curve = 0; curve < plot.curvesPerResult; ++curve) {
            std::string title(kResultQuantities[plot.results[r]].name);
            const std::vector<std::size_t> positions = plot.curvePositions(plan_.grid, curve);
            for (std::size_t a = 0; a < plot.curveAxes.size(); ++a) {
                const std::size_t axis = plot.curveAxes[a];
                title += ", ";
                title += kInputQuantities[plan_.axisQuantities[axis]].name;
                title += '=';
                title += plan_.grid.text(axis, positions[a]);
            }
            gp << (first ? "" : ", \\\n     ") << gnuplotQuoted(dataPaths_[curve])
               << " using 1:" << r + 2 << (twoAxes && r == 1 ? " axes x1y2" : "")
               << " with linespoints pointtype 7 pointsize 0.5 title " << gnuplotQuoted(title);
            first = false;
        }
    }
    gp << "\n";
    return gp.str();
}

std::string Plot::draw(const std::string& path) {
    for (std::FILE*& file : data_) {
        if (std::fclose(file) != 0)
            return "cannot write the plot's points";
        file = nullptr;
    }
    const std::string scriptPath = folder_ + "/plot.gp";
    {
        std::ofstream out(scriptPath);
        out << script(path);
        if (!out.flush())
            return "cannot write the plot's script";
    }
    const std::string errorPath = folder_ + "/gnuplot.err";

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::string program = "gnuplot";
    std::vector<char*> argv{program.data(), const_cast<char*>(scriptPath.c_str()), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, "gnuplot", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return std::string("cannot run gnuplot: ") + std::strerror(spawned);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return std::string("cannot wait for gnuplot: ") + std::strerror(errno);
    }
    std::string complaint;
    {
        std::ifstream errors(errorPath);
        std::string line;
        while (std::getline(errors, line)) {
            if (line.find_first_not_of(" ^") != std::string::npos)
                complaint = line; // the last line says what failed
        }
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "gnuplot failed" + (complaint.empty() ? std::string() : ": " + complaint);
    struct stat picture {};
    if (::stat(path.c_str(), &picture) != 0 || picture.st_size == 0)
        return "gnuplot drew nothing" + (complaint.empty() ? std::string() : ": " + complaint);
    return {};
}

} // namespace vantrel::sweep
