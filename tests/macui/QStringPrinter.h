#pragma once
// Lets GoogleTest show a QString as its text when a check fails.
#include <QString>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
