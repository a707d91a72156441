// The report where no OpenGL context can be made (Qt's minimal platform): the command refuses views
// with the reason and writes a report without views, whose room pages have no numbered picture; the
// print panel writes its report without the pictures its maker cannot draw here, and counts them.

#include "reports/RapportFixture.cpp"
#include "reports/RapportCliFixture.h"

#include "model/TBatiment.h"
#include "model/TProjet.h"
#include "reports/AssemblageRapport.h"
#include "reports/ImagesRapport.h"
#include "shell/PanneauImprimer.h"

#include <QDir>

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
    EXPECT_EQ(env.RestesTemporaires(), QStringList());
}

TEST(RapportSansOpenGL, ThePrintPanelWritesTheReportWithoutThePicturesItCannotDraw)
{
    RapportEnv env(2);
    auto projet = env.ProjetDemo();
    TChoixImpression choix;
    choix.NomFichier = QStringLiteral("SansVues");
    choix.Locaux << projet->ListeBatiments().Items(0)->ListeLocaux().Items(0);
    choix.Vues = ChoixVues{true, false, false, false, false, false, true};
    choix.DocsTech = false;
    // The panel's own picture maker.
    const std::unique_ptr<IFabriqueImages> images = PanneauImprimer::FabriqueImages();
    ASSERT_NE(images, nullptr);
    AssemblageRapport a(*projet, choix, *images);
    ASSERT_EQ(a.Execute(), AssemblageRapport::Etat::Termine) << a.Erreur().toStdString();
    // Cover, room, families and positions: no page of pictures.
    EXPECT_EQ(PagesPdf(a.Fichier()), 1 + 3);
    // The numbered picture and the four views, none drawn: the panel says the report goes without them.
    EXPECT_EQ(a.ImagesManquantes(), 1 + 4);
    const QStringList restes = env.RestesRapport();
    EXPECT_TRUE(restes.isEmpty()) << restes.join(u' ').toStdString();
    QFile::remove(a.Fichier());
}
