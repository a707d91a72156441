// Loading: every path ends with closing allowed and the spinner stopped; what failed is shown.
#include "FenetreDemarree.h"

#include "common/Construit.h"
#include "model/FolderTree.h"
#include "model/MessagesTraduits.h"
#include "model/TSession.h"
#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/u_global.h"
#include "shell/TPageBase.h"
#include "shell/TfrmChargement.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>

#include <map>
#include <stdexcept>

namespace
{

class TPageQuiEchoue : public TPageBase
{
public:
    TPageQuiEchoue() : TPageBase(QStringLiteral("frmOptionsTerminaux")) {}
    void InitForm() override {}
    void AfficheToutesLesOptions() override { throw std::runtime_error("rangée d'option illisible"); }
};

class TPageClavier : public TPageBase
{
public:
    TPageClavier() : TPageBase(QStringLiteral("frmSaisieTerminaux"))
    {
        edit = new QLineEdit(lyParent());
        edit->setObjectName("edEssai");
    }
    void InitForm() override {}
    bool ActionFromKeyboard(int key, Qt::KeyboardModifiers) override
    {
        touches << key;
        return key == Qt::Key_Delete;
    }
    void CacheGuidesAlignement() override { ++guides; }
    QList<int> touches;
    int guides = 0;
    QLineEdit* edit;
};

void Ecrit(const QString& chemin, const QByteArray& contenu)
{
    QDir().mkpath(QFileInfo(chemin).path());
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenu);
}

TEST(Chargement, AHandOverStepThatThrowsStillEndsTheLoadingAndIsShown)
{
    FenetreDemarree f;
    f.W = std::make_unique<TfrmPrincipale>();
    f.W->InstallePage(19, new TPageQuiEchoue());
    f.W->show();
    ASSERT_TRUE(AttendQue([&] { return f.W->CanClose(); }, 20000));
    auto* chargement = dynamic_cast<TfrmChargement*>(f.W->Page(0));
    ASSERT_NE(chargement, nullptr);
    EXPECT_FALSE(chargement->AniIndicator()->Actif());
    EXPECT_EQ(f.W->PageEnCours(), 1) << "the home page opens all the same";
    ASSERT_TRUE(AttendQue([&] { return !f.Dlg.Demandes().isEmpty(); }, 5000));
    EXPECT_TRUE(f.Dlg.Demandes()[0].details.contains("rangée d'option illisible")) << f.Dlg.Demandes()[0].details.toStdString();
}

// Closes with the final save ("Yes" to the closing question) and starts again: true once the home
// page shows. Nothing may be asked at that second start.
bool RedemarreApresSauvegarde(FenetreDemarree& f)
{
    f.Dlg.Repond({mbYes});
    EXPECT_TRUE(f.W->close());
    f.Ferme();
    f.Dlg.Efface();
    if (!f.Demarre())
        return false;
    QTest::qWait(50);
    for (const TDemandeMessage& d : f.Dlg.Demandes())
        ADD_FAILURE() << "asked at the second start: " << d.texte.toStdString();
    return true;
}

TEST(Chargement, ADamagedSettingsFileIsShownAndKeptAside)
{
    FenetreDemarree f;
    Ecrit(f.Donnees("session.xml"), "<quilmo_2><version>5</version>");
    ASSERT_TRUE(f.Demarre());
    ASSERT_TRUE(AttendQue([&] { return !f.Dlg.Demandes().isEmpty(); }, 5000));
    EXPECT_TRUE(f.Dlg.Demandes()[0].details.contains("session.xml")) << f.Dlg.Demandes()[0].details.toStdString();
    const QStringList copies = QDir(f.Donnees("")).entryList({"session*"}, QDir::Files);
    EXPECT_GE(copies.size(), 2) << copies.join(",").toStdString();
}

