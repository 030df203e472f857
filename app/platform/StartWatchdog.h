#pragma once

// The watch over the program's start, from Qt's platform start to the first
// frame, which otherwise ends in a core, a few lines of three libraries or
// no window ever:
//  - the display goes away: Qt may read a reply that never came and fault,
//    write to the closed connection (SIGPIPE), or report the broken
//    connection, and Xlib its own. Each becomes one line and exit code 1.
//  - a part of the start hangs: the session bus, the accessibility bus or
//    the display accepts the connection and never answers. Once the whole
//    process has made no progress for kStartBound, the buses are given up
//    (their connections cut, one warning line) and the start goes on
//    without them; if it still makes none, one line names the display and
//    the program ends with exit code 1. A start that is merely slow (under
//    valgrind, say) keeps running.
// Qt's messages meanwhile are held and written once the first frame is up.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class QObject;

namespace vantrel {

// How long the start may make no progress before it counts as hanging.
inline constexpr std::chrono::seconds kStartBound{5};

class StartWatchdog {
public:
    // Call with the environment as Qt will read it (QT_QPA_PLATFORM,
    // DISPLAY, WAYLAND_DISPLAY), before the application object is built:
    // what the handlers need is made here, since a signal handler may
    // neither allocate nor read the environment. Without a thread to spare
    // the hang is not watched; the rest is.
    StartWatchdog();
    // Stops watching, if the first frame did not.
    ~StartWatchdog();

    StartWatchdog(const StartWatchdog&) = delete;
    StartWatchdog& operator=(const StartWatchdog&) = delete;

    // Call once the application object is built: the first frame drawn of
    // any top-level widget then ends the watch.
    void platformStarted(QObject& application);

    // Ends the watch: the held messages are written, the handlers of
    // before are back.
    void firstFrame();

private:
    void watchForHang(const std::stop_token& stop);

    std::mutex mutex_;
    std::condition_variable_any ended_;
    bool started_ = false;
    bool ended_flag_ = false;
    bool busGivenUp_ = false;
    std::jthread watching_;
};

} // namespace vantrel
