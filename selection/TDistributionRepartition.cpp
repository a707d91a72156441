/*
 * Keeps the room and switches given by SetVisite, has FRepartition lay out the panel with them for
 * each mounting asked, and stores the layout before telling the callback.
 */
#include "selection/TDistributionRepartition.h"

void TDistributionRepartition::SetVisite(const TLocal* pLocal, int pUniteLongueur, bool pUniteEnCours,
                                         bool pSelectionRapide)
{
    FLocal = pLocal;
    FUniteLongueur = pUniteLongueur;
    FUniteEnCours = pUniteEnCours;
    FSelectionRapide = pSelectionRapide;
}

void TDistributionRepartition::AfficheDistributionSpatiale(int pPose)
{
    FMiseEnPage = FRepartition.Reinitialise(pPose, FLocal, FUniteLongueur, FUniteEnCours, FSelectionRapide);
    if (FApres)
        FApres(FMiseEnPage);
}
