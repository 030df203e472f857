/*
 * Drives the main window through its own widgets, so that a test is a list of typed entries, one
 * press and a reading of the labels. Example texts are paired with field numbers, typed one field
 * at a time, then calculated by a click. SetUp must have shown the window before any of this.
 */
#include "CommandFixture.h"

#include "app/TApplication.h"
#include "tests/support/ExampleDesigns.h"
#include "ui/ConverterUnit.h"

#include <QTest>

namespace {

std::vector<Entry> numbered(const QStringList& texts) {
    std::vector<Entry> entries;
    for (qsizetype k = 0; k < texts.size(); ++k)
        entries.emplace_back(static_cast<int>(k) + 1, texts[k]);
    return entries;
}

} // namespace

void CommandTest::SetUp() {
    WindowTest::SetUp();
    Form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
}

void CommandTest::type(int number, const QString& text) {
    TEdit* field = Form1->entryFields().at(static_cast<std::size_t>(number - 1));
    field->setFocus();
    field->selectAll();
    // Typing an empty text sends no key and would leave the old text, so the selection is deleted
    // instead.
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Backspace);
    else
        QTest::keyClicks(field, text);
    // Leaves only this function on a mismatch; typeAll goes on with the next field.
    ASSERT_EQ(field->text(), text) << "Edit" << number;
}

void CommandTest::typeAll(const std::vector<Entry>& entries) {
    for (const auto& [number, text] : entries)
        type(number, text);
}

void CommandTest::pressCalculate() {
    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
}

QStringList CommandTest::resultTexts() {
    QStringList texts;
    for (TLabel* label : Form1->resultLabels())
        texts << label->text();
    return texts;
}

std::vector<Entry> example1Entries() {
    return numbered(entryTexts(vantrel::test::kExample1));
}

std::vector<Entry> example2Entries() {
    return numbered(entryTexts(vantrel::test::kExample2));
}
