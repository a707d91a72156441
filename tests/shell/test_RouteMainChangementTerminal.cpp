// Terminals chosen and changed as the user does it, clicks and keys only: from a room's node in the
// tree to its placement page, "add terminals", a proposal card or a product of the catalogue panel,
// a flow, 2 x 2 on the ceiling, a row, validated; then one terminal changed from the placement page
// and terminals added again; closed, started again: all kept.
#include "GestesRoute.h"

#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseTech.h"
#include "catalogue/u_selectionSimple.h"
#include "editing/TVueScene2D.h"
#include "model/TBatiment.h"
#include "model/TLignesKmat.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSelection.h"
#include "model/TSession.h"
#include "model/TUnite.h"
#include "model/u_global.h"
#include "model/u_scenes2DQuilmo.h"
#include "selection/TGrilleResultats.h"
#include "selection/TModeleGrilleResultats.h"
#include "selection/TSelectionEtendue.h"
#include "selection/TfrmSelectionEtendue.h"
#include "shell/NumberEdit.h"
#include "shell/TImageBouton.h"
#include "translation/TTranslation.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <tuple>

namespace
{

// A node of the project tree clicked where it is drawn.
void CliqueNoeud(TfrmPrincipale& w, QTreeWidgetItem* n)
{
    ASSERT_NE(n, nullptr);
    QTreeWidget* t = w.treeProjet();
    t->scrollToItem(n);
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(n).center());
}

