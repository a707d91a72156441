// The options page offscreen over the option fixture: its widgets mirror the rows kept by number,
// a user's change reaches the project, and a row the selected terminals disagree on stays without
// selection until the user picks a value.

#include "common/Construit.h"
#include "common/ControleNomme.h"
#include "model/MessagesTraduits.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TUnite.h"
#include "model/test_OptionsFixture.h"
#include "selection/TfrmOptionsTerminaux.h"
#include "shell/ControlesPage.h"
#include "shell/Dialogues.h"
#include "shell/VerificationAjustement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

// The fixture tables copied, with eight more finish characteristics of article 700 (rows 4 to 11).
QString TablesAvecDouzeLignes(const QTemporaryDir& d)
{
    const QDir source = QFileInfo(FixturePath("model/options/kmatTerminaux.csv")).absoluteDir();
    for (const QString& f : source.entryList(QDir::Files))
        QFile::copy(source.filePath(f), d.filePath(f));
    QFile t(d.filePath("kmatTerminaux.csv"));
    EXPECT_TRUE(t.open(QIODevice::Append));
    for (int k = 0; k < 8; ++k)
        t.write(QStringLiteral("700;DIF;%1;Z_FINITION;;x;F1;x;\n").arg(100 + k).toUtf8());
    return d.path() + "/";
}

void Ajoute(TObjectList<TStructureOption>& liste, const QString& num, const QString& id)
{
    auto* o = new TStructureOption;
    o->NUM_CARAC = num;
    o->ID_COND = id;
    liste.Add(o);
}

} // namespace

TEST(PageOptions, DefaultRowsFoundByNumberAndAChangeSavedIntoTheProject)
{
    QTemporaryDir d;
    CatalogueOptions o(1, TablesAvecDouzeLignes(d));
    TfrmOptionsTerminaux page;
    page.AfficheToutesLesOptions();
    page.SaveOptionsParDefaut();
    QWidget* p = page.lyParent();
    // numbered by two digits, the removed row 2 has no widget
    EXPECT_NE(p->findChild<QWidget*>("lyOption09"), nullptr);
    EXPECT_NE(p->findChild<QWidget*>("lyOption10"), nullptr);
    EXPECT_EQ(p->findChild<QWidget*>("lyOption02"), nullptr);
    EXPECT_EQ(p->findChild<QWidget*>("lyOption012"), nullptr);
    auto* obligatoire = Dans<QCheckBox>(p, "checkOption01");
    EXPECT_TRUE(obligatoire->isChecked());
    EXPECT_FALSE(obligatoire->isEnabled());
    EXPECT_EQ(Dans<QLabel>(p, "lbOption00")->text(), "Finition");
    EXPECT_EQ(Dans<QComboBox>(p, "cbOption00")->currentText(), "Gris");
    // row 3 is of family 200 only: no widget until its family is shown; accessory rows never have one
    EXPECT_EQ(p->findChild<QWidget*>("lyOption03"), nullptr);
    EXPECT_EQ(p->findChild<QWidget*>("lyAccessoire00"), nullptr);
    page.FamilleClick(200);
    EXPECT_FALSE(Dans<QWidget>(p, "lyOption03")->isHidden());
    // recorded at the end of loading: the hidden row's first item is now shown selected
    EXPECT_EQ(Dans<QComboBox>(p, "cbOption03")->currentIndex(), 0);
    EXPECT_FALSE(Dans<QWidget>(p, "lyOption00")->isHidden());
    page.FamilleClick(100);
    EXPECT_TRUE(Dans<QWidget>(p, "lyOption03")->isHidden());
    EXPECT_EQ(o.session.ListeOptionsTerminal().Count(), page.OptionsParDefaut().Kmat().Count());

    TProjet projet(nullptr);
    CopieListeOptions(projet.ListeOptionsTerminal(), o.session.ListeOptionsTerminal());
    ProjetCourant = &projet;
    page.AfficheTab(1);
    auto* cb = Dans<QComboBox>(p, "cbOption00");
    cb->setCurrentIndex(0);
    Q_EMIT cb->activated(0);
    QStringList t;
    for (const TStructureOption* x : projet.ListeOptionsTerminal())
        if (x->NUM_CARAC == "10")
            t << x->ID_COND;
    EXPECT_EQ(t, QStringList({"F1"}));
    ProjetCourant = nullptr;
}

