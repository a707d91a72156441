// Texts of the product cards cut to their boxes: a title at a character, a description at a word.
#include "shell/TexteCoupe.h"

#include <QFont>
#include <QFontMetrics>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <gtest/gtest.h>

namespace {

const QString kEllipse = QStringLiteral("\u2026");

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
        EXPECT_EQ(vu.endsWith(kEllipse), c.coupe_) << c.nom << ": " << vu.toStdString();
        QString debut = vu;
        debut.replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (debut.endsWith(kEllipse))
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
        // Several words on each side: as many after the name as fit, then as many before it.
        {"Grille murale Lumen double déflexion réglable", "Lumen", largeur("Grille murale Lumen double…"), "… Lumen double déflexion…"},
        {"Grille murale Lumen double déflexion réglable", "Lumen", largeur("Grille… Lumen double…"), "Grille… Lumen double…"},
        {"Grille murale Lumen double déflexion réglable", "Lumen", largeur("… Lumen double déflexion…"), "… Lumen double déflexion…"},
        {"Grille murale Lumen double déflexion réglable", "Lumen",
         largeur("Grille murale Lumen double déflexion réglable") - 1, "Grille… Lumen double déflexion réglable"},
        // A last word narrower than the ellipsis that would stand for it.
        {"a Quadra b", "Quadra", largeur("a Quadra b") - 1, "Quadra"},
        {"Grille a Quadra double b", "Quadra", largeur("Grille a Quadra double b") - 1, "… Quadra double b"},
        {"Решётка Lumen двойная", "Lumen", largeur("… Lumen двойная"), "… Lumen двойная"},
        {"ناشر سقفي Quadra رباعي الاتجاهات", "Quadra", largeur("ناشر… Quadra رباعي…"), "ناشر… Quadra رباعي…"},
    };
    for (const auto& c : cas) {
        const QString vu = CoupeGardantNom(QString::fromUtf8(c.texte), QString::fromUtf8(c.garde), fm, c.largeur);
        if (c.attendu)
            EXPECT_EQ(vu.toStdString(), c.attendu) << c.texte << " in " << c.largeur;
        else
            EXPECT_TRUE(vu.endsWith(kEllipse) && QStringLiteral("Quadra").startsWith(vu.chopped(1)) && vu.size() > 1)
                << vu.toStdString();
        EXPECT_LE(fm.horizontalAdvance(vu), c.largeur) << c.texte;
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
    EXPECT_TRUE(l.text().endsWith(kEllipse));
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

// Long names are cut where they always were, whatever their script: at a word first (or after a
// hyphen of a word too long), at a character when there is none. Each row's box is the width of
// a text measured with the same font, so that the cut sits exactly at its edge (or one pixel
// short of it); the expected texts are those the cut has always given.
struct CasCoupe
{
    const char* nom;
    const char* texte;
    const char* mesure; // the box is this text's width...
    int ecart;          // ...plus this
    int lignes;
    const char* attendu;
};

QString Utf8(const char* t)
{
    return QString::fromUtf8(t);
}

QFont PoliceTitre()
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(14);
    f.setBold(true);
    return f;
}

// The width a title's lines take, wrapped as the title is.
int LargeurTitre(const QFontMetrics& fm, const QString& t)
{
    return fm.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), 0, t).width();
}

