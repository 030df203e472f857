/*
 * Answers a request for the label's name from its current text, or its empty name, and leaves
 * other requests to Qt.
 */
#include "ui/accessible/ResultLabelAccessible.h"

#include "ui/widgets/TLabel.h"

ResultLabelAccessible::ResultLabelAccessible(TLabel* label)
    : QAccessibleWidget(label, QAccessible::StaticText) {}

QString ResultLabelAccessible::text(QAccessible::Text t) const {
    if (t != QAccessible::Name)
        return QAccessibleWidget::text(t);
    const auto* label = static_cast<const TLabel*>(widget());
    return label->text().isEmpty() ? label->emptyName() : label->text();
}
