/*
 * Gives Qt a factory that chooses an accessible interface by class name, so the window's own
 * controls are read in their own way.
 */
#include "ui/accessible/AccessibleInterfaces.h"

#include "ui/accessible/EntryFieldAccessible.h"
#include "ui/accessible/ResultLabelAccessible.h"
#include "ui/widgets/TEdit.h"
#include "ui/widgets/TLabel.h"
#include "ui/widgets/TNotice.h"

#include <QAccessible>

namespace {

// Null means "not ours": Qt then tries the base class's name, so a TLabel without an empty name is
// read as a plain QLabel.
QAccessibleInterface* interfaceFor(const QString& className, QObject* object) {
    if (className == QLatin1String("TEdit"))
        return new EntryFieldAccessible(static_cast<TEdit*>(object));
    if (className == QLatin1String("TLabel")) {
        auto* label = static_cast<TLabel*>(object);
        return label->emptyName().isEmpty() ? nullptr : new ResultLabelAccessible(label);
    }
    if (className == QLatin1String("TNotice"))
        return new QAccessibleWidget(static_cast<TNotice*>(object), QAccessible::Notification);
    return nullptr;
}

} // namespace

void installAccessibleInterfaces() {
    // A static local is initialised once, so repeated calls install one factory.
    static const bool installed = [] {
        QAccessible::installFactory(interfaceFor);
        return true;
    }();
    static_cast<void>(installed);
}
