/*
 * Number helpers in three groups: tests and rounding on reals, reading and writing of
 * semicolon-separated cells, and text for display. Cell reading goes through StrToFloatCsv, which
 * accepts a plain number or a simple formula and relies on ReadNeutralNumber for each operand; the
 * integer and boolean readers build on it. Failures do not throw: they come back as 0 or an empty
 * text, so a caller cannot tell a bad cell from a real zero.
 */
#include "model/uf_utilit.h"

#include "platform/NumberFormat.h"

#include <QVarLengthArray>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

// ---- Reals ----------------------------------------------------------------------------------------

bool IsZeroEps(double x)
{
    // Written as a negation so that NaN falls on the "zero" side.
    return !(std::fabs(x) >= 1e-17);
}

// NaN counts as zero here too; exactly 0.001 does not.
bool IsZeroMilli(double x)
{
    return !(std::fabs(x) >= 0.001);
}

double Min4(double a, double b, double c, double d)
{
    // A comparison with NaN is false, so a NaN in b, c or d is passed over, while a NaN in a stays
    // the result. Max4 behaves the same way.
    double r = a;
    if (b < r)
        r = b;
    if (c < r)
        r = c;
    if (d < r)
        r = d;
    return r;
}

double Max4(double a, double b, double c, double d)
{
    double r = a;
    if (b > r)
        r = b;
    if (c > r)
        r = c;
    if (d > r)
        r = d;
    return r;
}

double MmToM(double x)
{
    return x / 1000.0;
}

double ArrondiDecimales(int n, double x)
{
    // Two decimals use the exact constant 100 instead of a call to pow.
    const double f = (n == 2) ? 100.0 : std::pow(10.0, n);
    const double scaled = x * f;
    // The 64-bit integer range of the rounding; beyond it (or for NaN) the rounding fails.
    if (!std::isfinite(scaled) || !std::isfinite(f) || f == 0.0 || std::fabs(scaled) >= 9.2e18)
        return 0.0;
    // 0.125 to 2 decimals: 12.5 goes to the even 12, giving 0.12.
    const double r = std::nearbyint(scaled) / f; // default rounding mode: ties to even
    return std::isfinite(r) ? r : 0.0;
}

qint64 Combinaison(int n, int k)
{
    if (k < 0)
        return 0;
    if (k == 0 || k == n)
        return 1;
    if (k == 1 || k == n - 1)
        return n;
    // C(n, k) equals C(n, n - k), so the shorter product is taken.
    const int kk = std::min(k, n - k);
    double r = n;
    // After step b, r holds C(n, b), so each division comes out whole while the products stay
    // exact in a double. C(6, 3): 6, then 6 * 5 / 2 = 15, then 15 * 4 / 3 = 20.
    for (int b = 2; b <= kk; ++b)
        r = r * (n + 1 - b) / b;
    // The half guards against a result just under a whole number, which the cast would cut down by
    // one. The range test must come before the cast, as converting a double outside the 64-bit
    // range is undefined.
    const double v = r + 0.5;
    if (!std::isfinite(v) || std::fabs(v) >= 9.2e18)
        return 0;
    return static_cast<qint64>(v); // integer part
}

double RapportPuissances(bool pFlag, double x, double Ak, double Vt, double kA, double kB, double kC)
{
    if (x <= 0.01)
        return 0.0;
    const double r = kC * std::pow(Ak, kA) / std::pow(x, kB);
    return pFlag ? r : 2.0 * Vt * r;
}

// ---- Cells ----------------------------------------------------------------------------------------

QStringList SplitPointVirgule(const QString& line)
{
    // An empty line gives no cells at all, where split would give one empty cell.
    if (line.isEmpty())
        return {};
    return line.split(QLatin1Char(';'), Qt::KeepEmptyParts);
}

