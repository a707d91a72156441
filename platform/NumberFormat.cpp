/*
 * Writes reals, integers and printf-like patterns as text with a decimal comma. A real goes
 * through ShortestDigits, which turns it into a string of decimal digits and a power of ten, then
 * through RoundDigits, which rounds that string rather than the binary value. The three real
 * formatters differ in how many digits they keep and where they place the comma and the exponent.
 * Format walks its pattern once, converts each argument to what its directive wants and hands the
 * reals to those same formatters.
 */
#include "platform/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

// value = 0.d1d2d3... x 10^exp10, digits without leading zeros ("" for zero).
struct DecimalDigits
{
    bool neg = false;
    std::string digits;
    // Number of digits before the comma when positive: 12.5 is "125" with 2, 0.05 is "5" with -1.
    int exp10 = 0;
};

DecimalDigits ShortestDigits(double x)
{
    DecimalDigits d;
    // signbit also sees the sign of -0.0, so the formatters test for remaining digits before they
    // write '-'.
    d.neg = std::signbit(x);
    x = std::fabs(x);
    if (x == 0.0)
        return d;
    char buf[64];
    // Without a precision, to_chars gives the fewest digits that read back as the same double:
    // 2.675 yields "2.675" although the stored value is not exactly that. Ties are therefore
    // judged on what a person would type.
    auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
    std::string s(buf, res.ptr);
    const auto ePos = s.find('e');
    std::string mant = s.substr(0, ePos);
    const int e = std::stoi(s.substr(ePos + 1));
    for (char c : mant)
        if (c != '.')
            d.digits.push_back(c);
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    // to_chars puts one digit before the point, this form puts none: 1.25e+02 becomes 0.125 x
    // 10^3.
    d.exp10 = e + 1;
    return d;
}

// Keeps `keep` significant digits, rounding half away from zero. keep <= 0 may round up to one digit
// of the next power of ten or down to zero.
void RoundDigits(DecimalDigits& d, int keep)
{
    if (d.digits.empty())
        return;
    if (keep >= static_cast<int>(d.digits.size()))
        return;
    // The value is below a tenth of the last place kept, so it rounds to zero: 0.004 to one
    // decimal gives keep = -1.
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    // The first digit dropped decides alone. With keep = 0 it may still round up: 0.05 to one
    // decimal empties the digits, then the carry below makes 0,1.
    const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') {
            d.digits[static_cast<size_t>(i)] = '0';
            --i;
        }
        // The carry ran past the first digit: 9.99 to one decimal goes from "99" to "00", then
        // "100" with exp10 raised from 1 to 2, which reads 10,0.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            d.exp10 += 1;
        } else {
            d.digits[static_cast<size_t>(i)] += 1;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
}

char DigitAt(const DecimalDigits& d, int i)
{
    // Positions outside the stored digits read as '0', which supplies both the zeros after the
    // comma in 0,05 and the trailing ones in 1200.
    return (i >= 0 && i < static_cast<int>(d.digits.size())) ? d.digits[static_cast<size_t>(i)] : '0';
}

QString NonFinite(double x)
{
    if (std::isnan(x))
        return QStringLiteral("NAN");
    return x < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

QString ExponentText(int e, int minDigits, bool plusSign)
{
    QString s = QString::number(std::abs(e));
    while (s.size() < minDigits)
        s.prepend('0');
    // The sign comes after the padding, so minDigits counts digits only: 6 with three digits gives
    // "+006".
    if (e < 0)
        s.prepend('-');
    else if (plusSign)
        s.prepend('+');
    return s;
}

} // namespace

QString FormatFixed(double x, int decimals)
{
    if (!std::isfinite(x))
        return NonFinite(x);
    decimals = std::clamp(decimals, 0, 18);
    DecimalDigits d = ShortestDigits(x);
    // Digits before the comma plus decimals: 12.345 to two decimals keeps 2 + 2 digits, "1235",
    // written "12,35".
    RoundDigits(d, d.exp10 + decimals);
    QString out;
    // Tested after rounding, so that -0.001 to two decimals reads "0,00" and not "-0,00".
    if (d.neg && !d.digits.empty())
        out += '-';
    if (d.digits.empty() || d.exp10 <= 0)
        out += '0';
    else
        for (int i = 0; i < d.exp10; ++i)
            out += QChar(DigitAt(d, i));
    if (decimals > 0) {
        out += ',';
        for (int k = 0; k < decimals; ++k)
            out += d.digits.empty() ? QChar('0') : QChar(DigitAt(d, d.exp10 + k));
    }
    return out;
}

QString FormatScientific(double x, int decimals)
{
    if (!std::isfinite(x))
        return NonFinite(x);
    decimals = std::clamp(decimals, 0, 18);
    DecimalDigits d = ShortestDigits(x);
    RoundDigits(d, decimals + 1);
    QString out;
    if (d.neg && !d.digits.empty())
        out += '-';
    // Read after rounding, which may have raised it: 9.99 to one decimal is "1,0E+001".
    const int e = d.digits.empty() ? 0 : d.exp10 - 1;
    out += QChar(d.digits.empty() ? '0' : DigitAt(d, 0));
    if (decimals > 0) {
        out += ',';
        for (int k = 1; k <= decimals; ++k)
            out += QChar(DigitAt(d, k));
    }
    out += 'E';
    out += ExponentText(e, 3, true);
    return out;
}

