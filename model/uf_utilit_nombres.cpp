#include "model/uf_utilit.h"

#include "platform/NumberFormat.h"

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

bool IsZeroMilli(double x)
{
    return !(std::fabs(x) >= 0.001);
}

double Min4(double a, double b, double c, double d)
{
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
    const double f = (n == 2) ? 100.0 : std::pow(10.0, n);
    const double scaled = x * f;
    // The 64-bit integer range of the rounding; beyond it (or for NaN) the rounding fails.
    if (!std::isfinite(scaled) || !std::isfinite(f) || f == 0.0 || std::fabs(scaled) >= 9.2e18)
        return 0.0;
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
    const int kk = std::min(k, n - k);
    double r = n;
    for (int b = 2; b <= kk; ++b)
        r = r * (n + 1 - b) / b;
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
    if (line.isEmpty())
        return {};
    return line.split(QLatin1Char(';'), Qt::KeepEmptyParts);
}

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
    cells.append(line.mid(start));
    return cells;
}

int StrCharCount(const QString& s, QChar c)
{
    return static_cast<int>(s.count(c));
}

namespace {

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Reads the longest prefix of s (from `from` to `to`) that is a number in the neutral form:
// [spaces][sign]digits[.digits][(e|E)[sign]digits], at least one mantissa digit. A text whose
// reading stops early is read up to that point ("12abc" is 12); no number at all gives 0.
// Returns false when the number does not fit in a double.
bool ReadNeutralNumber(const QString& s, qsizetype from, qsizetype to, double& out)
{
    out = 0.0;
    qsizetype i = from;
    while (i < to && (s[i] == QLatin1Char(' ') || s[i] == QLatin1Char('\t')))
        ++i;
    std::string text;
    if (i < to && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
        if (s[i] == QLatin1Char('-'))
            text.push_back('-');
        ++i;
    }
    int mantissaDigits = 0;
    while (i < to && IsDigit(s[i])) {
        text.push_back(static_cast<char>(s[i].unicode()));
        ++mantissaDigits;
        ++i;
    }
    if (i < to && s[i] == QLatin1Char('.')) {
        text.push_back('.');
        ++i;
        while (i < to && IsDigit(s[i])) {
            text.push_back(static_cast<char>(s[i].unicode()));
            ++mantissaDigits;
            ++i;
        }
    }
    if (mantissaDigits == 0)
        return true;
    if (i < to && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        std::string exponent = "e";
        if (j < to && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-'))) {
            exponent.push_back(static_cast<char>(s[j].unicode()));
            ++j;
        }
        int exponentDigits = 0;
        while (j < to && IsDigit(s[j])) {
            exponent.push_back(static_cast<char>(s[j].unicode()));
            ++exponentDigits;
            ++j;
        }
        if (exponentDigits > 0)
            text += exponent;
    }
    double v = 0.0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto res = std::from_chars(first, last, v, std::chars_format::general);
    if (res.ec != std::errc() || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

bool IsOperator(QChar c)
{
    return c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('*') || c == QLatin1Char('/');
}

} // namespace

double StrToFloatCsv(const QString& s)
{
    QString t = s;
    t.replace(QLatin1Char(','), QLatin1Char('.'));

    bool formula = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == QLatin1Char('*') || c == QLatin1Char('/'))
            formula = true;
        else if (c == QLatin1Char('+') || c == QLatin1Char('-'))
            formula = !(i > 0 && (t[i - 1] == QLatin1Char('e') || t[i - 1] == QLatin1Char('E')));
    }

    double value = 0.0;
    if (!formula)
        return ReadNeutralNumber(t, 0, t.size(), value) ? value : 0.0;

    // Operands between operators, applied strictly from left to right.
    qsizetype start = 0;
    qsizetype end = 0;
    while (end < t.size() && !IsOperator(t[end]))
        ++end;
    if (!ReadNeutralNumber(t, start, end, value))
        return 0.0;
    while (end < t.size()) {
        const QChar op = t[end];
        start = end + 1;
        end = start;
        while (end < t.size() && !IsOperator(t[end]))
            ++end;
        double operand = 0.0;
        if (!ReadNeutralNumber(t, start, end, operand))
            return 0.0;
        if (op == QLatin1Char('+'))
            value += operand;
        else if (op == QLatin1Char('-'))
            value -= operand;
        else if (op == QLatin1Char('*'))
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
    const double v = std::trunc(StrToFloatCsv(s));
    if (v < static_cast<double>(std::numeric_limits<int>::min()) ||
        v > static_cast<double>(std::numeric_limits<int>::max()))
        return 0;
    return static_cast<int>(v);
}

bool StrToBoolCsv(const QString& s)
{
    return StrToIntCsv(s) > 0;
}

QString BoolToCsv(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

QString IntToCsv(int i)
{
    return i <= 0 ? QString() : FormatInt(i);
}

QString FloatToCsv(int n, double x)
{
    return IsZeroEps(x) ? QString() : FormatReel(n, x);
}

// ---- Numbers for people ------------------------------------------------------------------------------

QString FormatReel(int n, double x)
{
    QString s = FormatFixed(x, n);
    SupprimeZerosFinaux(s);
    const double a = std::fabs(x);
    if ((a > 1000000.0 || !(a >= 1e-5)) && !IsZeroEps(x)) {
        s = FormatScientific(x, 2);
        SupprimeZerosFinaux(s);
    }
    return s;
}

void SupprimeZerosFinaux(QString& s)
{
    const qsizetype p = std::max(s.lastIndexOf(QLatin1Char('.')), s.lastIndexOf(QLatin1Char(',')));
    if (p < 0)
        return;
    qsizetype e = std::max(s.lastIndexOf(QLatin1Char('E')), s.lastIndexOf(QLatin1Char('e')));
    if (e < 0)
        e = s.size();
    const QString exponent = s.mid(e);
    qsizetype keep = e; // characters of the mantissa kept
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
    const double r = ArrondiDecimales(n, x);
    if (!std::isfinite(r))
        return QStringLiteral("0");
    return FormatGeneral(r, 15);
}
