// Ten thousand presses of Calculate in one window, in random order: good
// designs, arithmetic faults, square-root domain errors and hostile texts.
// Every press rewrites all twelve labels or none, shows exactly the boxes
// its kind calls for, and memory stays flat once the program has warmed up.

#include "tests/support/gui/ModalDialogWatchdog.h"

#include "app/TApplication.h"
#include "tests/support/Seeds.h"
#include "ui/ConverterUnit.h"
#include "ui/MessageBoxes.h"

#include <QTest>

#include <gtest/gtest.h>

#include <malloc.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

// Under AddressSanitizer freed memory waits in a quarantine of up to 256 MiB
// before reuse; without it resident memory shows growth, not the quarantine
// filling up. Options given in ASAN_OPTIONS still apply on top.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=0:thread_local_quarantine_size_kb=0";
}

namespace {

using Texts = std::array<QString, 17>;

const Texts kExample1 = {"1", "12", "80", "24", "0.5",    "20", "0.8", "25", "4",
                         "8", "10", "6",  "3",  "0.0025", "5",  "0.3", "100"};
const Texts kExample2 = {"0.5", "24", "85", "310", "1.2",    "15", "1.1",  "30", "3",
                         "10",  "16", "10", "4.5", "0.0031", "2",  "0.25", "90"};

const QString kDomain = QStringLiteral("sqrt: DOMAIN error");

// Texts that are no number, whatever field they stand in.
const std::vector<QString> kHostile = {
    "<b>x</b>",
    "<img src=\"/usr/share/pixmaps/debian-logo.png\">",
    "<a href=\"file:///etc/passwd\">link</a>",
    "<script>alert(1)</script>",
    "%s%n%s%n",
    "",
    "   ",
    "1  2",
    "abc",
    QString(3000, QLatin1Char('x')),
    QString::fromUtf16(u"\uFF11\uFF12"), // full-width digits
    QString::fromUtf16(u"\u0661\u0662"), // Arabic-Indic digits
    "1E50000",
    "1,5",
    "-",
};

const QString kRepertoire =
    QString::fromUtf16(u" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
                       u"abcdefghijklmnopqrstuvwxyz{|}~\u00A0\u00E9\u0301\u0410\u05D0\u0661"
                       u"\u06F1\u200B\u200F\u2026\u3000\uFF11\uFFFD");

// Fixed designs and what a press on them gives: results (compared with the
// first press of the same design) or none, and the boxes in order.
struct Design {
    const char* name;
    Texts entries;
    bool results;
    std::vector<QString> boxes;
};

Texts with(Texts entries, int number, const QString& text) {
    entries[static_cast<std::size_t>(number - 1)] = text;
    return entries;
}

const std::vector<Design> kDesigns = {
    {"Example1", kExample1, true, {}},
    {"Example2", kExample2, true, {}},
    {"DomainError", with(kExample1, 4, "0.8"), true, {kDomain}},
    {"DomainThenDivision",
     with(with(kExample1, 4, "0.8"), 9, "0"),
     false,
     {kDomain, "Floating point division by zero."}},
    {"InitialZeros",
     Texts{"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"},
     false,
     {"Invalid floating point operation."}},
    {"ZeroEfficiency", with(kExample2, 3, "0"), false, {"Floating point division by zero."}},
    {"OverflowInEdit17", with(kExample1, 17, "1E39"), false, {"Floating point overflow."}},
};

#if defined(__SANITIZE_ADDRESS__)
// Exported by the ASan runtime; GCC ships no header for it.
extern "C" void __sanitizer_purge_allocator();
#endif

// Resident memory once the allocator has given back what is free, so that
// the figure is what the program still holds.
long residentKiB() {
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_purge_allocator();
#else
    malloc_trim(0);
#endif
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

class CalculateSoak : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = vantrel::setMessageBoxPresenter([this](const vantrel::MessageBoxRequest& box) {
            boxes_.push_back(box.text);
            return QMessageBox::Ok;
        });
        Application->CreateForm(Form1);
        Form1->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    }
    void TearDown() override {
        Application->destroyForms();
        vantrel::setMessageBoxPresenter(previous_);
        expectNoWindowLeft();
    }