QString FormatGeneral(double x, int precision)
{
    if (!std::isfinite(x))
        return NonFinite(x);
    precision = std::clamp(precision, 1, 17);
    DecimalDigits d = ShortestDigits(x);
    RoundDigits(d, precision);
    if (d.digits.empty())
        return QStringLiteral("0");
    QString out;
    if (d.neg)
        out += '-';
    const int n = static_cast<int>(d.digits.size());
    // Also judged on the rounded value. exp10 is -4 for 0.00001, which stays fixed, and -5 for
    // 0.000009, which becomes "9E-6"; 123456 at precision 3 becomes "1,23E5".
    if (d.exp10 > precision || d.exp10 < -4) {
        out += QChar(d.digits[0]);
        if (n > 1) {
            out += ',';
            out += QString::fromLatin1(d.digits.c_str() + 1, n - 1);
        }
        out += 'E';
        out += ExponentText(d.exp10 - 1, 0, false);
        return out;
    }
    if (d.exp10 <= 0) {
        out += QStringLiteral("0,");
        for (int k = 0; k < -d.exp10; ++k)
            out += '0';
        out += QString::fromLatin1(d.digits.c_str(), n);
        return out;
    }
    for (int i = 0; i < d.exp10; ++i)
        out += QChar(DigitAt(d, i));
    if (n > d.exp10) {
        out += ',';
        out += QString::fromLatin1(d.digits.c_str() + d.exp10, n - d.exp10);
    }
    return out;
}

QString FormatInt(qint64 i)
{
    return QString::number(i);
}

namespace {

double ToReal(const QVariant& v)
{
    bool ok = false;
    const double r = v.toDouble(&ok);
    return ok ? r : 0.0;
}

qint64 ToInteger(const QVariant& v)
{
    // Reals are rounded here, half away from zero, and a NaN or an infinity gives 0.
    const auto id = v.typeId();
    if (id == QMetaType::Double || id == QMetaType::Float) {
        const double r = v.toDouble();
        if (!std::isfinite(r))
            return 0;
        return static_cast<qint64>(std::llround(r));
    }
    bool ok = false;
    const qint64 i = v.toLongLong(&ok);
    return ok ? i : 0;
}

QString ToText(const QVariant& v)
{
    const auto id = v.typeId();
    // A real under %s takes our comma form; QVariant's own text would have a point.
    if (id == QMetaType::Double || id == QMetaType::Float)
        return FormatGeneral(v.toDouble());
    return v.toString();
}

QString Pad(const QString& s, int width, bool left)
{
    // The width is a minimum: a longer text is never cut.
    if (width <= s.size())
        return s;
    const QString fill(width - s.size(), ' ');
    return left ? s + fill : fill + s;
}

} // namespace

QString Format(const QString& pattern, std::initializer_list<QVariant> args)
{
    return Format(pattern, QVariantList(args));
}

QString Format(const QString& pattern, const QVariantList& args)
{
    QString out;
    int argIndex = 0;
    const int n = static_cast<int>(pattern.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = pattern[i];
        if (c != '%') {
            out += c;
            continue;
        }
        if (i + 1 < n && pattern[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // j reads ahead while i stays on the '%', so that an unfinished or unknown directive can
        // be copied out as it was written.
        int j = i + 1;
        bool left = false;
        if (j < n && pattern[j] == '-') {
            left = true;
            ++j;
        }
        int width = 0;
        // The bound is tested before each digit, so the width stops at 9999 at most and cannot
        // overflow. A leading 0 is a digit like the others: the padding is made of spaces.
        while (j < n && pattern[j].isDigit() && width < 1000)
            width = width * 10 + pattern[j++].digitValue();
        // -1 means no precision given, which differs from 0: "%f" writes two decimals, "%.0f"
        // none.
        int prec = -1;
        if (j < n && pattern[j] == '.') {
            ++j;
            prec = 0;
            while (j < n && pattern[j].isDigit() && prec < 1000)
                prec = prec * 10 + pattern[j++].digitValue();
        }
        if (j >= n) {
            out += pattern.mid(i);
            break;
        }
        const QChar kind = pattern[j].toLower();
        QString text;
        const bool known = QStringLiteral("dusxfegnm").contains(kind);
        // An unknown letter is copied and uses up no argument, so the directives after it keep
        // theirs.
        if (!known) {
            out += pattern.mid(i, j - i + 1);
            i = j;
            continue;
        }
        if (argIndex >= static_cast<int>(args.size())) {
            i = j;
            continue;
        }
        const QVariant& a = args[argIndex++];
        if (kind == 'd' || kind == 'u') {
            const qint64 v = ToInteger(a);
            QString digits = QString::number(v < 0 ? -v : v);
            while (prec > 0 && digits.size() < prec)
                digits.prepend('0');
            text = (v < 0 ? QStringLiteral("-") : QString()) + digits;
        } else if (kind == 'x') {
            // A negative integer shows its 64-bit two's complement: -1 gives sixteen F.
            QString digits = QString::number(static_cast<quint64>(ToInteger(a)), 16).toUpper();
            while (prec > 0 && digits.size() < prec)
                digits.prepend('0');
            text = digits;
        } else if (kind == 's') {
            text = ToText(a);
            if (prec >= 0 && text.size() > prec)
                text.truncate(prec);
        } else if (kind == 'f' || kind == 'n' || kind == 'm') {
            text = FormatFixed(ToReal(a), prec < 0 ? 2 : prec);
        } else if (kind == 'e') {
            text = FormatScientific(ToReal(a), prec < 0 ? 14 : prec);
        } else if (kind == 'g') {
            text = FormatGeneral(ToReal(a), prec <= 0 ? 15 : prec);
        }
        out += Pad(text, width, left);
        i = j;
    }
    return out;
}
