#pragma once

// Fontconfig reads and parses its whole configuration the first time any
// font is asked for: several milliseconds of work that needs nothing from
// Qt. Started on a thread of its own before Qt, it runs while Qt loads its
// platform and connects to the display, which is mostly waiting.

#include <thread>

namespace vantrel {

class FontConfigPreload {
public:
    // Starts loading the configuration fontconfig will then use everywhere,
    // unless no thread can be started: it is then loaded when first needed.
    FontConfigPreload();
    // Waits for it, if wait() was not called.
    ~FontConfigPreload() = default;

    FontConfigPreload(const FontConfigPreload&) = delete;
    FontConfigPreload& operator=(const FontConfigPreload&) = delete;

    // Returns once the configuration is loaded. Call it before anything may
    // ask fontconfig, or both would parse the configuration.
    void wait();

private:
    std::jthread loading_;
};

} // namespace vantrel
