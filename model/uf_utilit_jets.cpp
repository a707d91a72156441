/*
 * Derives jet figures from a product line's results and an article's coefficients.
 * GetLtAkVkDeLigne fetches area, velocity and throw of one jet; area and throw are the kind of
 * input TemperatureRatioTM takes, and it hands them to the shared power law RapportPuissances.
 */
#include "model/uf_utilit_jets.h"

#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseTerminalLigne.h"

#include <cmath>

double RapportPuissances(bool pFlag, double x, double Ak, double Vt, double kA, double kB, double kC)
{
    if (x <= 0.01)
        return 0.0;
    // With kC = 5, Ak = 0.04, kA = 0.5, x = 2 and kB = 1: 5 * 0.2 / 2 = 0.5.
    const double r = kC * std::pow(Ak, kA) / std::pow(x, kB);
    return pFlag ? r : 2.0 * Vt * r;
}

double DimensionMmVersMetres(bool pMoitie, double pValeur, double pLongueur_mm)
{
    const double r = pValeur * pLongueur_mm / 1000.0;
    return pMoitie ? r / 2.0 : r;
}

// The outputs may stay unwritten, so the caller must initialise them.
void GetLtAkVkDeLigne(const TBaseTerminalLigne* ligne, int jet, double& pAk, double& vk, double& lt)
{
    if (ligne == nullptr || !ligne->indicateurs)
        return;
    const TBaseTerminalLigneIndicateurs& ind = *ligne->indicateurs;
    switch (jet) {
    case 1: pAk = ind.pAk1; vk = ind.vk1; lt = ind.lt1; break;
    case 2: pAk = ind.pAk2; vk = ind.vk2; lt = ind.lt2; break;
    case 3: pAk = ind.pAk3; vk = ind.vk3; lt = ind.lt3; break;
    case 4: pAk = ind.pAk4; vk = ind.vk4; lt = ind.lt4; break;
    default: break;
    }
}

double TemperatureRatioTM(double pLt_m, double pAk_m2, double pVT, const TBaseDiffuseur& pArticle)
{
    // The true flag leaves the 2 * Vt factor out of the ratio.
    return RapportPuissances(true, pLt_m, pAk_m2, pVT, pArticle.K_TMA, pArticle.K_TMB, pArticle.K_TMC);
}
