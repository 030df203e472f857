#include "app/platform/StartWatchdog.h"

#include "app/platform/DisplayAddress.h"
#include "app/platform/PlatformChoice.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QString>
#include <QWidget>
#include <QtGlobal>

#include <dlfcn.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace vantrel {
namespace {

// Xlib's handler of a broken connection; Xlib is loaded only on X11.
using XIOErrorHandler = int (*)(void*);

// All the handlers need, made before they can run: a signal handler may
// neither allocate nor read the environment.
struct Watch {
    static constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGABRT};
    static constexpr std::size_t kMostDisplays = 3;
    std::atomic<bool> watching{false};
    std::atomic<bool> platformUp{false};
    LocalAddress displays[kMostDisplays] = {{"", false}, {"", false}, {"", false}};
    std::size_t displayCount = 0;
    char wentAway[256] = {};
    std::size_t wentAwayLength = 0;
    std::string noPlatform;
    std::string platform; // the first entry of QT_QPA_PLATFORM
    struct sigaction previous[std::size(kSignals)];
    struct sigaction previousPipe;
    XIOErrorHandler previousXIO = nullptr;
    std::mutex heldMutex;
    std::vector<std::string> held;
};
Watch watch;

[[noreturn]] void endWith(const char* line, std::size_t length) {
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line, length);
    _exit(EXIT_FAILURE);
}

[[noreturn]] void endWith(const std::string& line) {
    endWith(line.data(), line.size());
}

// Whether every local display socket refuses connections: its server has
// gone. Async-signal-safe.
bool displaysGone() {
    std::size_t refusing = 0;
    for (std::size_t i = 0; i < watch.displayCount; ++i) {
        const int fd = watch.displays[i].connect(SOCK_NONBLOCK);
        if (fd >= 0)
            close(fd);
        else if (errno == ECONNREFUSED || errno == ENOENT)
            ++refusing;
    }
    return watch.displayCount > 0 && refusing == watch.displayCount;
}

extern "C" void startFault(int) {
    if (displaysGone())
        endWith(watch.wentAway, watch.wentAwayLength);
    // The default action is back (SA_RESETHAND): returning faults again, or
    // lets abort() go on, and leaves the core it would have left.
}

extern "C" int brokenX11Connection(void* display) {
    if (watch.watching)
        endWith(watch.wentAway, watch.wentAwayLength);
    return watch.previousXIO ? watch.previousXIO(display) : 0;
}

// Xlib reports a connection that broke as Qt opens its own (two lines of
// its own, then exit); Qt loads Xlib for its X11 platform, so loading it
// first costs nothing, and its handler is then one line.
void watchXlib() {
    if (watch.platform != "xcb")
        return;
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (!xlib)
        return;
    using Setter = XIOErrorHandler (*)(XIOErrorHandler);
    if (const auto set = reinterpret_cast<Setter>(dlsym(xlib, "XSetIOErrorHandler")))
        watch.previousXIO = set(brokenX11Connection);
}

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (displaysGone())
        endWith(watch.wentAway, watch.wentAwayLength);
    if (type == QtFatalMsg) {
        if (!watch.platformUp)
            endWith(watch.noPlatform);
        std::fprintf(stderr, "%s\n",
                     qFormatLogMessage(type, context, message).toLocal8Bit().data());
        std::abort();
    }
    const std::lock_guard lock(watch.heldMutex);
    watch.held.push_back(qFormatLogMessage(type, context, message).toStdString());
}

std::chrono::nanoseconds timeOf(clockid_t clock) {
    timespec used{};
    clock_gettime(clock, &used);
    return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}

// The processor time of every thread but the watchdog's, whose own looks
// would otherwise count as progress.
std::chrono::nanoseconds startTime() {
    return timeOf(CLOCK_PROCESS_CPUTIME_ID) - timeOf(CLOCK_THREAD_CPUTIME_ID);
}

// Shuts down every connected local socket of the process that is not a
// display's: the session bus, the accessibility bus, a desktop portal.
// Their clients then see the connection closed and go on without it.
int cutBuses() {
    const LocalAddress* displays = watch.displays;
    return shutDownSockets([displays](const sockaddr_storage& peer, socklen_t length) {
        const auto& local = reinterpret_cast<const sockaddr_un&>(peer);
        return peer.ss_family == AF_UNIX && length > offsetof(sockaddr_un, sun_path) &&
               std::none_of(
                   displays, displays + watch.displayCount,
                   [&](const LocalAddress& display) { return display.names(local, length); });
    });
}

