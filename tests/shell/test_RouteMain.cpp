// The main road: the real main window starts with the demo resource folder, loads, shows the home
// page, reaches every page, and ends with Yes and the final save. Each page's issue adds its own
// steps here, in the order a user meets them.
#include "FenetreDemarree.h"

#include "catalogue/TBaseTech.h"
#include "model/MessagesTraduits.h"
#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "platform/ZipArchive.h"
#include "shell/TPageBase.h"
#include "shell/TablePages.h"
#include "shell/TfrmChargement.h"
#include "translation/TTranslation.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QOpenGLContext>
#include <QFileInfo>
#include <QTreeWidget>

namespace
{

TEST(RouteMain, StartsWalksEveryPageAndClosesWithTheFinalSave)
{
    FenetreDemarree f;
    ASSERT_TRUE(f.Demarre()) << "the home page never came";
    TfrmPrincipale& w = *f.W;

    // Loading: the demo catalogue is whole and nothing was asked of the user.
    ASSERT_NE(BaseTechCourante, nullptr);
    EXPECT_TRUE(BaseTechCourante->IsLoadComplete());
    EXPECT_GT(BaseTechCourante->articles.Count(), 0);
    auto* chargement = dynamic_cast<TfrmChargement*>(w.Page(0));
    ASSERT_NE(chargement, nullptr);
    EXPECT_TRUE(chargement->RapportErreurs().isEmpty()) << chargement->RapportErreurs().toStdString();
    EXPECT_FALSE(chargement->AniIndicator()->Actif());
    EXPECT_TRUE(f.Dlg.Demandes().isEmpty());
    EXPECT_FALSE(MessagesTraduits::lb_voulezvousvraimentquitter.isEmpty()) << "messages were translated";
    EXPECT_TRUE(w.PagesPrecedentes().isEmpty());

    // A project as the project page will make it: one building, one room.
    auto* projet = new TProjet(SessionCourante);
    projet->SetNomProjet(QStringLiteral("Route"));
    SessionCourante->ListeProjets().Add(projet);
    auto* batiment = new TBatiment(projet);
    projet->ListeBatiments().Add(batiment);
    auto* local = new TLocal(batiment);
    batiment->ListeLocaux().Add(local);
    ProjetCourant = projet;
    BatimentCourant = batiment;
    LocalCourant = local;
    w.AfficheProjetDansTree(projet);

    // Every page of the table, forward from home: shown, entered once, with its header. The 3D page
    // needs OpenGL: without it (the offscreen platform) Qt cannot paint its view, and the walk leaves
    // it to the same test run under a real X server (tests/gl).
    QOpenGLContext essai;
    const bool avecOpenGL = essai.create();
    for (const TDescriptionPage& d : TablePages) {
        if (d.numero <= 1 || (d.numero == 10 && !avecOpenGL))
            continue;
        w.AfficheForm(1, false);
        TPageBase* page = w.Page(d.numero);
        ASSERT_NE(page, nullptr) << d.numero;
        w.AfficheForm(d.numero, false);
        EXPECT_EQ(w.PageEnCours(), d.numero);
        EXPECT_EQ(page->objectName(), QString::fromLatin1(d.forme));
        EXPECT_NE(page->lyParent()->parentWidget(), page) << "page " << d.numero << " is in the page area";
        EXPECT_TRUE(page->lyParent()->isVisible()) << d.numero;
        EXPECT_EQ(w.BoutonsEnteteVisibles(), d.boutons) << d.numero;
        EXPECT_EQ(w.ArbreVisible(), d.arbre) << d.numero;
        EXPECT_EQ(w.PagesPrecedentes().last(), 1) << d.numero;
        w.GoBack();
        EXPECT_EQ(w.PageEnCours(), 1) << d.numero;
    }
    EXPECT_TRUE(f.Dlg.Demandes().isEmpty());

    // Closing: the question, Yes, and every file of the final save. A page's long work (the 3D
    // page's jets) holds closing until it ends.
    w.AfficheForm(1, false);
    ASSERT_TRUE(AttendQue([&] { return w.CanClose(); }, 20000)) << "closing stayed forbidden";
    f.Dlg.Repond({mbYes});
    EXPECT_TRUE(w.close());
    ASSERT_EQ(f.Dlg.Demandes().size(), 1);
    const TDemandeMessage& q = f.Dlg.Demandes().first();
    EXPECT_EQ(q.texte, MessagesTraduits::lb_voulezvousvraimentquitter);
    EXPECT_EQ(q.boutons, mbYes | mbNo | mbCancel);
    EXPECT_EQ(q.defaut, mbNo);

    const QString fichierProjet = f.Donnees(projet->GUID() + QStringLiteral(".xml"));
    for (const QString& fichier : {f.Donnees("session.xml"), f.Donnees("directories.xml"), fichierProjet})
        EXPECT_TRUE(QFileInfo(fichier).size() > 0) << fichier.toStdString();
    QFile session(f.Donnees("session.xml"));
    ASSERT_TRUE(session.open(QIODevice::ReadOnly));
    EXPECT_TRUE(session.readAll().contains(projet->GUID().toUtf8())) << "the project is known to the settings";
    // Three XML files: the backup holds exactly them, under their bare names.
    QStringList entrees = EntreesArchiveZip(f.Documents("backup_projets_quilmo_3d.zip"));
    entrees.sort();
    QStringList attendu{QStringLiteral("directories.xml"), QStringLiteral("session.xml"), projet->GUID() + ".xml"};
    attendu.sort();
    EXPECT_EQ(entrees, attendu);
    f.Ferme();
    EXPECT_EQ(SessionCourante, nullptr);
    EXPECT_EQ(TranslationCourante, nullptr);
}

} // namespace
