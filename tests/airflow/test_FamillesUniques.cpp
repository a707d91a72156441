/*
 * Puts three equal terminals in a 6 by 4 by 3 m room, has their jets computed and checks that the
 * throws split them into two families. The portees object works on the graphic model g and
 * supplies throws to SetListeFamillesUniques, which leaves the families in local. That call must
 * therefore come before FamillesUniques and GetReperesUnitesIdentiques are read.
 */
#include "JetFixture.h"

#include "airflow/PorteesJetsGraphique.h"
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
    auto* b = new TBatiment(&projet);
    projet.ListeBatiments().Add(b);
    auto* local = new TLocal(b);
    b->ListeLocaux().Add(local);
    local->SetLongueur(6);
    local->SetLargeur(4);
    local->SetHauteur(3);
    auto ajoute = [&](TMyPoint3D c) {
        auto* t = new TUnite(local);
        local->ListeUnites().Add(t);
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
    // The right wall is at X = 3, so this terminal is 0.1 m from it; the other two are 2 m from
    // their nearest end wall.
    TUnite* mur = ajoute({2.9, 0, 1.5});
    TUnite* c = ajoute({1, 0, 1.5});

    auto source = std::make_shared<SourceFixe>();
    TGraphique g(source);
    g.CurrentSaison = 2;
    {
        TPorteesJetsGraphique portees(g, projet);
        // Without a source of throws the two terminals compare as identical, so the split below
        // comes from the throws.
        EXPECT_TRUE(local->IsUnitesIdentiques(a, mur, nullptr));
        local->SetListeFamillesUniques(&portees);
        EXPECT_GT(portees.PorteeJet(1, 0, 2), portees.PorteeJet(0, 0, 2) + 0.001);
        // A jet or terminal index out of range gives zero, not an error.
        EXPECT_EQ(portees.PorteeJet(0, 7, 2), 0.0);
        EXPECT_EQ(portees.NombreJets(9), 0);
    }
    EXPECT_EQ(g.CurrentSaison, 1);
    ASSERT_EQ(g.local->Unites.Count(), 3);
    const auto& familles = local->FamillesUniques()->ListeFamillesUniques();
    ASSERT_EQ(familles.Count(), 2);
    EXPECT_EQ(familles[0]->ListeNumUnite(), (QList<int>{a->NumUnite(), c->NumUnite()}));
    EXPECT_EQ(familles[1]->ListeNumUnite(), (QList<int>{mur->NumUnite()}));
    EXPECT_EQ(local->GetReperesUnitesIdentiques(c->NumUnite()), (QList<int>{1, 3}));
    SessionCourante = ancienne;
}
