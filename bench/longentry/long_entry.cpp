// One press of Calculate with a long text in Edit1, in the real window with
// the real error box: the time from the press to the box's first frame, the
// box's size against the screen, and the process's memory before the press
// (the field's own share) and from the press on.
// Usage: long_entry CHARACTERS [word|words|number]
//   word    one run of digits ending in a letter: rejected, one long word
//   words   "12345 " repeated: rejected, many short words
//   number  zeros ending in 1, the rest of a valid design: no box, results

#include "app/TApplication.h"
#include "ui/ApplicationLook.h"
#include "ui/ConverterUnit.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace {

using Clock = std::chrono::steady_clock;

// A figure of /proc/self/status in KiB: VmRSS now, VmHWM the peak so far.
long statusKiB(std::string_view key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(key) && line.size() > key.size() && line[key.size()] == ':')
            return std::strtol(line.c_str() + key.size() + 1, nullptr, 10);
    }
    return -1;
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

QString longText(qsizetype length, std::string_view shape) {
    if (shape == "words") {
        QString text;
        text.reserve(length);
        while (text.size() < length)
            text += QStringLiteral("12345 ");
        text.truncate(length);
        return text;
    }
    if (shape == "number")
        return QString(length - 1, QLatin1Char('0')) + QLatin1Char('1');
    return QString(length - 1, QLatin1Char('1')) + QLatin1Char('x');
}

// Notes the first frame of the first message box and then closes it, as a
// user pressing OK would.
class BoxWatch : public QObject {
public:
    std::optional<double> boxMilliseconds;
    QRect boxFrame;
    QString shownText;
    bool labelFits = false;
    Clock::time_point pressed;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Paint && !boxMilliseconds) {
            // The box's children paint in the same pass; the timer runs
            // once the whole frame is out.
            QTimer::singleShot(0, box, [this, box] {
                boxMilliseconds = millisecondsSince(pressed);
                boxFrame = box->frameGeometry();
                shownText = box->text();
                // The whole text has room in its label: start and end show.
                if (const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
                    labelFits = label->width() >= label->minimumSizeHint().width() &&
                                label->height() >= (label->wordWrap()
                                                        ? label->heightForWidth(label->width())
                                                        : label->sizeHint().height());
                box->accept();
            });
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: long_entry CHARACTERS [word|words|number]\n");
        return 2;
    }
    const qsizetype length = std::strtoll(argv[1], nullptr, 10);
    const std::string_view shape = argc > 2 ? argv[2] : "word";
    if (length < 3 || (shape != "word" && shape != "words" && shape != "number")) {
        std::fprintf(stderr, "long_entry: need at least 3 characters and a known shape\n");
        return 2;
    }

    int qtArgc = 1;
    TApplication application(qtArgc, argv);
    applyApplicationLook(application);
    Application->setTitle(QStringLiteral("Vantrel"));
    Application->CreateForm(Form1);
    Form1->show();
    if (!QTest::qWaitForWindowExposed(Form1)) {
        std::fprintf(stderr, "long_entry: the window did not come up\n");
        return 1;
    }

    // Example 1, so that only the long field decides the outcome.
    const char* design[17] = {"1", "12", "80", "24", "0.5",    "20", "0.8", "25", "4",
                              "8", "10", "6",  "3",  "0.0025", "5",  "0.3", "100"};
    const auto fields = Form1->entryFields();
    for (std::size_t k = 1; k < fields.size(); ++k)
        fields[k]->setText(QString::fromLatin1(design[k]));
    Clock::time_point start = Clock::now();
    fields[0]->setText(longText(length, shape));
    const double fillMilliseconds = millisecondsSince(start);
    QTest::qWait(50);
    const long rssBefore = statusKiB("VmRSS");
    const long fillPeak = statusKiB("VmHWM");
    // From here on the peak is the press's own (Linux resets VmHWM on "5").
    std::ofstream("/proc/self/clear_refs") << "5";

    BoxWatch watch;
    application.installEventFilter(&watch);
    watch.pressed = Clock::now();
    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    const double pressMilliseconds = millisecondsSince(watch.pressed);
    // How soon the window answers again once the press is over.
    start = Clock::now();
    QTest::qWait(1);
    const double idleMilliseconds = millisecondsSince(start);

    const QRect screen = Form1->screen()->availableGeometry();
    std::printf("characters %lld shape %.*s\n", static_cast<long long>(length),
                static_cast<int>(shape.size()), shape.data());
    std::printf("fill_ms %.1f\n", fillMilliseconds);
    if (watch.boxMilliseconds) {
        std::printf("press_to_box_ms %.1f\n", *watch.boxMilliseconds);
        std::printf("box %dx%d at %d,%d screen %dx%d inside %s text_fits %s\n",
                    watch.boxFrame.width(), watch.boxFrame.height(), watch.boxFrame.x(),
                    watch.boxFrame.y(), screen.width(), screen.height(),
                    screen.contains(watch.boxFrame) ? "yes" : "no", watch.labelFits ? "yes" : "no");
        std::printf("box_text_characters %lld\n", static_cast<long long>(watch.shownText.size()));
    } else {
        std::printf("press_to_box_ms none\n");
    }
    std::printf("press_total_ms %.1f\n", pressMilliseconds);
    std::printf("idle_after_ms %.1f\n", idleMilliseconds);
    std::printf("L1 %s L12 %s\n", qPrintable(Form1->L1->text()), qPrintable(Form1->L12->text()));
    std::printf("rss_before_press_kib %ld\n", rssBefore);
    std::printf("peak_rss_before_press_kib %ld\n", fillPeak);
    std::printf("peak_rss_from_press_kib %ld\n", statusKiB("VmHWM"));
    return 0;
}
