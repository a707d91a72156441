/*
 * Searches the plenum lines by exact grille size, scanning to the end so that the last duplicate
 * wins.
 */
#include "catalogue/TBasePlenum.h"

int TBasePlenum::getDiametrePlenum(int D, int L, int H) const
{
    int result = 0;
    for (const TBasePlenumLigne* l : lignes)
        if (l->DGrille_mm == D && l->LGrille_mm == L && l->HGrille_mm == H)
            result = l->DPiquage1_mm;
    return result;
}

// The pointer returned still belongs to lignes.
TBasePlenumLigne* TBasePlenum::GetLigneFromLxH(int L, int H) const
{
    TBasePlenumLigne* result = nullptr;
    for (TBasePlenumLigne* l : lignes)
        if (l->LGrille_mm == L && l->HGrille_mm == H)
            result = l;
    return result;
}