// n counts from 1. For "a;b;c" and n = 2, one separator is skipped, start becomes 2 and the cell
// is "b". A missing column and an empty one both give an empty text.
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
    // The last cell takes all that remains, separators included: "a;b;c;d" in 3 columns gives "a",
    // "b" and "c;d".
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
    // Text without digits is not a failure: out stays 0 and the answer is true, so an empty
    // operand counts as 0.
    if (mantissaDigits == 0)
        return true;
    if (p < end && (*p == 'e' || *p == 'E')) {
        // q looks ahead, and p moves past the exponent only if digits follow: "12e" is read as 12.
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
    // from_chars must stop exactly where the scan above stopped. An exponent too large for a
    // double, such as 1e400, ends here and the caller gets 0.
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
    // For "-5" the first operand is empty and reads as 0, then the loop computes 0 - 5.
    while (end < fin && !IsOperator(*end))
        ++end;
    if (!ReadNeutralNumber(debut, end, value))
        return 0.0;
    // There is no operator precedence: "2+3*4" is (2 + 3) * 4 = 20. An operand out of range, a
    // division by zero or an overflow makes the whole cell 0.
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
    // Truncates toward zero: 2.9 gives 2 and -2.9 gives -2. The range test precedes the cast,
    // which would be undefined outside int.
    const double v = std::trunc(StrToFloatCsv(s));
    if (v < static_cast<double>(std::numeric_limits<int>::min()) ||
        v > static_cast<double>(std::numeric_limits<int>::max()))
        return 0;
    return static_cast<int>(v);
}

bool StrToBoolCsv(const QString& s)
{
    // The integer part decides, so "0.9" and "-1" are false, and so is a word without digits.
    return StrToIntCsv(s) > 0;
}

QString BoolToCsv(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

QString IntToCsv(int i)
{
    // Zero and negative values are written as an empty cell, which StrToIntCsv reads back as 0.
    return i <= 0 ? QString() : FormatInt(i);
}

QString FloatToCsv(int n, double x)
{
    // NaN also leaves the cell empty, because IsZeroEps takes it for zero.
    return IsZeroEps(x) ? QString() : FormatReel(n, x);
}

// ---- Numbers for people ------------------------------------------------------------------------------

QString FormatReel(int n, double x)
{
    QString s = FormatFixed(x, n);
    SupprimeZerosFinaux(s);
    const double a = std::fabs(x);
    // Magnitudes above 1000000 or below 1e-5 switch to scientific form. Zero and NaN are kept out
    // by IsZeroEps and stay in fixed form.
    if ((a > 1000000.0 || !(a >= 1e-5)) && !IsZeroEps(x)) {
        s = FormatScientific(x, 2);
        SupprimeZerosFinaux(s);
    }
    return s;
}

void SupprimeZerosFinaux(QString& s)
{
    const qsizetype p = std::max(s.lastIndexOf(QLatin1Char('.')), s.lastIndexOf(QLatin1Char(',')));
    // Without a decimal separator nothing is cut, so "100" keeps its zeros.
    if (p < 0)
        return;
    qsizetype e = std::max(s.lastIndexOf(QLatin1Char('E')), s.lastIndexOf(QLatin1Char('e')));
    if (e < 0)
        e = s.size();
    const QString exponent = s.mid(e);
    qsizetype keep = e; // characters of the mantissa kept
    // Walks back from the end of the mantissa. "2.50E+06" becomes "2.5E+06"; in "3.00" the walk
    // reaches the separator, which goes too, leaving "3".
    for (qsizetype i = e - 1; i >= p; --i) {
        if (i == p) {
            keep = p;
            break;
        }
        if (s[i] != QLatin1Char('0'))
            break;
        keep = i;
    }
    s = s.left(keep) + exponent;
}

QString FloatToStrArrondi(int n, double x)
{
    if (std::isnan(x))
        return QString();
    // A value too large to be rounded comes back from ArrondiDecimales as 0; only NaN gives an
    // empty text.
    const double r = ArrondiDecimales(n, x);
    if (!std::isfinite(r))
        return QStringLiteral("0");
    return FormatGeneral(r, 15);
}
