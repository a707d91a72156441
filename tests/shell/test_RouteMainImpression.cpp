// The print panel on the real window: the example project opened from the browser, the panel's
// proposal, its check-all box in step with the tree, a typed name kept, a report printed with fake
// pictures while the window stays inert, a cancel, and the reset when another project is opened.

#include "GestesRoute.h"

#include "common/TexteRepete.h"

#include "editing/TfrmOuvrir.h"
#include "platform/DesktopOpen.h"
#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/MessagesTraduits.h"
#include "model/TSession.h"
#include "model/u_global.h"
#include "shell/PanneauImprimer.h"
#include "shell/THoteModal.h"
#include "shell/TImageBouton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>

#include <gtest/gtest.h>

TEST(RouteMain, ThePrintPanelPrintsTheExampleAndCancels)
{
    VisionneuseRemplacee visionneuse;
    ImagesRemplacees images([] { return std::make_unique<ImagesUnies>(); });
    FenetreDemarree f;
    ASSERT_TRUE(f.Demarre());
    TfrmPrincipale& w = *f.W;
    ChoisitLaFrance(w);
    TProjet* exemple = OuvreExemple(w);
    ASSERT_NE(exemple, nullptr);

    Dans<TImageBouton>(w, "imgPdf")->click();
    PanneauImprimer* p = PanneauImprimer::Existant();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->isVisible());
    EXPECT_EQ(w.HoteModal()->PanneauCourant(), p);
    EXPECT_EQ(Dans<QLabel>(*p, "lbTitreImprimer")->text(), QString::fromUtf8("Génération du PDF"));
    auto* nom = Dans<QLineEdit>(*p, "edNomFichierPdf");
    auto* tout = Dans<QCheckBox>(*p, "cbImprimerTout");
    auto* arbre = Dans<QTreeWidget>(*p, "treeImpression");
    auto* imprimer = Dans<QPushButton>(*p, "btImprimerOui");
    auto* annuler = Dans<QPushButton>(*p, "btImprimerAnnuler");
    EXPECT_EQ(nom->text(), exemple->NomProjet() + ".pdf");
    const int locaux = exemple->CombienDeLocauxDansLeProjet();
    ASSERT_GE(locaux, 2);
    EXPECT_EQ(p->CompteLocauxCoches(), locaux);
    EXPECT_TRUE(tout->isChecked());
    EXPECT_EQ(p->CompteVuesCochees(), 2);
    EXPECT_TRUE(Dans<QCheckBox>(*p, "checkAvant")->isChecked());
    EXPECT_TRUE(Dans<QCheckBox>(*p, "checkTroisQuart")->isChecked());
    EXPECT_FALSE(Dans<QCheckBox>(*p, "checkBasseQualite")->isVisible());
    // QUILMO_SHOTS: a picture of the window with the panel, to look at
    if (const QByteArray d = qgetenv("QUILMO_SHOTS"); !d.isEmpty())
        w.grab().save(QDir(QString::fromLocal8Bit(d)).filePath("panneau_imprimer.png"));

    // one room unchecked: the box follows, the other rooms stay; checked again: all again
    QList<QTreeWidgetItem*> noeuds;
    for (QTreeWidgetItem* n : arbre->findItems(QString(), Qt::MatchContains | Qt::MatchRecursive))
        if (n->data(0, Qt::UserRole).toInt() == 4) // a room
            noeuds << n;
    ASSERT_EQ(noeuds.size(), locaux);
    noeuds[0]->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(tout->isChecked());
    EXPECT_EQ(p->CompteLocauxCoches(), locaux - 1);
    TLocal* premier = exemple->ListeBatiments()[0]->ListeLocaux()[0];
    EXPECT_FALSE(premier->Imprimer());
    noeuds[0]->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(tout->isChecked());
    EXPECT_TRUE(premier->Imprimer());
    tout->click();
    EXPECT_EQ(p->CompteLocauxCoches(), 0);
    tout->click();
    EXPECT_EQ(p->CompteLocauxCoches(), locaux);

    // names that leave nothing before the extension cannot print
    for (const char* vide : {"", ".pdf", "   "}) {
        nom->setText(QString::fromUtf8(vide));
        EXPECT_FALSE(imprimer->isEnabled()) << vide;
    }
    // a typed name is kept when the panel opens again
    nom->setText(QStringLiteral("Mon rapport"));
    annuler->click();
    EXPECT_FALSE(p->isVisible());
    Dans<TImageBouton>(w, "imgPdf")->click();
    EXPECT_EQ(nom->text(), "Mon rapport");
    EXPECT_TRUE(imprimer->isEnabled());

    // a cancel after two steps: nothing left, the controls back, the panel still open
    Dans<QCheckBox>(*p, "cbDocsTech")->setChecked(false);
    QSignalSpy fini(p, &PanneauImprimer::RapportTermine);
    imprimer->click();
    EXPECT_TRUE(p->EnCours());
    EXPECT_FALSE(w.CanClose());
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.HoteModal()->Verrouille());
    EXPECT_FALSE(imprimer->isVisible());
    EXPECT_FALSE(annuler->isVisible());
    auto* arreter = Dans<QPushButton>(*p, "btArreterImpression");
    EXPECT_TRUE(arreter->isVisible());
    EXPECT_FALSE(arbre->isEnabled());
    EXPECT_TRUE(Dans<QProgressBar>(*p, "ProgressBarImprimer")->isVisible());
    // a click outside and Escape do not close the panel meanwhile
    QTest::mouseClick(w.HoteModal(), Qt::LeftButton, {}, QPoint(3, 3));
    QTest::keyClick(w.HoteModal(), Qt::Key_Escape);
    EXPECT_TRUE(p->isVisible());
    ASSERT_TRUE(AttendQue([&] { return Dans<QProgressBar>(*p, "ProgressBarImprimer")->value() >= 2 || !p->EnCours(); }));
    EXPECT_FALSE(Dans<QProgressBar>(*p, "ProgressBarImprimer")->format().isEmpty());
    if (const QByteArray d = qgetenv("QUILMO_SHOTS"); !d.isEmpty())
        w.grab().save(QDir(QString::fromLocal8Bit(d)).filePath("panneau_imprimer_en_cours.png"));
    arreter->click();
    ASSERT_TRUE(AttendQue([&] { return !fini.isEmpty(); }));
    EXPECT_EQ(fini.takeFirst().at(0).toInt(), static_cast<int>(AssemblageRapport::Etat::Annule));
    EXPECT_EQ(Restes(f), QStringList());
    EXPECT_FALSE(QFileInfo::exists(f.Donnees("Mon rapport.pdf")));
    EXPECT_TRUE(w.CanClose());
    EXPECT_FALSE(w.HoteModal()->Verrouille());
    EXPECT_TRUE(imprimer->isVisible());
    EXPECT_TRUE(annuler->isVisible());
    EXPECT_FALSE(arreter->isVisible());
    EXPECT_TRUE(arbre->isEnabled());
    EXPECT_TRUE(p->isVisible());
    EXPECT_TRUE(visionneuse.ouverts.isEmpty());

    // the report printed to the end, opened by the viewer, the panel closed
    imprimer->click();
    ASSERT_TRUE(AttendQue([&] { return !fini.isEmpty(); }, 60000));
    EXPECT_EQ(fini.takeFirst().at(0).toInt(), static_cast<int>(AssemblageRapport::Etat::Termine));
    EXPECT_EQ(visionneuse.ouverts, QStringList{f.Donnees("Mon rapport.pdf")});
    EXPECT_TRUE(QFileInfo::exists(f.Donnees("Mon rapport.pdf")));
    EXPECT_EQ(Restes(f), QStringList());
    EXPECT_FALSE(p->isVisible());
    EXPECT_TRUE(w.CanClose());
    EXPECT_TRUE(arbre->isEnabled());

    // another project opened from the browser: the panel's choices are reset
    Dans<QCheckBox>(*p, "checkDessus")->setChecked(true);
    Dans<QCheckBox>(*p, "cbImprimerVr")->setChecked(true);
    TProjet* autre = OuvreExemple(w);
    ASSERT_NE(autre, nullptr);
    ASSERT_NE(autre, exemple);
    EXPECT_TRUE(nom->text().isEmpty());
    EXPECT_EQ(p->CompteVuesCochees(), 2);
    EXPECT_FALSE(Dans<QCheckBox>(*p, "cbImprimerVr")->isChecked());
    EXPECT_TRUE(Dans<QCheckBox>(*p, "cbDocsTech")->isChecked());
    Dans<TImageBouton>(w, "imgPdf")->click();
    EXPECT_EQ(nom->text(), autre->NomProjet() + ".pdf");
    annuler->click();

    // quick-selection mode: its own name, rooms and views fixed, no residual velocity
    nom->clear();
    ModeSelectionRapide = true;
    Dans<TImageBouton>(w, "imgPdf")->click();
    EXPECT_EQ(nom->text(), MessagesTraduits::lb_selection);
    EXPECT_FALSE(Dans<QWidget>(*p, "Layout5")->isEnabled());
    EXPECT_FALSE(Dans<QWidget>(*p, "lyScreenshots")->isEnabled());
    EXPECT_FALSE(Dans<QCheckBox>(*p, "cbImprimerVr")->isVisible());
    EXPECT_FALSE(p->Choix().Vr);
    EXPECT_TRUE(p->Choix().ModeSelectionRapide);
    annuler->click();
    ModeSelectionRapide = false;
    nom->clear();
    Dans<TImageBouton>(w, "imgPdf")->click();
    EXPECT_TRUE(Dans<QWidget>(*p, "Layout5")->isEnabled());
    EXPECT_TRUE(Dans<QCheckBox>(*p, "cbImprimerVr")->isVisible());
    annuler->click();
}

