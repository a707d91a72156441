// The main road: the real main window starts with the demo resource folder, loads, shows the home
// page, reaches every page, and ends with Yes and the final save. Each page's issue adds its own
// steps here, in the order a user meets them.
#include "GestesRoute.h"

#include "catalogue/TBaseTech.h"
#include "common/Construit.h"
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
#include "editing/TfrmOuvrir.h"
#include "shell/TImageBouton.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLibraryInfo>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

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
    TLocal* local = Construit::LocalSeul(*projet);
    ProjetCourant = projet;
    BatimentCourant = local->Pere();
    LocalCourant = local;
    w.AfficheProjetDansTree(projet);

    // Every page of the table, forward from home: shown, entered once, with its header. On Qt's
    // offscreen platform the 3D page cannot show its OpenGL view and says so in its place; under a
    // real X server (tests/gl) it shows the view.
    const bool sans3D = QGuiApplication::platformName() == QLatin1String("offscreen");
    for (const TDescriptionPage& d : TablePages) {
        if (d.numero <= 1)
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
        if (d.numero == 10) {
            auto* message = page->lyParent()->findChild<QLabel*>(QStringLiteral("lbVue3DIndisponible"));
            ASSERT_EQ(message != nullptr, sans3D);
            if (message) {
                EXPECT_TRUE(message->isVisible());
                EXPECT_EQ(message->text(), MessagesTraduits::lb_vue3dindisponible);
            }
        }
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

// The projects' road: first run and its country, a new project described, a building and a room
// added, the project left and opened again, the example imported and its rooms opened, then the
// program closed and started again: everything is still there.
namespace
{

TEST(RouteMain, ProjectsFromTheFirstRunToARestart)
{
    FenetreDemarree f;
    ASSERT_TRUE(f.Demarre());
    {
        TfrmPrincipale& w = *f.W;
        // First run: the country chooser, France, confirmed: the settings file is written at once.
        ASSERT_FALSE(Dans<QWidget>(w, "LayoutMap")->isHidden());
        Dans<QComboBox>(w, "cbCountry")->setCurrentIndex(0);
        // French at once: the chooser's title, and Qt's own buttons when Qt's French file is there.
        EXPECT_EQ(Dans<QLabel>(w, "lbChooseCountry")->text(), "CHOISISSEZ VOTRE PAYS");
        if (QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_fr.qm")) {
            QDialogButtonBox boutons(QDialogButtonBox::Cancel);
            EXPECT_EQ(boutons.button(QDialogButtonBox::Cancel)->text(), "Annuler");
        }
        Dans<TImageBouton>(w, "imgValider")->click();
        EXPECT_TRUE(QFileInfo::exists(f.Donnees("session.xml")));
        EXPECT_EQ(MessagesTraduits::lb_nouveauprojet, QString::fromUtf8("Nouveau projet"));

        // Project management, a new project, described.
        Dans<TImageBouton>(w, "imgButton1")->click();
        ASSERT_EQ(w.PageEnCours(), 3);
        Dans<TImageBouton>(w, "imgFondDefautNew")->click();
        ASSERT_EQ(w.PageEnCours(), 2);
        TProjet* projet = ProjetCourant;
        ASSERT_NE(projet, nullptr);
        Tape(w, "edNomProjet", "Route des projets");
        Tape(w, "edNomClient", "Client de la route");

        // A second building with a second room.
        w.AfficheForm(12, false);
        Dans<QWidget>(w, "lyAjouterBatiment")->findChild<TImageBouton*>()->click();
        ASSERT_EQ(projet->ListeBatiments().Count(), 2);
        BatimentCourant = projet->ListeBatiments()[1];
        w.AfficheForm(13, false);
        Dans<QWidget>(w, "lyAjouterLocal")->findChild<TImageBouton*>()->click();
        ASSERT_EQ(projet->CombienDeLocauxDansLeProjet(), 2);
        LocalCourant = projet->ListeBatiments()[1]->ListeLocaux()[0];
        w.AfficheForm(7, false);
        Tape(w, "edNomLocal", "Atelier");
        Tape(w, "edLongueur", "12");

        // The second building renamed from the tree while its page is shown: the page shows the new
        // name, a key typed there edits it, and it is still there after leaving and coming back.
        TBatiment* second = projet->ListeBatiments()[1];
        BatimentCourant = second;
        w.AfficheForm(13, false);
        QTreeWidgetItem* noeud = NoeudDe(w.treeProjet(), tnBatiment, second->NomBatiment());
        ASSERT_NE(noeud, nullptr);
        Action(w, noeud, "lbRenommerBatiment");
        w.edNouveauNom()->setText(QStringLiteral("Gymnase"));
        QTest::keyClick(w.edNouveauNom(), Qt::Key_Return);
        auto* edBatiment = Dans<QLineEdit>(w, "edNomBatiment");
        EXPECT_EQ(edBatiment->text(), "Gymnase");
        edBatiment->end(false);
        QTest::keyClicks(edBatiment, " nord");
        EXPECT_EQ(second->NomBatiment(), "Gymnase nord");
        w.AfficheForm(12, false);
        BatimentCourant = second;
        w.AfficheForm(13, false);
        EXPECT_EQ(edBatiment->text(), "Gymnase nord");

        // Leave by the home button (which writes the project), and open it again from its card.
        w.imgHomeClick();
        Dans<TImageBouton>(w, "imgButton1")->click();
        ASSERT_EQ(w.PageEnCours(), 3);
        QTest::mouseClick(Dans<QLabel>(w, "lbOuvrir" + Num(projet->NumProjet())), Qt::LeftButton);
        ASSERT_EQ(w.PageEnCours(), 2);
        EXPECT_EQ(Dans<QLineEdit>(w, "edNomProjet")->text(), "Route des projets");

        // The example project, imported, its rooms opened.
        w.AfficheForm(3, false);
        auto* browser = dynamic_cast<TfrmOuvrir*>(w.Page(3));
        ASSERT_NE(browser, nullptr);
        browser->ImporteProjet(QStringLiteral(QUILMO_SOURCE_DIR "examples/projet_exemple.qm3d"));
        EXPECT_TRUE(f.Dlg.Demandes().isEmpty());
        TProjet* exemple = SessionCourante->ListeProjets().Last();
        ASSERT_NE(exemple, projet);
        ASSERT_TRUE(OuvreCarte(w, exemple));
        EXPECT_TRUE(f.Dlg.Demandes().isEmpty()) << "the example computes without a warning";
        for (TBatiment* b : exemple->ListeBatiments())
            for (TLocal* l : b->ListeLocaux()) {
                LocalCourant = l;
                w.AfficheForm(7, false);
                EXPECT_EQ(Dans<QLineEdit>(w, "edNomLocal")->text(), l->NomLocal());
            }

        // Close with Yes: the final save.
        f.Dlg.Repond({mbYes});
        EXPECT_TRUE(w.close());
    }
    f.Ferme();

    // Started again: no chooser, both projects in the browser, each with what was typed.
    ASSERT_TRUE(f.Demarre());
    TfrmPrincipale& w = *f.W;
    EXPECT_TRUE(Dans<QWidget>(w, "LayoutMap")->isHidden());
    EXPECT_FALSE(Dans<QWidget>(w, "lyBand1")->isHidden());
    Dans<TImageBouton>(w, "imgButton1")->click();
    ASSERT_EQ(w.PageEnCours(), 3);
    ASSERT_EQ(SessionCourante->ListeProjets().Count(), 2);
    TProjet* route = nullptr;
    TProjet* exemple = nullptr;
    for (TProjet* p : SessionCourante->ListeProjets())
        (p->NomProjet() == "Route des projets" ? route : exemple) = p;
    ASSERT_NE(route, nullptr);
    ASSERT_NE(exemple, nullptr);
    for (TProjet* p : {route, exemple})
        EXPECT_NE(w.findChild<QWidget*>("card" + Num(p->NumProjet())), nullptr) << p->NomProjet().toStdString();
    ASSERT_TRUE(OuvreCarte(w, route));
    EXPECT_EQ(route->NomClient(), "Client de la route");
    ASSERT_EQ(route->ListeBatiments().Count(), 2);
    ASSERT_EQ(route->ListeBatiments()[1]->ListeLocaux().Count(), 1);
    TLocal* atelier = route->ListeBatiments()[1]->ListeLocaux()[0];
    EXPECT_EQ(atelier->NomLocal(), "Atelier");
    EXPECT_EQ(route->ListeBatiments()[1]->NomBatiment(), "Gymnase nord");
    EXPECT_DOUBLE_EQ(atelier->Longueur_Native(), 12.0);
    w.AfficheForm(3, false);
    ASSERT_TRUE(OuvreCarte(w, exemple));
    EXPECT_EQ(exemple->ListeBatiments().Count(), 2);
    EXPECT_GE(exemple->CombienDeTerminauxDansLeProjet(), 20);
    f.Dlg.Repond({mbYes});
    EXPECT_TRUE(w.close());
}

} // namespace
