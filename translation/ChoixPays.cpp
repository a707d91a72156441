/*
 * Maps the system's country and language to an entry of EntreesPays, by country first and by
 * language for the remaining countries.
 */
#include "translation/ChoixPays.h"

// The results are positions in EntreesPays, so moving or inserting an entry there means changing
// them here.
int IndexPaysPreselectionne(int pPays, int pLangue)
{
    switch (pPays) {
    case 1:
        return 0;
    case 3:
        return 3;
    case 4:
        return 6;
    case 5:
        return 4;
    case 6:
        return 5;
    case 7:
        return 10;
    case 2:
        return 21;
    case 8:
        return 22;
    case 9:
        // French, or French of Canada as the system reports it.
        return pLangue == 1 || pLangue == 7 ? 19 : 20;
    case 10:
        return 23;
    case 11:
        // French, or French of Belgium as the system reports it.
        return pLangue == 1 || pLangue == 8 ? 1 : 2;
    default:
        break;
    }
    switch (pLangue) {
    case 1:
    case 7:
    case 8:
        return 7;
    case 9:
        return 9;
    case 10:
        return 11;
    case 11:
        return 12;
    case 12:
        return 13;
    case 13:
        return 14;
    case 14:
        return 15;
    case 15:
        return 16;
    case 16:
        return 17;
    case 17:
        return 18;
    default:
        return 8;
    }
}

// The country can change on the way: country 13 with language 2 selects entry 8, whose country is
// 12.
int PaysAffiche(int pPays, int pLangue)
{
    return EntreesPays[static_cast<size_t>(IndexPaysPreselectionne(pPays, pLangue))].pays;
}
