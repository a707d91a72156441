// A number and its unit stay on one line of a wrapping label, whatever its width.
#include "platform/TextWrap.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QStringList>
#include <QTextLayout>

#include <algorithm>

namespace {

// The lines a wrapping label of `largeur` pixels makes of `texte`.
QStringList LignesRepliees(const QString& texte, int largeur)
{
    QTextLayout mise(texte, QGuiApplication::font());
    QTextOption option;
    // WordWrap breaks only between words, so a word wider than the line runs past the edge instead
    // of being cut. That is why a joined measure can stay whole even at the narrowest widths tried
    // below.
    option.setWrapMode(QTextOption::WordWrap);
    mise.setTextOption(option);
    QStringList lignes;
    mise.beginLayout();
    for (QTextLine l = mise.createLine(); l.isValid(); l = mise.createLine()) {
        // The width has to be set before the line is read: it decides how much text the line
        // takes, and so where the next createLine starts.
        l.setLineWidth(largeur);
        lignes << texte.mid(l.textStart(), l.textLength());
    }
    mise.endLayout();
    return lignes;
}

} // namespace

TEST(TextWrap, OnlyTheSpaceAfterANumberAndTheSlashOfAUnitChange)
{
    const QString nbsp(QChar(0x00A0));
    // U+2060 has no width and forbids a break at its place. It goes after the slash, where a line
    // could otherwise end between "m/" and "s".
    const QString joint(QChar(0x2060));
    struct Case
    {
        const char* texte;
        QString attendu;
    };
    const Case cases[] = {
        {"0,25 m/s", "0,25" + nbsp + "m/" + joint + "s"},
        {"1200 m³/h", "1200" + nbsp + QString::fromUtf8("m³/") + joint + "h"},
        {"Zomer: Vr", "Zomer: Vr"},
        {"a / b", "a / b"},
        {"25 ", "25 "},
        {"/s", "/s"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeepUnitsWithNumbers(QString::fromUtf8(c.texte)), c.attendu) << c.texte;
}

TEST(TextWrap, ANumberAndItsUnitAreNeverCutWhateverTheWidth)
{
    struct Case
    {
        const char* texte;
        const char* mesure;  // stays on one line
    };
    const Case cases[] = {
        {"Zomer: restsnelheid in de verblijfszone kleiner dan of gelijk aan 0,25 m/s", "0,25 m/s"},
        {"De restsnelheid valt buiten het zoekbereik: de luchtstralen bereiken zelfs bij 3 m/s een te groot deel",
         "3 m/s"},
        {"Лето: остаточная скорость в рабочей зоне меньше или равна 0,82 ft/s", "0,82 ft/s"},
    };
    for (const Case& c : cases) {
        const QString texte = KeepUnitsWithNumbers(QString::fromUtf8(c.texte));
        // The measure goes through the same function as the sentence, otherwise its plain space
        // would never match the no-break space in the wrapped lines.
        const QString mesure = KeepUnitsWithNumbers(QString::fromUtf8(c.mesure));
        // Sweeping 73 widths moves the natural break through the sentence, so some of them would
        // fall inside an unprotected measure.
        for (int largeur = 40; largeur <= 400; largeur += 5) {
            const QStringList lignes = LignesRepliees(texte, largeur);
            EXPECT_TRUE(std::any_of(lignes.begin(), lignes.end(), [&](const QString& l) { return l.contains(mesure); }))
                << c.mesure << " cut at " << largeur << " px: " << lignes.join(u'|').toStdString();
        }
    }
}
