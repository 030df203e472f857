#pragma once

#include <QAccessibleWidget>

class TLabel;

// A result label as a screen reader hears it: the shown text, or while it is
// empty the label's empty name, never the caption that labels it.
class ResultLabelAccessible : public QAccessibleWidget {
public:
    explicit ResultLabelAccessible(TLabel* label);

    QString text(QAccessible::Text t) const override;
};
