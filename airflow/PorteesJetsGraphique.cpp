/*
 * Answers throw queries for one loaded room by computing a single jet core on a borrowed model,
 * and keeps each answer under its terminal, jet and season. ChargeLocal has to run first, and it
 * drops the answers of the previous room.
 */
#include "airflow/PorteesJetsGraphique.h"

#include "airflow/TGraphique.h"

TPorteesJetsGraphique::TPorteesJetsGraphique(TGraphique& pGraphique, const TProjet& pProjet)
    : FGraphique(pGraphique), FProjet(pProjet)
{
}

TPorteesJetsGraphique::~TPorteesJetsGraphique() { FGraphique.CurrentSaison = 1; }

void TPorteesJetsGraphique::ChargeLocal(const TLocal& pLocal)
{
    FPortees.clear();
    FGraphique.LoadFromScene2DQuilmo(FProjet, pLocal);
}

int TPorteesJetsGraphique::NombreJets(int pIndexUnite) const
{
    const auto& unites = FGraphique.local->Unites;
    if (pIndexUnite < 0 || pIndexUnite >= unites.Count())
        return 0;
    return unites.Items(pIndexUnite)->Jets.Count();
}

double TPorteesJetsGraphique::PorteeJet(int pIndexUnite, int pJet, int pSaison)
{
    if (pJet < 0 || pJet >= NombreJets(pIndexUnite))
        return 0.0;
    const auto cle = std::make_tuple(pIndexUnite, pJet, pSaison);
    if (auto it = FPortees.find(cle); it != FPortees.end())
        return it->second;
    // The room's temperatures are read through CurrentSaison, so the season is set before the core
    // is computed.
    FGraphique.CurrentSaison = pSaison;
    TGraphiqueJet& jet = *FGraphique.local->Unites.Items(pIndexUnite)->Jets.Items(pJet);
    jet.CalculeAme();
    const double portee = jet.GetLtMaxGraphique();
    FPortees.emplace(cle, portee);
    return portee;
}
