#pragma once

#include <QWidget>

// An announcement for screen readers: an empty, zero-sized control that
// paints nothing, shown anew with each message so that a screen reader
// speaks it without the focus moving.
class TNotice : public QWidget {
    Q_OBJECT
public:
    explicit TNotice(QWidget* parent = nullptr);

    void announce(const QString& message);
};
