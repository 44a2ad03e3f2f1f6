#pragma once

// GoogleTest prints a QString it compares as its text rather than as UTF-16 code units.
#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
