// The options road: after the real start-up the session's default lists hold
// one option per row; a new project's default tab, a value changed, a terminal
// made afterwards carries it; the example project's terminals on cards, all
// selected, a plenum box and its option given to some of them, the program
// closed and started again: the project file kept them.
#include "GestesRoute.h"

#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBasePlenum.h"
#include "catalogue/TBaseTech.h"
#include "common/Construit.h"
#include "editing/TfrmOuvrir.h"
#include "model/TBatiment.h"
#include "model/TLignesKmat.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TUnite.h"
#include "selection/TfrmOptionsTerminaux.h"
#include "shell/THoteModal.h"
#include "shell/TImageBouton.h"
#include "shell/TfrmChargement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace
{

QStringList Caracs(const TObjectList<TStructureOption>& l)
{
    QStringList t;
    for (const TStructureOption* o : l)
        t << o->NUM_CARAC;
    t.sort();
    return t;
}

QStringList Caracs(TGrilleOptions& g)
{
    QStringList t;
    for (int i = 0; i < g.Count(); ++i)
        t << g.Ligne(i)->NumCarac;
    t.sort();
    return t;
}

// The family of the first article of the terminal table that has this
// characteristic.
int FamilleAvecCarac(const QString& numCarac)
{
    for (const TLigneKmat* l : LignesKmatCourantes->LignesKmatTerminaux())
        if (l->Num_Carac == numCarac)
            if (TBaseArticle* a = BaseTechCourante->GetArticleByCodeConfigurable(l->Num_Arti.toInt()))
                return a->id_fam;
    return 0;
}

bool AccepteUnPlenum(const TUnite* u)
{
    const auto* d = dynamic_cast<const TBaseDiffuseur*>(BaseTechCourante->GetArticleByIdFam(u->IdFam()));
    if (!d)
        return false;
    for (const TBaseAccessoire* a : d->Accessoires)
        if (dynamic_cast<const TBaseAccPlenum*>(a) &&
            dynamic_cast<TBasePlenum*>(BaseTechCourante->GetArticleByIdFam(a->id_fam)))
            return true;
    return false;
}

std::vector<TUnite*> Terminaux(TProjet* p)
{
    std::vector<TUnite*> t;
    for (TBatiment* b : p->ListeBatiments())
        for (TLocal* l : b->ListeLocaux())
            for (TUnite* u : l->ListeUnites())
                t.push_back(u);
    return t;
}

} // namespace

