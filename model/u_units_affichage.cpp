#include "model/u_units_affichage.h"

int DecimalesDebit(int pUnite)
{
    return pUnite == 3 ? 3 : 0;
}

int DecimalesPression(int pUnite)
{
    switch (pUnite) {
    case 2:
        return 2;
    case 3:
        return 1;
    default:
        return 0;
    }
}
