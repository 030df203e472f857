// Where the system has the window's face, the program takes it from there
// and leaves its own copy alone.

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QStringList>

namespace {

TEST(SystemFace, IsUsedWithoutRegisteringTheBuiltInCopy) {
    ASSERT_TRUE(QFontDatabase::hasFamily(QStringLiteral("FreeSans")));
    EXPECT_TRUE(QFontDatabase::styles(QStringLiteral("FreeSans")).contains(QStringLiteral("Bold")));
    // Application fonts are numbered from 0 as they are registered.
    EXPECT_TRUE(QFontDatabase::applicationFontFamilies(0).isEmpty());
}

} // namespace
