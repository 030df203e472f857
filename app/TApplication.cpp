#include "app/TApplication.h"

#include "app/ErrorMessageBox.h"
#include "app/platform/DesktopStates.h"
#include "ui/DecimalSeparator.h"
#include "ui/EventGuard.h"
#include "ui/MessageBoxes.h"

#include <QEvent>
#include <QWidget>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

TApplication* Application = nullptr;

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    Application = this;
    vantrel::setErrorHandler([this](std::exception_ptr error) { HandleException(error); });
    vantrel::readDecimalSeparator();
}

TApplication::~TApplication() {
    destroyForms();
    vantrel::setErrorHandler({});
    Application = nullptr;
}

int TApplication::Run() {
    if (QWidget* form = mainForm()) {
        form->show();
        vantrel::followDesktopStates(*form);
    }
    const int code = exec();
#if QT_VERSION >= QT_VERSION_CHECK(6, 4, 0) && QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    // Qt 6.4's Wayland teardown (Debian 12's Qt) can wait forever for its
    // event thread, stuck on a read the main thread prepared and never
    // cancelled. The window goes now; the rest goes with the process.
    if (platformName() == QLatin1String("wayland")) {
        destroyForms();
        std::fflush(nullptr);
        std::_Exit(code);
    }
#endif
    return code;
}

void TApplication::Terminate() {
    QCoreApplication::postEvent(this, new QEvent(QEvent::Quit));
}

void TApplication::HandleException(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const vantrel::EAbort&) {
    } catch (const vantrel::Exception& e) {
        ShowException(e);
    } catch (...) {
        ShowException(vantrel::Exception(""));
    }
}

void TApplication::ShowException(const vantrel::Exception& error) {
    vantrel::showMessageBox(vantrel::errorBoxRequest(error, title(), mainForm()));
}

void TApplication::destroyForms() {
    while (!forms_.empty())
        forms_.pop_back();
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    // The last line of defence: handlers guard themselves, since Qt's widget
    // code cannot unwind, but nothing may leave the event loop.
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleException(std::current_exception());
        return false;
    }
}

bool TApplication::event(QEvent* event) {
    // A command in progress keeps the separator it started with.
    if (event->type() == QEvent::LocaleChange)
        vantrel::readDecimalSeparator();
    return QApplication::event(event);
}
