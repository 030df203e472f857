// What the mouse finds over each part of the window: the tooltip it shows
// and the cursor; and the tooltip timing.

#include "tests/support/gui/WindowFixture.h"

#include <QHelpEvent>
#include <QImage>
#include <QStyle>
#include <QToolTip>

namespace {

// Both delays are in milliseconds and come from the style installed on the application, so they
// depend on the look that main applies before it runs the tests.
TEST(HintTiming, ShowsAfterHalfASecondAndAtOnceOnTheNextControl) {
    const QStyle* style = QApplication::style();
    EXPECT_EQ(style->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 500);
    // While this runs after a tooltip showed, the next control's tooltip
    // comes without the wake-up delay.
    EXPECT_EQ(style->styleHint(QStyle::SH_ToolTip_FallAsleepDelay), 2500);
}

enum class Pointer { Arrow, Drag, Cross, IBeam, Hand };

// One probe of the window: where to point and what should be found there. The name also becomes
// part of the test's name, so it must be unique and made of letters, digits or underscores.
struct Spot {
    const char* name;
    QPoint at;       // window client coordinates
    const char* tip; // nullptr: no tooltip
    Pointer pointer;
};

const char* const scheme = "Scheme two-phase half bridge converter with self-excitation";

// The points are fixed pixels, so moving a control in the window means moving its rows too. Some
// lie close to an edge: at y 310, x 321 expects a tooltip and x 324 expects none.
const Spot spots[] = {
    {"BareWindowLeftOfBanner", {20, 20}, nullptr, Pointer::Arrow},
    {"BareWindowRightOfCaptionStrip", {300, 52}, nullptr, Pointer::Arrow},
    {"BareWindowBetweenButtons", {600, 170}, nullptr, Pointer::Arrow},
    {"Banner", {300, 20}, "Vantrel", Pointer::Cross},
    {"BannerFrame", {103, 9}, "Vantrel", Pointer::Cross},
    {"Label1", {20, 52}, "Current of the load, A", Pointer::Drag},
    {"Label18",
     {20, 228},
     "Absolute maximum magnetic permeability kernel TV1 in mode of the change the "
     "magnetization on full cycle, Gn/m",
     Pointer::Drag},
    {"Label21",
     {20, 244},
     "Dynamic resistance chain base-emitter each of transistor VT1, VT2, in worker to point "
     "of the input feature, Om",
     Pointer::Drag},
    {"Label28", {20, 260}, "Bm material of the basis kernel TV1, T", Pointer::Arrow},
    {"Label25", {20, 485}, "Accounting frequency of the transformation, kHz", Pointer::Drag},
    {"Label27X", {399, 216}, nullptr, Pointer::Arrow},
    {"Label26X", {455, 216}, nullptr, Pointer::Arrow},
    {"Bevel1Edge", {100, 290}, nullptr, Pointer::Arrow},
    {"Bevel1Inside", {100, 294}, nullptr, Pointer::Arrow},
    {"L1Sliver", {321, 310}, "Result calculation", Pointer::Arrow},
    {"L12Sliver", {322, 495}, "Result calculation", Pointer::Arrow},
    {"RightOfL1Sliver", {324, 310}, nullptr, Pointer::Arrow},
    {"Edit5", {400, 118}, "The introduced data.", Pointer::IBeam},
    {"Edit13", {480, 225}, "The introduced data.", Pointer::IBeam},
    {"Diagram", {450, 350}, scheme, Pointer::Cross},
    {"PictureBoxBesideDiagram", {720, 480}, scheme, Pointer::Cross},
    {"PictureBoxCorner", {732, 488}, scheme, Pointer::Cross},
    {"Calculate",
     {600, 110},
     "Calculate! For reception of the correct result calculation it is necessary to enter all "
     "input data",
     Pointer::Hand},
    {"Exit", {620, 220}, "Output from program", Pointer::Hand},
};

// GoogleTest finds this overload through the argument's type and prints the row's name in place of
// its raw bytes.
void PrintTo(const Spot& row, std::ostream* os) {
    *os << row.name;
}

class Hover : public WindowTest, public ::testing::WithParamInterface<Spot> {};

TEST_P(Hover, ShowsItsTooltipAndCursor) {
    const Spot& spot = GetParam();
    showActive();
    // childAt gives null where no child lies; the window itself then takes the event.
    QWidget* target = form->childAt(spot.at);
    if (!target)
        target = form;

    // The event is handed straight to the widget, so no wake-up delay has to pass. It carries the
    // point twice: in the target's own coordinates and in those of the screen.
    QHelpEvent help(QEvent::ToolTip, target->mapFrom(form, spot.at), form->mapToGlobal(spot.at));
    QApplication::sendEvent(target, &help);
    if (spot.tip) {
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text(), QString::fromUtf8(spot.tip));
    } else {
        EXPECT_FALSE(QToolTip::isVisible()) << QToolTip::text().toStdString();
    }

    // A widget without a cursor of its own reports its parent's, so this is the pointer the user
    // sees there.
    const Qt::CursorShape shape = target->cursor().shape();
    switch (spot.pointer) {
    case Pointer::Arrow:
        EXPECT_EQ(shape, Qt::ArrowCursor);
        break;
    case Pointer::Drag:
        // Qt gives this shape to a cursor made from an image, so the check tells a custom cursor
        // from the stock ones, not which picture it shows.
        EXPECT_EQ(shape, Qt::BitmapCursor);
        break;
    case Pointer::Cross:
        EXPECT_EQ(shape, Qt::CrossCursor);
        break;
    case Pointer::IBeam:
        EXPECT_EQ(shape, Qt::IBeamCursor);
        break;
    case Pointer::Hand:
        EXPECT_EQ(shape, Qt::PointingHandCursor);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Spots, Hover, ::testing::ValuesIn(spots),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, LongResultPaintsOverThePicture) {
    form->L7->setText(QStringLiteral("12345678901234567890123456789012345"));
    // The picture's left edge is taken as x 406. Without an overlap the checks below would say
    // nothing about the strip covering the picture, so the test stops here.
    ASSERT_GT(form->L7->geometry().right(), 406);
    EXPECT_EQ(form->childAt(QPoint(420, 405)), form->L7);
    // The strip's last column and the diagram right of it, on the row just
    // below the strip's top edge (clear of the digits).
    const QImage shot = form->grab().toImage();
    const QImage diagram = form->Image1->picture().toImage();
    const int x = form->L7->geometry().right();
    EXPECT_EQ(shot.pixelColor(x, 401), QColor(0, 255, 0));
    // Window coordinates less the picture's origin (406, 310) give the picture's own: if x were
    // 449, column 450 would become 44, and row 401 becomes 91.
    EXPECT_EQ(shot.pixelColor(x + 1, 401), diagram.pixelColor(x + 1 - 406, 401 - 310));
}

} // namespace