// A settings file cut short: "No" goes on with the defaults, and every project stays listed, the
// summaries read before the cut in their folders and the other project files of the data folder
// listed again; the question says so and where the damaged file is kept. The final save writes them.
TEST(Chargement, ADamagedSettingsFileLosesNoProject)
{
    FenetreDemarree f;
    const QString g1 = QStringLiteral("A1111111111111111111111111111111");
    const QString g2 = QStringLiteral("B2222222222222222222222222222222");
    const QString g3 = QStringLiteral("C3333333333333333333333333333333");
    Ecrit(f.Donnees("directories.xml"),
          "<directories><dir_spe nom=\"P\" index=\"0\"><dir nom=\"Ecoles\" index=\"4\"/></dir_spe></directories>");
    auto Fichier = [](const char* nom, int dossier) {
        return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<projetquilmo_2>\n  <nomprojet>") + nom +
               "</nomprojet>\n  <dossierparent>" + QByteArray::number(dossier) + "</dossierparent>\n  <batiments/>\n</projetquilmo_2>\n";
    };
    Ecrit(f.Donnees(g1 + ".xml"), Fichier("Gare", 0));
    Ecrit(f.Donnees(g2 + ".xml"), Fichier("Lycee", 4));
    Ecrit(f.Donnees(g3 + ".xml"), Fichier("Stade", 12));
    // Gare's summary is whole and puts it in Ecoles; the file is cut in the next summary.
    Ecrit(f.Donnees("session.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quilmo_2>\n\t<unitelong>2</unitelong>\n"
                                    "\t<projets>\n\t\t<projet>\n\t\t\t<nomprojet>Gare du nord</nomprojet>\n"
                                    "\t\t\t<dossierparent>4</dossierparent>\n\t\t\t<guid>" +
                                        g1.toLatin1() + "</guid>\n\t\t</projet>\n\t\t<projet>\n\t\t\t<nomprojet>Lyc");
    ASSERT_TRUE(f.Demarre());
    ASSERT_TRUE(AttendQue([&] { return !f.Dlg.Demandes().isEmpty(); }, 5000));
    const TDemandeMessage& q = f.Dlg.Demandes()[0];
    EXPECT_TRUE(q.texte.startsWith(MessagesTraduits::lb_quitterapreschargement)) << q.texte.toStdString();
    EXPECT_TRUE(q.texte.contains(MessagesTraduits::lb_sessionabimee)) << q.texte.toStdString();
    const QStringList copies = QDir(f.Donnees("")).entryList({"session.xml.damaged-*"}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(q.texte.contains(QDir::toNativeSeparators(f.Donnees(copies.first())))) << q.texte.toStdString();
    EXPECT_FALSE(MessagesTraduits::lb_sessionabimee.isEmpty());

    // "No" (the default) went on: the defaults, and the three projects in their folders.
    EXPECT_EQ(SessionCourante->UniteLongueur(), 1);
    std::map<QString, int> liste;
    for (const TProjet* p : SessionCourante->ListeProjets())
        liste[p->NomProjet()] = p->DossierParent();
    EXPECT_EQ(liste, (std::map<QString, int>{{"Gare du nord", 4}, {"Lycee", 4}, {"Stade", 0}}));

    // Started again: the file reads, and lists them all.
    ASSERT_TRUE(RedemarreApresSauvegarde(f));
    EXPECT_EQ(SessionCourante->ListeProjets().Count(), 3);
}

// A folder file cut halfway, inside the number of its third folder: "No" goes on with the two folders
// read whole, each with its projects, and the project of the folder cut goes to the first folder;
// the question says so and where the damaged file is kept. The final save writes that tree, and the
// next start finds every project where this one put it, without a question.
TEST(Chargement, ADamagedFolderFileKeepsTheFoldersReadWholeAndTheirProjects)
{
    FenetreDemarree f;
    const QByteArray dossiers = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<directories>\n"
                                "\t<dir_spe nom=\"Projets en cours\" index=\"0\">\n"
                                "\t\t<dir nom=\"Archives\" index=\"1\">\n"
                                "\t\t\t<dir nom=\"Nouveau\" index=\"2\" />\n"
                                "\t\t</dir>\n"
                                "\t\t<dir nom=\"Ecoles\" index=\"1";
    Ecrit(f.Donnees("directories.xml"), dossiers);
    QByteArray resumes;
    const std::map<QString, int> projets{{"Gare", 0}, {"Lycee", 1}, {"Stade", 2}, {"Musee", 12}};
    int i = 0;
    for (const auto& [nom, dossier] : projets) {
        const QByteArray guid = QByteArray(32, "ABCD"[i++]);
        Ecrit(f.Donnees(guid + ".xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<projetquilmo_2>\n  <nomprojet>" +
                                             nom.toUtf8() + "</nomprojet>\n  <batiments/>\n</projetquilmo_2>\n");
        resumes += "\t\t<projet>\n\t\t\t<nomprojet>" + nom.toUtf8() + "</nomprojet>\n\t\t\t<dossierparent>" +
                   QByteArray::number(dossier) + "</dossierparent>\n\t\t\t<guid>" + guid + "</guid>\n\t\t</projet>\n";
    }
    Ecrit(f.Donnees("session.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quilmo_2>\n\t<version>5</version>\n"
                                    "\t<projets>\n" + resumes + "\t</projets>\n</quilmo_2>\n");
    // Each project's folder in the browser: "number|name".
    auto Places = [&f] {
        std::map<QString, QString> places;
        const FolderTree& arbre = f.W->ArbreDossiers();
        for (FolderNode* n = arbre.Next(nullptr); n; n = arbre.Next(n))
            if (n->Tag == TagProjet && n->DataObject)
                places[n->DataObject->NomProjet()] = QStringLiteral("%1|%2").arg(n->Parent()->DataInteger).arg(n->Parent()->Text);
        return places;
    };
    auto Dossiers = [&f] {
        QStringList l;
        const FolderTree& arbre = f.W->ArbreDossiers();
        for (FolderNode* n = arbre.Next(nullptr); n; n = arbre.Next(n))
            if (n->IsFolder())
                l << QStringLiteral("%1>%2").arg(n->Parent() == arbre.Root() ? QString() : n->Parent()->Text, n->Text);
        return l;
    };
    const std::map<QString, QString> attendu{
        {"Gare", "0|Projets en cours"}, {"Lycee", "1|Archives"}, {"Stade", "2|Nouveau"}, {"Musee", "0|Projets en cours"}};
    const QStringList dossiersGardes{">Projets en cours", "Projets en cours>Archives", "Archives>Nouveau"};

    ASSERT_TRUE(f.Demarre());
    ASSERT_TRUE(AttendQue([&] { return !f.Dlg.Demandes().isEmpty(); }, 5000));
    const TDemandeMessage& q = f.Dlg.Demandes()[0];
    EXPECT_TRUE(q.texte.startsWith(MessagesTraduits::lb_quitterapreschargement)) << q.texte.toStdString();
    EXPECT_FALSE(MessagesTraduits::lb_repertoiresabimes.isEmpty());
    EXPECT_TRUE(q.texte.contains(MessagesTraduits::lb_repertoiresabimes)) << q.texte.toStdString();
    EXPECT_FALSE(q.texte.contains(MessagesTraduits::lb_sessionabimee)) << "the settings file read";
    const QStringList copies = QDir(f.Donnees("")).entryList({"directories.xml.damaged-*"}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(q.texte.contains(QDir::toNativeSeparators(f.Donnees(copies.first())))) << q.texte.toStdString();
    QFile copie(f.Donnees(copies.first()));
    ASSERT_TRUE(copie.open(QIODevice::ReadOnly));
    EXPECT_EQ(copie.readAll(), dossiers);

    // "No" (the default) went on.
    EXPECT_EQ(Dossiers(), dossiersGardes);
    EXPECT_EQ(Places(), attendu);
    EXPECT_EQ(SessionCourante->ListeProjets().Count(), 4);

    ASSERT_TRUE(RedemarreApresSauvegarde(f));
    EXPECT_EQ(Dossiers(), dossiersGardes);
    EXPECT_EQ(Places(), attendu);
}

TEST(Chargement, KeysGoToThePlacementPageFirst)
{
    FenetreDemarree f;
    ASSERT_TRUE(f.Demarre());
    auto* page = new TPageClavier();
    f.W->InstallePage(8, page);
    f.W->AfficheForm(8, false);
    f.W->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.W.get()));
    page->edit->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), page->edit);
    QTest::keyClick(page->edit, Qt::Key_Delete);
    QTest::keyClick(page->edit, Qt::Key_A);
    // A key the edit ignores climbs to its parents: the page still hears it once.
    QTest::keyClick(page->edit, Qt::Key_F5);
    EXPECT_EQ(page->touches, (QList<int>{Qt::Key_Delete, Qt::Key_A, Qt::Key_F5}));
    EXPECT_EQ(page->edit->text(), "a") << "a key the page does not use reaches the edit";
    EXPECT_GE(page->guides, 1) << "a key released without modifier hides the guides";
    // Another page: the placement page hears nothing.
    f.W->AfficheForm(2, false);
    page->touches.clear();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f.W.get(), Qt::Key_Delete);
    EXPECT_TRUE(page->touches.isEmpty());
}

