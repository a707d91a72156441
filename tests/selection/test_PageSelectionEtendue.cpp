// The extended selection page driven offscreen through its component names, over a small catalogue
// and one room: what the user types reaches the grid, the distribution and the room.
#include "SelectionFixture.h"

#include "common/Construit.h"
#include "model/FolderTree.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSysteme.h"
#include "model/TUnite.h"
#include "model/u_global.h"
#include "selection/TDistributionRepartition.h"
#include "selection/TfrmSelectionEtendue.h"
#include "shell/IRouteur.h"
#include "shell/NumberEdit.h"
#include "shell/RegistrePages.h"
#include "shell/TImageBouton.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace selection_fixture;

namespace {

class Routeur : public IRouteur
{
public:
    void AfficheForm(int pForm, bool pBack) override
    {
        pages << pForm;
        retours << pBack;
    }
    void GoBack() override { pages << -1; }
    int PageEnCours() const override { return pages.isEmpty() ? 11 : pages.last(); }
    bool CanClose() const override { return true; }
    void SetCanClose(bool) override {}
    void AfficheProjetDansTree(TProjet*) override { ++arbres; }
    void AfficheProjetDansTree(QTreeWidget*, TProjet*) override {}
    void UpdateProjetDansTree(TProjet*, int) override {}
    void UpdateProjetDansTree(TBatiment*, int) override {}
    void UpdateProjetDansTree(TLocal*, int) override {}
    void UpdateProjetDansTree(TUnite* u, int) override { noeuds << u; }
    void MontreNoeudCourant() override {}
    THoteModal* HoteModal() override { return nullptr; }
    void DemandeSuppression(const QString&, const QString&, const QString&, const TObjetASupprimer&) override {}
    QWidget* lyFond() override { return nullptr; }
    FolderTree& ArbreDossiers() override { return arbre; }
    void SetInitialDirToDialog(QFileDialog*) override {}
    void SauvegardeFinale() override {}

    FolderTree arbre;
    QList<int> pages;
    QList<bool> retours;
    int arbres = 0;
    QList<TUnite*> noeuds;
};

class FormSelectionEtendue : public ::testing::Test
{
protected:
    Catalogue cat;
    TProjet projet;
    TLocal* local = Construit::LocalSeul(projet);
    Routeur routeur;
    TSysteme systeme;
    TSysteme* oldSysteme = SystemeCourant;
    TBaseTech* oldBase = BaseTechCourante;
    IRouteur* oldRouteur = RouteurCourant;
    std::unique_ptr<TPageBase> page;
    TfrmSelectionEtendue* frm = nullptr;

    void SetUp() override
    {
        local->SetLongueur_Native(6);
        local->SetLargeur_Native(4);
        local->SetHauteur_Native(3);
        // Outer sizes, for the fit of the faces.
        for (TBaseTerminalLigne* l : cat.f10->lignes) {
            l->LExt_mm = l->L_mm;
            l->HExt_mm = l->H_mm;
        }
        // Family 10 is described in French and English only.
        cat.f10->Hint_FR = QStringLiteral("Diffuseur plafonnier à quatre directions");
        cat.f10->Hint_GB = QStringLiteral("Four-way ceiling diffuser");
        systeme.SetCurrentLanguage(1);
        SystemeCourant = &systeme;
        BaseTechCourante = &cat.base;
        RouteurCourant = &routeur;
        ProjetCourant = &projet;
        LocalCourant = local;
        ModeSelectionRapide = false;
        SelectionCourante = TSelection();
        SelectionCourante.FHypotheses = InitHypotheseCalcul();
        SelectionCourante.FListeIdFam = {10};
        SelectionCourante.FMode = 2;          // supply
        SelectionCourante.FPositionnement = 2; // ceiling
        page.reset(RegistrePages::Pages().at(11).fabrique());
        frm = dynamic_cast<TfrmSelectionEtendue*>(page.get());
        ASSERT_NE(frm, nullptr) << "page 11 is the extended selection, not a placeholder";
        page->resize(1280, 800);
        page->show();
        frm->InitForm();
    }
    void TearDown() override
    {
        page.reset();
        SystemeCourant = oldSysteme;
        BaseTechCourante = oldBase;
        RouteurCourant = oldRouteur;
        ProjetCourant = nullptr;
        LocalCourant = nullptr;
        UniteCourante = nullptr;
        SelectionCourante = TSelection();
    }

