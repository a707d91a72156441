#pragma once

#include <QString>
#include <QVariant>

#include <initializer_list>

// Every number the program writes for files, screens and reports goes through here. The decimal
// separator is always ',' whatever the C or Qt locale; ties round half away from zero on the
// shortest decimal form of the value (0.125 -> "0,13", 2.675 -> "2,68").

// Fixed form with n decimals: FormatFixed(1.5, 2) == "1,50". NaN gives "NAN", infinities "INF"/"-INF".
QString FormatFixed(double x, int decimals);

// Scientific form with n decimals and at least three exponent digits: FormatScientific(1234567, 2)
// == "1,23E+006".
QString FormatScientific(double x, int decimals);

// General form with at most `precision` significant digits, shortest text, no trailing zeros:
// fixed unless the value needs more integer digits than the precision or is below 1e-5, then
// "1,5E20" / "1E-6".
QString FormatGeneral(double x, int precision = 15);

// Plain decimal text of an integer.
QString FormatInt(qint64 i);

// Formats a pattern like printf, with our decimal comma: %d %u %x %s %f %e %g %n %%,
// with optional '-' (left justify), width and ".precision" (%.2f, %5d, %-10s, %.3d). A real passed
// to %d is rounded; %f without precision has 2 decimals; %e without precision 15 significant digits.
// A directive without an argument is left out; extra arguments are ignored. Never throws.
QString Format(const QString& pattern, std::initializer_list<QVariant> args);
QString Format(const QString& pattern, const QVariantList& args);
