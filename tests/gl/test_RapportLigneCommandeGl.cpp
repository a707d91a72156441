// The report command with the 3D page's own pictures (the program's OpenGL, off screen): the example
// project in French and English with the default views, whose picture pages add two numbered pages
// per room with terminals to the report made without views.

#include "reports/RapportCliFixture.h"

#include "platform/GraphicsProbe.h"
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
    EXPECT_EQ(env.RestesTemporaires(), QStringList());
}

// The report's pictures wait for the start-up's OpenGL probe: an answer that comes late gives the
// pictures; a probe that crashed or hung gives the command's message, never a crash of the command.
TEST(RapportLigneCommande, ThePicturesWaitForTheProbeAndItsFailureIsSaid)
{
    if (!CapturesVue3D().IsUsable())
        GTEST_SKIP() << "no OpenGL context";
    EnvCli env;
    struct Cas
    {
        const char* script;
        int code;
    };
    for (const Cas& c : {Cas{"sleep 0.3; echo keep", 0}, Cas{"kill -SEGV $$", 1}, Cas{"exec sleep 30", 1}}) {
        SCOPED_TRACE(c.script);
        const QString sortie = env.Sortie(QStringLiteral("r.pdf"));
        QFile::remove(sortie);
        StartGraphicsProbe("/bin/sh", {"-c", c.script}, std::chrono::milliseconds(1500), std::chrono::milliseconds(1500));
        const ExecutionCli r = env.Lance({"--rapport", ProjetExemple, "--sortie", sortie, "--langue", "en", "--vues", "avant"});
        ResetGraphicsProbe();
        EXPECT_EQ(r.code, c.code) << r.Texte().toStdString();
        if (c.code == 0) {
            EXPECT_TRUE(r.lignes.isEmpty()) << r.Texte().toStdString();
            EXPECT_TRUE(QFileInfo::exists(sortie));
        } else {
            ASSERT_EQ(r.lignes.size(), 1) << r.Texte().toStdString();
            EXPECT_TRUE(r.lignes.first().startsWith("3D views need OpenGL")) << r.lignes.first().toStdString();
            EXPECT_FALSE(QFileInfo::exists(sortie));
        }
    }
}
