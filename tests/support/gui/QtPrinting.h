/*
 * Prints QString and QStringList values as quoted text in GoogleTest failures, through PrintTo
 * overloads that GoogleTest finds by argument-dependent lookup.
 */
#pragma once

// Readable GoogleTest failure output for Qt's strings.

#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& texts, std::ostream* out) {
    *out << '{';
    for (qsizetype k = 0; k < texts.size(); ++k)
        *out << (k ? ", " : "") << '"' << texts[k].toStdString() << '"';
    *out << '}';
}
