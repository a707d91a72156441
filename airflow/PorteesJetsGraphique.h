#pragma once

// The drawn throws that the grouping of identical terminals compares, read from a model of the
// caller's: the grouping loads the room into it and computes one jet core at a time.

#include "model/TLocal.h"

#include <map>
#include <tuple>

class TGraphique;
class TProjet;

class TPorteesJetsGraphique final : public IPorteesJetsLocal
{
public:
    TPorteesJetsGraphique(TGraphique& pGraphique, const TProjet& pProjet);
    // A throw is computed once per terminal, jet and season while the room stays loaded: a family of
    // n terminals would otherwise compute its first member's cores n times. The model's season is
    // left at summer.
    ~TPorteesJetsGraphique() override;

    void ChargeLocal(const TLocal& pLocal) override;
    int NombreJets(int pIndexUnite) const override;
    double PorteeJet(int pIndexUnite, int pJet, int pSaison) override;

private:
    TGraphique& FGraphique;
    const TProjet& FProjet;
    std::map<std::tuple<int, int, int>, double> FPortees;
};
