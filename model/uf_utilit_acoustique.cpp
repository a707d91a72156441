#include "model/uf_utilit.h"

#include <cmath>
#include <limits>

double PonderationA(double f)
{
    const double f2 = f * f;
    const double k2 = 12194.0 * 12194.0;
    const double ra = k2 * f2 * f2 /
                      ((f2 + 20.6 * 20.6) * std::sqrt((f2 + 107.7 * 107.7) * (f2 + 737.9 * 737.9)) * (f2 + k2));
    const double a = 20.0 * std::log10(ra) + 2.0;
    return std::isfinite(a) ? a : 0.0;
}

TBaseSpectreOctave PondereOctavesA(const TBaseSpectreOctave& spectre)
{
    TBaseSpectreOctave r = spectre;
    for (int b = 1; b <= 8; ++b)
        r[static_cast<size_t>(b)] = spectre[static_cast<size_t>(b)] + PonderationA(FrequencesOctaves[static_cast<size_t>(b)]);
    return r;
}

double SommeNiveauxDb(const TBaseSpectreOctave& spectre)
{
    double somme = 0.0;
    for (int b = 1; b <= 8; ++b) {
        const double l = spectre[static_cast<size_t>(b)];
        if (std::isnan(l))
            return std::numeric_limits<double>::quiet_NaN();
        somme += std::pow(10.0, l / 10.0);
    }
    const double r = 10.0 * std::log10(somme);
    return std::isfinite(r) ? r : std::numeric_limits<double>::quiet_NaN();
}

double DimensionMmVersMetres(bool pMoitie, double pValeur, double pLongueur_mm)
{
    const double r = pValeur * pLongueur_mm / 1000.0;
    return pMoitie ? r / 2.0 : r;
}