TEST(TexteCoupe, TheDeletePanelsTitleCutsTheNameAtTheSamePlaceInEveryScript)
{
    const QFontMetrics fm(PoliceTitre());
    const CasCoupe cas[] = {
        {"fits", "Groupe scolaire des Tilleuls", "Delete \"Groupe scolaire des Tilleuls\"", 0, 1,
         "Delete \"Groupe scolaire des Tilleuls\""},
        {"words", "Groupe scolaire des Tilleuls", "Delete \"Groupe scolaire…\"", 0, 1, "Delete \"Groupe scolaire…\""},
        {"words, a pixel short", "Groupe scolaire des Tilleuls", "Delete \"Groupe scolaire…\"", -1, 1,
         "Delete \"Groupe…\""},
        {"one word", "Anticonstitutionnellement", "Delete \"Anticonsti…\"", 0, 1, "Delete \"Anticonsti…\""},
        {"one word, a pixel short", "Anticonstitutionnellement", "Delete \"Anticonsti…\"", -1, 1,
         "Delete \"Anticonst…\""},
        {"a first word too long", "Anticonstitutionnellement extension nord", "Delete \"Anticonstitu…\"", 0, 1,
         "Delete \"Anticonstitu…\""},
        {"not even a character", "Anticonstitutionnellement", "Delete \"…\"", 0, 1, "Delete \"…\""},
        {"three lines of words",
         "Bâtiment administratif extension nord aile ouest rez-de-chaussée et premier étage des ateliers",
         "Delete \"Bâtiment administratif", 0, 3,
         "Delete \"Bâtiment administratif extension nord aile ouest rez-de-chaussée et premier…\""},
        {"three lines of one word", "Bâtimentadministratifextensionnordaileouestrezdechausséeetpremierétage",
         "Delete \"Bâtimentadministratif", 0, 3, "Delete \"Bâtimentadministratifext…\""},
        {"hyphens", "Vierwege-Deckenluftdurchlass-Anlage-Nord", "Delete \"Vierwege-Deckenluft…\"", 0, 1,
         "Delete \"Vierwege-Deckenluft…\""},
        {"accents", "Réaménagement du bâtiment aéroportuaire œcuménique", "Delete \"Réaménagement du bâtiment…\"", 0, 1,
         "Delete \"Réaménagement du bâtiment…\""},
        {"accents, one word", "Réaménagementdubâtimentaéroportuaire", "Delete \"Réaménagementdubâ…\"", 0, 1,
         "Delete \"Réaménagementdubâ…\""},
        {"Cyrillic", "Реконструкция административного здания", "Delete \"Реконструкция административного…\"", 0, 1,
         "Delete \"Реконструкция административного…\""},
        {"Cyrillic, one word", "Реконструкцияадминистративногоздания", "Delete \"Реконструкцияадмини…\"", 0, 1,
         "Delete \"Реконструкцияадмини…\""},
        {"CJK", "北京国际机场航站楼改造项目第二期工程", "Delete \"北京国际机场航站楼…\"", 0, 1,
         "Delete \"北京国际机场航站楼…\""},
        {"CJK over two lines", "北京国际机场航站楼改造项目第二期工程北京国际机场航站楼改造项目第二期工程",
         "Delete \"北京国际机场", 0, 2, "Delete \"北京国际机场航站楼改造项目第…\""},
        {"Arabic", "مشروع تجديد المبنى الإداري الرئيسي", "Delete \"مشروع تجديد المبنى…\"", 0, 1,
         "Delete \"مشروع تجديد المبنى…\""},
        // Lines of Arabic drawn by a fallback font are taller than the title font's, yet two lines.
        {"Arabic over two lines", "مشروع تجديد المبنى الإداري الرئيسي", "Delete \"مشروع تجديد المبنى…\"", 0, 2,
         "Delete \"مشروع تجديد المبنى الإداري الرئيسي\""},
        {"Arabic, one word", "الاستراتيجياتالمستدامةللمباني", "Delete \"الاستراتيجيات…\"", 0, 2,
         "Delete \"الاستراتيجياتالمستدا…\""},
    };
    // Where a longer cut fits and a shorter one does not: a word whole on its line and the next one
    // cut on the next, while the first word with the ellipsis glued to it is too wide for any line;
    // the same after a hyphen; an Arabic letter alone, wider than joined.
    const struct
    {
        const char* texte;
        int largeur, lignes;
        const char* attendu;
    } creux[] = {
        {"Deckenluft  Ελληνικά-i تجديد-مشروع", 61, 3, "Delete \"Deckenluft  Ελληνικ…\""},
        {"nord-Deckenluft  ff Qu-Deckenluft", 47, 3, "Delete \"nord-Deck…\""},
        {"Qu-Реконструкция Реконструкция", 40, 3, "Delete \"Qu-Рек…\""},
        {"𝐁𝐚-𠀀-é-تجديد fi المبنى-здания", 117, 1, "Delete \"𝐁𝐚-𠀀-é-تج…\""},
    };
    QFont petite(QStringLiteral("Arial"));
    petite.setPointSize(9);
    for (const auto& c : creux) {
        EXPECT_EQ(CoupeTitreNommant(QStringLiteral("Delete"), Utf8(c.texte), petite, c.largeur, c.lignes).toStdString(),
                  c.attendu)
            << c.texte << " in " << c.largeur;
    }
    for (const CasCoupe& c : cas) {
        const int largeur = LargeurTitre(fm, Utf8(c.mesure)) + c.ecart;
        EXPECT_EQ(CoupeTitreNommant(QStringLiteral("Delete"), Utf8(c.texte), PoliceTitre(), largeur, c.lignes).toStdString(),
                  c.attendu)
            << c.nom << " in " << largeur;
    }
}

