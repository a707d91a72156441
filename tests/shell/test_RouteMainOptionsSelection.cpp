// The options road through the extended selection: in a new project, a default option of a ceiling
// family changed on the options page; that family chosen on the extended selection page for the
// project's room and validated: the terminals it makes carry the project's value, not the session's,
// and still do after a restart.
#include "GestesRoute.h"

#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseTech.h"
#include "model/TBatiment.h"
#include "model/TLignesKmat.h"
#include "model/TLocal.h"
#include "model/TOptionsTerminaux.h"
#include "model/TProjet.h"
#include "model/TSelection.h"
#include "model/TSession.h"
#include "model/TUnite.h"
#include "selection/TfrmOptionsTerminaux.h"
#include "shell/ControlesPage.h"
#include "shell/NumberEdit.h"
#include "shell/TImageBouton.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

// The options page's button of an option family, clicked as the user does.
bool CliqueFamille(TfrmPrincipale& w, int idFam)
{
    for (QPushButton* b : w.Page(19)->lyParent()->findChildren<QPushButton*>(QRegularExpression("^btFamille\\d\\d$")))
        if (Tag(b) == idFam) {
            QTest::mouseClick(b, Qt::LeftButton);
            return true;
        }
    return false;
}

// The catalogue's diffuser families whose kmat article has the characteristic.
QList<int> DiffuseursAvecCarac(const QString& numCarac)
{
    QList<int> r;
    for (const TLigneKmat* l : LignesKmatCourantes->LignesKmatTerminaux())
        if (l->Num_Carac == numCarac)
            if (TBaseArticle* a = BaseTechCourante->GetArticleByCodeConfigurable(l->Num_Arti.toInt()))
                if (dynamic_cast<const TBaseDiffuseur*>(a) && !r.contains(a->id_fam))
                    r << a->id_fam;
    return r;
}

bool PorteOption(const TUnite* u, const QString& numCarac, const QString& cond)
{
    for (const TStructureOption* o : u->ListeOptionsTerminal())
        if (o->NUM_CARAC == numCarac && o->ID_COND == cond)
            return true;
    return false;
}

} // namespace

TEST(RouteMain, TerminalsOfTheExtendedSelectionCarryTheProjectsDefaultOptions)
{
    FenetreDemarree f;
    ASSERT_TRUE(f.Demarre());
    QString nomProjet, numCarac, cond;
    int avant = 0, apres = 0;
    {
        TfrmPrincipale& w = *f.W;
        ChoisitLaFrance(w);
        auto* page = dynamic_cast<TfrmOptionsTerminaux*>(w.Page(19));
        ASSERT_NE(page, nullptr);
        Dans<TImageBouton>(w, "imgButton1")->click();
        Dans<TImageBouton>(w, "imgFondDefautNew")->click();
        TProjet* projet = ProjetCourant;
        ASSERT_NE(projet, nullptr);
        nomProjet = projet->NomProjet();
        ASSERT_GT(projet->ListeBatiments().Count(), 0);
        ASSERT_GT(projet->ListeBatiments()[0]->ListeLocaux().Count(), 0);
        TLocal* local = projet->ListeBatiments()[0]->ListeLocaux()[0];
        avant = local->ListeUnites().Count();

        // An option family's row of several values whose characteristic a ceiling diffuser has,
        // which the extended selection offers rows for at 300 m³/h.
        TOptionsParDefaut& od = page->OptionsParDefaut();
        int familleOptions = 0, famille = 0;
        TLigneOption* ligne = nullptr;
        QTableView* grille = nullptr;
        for (const TFamilleOptions& fam : od.Familles()) {
            w.AfficheForm(19, false);
            ASSERT_EQ(w.PageEnCours(), 19);
            ASSERT_TRUE(CliqueFamille(w, fam.id));
            for (int i = 0; i < od.Kmat().Count() && !famille; ++i) {
                ligne = od.Kmat().Ligne(i);
                if (!ligne->Visible || ligne->Items.size() < 2)
                    continue;
                for (int idFam : DiffuseursAvecCarac(ligne->NumCarac)) {
                    Propose(idFam);
                    BatimentCourant = local->Pere();
                    LocalCourant = local;
                    w.AfficheForm(11, false);
                    ASSERT_EQ(w.PageEnCours(), 11);
                    if (SelectionCourante.FHypotheses.ppose != 2)
                        continue;
                    Tape<NumberEdit>(w, "edDebit", "300");
                    grille = Dans<QTableView>(w, "sgSelectionSimple");
                    if (grille && grille->model() && grille->model()->rowCount() > 0) {
                        famille = idFam;
                        familleOptions = fam.id;
                        break;
                    }
                }
            }
            if (famille)
                break;
        }
        ASSERT_NE(famille, 0) << "a ceiling family of the demo catalogue with a choice of options";

        // Back on the options page: that family's row set to a value the session does not default to.
        w.AfficheForm(19, false);
        ASSERT_TRUE(CliqueFamille(w, familleOptions));
        auto* cb = Dans<QComboBox>(w, "cbOption" + Num(ligne->Numero));
        ASSERT_NE(cb, nullptr);
        ASSERT_TRUE(cb->isVisible());
        numCarac = ligne->NumCarac;
        QString parDefaut;
        for (const TStructureOption* o : SessionCourante->ListeOptionsTerminal())
            if (o->NUM_CARAC == numCarac)
                parDefaut = o->ID_COND;
        int autre = -1;
        for (size_t i = 0; i < ligne->Items.size() && autre < 0; ++i)
            if (ligne->Items[i].Ligne->Id_Cond != parDefaut)
                autre = static_cast<int>(i);
        ASSERT_GE(autre, 0);
        cb->setCurrentIndex(autre);
        Q_EMIT cb->activated(autre);
        cond = ligne->Items[static_cast<size_t>(autre)].Ligne->Id_Cond;

        // The extended selection makes the terminals.
        Propose(famille);
        w.AfficheForm(11, false);
        ASSERT_EQ(w.PageEnCours(), 11);
        Tape<NumberEdit>(w, "edDebit", "300");
        grille = Dans<QTableView>(w, "sgSelectionSimple");
        ASSERT_TRUE(grille && grille->model() && grille->model()->rowCount() > 0);
        // A row is chosen by a click only.
        QTest::mouseClick(grille->viewport(), Qt::LeftButton, {}, grille->visualRect(grille->model()->index(0, 1)).center());
        auto* valider = Dans<TImageBouton>(w, "imgValider");
        ASSERT_TRUE(valider->isVisible());
        valider->click();
        EXPECT_EQ(w.PageEnCours(), 8);
        apres = local->ListeUnites().Count();
        ASSERT_GT(apres, avant);
        for (int i = avant; i < apres; ++i) {
            EXPECT_EQ(local->ListeUnites()[i]->IdFam(), famille);
            EXPECT_TRUE(PorteOption(local->ListeUnites()[i], numCarac, cond)) << i;
        }

        f.Dlg.Repond({mbYes});
        EXPECT_TRUE(w.close());
    }
    f.Ferme();

    // Started again: the project file kept the value on each terminal.
    ASSERT_TRUE(f.Demarre());
    TProjet* repris = RouvreProjet(*f.W, nomProjet);
    ASSERT_NE(repris, nullptr);
    const TLocal* local = repris->ListeBatiments()[0]->ListeLocaux()[0];
    ASSERT_EQ(local->ListeUnites().Count(), apres);
    for (int i = avant; i < apres; ++i)
        EXPECT_TRUE(PorteOption(local->ListeUnites()[i], numCarac, cond)) << i;
    f.Dlg.Repond({mbYes});
    f.W->close();
}