// The placement page's "add terminals", in the picture of the language shown.
void AjouteDepuisLePlacement(TfrmPrincipale& w)
{
    for (const char* nom : {"imgPose", "imgPoseEn"})
        if (auto* b = Sur<TImageBouton>(w, 8, QString::fromLatin1(nom)); b && b->isVisible()) {
            QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
    ADD_FAILURE() << "no add button shown";
}

// The room's node, its page's "Saisie des terminaux", then the placement page's "add terminals":
// true once the simple selection is shown for that room.
bool VersAjoutDeTerminaux(TfrmPrincipale& w, TLocal* local)
{
    CliqueNoeud(w, NoeudDe(w.treeProjet(), tnLocal, local->NomLocal()));
    // The tree hands its node on once its own event is over.
    EXPECT_TRUE(AttendQue([&w] { return w.PageEnCours() == 14; }, 5000));
    if (w.PageEnCours() != 14)
        return false;
    QTest::mouseClick(Sur(w, 14, "lbSaisieDesTerminaux"), Qt::LeftButton);
    EXPECT_EQ(w.PageEnCours(), 8);
    if (w.PageEnCours() != 8)
        return false;
    AjouteDepuisLePlacement(w);
    return w.PageEnCours() == 9 && LocalCourant == local;
}

// Ceiling, air handling unit, supply: the criteria clicked on page 9 where not chosen yet.
void Criteres(TfrmPrincipale& w)
{
    for (const char* nom : {"imgPlafond", "imgCta", "imgSoufflage"}) {
        const QString n = QString::fromLatin1(nom);
        if (QWidget* simple = Sur(w, 9, n); simple && simple->isVisible())
            QTest::mouseClick(simple, Qt::LeftButton);
        QWidget* choisie = Sur(w, 9, n + "Neg");
        EXPECT_TRUE(choisie && choisie->isVisible()) << nom;
    }
}

// The grid and its page.
QTableView* Grille(TfrmPrincipale& w)
{
    return Sur<QTableView>(w, 11, "sgSelectionSimple");
}

TSelectionEtendue* Etendue(TfrmPrincipale& w)
{
    auto* p = dynamic_cast<TfrmSelectionEtendue*>(w.Page(11));
    return p ? p->Selection() : nullptr;
}

int Rangees(TfrmPrincipale& w)
{
    QTableView* g = Grille(w);
    return g && g->model() ? g->model()->rowCount() : 0;
}

// A row is chosen by a click only.
void CliqueRangee(TfrmPrincipale& w, int row)
{
    QTableView* g = Grille(w);
    const QModelIndex i = g->model()->index(row, 1);
    g->scrollTo(i);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
}

// The flow and 2 x 2 on the ceiling typed on the page; true when rows qualify.
bool DebitEtPlafond2x2(TfrmPrincipale& w, const QString& debit)
{
    QWidget& p11 = *w.Page(11)->lyParent();
    Tape<NumberEdit>(p11, "edDebit", debit);
    auto* lignes = Dans<NumberEdit>(p11, "edLignesPlafond");
    if (!lignes || !lignes->isVisible())
        return false;
    Tape<NumberEdit>(p11, "edLignesPlafond", "2");
    Tape<NumberEdit>(p11, "edColonnesPlafond", "2");
    return Rangees(w) > 0;
}

// The characteristics the catalogue's option table gives the article.
QSet<QString> Caracteristiques(const TBaseArticle* a)
{
    QSet<QString> r;
    if (a && LignesKmatCourantes && a->code_configurable > 0)
        for (const TLigneKmat* l : LignesKmatCourantes->LignesKmatTerminaux())
            if (l->Num_Arti == QString::number(a->code_configurable))
                r << l->Num_Carac;
    return r;
}

// The first row whose family has options, -1 when none has.
int RangeeAvecOptions(TfrmPrincipale& w)
{
    for (int r = 0; r < Rangees(w); ++r)
        if (const LigneGrille* l = Etendue(w)->Modele().Ligne(r); l && !Caracteristiques(l->article).isEmpty())
            return r;
    return -1;
}

// Each characteristic of the terminal's family that the project defaults is carried with the
// project's value, and the terminal carries nothing else.
void VerifieOptionsDuProjet(const TUnite* u, const TProjet* p)
{
    const QSet<QString> caracs = Caracteristiques(BaseTechCourante->GetArticleByIdFam(u->IdFam()));
    QSet<QString> portees;
    for (const TStructureOption* o : u->ListeOptionsTerminal()) {
        portees << o->NUM_CARAC;
        EXPECT_TRUE(caracs.contains(o->NUM_CARAC)) << o->NUM_CARAC.toStdString();
        bool duProjet = false;
        for (const TStructureOption* d : p->ListeOptionsTerminal())
            duProjet = duProjet || (d->NUM_CARAC == o->NUM_CARAC && d->ID_COND == o->ID_COND);
        EXPECT_TRUE(duProjet) << o->NUM_CARAC.toStdString() << " " << o->ID_COND.toStdString();
    }
    QSet<QString> attendues;
    for (const TStructureOption* d : p->ListeOptionsTerminal())
        if (caracs.contains(d->NUM_CARAC))
            attendues << d->NUM_CARAC;
    EXPECT_FALSE(attendues.isEmpty()) << "the project defaults some option of the family";
    EXPECT_EQ(portees, attendues);
}

// The line's dimensions, to tell two lines apart.
std::tuple<int, int, int, int> Dimensions(int idFam, const TBaseTerminalLigne* l)
{
    return {idFam, l->D_mm, l->L_mm, l->H_mm};
}

// The terminal clicked in the placement page's top view; true once it is the selected one.
bool SelectionneDansLeDessus(TfrmPrincipale& w, TUnite* u)
{
    auto* dessus = Sur<TVueScene2D>(w, 8, "lyDessus");
    if (!dessus)
        return false;
    const int forme = TScene2DQuilmo::GetUniteFmxSurLayoutAvecSonIndex(dessus->Vue(), u->NumUnite());
    EXPECT_GE(forme, 0);
    if (forme < 0)
        return false;
    const QPoint clic = dessus->Vue().Formes[forme].Rect.center().toPoint();
    QTest::mousePress(dessus->viewport(), Qt::LeftButton, {}, clic);
    QTest::mouseRelease(dessus->viewport(), Qt::LeftButton, {}, clic);
    return UniteCourante == u;
}

// Validated on page 11: the new terminals of the room, appended after the avant it had.
QList<TUnite*> Valide(TfrmPrincipale& w, TLocal* local, int avant)
{
    auto* valider = Sur<TImageBouton>(w, 11, "imgValider");
    EXPECT_TRUE(valider && valider->isVisible());
    if (valider)
        QTest::mouseClick(valider, Qt::LeftButton);
    EXPECT_EQ(w.PageEnCours(), 8);
    QList<TUnite*> nouvelles;
    for (int i = avant; i < local->ListeUnites().Count(); ++i)
        nouvelles << local->ListeUnites()[i];
    return nouvelles;
}

// Four terminals of the row's family and line, the flow shared, each at its own place, each with
// the project's default options.
void VerifieQuatre(const QList<TUnite*>& nouvelles, const std::tuple<int, int, int, int>& ligne, double debitTotal,
                   const TProjet* p)
{
    ASSERT_EQ(nouvelles.size(), 4);
    QSet<QString> places;
    for (const TUnite* u : nouvelles) {
        EXPECT_EQ(Dimensions(u->IdFam(), u->TerminalLigne()), ligne);
        EXPECT_DOUBLE_EQ(u->Hypotheses().pDebit, debitTotal / 4);
        places << QStringLiteral("%1 %2 %3").arg(u->Centre().X).arg(u->Centre().Y).arg(u->Centre().Z);
        VerifieOptionsDuProjet(u, p);
    }
    EXPECT_EQ(places.size(), 4);
}

// The example's rooms whose type has a proposal for a ceiling supply by an air handling unit.
QList<TLocal*> SallesAuPlafond(TProjet* p)
{
    QList<TLocal*> r;
    for (TBatiment* b : p->ListeBatiments())
        for (TLocal* l : b->ListeLocaux())
            if (SelectionSimpleCourante->FindScenario(l->TypeLocal(), 2, 1, 2))
                r << l;
    return r;
}

} // namespace

