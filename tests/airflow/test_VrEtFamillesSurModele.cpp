/*
 * Checks two calculations on one-room projects built in memory, with SourceFixe supplying the jet
 * figures. The first test groups terminals of one product by throw; the second searches the
 * residual velocity for winter, then summer, and follows it from the results back to the room.
 * Both go through a TGraphique that ends on season 1. The globals are replaced before the project
 * is built and put back at the end, since they outlive a test.
 */
#include "JetFixture.h"

#include "airflow/PorteesJetsGraphique.h"
#include "airflow/RechercheVr.h"
#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseTech.h"
#include "common/Construit.h"
#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TUnite.h"

#include <gtest/gtest.h>

TEST(FamillesUniques, TerminalsOfOneProductDifferByTheThrowTheirPlaceGives)
{
    TSession* ancienne = SessionCourante;
    SessionCourante = nullptr;
    TProjet projet(nullptr);
    projet.SetConfortHauteur(1.8);
    TLocal* local = Construit::LocalSeul(projet);
    local->SetLongueur(6);
    local->SetLargeur(4);
    local->SetHauteur(3);
    // Returns a borrowed pointer to a terminal of the room. Everything but the centre is the same
    // for all three, so any difference in throw comes from the position.
    auto ajoute = [&](TMyPoint3D c) {
        TUnite* t = Construit::Unite(*local);
        t->SetIdFam(1);
        t->SetFormeJetDAir(1);
        t->Hypotheses().psens_air = 1;
        t->Hypotheses().pDebit = 200;
        t->SetCentre(c);
        t->SetNormale3D({0, 0, -1});
        auto ligne = std::make_unique<TBaseTerminalLigne>();
        ligne->LExt_mm = 400;
        ligne->HExt_mm = 400;
        ligne->indicateurs->calculok = true;
        t->SetTerminalLigne(std::move(ligne));
        return t;
    };
    // The vertical jet of the terminal beside the right wall sticks to it and throws further.
    TUnite* a = ajoute({-1, 0, 1.5});
    // With x measured from the middle of a room 6 long, 2.9 leaves 0.1 to the wall, while -1 and 1
    // both leave 2.
    TUnite* mur = ajoute({2.9, 0, 1.5});
    TUnite* c = ajoute({1, 0, 1.5});

    auto source = std::make_shared<SourceFixe>();
    TGraphique g(source);
    g.CurrentSaison = 2;
    {
        TPorteesJetsGraphique portees(g, projet);
        // Without throws to compare, the terminals count as identical, so the later split into two
        // families is due to the throws alone.
        EXPECT_TRUE(local->IsUnitesIdentiques(a, mur, nullptr));
        local->SetListeFamillesUniques(&portees);
        EXPECT_GT(portees.PorteeJet(1, 0, 2), portees.PorteeJet(0, 0, 2) + 0.001);
        // Each core was computed once per season for the grouping, not once per comparison.
        const int appels = source->appelsLtAkVk;
        // Summer for terminal 0 was not asked for above, yet the counter must not move: the
        // grouping already filled both seasons.
        portees.PorteeJet(0, 0, 1);
        EXPECT_EQ(source->appelsLtAkVk, appels);
        // A jet or terminal index out of range gives zero instead of failing.
        EXPECT_EQ(portees.PorteeJet(0, 7, 2), 0.0);
        EXPECT_EQ(portees.NombreJets(9), 0);
    }
    EXPECT_EQ(g.CurrentSaison, 1);
    ASSERT_EQ(g.local->Unites.Count(), 3);
    const auto& familles = local->FamillesUniques()->ListeFamillesUniques();
    ASSERT_EQ(familles.Count(), 2);
    EXPECT_EQ(familles[0]->ListeNumUnite(), (QList<int>{a->NumUnite(), c->NumUnite()}));
    EXPECT_EQ(familles[1]->ListeNumUnite(), (QList<int>{mur->NumUnite()}));
    // Asking for the third terminal returns its whole family, itself included: the first and third
    // added.
    EXPECT_EQ(local->GetReperesUnitesIdentiques(c->NumUnite()), (QList<int>{1, 3}));
    SessionCourante = ancienne;
}