TEST(PanneauImprimer, TheProposedNameIsTheProjectsWithPdf)
{
    const struct
    {
        const char* projet;
        const char* propose;
    } cas[] = {{"Projet 1.2", "Projet 1.2.pdf"}, {"Lyon/Est: lot 3", "Lyon_Est_ lot 3.pdf"}, {"", ""}, {"  ", ""},
               {"Etude", "Etude.pdf"}};
    for (const auto& c : cas) {
        TProjet p;
        p.SetNomProjet(QString::fromUtf8(c.projet));
        EXPECT_EQ(NomRapportPropose(&p, false), QString::fromUtf8(c.propose)) << c.projet;
        // what is proposed always prints
        EXPECT_EQ(CheminRapport(NomRapportPropose(&p, false)).isEmpty(), QString::fromUtf8(c.propose).isEmpty());
    }
    EXPECT_TRUE(NomRapportPropose(nullptr, false).isEmpty());
}

TEST(PanneauImprimer, TheProposedNameOfALongProjectNameHoldsInAFileName)
{
    // 2-byte letters, a letter and its accent as two code units, 4-byte pictographs
    const QString motifs[] = {QStringLiteral("Projet "), QString::fromUtf8("Réhabilitation "),
                              QStringLiteral("Re\u0301habilitation"), QString::fromUtf8("\U0001F3E5\U0001F6E0")};
    for (const QString& motif : motifs) {
        const QString nom = Repete(motif, 16000);
        TProjet p;
        p.SetNomProjet(nom);
        const QString propose = NomRapportPropose(&p, false);
        const std::string cas = motif.toStdString();
        EXPECT_TRUE(propose.endsWith(QStringLiteral(".pdf"))) << cas;
        EXPECT_LE(propose.toUtf8().size(), 255) << cas;
        // as long as the limit lets it be, to a character
        EXPECT_GT(propose.toUtf8().size(), 255 - 4 * 3) << cas;
        const QString debut = propose.chopped(4);
        EXPECT_TRUE(nom.startsWith(debut)) << cas;
        EXPECT_FALSE(nom.at(debut.size()).isMark() || nom.at(debut.size()).isLowSurrogate()) << cas;
        EXPECT_FALSE(debut.back().isSpace()) << cas;
        EXPECT_FALSE(CheminRapport(propose).isEmpty()) << cas;
    }
}

