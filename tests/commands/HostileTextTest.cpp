// Texts a user may paste into a field, through the real error box: the box
// quotes each exactly, as plain text, loads nothing and opens nothing.

#include "tests/support/gui/RealBoxAnswerer.h"
#include "tests/support/gui/WindowFixture.h"

#include <QDesktopServices>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <string>

namespace {

struct HostileText {
    const char* name;
    // The path is known only when the test has made its temporary folder, so it is filled in
    // there.
    QString text; // "{image}" stands for the path of a picture on disk
    friend void PrintTo(const HostileText& row, std::ostream* out) { *out << row.name; }
};

// Records what the desktop was asked to open.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    // The desktop service calls the handler by its method name, so "open" must stay a slot of a
    // class with Q_OBJECT.
    OpenedUrls() {
        for (const char* scheme : {"file", "http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    // The handlers are global to the program and point at this object, so they must go before it
    // does.
    ~OpenedUrls() override {
        for (const char* scheme : {"file", "http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls << url; }
};

class HostileEntry : public WindowTest, public ::testing::WithParamInterface<HostileText> {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        showActive();
    }
};

// Tall enough to give itself away: a label that had loaded the picture would be at least this
// high.
constexpr int kPictureHeight = 300;

TEST_P(HostileEntry, IsQuotedExactlyAsPlainText) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString picture = folder.filePath(QStringLiteral("tall.png"));
    QImage tall(40, kPictureHeight, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels until it is filled.
    tall.fill(Qt::red);
    // The file has to exist, or the image row would pass merely because there was nothing to load.
    ASSERT_TRUE(tall.save(picture));
    QString text = GetParam().text;
    text.replace(QStringLiteral("{image}"), picture);

    OpenedUrls opened;
    RealBoxAnswerer answerer;
    // A click across the start of the text, where a link would stand.
    answerer.whileShown = [](QMessageBox&, QLabel& label) {
        // Steps of 4 pixels at half the label's height. In a label 120 pixels wide or more the
        // clicks fall at x = 2, 6, up to 118, thirty in all; a narrower label gets fewer.
        for (int x = 2; x < std::min(label.width(), 120); x += 4)
            QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(x, label.height() / 2));
    };
    form->Edit1->setText(text);
    // The click returns only after the box is closed, so the answerer must be in place before it.
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);

    ASSERT_EQ(answerer.boxes().size(), 1u);
    const ShownBox& box = answerer.boxes().front();
    const QString message = "'" + text + "' is not a valid floating point value.";
    EXPECT_EQ(box.caption, "Vantrel");
    EXPECT_EQ(box.text, message);
    EXPECT_EQ(box.format, Qt::PlainText);
    EXPECT_EQ(box.labelText, message);
    EXPECT_EQ(box.labelFormat, Qt::PlainText);
    EXPECT_LT(box.labelSize.height(), kPictureHeight) << "a picture was loaded into the box";
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(opened.urls.isEmpty()) << opened.urls.front().toString().toStdString();
    EXPECT_EQ(form->Edit1->text(), text);
    for (TLabel* result : form->resultLabels())
        EXPECT_TRUE(result->text().isEmpty());
}

// Every row must be refused as a number, since the test expects one box for each. Read as rich
// text, the entities row would turn into "<b> & A" and the runs of blanks would shrink to single
// ones. The two rows of foreign digits spell 12.5 in characters outside ASCII. The row of 3000
// letters makes a message of 3039 characters, which the box still shows uncut.
INSTANTIATE_TEST_SUITE_P(
    Pasted, HostileEntry,
    ::testing::Values(
        HostileText{"BoldTag", QStringLiteral("<b>x</b>")},
        HostileText{"Image", QStringLiteral("<img src=\"{image}\">")},
        HostileText{"FileLink", QStringLiteral("<a href=\"file:///etc/passwd\">link</a>")},
        HostileText{"WebLink", QStringLiteral("<a href=\"https://example.org/\">x</a>")},
        HostileText{"Script", QStringLiteral("<script>alert(1)</script>")},
        HostileText{"Entities", QStringLiteral("&lt;b&gt; &amp; &#65;")},
        HostileText{"RunsOfBlanks", QStringLiteral("  1    2     3  ")},
        HostileText{"PrintfDirectives", QStringLiteral("%s%n%x%p%%")},
        HostileText{"ThreeThousandCharacters", QString(3000, QLatin1Char('z'))},
        HostileText{"FullWidthDigits", QStringLiteral("\uFF11\uFF12\uFF0E\uFF15")},
        HostileText{"ArabicIndicDigits", QStringLiteral("\u0661\u0662\u066B\u0665")}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

#include "HostileTextTest.moc"
