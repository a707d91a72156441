#pragma once

// Readable failures: a QString in a failed check printed as its text, not as bytes.

#include <QString>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
