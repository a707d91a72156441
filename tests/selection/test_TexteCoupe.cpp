// Texts of the product cards cut to their boxes: a title at a character, a description at a word.
#include "selection/TexteCoupe.h"

#include <QFont>
#include <QFontMetrics>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

const QString kPoints = QStringLiteral("\u2026");

TEST(TexteCoupe, CutToTheBox)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(11);
    const QFontMetrics fm(f);
    const QString longue = QStringLiteral("Diffuseur plafonnier à quatre directions avec plénum isolé et registre de réglage");
    const int ligne = fm.lineSpacing();
    struct Cas
    {
        const char* nom;
        QString texte;
        TCoupe coupe;
        int largeur, lignes;
        bool coupe_;
        int lignesVues;
    };
    const Cas cas[] = {
        {"title that fits", QStringLiteral("AAA 600"), TCoupe::Caractere, 200, 1, false, 1},
        {"long title", longue, TCoupe::Caractere, 120, 1, true, 1},
        {"description that fits", QStringLiteral("Petit  diffuseur\ncarré"), TCoupe::Mot, 300, 3, false, 1},
        {"description over two lines", longue, TCoupe::Mot, 160, 2, true, 2},
        {"description over three lines", longue, TCoupe::Mot, 160, 3, true, 3},
        {"box lower than a line", longue, TCoupe::Mot, 160, 0, true, 1},
        {"a word wider than the box", QStringLiteral("Anticondensationplafonnier carré"), TCoupe::Mot, 60, 3, true, 1},
        {"a hyphenated word wider than the box", QStringLiteral("Vierwege-Deckenluftdurchlass rund"), TCoupe::Mot,
         fm.horizontalAdvance(QStringLiteral("Vierwege-Deckenl")), 1, true, 1},
    };
    for (const Cas& c : cas) {
        const QString vu = CoupeTexte(c.texte, fm, c.largeur, c.lignes * ligne + ligne / 2, c.coupe);
        const QStringList lignes = vu.split(QLatin1Char('\n'));
        EXPECT_EQ(lignes.size(), c.lignesVues) << c.nom << ": " << vu.toStdString();
        for (const QString& l : lignes)
            EXPECT_LE(fm.horizontalAdvance(l), c.largeur) << c.nom << ": " << l.toStdString();
        EXPECT_EQ(vu.endsWith(kPoints), c.coupe_) << c.nom << ": " << vu.toStdString();
        QString debut = vu;
        debut.replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (debut.endsWith(kPoints))
            debut.chop(1);
        const QString simple = c.texte.simplified();
        EXPECT_TRUE(simple.startsWith(debut)) << c.nom << ": " << debut.toStdString();
        if (!c.coupe_) {
            EXPECT_EQ(debut, simple) << c.nom;
        }
        // A description is cut between words, or after a hyphen of a word wider than the box; at a
        // character only when the word has none.
        if (c.coupe == TCoupe::Mot && c.coupe_ && c.largeur > 100) {
            EXPECT_TRUE(simple.at(debut.size()) == QLatin1Char(' ') || debut.endsWith(u'-'))
                << c.nom << ": " << debut.toStdString();
        }
    }
}

// The label cuts again when its box changes and keeps the whole text as its tooltip while cut.
TEST(TexteCoupe, LabelFollowsItsBox)
{
    TTexteCoupe l(nullptr, TCoupe::Caractere);
    const QString titre = QStringLiteral("Diffuseur plafonnier à quatre directions");
    l.SetTexteComplet(titre);
    l.resize(80, 30);
    l.show();
    EXPECT_TRUE(l.text().endsWith(kPoints));
    EXPECT_EQ(l.toolTip(), titre);
    EXPECT_EQ(l.TexteComplet(), titre);
    l.resize(1000, 30);
    EXPECT_EQ(l.text(), titre);
    EXPECT_TRUE(l.toolTip().isEmpty());
}

} // namespace
