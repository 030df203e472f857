#include "app/FontConfigPreload.h"

#include <fontconfig/fontconfig.h>

namespace vantrel {

// FcInit loads the configuration and makes it the current one, the one Qt's
// font database reads when it is first needed.
FontConfigPreload::FontConfigPreload() : loading_([] { FcInit(); }) {}

void FontConfigPreload::wait() {
    if (loading_.joinable())
        loading_.join();
}

} // namespace vantrel
