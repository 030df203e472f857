#include "app/platform/PlatformStart.h"

#include "app/TApplication.h"
#include "app/platform/FontConfigPreload.h"
#include "app/platform/PlatformChoice.h"
#include "app/platform/StartWatchdog.h"
#include "errors/Exceptions.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace vantrel {

int startProgram(int argc, char** argv, void (*setUp)()) {
    // Qt would abort, and leave a core, when its platform cannot connect,
    // and wait without end on a display that never answers.
    if (const std::string problem = choosePlatform(); !problem.empty()) {
        std::fprintf(stderr, "vantrel: %s\n", problem.c_str());
        return EXIT_FAILURE;
    }

    // While Qt starts its platform, fontconfig loads its configuration.
    FontConfigPreload fontConfig;

    char programName[] = "vantrel";
    char* qtArgv[] = {argc > 0 && argv[0] ? argv[0] : programName, nullptr};
    int qtArgc = 1;
    StartWatchdog watchdog;
    TApplication application(qtArgc, qtArgv);
    watchdog.platformStarted(application);

    fontConfig.wait();
    try {
        setUp();
        return application.Run();
    } catch (const Exception& error) {
        application.ShowException(error);
    } catch (...) {
        application.ShowException(Exception(""));
    }
    // A program that could not start must not report success.
    return EXIT_FAILURE;
}

} // namespace vantrel