    std::vector<QString> boxes_;

private:
    vantrel::MessageBoxPresenter previous_;
    ModalDialogWatchdog watchdog_;
};

TEST_F(CalculateSoak, TenThousandPressesAllOrNothingAndFlatMemory) {
    constexpr int kPresses = 10000;
    constexpr int kWarmUp = 1000;
    std::mt19937_64 random(vantrel::test::testSeed());
    const auto pick = [&random](std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
    };
    const auto fields = Form1->entryFields();
    const auto labels = Form1->resultLabels();
    std::vector<std::optional<std::array<QString, 12>>> firstResults(kDesigns.size());
    // No result text is ever this; a label showing it after a press was not
    // written by that press.
    const QString untouched = QStringLiteral("untouched");
    long afterWarmUp = 0;

    for (int press = 1; press <= kPresses; ++press) {
        // Two presses in five put hostile texts into one to three fields of
        // a design; the first of them in field order is the one reported.
        const std::size_t design = pick(kDesigns.size());
        Texts entries = kDesigns[design].entries;
        bool results = kDesigns[design].results;
        std::vector<QString> expectedBoxes = kDesigns[design].boxes;
        const bool hostile = pick(5) < 2;
        if (hostile) {
            std::size_t first = entries.size();
            for (std::size_t k = 0, n = 1 + pick(3); k < n; ++k) {
                const std::size_t field = pick(entries.size());
                QString text = pick(4) == 0 ? QStringLiteral("<") : kHostile[pick(kHostile.size())];
                // Random text from a fixed repertoire: glyphs never seen
                // before would grow the font caches, which is no leak.
                if (text == QStringLiteral("<")) {
                    for (std::size_t c = 0, length = pick(200); c < length; ++c)
                        text += kRepertoire[pick(kRepertoire.size())];
                }
                entries[field] = text;
                first = std::min(first, field);
            }
            results = false;
            expectedBoxes = {"'" + entries[first] + "' is not a valid floating point value."};
        }

        for (std::size_t k = 0; k < fields.size(); ++k)
            fields[k]->setText(entries[k]);
        for (TLabel* label : labels)
            label->setText(untouched);
        boxes_.clear();
        QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
        QCoreApplication::processEvents();

        std::array<QString, 12> shown;
        int written = 0;
        for (std::size_t k = 0; k < labels.size(); ++k) {
            shown[k] = labels[k]->text();
            written += shown[k] != untouched;
        }
        const std::string where = "press " + std::to_string(press) + ", " + kDesigns[design].name +
                                  (hostile ? " with hostile texts" : "");
        ASSERT_TRUE(written == 0 || written == 12) << where << ": " << written << " labels written";
        ASSERT_EQ(written == 12, results) << where;
        ASSERT_EQ(boxes_.size(), expectedBoxes.size()) << where;
        for (std::size_t k = 0; k < boxes_.size(); ++k)
            ASSERT_TRUE(boxes_[k] == expectedBoxes[k])
                << where << ": box " << k << " reads " << boxes_[k].left(200).toStdString();
        if (results) {
            if (!firstResults[design])
                firstResults[design] = shown;
            ASSERT_EQ(shown, *firstResults[design]) << where;
        }
        if (press == kWarmUp)
            afterWarmUp = residentKiB();
    }

    const long atTheEnd = residentKiB();
    std::cout << "resident memory after " << kWarmUp << " presses: " << afterWarmUp
              << " KiB; after " << kPresses << ": " << atTheEnd << " KiB\n";
    RecordProperty("rss_after_warm_up_kib", std::to_string(afterWarmUp));
    RecordProperty("rss_at_the_end_kib", std::to_string(atTheEnd));
    EXPECT_LE(atTheEnd - afterWarmUp, 1024);
    ASSERT_TRUE(firstResults[0].has_value());
    EXPECT_EQ(*firstResults[0],
              (std::array<QString, 12>{"12.00", "1.30", "0.13", "250.61", "2.51", "6.00", "20.49",
                                       "1400", "1.60", "0.80", "180.36", "10.84"}));
}

} // namespace