    template <typename T>
    T* Ctl(const QString& nom)
    {
        T* c = page->findChild<T*>(nom);
        EXPECT_NE(c, nullptr) << nom.toStdString();
        return c;
    }
    void Tape(const QString& nom, const QString& texte)
    {
        auto* e = Ctl<NumberEdit>(nom);
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, texte);
    }
    QTableView* Grille() { return Ctl<QTableView>(QStringLiteral("sgSelectionSimple")); }
};

// The header describes the first proposed family in the user's language; a family or a language
// without a description leaves no text of the previous one.
TEST_F(FormSelectionEtendue, HeaderShowsTheDescriptionOfTheFamilyInTheUserLanguage)
{
    struct Cas
    {
        int idFam;
        int langue;
        QString attendu;
    };
    const Cas cas[] = {
        {10, 1, QStringLiteral("Diffuseur plafonnier à quatre directions")},
        {20, 1, QString()},
        {10, 2, QStringLiteral("Four-way ceiling diffuser")},
        {10, 13, QString()},
    };
    auto* description = Ctl<QLabel>(QStringLiteral("lbDescriptionUnite"));
    ASSERT_NE(description, nullptr);
    for (const Cas& c : cas) {
        systeme.SetCurrentLanguage(c.langue);
        SelectionCourante.FListeIdFam = {c.idFam};
        frm->InitForm();
        EXPECT_EQ(description->text().toStdString(), c.attendu.toStdString()) << c.idFam << " / " << c.langue;
    }
}

// Typed flow to the grid: every row of the headless model is in the view, hidden columns follow each
// refill, the edit being typed in keeps its text and focus, and a sort on the numbers survives the
// next key.
TEST_F(FormSelectionEtendue, FlowTypedFillsTheGridAndKeepsTheSort)
{
    auto* debit = Ctl<NumberEdit>(QStringLiteral("edDebit"));
    ASSERT_TRUE(debit->isVisible());
    Tape(QStringLiteral("edDebit"), QStringLiteral("300"));
    EXPECT_EQ(debit->text(), QStringLiteral("300"));
    EXPECT_TRUE(debit->hasFocus() || !QApplication::focusWidget()) << "the typed field keeps the focus";
    EXPECT_DOUBLE_EQ(SelectionCourante.FHypotheses.pDebit, 300.0);
    // Half typed: the page never writes the held value back over what the user is typing.
    QTest::keyClicks(debit, QStringLiteral("."));
    EXPECT_EQ(debit->text(), QStringLiteral("300."));
    QTest::keyClick(debit, Qt::Key_Backspace);

    TModeleGrilleResultats& m = frm->Selection()->Modele();
    ASSERT_EQ(m.rowCount(), 3);
    EXPECT_EQ(Grille()->model(), &m);
    for (int c = 0; c < NB_COLONNES_GRILLE; ++c)
        EXPECT_EQ(Grille()->isColumnHidden(c), m.Grille().ColonneMasquee(c)) << c;
    EXPECT_FALSE(Ctl<QLabel>(QStringLiteral("lbPasDeDimensions"))->isVisible());

    // Sorted on Ak, largest first: 0.04, 0.02, 0.01 m².
    Grille()->sortByColumn(colAk, Qt::DescendingOrder);
    auto ak = [&m](int r) { return m.data(m.index(r, colAk), TModeleGrilleResultats::RoleCle).toDouble(); };
    EXPECT_DOUBLE_EQ(ak(0), 0.04);
    EXPECT_DOUBLE_EQ(ak(2), 0.01);
    QTest::keyClicks(debit, QStringLiteral("0")); // 3000 m³/h
    EXPECT_DOUBLE_EQ(SelectionCourante.FHypotheses.pDebit, 3000.0);
    ASSERT_GT(m.rowCount(), 1);
    for (int r = 1; r < m.rowCount(); ++r)
        EXPECT_GE(ak(r - 1), ak(r)) << r;
    EXPECT_EQ(Grille()->horizontalHeader()->sortIndicatorSection(), int(colAk));

    // Nothing qualifies: the notice instead of the grid.
    Tape(QStringLiteral("edDebit"), QStringLiteral("0"));
    EXPECT_TRUE(Ctl<QLabel>(QStringLiteral("lbPasDeDimensions"))->isVisible());
    EXPECT_FALSE(Grille()->isVisible());
}

