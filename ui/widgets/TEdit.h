#pragma once

#include <QLineEdit>

// Single-line entry field.
class TEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
};
