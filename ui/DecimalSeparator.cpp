#include "ui/DecimalSeparator.h"

#include <QLocale>
#include <QString>

namespace vantrel {
namespace {

char separatorInForce = '.';

} // namespace

char separatorOf(const QLocale& locale) {
    const QString point = locale.decimalPoint();
    if (point.size() != 1 || point.front().unicode() > 0x7F)
        return '.';
    return point.front().toLatin1();
}

char decimalSeparator() {
    return separatorInForce;
}

void readDecimalSeparator() {
    setDecimalSeparator(separatorOf(QLocale::system()));
}

void setDecimalSeparator(char separator) {
    separatorInForce = separator;
}

} // namespace vantrel
