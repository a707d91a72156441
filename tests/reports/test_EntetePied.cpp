// The page header's title and the footer's disclaimer are in the report's language.
#include "RapportFixture.h"
#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "reports/ReportDrivers.h"

#include <gtest/gtest.h>

// Prints the first room's page of the demo project once per language code and reads the PDF back
// as text and as words with their boxes. The text gives the title and the disclaimer's first
// words, the boxes give the place of the last word. Codes 1 and 8 both expect the French texts, so
// 8 has to end up with French wording and not with the English of code 2.
TEST(EntetePied, TitleAndDisclaimerOfARoomPageInTheReportsLanguage)
{
    struct Cas
    {
        int langue;
        const char* titre;
        const char* avertissement; // its first words
    };
    const Cas cas[] = {
        {1, "Rapport de diffusion d'air", "Les éventuels schémas de principe"},
        {2, "Air diffusion report", "Prospective principle or design"},
        {3, "Bericht Luftverteilung", "Etwaige von ORVAN übergebene Prinzipschemata"},
        {14, "Raport rozdziału powietrza", "Ewentualne schematy ideowe"},
        {8, "Rapport de diffusion d'air", "Les éventuels schémas de principe"},
    };
    for (const Cas& c : cas) {
        RapportEnv env(c.langue);
        auto projet = env.ProjetDemo();
        TLocal& local = *projet->ListeBatiments().Items(0)->ListeLocaux().Items(0);
        int compteur = 1;
        const TResultatSection r = PrintLocalTms(env.DossierPieces(), local, compteur, QString());
        ASSERT_TRUE(r.Ok()) << r.Erreur.toStdString();
        // simplified() turns line breaks and runs of spaces into one space, so a title or
        // disclaimer wrapped by the layout still matches.
        const QString texte = TextePdf(r.NomFichier).simplified();
        EXPECT_TRUE(texte.contains(QString::fromUtf8(c.titre))) << c.langue << ": " << texte.left(300).toStdString();
        EXPECT_TRUE(texte.contains(QString::fromUtf8(c.avertissement))) << c.langue;
        if (c.langue != 2) {
            EXPECT_FALSE(texte.contains(QStringLiteral("Prospective principle"))) << c.langue;
        }
        // the whole disclaimer is on the page: its last words too, above the page's bottom
        const QList<MotPdf> mots = MotsPdf(r.NomFichier);
        // An empty list has no last(), so the test stops here before reading it.
        ASSERT_FALSE(mots.isEmpty());
        EXPECT_LT(mots.last().boite.bottom(), 29.7 - 0.9) << c.langue;
    }
}
