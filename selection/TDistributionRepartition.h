#pragma once

// The distribution panel as the extended selection sees it: the count of terminals sharing the
// flow and the layout of the panel for a mounting, both from TRepartition, with the room and the
// session switches of the current visit. The page hears of each new layout to redraw its panel.

#include "selection/TRepartition.h"
#include "selection/TSelectionEtendue.h"

#include <functional>

class TLocal;

class TDistributionRepartition : public IDistributionSelection
{
public:
    explicit TDistributionRepartition(TRepartition& pRepartition) : FRepartition(pRepartition) {}

    // What the next layouts are made for.
    void SetVisite(const TLocal* pLocal, int pUniteLongueur, bool pUniteEnCours, bool pSelectionRapide);
    void SetApresMiseEnPage(std::function<void(const TMiseEnPageRepartition&)> pApres) { FApres = std::move(pApres); }

    int NombreTotalUnites() const override { return FRepartition.NombreTotalUnites(); }
    void AfficheDistributionSpatiale(int pPose) override;

    const TMiseEnPageRepartition& MiseEnPage() const { return FMiseEnPage; }

private:
    TRepartition& FRepartition;
    const TLocal* FLocal = nullptr;
    int FUniteLongueur = 1;
    bool FUniteEnCours = false;
    bool FSelectionRapide = false;
    TMiseEnPageRepartition FMiseEnPage;
    std::function<void(const TMiseEnPageRepartition&)> FApres;
};