TEST(RouteMain, OptionsByDefaultAndByTerminalKeptInTheProjectFile)
{
    FenetreDemarree f;
    ASSERT_TRUE(f.Demarre());
    QString plenumChoisi, numCaracPlenum, condPlenum;
    int nbModifies = 0;
    int famille = 0;
    {
        TfrmPrincipale& w = *f.W;
        ChoisitLaFrance(w);
        auto* page = dynamic_cast<TfrmOptionsTerminaux*>(w.Page(19));
        ASSERT_NE(page, nullptr);

        // The real start-up recorded one option per default row.
        TOptionsParDefaut& od = page->OptionsParDefaut();
        ASSERT_GT(od.Kmat().Count(), 3);
        EXPECT_EQ(Caracs(SessionCourante->ListeOptionsTerminal()), Caracs(od.Kmat()));
        EXPECT_EQ(Caracs(SessionCourante->ListeOptionsAccessoire()), Caracs(od.Accessoires()));
        EXPECT_FALSE(Caracs(od.Kmat()).contains(QString())) << "no row without characteristic";

        // A new project: only the default tab.
        Dans<TImageBouton>(w, "imgButton1")->click();
        Dans<TImageBouton>(w, "imgFondDefautNew")->click();
        TProjet* projet = ProjetCourant;
        ASSERT_NE(projet, nullptr);
        w.AfficheForm(19, false);
        ASSERT_EQ(w.PageEnCours(), 19);
        EXPECT_FALSE(Dans<QPushButton>(w, "btOptionsParDefaut")->isHidden());
        EXPECT_TRUE(Dans<QPushButton>(w, "btListeTerminaux")->isHidden());
        EXPECT_EQ(Dans<QStackedWidget>(w, "tcOptions")->currentWidget()->objectName(), "tbOptionsParDefaut");
        EXPECT_LE(page->lyParent()->minimumSizeHint().width(), 990);

        // The first shown row with a choice: another value, saved into the project
        // at once.
        TLigneOption* ligne = nullptr;
        for (int i = 0; i < od.Kmat().Count() && !ligne; ++i)
            if (od.Kmat().Ligne(i)->Visible && od.Kmat().Ligne(i)->Items.size() > 1)
                ligne = od.Kmat().Ligne(i);
        ASSERT_NE(ligne, nullptr);
        auto* cb = Dans<QComboBox>(w, "cbOption" + Num(ligne->Numero));
        ASSERT_NE(cb, nullptr);
        EXPECT_TRUE(cb->isVisible());
        const int autre = cb->currentIndex() == 0 ? 1 : 0;
        cb->setCurrentIndex(autre);
        Q_EMIT cb->activated(autre);
        const QString cond = ligne->Items[static_cast<size_t>(autre)].Ligne->Id_Cond;
        bool trouve = false;
        for (const TStructureOption* o : projet->ListeOptionsTerminal())
            trouve = trouve || (o->NUM_CARAC == ligne->NumCarac && o->ID_COND == cond);
        EXPECT_TRUE(trouve);
        // the session's defaults stay as recorded
        for (const TStructureOption* o : SessionCourante->ListeOptionsTerminal()) {
            if (o->NUM_CARAC == ligne->NumCarac) {
                EXPECT_NE(o->ID_COND, cond);
            }
        }

        // A terminal made in this project afterwards carries the value.
        TLocal* l = Construit::LocalSeul(*projet);
        TUnite* u = Construit::Unite(*l, FamilleAvecCarac(ligne->NumCarac));
        u->SetOptionsParDefautFromProjet();
        trouve = false;
        for (const TStructureOption* o : u->ListeOptionsTerminal())
            trouve = trouve || (o->NUM_CARAC == ligne->NumCarac && o->ID_COND == cond);
        EXPECT_TRUE(trouve);
        l->ListeUnites().Remove(u);

        // The example project: only the per-terminal tab, a card per terminal.
        TProjet* exemple = OuvreExemple(w);
        ASSERT_NE(exemple, nullptr);
        const std::vector<TUnite*> terminaux = Terminaux(exemple);
        ASSERT_GE(terminaux.size(), 11u);
        for (TUnite* t : terminaux)
            t->SetSelected(false);
        w.AfficheForm(19, false);
        EXPECT_TRUE(Dans<QPushButton>(w, "btOptionsParDefaut")->isHidden());
        EXPECT_EQ(Dans<QStackedWidget>(w, "tcOptions")->currentWidget()->objectName(), "tbListeDesTerminaux");
        EXPECT_NE(Dans<QWidget>(w, "lyCardUnite10"), nullptr);
        EXPECT_EQ(w.findChild<QWidget*>("lyCardUnite" + Num(static_cast<int>(terminaux.size()))), nullptr);
        EXPECT_TRUE(Dans<QWidget>(w, "lyModifications")->isHidden());
        EXPECT_LE(page->lyParent()->minimumSizeHint().width(), 990);

        // Select all, then none again.
        QWidget* tous = Dans<QWidget>(w, "lySelectionnerTous");
        QTest::mouseClick(tous, Qt::LeftButton);
        EXPECT_TRUE(Dans<QCheckBox>(w, "cbSelectionnerTous")->isChecked());
        EXPECT_EQ(Dans<QLabel>(w, "lbNbUnitesSelectionnees")->text(), QString::number(terminaux.size()));
        EXPECT_FALSE(Dans<QWidget>(w, "lyModifications")->isHidden());
        for (TUnite* t : terminaux)
            EXPECT_TRUE(t->Selected());
        QTest::mouseClick(tous, Qt::LeftButton);
        EXPECT_EQ(Dans<QLabel>(w, "lbNbUnitesSelectionnees")->text(), "0");

        // The cards of the terminals of one family that takes a plenum box.
        for (TUnite* t : terminaux)
            if (!famille && AccepteUnPlenum(t))
                famille = t->IdFam();
        ASSERT_GT(famille, 0);
        for (size_t i = 0; i < terminaux.size(); ++i)
            if (terminaux[i]->IdFam() == famille) {
                QTest::mouseClick(Dans<QWidget>(w, "lyCardUnite" + Num(static_cast<int>(i))), Qt::LeftButton);
                ++nbModifies;
            }
        EXPECT_EQ(Dans<QLabel>(w, "lbNbUnitesSelectionnees")->text(), QString::number(nbModifies));
        auto* btPlenum = Dans<QPushButton>(w, "btPlenum");
        ASSERT_FALSE(btPlenum->isHidden());
        QTest::mouseClick(btPlenum, Qt::LeftButton);
        auto* cbPlenum = Dans<QComboBox>(w, "cbPlenum");
        ASSERT_GT(cbPlenum->count(), 0);
        cbPlenum->setCurrentIndex(0);
        Q_EMIT cbPlenum->activated(0);
        EXPECT_TRUE(Dans<QCheckBox>(w, "checkPlenum")->isChecked());
        TAccessoirePanneau& acc = page->Panneau().Accessoire(TGenreAccessoire::Plenum);
        plenumChoisi = QString::number(acc.ArticleChoisi()->id_fam);
        ASSERT_GT(acc.Options.Count(), 0) << "the demo plenum has options";
        auto* cbOpt = Dans<QComboBox>(w, "cbOptionPlenum00");
        ASSERT_NE(cbOpt, nullptr);
        const int dernier = cbOpt->count() - 1;
        cbOpt->setCurrentIndex(dernier);
        Q_EMIT cbOpt->activated(dernier);
        numCaracPlenum = acc.Options.LigneParNumero(0)->NumCarac;
        condPlenum = acc.Options.LigneParNumero(0)->Items[static_cast<size_t>(dernier)].Ligne->Id_Cond;
        const int demandes = f.Dlg.Demandes().size();
        QTest::mouseClick(Dans<QPushButton>(w, "lyModifier"), Qt::LeftButton);
        EXPECT_EQ(f.Dlg.Demandes().size(), demandes + 1) << "modifications done, said";

        // The last terminal, of another family, deleted: page 19 again with one card less.
        ASSERT_NE(terminaux.back()->IdFam(), famille);
        QTest::mouseClick(tous, Qt::LeftButton); // all
        QTest::mouseClick(tous, Qt::LeftButton); // none
        QTest::mouseClick(Dans<QWidget>(w, "lyCardUnite" + Num(static_cast<int>(terminaux.size()) - 1)), Qt::LeftButton);
        QTest::mouseClick(Dans<QPushButton>(w, "lySupprimer"), Qt::LeftButton);
        Dans<QPushButton>(w, "btSupprimerOui")->click();
        EXPECT_EQ(exemple->CombienDeTerminauxDansLeProjet(), static_cast<int>(terminaux.size()) - 1);
        EXPECT_EQ(w.PageEnCours(), 19);
        EXPECT_NE(w.findChild<QWidget*>("lyCardUnite" + Num(static_cast<int>(terminaux.size()) - 2)), nullptr);
        EXPECT_EQ(w.findChild<QWidget*>("lyCardUnite" + Num(static_cast<int>(terminaux.size()) - 1)), nullptr);

        // Leaving the page frees the cards; the selection stays on the terminals.
        w.AfficheForm(1, false);
        EXPECT_EQ(w.findChild<QWidget*>("lyCardUnite00"), nullptr);
        f.Dlg.Repond({mbYes});
        EXPECT_TRUE(w.close());
    }
    f.Ferme();

    ASSERT_TRUE(f.Demarre());
    TfrmPrincipale& w = *f.W;
    TProjet* exemple = SessionCourante->ListeProjets().Last();
    w.AfficheForm(3, false);
    ASSERT_TRUE(OuvreCarte(w, exemple));
    int avecPlenum = 0;
    for (TUnite* u : Terminaux(exemple))
        for (const TStructureAccessoire* a : u->ListeAccessoires())
            if (u->IdFam() == famille)
                if (a->IdFam == plenumChoisi && a->Checked)
                    for (const TStructureOption* o : a->ListeOptionsAccessoire)
                        if (o->NUM_CARAC == numCaracPlenum && o->ID_COND == condPlenum) {
                            ++avecPlenum;
                            break;
                        }
    EXPECT_EQ(avecPlenum, nbModifies);
    f.Dlg.Repond({mbYes});
    EXPECT_TRUE(w.close());
}

