#pragma once

// Cells of the ';'-separated text tables: cutting a line into fields, reading a cell as a number (or
// a simple formula) whatever the locale, writing a value as a cell.

#include <QChar>
#include <QString>
#include <QStringList>

// Fields of the line cut at every ';': empty fields kept, a final ';' gives a final empty field,
// an empty line gives an empty list. No quoting, no trimming.
QStringList SplitPointVirgule(const QString& line);
// Field n (from 1) of the line; "" when the line has fewer than n fields.
QString GetChampCsv(int n, const QString& line);
// Exactly n cells: each of the first n - 1 is the text before the next ';' of what remains of the
// line (that text and its ';' are then consumed; without a ';' left the cell is empty and nothing
// is consumed); the last cell is the rest of the line, further ';' included.
QStringList SplitCsvColumns(const QString& line, int n);
int StrCharCount(const QString& s, QChar c);

// Tolerant reading of a number or of a simple formula, whatever the locale; never throws, 0 on any
// error. ',' and '.' are decimal separators. "12abc" reads 12. With '*', '/', or a '+'/'-' that is
// not an exponent sign, the text is a formula evaluated strictly left to right ("2+3*4" is 20,
// "-5" is -5, "1/0" is 0). Catalogues rely on "2*1e-3" reading 2: the sign after 'e' ends the
// formula, and the whole text is then read as one number.
double StrToFloatCsv(const QString& s);
// StrToFloatCsv truncated toward zero; 0 outside the int range.
int StrToIntCsv(const QString& s);
// StrToIntCsv(s) > 0.
bool StrToBoolCsv(const QString& s);
QString BoolToCsv(bool b);
// Decimal text of i; "" when i <= 0 (an unset code leaves the cell empty).
QString IntToCsv(int i);
// "" when x is zero (IsZeroEps, NaN included); else FormatReel(n, x).
QString FloatToCsv(int n, double x);