TEST(PageOptions, ARowTheTerminalsDisagreeOnKeepsTheirValues)
{
    CatalogueOptions o;
    DialoguesEnregistres dlg;
    TProjet projet(nullptr);
    TLocal* local = Construit::LocalSeul(projet);
    TUnite* u[2];
    const char* conds[] = {"F1", "F2"};
    for (int i = 0; i < 2; ++i) {
        u[i] = Construit::Unite(*local, 1);
        auto ligne = std::make_unique<TBaseTerminalLigne>();
        ligne->indicateurs = std::make_unique<TBaseTerminalLigneIndicateurs>();
        ligne->indicateurs->calculok = true;
        u[i]->SetTerminalLigne(std::move(ligne));
        Ajoute(u[i]->ListeOptionsTerminal(), "10", conds[i]);
    }
    ProjetCourant = &projet;
    TfrmOptionsTerminaux page;
    page.InitForm();
    QWidget* p = page.lyParent();
    EXPECT_TRUE(Dans<QWidget>(p, "lyModifications")->isHidden());
    EXPECT_EQ(Dans<QLabel>(p, "lbNbUnitesSelectionnees")->text(), "0");
    page.SelectionnerTousClick();
    EXPECT_FALSE(Dans<QWidget>(p, "lyModifications")->isHidden());
    EXPECT_EQ(Dans<QLabel>(p, "lbNbUnitesSelectionnees")->text(), "2");

    const int numero = page.Panneau().Selection().TrouveLigneParNumCarac("10")->Numero;
    auto* cb = Dans<QComboBox>(p, NomControle("cbOptionSelection", numero));
    EXPECT_EQ(cb->currentIndex(), -1);
    // the user ticks the row's box only
    QTest::mouseClick(Dans<QCheckBox>(p, NomControle("checkOptionSelection", numero)), Qt::LeftButton);
    page.ModifierSelectionClick();
    ASSERT_EQ(dlg.Demandes().size(), 1);
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(u[i]->ListeOptionsTerminal().Count(), 1);
        EXPECT_EQ(u[i]->ListeOptionsTerminal()[0]->ID_COND, conds[i]);
    }

    // one card turned red: Modify refused with a warning that does not wait, nothing changed
    page.Panneau().Selection().TrouveLigneParNumCarac("10")->Selection = 0;
    u[1]->TerminalLigne()->indicateurs->calculok = false;
    page.ModifierSelectionClick();
    ASSERT_EQ(dlg.Demandes().size(), 2);
    EXPECT_EQ(u[1]->ListeOptionsTerminal()[0]->ID_COND, "F2");
    EXPECT_EQ(u[0]->ListeOptionsTerminal()[0]->ID_COND, "F1");
    ProjetCourant = nullptr;
}

// The modification panel fades in with the first selected terminal and out with the last; a click
// during a fade turns it round from the opacity it had, and the panel ends shown.
TEST(PageOptions, ThePanelFadesInWithASelectionAndOutWithout)
{
    CatalogueOptions o;
    DialoguesEnregistres dlg;
    TProjet projet(nullptr);
    TLocal* local = Construit::LocalSeul(projet);
    for (int i = 0; i < 2; ++i)
        Construit::Unite(*local, 1);
    ProjetCourant = &projet;
    TfrmOptionsTerminaux page;
    page.InitForm();
    auto* panneau = Dans<QWidget>(page.lyParent(), "lyModifications");
    auto opacite = [panneau] {
        auto* e = qobject_cast<QGraphicsOpacityEffect*>(panneau->graphicsEffect());
        return e ? e->opacity() : (panneau->isHidden() ? 0.0 : 1.0);
    };
    ASSERT_TRUE(panneau->isHidden());

    page.CarteClick(0);
    EXPECT_FALSE(panneau->isHidden());
    EXPECT_LT(opacite(), 0.5) << "it fades in";
    ASSERT_TRUE(QTest::qWaitFor([&] { return panneau->graphicsEffect() == nullptr; }, 2000));
    EXPECT_FALSE(panneau->isHidden());

    page.CarteClick(1); // a second terminal: no new fade
    EXPECT_EQ(panneau->graphicsEffect(), nullptr);

    page.SelectionnerTousClick(); // all were selected: none left
    EXPECT_FALSE(panneau->isHidden()) << "shown while it fades out";
    EXPECT_GT(opacite(), 0.5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panneau->isHidden(); }, 2000));

    page.CarteClick(0);
    QTest::qWait(30);
    const double milieu = opacite();
    page.CarteClick(0); // gone again half-way in
    EXPECT_NEAR(opacite(), milieu, 0.2) << "turned round from where it was";
    page.CarteClick(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panneau->graphicsEffect() == nullptr; }, 2000));
    EXPECT_FALSE(panneau->isHidden());
    EXPECT_EQ(Dans<QLabel>(page.lyParent(), "lbNbUnitesSelectionnees")->text(), "1");
    ProjetCourant = nullptr;
}

