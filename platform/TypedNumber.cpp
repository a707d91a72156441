/*
 * Scans the trimmed text once, building an ASCII copy with '.' as separator that std::from_chars
 * converts whatever the locale. Checks go from form to meaning (ambiguous separator, conversion,
 * whole number, sign, range); the first to fail sets the verdict and leaves the value at 0.
 */
#include "platform/TypedNumber.h"

#include <charconv>
#include <cmath>
#include <string>

NumberReading ReadTypedNumber(const QString& text, const NumberRule& rule, NumberSource source)
{
    NumberReading r;
    const QString t = text.trimmed();
    std::string norm;
    int i = 0;
    const int n = static_cast<int>(t.size());
    if (i < n && (t[i] == u'+' || t[i] == u'-'))
        norm.push_back(static_cast<char>(t[i++].unicode()));
    int entiers = 0;
    bool zeroEnTete = false;
    while (i < n && t[i] >= u'0' && t[i] <= u'9') {
        if (entiers == 0)
            zeroEnTete = t[i] == u'0';
        norm.push_back(static_cast<char>(t[i++].unicode()));
        ++entiers;
    }
    bool separateur = false;
    int decimales = 0;
    if (i < n && (t[i] == u',' || t[i] == u'.')) {
        separateur = true;
        norm.push_back('.');
        ++i;
        while (i < n && t[i] >= u'0' && t[i] <= u'9') {
            norm.push_back(static_cast<char>(t[i++].unicode()));
            ++decimales;
        }
    }
    if (i != n || entiers + decimales == 0)
        return r; // Unreadable
    // "1,500" stops here; "0,500", ",500" and "1234,500" can only be decimals and go on.
    if (separateur && decimales == 3 && entiers >= 1 && entiers <= 3 && !zeroEnTete && rule.decimalsShown < 3) {
        r.verdict = NumberVerdict::ThousandsSeparator;
        return r;
    }
    const char* debut = norm.c_str();
    // from_chars takes a leading '-' but not a '+'.
    if (*debut == '+')
        ++debut;
    double v = 0;
    const auto res = std::from_chars(debut, norm.c_str() + norm.size(), v);
    if (res.ec != std::errc() || !std::isfinite(v))
        return r;
    if (rule.integer && (separateur || std::fabs(v) > 2147483647.0)) {
        // "28,0" is refused too: the field says it takes whole numbers.
        r.verdict = NumberVerdict::NotInteger;
        return r;
    }
    if (rule.bound == NumberBound::Positive && !(v > 0)) {
        r.verdict = NumberVerdict::NotPositive;
        return r;
    }
    if (rule.bound == NumberBound::NonNegative && v < 0) {
        r.verdict = NumberVerdict::Negative;
        return r;
    }
    // Exempts 0 from the range only: with a minimum of 0.5, 0 passes and 0.2 does not. The sign
    // bound above has already been applied.
    const bool zero = rule.zeroAllowed && v == 0;
    const bool shown = source == NumberSource::Shown;
    // A shown bound that is not set falls back to the plain one.
    const std::optional<double> minimum = shown && rule.shownMinimum ? rule.shownMinimum : rule.minimum;
    const std::optional<double> maximum = shown && rule.shownMaximum ? rule.shownMaximum : rule.maximum;
    if (!zero && ((minimum && v < *minimum) || (maximum && v > *maximum))) {
        r.verdict = NumberVerdict::OutOfRange;
        return r;
    }
    r.verdict = NumberVerdict::Accepted;
    r.value = v == 0 ? 0.0 : v; // no -0
    return r;
}
