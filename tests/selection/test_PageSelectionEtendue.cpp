// The extended selection page driven offscreen through its component names, over a small catalogue
// and one room: what the user types reaches the grid, the distribution and the room.
#include "SelectionFixture.h"

#include "common/Construit.h"
#include "catalogue/TBaseJeuAc.h"
#include "catalogue/TBaseTerminalLigne.h"
#include "model/FolderTree.h"
#include "model/MessagesTraduits.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSysteme.h"
#include "model/TUnite.h"
#include "model/u_global.h"
#include "platform/TextFile.h"
#include "selection/TDistributionRepartition.h"
#include "selection/TfrmSelectionEtendue.h"
#include "selection/TfrmSelectionSimple.h"
#include "shell/IRouteur.h"
#include "shell/NumberEdit.h"
#include "shell/RegistrePages.h"
#include "shell/TablePages.h"
#include "shell/THoteModal.h"
#include "shell/TImageBouton.h"
#include "translation/TTranslation.h"
#include "translation/TranslationCsv.h"

#include <QApplication>
#include <QFile>
#include <QFocusEvent>
#include <QImage>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QCheckBox>
#include <QPushButton>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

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
    THoteModal* HoteModal() override { return hote; }
    void DemandeSuppression(const QString&, const QString&, const QString&, const TObjetASupprimer&) override {}
    QWidget* lyFond() override { return nullptr; }
    FolderTree& ArbreDossiers() override { return arbre; }
    void SetInitialDirToDialog(QFileDialog*) override {}
    void SauvegardeFinale() override {}
    void MasqueAide() override { ++aidesMasquees; }

    FolderTree arbre;
    int aidesMasquees = 0;
    THoteModal* hote = nullptr;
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
    // Family 40 as a linear adjustable slot diffuser of four slots with two settings (all slots
    // down; two down and two left, whose scheme picture alone is in pSchemas), opened for 600 m³/h
    // over 2 m once its lines are added by the caller.
    TBaseDiffuseur* DiffuseurFentes(const QTemporaryDir& pSchemas)
    {
        TBaseDiffuseur* f40 = Diffuseur(cat.base, 40);
        f40->is_diffuseur_fentes_reglables = true;
        f40->is_flag_lineaire = true;
        cat.base.Matrice = std::make_unique<TMatriceDiffuseurReglable>();
        cat.base.Matrice->AjouteLigne({"1", "4", "s4d.png", "", "4D"});
        cat.base.Matrice->AjouteLigne({"2", "4", "s2d2g.png", "", "2D", "2G"});
        QImage schema(40, 20, QImage::Format_RGB32);
        schema.fill(Qt::darkGray);
        EXPECT_TRUE(schema.save(pSchemas.path() + QStringLiteral("/s2d2g.png")));
        systeme.SetPathImageFicheDim(pSchemas.path() + QLatin1Char('/'));
        SelectionCourante.FListeIdFam = {40};
        SelectionCourante.FHypotheses.pDebit = 600.0;
        SelectionCourante.FHypotheses.pLongueur_mm = 2000.0;
        return f40;
    }
    // A row chosen as the user does: a click on one of its cells.
    void Clique(int rangee)
    {
        QTableView* g = Grille();
        const QModelIndex i = g->model()->index(rangee, colDimStandard);
        g->scrollTo(i);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
    }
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