// Leaving the page (the router's call) forgets the selected terminals with their cards: a room
// deleted elsewhere before the page shows again leaves nothing of it in the panel.
TEST(PageOptions, LeavingThePageForgetsTheSelectedTerminals)
{
    CatalogueOptions o;
    DialoguesEnregistres dlg;
    TProjet projet(nullptr);
    TLocal* local = Construit::LocalSeul(projet);
    for (int i = 0; i < 2; ++i)
        Construit::Unite(*local, 1);
    ProjetCourant = &projet;
    TfrmOptionsTerminaux page;
    page.InitForm();
    page.CarteClick(1);
    ASSERT_EQ(page.Panneau().NombreSelectionnes(), 1);
    page.ClearCardsListeUnites();
    EXPECT_TRUE(page.Panneau().Unites().empty());
    EXPECT_EQ(page.Panneau().NombreSelectionnes(), 0);
    // Shown again, it finds the selection in the project as it is then.
    page.InitForm();
    EXPECT_EQ(page.Panneau().Unites(), std::vector<TUnite*>{local->ListeUnites()[1]});
    ProjetCourant = nullptr;
}

// Beside the project tree the page has 990 pixels: the family column (150) and the grids (820, rows
// in cells of 240 by 45, three a line) fit in it with the page's margins, nothing cut or scrolled.
TEST(PageOptions, TheDefaultTabFitsBesideTheTree)
{
    QTemporaryDir d;
    CatalogueOptions o(1, TablesAvecDouzeLignes(d));
    TfrmOptionsTerminaux page;
    page.AfficheToutesLesOptions();
    QWidget* p = page.lyParent();
    page.resize(990, 700);
    page.show();
    page.AfficheTab(1);
    page.FamilleClick(100);
    QCoreApplication::processEvents();
    auto* familles = Dans<QWidget>(p, "sbFamilles");
    auto* grilles = Dans<QWidget>(p, "sbOptions");
    EXPECT_EQ(familles->width(), 150);
    EXPECT_EQ(grilles->width(), 820);
    const QRect r(grilles->mapTo(p, QPoint(0, 0)), grilles->size());
    EXPECT_EQ(familles->mapTo(p, QPoint(0, 0)).x(), 10);
    EXPECT_EQ(r.left(), 160);
    EXPECT_LE(r.right(), 990 - 10);
    auto* kmat = Dans<QWidget>(p, "lyKmat");
    QList<int> gauches;
    for (QWidget* w : kmat->findChildren<QWidget*>(QRegularExpression("^lyOption\\d\\d$"), Qt::FindDirectChildrenOnly))
        if (!w->isHidden()) {
            EXPECT_EQ(w->size(), QSize(240, 45)) << w->objectName().toStdString();
            EXPECT_LE(kmat->mapTo(grilles, w->geometry().topRight()).x(), grilles->width());
            if (!gauches.contains(w->x()))
                gauches << w->x();
        }
    std::sort(gauches.begin(), gauches.end());
    EXPECT_EQ(gauches, (QList<int>{0, 240, 480}));
    // the family names are broken into lines that fit their buttons, and keep every word
    const auto boutons = p->findChildren<QPushButton*>(QRegularExpression("^btFamille\\d\\d$"));
    ASSERT_FALSE(boutons.isEmpty());
    for (QPushButton* b : boutons) {
        for (const QString& ligne : b->text().split('\n'))
            EXPECT_LE(b->fontMetrics().horizontalAdvance(ligne), b->width() - 10) << ligne.toStdString();
        EXPECT_EQ(b->text().split(QRegularExpression("\\s+")), b->toolTip().split(' ', Qt::SkipEmptyParts));
    }
}