TEST(Chargement, FileDialogsShareOneInitialFolderInTheDocuments)
{
    FenetreDemarree f;
    ASSERT_TRUE(f.Demarre());
    QFileDialog a, b;
    f.W->SetInitialDirToDialog(&a);
    f.W->SetInitialDirToDialog(&b);
    const QString attendu = QDir(f.Documents("")).absolutePath();
    EXPECT_EQ(a.directory().absolutePath(), attendu);
    EXPECT_EQ(b.directory().absolutePath(), attendu);
    EXPECT_TRUE(QDir(attendu).exists());
}

TEST(Chargement, GlobalsStartCleared)
{
    FenetreDemarree f;
    NumUniteSelectionnee = 7;
    DimensionsLocalModifiees = true;
    ASSERT_TRUE(f.Demarre());
    EXPECT_EQ(NumUniteSelectionnee, -1);
    EXPECT_FALSE(DimensionsLocalModifiees);
    EXPECT_EQ(ProjetCourant, nullptr);
    EXPECT_EQ(LocalCourant, nullptr);
}

} // namespace

namespace
{
// Unit codes no unit has (a hand-edited file): each one is reported in the loading report and the
// default unit is used everywhere: the settings page, the room page, the session written next.
TEST(Chargement, AnUnknownUnitCodeIsReportedAndTheDefaultIsUsedOnEveryPage)
{
    FenetreDemarree f;
    Ecrit(f.Donnees("session.xml"),
          "<?xml version=\"1.0\"?>\n<quilmo_2><version>5</version><pays>1</pays><langue>1</langue>"
          "<unitetemp>2</unitetemp><unitelong>7</unitelong><unitedebit>0</unitedebit>"
          "<unitepression>-3</unitepression></quilmo_2>\n");
    ASSERT_TRUE(f.Demarre());
    ASSERT_TRUE(AttendQue([&] { return !f.Dlg.Demandes().isEmpty(); }, 5000)) << "no loading report";
    const QString rapport = f.Dlg.Demandes()[0].details;
    for (const char* ligne : {"session.xml, unitelong : code d'unité 7 inconnu, m utilisé à la place.",
                              "session.xml, unitedebit : code d'unité 0 inconnu, m³/h utilisé à la place.",
                              "session.xml, unitepression : code d'unité -3 inconnu, Pa utilisé à la place."})
        EXPECT_TRUE(rapport.contains(QString::fromUtf8(ligne))) << ligne << "\n" << rapport.toStdString();
    EXPECT_FALSE(rapport.contains("unitetemp")) << "a code in range is kept";
    EXPECT_EQ(SessionCourante->UniteTemperature(), 2);
    EXPECT_EQ(SessionCourante->UniteLongueur(), 1);
    EXPECT_EQ(SessionCourante->UniteDebit(), 2);
    EXPECT_EQ(SessionCourante->UnitePression(), 1);

    // The settings page and the room page show the same units.
    f.W->AfficheForm(6, false);
    EXPECT_EQ(Dans<QComboBox>(*f.W->Page(6)->lyParent(), "cbLong")->currentText(), "m");
    EXPECT_EQ(Dans<QComboBox>(*f.W->Page(6)->lyParent(), "cbDebit")->currentText(), QString::fromUtf8("m³/h"));
    EXPECT_EQ(Dans<QComboBox>(*f.W->Page(6)->lyParent(), "cbPression")->currentText(), "Pa");
    auto* projet = new TProjet(SessionCourante);
    SessionCourante->ListeProjets().Add(projet);
    TLocal* local = Construit::LocalSeul(*projet);
    ProjetCourant = projet;
    BatimentCourant = local->Pere();
    LocalCourant = local;
    f.W->AfficheForm(7, false);
    EXPECT_TRUE(Dans<QLabel>(*f.W->Page(7)->lyParent(), "lbLongueur")->text().contains("(m)"))
        << Dans<QLabel>(*f.W->Page(7)->lyParent(), "lbLongueur")->text().toStdString();
}

TEST(Chargement, AStoredSizeLargerThanTheScreenOpensMaximised)
{
    FenetreDemarree f;
    Ecrit(f.Donnees("session.xml"),
          "<?xml version=\"1.0\"?>\n<quilmo_2><version>5</version><frmprincipalewidth>9000</frmprincipalewidth>"
          "<frmprincipaleheight>7000</frmprincipaleheight></quilmo_2>\n");
    ASSERT_TRUE(f.Demarre());
    EXPECT_TRUE(f.W->windowState() & Qt::WindowMaximized);
}
} // namespace