TEST(PanneauImprimer, AReportNotWrittenSaysItsReasonFirstAndItsPathCutInItsMiddle)
{
    const QString dossier = QStringLiteral("/home/utilisateur/Quilmo 3D/");
    const QString nom = Repete(QStringLiteral("Rehabilitation "), 16000);
    const QString chemin = dossier + nom + QStringLiteral(".pdf");
    const struct
    {
        const char* quoi;
        QString erreur;
        QString raison;  // the reason as the text gives it, before any path
        QString fin;     // how the text ends
    } cas[] = {
        {"a long path", chemin + QStringLiteral(": File name too long"), QStringLiteral("File name too long"),
         QStringLiteral(".pdf")},
        {"a short path", QStringLiteral("/tmp/a.pdf: Permission denied"), QStringLiteral("Permission denied"),
         QStringLiteral("/tmp/a.pdf")},
        {"no path", QStringLiteral("The picture could not be saved"), QStringLiteral("The picture could not be saved"),
         QStringLiteral("saved")},
        {"a long text without a path first", QStringLiteral("Merge failed: ") + chemin, QStringLiteral("Merge failed"),
         QStringLiteral(".pdf")},
    };
    for (const auto& c : cas) {
        const QString texte = TexteRapportNonEcrit(c.erreur);
        EXPECT_TRUE(texte.startsWith(MessagesTraduits::lb_rapportnonecrit + QStringLiteral("\n\n") + c.raison))
            << c.quoi << ": " << texte.left(300).toStdString();
        EXPECT_TRUE(texte.endsWith(c.fin)) << c.quoi << ": " << texte.right(100).toStdString();
        // no line a reader has to scroll through
        for (const QString& ligne : texte.split(u'\n'))
            EXPECT_LE(ligne.size(), 250) << c.quoi;
    }
}

