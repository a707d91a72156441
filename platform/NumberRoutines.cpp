/*
 * Tests, rounds, reads and displays numbers, falling back to 0, false or an empty text where a
 * value or a text cannot be used. The readers rely on std::from_chars, which ignores the locale,
 * and must consume the whole text; ParseCommaReal is the one grammar behind both the real and the
 * boolean reader. The display routines build on NumberFormat and then drop needless zeros.
 */
#include "platform/NumberRoutines.h"

#include "platform/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

// ---- Reals ----------------------------------------------------------------------------------------

bool IsZeroEps(double x)
{
    // Written as a negation so that NaN falls on the "zero" side.
    return !(std::fabs(x) >= 1e-17);
}

bool IsZeroMilli(double x)
{
    // Negated so that NaN, whose comparisons are all false, counts as zero.
    return !(std::fabs(x) >= 0.001);
}

double Min4(double a, double b, double c, double d)
{
    // A NaN in b, c or d is passed over, since it compares false; a NaN in a stays to the end.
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

double MetresDe(double longueur_mm)
{
    // Truncated toward zero before the division: 1999.9 mm gives 1.999.
    return MmToM(std::trunc(longueur_mm));
}

double ArrondiDecimales(int n, double x)
{
    const double f = (n == 2) ? 100.0 : std::pow(10.0, n);
    const double scaled = x * f;
    // The 64-bit integer range of the rounding; beyond it (or for NaN) the rounding fails.
    if (!std::isfinite(scaled) || !std::isfinite(f) || f == 0.0 || std::fabs(scaled) >= 9.2e18)
        return 0.0;
    // 0.125 to two decimals scales to 12.5 and gives 0.12, where FormatFixed writes "0,13".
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
    // C(n, k) equals C(n, n - k), so the shorter product is taken. For C(6, 3), r goes 6, 6 * 5 /
    // 2 = 15, 15 * 4 / 3 = 20.
    const int kk = std::min(k, n - k);
    double r = n;
    for (int b = 2; b <= kk; ++b)
        r = r * (n + 1 - b) / b;
    // The half makes the truncation below a rounding, which absorbs small errors of the divisions.
    const double v = r + 0.5;
    if (!std::isfinite(v) || std::fabs(v) >= 9.2e18)
        return 0;
    return static_cast<qint64>(v); // integer part
}

// ---- Tolerant conversions ------------------------------------------------------------------------

int StrToIntSecurise(const QString& s)
{
    const QByteArray b = s.toLatin1();
    const char* p = b.constData();
    const char* end = p + b.size();
    // Blanks are skipped in front only: " 12" reads 12, "12 " reads 0.
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    // from_chars takes no '+', so it is stepped over here.
    if (p < end && *p == '+')
        ++p;
    int value = 0;
    auto res = std::from_chars(p, end, value, 10);
    if (res.ec != std::errc() || res.ptr != end || p == end)
        return 0;
    // "+-3" must not pass: from_chars accepts a '-' after our '+'.
    if (p > b.constData() && p[-1] == '+' && *p == '-')
        return 0;
    return value;
}

namespace {

// Strict number with ',' as the only decimal separator: [spaces][sign]digits[,digits][E[sign]digits][spaces].
bool ParseCommaReal(const QString& s, double& out)
{
    QByteArray b = s.trimmed().toLatin1();
    if (b.isEmpty())
        return false;
    int i = 0;
    const int n = static_cast<int>(b.size());
    // The text rebuilt for from_chars, which wants a point: "1,5E3" becomes "1.5e3".
    std::string norm;
    if (b[i] == '+' || b[i] == '-')
        norm.push_back(b[i++]);
    // Counts digits on both sides of the comma, so ",5" and "5," pass while a lone "," does not.
    int mantDigits = 0;
    while (i < n && b[i] >= '0' && b[i] <= '9') {
        norm.push_back(b[i++]);
        ++mantDigits;
    }
    if (i < n && b[i] == ',') {
        norm.push_back('.');
        ++i;
        while (i < n && b[i] >= '0' && b[i] <= '9') {
            norm.push_back(b[i++]);
            ++mantDigits;
        }
    }
    if (mantDigits == 0)
        return false;
    if (i < n && (b[i] == 'e' || b[i] == 'E')) {
        norm.push_back('e');
        ++i;
        if (i < n && (b[i] == '+' || b[i] == '-'))
            norm.push_back(b[i++]);
        int expDigits = 0;
        while (i < n && b[i] >= '0' && b[i] <= '9') {
            norm.push_back(b[i++]);
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    // Anything left unread refuses the whole text, as in "1,5 m".
    if (i != n)
        return false;
    const char* first = norm.c_str();
    if (*first == '+')
        ++first;
    double v = 0.0;
    auto res = std::from_chars(first, norm.c_str() + norm.size(), v);
    // Out of range, as "1E999", is refused too; `out` is written on success only.
    if (res.ec != std::errc() || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

} // namespace

double StrToFloatSecurise(const QString& s)
{
    QString t = s;
    // "1.234,5" becomes "1,234,5", whose second comma the parser refuses, hence 0.
    t.replace('.', ',');
    double v = 0.0;
    return ParseCommaReal(t, v) ? v : 0.0;
}

bool StrToBoolSecurise(const QString& s)
{
    double v = 0.0;
    // Points are not converted here: "0,5" is true, but "0.5" is no number and ends up false.
    if (ParseCommaReal(s, v))
        return v != 0.0;
    const QString t = s.trimmed();
    return t.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
}

bool IsVariantEntier(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool IsVariantReel(const QVariant& v)
{
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

// ---- Numbers for people ------------------------------------------------------------------------------

QString FormatReel(int n, double x)
{
    QString s = FormatFixed(x, n);
    SupprimeZerosFinaux(s);
    const double a = std::fabs(x);
    // NaN passes the range test by its negated half, but IsZeroEps counts it as zero, so it keeps
    // the "NAN" of the fixed form.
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
        // Only zeros followed the separator, so it goes with them: "100,00" becomes "100".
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
    // An infinity comes back as 0 from the rounding and so reads "0".
    const double r = ArrondiDecimales(n, x);
    if (!std::isfinite(r))
        return QStringLiteral("0");
    return FormatGeneral(r, 15);
}