// Progress is the process's own processor time: a start that waits on a
// server that never answers uses none, one that is merely slow keeps using
// some.
constexpr std::chrono::milliseconds kLook{1000};
constexpr std::chrono::microseconds kProgress{2000};

class FirstFrameFilter : public QObject {
public:
    FirstFrameFilter(QObject& application, StartWatchdog& watchdog)
        : QObject(&application), watchdog_(watchdog) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            // Queued: once the paint pass and its flush are done.
            QMetaObject::invokeMethod(
                parent(), [&watchdog = watchdog_] { watchdog.firstFrame(); }, Qt::QueuedConnection);
            parent()->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    StartWatchdog& watchdog_;
};

} // namespace

StartWatchdog::StartWatchdog() {
    const std::string platforms = environmentVariable("QT_QPA_PLATFORM");
    watch.platform = platformName(platforms.substr(0, platforms.find(';')));
    watch.displayCount = 0;
    for (const LocalAddress& display : displaySockets())
        if (watch.displayCount < Watch::kMostDisplays)
            watch.displays[watch.displayCount++] = display;
    watch.wentAwayLength = static_cast<std::size_t>(std::max(
        0, std::snprintf(watch.wentAway, sizeof watch.wentAway,
                         "vantrel: cannot open a window: the display went away as the platform "
                         "started (\"%s\")\n",
                         platforms.c_str())));
    watch.wentAwayLength = std::min(watch.wentAwayLength, sizeof watch.wentAway - 1);
    watch.noPlatform =
        "vantrel: cannot open a window: no platform could start (tried \"" + platforms + "\")\n";
    watch.platformUp = false;
    watch.watching = true;

    struct sigaction fault {};
    fault.sa_handler = startFault;
    fault.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigemptyset(&fault.sa_mask);
    for (std::size_t i = 0; i < std::size(Watch::kSignals); ++i)
        sigaction(Watch::kSignals[i], &fault, &watch.previous[i]);
    // A write to a display that has gone is then an error Qt handles, not
    // the end of the process.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &watch.previousPipe);
    watchXlib();
    qInstallMessageHandler(holdMessage);

    try {
        watching_ = std::jthread([this](std::stop_token stop) { watchForHang(stop); });
    } catch (const std::system_error&) {
        // No thread to spare: a hang is not watched.
    }
}

StartWatchdog::~StartWatchdog() {
    firstFrame();
    if (watching_.joinable()) {
        watching_.request_stop();
        watching_.join();
    }
}

void StartWatchdog::platformStarted(QObject& application) {
    watch.platformUp = true;
    application.installEventFilter(new FirstFrameFilter(application, *this));
}

void StartWatchdog::firstFrame() {
    bool busGivenUp = false;
    {
        const std::lock_guard lock(mutex_);
        if (ended_flag_)
            return;
        ended_flag_ = true;
        busGivenUp = busGivenUp_;
    }
    ended_.notify_all();
    watch.watching = false;
    qInstallMessageHandler(nullptr);
    for (std::size_t i = 0; i < std::size(Watch::kSignals); ++i)
        sigaction(Watch::kSignals[i], &watch.previous[i], nullptr);
    sigaction(SIGPIPE, &watch.previousPipe, nullptr);
    if (busGivenUp)
        std::fprintf(stderr, "vantrel: the session bus does not answer: going on without "
                             "accessibility\n");
    const std::lock_guard lock(watch.heldMutex);
    for (const std::string& message : watch.held)
        std::fprintf(stderr, "%s\n", message.c_str());
    watch.held.clear();
}

void StartWatchdog::watchForHang(const std::stop_token& stop) {
    auto quietSince = std::chrono::steady_clock::now();
    auto used = startTime();
    std::unique_lock lock(mutex_);
    while (!ended_.wait_for(lock, stop, kLook, [this] { return ended_flag_; })) {
        const auto now = std::chrono::steady_clock::now();
        if (const auto usedNow = startTime(); usedNow - used > kProgress) {
            quietSince = now;
            used = usedNow;
        }
        if (now - quietSince < kStartBound)
            continue;
        if (!busGivenUp_ && cutBuses() > 0) {
            busGivenUp_ = true;
            quietSince = now;
            continue;
        }
        lock.unlock();
        // A display that answers is not what the start waits for (a window
        // the desktop has not shown yet, say): the watch for a hang ends.
        if (const DisplayAnswer answer = askDisplayOf(watch.platform);
            answer != DisplayAnswer::Answers)
            endWith("vantrel: " + displayProblem(watch.platform, answer) + "\n");
        return;
    }
}

} // namespace vantrel