TEST(RechercheVrRapport, WinterThenSummerOnTheCallersModel)
{
    TSession* ancienneSession = SessionCourante;
    TBaseTech* ancienneBase = BaseTechCourante;
    SessionCourante = nullptr;
    TBaseTech base;
    auto* d = new TBaseDiffuseur;
    d->id_fam = 1;
    d->K_Vr = 1.0;
    base.articles.Add(d);
    // The global now points at a local object, so it has to be reset before this test returns.
    BaseTechCourante = &base;

    TProjet projet(nullptr);
    projet.SetConfortGauche(0.5);
    projet.SetConfortDroite(0.5);
    projet.SetConfortAvant(0.5);
    projet.SetConfortArriere(0.5);
    projet.SetConfortHauteur(1.8);
    TLocal* local = Construit::LocalSeul(projet);
    local->SetLongueur(8);
    local->SetLargeur(6);
    local->SetHauteur(3);
    local->SetVt(0.2);
    local->SetTemperatureInterieureEte(26);
    local->SetTemperatureSoufflageEte(18);
    local->SetTemperatureInterieureHiver(20);
    local->SetTemperatureSoufflageHiver(18);
    TUnite* t = Construit::Unite(*local);
    t->SetIdFam(1);
    t->SetFormeJetDAir(2);
    t->Hypotheses().psens_air = 1;
    t->Hypotheses().pDebit = 300;
    t->Hypotheses().pVT = 0.2;
    t->SetCentre({0, 0, 1.5});
    t->SetNormale3D({0, 0, -1});
    auto ligne = std::make_unique<TBaseTerminalLigne>();
    ligne->LExt_mm = 600;
    ligne->HExt_mm = 600;
    ligne->indicateurs->calculok = true;
    t->SetTerminalLigne(std::move(ligne));
    // -1 cannot result from the search, so the later comparisons prove that both values were
    // written.
    local->SetVrEte(-1);
    local->SetVrHiver(-1);

    auto source = std::make_shared<SourceFixe>();
    source->defaut.ltAvecEffet = 3;
    source->defaut.ltSansEffet = 2.5;
    TGraphique g(source);
    std::vector<int> barre;
    TOptionsRechercheVr o;
    o.Progression = [&barre](int v) { barre.push_back(v); };
    const std::vector<TResultatRechercheVr> r = CalcVrPourImpressionLocal(g, projet, *local, o);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].Saison, 2);
    EXPECT_EQ(r[1].Saison, 1);
    // For example, a found Vt of 0.15 gives a Vr of 0.2, and 0.3 gives 0.3.
    for (const TResultatRechercheVr& x : r) {
        ASSERT_EQ(x.Issue, TIssueRechercheVr::Stockee);
        EXPECT_GE(x.Journal.size(), 3u);
        // K_Vr 1: the residual velocity is the larger of the room's Vt and the one found.
        EXPECT_DOUBLE_EQ(x.Vr, std::max(0.2, x.Vt));
    }
    EXPECT_DOUBLE_EQ(local->VrHiver(), r[0].Vr);
    EXPECT_DOUBLE_EQ(local->VrEte(), r[1].Vr);
    EXPECT_EQ(g.CurrentSaison, 1);
    // The model went back to the room's own velocity; the room and its terminal kept theirs.
    for (const TGraphiqueUnite* u : g.local->Unites)
        EXPECT_DOUBLE_EQ(u->hypotheses.pVT, 0.2);
    EXPECT_DOUBLE_EQ(local->Vt_Native(), 0.2);
    EXPECT_DOUBLE_EQ(t->Hypotheses().pVT, 0.2);
    EXPECT_EQ(barre.front(), 5);
    const QStringList journal = JournalRechercheVr(r[1]);
    // The text has one line per iteration plus the closing VR line, so three iterations give four
    // lines.
    ASSERT_EQ(journal.size(), static_cast<int>(r[1].Journal.size()) + 1);
    EXPECT_TRUE(journal.first().startsWith("iteration (1)   vt = 5 m/s    ratio d'occupation = "));
    EXPECT_TRUE(journal.last().startsWith("VR = "));

    BaseTechCourante = ancienneBase;
    SessionCourante = ancienneSession;
}
