/*
 * These pure rules decide whether a product or terminal suits the selection criteria, by comparing
 * integer codes; an unlisted criterion code accepts nothing.
 */
#include "model/uf_utilit_selection.h"

#include "catalogue/TBaseDiffuseur.h"
#include "model/MessagesTraduits.h"
#include "model/TSelection.h"

bool IsSensAirCompatible(int a, int b)
{
    if (a == b)
        return true;
    // A one-way need fits a two-way product, not the reverse: (1, 2) passes, (2, 1) fails.
    if ((a == 1 || a == 3) && (b == 2 || b == 8))
        return true;
    return (a == 5 || a == 6) && b == 7;
}

// Same direction rule: (1, 5) passes, (5, 1) fails, and codes 3 and 4 match only themselves.
bool IsPositionnementCompatible(int a, int b)
{
    return a == b || ((a == 1 || a == 2) && (b == 5 || b == 6));
}

bool IsSystemeCompatible(const TBaseDiffuseur* diffuseur, const TSelection& selection)
{
    switch (selection.FSysteme) {
    case 1: return diffuseur != nullptr && diffuseur->CanCTA;
    case 2: return diffuseur != nullptr && diffuseur->CanVC;
    case 3: return diffuseur != nullptr && diffuseur->CanVmc;
    // System 4 accepts even a null product; systems 1 to 3 need one with the matching flag.
    case 4: return true;
    default: return false;
    }
}

bool IsPositionnementSelection(int pose, const TSelection& selection)
{
    switch (selection.FPositionnement) {
    case 1: return pose == 1 || pose == 5 || pose == 6;
    case 2: return pose == 2 || pose == 5 || pose == 6;
    // Criterion and pose number floor and duct the other way round: criterion 3 takes pose 4,
    // criterion 4 takes pose 3.
    case 3: return pose == 4;
    case 4: return pose == 3;
    case 5: return true;
    default: return false;
    }
}

bool IsModeSelection(int utilisation, const TSelection& selection)
{
    switch (selection.FMode) {
    case 1: return utilisation == 2 || utilisation == 3 || utilisation == 8;
    case 2: return utilisation == 1 || utilisation == 2 || utilisation == 8;
    case 3: return true;
    // Use 8 lies in this range too, so it passes modes 1 to 4.
    case 4: return utilisation >= 4 && utilisation <= 8;
    default: return false;
    }
}

QString GetLibelleTypeLocal(int type)
{
    using namespace MessagesTraduits;
    switch (type) {
    case 1: return lb_aeroportgare;
    case 2: return lb_amphiteatre;
    case 3: return lb_bureaux;
    case 4: return lb_chambredhopital;
    case 5: return lb_chambredhotes;
    case 6: return lb_commercesdeproximites;
    case 7: return lb_grandessurfaces;
    case 8: return lb_piscines;
    case 9: return lb_restaurant;
    case 10: return lb_salledattente;
    case 11: return lb_salledeclasse;
    case 12: return lb_salledereunion;
    case 13: return lb_salledesport;
    default: return QString();
    }
}