// A card: the size at the right of the name's line, at its own width and never cut; the flow
// under the name, 140 wide or more, whole, however large; only the name gives way. Nothing on a
// card overflows.
TEST(PageOptions, ACardHoldsItsTextsInTheirPlaces)
{
    CatalogueOptions o;
    TProjet projet(nullptr);
    TLocal* local = Construit::LocalSeul(projet);
    TUnite* court = Construit::Unite(*local, 1);
    court->Hypotheses().psens_air = 1;
    court->Hypotheses().pDebit = 225;
    TUnite* long_ = Construit::Unite(*local, 1);
    long_->Hypotheses().psens_air = 8;
    long_->Hypotheses().pDebit = 123456789.0;
    ProjetCourant = &projet;
    TfrmOptionsTerminaux page;
    page.resize(990, 700);
    page.show();
    page.InitForm();
    QCoreApplication::processEvents();
    QWidget* p = page.lyParent();
    auto* nom = Dans<QLabel>(p, "lbNomUnite00");
    auto* dim = Dans<QLabel>(p, "lbDimUnite00");
    auto* debit = Dans<QLabel>(p, "lbInfoDebit00");
    ASSERT_TRUE(nom && dim && debit);
    EXPECT_GE(dim->width(), dim->fontMetrics().horizontalAdvance(dim->text()));
    EXPECT_EQ(dim->text(), TexteDimensionsCarte(*court));
    EXPECT_EQ(dim->contentsMargins().left(), 5);
    EXPECT_EQ(dim->mapTo(p, QPoint(0, 0)).y(), nom->mapTo(p, QPoint(0, 0)).y());
    EXPECT_EQ(dim->mapTo(p, QPoint(0, 0)).x(), nom->mapTo(p, QPoint(nom->width(), 0)).x());
    EXPECT_GE(debit->width(), 140);
    EXPECT_GE(debit->mapTo(p, QPoint(0, 0)).y(), nom->mapTo(p, QPoint(0, nom->height())).y());
    EXPECT_EQ(debit->text(), TexteDebitCarte(*court));

    auto* debitLong = Dans<QLabel>(p, "lbInfoDebit01");
    ASSERT_NE(debitLong, nullptr);
    EXPECT_EQ(debitLong->text(), TexteDebitCarte(*long_));
    EXPECT_GE(debitLong->width(), debitLong->fontMetrics().horizontalAdvance(debitLong->text()));
    for (const TMalAjuste& m : ControlesMalAjustes(p))
        EXPECT_FALSE(m.cle.contains(QStringLiteral("Unite"))) << m.Ligne(19).toStdString();
    ProjetCourant = nullptr;
}

// A card takes the clicks on its box and its texts alike, and its name keeps the mouse's hover, so
// that a name cut to the card shows whole in its tool tip.
TEST(PageOptions, ACardsBoxAndNameSelectItAndTheNameShowsItsTip)
{
    CatalogueOptions o;
    TProjet projet(nullptr);
    TLocal* local = Construit::LocalSeul(projet);
    Construit::Unite(*local, 1);
    ProjetCourant = &projet;
    TfrmOptionsTerminaux page;
    page.resize(990, 700);
    page.show();
    page.InitForm();
    QCoreApplication::processEvents();
    QWidget* p = page.lyParent();
    auto* nom = Dans<QLabel>(p, "lbNomUnite00");
    auto* boite = Dans<QCheckBox>(p, "cbSelectUnite00");
    ASSERT_TRUE(nom && boite);
    const QPoint centreNom = nom->mapTo(&page, nom->rect().center());
    EXPECT_EQ(page.childAt(centreNom), nom) << "the mouse finds the name";

    // A click goes to the widget the mouse finds there, and on to its parents while they ignore it.
    auto clique = [&page](const QPoint& pos) {
        QWidget* cible = page.childAt(pos);
        ASSERT_NE(cible, nullptr);
        QTest::mouseClick(cible, Qt::LeftButton, {}, cible->mapFrom(&page, pos));
    };
    clique(boite->mapTo(&page, boite->rect().center()));
    EXPECT_EQ(page.Panneau().NombreSelectionnes(), 1);
    EXPECT_TRUE(boite->isChecked());
    clique(centreNom);
    EXPECT_EQ(page.Panneau().NombreSelectionnes(), 0);
    EXPECT_FALSE(boite->isChecked());
    ProjetCourant = nullptr;
}