// A flow that does not read is marked and never stored as 0.
TEST_F(FormSelectionEtendue, UnreadableFlowKeepsTheValueHeld)
{
    Tape(QStringLiteral("edDebit"), QStringLiteral("600"));
    const int lignes = frm->Selection()->Modele().rowCount();
    QTest::keyClicks(Ctl<NumberEdit>(QStringLiteral("edDebit")), QStringLiteral("x"));
    auto* debit = Ctl<NumberEdit>(QStringLiteral("edDebit"));
    EXPECT_TRUE(debit->Refused());
    EXPECT_EQ(debit->text(), QStringLiteral("600x"));
    EXPECT_DOUBLE_EQ(SelectionCourante.FHypotheses.pDebit, 600.0);
    EXPECT_EQ(frm->Selection()->Modele().rowCount(), lignes);
}

// 2 x 2 on the ceiling: the total is four terminals sharing the flow; a row chosen, validation puts
// four terminals in the room, rebuilds the tree once and opens the placement page on the stack.
TEST_F(FormSelectionEtendue, TwoByTwoOnTheCeilingValidatesFourTerminals)
{
    EXPECT_FALSE(Ctl<TImageBouton>(QStringLiteral("imgValider"))->isVisible());
    Tape(QStringLiteral("edDebit"), QStringLiteral("1200"));
    Tape(QStringLiteral("edLignesPlafond"), QStringLiteral("2"));
    Tape(QStringLiteral("edColonnesPlafond"), QStringLiteral("2"));
    EXPECT_EQ(Ctl<QLabel>(QStringLiteral("lbTotalUnites"))->text(), QStringLiteral("4"));
    EXPECT_DOUBLE_EQ(SelectionCourante.FHypotheses.pDebit, 300.0);
    EXPECT_TRUE(Ctl<QLabel>(QStringLiteral("lbDebitUnitaire"))->text().startsWith(QStringLiteral("300")));

    ASSERT_GT(frm->Selection()->Modele().rowCount(), 0);
    Grille()->selectRow(0);
    EXPECT_EQ(frm->Selection()->LigneChoisie(), 0);
    auto* valider = Ctl<TImageBouton>(QStringLiteral("imgValider"));
    ASSERT_TRUE(valider->isVisible());
    const LigneGrille* choisie = frm->Selection()->Ligne();
    valider->click();

    ASSERT_EQ(local->ListeUnites().Count(), 4);
    for (TUnite* u : local->ListeUnites()) {
        EXPECT_EQ(u->IdFam(), 10);
        EXPECT_DOUBLE_EQ(u->Hypotheses().pDebit, 300.0);
        EXPECT_EQ(u->TerminalLigne()->L_mm, choisie->L_mm);
        EXPECT_DOUBLE_EQ(u->Centre().Z, 1.5) << "on the ceiling";
    }
    EXPECT_EQ(NumUniteSelectionnee, local->ListeUnites()[3]->NumUnite());
    EXPECT_EQ(routeur.arbres, 1);
    EXPECT_EQ(routeur.pages, QList<int>{8});
    EXPECT_EQ(routeur.retours, QList<bool>{true});
}

// A face that does not fit turns its captions red and bold; nothing is created and the page stays.
// A count typed again lifts the marks.
TEST_F(FormSelectionEtendue, FaceThatDoesNotFitIsMarkedAndCreatesNothing)
{
    Tape(QStringLiteral("edDebit"), QStringLiteral("3300"));
    Tape(QStringLiteral("edColonnesPlafond"), QStringLiteral("11")); // 11 x 0.8 m along a 6 m room
    int large = -1;
    for (int r = 0; r < frm->Selection()->Modele().rowCount(); ++r)
        if (frm->Selection()->Modele().Ligne(r)->L_mm == 800)
            large = r;
    ASSERT_GE(large, 0);
    Grille()->selectRow(large);
    Ctl<TImageBouton>(QStringLiteral("imgValider"))->click();
    EXPECT_EQ(local->ListeUnites().Count(), 0);
    EXPECT_TRUE(routeur.pages.isEmpty());
    for (const char* nom : {"lbPlafond", "lbColonnes"}) {
        auto* l = Ctl<QLabel>(QString::fromLatin1(nom));
        EXPECT_TRUE(l->font().bold()) << nom;
        EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0)) << nom;
    }
    EXPECT_FALSE(Ctl<QLabel>(QStringLiteral("lbSol"))->font().bold());
    Tape(QStringLiteral("edColonnesPlafond"), QStringLiteral("2"));
    EXPECT_FALSE(Ctl<QLabel>(QStringLiteral("lbPlafond"))->font().bold());
}

