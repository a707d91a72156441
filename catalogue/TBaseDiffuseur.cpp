/*
 * Extends the terminal's line look-up for linear diffusers: when it finds nothing, height alone
 * decides and D and L are ignored.
 */
#include "catalogue/TBaseDiffuseur.h"

TBaseTerminalLigne* TBaseDiffuseur::GetLigneFromDim(int D, int L, int H) const
{
    TBaseTerminalLigne* result = TBaseTerminal::GetLigneFromDim(D, L, H);
    if (result == nullptr && is_flag_lineaire)
        for (TBaseTerminalLigne* l : lignes)
            if (l->H_mm == H)
                result = l;
    return result;
}
