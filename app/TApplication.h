#pragma once

// Our application object over QApplication: title, help-file name, the
// forms it owns, the message loop, terminate and the error handler.

#include "calc/Exceptions.h"

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>
#include <new>
#include <vector>

class QWidget;

class TApplication : public QApplication {
public:
    // Installs the error handler and the domain-error box and reads the
    // decimal separator; sets `Application`.
    TApplication(int& argc, char** argv);
    // Destroys the forms it owns.
    ~TApplication() override;

    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Nothing to register in this program.
    void Initialize() {}

    // Caption of every error box and the name the desktop shows; the
    // program's file name until set.
    QString Title() const { return title_; }
    void SetTitle(const QString& title);

    // Kept for the record; no help is ever opened.
    QString HelpFile() const { return helpFile_; }
    void SetHelpFile(const QString& helpFile) { helpFile_ = helpFile; }

    // Creates a Form owned by the application. `reference` points at the
    // form while it is being built and is null again if building fails; the
    // first form created is the main window.
    template <class Form> void CreateForm(Form*& reference);

    // The first form created, or null.
    QWidget* MainForm() const { return forms_.empty() ? nullptr : forms_.front().form; }

    // Shows the main window and runs the message loop until Terminate.
    int Run();

    // Posts the quit request: events already queued are still handled, then
    // the loop ends with code 0.
    void Terminate();

    // Where every error escaping an event's handling goes: EAbort is
    // dropped, any other Exception shown, anything else shown as an
    // Exception with an empty message.
    void HandleException(std::exception_ptr error);

    // The error box: the message with a full stop added, caption Title().
    void ShowException(const vantrel::Exception& error);

    // Destroys the owned forms, newest first, and nulls their references.
    void DestroyForms();

    bool notify(QObject* receiver, QEvent* event) override;

protected:
    bool event(QEvent* event) override;

private:
    struct OwnedForm {
        QWidget* form;
        std::function<void()> forget;
    };

    QString title_;
    QString helpFile_;
    std::vector<OwnedForm> forms_;
};

// The one application object, null outside its lifetime.
extern TApplication* Application;

template <class Form> void TApplication::CreateForm(Form*& reference) {
    forms_.reserve(forms_.size() + 1);
    // The reference is set before the form is built, as code running inside
    // its constructor may look at it.
    void* storage = ::operator new(sizeof(Form));
    reference = static_cast<Form*>(storage);
    Form* form = nullptr;
    try {
        form = new (storage) Form();
    } catch (...) {
        reference = nullptr;
        ::operator delete(storage);
        throw;
    }
    forms_.push_back({form, [&reference] { reference = nullptr; }});
}
