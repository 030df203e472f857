#pragma once

// Our application object over QApplication: title, help-file name, the
// forms it owns, the message loop, terminate and the error handler.

#include "errors/Exceptions.h"

#include <QApplication>
#include <QString>

#include <exception>
#include <memory>
#include <vector>

class QWidget;

class TApplication : public QApplication {
public:
    // Installs the error handler and reads the decimal separator; sets
    // `Application`.
    TApplication(int& argc, char** argv);
    // Destroys the forms it owns.
    ~TApplication() override;

    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Caption of every error box and the name the desktop shows: Qt's
    // application name, the program's file name until set.
    QString title() const { return applicationName(); }
    void setTitle(const QString& title) { setApplicationName(title); }

    // Kept for the record; no help is ever opened.
    QString helpFile() const { return helpFile_; }
    void setHelpFile(const QString& helpFile) { helpFile_ = helpFile; }

    // Builds a Form owned by the application and points `reference` at it
    // once it is built; `reference` is null while building, after a failed
    // build and once the form is destroyed. The first form is the main window.
    template <class Form> void CreateForm(Form*& reference);

    // The first form created, or null.
    QWidget* mainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }

    // Shows the main window and runs the message loop until Terminate;
    // returns its exit code. On Wayland under Qt 6.4 the process ends
    // there instead, with that code, once the forms are destroyed.
    int Run();

    // Posts the quit request: events already queued are still handled, then
    // the loop ends with code 0.
    void Terminate();

    // Where every error escaping an event's handling goes: EAbort is
    // dropped, any other Exception shown, anything else shown as an
    // Exception with an empty message.
    void HandleException(std::exception_ptr error);

    // The error box: the message with a full stop added, caption title(),
    // over the main window.
    void ShowException(const vantrel::Exception& error);

    // Destroys the owned forms, newest first.
    void destroyForms();

    bool notify(QObject* receiver, QEvent* event) override;

protected:
    bool event(QEvent* event) override;

private:
    QString helpFile_;
    std::vector<std::unique_ptr<QWidget>> forms_;
};

// The one application object, null outside its lifetime.
extern TApplication* Application;

template <class Form> void TApplication::CreateForm(Form*& reference) {
    reference = nullptr;
    auto form = std::make_unique<Form>();
    reference = form.get();
    QObject::connect(form.get(), &QObject::destroyed, this, [&reference] { reference = nullptr; });
    forms_.push_back(std::move(form));
}
