// The circuit diagram probed at the places its parts are drawn: rails, cores,
// symbols, junction dots against plain crossings, and the red winding numbers.

#include "PictureAnalysis.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// qRgb sets alpha to 255, so comparing one of these directly with pixel() also requires the pixel
// to be opaque.
constexpr QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0), red = qRgb(255, 0, 0);

const QImage& diagram() {
    // Read and converted once, on the first call, and then shared by the tests of this program
    // run. They only read it, so the returned reference stays valid and unchanged.
    static const QImage image = storedPicture("circuit.png");
    return image;
}

// Both corners belong to the rectangle, because QRect counts right() and bottom() as inside.
// span(75, 12, 231, 12) is therefore one pixel high and 231 - 75 + 1 = 157 wide, and the loops
// below run with <=.
QRect span(int left, int top, int right, int bottom) {
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

struct Area {
    // Where an Area is a test parameter, this becomes part of the test's name, so it must be
    // unique in its suite and hold only letters, digits and underscores. The areas of the winding
    // test are printed only in messages and may use spaces.
    const char* name;
    QRect rect;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Area.
// Without it a failing parameter would be printed as raw bytes.
void PrintTo(const Area& area, std::ostream* out) {
    *out << area.name;
}

std::string areaName(const ::testing::TestParamInfo<Area>& info) {
    return info.param.name;
}

// The ASSERT needs a function returning void and leaves only this function, so a wrong area
// reports its first bad pixel instead of hundreds. The colours are compared as describe() writes
// them, which leaves alpha out.
void expectAll(const QRect& rect, QRgb colour) {
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            ASSERT_EQ(describe(diagram().pixel(x, y)), describe(colour)) << "at " << x << "," << y;
}

class DrawnInBlack : public ::testing::TestWithParam<Area> {};

TEST_P(DrawnInBlack, EveryPixel) {
    expectAll(GetParam().rect, black);
}

INSTANTIATE_TEST_SUITE_P(
    Circuit, DrawnInBlack,
    ::testing::Values(
        Area{"UpperRail", span(75, 12, 231, 12)}, Area{"LowerRail", span(74, 102, 231, 102)},
        Area{"TV1Core", span(41, 33, 42, 118)}, Area{"TV2Core", span(88, 67, 162, 68)},
        Area{"L1Core", span(202, 111, 222, 112)}, Area{"L2Core", span(238, 111, 258, 112)},
        Area{"VT1BaseBar", span(68, 20, 68, 35)}, Area{"VT2BaseBar", span(68, 78, 68, 93)},
        Area{"BridgeMidpoint", span(75, 38, 75, 75)},
        Area{"WireToTV2Winding1", span(75, 59, 113, 59)},
        Area{"WireToVT1Base", span(47, 28, 67, 28)},
        Area{"WireToUpperLeftTerminal", span(1, 54, 36, 54)},
        Area{"WireToLowerLeftTerminal", span(1, 97, 36, 97)},
        Area{"WireAlong123", span(36, 123, 75, 123)},
        Area{"R1LeadUnderneath", span(16, 149, 84, 149)}, Area{"R1LeadUp", span(84, 73, 84, 149)},
        Area{"VD1Lead", span(166, 73, 166, 118)}, Area{"VD2Lead", span(130, 73, 130, 139)},
        Area{"CathodesJoined", span(193, 118, 193, 139)},
        Area{"VD1AnodeSide", span(177, 116, 177, 120)},
        Area{"VD1CathodeBar", span(184, 115, 184, 121)},
        Area{"VD2AnodeSide", span(177, 137, 177, 141)},
        Area{"VD2CathodeBar", span(184, 136, 184, 142)}, Area{"CentreTap", span(148, 74, 148, 88)},
        Area{"C4CommonMark", span(228, 155, 232, 155)},
        Area{"C5CommonMark", span(264, 155, 268, 155)},
        Area{"RloadCommonMark", span(285, 155, 289, 155)}),
    areaName);

class LeftWhite : public ::testing::TestWithParam<Area> {};

// Many of these strips run directly beside a line that DrawnInBlack checks, which together fix the
// line's thickness: the core of TV1 is black in columns 41 and 42 and white in 40 and 43.
TEST_P(LeftWhite, EveryPixel) {
    expectAll(GetParam().rect, white);
}

INSTANTIATE_TEST_SUITE_P(
    Circuit, LeftWhite,
    ::testing::Values(
        Area{"LeftOfTV1Core", span(40, 33, 40, 118)}, Area{"RightOfTV1Core", span(43, 33, 43, 118)},
        Area{"AboveTV2Core", span(88, 66, 162, 66)}, Area{"BelowTV2Core", span(88, 69, 162, 69)},
        Area{"AboveUpperRail", span(100, 11, 170, 11)},
        Area{"BelowUpperRail", span(100, 13, 170, 13)},
        Area{"AboveLowerRail", span(140, 101, 160, 101)},
        Area{"BelowLowerRail", span(140, 103, 160, 103)}, Area{"InsideR1", span(14, 65, 18, 77)},
        Area{"InsideRload", span(285, 132, 289, 144)},
        Area{"BetweenC1Plates", span(176, 31, 184, 32)},
        Area{"BetweenC2Plates", span(176, 85, 184, 86)},
        Area{"BetweenC3Plates", span(194, 61, 202, 62)},
        Area{"RightOfRails", span(232, 8, 299, 16)},
        Area{"BetweenCommonMarksOfC4AndC5", span(234, 155, 262, 155)},
        Area{"BetweenCommonMarksOfC5AndRload", span(270, 155, 283, 155)},
        Area{"BelowCommonMarks", span(0, 156, 299, 161)}),
    areaName);

TEST(Circuit, ResistorsAreUprightRectangles) {
    // Only the outline is checked here; the interiors are InsideR1 and InsideRload in the white
    // list. The first body covers columns 13 to 19 and rows 64 to 78, so its interior is 14 to 18
    // by 65 to 77. Moving a resistor means changing both places.
    for (const QRect& body : {span(13, 64, 19, 78), span(284, 131, 290, 145)}) {
        for (int x = body.left(); x <= body.right(); ++x) {
            EXPECT_EQ(diagram().pixel(x, body.top()), black) << x;
            EXPECT_EQ(diagram().pixel(x, body.bottom()), black) << x;
        }
        for (int y = body.top(); y <= body.bottom(); ++y) {
            EXPECT_EQ(diagram().pixel(body.left(), y), black) << y;
            EXPECT_EQ(diagram().pixel(body.right(), y), black) << y;
        }
    }
}

// Wires that meet carry a 3 x 3 dot; wires that only cross carry none.
struct Meeting {
    const char* name;
    QPoint at;
    bool joined;
};

void PrintTo(const Meeting& meeting, std::ostream* out) {
    *out << meeting.name;
}

class WireMeeting : public ::testing::TestWithParam<Meeting> {};

// Two lines one pixel wide that cross cover the centre and its four direct neighbours but leave
// the diagonal neighbours white, while a 3 x 3 dot fills those too. The four corners therefore
// tell a junction from a crossing.
TEST_P(WireMeeting, HasADotExactlyWhenJoined) {
    const QPoint at = GetParam().at;
    // Checked first because an empty white spot would otherwise pass as a plain crossing.
    ASSERT_EQ(diagram().pixel(at), black) << "no wire at the meeting point";
    for (const QPoint corner : {QPoint(-1, -1), QPoint(1, -1), QPoint(-1, 1), QPoint(1, 1)})
        EXPECT_EQ(diagram().pixel(at + corner), GetParam().joined ? black : white)
            << "corner " << corner.x() << "," << corner.y();
}

// The unjoined places follow from the lines above: the lead of R1 runs up column 84 from row 149
// to 73 and the lower rail lies on row 102, so they cross at (84, 102).
INSTANTIATE_TEST_SUITE_P(
    Circuit, WireMeeting,
    ::testing::Values(
        Meeting{"BridgeToTV2", {75, 59}, true}, Meeting{"BridgeToTV1Winding2", {75, 64}, true},
        Meeting{"VT2EmitterToLowerRail", {75, 102}, true},
        Meeting{"C1ToUpperRail", {180, 12}, true}, Meeting{"DividerMidpoint", {180, 59}, true},
        Meeting{"C2ToLowerRail", {180, 102}, true}, Meeting{"C3ToUpperRail", {198, 12}, true},
        Meeting{"C3ToLowerRail", {198, 102}, true},
        Meeting{"TV2Winding2ToLowerRail", {115, 102}, true},
        Meeting{"R1ToUpperLeftTerminal", {16, 54}, true},
        Meeting{"TV1Winding1ToLowerLeftTerminal", {36, 97}, true},
        Meeting{"TV1Winding3To123", {47, 123}, true}, Meeting{"Cathodes", {193, 118}, true},
        Meeting{"BetweenL1AndL2", {230, 118}, true}, Meeting{"AfterL2", {266, 118}, true},
        Meeting{"R1LeadCrossesLowerLeftWire", {16, 97}, false},
        Meeting{"R1LeadCrossesLowerRail", {84, 102}, false},
        Meeting{"VD2LeadCrossesLowerRail", {130, 102}, false},
        Meeting{"VD1LeadCrossesLowerRail", {166, 102}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// boundsOf gives a null rectangle when no pixel matches, so a single black pixel is enough for
// true.
bool inkWithin(const QRect& rect) {
    return !boundsOf(diagram(), rect, [](QRgb c) { return c == black; }).isNull();
}

// Each rail and each input wire ends in an arrowhead: ink above and below
// the wire within four pixels of its tip.
TEST(Circuit, TerminalArrowsAtTheRailEndsAndTheLeftEdge) {
    // The wire's own row is left out, since it is black with or without an arrowhead. For rail 12
    // the ink must lie in rows 9 to 11 and again in rows 13 to 15.
    for (int rail : {12, 102}) {
        EXPECT_TRUE(inkWithin(span(227, rail - 3, 230, rail - 1))) << rail;
        EXPECT_TRUE(inkWithin(span(227, rail + 1, 230, rail + 3))) << rail;
    }
    for (int wire : {54, 97}) {
        // The tip itself, in the column where the input wires begin; the arrowhead is then looked
        // for in the next four columns.
        EXPECT_EQ(diagram().pixel(1, wire), black) << wire;
        EXPECT_TRUE(inkWithin(span(2, wire - 3, 5, wire - 1))) << wire;
        EXPECT_TRUE(inkWithin(span(2, wire + 1, 5, wire + 3))) << wire;
    }
}

TEST(Circuit, GreyOnlyOnTheEdgesOfLetters) {
    const QImage& image = diagram();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb colour = image.pixel(x, y);
            // Whatever is none of the three plain colours counts as grey here; which greys may
            // occur is settled by the colour test of the stored pictures.
            if (colour == white || colour == black || colour == red)
                continue;
            bool besideInk = false;
            // Looks at the eight neighbours as well as the pixel itself, which is not black and so
            // cannot count. valid() comes first so that pixel() is not asked for a position
            // outside the image.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    besideInk |=
                        image.valid(x + dx, y + dy) && image.pixel(x + dx, y + dy) == black;
            EXPECT_TRUE(besideInk) << "lone grey at " << x << "," << y;
        }
}

// The six red numbers, each 7 pixels high, beside its own winding, and no
// red anywhere else; each transformer numbers its windings 1, 2, 3 with the
// same three figures.
TEST(Circuit, RedWindingNumbersBesideTheirWindings) {
    // The six search areas must not overlap: their red pixels are added up below, and one counted
    // twice would upset the comparison with the whole picture.
    const Area tv1[] = {
        {"TV1 winding 1, between R1 and the winding", span(20, 58, 35, 90)},
        {"TV1 winding 2, right of it", span(48, 30, 66, 64)},
        {"TV1 winding 3, right of it", span(48, 82, 66, 123)},
    };
    const Area tv2[] = {
        {"TV2 winding 1, above it", span(113, 40, 137, 58)},
        {"TV2 winding 2, below it", span(90, 74, 115, 100)},
        {"TV2 winding 3, below it", span(136, 74, 162, 100)},
    };
    const auto redCount = [](const QRect& rect) {
        int count = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                count += diagram().pixel(x, y) == red;
        return count;
    };
    // Cuts the figure out along its red bounds, so two figures compare equal wherever they stand.
    // If an area holds no red, the bounds are null and QImage::copy returns the whole picture,
    // which then fails the height check.
    const auto figure = [](const Area& place) {
        return diagram().copy(boundsOf(diagram(), place.rect, [](QRgb c) { return c == red; }));
    };
    int inPlaces = 0;
    for (std::size_t winding = 0; winding < 3; ++winding) {
        for (const Area& place : {tv1[winding], tv2[winding]}) {
            EXPECT_EQ(figure(place).height(), 7) << place.name;
            inPlaces += redCount(place.rect);
        }
        EXPECT_EQ(figure(tv1[winding]), figure(tv2[winding])) << "winding " << winding + 1;
        // The step to the next winding wraps round, comparing 1 with 2, 2 with 3 and 3 with 1, so
        // no two figures may be alike.
        EXPECT_NE(figure(tv1[winding]), figure(tv1[(winding + 1) % 3]))
            << "winding " << winding + 1;
    }
    // Equal totals leave no red pixel outside the areas, as each area's count is already part of
    // the total.
    EXPECT_EQ(redCount(diagram().rect()), inPlaces) << "red outside the six numbers";
}

} // namespace
