// The report command where no OpenGL context can be made (Qt's minimal platform): views refused with
// the reason, a report without views written with room pages that have no numbered picture.

#include "reports/RapportFixture.cpp"
#include "reports/RapportCliFixture.h"

#include <gtest/gtest.h>

TEST(RapportLigneCommande, WithoutOpenGLOnlyAReportWithoutViews)
{
    EnvCli env;
    const QString sortie = env.Sortie("r.pdf");
    const ExecutionCli refuse = env.Lance({"--rapport", ProjetExemple, "--sortie", sortie, "--langue", "en", "--vues", "avant"});
    EXPECT_EQ(refuse.code, 1);
    ASSERT_EQ(refuse.lignes.size(), 1) << refuse.Texte().toStdString();
    EXPECT_TRUE(refuse.lignes.first().startsWith("3D views need OpenGL")) << refuse.lignes.first().toStdString();
    EXPECT_FALSE(QFileInfo::exists(sortie));

    const ExecutionCli r = env.Lance({"--rapport", ProjetExemple, "--sortie", sortie, "--langue", "en", "--vues", "aucune"});
    ASSERT_EQ(r.code, 0) << r.Texte().toStdString();
    ASSERT_EQ(r.lignes.size(), 1) << r.Texte().toStdString();
    EXPECT_TRUE(r.lignes.first().startsWith("No OpenGL here: the room pages go without their numbered picture."));
    VerifieRapport(sortie, "without OpenGL");
    EXPECT_EQ(FichiersSous(env.sorties.path()), QStringList{"r.pdf"});
    EXPECT_FALSE(QFileInfo::exists(env.home.Path() + "data/Quilmo3D"));
}
