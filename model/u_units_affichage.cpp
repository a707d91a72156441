#include "model/u_units_affichage.h"

#include "catalogue/TBaseDiffuseur.h"
#include "model/uf_utilit.h"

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

double TemperatureRatioTM(double pLt_m, double pAk_m2, double pVT, const TBaseDiffuseur& pArticle)
{
    return RapportPuissances(true, pLt_m, pAk_m2, pVT, pArticle.K_TMA, pArticle.K_TMB, pArticle.K_TMC);
}
