/*
 * Keeps one process-wide separator character, replaced by a reading of the system locale or by a
 * direct set.
 */
#include "ui/DecimalSeparator.h"

#include <QLocale>
#include <QString>

namespace vantrel {
namespace {

char separatorInForce = '.';

} // namespace

char separatorOf(const QString& decimalPoint) {
    // The Arabic decimal point U+066B, for example, lies above 0x7F and gives '.'.
    if (decimalPoint.size() != 1 || decimalPoint.front().unicode() > 0x7F)
        return '.';
    return decimalPoint.front().toLatin1();
}

char decimalSeparator() {
    return separatorInForce;
}

void readDecimalSeparator() {
    setDecimalSeparator(separatorOf(QLocale::system().decimalPoint()));
}

void setDecimalSeparator(char separator) {
    separatorInForce = separator;
}

} // namespace vantrel
