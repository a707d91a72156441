// The report's room pictures made by the 3D page off screen: winter then summer in view order, saved
// as temporary files of the frame's size, then a whole report with them.

#include "reports/RapportFixture.cpp"

#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "reports/AssemblageRapport.h"
#include "reports/ImagesRapport.h"
#include "vue3d/CapturesVue3D.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

TEST(ImagesRapport, TheRoomsViewsWinterThenSummerAndItsNumberedPicture)
{
    RapportEnv env(1);
    auto captures = std::make_shared<CapturesVue3D>();
    captures->PathRessource = env.systeme.PathRessource();
    if (!captures->IsUsable())
        GTEST_SKIP() << captures->Reason().toStdString();
    FabriqueImagesVue3D fabrique(captures);
    auto projet = env.ProjetDemo();
    TLocal& salle = *projet->ListeBatiments().Items(0)->ListeLocaux().Items(0);

    for (const bool basseQualite : {false, true}) {
        QString erreur;
        const QList<TScreenshot> images =
            GenereScreenshotsDuLocal(fabrique, *projet, salle, ChoixVues{true, false, false, false, false, false, true},
                                     basseQualite, erreur);
        ASSERT_TRUE(erreur.isEmpty()) << erreur.toStdString();
        ASSERT_EQ(images.size(), 4);
        const QList<int> saisons{images[0].FSaison, images[1].FSaison, images[2].FSaison, images[3].FSaison};
        EXPECT_EQ(saisons, QList<int>({2, 2, 1, 1}));
        EXPECT_EQ(images[0].FDescription, LegendeVue(salle.NomLocal(), VueRapport::Avant));
        EXPECT_EQ(images[1].FDescription, LegendeVue(salle.NomLocal(), VueRapport::TroisQuart));
        QList<QImage> lues;
        for (const TScreenshot& s : images) {
            EXPECT_TRUE(s.FFichier.endsWith(basseQualite ? ".jpg" : ".bmp")) << s.FFichier.toStdString();
            EXPECT_EQ(QFileInfo(s.FFichier).absolutePath() + "/", env.DossierDonnees());
            lues << QImage(s.FFichier);
            EXPECT_EQ(lues.last().size(), CapturesVue3D::TailleVue);
        }
        // winter and summer jets differ; front and three-quarter views differ
        EXPECT_NE(lues[0], lues[2]);
        EXPECT_NE(lues[0], lues[1]);
        SupprimeImages(images);
        for (const TScreenshot& s : images)
            EXPECT_FALSE(QFileInfo::exists(s.FFichier));
    }
    QString erreur;
    const QString numerotee = ImageNumeroteeDuLocal(fabrique, *projet, salle, false, erreur);
    ASSERT_FALSE(numerotee.isEmpty()) << erreur.toStdString();
    EXPECT_EQ(QImage(numerotee).size(), CapturesVue3D::TailleNumeros);
    QFile::remove(numerotee);
}

TEST(ImagesRapport, AReportWithTheRealPictures)
{
    RapportEnv env(2);
    auto captures = std::make_shared<CapturesVue3D>();
    captures->PathRessource = env.systeme.PathRessource();
    if (!captures->IsUsable())
        GTEST_SKIP() << captures->Reason().toStdString();
    FabriqueImagesVue3D fabrique(captures);
    auto projet = env.ProjetDemo();
    TChoixImpression choix;
    choix.NomFichier = projet->NomProjet() + ".pdf";
    choix.Locaux = LocauxAImprimer(*projet);
    choix.DocsTech = false;
    AssemblageRapport a(*projet, choix, fabrique);
    ASSERT_EQ(a.Execute(), AssemblageRapport::Etat::Termine) << a.Erreur().toStdString();
    GardePourInspection(a.Fichier(), QStringLiteral("rapport_images.pdf"));
    // cover, summary, and per room: room, families, positions and two picture pages
    EXPECT_EQ(PagesPdf(a.Fichier()), 2 + choix.Locaux.size() * 5);
    EXPECT_TRUE(QDir(env.DossierDonnees()).entryList({QStringLiteral("~temp*")}, QDir::Files).isEmpty());
}