// Ticking select-all brings the delete button under the row; the row stays where it was, so that a
// second click at the same point unticks every card and asks nothing.
TEST(RouteMain, SelectAllStaysUnderTheMouseWhenTheDeleteButtonComes)
{
    FenetreDemarree f;
    ASSERT_TRUE(f.Demarre());
    TfrmPrincipale& w = *f.W;
    ChoisitLaFrance(w);
    TProjet* exemple = OuvreExemple(w);
    ASSERT_NE(exemple, nullptr);
    const std::vector<TUnite*> terminaux = Terminaux(exemple);
    ASSERT_GE(terminaux.size(), 2u);
    for (TUnite* t : terminaux)
        t->SetSelected(false);
    w.AfficheForm(19, false);
    ASSERT_EQ(w.PageEnCours(), 19);
    QWidget* page = w.Page(19)->lyParent();
    QWidget* tous = Dans<QWidget>(page, "lySelectionnerTous");
    auto* coche = Dans<QCheckBox>(page, "cbSelectionnerTous");
    auto* supprimer = Dans<QPushButton>(page, "lySupprimer");
    auto place = [&] {
        QTest::qWait(20); // the layouts
        return QRect(tous->mapTo(&w, QPoint(0, 0)), tous->size());
    };
    const QRect avant = place();
    ASSERT_TRUE(supprimer->isHidden());
    // Where the user clicks: the row's text, at its middle.
    auto* texte = Dans<QLabel>(page, "lbSelectionnerTous");
    const QPoint point = texte->mapTo(&w, texte->rect().center());
    auto clique = [&] {
        QWidget* cible = w.childAt(point);
        ASSERT_NE(cible, nullptr);
        QTest::mouseClick(cible, Qt::LeftButton, {}, cible->mapFrom(&w, point));
    };

    clique();
    EXPECT_TRUE(coche->isChecked());
    for (TUnite* t : terminaux)
        EXPECT_TRUE(t->Selected());
    EXPECT_FALSE(supprimer->isHidden());
    EXPECT_EQ(place(), avant) << "the row stays under the mouse";

    clique();
    EXPECT_FALSE(coche->isChecked());
    for (TUnite* t : terminaux)
        EXPECT_FALSE(t->Selected());
    EXPECT_EQ(place(), avant);
    EXPECT_EQ(w.HoteModal()->PanneauCourant(), nullptr) << "no delete question";
    EXPECT_FALSE(Dans<QPushButton>(w, "btSupprimerOui")->isVisible());
    EXPECT_EQ(exemple->CombienDeTerminauxDansLeProjet(), static_cast<int>(terminaux.size()));
    f.Dlg.Repond({mbYes});
    EXPECT_TRUE(w.close());
}

// A label table missing from the resource folder: a line of the one loading report, and the default
// rows, which then have no value to offer, record nothing.
TEST(RouteMain, AMissingLabelTableIsANoteOfTheLoadingReport)
{
    QTemporaryDir d;
    ASSERT_TRUE(CopieRessource(d.path(), [](const QString& rel) { return QFileInfo(rel).fileName() != "LibellesCond.csv"; }));
    FenetreDemarree f(d.path() + "/");
    ASSERT_TRUE(f.Demarre());
    auto* chargement = dynamic_cast<TfrmChargement*>(f.W->Page(0));
    ASSERT_NE(chargement, nullptr);
    EXPECT_TRUE(chargement->RapportErreurs().contains("LibellesCond.csv")) << chargement->RapportErreurs().toStdString();
    EXPECT_TRUE(SessionCourante->ListeOptionsTerminal().IsEmpty());
}
