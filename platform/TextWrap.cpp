/*
 * Copies the text in one pass, judging each character by its neighbours in the original.
 */
#include "platform/TextWrap.h"

QString KeepUnitsWithNumbers(const QString& texte)
{
    constexpr QChar kInsecable(0x00A0);
    constexpr QChar kJoint(0x2060);
    QString r;
    r.reserve(texte.size() + 4);
    const qsizetype n = texte.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texte.at(i);
        const bool suiviDeMot = i + 1 < n && !texte.at(i + 1).isSpace();
        // In "12 m" the space becomes U+00A0; a final space or either of two in a row stays.
        if (c == u' ' && i > 0 && texte.at(i - 1).isDigit() && suiviDeMot) {
            r += kInsecable;
            continue;
        }
        r += c;
        if (c == u'/' && i > 0 && !texte.at(i - 1).isSpace() && suiviDeMot)
            r += kJoint;
    }
    return r;
}