// A project named with 16,000 characters: the panel proposes its name cut to what a file name holds,
// and the report is written under it.
TEST(RouteMain, ThePrintPanelWritesTheReportOfAVeryLongProjectNameUnderACutName)
{
    VisionneuseRemplacee visionneuse;
    ImagesRemplacees images([] { return std::make_unique<ImagesUnies>(); });
    FenetreDemarree f;
    ASSERT_TRUE(f.Demarre());
    TfrmPrincipale& w = *f.W;
    ChoisitLaFrance(w);
    TProjet* exemple = OuvreExemple(w);
    ASSERT_NE(exemple, nullptr);
    const QString nomLong = Repete(QString::fromUtf8("Réhabilitation du groupe scolaire des Tilleuls "), 16000);
    exemple->SetNomProjet(nomLong);

    Dans<TImageBouton>(w, "imgPdf")->click();
    PanneauImprimer* p = PanneauImprimer::Existant();
    ASSERT_NE(p, nullptr);
    const QString propose = Dans<QLineEdit>(*p, "edNomFichierPdf")->text();
    EXPECT_TRUE(propose.endsWith(QStringLiteral(".pdf")));
    EXPECT_LE(propose.toUtf8().size(), 255);
    EXPECT_TRUE(nomLong.startsWith(propose.chopped(4)));
    EXPECT_TRUE(ImprimeDuPanneau(f, propose, false, false));
    for (const auto& d : f.Dlg.Demandes())
        EXPECT_NE(d.type, TTypeMessage::Erreur) << d.texte.left(300).toStdString();
    EXPECT_TRUE(QFileInfo::exists(f.Donnees(propose)));
    EXPECT_EQ(visionneuse.ouverts, QStringList{f.Donnees(propose)});
    EXPECT_TRUE(Restes(f).isEmpty());

    // A name typed longer than a file name holds: the reason first, then the path cut in its middle,
    // the whole path in the details.
    const QString tape = QString(300, u'x');
    EXPECT_FALSE(ImprimeDuPanneau(f, tape, false, false));
    ASSERT_EQ(f.Dlg.Demandes().size(), 1);
    const auto& echec = f.Dlg.Demandes().first();
    const QStringList lignes = echec.texte.split(u'\n');
    ASSERT_GE(lignes.size(), 4) << echec.texte.toStdString();
    EXPECT_EQ(lignes.at(0), MessagesTraduits::lb_rapportnonecrit);
    // The reason before the path, in the program's language.
    EXPECT_EQ(lignes.at(2), MessagesTraduits::lb_nomtroplong) << lignes.at(2).toStdString();
    EXPECT_TRUE(lignes.at(3).endsWith(QStringLiteral("x.pdf"))) << lignes.at(3).toStdString();
    EXPECT_LE(lignes.at(3).size(), 121);
    EXPECT_TRUE(echec.details.contains(f.Donnees(tape + QStringLiteral(".pdf")))) << echec.details.left(200).toStdString();
    EXPECT_FALSE(QFileInfo::exists(f.Donnees(tape + QStringLiteral(".pdf"))));
    EXPECT_TRUE(Restes(f).isEmpty());
}

