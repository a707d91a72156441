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

// Family names end (or start, in English) with the product's own name: a cut keeps that name whole
// and drops words of the generic part instead.
TEST(TexteCoupe, CutKeepsTheProductsOwnName)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(12);
    f.setBold(true);
    const QFontMetrics fm(f);
    const auto largeur = [&fm](const char* t) { return fm.horizontalAdvance(QString::fromUtf8(t)); };
    const struct
    {
        const char* texte;
        const char* garde;
        int largeur;
        const char* attendu;
    } cas[] = {
        {"Диффузор Quadra", "Quadra", 1000, "Диффузор Quadra"}, // fits
        {"Четырёхсторонний потолочный диффузор Quadra", "Quadra", largeur("Четырёхсторонний потолочный… Quadra"),
         "Четырёхсторонний потолочный… Quadra"},
        {"Czterokierunkowy nawiewnik sufitowy Quadra", "Quadra", largeur("Czterokierunkowy… Quadra") + 2,
         "Czterokierunkowy… Quadra"},
        {"Czterokierunkowy nawiewnik sufitowy Quadra", "Quadra", largeur("… Quadra"), "… Quadra"},
        {"Quadra four-way ceiling diffuser", "Quadra", largeur("Quadra four-way ceiling…"), "Quadra four-way ceiling…"},
        {"Quadra four-way ceiling diffuser", "Quadra", largeur("Quadra…"), "Quadra…"},
        // A name in the middle: the words after it go first.
        {"Grille Lumen double déflexion", "Lumen", largeur("Grille Lumen…"), "Grille Lumen…"},
        {"Grille Lumen double déflexion", "Lumen", largeur("… Lumen…"), "… Lumen…"},
        // Not even the name with an ellipsis: the name cut at a character (where, the font decides).
        {"Diffuseur plafonnier Quadra", "Quadra", largeur("Qua…"), nullptr},
        // No name to keep, or not in the text: a cut at a word.
        {"Diffuseur plafonnier carré", "", largeur("Diffuseur plafonnier…"), "Diffuseur plafonnier…"},
        {"Diffuseur plafonnier carré", "Vortis", largeur("Diffuseur plafonnier…"), "Diffuseur plafonnier…"},
    };
    for (const auto& c : cas) {
        const QString vu = CoupeGardantNom(QString::fromUtf8(c.texte), QString::fromUtf8(c.garde), fm, c.largeur);
        if (c.attendu)
            EXPECT_EQ(vu, QString::fromUtf8(c.attendu)) << c.texte << " in " << c.largeur;
        else
            EXPECT_TRUE(vu.endsWith(kPoints) && QStringLiteral("Quadra").startsWith(vu.chopped(1)) && vu.size() > 1)
                << vu.toStdString();
        EXPECT_LE(fm.horizontalAdvance(vu), c.largeur) << c.texte;
    }
}

TEST(TexteCoupe, TheProductsNameAsItStandsInTheFamilysName)
{
    const struct
    {
        const char* texte;
        const char* nom;
        const char* attendu;
    } cas[] = {
        {"Diffuseur plafonnier 4 voies Quadra", "Quadra 4V", "Quadra"},
        {"Helix helicoidal diffuser for high ceilings", "Helix HV", "Helix"},
        {"Buse Jetto LT orientable", "Jetto LT", "Jetto LT"},
        {"Grille de reprise", "Aspira EG", ""},
        {"Quadratische Quadra-Auslässe", "Quadra", ""}, // a part of a word is not the name
        {"Diffuseur Vortis", "", ""},
    };
    for (const auto& c : cas)
        EXPECT_EQ(NomPropreDans(QString::fromUtf8(c.texte), QString::fromUtf8(c.nom)), QString::fromUtf8(c.attendu))
            << c.texte;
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

    // With the product's name to keep: the name stays, the whole text is the tooltip.
    const QString famille = QStringLiteral("Diffuseur plafonnier 4 voies Quadra");
    l.SetTexteComplet(famille);
    l.SetNomGarde(QStringLiteral("Quadra"));
    l.resize(l.fontMetrics().horizontalAdvance(QStringLiteral("Diffuseur plafonnier… Quadra")) + 4, 30);
    EXPECT_TRUE(l.text().endsWith(QStringLiteral(" Quadra"))) << l.text().toStdString();
    EXPECT_EQ(l.toolTip(), famille);
}

} // namespace
