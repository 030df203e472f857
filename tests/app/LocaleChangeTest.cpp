// A locale change reported by the toolkit makes the application read the
// decimal separator anew (CTest runs this with LC_ALL=C, so "." is read).

#include "app/TApplication.h"
#include "ui/DecimalSeparator.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

namespace {

TEST(LocaleChange, ReadsTheSeparatorAnew) {
    vantrel::setDecimalSeparator(',');
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(Application, &change);
    EXPECT_EQ(vantrel::decimalSeparator(), '.');
}

TEST(LocaleChange, OtherEventsLeaveTheSeparatorAlone) {
    vantrel::setDecimalSeparator(',');
    QEvent other(QEvent::LanguageChange);
    QCoreApplication::sendEvent(Application, &other);
    EXPECT_EQ(vantrel::decimalSeparator(), ',');
    vantrel::readDecimalSeparator();
}

} // namespace
