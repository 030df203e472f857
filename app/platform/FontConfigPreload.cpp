#include "app/platform/FontConfigPreload.h"

#include <fontconfig/fontconfig.h>

#include <clocale>
#include <system_error>

namespace vantrel {

// FcInit loads the configuration and makes it the current one, the one Qt's
// font database reads when it is first needed. Its numbers are read with
// localeconv() and strtod(): on this thread they see the "C" locale of its
// own, whatever the application object does meanwhile to the process's.
FontConfigPreload::FontConfigPreload() {
    try {
        loading_ = std::jthread([] {
            const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
            const locale_t before = c ? uselocale(c) : locale_t{};
            FcInit();
            if (c) {
                uselocale(before);
                freelocale(c);
            }
        });
    } catch (const std::system_error&) {
        // No thread to spare: fontconfig loads on first use instead.
    }
}

void FontConfigPreload::wait() {
    if (loading_.joinable())
        loading_.join();
}

} // namespace vantrel
