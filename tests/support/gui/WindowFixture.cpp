#include "tests/support/gui/WindowFixture.h"

#include "app/TApplication.h"
#include "calc/ConverterQuantities.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

void WindowTest::SetUp() {
    Application->CreateForm(Form1);
    form = Form1;
    ASSERT_NE(form, nullptr);
}

void WindowTest::TearDown() {
    // A test that ended the message loop leaves a quit request queued: Qt
    // posts another when the loop closes the last window on its way out.
    // Taken up outside the loop it would mark the thread as quitting, and
    // every later modal box would return at once.
    QCoreApplication::removePostedEvents(QCoreApplication::instance(), QEvent::Quit);
    Application->destroyForms();
    EXPECT_EQ(Form1, nullptr);
    form = nullptr;
    expectNoWindowLeft();
}

void WindowTest::showActive() {
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
}

void WindowTest::enter(const vantrel::ConverterInputs& design) {
    const QStringList texts = entryTexts(design);
    for (std::size_t k = 0; k < form->entryFields().size(); ++k)
        form->entryFields()[k]->setText(texts[static_cast<qsizetype>(k)]);
}

QStringList entryTexts(const vantrel::ConverterInputs& design) {
    QStringList texts;
    for (const vantrel::InputQuantity& quantity : vantrel::kInputQuantities)
        texts << QString::number(design.*quantity.member, 'g', 7);
    return texts;
}