// The notice under the product header is the shipped table's text, whole in every language: the
// throw's conditions and the plenum the tests were made with.
TEST_F(FormSelectionEtendue, NoticeIsTheShippedTextWholeInEveryLanguage)
{
    auto* notice = Ctl<QLabel>(QStringLiteral("Label5"));
    ASSERT_NE(notice, nullptr);
    QFile f(QStringLiteral(QUILMO_SOURCE_DIR "Ressource/Traduction/Controls.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QStringList> table = ParseTranslationCsv(DecodeText(f.readAll(), TextEncoding::Utf8));
    ASSERT_FALSE(table.isEmpty());
    QStringList rangee;
    for (const QStringList& r : table)
        if (r.value(0) == QStringLiteral("frmSelectionEtendue.Label5.Text"))
            rangee = r;
    ASSERT_EQ(rangee.size(), table[0].size());
    EXPECT_EQ(table[0].value(1), QStringLiteral("Native"));
    EXPECT_EQ(rangee[1], notice->text()) << "the table is harvested from the form";
    EXPECT_TRUE(notice->text().startsWith(QStringLiteral("La valeur de portée \"Lt\"")));
    for (qsizetype c = 1; c < rangee.size(); ++c) {
        SCOPED_TRACE(table[0][c].toStdString());
        EXPECT_TRUE(rangee[c].contains(QStringLiteral("Lt")));
        EXPECT_TRUE(rangee[c].contains(QStringLiteral("EN 12238")));
        EXPECT_TRUE(rangee[c].contains(QStringLiteral("Orvan")));
        EXPECT_TRUE(rangee[c].endsWith(QStringLiteral(")."))) << rangee[c].toStdString();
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

// When nothing qualifies, the notice shown is the shipped table's row in every language, French
// being the system's own words.
TEST_F(FormSelectionEtendue, NoSizeNoticeIsTheTableTextInEveryLanguage)
{
    auto* notice = Ctl<QLabel>(QStringLiteral("lbPasDeDimensions"));
    ASSERT_NE(notice, nullptr);
    const QString francais = QStringLiteral("Pas de dimensions disponibles pour ce débit");
    EXPECT_EQ(notice->text(), francais) << "the form's own text, harvested as the Native cell";

    QFile f(QStringLiteral(QUILMO_SOURCE_DIR "Ressource/Traduction/Controls.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QStringList> table = ParseTranslationCsv(DecodeText(f.readAll(), TextEncoding::Utf8));
    ASSERT_FALSE(table.isEmpty());
    QStringList rangee;
    for (const QStringList& r : table)
        if (r.value(0) == QStringLiteral("frmSelectionEtendue.lbPasDeDimensions.Text"))
            rangee = r;
    ASSERT_EQ(rangee.size(), table[0].size());
    EXPECT_EQ(rangee[1], francais);

    TTranslation traduction;
    TPageBase* fiche = page.get();
    traduction.SetFichesApplication([fiche] { return QList<QObject*>{fiche}; });
    traduction.GetTextesDesFiches();
    traduction.LoadCsv(QStringLiteral(QUILMO_SOURCE_DIR "Ressource/Traduction/"));
    ASSERT_TRUE(traduction.ErreursChargement().isEmpty());
    traduction.SynchroniseControls();
    for (int langue = 1; langue <= NbLangues; ++langue) {
        const QString code = QString::fromLatin1(CodesLangues[static_cast<size_t>(langue)]);
        SCOPED_TRACE(code.toStdString());
        const qsizetype colonne = table[0].indexOf(code);
        ASSERT_GT(colonne, 1);
        ASSERT_FALSE(rangee[colonne].isEmpty());
        traduction.TranslateLesControls(langue);
        Tape(QStringLiteral("edDebit"), QStringLiteral("0"));
        ASSERT_TRUE(notice->isVisible());
        EXPECT_EQ(notice->text(), rangee[colonne]);
        if (code == u"FR" || code == u"CA" || code == u"BE") {
            EXPECT_EQ(notice->text(), francais);
        }
    }
}

// The figures in Arial 14, the header and the names in Arial 12; every shown column at least its
// drawn width and wide enough for its header lines and its figures; the grid no wider than them.
TEST_F(FormSelectionEtendue, ColumnsFitTheirHeadersAndFigures)
{
    Tape(QStringLiteral("edDebit"), QStringLiteral("600"));
    TModeleGrilleResultats& m = frm->Selection()->Modele();
    ASSERT_EQ(m.rowCount(), 3);
    const QFont entete = m.headerData(colAk, Qt::Horizontal, Qt::FontRole).value<QFont>();
    EXPECT_EQ(entete.family(), QStringLiteral("Arial"));
    EXPECT_EQ(entete.pixelSize(), 12);
    EXPECT_EQ(m.data(m.index(0, colNom), Qt::FontRole).value<QFont>().pixelSize(), 12);
    int total = 0;
    for (int c = 0; c < NB_COLONNES_GRILLE; ++c) {
        if (Grille()->isColumnHidden(c))
            continue;
        const int largeur = Grille()->columnWidth(c);
        total += largeur;
        if (c != colNom) {
            EXPECT_EQ(m.data(m.index(0, c), Qt::FontRole).value<QFont>().pixelSize(), 14) << c;
            EXPECT_GE(largeur, TGrilleResultats::LargeurColonne(c)) << c;
        }
        const QFontMetrics fe(entete);
        for (const QString& l : m.headerData(c, Qt::Horizontal).toString().split(QLatin1Char('\n')))
            EXPECT_LE(fe.horizontalAdvance(l), largeur) << c << " " << l.toStdString();
        for (int r = 0; r < m.rowCount(); ++r) {
            const QModelIndex i = m.index(r, c);
            const QFontMetrics fc(m.data(i, Qt::FontRole).value<QFont>());
            EXPECT_LE(fc.horizontalAdvance(m.data(i).toString()), largeur) << c << " row " << r;
        }
    }
    EXPECT_LE(Grille()->width(), total + 60) << "the grid stands against the left, as wide as its columns";
}

// Fields the page writes itself are marked for the text they then hold, before anything is typed:
// on the ceiling, and on the walls whose counts the layout leaves empty.
TEST_F(FormSelectionEtendue, FieldsWrittenByThePageAreMarkedForTheirText)
{
    Tape(QStringLiteral("edLignesPlafond"), QStringLiteral("x"));
    frm->InitForm();
    auto verifie = [this](const char* quand, int attendus) {
        SCOPED_TRACE(quand);
        int vus = 0;
        for (NumberEdit* e : page->findChildren<NumberEdit*>()) {
            if (!e->isVisible())
                continue;
            ++vus;
            EXPECT_EQ(e->property("refuse").toBool(), e->Refused()) << e->objectName().toStdString();
            EXPECT_FALSE(e->Refused()) << e->objectName().toStdString() << " '" << e->text().toStdString() << "'";
        }
        EXPECT_GE(vus, attendus);
    };
    verifie("ceiling", 3); // flow, ceiling rows and columns
    const QList<ElementCombo>& items = frm->Selection()->Entrees().Items(ComboEntree::cbPose);
    int mur = -1;
    for (int i = 0; i < items.size(); ++i)
        if (items[i].objet.Index == 1)
            mur = i;
    ASSERT_GE(mur, 0);
    Ctl<QComboBox>(QStringLiteral("cbPose"))->activated(mur);
    ASSERT_TRUE(Ctl<NumberEdit>(QStringLiteral("edColonnesMurGauche"))->isVisible());
    EXPECT_TRUE(Ctl<NumberEdit>(QStringLiteral("edColonnesMurGauche"))->text().isEmpty());
    verifie("walls", 6); // flow, four walls, mounting height
}

// A flow that does not read is marked and never stored as 0.
TEST_F(FormSelectionEtendue, UnreadableFlowKeepsTheValueHeld)
{
    Tape(QStringLiteral("edDebit"), QStringLiteral("600"));
    const int lignes = frm->Selection()->Modele().rowCount();
    // Left and entered again: 600 is what the field held when the user entered it.
    QFocusEvent entree(QEvent::FocusIn);
    QApplication::sendEvent(Ctl<NumberEdit>(QStringLiteral("edDebit")), &entree);
    QTest::keyClicks(Ctl<NumberEdit>(QStringLiteral("edDebit")), QStringLiteral("x"));
    auto* debit = Ctl<NumberEdit>(QStringLiteral("edDebit"));
    EXPECT_TRUE(debit->Refused());
    EXPECT_EQ(debit->text(), QStringLiteral("600x"));
    EXPECT_DOUBLE_EQ(SelectionCourante.FHypotheses.pDebit, 600.0);
    EXPECT_EQ(frm->Selection()->Modele().rowCount(), lignes);
}

// A refused field gives back what it held when the user entered it: the grid is computed for that
// value, never for the first keys of the refused text, and nothing is validated while a field is
// refused, even with a row clicked. Typed right again, the same click validates.
TEST_F(FormSelectionEtendue, ARefusedFieldGivesBackItsValueAndValidatesNothing)
{
    struct Cas
    {
        const char* champ;
        const char* juste;
        const char* refuse;
    };
    const Cas cas[] = {{"edDebit", "600", "6OO"}, {"edDebit", "600", "-600"}, {"edColonnesPlafond", "2", "2x"},
                       {"edLignesPlafond", "2", "2,5"}};
    auto* valider = Ctl<TImageBouton>(QStringLiteral("imgValider"));
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.champ) + " " + c.refuse);
        local->ListeUnites().Clear();
        routeur.pages.clear();
        frm->InitForm();
        Tape(QStringLiteral("edDebit"), QStringLiteral("600"));
        Tape(QString::fromLatin1(c.champ), QString::fromLatin1(c.juste));
        const double debit = SelectionCourante.FHypotheses.pDebit;
        const int lignes = frm->Selection()->Modele().rowCount();
        const int unites = frm->Repartition().NombreTotalUnites();
        ASSERT_GT(lignes, 0);

        auto* e = Ctl<NumberEdit>(QString::fromLatin1(c.champ));
        QFocusEvent entree(QEvent::FocusIn);
        QApplication::sendEvent(e, &entree);
        e->selectAll();
        QTest::keyClicks(e, QString::fromLatin1(c.refuse));
        EXPECT_TRUE(e->Refused());
        EXPECT_EQ(e->text(), QString::fromLatin1(c.refuse));
        EXPECT_DOUBLE_EQ(SelectionCourante.FHypotheses.pDebit, debit);
        EXPECT_EQ(frm->Repartition().NombreTotalUnites(), unites);
        EXPECT_EQ(frm->Selection()->Modele().rowCount(), lignes);
        Clique(0);
        valider->click();
        EXPECT_EQ(local->ListeUnites().Count(), 0) << "nothing validated while a field is refused";
        EXPECT_TRUE(routeur.pages.isEmpty());
        EXPECT_TRUE(e->Refused()) << "the field still says why";

        Tape(QString::fromLatin1(c.champ), QString::fromLatin1(c.juste));
        EXPECT_FALSE(e->Refused());
        Clique(0);
        valider->click();
        EXPECT_EQ(local->ListeUnites().Count(), unites);
        EXPECT_EQ(routeur.pages, QList<int>{8});
    }
}

// A count that reads but is more than a row takes is refused and marked like any other refused
// number, never cut down to the most; the flow is shared as if it were empty.
TEST_F(FormSelectionEtendue, ACountAboveTheMostIsRefusedNotCut)
{
    Tape(QStringLiteral("edDebit"), QStringLiteral("1200"));
    struct Cas
    {
        const char* texte;
        bool refuse;
        const char* total;
    };
    const Cas cas[] = {{"100000", true, "1"}, {"101", true, "1"}, {"100", false, "100"}, {"2", false, "2"}};
    auto* colonnes = Ctl<NumberEdit>(QStringLiteral("edColonnesPlafond"));
    for (const Cas& c : cas) {
        Tape(QStringLiteral("edColonnesPlafond"), QString::fromLatin1(c.texte));
        EXPECT_EQ(colonnes->Refused(), c.refuse) << c.texte;
        EXPECT_EQ(colonnes->Reason().contains(QStringLiteral("100")), c.refuse) << colonnes->Reason().toStdString();
        EXPECT_EQ(Ctl<QLabel>(QStringLiteral("lbTotalUnites"))->text(), QString::fromLatin1(c.total)) << c.texte;
    }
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
    Clique(0);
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

// No row is chosen before a click: neither the keys nor the focus choose one. A click selects its
// row and offers the validation, the arrows then move the chosen row, and every refill (flow or
// count) leaves nothing chosen or selected and the validation hidden.
TEST_F(FormSelectionEtendue, OnlyAClickChoosesARowAndEachRefillForgetsIt)
{
    Tape(QStringLiteral("edDebit"), QStringLiteral("600"));
    ASSERT_EQ(frm->Selection()->Modele().rowCount(), 3);
    auto* valider = Ctl<TImageBouton>(QStringLiteral("imgValider"));
    QTableView* g = Grille();
    auto etat = [&](const char* quand, int choisie) {
        SCOPED_TRACE(quand);
        EXPECT_EQ(frm->Selection()->LigneChoisie(), choisie);
        EXPECT_EQ(valider->isVisible(), choisie >= 0);
        const QModelIndexList rangees = g->selectionModel()->selectedRows();
        if (choisie < 0) {
            EXPECT_EQ(g->selectionMode(), QAbstractItemView::NoSelection);
            EXPECT_TRUE(rangees.isEmpty());
            EXPECT_EQ(SelectionCourante.FLigneGrille.Ligne, nullptr);
        } else {
            EXPECT_EQ(g->selectionMode(), QAbstractItemView::SingleSelection);
            ASSERT_EQ(rangees.size(), 1);
            EXPECT_EQ(rangees[0].row(), choisie);
            EXPECT_EQ(SelectionCourante.FLigneGrille.Ligne.get(), frm->Selection()->Ligne()->ligne.get());
        }
    };
    etat("after the refill", -1);
    g->setFocus(Qt::TabFocusReason);
    QTest::keyClick(g, Qt::Key_Down);
    QTest::keyClick(g, Qt::Key_Down);
    etat("arrows before a click", -1);
    Clique(1);
    etat("a click", 1);
    QTest::keyClick(g, Qt::Key_Down);
    etat("an arrow after the click", 2);
    Tape(QStringLiteral("edDebit"), QStringLiteral("900"));
    etat("a flow typed", -1);
    ASSERT_GT(frm->Selection()->Modele().rowCount(), 0);
    Clique(0);
    etat("a click again", 0);
    Tape(QStringLiteral("edColonnesPlafond"), QStringLiteral("2"));
    etat("a count typed", -1);
}

// A sort by a header after a click keeps the clicked line chosen and selected where it now stands;
// validation takes that line.
TEST_F(FormSelectionEtendue, SortKeepsTheClickedLineChosen)
{
    Tape(QStringLiteral("edDebit"), QStringLiteral("600"));
    TModeleGrilleResultats& m = frm->Selection()->Modele();
    ASSERT_EQ(m.rowCount(), 3);
    auto ak = [&m](int r) { return m.data(m.index(r, colAk), TModeleGrilleResultats::RoleCle).toDouble(); };
    Grille()->sortByColumn(colAk, Qt::AscendingOrder);
    ASSERT_DOUBLE_EQ(ak(0), 0.01);
    Clique(0);
    const TBaseTerminalLigne* cliquee = frm->Selection()->Ligne()->ligne.get();
    const int longueur = frm->Selection()->Ligne()->L_mm;

    Grille()->sortByColumn(colAk, Qt::DescendingOrder);
    ASSERT_DOUBLE_EQ(ak(2), 0.01);
    EXPECT_EQ(frm->Selection()->LigneChoisie(), 2);
    EXPECT_EQ(frm->Selection()->Ligne()->ligne.get(), cliquee);
    EXPECT_EQ(SelectionCourante.FLigneGrille.Ligne.get(), cliquee);
    const QModelIndexList rangees = Grille()->selectionModel()->selectedRows();
    ASSERT_EQ(rangees.size(), 1);
    EXPECT_EQ(rangees[0].row(), 2);
    Ctl<TImageBouton>(QStringLiteral("imgValider"))->click();
    ASSERT_EQ(local->ListeUnites().Count(), 1);
    EXPECT_EQ(local->ListeUnites()[0]->TerminalLigne()->L_mm, longueur);
}

// A terminal being changed comes back with its own line chosen and shown selected, ready to
// validate.
TEST_F(FormSelectionEtendue, ChangedTerminalComesBackWithItsRowSelected)
{
    Tape(QStringLiteral("edDebit"), QStringLiteral("600"));
    ASSERT_EQ(frm->Selection()->Modele().rowCount(), 3);
    Clique(2);
    const int longueur = frm->Selection()->Ligne()->L_mm;
    Ctl<TImageBouton>(QStringLiteral("imgValider"))->click();
    ASSERT_EQ(local->ListeUnites().Count(), 1);
    const TUnite* u = local->ListeUnites()[0];

    SelectionCourante.NumUniteEnCours = u->NumUnite();
    SelectionCourante.FHypotheses = u->Hypotheses();
    SelectionCourante.FListeIdFam = {10};
    frm->InitForm();
    const int choisie = frm->Selection()->LigneChoisie();
    ASSERT_GE(choisie, 0);
    EXPECT_EQ(frm->Selection()->Ligne()->L_mm, longueur);
    EXPECT_EQ(Grille()->selectionMode(), QAbstractItemView::SingleSelection);
    const QModelIndexList rangees = Grille()->selectionModel()->selectedRows();
    ASSERT_EQ(rangees.size(), 1);
    EXPECT_EQ(rangees[0].row(), choisie);
    EXPECT_TRUE(Ctl<TImageBouton>(QStringLiteral("imgValider"))->isVisible());
}

// The header's help is about choosing new terminals: hidden at each entry to change one terminal,
// left as the router set it for new terminals.
TEST_F(FormSelectionEtendue, HelpHiddenOnlyWhileATerminalIsChanged)
{
    EXPECT_EQ(routeur.aidesMasquees, 0) << "new terminals";
    TUnite* changee = Construit::Unite(*local, 10);
    SelectionCourante.NumUniteEnCours = changee->NumUnite();
    SelectionCourante.FHypotheses = changee->Hypotheses();
    frm->InitForm();
    EXPECT_EQ(routeur.aidesMasquees, 1);
    frm->InitForm();
    EXPECT_EQ(routeur.aidesMasquees, 2);

    SelectionCourante.NumUniteEnCours = 0;
    frm->InitForm();
    EXPECT_EQ(routeur.aidesMasquees, 2) << "new terminals again";
}

// The distribution panel per mounting: faces side by side 85 wide, a folded face one pixel, the
// mounting-height column 80 wide for a wall only, the rows caption 20 high unless on a wall, where
// the columns caption counts terminals. The columns touch: a folded face adds no gap.
TEST_F(FormSelectionEtendue, DistributionPanelGeometryPerMounting)
{
    const char* faces[] = {"lyPlafond", "lyMurAvant", "lyMurArriere", "lyMurGauche", "lyMurDroit", "lySol"};
    struct Cas
    {
        int posesFamille;   // the mountings the family offers (1 to 4 one each, 5 wall or ceiling)
        int positionnement; // the criterion the page is opened with (5: as the family allows)
        bool mur;           // then the wall picked in the mounting combo
        int pose;
        bool panneau;
        int largeurs[6]; // by face, in the order above
        int hauteurPose;
        int lignes;
        const char* colonnes;
    };
    const Cas cas[] = {
        {1, 5, false, 1, true, {1, 85, 85, 85, 85, 1}, 80, 0, "Nombres"},
        {2, 5, false, 2, true, {85, 1, 1, 1, 1, 1}, 0, 20, "Colonnes"},
        {3, 5, false, 3, false, {}, 0, 0, ""},
        {4, 5, false, 4, true, {1, 1, 1, 1, 1, 85}, 0, 20, "Colonnes"},
        {5, 2, true, 1, true, {1, 85, 85, 85, 85, 1}, 80, 0, "Nombres"},
    };
    // The captions of a French session, given back whatever happens.
    struct Garde
    {
        QString avant = MessagesTraduits::lb_HauteurPose;
        ~Garde() { MessagesTraduits::lb_HauteurPose = avant; }
    } garde;
    MessagesTraduits::lb_HauteurPose = QStringLiteral("Hauteur de pose");
    auto* panneau = Ctl<QWidget>(QStringLiteral("lyDistributionSpatiale"));
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.pose);
        cat.f10->Pose = c.posesFamille;
        SelectionCourante.FPositionnement = c.positionnement;
        frm->InitForm();
        if (c.mur) {
            const QList<ElementCombo>& items = frm->Selection()->Entrees().Items(ComboEntree::cbPose);
            int mur = -1;
            for (int i = 0; i < items.size(); ++i)
                if (items[i].objet.Index == 1)
                    mur = i;
            ASSERT_GE(mur, 0);
            Ctl<QComboBox>(QStringLiteral("cbPose"))->activated(mur);
        }
        ASSERT_EQ(SelectionCourante.FHypotheses.ppose, c.pose);
        EXPECT_EQ(panneau->isVisible(), c.panneau);
        if (!c.panneau)
            continue;
        panneau->layout()->activate();
        QApplication::processEvents();
        auto* lbLignes = Ctl<QLabel>(QStringLiteral("lbLignes"));
        EXPECT_EQ(lbLignes->height(), c.lignes);
        EXPECT_EQ(lbLignes->isVisible(), c.lignes > 0);
        EXPECT_EQ(Ctl<QLabel>(QStringLiteral("lbColonnes"))->text(), QString::fromLatin1(c.colonnes));
        auto* hauteur = Ctl<QWidget>(QStringLiteral("lyHauteurPose"));
        EXPECT_EQ(hauteur->width(), c.hauteurPose);
        EXPECT_EQ(hauteur->isVisible(), c.hauteurPose > 0);
        int droite = -1;
        for (int f = 0; f < 6; ++f) {
            auto* face = Ctl<QWidget>(QString::fromLatin1(faces[f]));
            EXPECT_EQ(face->width(), c.largeurs[f]) << faces[f];
            if (droite >= 0) {
                EXPECT_EQ(face->x(), droite) << faces[f] << ": no gap after the previous face";
            }
            droite = face->x() + face->width();
            // Only a shown face shows its caption and edits.
            for (QWidget* enfant : face->findChildren<QWidget*>()) {
                if (enfant->isVisible()) {
                    EXPECT_EQ(c.largeurs[f], 85) << enfant->objectName().toStdString();
                }
            }
        }
        if (c.hauteurPose > 0) {
            EXPECT_EQ(hauteur->x(), droite);
        }
        // The columns edits stand level with their caption, whatever the mounting.
        auto* colonnes = Ctl<QLabel>(QStringLiteral("lbColonnes"));
        for (int f = 0; f < 6; ++f) {
            if (c.largeurs[f] != 85)
                continue;
            auto* face = Ctl<QWidget>(QString::fromLatin1(faces[f]));
            QWidget* ed = nullptr;
            for (NumberEdit* e : face->findChildren<NumberEdit*>())
                if (e->objectName().startsWith(QLatin1String("edColonnes")))
                    ed = e;
            ASSERT_NE(ed, nullptr) << faces[f];
            EXPECT_EQ(ed->mapTo(panneau, QPoint(0, 0)).y(), colonnes->mapTo(panneau, QPoint(0, 0)).y()) << faces[f];
        }
    }
    // A caption word longer than its column widens the column instead of being cut.
    MessagesTraduits::lb_HauteurPose = QStringLiteral("Monteringshøyde");
    cat.f10->Pose = 1;
    SelectionCourante.FPositionnement = 5;
    frm->InitForm();
    ASSERT_EQ(SelectionCourante.FHypotheses.ppose, 1);
    panneau->layout()->activate();
    auto* lbHauteur = Ctl<QLabel>(QStringLiteral("lbHauteurPose"));
    EXPECT_GT(Ctl<QWidget>(QStringLiteral("lyHauteurPose"))->width(), 80);
    EXPECT_GE(lbHauteur->contentsRect().width(), lbHauteur->fontMetrics().horizontalAdvance(QStringLiteral("Monteringshøyde")));
    EXPECT_GE(lbHauteur->height(), lbHauteur->heightForWidth(lbHauteur->width()));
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
    Clique(large);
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

// Terminals added after a terminal was changed are new ones: the simple selection's entry forgets
// the changed terminal, and validation creates without touching it.
TEST_F(FormSelectionEtendue, AddingAfterAChangeCreatesNewTerminals)
{
    TUnite* changee = Construit::Unite(*local, 20);
    const TBaseTerminalLigne* ligneAvant = changee->TerminalLigne();
    SelectionCourante.NumUniteEnCours = changee->NumUnite(); // as the placement page hands it over
    frm->InitForm();
    ASSERT_TRUE(routeur.pages.isEmpty());

    // Back to the room, then "add terminals": the simple selection, a card, the extended selection.
    TfrmSelectionSimple simple;
    simple.InitForm();
    SelectionCourante.FListeIdFam = {10};
    frm->InitForm();
    EXPECT_TRUE(Ctl<QWidget>(QStringLiteral("lyDistributionSpatiale"))->isVisible());
    Tape(QStringLiteral("edDebit"), QStringLiteral("600"));
    ASSERT_GT(frm->Selection()->Modele().rowCount(), 0);
    Clique(0);
    Ctl<TImageBouton>(QStringLiteral("imgValider"))->click();
    ASSERT_EQ(local->ListeUnites().Count(), 2);
    EXPECT_EQ(changee->IdFam(), 20);
    EXPECT_EQ(changee->TerminalLigne(), ligneAvant) << "the changed terminal is left alone";
    EXPECT_EQ(local->ListeUnites()[1]->IdFam(), 10);
    EXPECT_EQ(routeur.retours, QList<bool>{true});
}

// A terminal being changed keeps its mounting and air direction for the whole visit: the criteria
// the simple selection left derive neither at entry nor at a refill after a key; after the opening
// the air-direction row follows the usage rule, so that the direction can be changed here.
TEST_F(FormSelectionEtendue, ChangedTerminalKeepsItsRowsOverRefills)
{
    TUnite* changee = Construit::Unite(*local, 10);
    changee->Hypotheses().psens_air = 3; // extract, where the criteria say supply
    changee->Hypotheses().ppose = 2;
    changee->Hypotheses().pDebit = 600;
    SelectionCourante.NumUniteEnCours = changee->NumUnite();
    SelectionCourante.FHypotheses = changee->Hypotheses();
    SelectionCourante.FPositionnement = 1; // wall
    frm->InitForm();
    const TEntreesSelection& en = frm->Selection()->Entrees();
    const QList<LigneEntree> aLEntree = en.LignesAffichees();
    EXPECT_FALSE(en.Affichee(LigneEntree::lySensAir));
    EXPECT_EQ(SelectionCourante.FHypotheses.psens_air, 3);
    EXPECT_EQ(SelectionCourante.FHypotheses.ppose, 2);
    EXPECT_EQ(SelectionCourante.FMode, 2) << "the simple selection's criteria are left as they were";

    for (const char* texte : {"500", "5000"}) {
        Tape(QStringLiteral("edDebit"), QString::fromLatin1(texte));
        QList<LigneEntree> attendues = aLEntree;
        attendues.append(LigneEntree::lySensAir);
        std::sort(attendues.begin(), attendues.end());
        EXPECT_EQ(en.LignesAffichees(), attendues) << texte;
        EXPECT_TRUE(Ctl<QWidget>(QStringLiteral("lySensAir"))->isVisible()) << texte;
        EXPECT_EQ(SelectionCourante.FHypotheses.psens_air, 3) << texte;
        EXPECT_EQ(SelectionCourante.FHypotheses.ppose, 2) << texte;
    }
}

// A changed mounting lays the panel out again: a wall shows the mounting height and hides the
// ceiling, and the whole flow goes to the one terminal of the new layout.
TEST_F(FormSelectionEtendue, WallMountingRelaysThePanel)
{
    Tape(QStringLiteral("edDebit"), QStringLiteral("1200"));
    Tape(QStringLiteral("edLignesPlafond"), QStringLiteral("2"));
    Tape(QStringLiteral("edColonnesPlafond"), QStringLiteral("2"));
    EXPECT_TRUE(Ctl<QLabel>(QStringLiteral("lbPlafond"))->isVisible());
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
    EXPECT_FALSE(Ctl<QLabel>(QStringLiteral("lbPlafond"))->isVisible()) << "the ceiling folded to its empty column";
    EXPECT_EQ(Ctl<QLabel>(QStringLiteral("lbTotalUnites"))->text(),
              QString::number(frm->Repartition().NombreTotalUnites()));
    EXPECT_DOUBLE_EQ(SelectionCourante.FHypotheses.pDebit, 1200.0 / frm->Repartition().NombreTotalUnites());
}

// The damper notice over the window's modal layer: shown at entry while the damper row is shown
// and the project asks for it; Ok with the box ticked stops it for the project, a click on the
// dimmed background or Ok alone closes it and keeps asking.
TEST_F(FormSelectionEtendue, DamperNoticeAtEntryUntilTheProjectSaysNoMore)
{
    QWidget fenetre;
    fenetre.resize(1280, 800);
    THoteModal hote(&fenetre);
    routeur.hote = &hote;
    fenetre.show();
    auto* notice = frm->InfoRegistre();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->objectName(), QStringLiteral("lyInfoRegistre"));
    auto* boite = notice->findChild<QCheckBox*>(QStringLiteral("cbShowInfoRegistre"));
    auto* ok = notice->findChild<QPushButton*>(QStringLiteral("btOk"));
    ASSERT_NE(boite, nullptr);
    ASSERT_NE(ok, nullptr);
    EXPECT_FALSE(hote.EstOuvert()) << "family 10 offers no damper";

    cat.f10->is_registre_disponible = true;
    enum class Ferme { Ok, OkCoche, AcoteCoche };
    struct Cas
    {
        const char* nom;
        bool rapide;
        bool montree;
        Ferme ferme;
        bool demandeEncore;
    };
    const Cas cas[] = {
        {"quick selection never shows it", true, false, Ferme::OkCoche, true},
        {"Ok alone", false, true, Ferme::Ok, true},
        {"beside it, box ticked", false, true, Ferme::AcoteCoche, true},
        {"Ok, box ticked", false, true, Ferme::OkCoche, false},
        {"the project no longer asks", false, false, Ferme::Ok, false},
    };
    for (const Cas& c : cas) {
        ModeSelectionRapide = c.rapide;
        boite->setChecked(true); // left ticked by an earlier visit
        frm->InitForm();
        ASSERT_TRUE(frm->Selection()->Entrees().Affichee(LigneEntree::lyRegistre)) << c.nom;
        EXPECT_EQ(hote.EstOuvert(), c.montree) << c.nom;
        EXPECT_EQ(notice->isVisible(), c.montree) << c.nom;
        if (c.montree) {
            EXPECT_EQ(hote.PanneauCourant(), notice) << c.nom;
            EXPECT_FALSE(boite->isChecked()) << c.nom << ": unticked at each showing";
            EXPECT_FALSE(notice->findChild<QLabel*>(QStringLiteral("lbSupprDescription"))->text().isEmpty());
            if (c.ferme != Ferme::Ok)
                QTest::mouseClick(boite, Qt::LeftButton, {}, QPoint(6, boite->height() / 2));
            EXPECT_EQ(boite->isChecked(), c.ferme != Ferme::Ok) << c.nom;
            if (c.ferme == Ferme::AcoteCoche)
                QTest::mouseClick(&hote, Qt::LeftButton, {}, QPoint(5, 5));
            else
                QTest::mouseClick(ok, Qt::LeftButton);
            EXPECT_FALSE(hote.EstOuvert()) << c.nom;
            EXPECT_FALSE(notice->isVisible()) << c.nom;
        }
        EXPECT_EQ(projet.ShowInfoRegistre(), c.demandeEncore) << c.nom;
    }
    ModeSelectionRapide = false;

    // Another page shown while the notice is open closes it and keeps the project asking.
    projet.SetShowInfoRegistre(true);
    frm->InitForm();
    ASSERT_TRUE(hote.EstOuvert());
    boite->setChecked(true);
    frm->lyParent()->hide();
    EXPECT_FALSE(hote.EstOuvert());
    EXPECT_FALSE(notice->isVisible());
    EXPECT_TRUE(projet.ShowInfoRegistre());
    frm->lyParent()->show();
    routeur.hote = nullptr;
}

// Quick selection: no distribution and no validation; a row click shows the PDF button, keeps the
// row in SelectionCourante for the report, and the button asks the main window's report once. The
// next key in the flow leaves no row and hides the button again.
TEST_F(FormSelectionEtendue, QuickSelectionRowGoesToTheReport)
{
    const TActionEntete avant = ActionEntete(bePdf);
    int rapports = 0;
    const TLigneGrilleChoisie* luParLeRapport = nullptr;
    EnregistreActionEntete(bePdf, [&] {
        ++rapports;
        luParLeRapport = &SelectionCourante.FLigneGrille;
    });
    ModeSelectionRapide = true;
    frm->InitForm();
    auto* pdf = Ctl<TImageBouton>(QStringLiteral("imgPdf"));
    auto* valider = Ctl<TImageBouton>(QStringLiteral("imgValider"));
    EXPECT_FALSE(Ctl<QWidget>(QStringLiteral("lyDistributionSpatiale"))->isVisible());
    EXPECT_FALSE(Ctl<TImageBouton>(QStringLiteral("imgCancel"))->isVisible());
    EXPECT_TRUE(Ctl<TImageBouton>(QStringLiteral("imgNouvelleSelection"))->isVisible());
    EXPECT_FALSE(pdf->isVisible());

    Tape(QStringLiteral("edDebit"), QStringLiteral("600"));
    ASSERT_EQ(frm->Selection()->Modele().rowCount(), 3);
    Clique(1);
    const LigneGrille* rangee = frm->Selection()->Ligne();
    ASSERT_NE(rangee, nullptr);
    EXPECT_TRUE(pdf->isVisible());
    EXPECT_FALSE(valider->isVisible());
    EXPECT_EQ(SelectionCourante.FLigneGrille.Article, cat.f10);
    EXPECT_EQ(SelectionCourante.FLigneGrille.Ligne.get(), rangee->ligne.get());
    EXPECT_EQ(SelectionCourante.FLigneGrille.Ligne->L_mm, rangee->L_mm);
    EXPECT_DOUBLE_EQ(SelectionCourante.FHypotheses.pDebit, 600.0);

    QTest::mouseClick(pdf, Qt::LeftButton);
    EXPECT_EQ(rapports, 1);
    EXPECT_EQ(luParLeRapport, &SelectionCourante.FLigneGrille);
    EXPECT_EQ(local->ListeUnites().Count(), 0) << "the report creates nothing in the room";

    QTest::keyClicks(Ctl<NumberEdit>(QStringLiteral("edDebit")), QStringLiteral("0"));
    EXPECT_FALSE(pdf->isVisible());
    EXPECT_EQ(SelectionCourante.FLigneGrille.Ligne, nullptr);
    EnregistreActionEntete(bePdf, avant);
    ModeSelectionRapide = false;
}

// A mounting height outside the room is marked as it is typed: the field says why and its caption
// turns red; a height inside lifts both. Validation then refuses it the same way.
TEST_F(FormSelectionEtendue, MountingHeightOutsideTheRoomMarkedAsTyped)
{
    auto* pose = Ctl<QComboBox>(QStringLiteral("cbPose"));
    const QList<ElementCombo>& items = frm->Selection()->Entrees().Items(ComboEntree::cbPose);
    int mur = -1;
    for (int i = 0; i < items.size(); ++i)
        if (items[i].objet.Index == 1)
            mur = i;
    ASSERT_GE(mur, 0);
    pose->activated(mur);
    auto* hauteur = Ctl<NumberEdit>(QStringLiteral("edHauteurPose"));
    auto* libelle = Ctl<QLabel>(QStringLiteral("lbHauteurPose"));
    ASSERT_TRUE(hauteur->isVisible());
    EXPECT_FALSE(hauteur->Refused()) << "the proposed height is inside";

    struct Cas
    {
        const char* texte;
        bool rouge;      // outside the room: caption red and bold
        bool raisonPage; // the field's reason is the room's, not the rule's
        bool refusee;
    };
    // Emptied, the field stands for the default height; a negative one is the rule's refusal first.
    const Cas cas[] = {{"5", true, true, true},    {"2.5", false, false, false}, {"3.2", true, true, true},
                       {"", false, false, false},  {"x", false, false, true},    {"-1", true, false, true}};
    for (const Cas& c : cas) {
        Tape(QStringLiteral("edHauteurPose"), QString::fromLatin1(c.texte));
        EXPECT_EQ(hauteur->Refused(), c.refusee) << c.texte;
        EXPECT_EQ(hauteur->Reason() == TEntreesSelection::RefusHauteurPose(5.0, 3.0), c.raisonPage) << c.texte;
        EXPECT_EQ(libelle->font().bold(), c.rouge) << c.texte;
        EXPECT_EQ(libelle->palette().color(QPalette::WindowText) == QColor(0xFF, 0, 0), c.rouge) << c.texte;
    }

    Tape(QStringLiteral("edHauteurPose"), QStringLiteral("5"));
    Tape(QStringLiteral("edDebit"), QStringLiteral("300"));
    EXPECT_TRUE(hauteur->Refused()) << "kept over a refill";
    ASSERT_GT(frm->Selection()->Modele().rowCount(), 0);
    Clique(0);
    Ctl<TImageBouton>(QStringLiteral("imgValider"))->click();
    EXPECT_EQ(local->ListeUnites().Count(), 0);
    EXPECT_TRUE(libelle->font().bold());

    frm->ViderHauteurPose();
    EXPECT_FALSE(hauteur->Refused());
    EXPECT_FALSE(libelle->font().bold());
}

// The slot panel of an adjustable slot diffuser: a button per setting of the line's slot count,
// the first one chosen, the picture and the groups' rows of the chosen one; a click on another
// button changes all three, and validation stores that setting and the groups' figures.
TEST_F(FormSelectionEtendue, SlotPanelFollowsTheChosenSetting)
{
    QTemporaryDir schemas;
    TBaseDiffuseur* f40 = DiffuseurFentes(schemas);
    Ligne(*f40, 0, 0, 4, 0.02, 0.02, 401, 4001)->Ak1 = 0.005;
    cat.base.Matrice->AjouteLigne({"3", "4", "s1d3g.png", "", "1D", "3G"});
    cat.base.Matrice->AjouteLigne({"4", "2", "s2d.png", "", "2D"});
    frm->InitForm();
    auto* panneau = Ctl<QWidget>(QStringLiteral("lyAkPartiel"));
    EXPECT_FALSE(panneau->isVisible()) << "no row chosen yet";
    ASSERT_EQ(frm->Selection()->Modele().rowCount(), 1);
    Clique(0);
    ASSERT_TRUE(panneau->isVisible());

    auto* image = Ctl<QLabel>(QStringLiteral("ImgAkPartiel"));
    auto* groupes = Ctl<QTableWidget>(QStringLiteral("sgAk"));
    auto bouton = [&](int i) { return Ctl<QPushButton>(QStringLiteral("PbC%1").arg(i)); };
    struct Cas
    {
        int clic;                 // button clicked, 0 none
        int choisi;               // the checked button
        bool image;               // a picture of the setting is found
        QStringList groupes;      // first column of sgAk
    };
    const Cas cas[] = {
        {0, 1, false, {"4D"}},
        {2, 2, true, {"2D", "2G"}},
        {3, 3, false, {"1D", "3G"}},
        {2, 2, true, {"2D", "2G"}},
    };
    for (const Cas& c : cas) {
        if (c.clic)
            QTest::mouseClick(bouton(c.clic), Qt::LeftButton);
        // The matrix's codes, in the letters of the language shown.
        const QStringList textes = {LettresFentes("4D"), LettresFentes("2D+2G"), LettresFentes("1D+3G")};
        for (int i = 1; i <= 6; ++i) {
            EXPECT_EQ(bouton(i)->isVisible(), i <= 3) << "button " << i;
            if (i <= 3) {
                EXPECT_EQ(bouton(i)->text(), textes[i - 1]);
                EXPECT_EQ(bouton(i)->isChecked(), i == c.choisi) << "button " << i << " after " << c.clic;
            }
        }
        EXPECT_EQ(SelectionCourante.No_Config_Fentes_Reglables, c.choisi);
        EXPECT_EQ(!image->pixmap().isNull(), c.image) << c.clic;
        ASSERT_TRUE(groupes->isVisible());
        QStringList vus;
        for (int r = 0; r < groupes->rowCount(); ++r)
            vus << groupes->item(r, 0)->text();
        QStringList attendus;
        for (const QString& g : c.groupes)
            attendus << LettresFentes(g);
        EXPECT_EQ(vus, attendus) << c.clic;
    }

    Ctl<TImageBouton>(QStringLiteral("imgValider"))->click();
    ASSERT_EQ(local->ListeUnites().Count(), 1);
    const TUnite* u = local->ListeUnites()[0];
    EXPECT_EQ(u->NumConfigFentesReglables(), 2);
    EXPECT_NEAR(u->TerminalLigne()->indicateurs->pAk1, 0.01, 1e-12);
    EXPECT_NEAR(u->TerminalLigne()->indicateurs->pAk2, 0.01, 1e-12);
}

// A second row of the same slot diffuser keeps the setting chosen on the first: its button stays
// chosen, its picture and groups show for the new line, and validation stores that line's groups.
TEST_F(FormSelectionEtendue, AnotherRowKeepsTheSlotSettingAndItsGroups)
{
    QTemporaryDir schemas;
    TBaseDiffuseur* f40 = DiffuseurFentes(schemas);
    Ligne(*f40, 0, 0, 4, 0.02, 0.02, 401, 4001)->Ak1 = 0.005;
    Ligne(*f40, 0, 0, 4, 0.04, 0.04, 402, 4002)->Ak1 = 0.01;
    frm->InitForm();
    ASSERT_EQ(frm->Selection()->Modele().rowCount(), 2);
    Clique(0);
    QTest::mouseClick(Ctl<QPushButton>(QStringLiteral("PbC2")), Qt::LeftButton);
    Clique(1);

    EXPECT_TRUE(Ctl<QPushButton>(QStringLiteral("PbC2"))->isChecked());
    EXPECT_FALSE(Ctl<QPushButton>(QStringLiteral("PbC1"))->isChecked());
    EXPECT_FALSE(Ctl<QLabel>(QStringLiteral("ImgAkPartiel"))->pixmap().isNull());
    auto* groupes = Ctl<QTableWidget>(QStringLiteral("sgAk"));
    ASSERT_EQ(groupes->rowCount(), 2);
    EXPECT_EQ(groupes->item(0, 1)->text(), QStringLiteral("0,040")) << "2 m of the second line, half its slots";
    Ctl<TImageBouton>(QStringLiteral("imgValider"))->click();
    ASSERT_EQ(local->ListeUnites().Count(), 1);
    const TUnite* u = local->ListeUnites()[0];
    EXPECT_EQ(u->NumConfigFentesReglables(), 2);
    EXPECT_NEAR(u->TerminalLigne()->indicateurs->pAk1, 0.02, 1e-12);
    EXPECT_NEAR(u->TerminalLigne()->indicateurs->pAk2, 0.02, 1e-12);
}

// Ctrl+C on the grid copies the chosen row's line for the air direction; other keys, or an article
// without acoustic data, leave the clipboard as it was.
TEST_F(FormSelectionEtendue, CtrlCCopiesTheChosenRow)
{
    auto jeu = std::make_unique<TBaseJeuAc>();
    jeu->abrege = QStringLiteral("S");
    for (size_t k = 1; k < jeu->TabAc.size(); ++k)
        jeu->TabAc[k] = k % 3 == 1 ? 40.0 : -300.0;
    cat.base.Acous.Add(std::move(jeu));
    for (TBaseTerminalLigne* l : cat.f10->lignes)
        l->AbregeKoctSoufflage = QStringLiteral("S");
    cat.f10->can_calcul_acoustic_in_QM3D = true;
    frm->InitForm();
    Tape(QStringLiteral("edDebit"), QStringLiteral("600"));
    TModeleGrilleResultats& m = frm->Selection()->Modele();
    ASSERT_EQ(m.rowCount(), 3);
    Grille()->sortByColumn(colAk, Qt::AscendingOrder);

    QClipboard* presse = QApplication::clipboard();
    struct Cas
    {
        const char* nom;
        int rangee;
        Qt::KeyboardModifiers mods;
        bool acoustique;
        const char* copie; // empty: the clipboard keeps what it held
    };
    const Cas cas[] = {
        {"first row", 0, Qt::ControlModifier, true, "Clpbrd_Quilmo3D;0,0100;"},
        {"last row", 2, Qt::ControlModifier, true, "Clpbrd_Quilmo3D;0,0400;"},
        {"Ctrl+Shift+C", 1, Qt::ControlModifier | Qt::ShiftModifier, true, ""},
        {"C alone", 1, Qt::NoModifier, true, ""},
        {"no acoustic data: its levels as -", 1, Qt::ControlModifier, false, "Clpbrd_Quilmo3D;0,0200;-;-;-;-;-;-;-;-"},
    };
    for (const Cas& c : cas) {
        cat.f10->can_calcul_acoustic_in_QM3D = c.acoustique;
        presse->setText(QStringLiteral("avant"));
        Clique(c.rangee);
        Grille()->setFocus();
        QTest::keyClick(Grille(), Qt::Key_C, c.mods);
        if (QString::fromLatin1(c.copie).isEmpty()) {
            EXPECT_EQ(presse->text(), QStringLiteral("avant")) << c.nom;
        } else {
            EXPECT_TRUE(presse->text().startsWith(QString::fromLatin1(c.copie))) << c.nom << ": " << presse->text().toStdString();
            EXPECT_EQ(presse->text().count(QLatin1Char(';')), 9) << c.nom;
        }
    }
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
