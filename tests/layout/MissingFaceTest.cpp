// On a machine without the window's face (fontconfig told to reject it), the
// program registers its built-in copy, and the window shows that face with
// the metrics it was designed with.

#include "tests/support/gui/WindowFixture.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace {

TEST(MissingSystemFace, TheBuiltInRegularAndBoldAreRegistered) {
    // Application fonts are numbered from 0 as they are registered.
    EXPECT_EQ(QFontDatabase::applicationFontFamilies(0), QStringList{QStringLiteral("FreeSans")});
    EXPECT_EQ(QFontDatabase::applicationFontFamilies(1), QStringList{QStringLiteral("FreeSans")});
    EXPECT_TRUE(QFontDatabase::applicationFontFamilies(2).isEmpty());
    EXPECT_TRUE(QFontDatabase::styles(QStringLiteral("FreeSans")).contains(QStringLiteral("Bold")));
}

using MissingSystemFaceWindow = WindowTest;

TEST_F(MissingSystemFaceWindow, ShowsTheFaceAtItsDesignedSizes) {
    for (QWidget* control :
         {static_cast<QWidget*>(form->Label1), static_cast<QWidget*>(form->Edit1),
          static_cast<QWidget*>(form->Label27), static_cast<QWidget*>(form->L1),
          static_cast<QWidget*>(form->StaticText1)})
        EXPECT_EQ(QFontInfo(control->font()).family(), QStringLiteral("FreeSans"))
            << control->metaObject()->className();
    EXPECT_TRUE(QFontInfo(form->Label27->font()).bold());
    EXPECT_EQ(form->Label1->height(), 13);
    EXPECT_EQ(form->L1->size(), QSize(3, 16));
}

} // namespace
