/*
 * Reads and writes the cells of semicolon-separated lines. The first functions cut a line into
 * fields; the StrTo functions turn a cell into a number, all through StrToFloatCsv, which accepts
 * a decimal comma or point and simple arithmetic. Reading never reports an error: text without a
 * usable number counts as 0. The writers leave a cell blank for zero, which reads back as 0.
 */
#include "platform/TableCells.h"

#include "platform/NumberFormat.h"
#include "platform/NumberRoutines.h"

#include <QVarLengthArray>

#include <charconv>
#include <cmath>
#include <limits>

QStringList SplitPointVirgule(const QString& line)
{
    // split() would give one empty cell for an empty line; callers get no cells instead.
    if (line.isEmpty())
        return {};
    return line.split(QLatin1Char(';'), Qt::KeepEmptyParts);
}

// Fields count from 1: for n = 2 in "a;b;c" the loop moves start to 2, the next separator is at 3,
// and the result is "b". A field past the last one gives an empty string, the same as a blank
// field.
QString GetChampCsv(int n, const QString& line)
{
    if (n < 1)
        return {};
    qsizetype start = 0;
    for (int i = 1; i < n; ++i) {
        const qsizetype p = line.indexOf(QLatin1Char(';'), start);
        if (p < 0)
            return {};
        start = p + 1;
    }
    const qsizetype end = line.indexOf(QLatin1Char(';'), start);
    return end < 0 ? line.mid(start) : line.mid(start, end - start);
}

QStringList SplitCsvColumns(const QString& line, int n)
{
    QStringList cells;
    if (n < 1)
        return cells;
    qsizetype start = 0;
    for (int i = 1; i < n; ++i) {
        const qsizetype p = line.indexOf(QLatin1Char(';'), start);
        if (p < 0) {
            cells.append(QString());
            continue;
        }
        cells.append(line.mid(start, p - start));
        start = p + 1;
    }
    // The last cell takes the rest of the line with its separators: "a;b;c" in 2 columns gives "a"
    // and "b;c".
    cells.append(line.mid(start));
    return cells;
}

int StrCharCount(const QString& s, QChar c)
{
    return static_cast<int>(s.count(c));
}

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads the longest prefix of [p, end) that is a number in the neutral form:
// [spaces][sign]digits[.digits][(e|E)[sign]digits], at least one mantissa digit. A text whose
// reading stops early is read up to that point ("12abc" is 12); no number at all gives 0.
// Returns false when the number does not fit in a double.
bool ReadNeutralNumber(const char* p, const char* end, double& out)
{
    out = 0.0;
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    // One sign at most; from_chars takes a minus sign only.
    const char* debut = p;
    if (p < end && (*p == '+' || *p == '-')) {
        if (*p == '+')
            ++debut;
        ++p;
    }
    int mantissaDigits = 0;
    while (p < end && IsDigit(*p)) {
        ++mantissaDigits;
        ++p;
    }
    if (p < end && *p == '.') {
        ++p;
        while (p < end && IsDigit(*p)) {
            ++mantissaDigits;
            ++p;
        }
    }
    // Blank or non-numeric text is a success with value 0, so an empty operand does not cancel a
    // formula.
    if (mantissaDigits == 0)
        return true;
    if (p < end && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q < end && (*q == '+' || *q == '-'))
            ++q;
        const char* chiffres = q;
        while (q < end && IsDigit(*q))
            ++q;
        if (q > chiffres)
            p = q; // a bare 'e' is not part of the number
    }
    double v = 0.0;
    const auto res = std::from_chars(debut, p, v, std::chars_format::general);
    // The scan above already fixed where the number ends, so from_chars must stop exactly there;
    // 1e999 is out of range and fails.
    if (res.ec != std::errc() || res.ptr != p || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

bool IsOperator(char c)
{
    return c == '+' || c == '-' || c == '*' || c == '/';
}

} // namespace

double StrToFloatCsv(const QString& s)
{
    // One narrow copy: ',' becomes '.', characters outside ASCII become a byte no rule accepts.
    QVarLengthArray<char, 64> t(s.size());
    // The copy keeps one byte per UTF-16 unit, so "2,5" becomes "2.5", and an accented letter ends
    // the number before it.
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        t[i] = c == u',' ? '.' : (c < 0x80 ? static_cast<char>(c) : '\x01');
    }
    const char* const debut = t.data();
    const char* const fin = debut + t.size();

    bool formula = false;
    for (const char* p = debut; p < fin; ++p) {
        if (*p == '*' || *p == '/')
            formula = true;
        else if (*p == '+' || *p == '-')
            formula = !(p > debut && (p[-1] == 'e' || p[-1] == 'E'));
    }

    double value = 0.0;
    if (!formula)
        return ReadNeutralNumber(debut, fin, value) ? value : 0.0;

    // Operands between operators, applied strictly from left to right.
    const char* end = debut;
    while (end < fin && !IsOperator(*end))
        ++end;
    // A leading minus also comes through here: "-5" has an empty first operand, read as 0, and
    // then 0 - 5 gives -5.
    if (!ReadNeutralNumber(debut, end, value))
        return 0.0;
    // Here end stands on an operator. There is no precedence: "2+3*4" goes 2, 5, 20.
    while (end < fin) {
        const char op = *end;
        const char* start = end + 1;
        end = start;
        while (end < fin && !IsOperator(*end))
            ++end;
        double operand = 0.0;
        if (!ReadNeutralNumber(start, end, operand))
            return 0.0;
        if (op == '+')
            value += operand;
        else if (op == '-')
            value -= operand;
        else if (op == '*')
            value *= operand;
        else {
            // A zero divisor makes the whole cell 0, not just this step; so does an overflow
            // below.
            if (operand == 0.0)
                return 0.0;
            value /= operand;
        }
        if (!std::isfinite(value))
            return 0.0;
    }
    return value;
}

int StrToIntCsv(const QString& s)
{
    const double v = std::trunc(StrToFloatCsv(s));
    // The range is checked before the cast, since converting an out-of-range double to int is
    // undefined. The fraction is dropped towards zero: "3,9" gives 3 and "-3,9" gives -3.
    if (v < static_cast<double>(std::numeric_limits<int>::min()) ||
        v > static_cast<double>(std::numeric_limits<int>::max()))
        return 0;
    return static_cast<int>(v);
}

bool StrToBoolCsv(const QString& s)
{
    // Truncation comes first, so "0,9" is false, as are blank and negative cells.
    return StrToIntCsv(s) > 0;
}

QString BoolToCsv(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

QString IntToCsv(int i)
{
    // Negative values are written blank too, so they read back as 0.
    return i <= 0 ? QString() : FormatInt(i);
}

QString FloatToCsv(int n, double x)
{
    return IsZeroEps(x) ? QString() : FormatReel(n, x);
}

