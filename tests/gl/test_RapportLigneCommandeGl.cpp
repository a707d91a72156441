// The report command with the 3D page's own pictures (the program's OpenGL, off screen): the example
// project in French and English with the default views, whose picture pages add two numbered pages
// per room with terminals to the report made without views.

#include "reports/RapportCliFixture.h"

#include "vue3d/CapturesVue3D.h"

#include <gtest/gtest.h>

TEST(RapportLigneCommande, TheExampleWithTheDefaultViewsInFrenchAndEnglish)
{
    if (!CapturesVue3D().IsUsable())
        GTEST_SKIP() << "no OpenGL context";
    EnvCli env;
    for (const char* langue : {"fr", "en"}) {
        const QString sansVues = env.Sortie(QStringLiteral("sans vues %1.pdf").arg(langue));
        const QString avecVues = env.Sortie(QStringLiteral("vues %1.pdf").arg(langue));
        const ExecutionCli a = env.Lance({"--rapport", ProjetExemple, "--sortie", sansVues, "--langue", langue, "--vues", "aucune"});
        ASSERT_EQ(a.code, 0) << a.Texte().toStdString();
        int rooms = 0;
        const ExecutionCli b = [&] {
            ExecutionCli r;
            RapportLigneCommande commande([&r](const QString& l) { r.lignes << l; });
            commande.EtapeFaite = [&](const QString& etape, double) {
                rooms += etape.startsWith(langue == std::string("fr") ? "Image numérotée" : "Numbered picture");
            };
            r.code = commande.Execute({"--rapport", ProjetExemple, "--sortie", avecVues, "--langue", langue});
            return r;
        }();
        ASSERT_EQ(b.code, 0) << b.Texte().toStdString();
        EXPECT_TRUE(b.lignes.isEmpty()) << b.Texte().toStdString();
        ASSERT_GE(rooms, 2);
        const int pagesSansVues = VerifieRapport(sansVues, langue);
        const int pagesAvecVues = VerifieRapport(avecVues, langue);
        // winter front and three-quarter on one page, summer on the next
        EXPECT_EQ(pagesAvecVues, pagesSansVues + 2 * rooms) << langue;
        EXPECT_EQ(PagesPdf(avecVues), PagesPdf(sansVues) + 2 * rooms) << langue;
        GardePourInspection(avecVues, QStringLiteral("cli_vues_%1.pdf").arg(langue));
    }
    EXPECT_FALSE(QFileInfo::exists(env.home.Path() + "data/Quilmo3D"));
}
