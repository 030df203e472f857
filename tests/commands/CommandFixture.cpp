#include "CommandFixture.h"

#include "app/TApplication.h"
#include "ui/ConverterUnit.h"

#include <QTest>

namespace {

std::vector<Entry> numbered(const std::array<const char*, 17>& texts) {
    std::vector<Entry> entries;
    for (int k = 0; k < 17; ++k)
        entries.emplace_back(k + 1, QString::fromLatin1(texts[static_cast<std::size_t>(k)]));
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
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Backspace);
    else
        QTest::keyClicks(field, text);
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
    return numbered({"1", "12", "80", "24", "0.5", "20", "0.8", "25", "4", "8", "10", "6", "3",
                     "0.0025", "5", "0.3", "100"});
}

std::vector<Entry> example2Entries() {
    return numbered({"0.5", "24", "85", "310", "1.2", "15", "1.1", "30", "3", "10", "16", "10",
                     "4.5", "0.0031", "2", "0.25", "90"});
}