// The shell's hook empties the mounting height; a terminal being changed that was deleted meanwhile
// sends the user back to the placement page and is never touched.
TEST_F(FormSelectionEtendue, MountingHeightEmptiedAndVanishedTerminal)
{
    frm->Repartition().SetTexte(ChampRepartition::HauteurPose, QStringLiteral("2.5"));
    auto* hauteur = Ctl<NumberEdit>(QStringLiteral("edHauteurPose"));
    hauteur->setText(QStringLiteral("2.5"));
    frm->ViderHauteurPose();
    EXPECT_TRUE(hauteur->text().isEmpty());
    EXPECT_TRUE(frm->Repartition().Texte(ChampRepartition::HauteurPose).isEmpty());

    SelectionCourante.NumUniteEnCours = 42; // no such terminal in the room
    frm->InitForm();
    EXPECT_EQ(routeur.pages, QList<int>{8});
    EXPECT_EQ(local->ListeUnites().Count(), 0);
}

// A changed mounting lays the panel out again: a wall shows the mounting height and hides the
// ceiling, and the whole flow goes to the one terminal of the new layout.
TEST_F(FormSelectionEtendue, WallMountingRelaysThePanel)
{
    Tape(QStringLiteral("edDebit"), QStringLiteral("1200"));
    Tape(QStringLiteral("edLignesPlafond"), QStringLiteral("2"));
    Tape(QStringLiteral("edColonnesPlafond"), QStringLiteral("2"));
    EXPECT_TRUE(Ctl<QWidget>(QStringLiteral("lyPlafond"))->isVisible());
    EXPECT_FALSE(Ctl<QWidget>(QStringLiteral("lyHauteurPose"))->isVisible());
    auto* pose = Ctl<QComboBox>(QStringLiteral("cbPose"));
    const QList<ElementCombo>& items = frm->Selection()->Entrees().Items(ComboEntree::cbPose);
    int mur = -1;
    for (int i = 0; i < items.size(); ++i)
        if (items[i].objet.Index == 1)
            mur = i;
    ASSERT_GE(mur, 0);
    ASSERT_EQ(pose->count(), items.size());
    pose->activated(mur);
    EXPECT_EQ(pose->currentIndex(), mur);
    EXPECT_EQ(SelectionCourante.FHypotheses.ppose, 1);
    EXPECT_TRUE(Ctl<QWidget>(QStringLiteral("lyHauteurPose"))->isVisible());
    EXPECT_FALSE(Ctl<QWidget>(QStringLiteral("lyPlafond"))->isVisible());
    EXPECT_EQ(Ctl<QLabel>(QStringLiteral("lbTotalUnites"))->text(),
              QString::number(frm->Repartition().NombreTotalUnites()));
    EXPECT_DOUBLE_EQ(SelectionCourante.FHypotheses.pDebit, 1200.0 / frm->Repartition().NombreTotalUnites());
}

// The adapter lays the panel out for the visit it was given and tells the page each time; the count
// sharing the flow is the distribution's own.
TEST(DistributionRepartition, LayoutFollowsTheVisit)
{
    TProjet projet;
    TLocal* local = Construit::LocalSeul(projet);
    local->SetHauteur_Native(3);
    struct Cas
    {
        bool uniteEnCours;
        bool rapide;
        bool panneau;
    };
    for (const Cas c : {Cas{false, false, true}, Cas{true, false, false}, Cas{false, true, false}}) {
        TRepartition r;
        TDistributionRepartition d(r);
        int appels = 0;
        bool vu = !c.panneau;
        d.SetApresMiseEnPage([&](const TMiseEnPageRepartition& m) {
            ++appels;
            vu = m.PanneauVisible;
        });
        d.SetVisite(local, 1, c.uniteEnCours, c.rapide);
        d.AfficheDistributionSpatiale(2);
        EXPECT_EQ(appels, 1);
        EXPECT_EQ(vu, c.panneau) << c.uniteEnCours << c.rapide;
        EXPECT_EQ(d.MiseEnPage().PanneauVisible, c.panneau);
        r.SetTexte(ChampRepartition::LignesPlafond, QStringLiteral("3"));
        r.SetTexte(ChampRepartition::ColonnesPlafond, QStringLiteral("2"));
        EXPECT_EQ(d.NombreTotalUnites(), r.NombreTotalUnites());
        EXPECT_EQ(d.NombreTotalUnites(), 6);
    }
}

} // namespace
