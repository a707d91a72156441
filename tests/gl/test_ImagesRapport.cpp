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
            GenereScreenshotsDuLocal(env.DossierPieces(), fabrique, *projet, salle, ChoixVues{true, false, false, false, false, false, true},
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
            EXPECT_EQ(QFileInfo(s.FFichier).absolutePath() + "/", env.DossierPieces());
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
    const QString numerotee = ImageNumeroteeDuLocal(env.DossierPieces(), fabrique, *projet, salle, false, erreur);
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
    // the views of a room in a row: its jets computed once for winter, once for summer
    EXPECT_EQ(captures->CalculsJets(), 2 * choix.Locaux.size());
    EXPECT_TRUE(env.RestesRapport().isEmpty()) << env.RestesRapport().join(", ").toStdString();
}

// The views of one room and season share the room's model, jets and scene: each room's jets are
// computed once a season, and every picture is the one a model of its own gives, pixel for pixel.
TEST(ImagesRapport, TheViewsOfARoomAndSeasonShareItsJetsAndGiveTheSamePictures)
{
    RapportEnv env(1);
    auto captures = std::make_shared<CapturesVue3D>();
    captures->PathRessource = env.systeme.PathRessource();
    if (!captures->IsUsable())
        GTEST_SKIP() << captures->Reason().toStdString();
    CapturesVue3D seules;
    seules.PathRessource = captures->PathRessource;
    seules.PartageModele = false;
    FabriqueImagesVue3D partagees(captures);
    FabriqueImagesVue3D separees(std::shared_ptr<CapturesVue3D>(&seules, [](CapturesVue3D*) {}));
    auto projet = env.ProjetDemo();
    const QList<TLocal*> locaux = LocauxAImprimer(*projet);
    ASSERT_GE(locaux.size(), 2);
    const QList<TVueAFaire> vues = VuesAFaire(ChoixVues{true, true, true, true, true, true, true});
    ASSERT_EQ(vues.size(), 14);
    int pairesSaisons = 0;
    for (TLocal* l : locaux.mid(0, 2)) {
        // the numbered picture between two rooms, as in the report
        EXPECT_FALSE(partagees.ImageNumerotee(*projet, *l).isNull());
        for (const TVueAFaire& v : vues) {
            const QImage a = partagees.ImageVue(*projet, *l, v.Saison, v.Vue);
            const QImage b = separees.ImageVue(*projet, *l, v.Saison, v.Vue);
            ASSERT_FALSE(a.isNull());
            EXPECT_TRUE(a == b) << l->NomLocal().toStdString() << " season " << v.Saison << " view " << int(v.Vue);
        }
        partagees.Oublie();
        pairesSaisons += 2;
    }
    EXPECT_EQ(captures->CalculsJets(), pairesSaisons);
    EXPECT_EQ(seules.CalculsJets(), 2 * vues.size());

    // After Oublie the same room, changed, gives its new picture.
    TLocal& salle = *locaux[0];
    const QImage avant = partagees.ImageVue(*projet, salle, 2, VueRapport::Avant);
    partagees.Oublie();
    salle.SetLongueur_Native(salle.Longueur_Native() + 2);
    const QImage apres = partagees.ImageVue(*projet, salle, 2, VueRapport::Avant);
    EXPECT_NE(apres, avant);
    EXPECT_TRUE(apres == separees.ImageVue(*projet, salle, 2, VueRapport::Avant));
}