// The cards, the move list and the main window's title: one line, cut at a word, after a hyphen of
// a word too long, else where the font's eliding puts it.
TEST(TexteCoupe, ANameOnOneLineIsCutAtTheSamePlaceInEveryScript)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(12);
    f.setBold(true);
    const QFontMetrics fm(f);
    const CasCoupe cas[] = {
        {"fits", "Bâtiment administratif", "Bâtiment administratif", 0, 1, "Bâtiment administratif"},
        {"words", "Bâtiment administratif extension nord", "Bâtiment administratif…", 0, 1, "Bâtiment administratif…"},
        {"words, a pixel short", "Bâtiment administratif extension nord", "Bâtiment administratif…", -1, 1,
         "Bâtiment…"},
        {"two lines", "Bâtiment administratif extension nord aile ouest", "Bâtiment administratif", 0, 2,
         "Bâtiment administratif\nextension nord aile…"},
        {"hyphens", "Vierwege-Deckenluft-durchlass-rund", "Vierwege-Deckenluft-…", 0, 1, "Vierwege-Deckenluft-…"},
        {"hyphens, a pixel short", "Vierwege-Deckenluft-durchlass-rund", "Vierwege-Deckenluft-…", -1, 1,
         "Vierwege-…"},
        {"hyphens, not even the first", "Vierwege-Deckenluft-durchlass-rund", "Vierwe…", 0, 1, "Vierw…"},
        {"a hyphen first and last", "-Deckenluftdurchlass-", "-Deckenluft…", 0, 1, "-Deckenluf…"},
        {"one word", "Anticonstitutionnellement", "Anticonsti…", 0, 1, "Anticonst…"},
        {"accents, hyphens", "Réaménagement-du-bâtiment-aéroportuaire", "Réaménagement-du-bâtiment-…", 0, 1,
         "Réaménagement-du-bâtiment-…"},
        {"Cyrillic, hyphens", "Северо-Западный-административный-корпус", "Северо-Западный-…", 0, 1,
         "Северо-Западный-…"},
        {"Cyrillic, one word", "Реконструкцияадминистративногоздания", "Реконструкция…", 0, 1, "Реконструкция…"},
        {"CJK", "北京国际机场航站楼改造项目第二期工程", "北京国际机场…", 0, 1, "北京国际机…"},
        {"Arabic", "مشروع تجديد المبنى الإداري الرئيسي", "مشروع تجديد…", 0, 1, "مشروع تجديد…"},
        {"Arabic, hyphens", "الاستراتيجيات-المستدامة-للمباني", "الاستراتيجيات-المستدامة-…", 0, 1,
         "الاستراتيجيات-المستدامة-…"},
    };
    for (const CasCoupe& c : cas) {
        const int largeur = fm.horizontalAdvance(Utf8(c.mesure)) + c.ecart;
        EXPECT_EQ(CoupeTexte(Utf8(c.texte), fm, largeur, c.lignes * fm.lineSpacing(), TCoupe::Mot).toStdString(),
                  c.attendu)
            << c.nom << " in " << largeur;
    }
}

// A cut never parts a letter from its accent, nor the two halves of a character outside the basic
// plane: at every width, what is kept of the name ends where a character the user sees ends.
TEST(TexteCoupe, ACutNeverSplitsACharacter)
{
    const QFontMetrics fm(PoliceTitre());
    const QString noms[] = {
        Utf8("Re\u0301ame\u0301nageme\u0301nt\u0301 du ba\u0302timent"), // accents as combining marks
        Utf8("\U0001D401\U0001D41A\U0001D42D\U0001D422\U0001D426\U0001D41E\U0001D427\U0001D42D"), // outside the basic plane
        Utf8("\U00020000\U00020001\U00020002\U00020003\U00020004\U00020005\U00020006\U00020007"),
        Utf8("\U0001D401\U0001D41A-\U0001D42D\U0001D422-\U0001D426\U0001D41E-\U0001D427\U0001D42D"), // hyphens
        Utf8("Sie\u0301ge-re\u0301gional-de\u0301partemental"),
        Utf8("Vierwege-\u0301Deckenluft-\u0301durchlass-\u0301rund"), // a hyphen that carries an accent
    };
    for (const QString& nom : noms) {
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, nom);
        const auto entier = [&](const QString& garde) {
            graphemes.setPosition(garde.size());
            return nom.startsWith(garde) && graphemes.isAtBoundary();
        };
        // The first width that splits one is enough.
        for (int largeur = 1; largeur < fm.horizontalAdvance(nom) + 40 && !HasFailure(); ++largeur) {
            QString titre = CoupeTitreNommant(QStringLiteral("Delete"), nom, PoliceTitre(), largeur + 60, 1);
            ASSERT_TRUE(titre.startsWith(QStringLiteral("Delete \"")) && titre.endsWith(u'"')) << titre.toStdString();
            titre = titre.mid(8).chopped(1);
            if (titre.endsWith(kEllipse))
                titre.chop(1);
            EXPECT_TRUE(entier(titre)) << "title in " << largeur + 60 << ": " << titre.toStdString();
            QString ligne = CoupeTexte(nom, fm, largeur, 0, TCoupe::Mot);
            if (ligne.endsWith(kEllipse))
                ligne.chop(1);
            EXPECT_TRUE(entier(ligne)) << "line in " << largeur << ": " << ligne.toStdString();
        }
    }
    // Arabic, Latin and an ideograph outside the basic plane, over two lines: where half of it
    // would fit.
    QFont petite(QStringLiteral("Arial"));
    petite.setPointSize(9);
    const QString nom = Utf8("مشروعBâtimenta\U00020000北京ai Straße  Ré 1 AV Реконструкция");
    for (int largeur = 130; largeur < 160; ++largeur) {
        const QString titre = CoupeTitreNommant(QStringLiteral("Delete"), nom, petite, largeur, 2);
        for (qsizetype i = 0; i < titre.size(); ++i)
            EXPECT_FALSE(titre.at(i).isHighSurrogate() && (i + 1 == titre.size() || !titre.at(i + 1).isLowSurrogate()))
                << "in " << largeur << ": " << titre.toStdString();
    }
}

} // namespace