// An accessory kind ticked on the panel: its one article is chosen at the tick; with two offered the
// combo asks for a choice, and Modify refuses, naming the kind as its sub-tab does, shows that
// sub-tab, and changes no terminal.
TEST(PageOptions, ATickedAccessoryIsChosenOrModifyRefusesNamingIt)
{
    CatalogueOptions o;
    DialoguesEnregistres dlg;
    const QString ancienChoix = MessagesTraduits::lb_choisiraccessoire;
    const QString ancienRefus = MessagesTraduits::lb_accessoiresansarticle;
    const QString ancienFait = MessagesTraduits::lb_modificationseffectuees;
    MessagesTraduits::lb_choisiraccessoire = QStringLiteral("Choisissez l'accessoire");
    MessagesTraduits::lb_accessoiresansarticle = QStringLiteral("« %s » sans accessoire");
    MessagesTraduits::lb_modificationseffectuees = QStringLiteral("Fait.");
    TProjet projet(nullptr);
    TLocal* local = Construit::LocalSeul(projet);
    auto unite = [&](int fam) {
        TUnite* u = Construit::Unite(*local, fam);
        auto ligne = std::make_unique<TBaseTerminalLigne>();
        ligne->indicateurs = std::make_unique<TBaseTerminalLigneIndicateurs>();
        ligne->indicateurs->calculok = true;
        u->SetTerminalLigne(std::move(ligne));
        return u;
    };
    TUnite* a = unite(1); // one plenum box offered
    TUnite* b[2] = {unite(2), unite(2)}; // two
    ProjetCourant = &projet;
    TfrmOptionsTerminaux page;
    page.resize(990, 700);
    page.show();
    page.InitForm();
    QWidget* p = page.lyParent();
    auto* check = Dans<QCheckBox>(p, "checkPlenum");
    auto* cb = Dans<QComboBox>(p, "cbPlenum");
    auto clique = [&](QWidget* w) {
        QCoreApplication::processEvents();
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    };

    page.CarteClick(1);
    page.CarteClick(2);
    page.OngletsClick(2);
    ASSERT_EQ(cb->count(), 2);
    ASSERT_FALSE(check->isChecked());
    EXPECT_EQ(cb->currentIndex(), -1);
    EXPECT_TRUE(cb->placeholderText().isEmpty()) << "unticked, nothing is asked";
    clique(check);
    EXPECT_TRUE(check->isChecked());
    EXPECT_EQ(cb->currentIndex(), -1);
    EXPECT_EQ(cb->placeholderText(), "Choisissez l'accessoire");
    // Another sub-tab shown when the user clicks Modify.
    const std::vector<int> offerts = page.Panneau().OngletsOfferts();
    ASSERT_GE(offerts.size(), 2u);
    page.OngletsClick(offerts.front() != 2 ? offerts.front() : offerts.back());
    ASSERT_FALSE(cb->isVisible());
    clique(Dans<QPushButton>(p, "lyModifier"));
    ASSERT_EQ(dlg.Demandes().size(), 1);
    EXPECT_EQ(dlg.Demandes()[0].type, TTypeMessage::Avertissement);
    EXPECT_EQ(dlg.Demandes()[0].texte, "« " + Dans<QPushButton>(p, "btPlenum")->text() + " » sans accessoire");
    EXPECT_EQ(page.Panneau().Onglet(), 2) << "the plenum's sub-tab shown";
    EXPECT_TRUE(cb->isVisible());
    for (TUnite* u : b)
        EXPECT_EQ(u->ListeAccessoires().Count(), 0);
    // chosen: done
    cb->setCurrentIndex(1);
    Q_EMIT cb->activated(1);
    EXPECT_TRUE(cb->placeholderText().isEmpty());
    clique(Dans<QPushButton>(p, "lyModifier"));
    ASSERT_EQ(dlg.Demandes().size(), 2);
    EXPECT_EQ(dlg.Demandes()[1].texte, "Fait.");
    for (TUnite* u : b) {
        ASSERT_EQ(u->ListeAccessoires().Count(), 1);
        EXPECT_EQ(u->ListeAccessoires()[0]->IdFam, "102");
        EXPECT_TRUE(u->ListeAccessoires()[0]->Checked);
    }

    // The other terminal alone: its only plenum box is chosen at the tick, its rows shown.
    page.CarteClick(1);
    page.CarteClick(2);
    page.CarteClick(0);
    ASSERT_EQ(page.Panneau().Unites(), std::vector<TUnite*>{a});
    page.OngletsClick(2);
    ASSERT_EQ(cb->count(), 1);
    EXPECT_EQ(cb->currentIndex(), -1);
    clique(check);
    EXPECT_EQ(cb->currentIndex(), 0);
    EXPECT_EQ(cb->currentText(), "A101");
    EXPECT_NE(p->findChild<QComboBox*>("cbOptionPlenum00"), nullptr) << "its option rows";
    clique(Dans<QPushButton>(p, "lyModifier"));
    ASSERT_EQ(dlg.Demandes().size(), 3);
    EXPECT_EQ(dlg.Demandes()[2].texte, "Fait.");
    ASSERT_EQ(a->ListeAccessoires().Count(), 1);
    EXPECT_EQ(a->ListeAccessoires()[0]->IdFam, "101");

    MessagesTraduits::lb_choisiraccessoire = ancienChoix;
    MessagesTraduits::lb_accessoiresansarticle = ancienRefus;
    MessagesTraduits::lb_modificationseffectuees = ancienFait;
    ProjetCourant = nullptr;
}
