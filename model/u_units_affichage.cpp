/*
 * Chooses decimals from the unit number alone, without converting the value; a unit not singled
 * out gets none.
 */
#include "model/u_units_affichage.h"

#include "platform/NumberFormat.h"

int DecimalesDebit(int pUnite)
{
    return pUnite == 3 ? 3 : 0;
}

QString FormatDebit(double pValeur, int pUnite)
{
    return FormatFixed(pValeur, DecimalesDebit(pUnite));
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