TEST(RouteMain, TerminalsAddedFromAProposalThenOneChangedAreKept)
{
    FenetreDemarree f;
    ASSERT_TRUE(f.Demarre());
    QString nomProjet;
    int batiment = -1, salle = -1, avant = 0, num = 0, place = -1;
    std::tuple<int, int, int, int> ligne, ligneChangee, ligneAjoutee;
    {
        TfrmPrincipale& w = *f.W;
        ChoisitLaFrance(w);
        TProjet* exemple = OuvreExemple(w);
        ASSERT_NE(exemple, nullptr);
        nomProjet = exemple->NomProjet();

        // A room and a ceiling supply proposal of its type whose rows qualify at 1200 m³/h.
        TLocal* local = nullptr;
        QString carte;
        for (TLocal* l : SallesAuPlafond(exemple)) {
            for (int k = 1; k <= 3 && !local; ++k) {
                ASSERT_TRUE(VersAjoutDeTerminaux(w, l));
                Criteres(w);
                if (!Sur(w, 9, QStringLiteral("lyRes%1").arg(k))->isVisible())
                    continue;
                const QString titre = Sur<QLabel>(w, 9, QStringLiteral("Text%1").arg(k))->text();
                QTest::mouseClick(Sur(w, 9, QStringLiteral("Image%1").arg(k)), Qt::LeftButton);
                ASSERT_EQ(w.PageEnCours(), 11);
                ASSERT_FALSE(SelectionCourante.FListeIdFam.isEmpty());
                EXPECT_EQ(GetLibelleFamille(SelectionCourante.FListeIdFam.first()), titre);
                if (DebitEtPlafond2x2(w, "1200") && RangeeAvecOptions(w) >= 0) {
                    local = l;
                    carte = QString::number(k);
                }
            }
            if (local)
                break;
        }
        ASSERT_NE(local, nullptr) << "a ceiling proposal of the example offers rows with options";
        batiment = exemple->ListeBatiments().IndexOf(local->Pere());
        salle = local->Pere()->ListeLocaux().IndexOf(local);
        EXPECT_EQ(Sur<QLabel>(w, 11, "lbTotalUnites")->text(), "4");
        avant = local->ListeUnites().Count();

        const int r = RangeeAvecOptions(w);
        {
            const LigneGrille* l = Etendue(w)->Modele().Ligne(r);
            ligne = Dimensions(l->article->id_fam, l->ligne.get());
        }
        CliqueRangee(w, r);
        const QList<TUnite*> nouvelles = Valide(w, local, avant);
        VerifieQuatre(nouvelles, ligne, 1200, exemple);
        ASSERT_EQ(nouvelles.size(), 4);

        // One of them changed from the placement page: its line is the one chosen on entry.
        TUnite* changee = nouvelles[1];
        num = changee->NumUnite();
        ASSERT_TRUE(SelectionneDansLeDessus(w, changee));
        QTest::mouseClick(Sur(w, 8, "imgActionUnite06"), Qt::LeftButton);
        ASSERT_EQ(w.PageEnCours(), 11);
        const int choisie = Etendue(w)->LigneChoisie();
        ASSERT_GE(choisie, 0) << "its line preselected";
        const QModelIndexList rangees = Grille(w)->selectionModel()->selectedRows();
        ASSERT_EQ(rangees.size(), 1);
        EXPECT_EQ(rangees[0].row(), choisie);
        EXPECT_EQ(Dimensions(Etendue(w)->Ligne()->article->id_fam, Etendue(w)->Ligne()->ligne.get()), ligne);
        int autre = -1;
        for (int i = 0; i < Rangees(w) && autre < 0; ++i)
            if (const LigneGrille* l = Etendue(w)->Modele().Ligne(i); Dimensions(l->article->id_fam, l->ligne.get()) != ligne)
                autre = i;
        ASSERT_GE(autre, 0) << "another line of the family qualifies";
        {
            const LigneGrille* l = Etendue(w)->Modele().Ligne(autre);
            ligneChangee = Dimensions(l->article->id_fam, l->ligne.get());
        }
        CliqueRangee(w, autre);
        EXPECT_EQ(Valide(w, local, avant + 4).size(), 0) << "nothing added";
        EXPECT_EQ(local->GetUniteWithNumUnite(num), changee);
        EXPECT_EQ(Dimensions(changee->IdFam(), changee->TerminalLigne()), ligneChangee);
        EXPECT_DOUBLE_EQ(changee->Hypotheses().pDebit, 300.0);
        VerifieOptionsDuProjet(changee, exemple);
        for (const TUnite* u : nouvelles)
            if (u != changee) {
                EXPECT_EQ(Dimensions(u->IdFam(), u->TerminalLigne()), ligne);
            }

        // Right after, terminals added again from the placement page are new ones.
        AjouteDepuisLePlacement(w);
        ASSERT_EQ(w.PageEnCours(), 9);
        Criteres(w);
        QTest::mouseClick(Sur(w, 9, "Image" + carte), Qt::LeftButton);
        ASSERT_EQ(w.PageEnCours(), 11);
        EXPECT_EQ(Etendue(w)->LigneChoisie(), -1);
        ASSERT_TRUE(DebitEtPlafond2x2(w, "1200")) << "the counts shown for new terminals";
        const int r2 = RangeeAvecOptions(w);
        ASSERT_GE(r2, 0);
        {
            const LigneGrille* l = Etendue(w)->Modele().Ligne(r2);
            ligneAjoutee = Dimensions(l->article->id_fam, l->ligne.get());
        }
        CliqueRangee(w, r2);
        VerifieQuatre(Valide(w, local, avant + 4), ligneAjoutee, 1200, exemple);
        EXPECT_EQ(local->ListeUnites().Count(), avant + 8);
        EXPECT_EQ(Dimensions(changee->IdFam(), changee->TerminalLigne()), ligneChangee) << "left alone";
        EXPECT_EQ(local->GetUniteWithNumUnite(num), changee);
        place = static_cast<int>(local->ListeUnites().IndexOf(changee));

        f.Dlg.Repond({mbYes});
        EXPECT_TRUE(w.close());
    }
    f.Ferme();

    // Started again: the eight terminals, the changed one with its new line.
    ASSERT_TRUE(f.Demarre());
    TProjet* repris = RouvreProjet(*f.W, nomProjet);
    ASSERT_NE(repris, nullptr);
    const TLocal* local = repris->ListeBatiments()[batiment]->ListeLocaux()[salle];
    ASSERT_EQ(local->ListeUnites().Count(), avant + 8);
    // Numbers are given again on reading: the changed terminal is found at its place.
    ASSERT_GE(place, 0);
    const TUnite* changee = local->ListeUnites()[place];
    EXPECT_EQ(Dimensions(changee->IdFam(), changee->TerminalLigne()), ligneChangee);
    for (int i = avant + 4; i < avant + 8; ++i) {
        const TUnite* u = local->ListeUnites()[i];
        EXPECT_EQ(Dimensions(u->IdFam(), u->TerminalLigne()), ligneAjoutee) << i;
        EXPECT_DOUBLE_EQ(u->Hypotheses().pDebit, 300.0) << i;
    }
    f.Dlg.Repond({mbYes});
    f.W->close();
}