// Printing with the residual velocity: the room whose velocity was searched last becomes the
// current room and stays so after the report, its building with it, and the room page shown under
// the panel shows it.
TEST(RouteMain, PrintingWithTheResidualVelocityLeavesTheLastSearchedRoomCurrent)
{
    VisionneuseRemplacee visionneuse;
    ImagesRemplacees images([] { return std::make_unique<ImagesUnies>(); });
    FenetreDemarree f;
    ASSERT_TRUE(f.Demarre());
    TfrmPrincipale& w = *f.W;
    ChoisitLaFrance(w);
    TProjet* exemple = OuvreExemple(w);
    ASSERT_NE(exemple, nullptr);
    // The last room with terminals, in a building other than the current room's if there is one.
    TLocal* cible = nullptr;
    for (TBatiment* b : exemple->ListeBatiments())
        for (TLocal* l : b->ListeLocaux())
            if (l->ListeUnites().Count() > 0)
                cible = l;
    ASSERT_NE(cible, nullptr);
    TLocal* avant = exemple->ListeBatiments()[0]->ListeLocaux()[0];
    ASSERT_NE(avant, cible);
    cible->SetVrHiver(-1);
    cible->SetVrEte(-1);
    BatimentCourant = avant->Pere();
    LocalCourant = avant;
    w.AfficheForm(7, false);
    EXPECT_EQ(Dans<QLineEdit>(*w.Page(7)->lyParent(), "edNomLocal")->text(), avant->NomLocal());

    Dans<TImageBouton>(w, "imgPdf")->click();
    PanneauImprimer* p = PanneauImprimer::Existant();
    ASSERT_NE(p, nullptr);
    Dans<QLineEdit>(*p, "edNomFichierPdf")->setText(QStringLiteral("Vr"));
    auto* tout = Dans<QCheckBox>(*p, "cbImprimerTout");
    if (tout->isChecked())
        tout->click();
    auto* arbre = Dans<QTreeWidget>(*p, "treeImpression");
    for (QTreeWidgetItem* n : arbre->findItems(cible->NomLocal(), Qt::MatchExactly | Qt::MatchRecursive))
        if (n->data(0, Qt::UserRole).toInt() == 4 && n->parent() &&
            n->parent()->text(0) == cible->Pere()->NomBatiment())
            n->setCheckState(0, Qt::Checked);
    ASSERT_EQ(p->CompteLocauxCoches(), 1);
    Dans<QCheckBox>(*p, "cbDocsTech")->setChecked(false);
    Dans<QCheckBox>(*p, "cbImprimerVr")->setChecked(true);
    QSignalSpy fini(p, &PanneauImprimer::RapportTermine);
    Dans<QPushButton>(*p, "btImprimerOui")->click();
    ASSERT_TRUE(AttendQue([&] { return !fini.isEmpty(); }, 120000));
    EXPECT_EQ(fini.takeFirst().at(0).toInt(), static_cast<int>(AssemblageRapport::Etat::Termine));
    EXPECT_TRUE(cible->VrHiver() != -1 || cible->VrEte() != -1) << "the velocity was searched";

    EXPECT_EQ(LocalCourant, cible);
    EXPECT_EQ(BatimentCourant, cible->Pere());
    EXPECT_EQ(w.PageEnCours(), 7);
    EXPECT_EQ(Dans<QLineEdit>(*w.Page(7)->lyParent(), "edNomLocal")->text(), cible->NomLocal());
    // The tree shows it: its room description node, the page shown, is the current one.
    QTreeWidgetItem* noeud = w.treeProjet()->currentItem();
    ASSERT_NE(noeud, nullptr);
    ASSERT_NE(noeud->parent(), nullptr);
    EXPECT_EQ(noeud->parent()->text(0), cible->NomLocal());
    EXPECT_EQ(noeud->parent()->parent()->text(0), cible->Pere()->NomBatiment());
    // Left and shown again: still the same room.
    w.AfficheForm(2, false);
    w.GoBack();
    EXPECT_EQ(LocalCourant, cible);
}
