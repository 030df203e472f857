// Entry point: the application object's look, title and help file, the main
// window, on the platform start that chooses the display and runs the
// message loop.

#include "app/TApplication.h"
#include "app/platform/PlatformStart.h"
#include "ui/ApplicationLook.h"
#include "ui/ConverterUnit.h"
#include "ui/pictures/Pictures.h"

#include <QGuiApplication>

int main(int argc, char** argv) {
    return vantrel::startProgram(argc, argv, [] {
        QGuiApplication::setDesktopFileName(QStringLiteral("org.vantrel.Vantrel"));
        applyApplicationLook(*Application);
        QApplication::setWindowIcon(applicationIcon());
        Application->setHelpFile(QStringLiteral("Vantrel"));
        Application->setTitle(QStringLiteral("Vantrel"));
        Application->CreateForm(Form1);
    });
}
