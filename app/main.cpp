// Entry point: the application object, its title and help file, the main
// window and the message loop.

#include "app/DisplayCheck.h"
#include "app/FontConfigPreload.h"
#include "app/TApplication.h"
#include "errors/Exceptions.h"
#include "ui/ApplicationLook.h"
#include "ui/ConverterUnit.h"
#include "ui/pictures/Pictures.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    // Qt would abort, and leave a core, when its platform cannot connect.
    if (!vantrel::preferNativePlatforms()) {
        if (const std::string problem = vantrel::displayProblem(); !problem.empty()) {
            std::fprintf(stderr, "vantrel: %s\n", problem.c_str());
            return EXIT_FAILURE;
        }
    }

    // While Qt starts its platform, fontconfig loads its configuration.
    vantrel::FontConfigPreload fontConfig;

    // The program takes no command-line options, not even Qt's own.
    char programName[] = "vantrel";
    char* qtArgv[] = {argc > 0 && argv[0] ? argv[0] : programName, nullptr};
    int qtArgc = 1;
    vantrel::beginPlatformStart();
    TApplication application(qtArgc, qtArgv);
    vantrel::endPlatformStart();
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vantrel.Vantrel"));

    fontConfig.wait();
    try {
        applyApplicationLook(application);
        QApplication::setWindowIcon(applicationIcon());
        Application->setHelpFile(QStringLiteral("Vantrel"));
        Application->setTitle(QStringLiteral("Vantrel"));
        Application->CreateForm(Form1);
        const int code = Application->Run();
        if (QGuiApplication::platformName() == QLatin1String("wayland")) {
            // Qt 6.4's Wayland teardown can wait forever for its event
            // thread, stuck on a read the main thread prepared and never
            // cancelled. The window goes now; the rest goes with the process.
            Application->destroyForms();
            std::fflush(nullptr);
            std::_Exit(code);
        }
        return code;
    } catch (const vantrel::Exception& error) {
        Application->ShowException(error);
    } catch (...) {
        Application->ShowException(vantrel::Exception(""));
    }
    // A program that could not start must not report success.
    return EXIT_FAILURE;
}