TEST(RouteMain, TerminalsAddedFromTheCataloguePanelAreKept)
{
    FenetreDemarree f;
    ASSERT_TRUE(f.Demarre());
    QString nomProjet;
    int batiment = -1, salle = -1, avant = 0, famille = 0;
    std::tuple<int, int, int, int> ligne;
    {
        TfrmPrincipale& w = *f.W;
        ChoisitLaFrance(w);
        TProjet* exemple = OuvreExemple(w);
        ASSERT_NE(exemple, nullptr);
        nomProjet = exemple->NomProjet();
        TLocal* local = exemple->ListeBatiments()[0]->ListeLocaux()[0];
        batiment = 0;
        salle = 0;
        avant = local->ListeUnites().Count();

        // A product of the catalogue panel, ceiling supply, whose rows qualify at 1200 m³/h.
        bool trouve = false;
        for (int g = 0, n = 1; g < n && !trouve; ++g) {
            for (int c = 0, cartes = 1; c < cartes && !trouve; ++c) {
                ASSERT_TRUE(VersAjoutDeTerminaux(w, local));
                Criteres(w);
                if (QWidget* plus = Sur(w, 9, "lyBtPlusResultats"); plus->isVisible())
                    QTest::mouseClick(plus, Qt::LeftButton);
                auto* arbre = Sur<QTreeWidget>(w, 9, "TvSatin");
                n = arbre->topLevelItemCount();
                ASSERT_GT(n, 0);
                QTreeWidgetItem* groupe = arbre->topLevelItem(g);
                arbre->scrollToItem(groupe);
                QTest::mouseClick(arbre->viewport(), Qt::LeftButton, {}, arbre->visualItemRect(groupe).center());
                const QList<QWidget*> liste = Sur(w, 9, "lyListeUnites")->findChildren<QWidget*>(
                    QRegularExpression("^lyCard\\d+$"), Qt::FindDirectChildrenOnly);
                cartes = static_cast<int>(liste.size());
                if (c >= cartes)
                    break;
                QTest::mouseClick(Sur(w, 9, "lyCard" + Num(c)), Qt::LeftButton);
                ASSERT_EQ(w.PageEnCours(), 11);
                ASSERT_EQ(SelectionCourante.FListeIdFam.size(), 1);
                trouve = DebitEtPlafond2x2(w, "1200") && RangeeAvecOptions(w) >= 0;
            }
        }
        ASSERT_TRUE(trouve) << "a product of the catalogue panel offers ceiling rows with options";
        famille = SelectionCourante.FListeIdFam[0];
        const int r = RangeeAvecOptions(w);
        {
            const LigneGrille* l = Etendue(w)->Modele().Ligne(r);
            ligne = Dimensions(l->article->id_fam, l->ligne.get());
        }
        EXPECT_EQ(std::get<0>(ligne), famille);
        CliqueRangee(w, r);
        VerifieQuatre(Valide(w, local, avant), ligne, 1200, exemple);

        f.Dlg.Repond({mbYes});
        EXPECT_TRUE(w.close());
    }
    f.Ferme();

    ASSERT_TRUE(f.Demarre());
    TProjet* repris = RouvreProjet(*f.W, nomProjet);
    ASSERT_NE(repris, nullptr);
    const TLocal* local = repris->ListeBatiments()[batiment]->ListeLocaux()[salle];
    ASSERT_EQ(local->ListeUnites().Count(), avant + 4);
    for (int i = avant; i < avant + 4; ++i)
        EXPECT_EQ(Dimensions(local->ListeUnites()[i]->IdFam(), local->ListeUnites()[i]->TerminalLigne()), ligne) << i;
    f.Dlg.Repond({mbYes});
    f.W->close();
}
