/*
 * Turns catalogue acoustic data into octave spectra and dB totals. GetSpectreOctaveTerminal picks
 * the acoustic set for an air direction and SpectreDepuisJeu folds its third-octave levels into
 * octaves; PondereOctavesA and SommeNiveauxDb work on spectra of the same type, to weight them and
 * reduce them to one level. Octave bands sit at indexes 1 to 8. Levels are logarithmic, so they
 * are added as powers, 10^(L/10).
 */
#include "model/uf_utilit_acoustique.h"

#include "catalogue/TBaseTech.h"

#include <cmath>
#include <limits>

double PonderationA(double f)
{
    const double f2 = f * f;
    const double k2 = 12194.0 * 12194.0;
    const double ra = k2 * f2 * f2 /
                      ((f2 + 20.6 * 20.6) * std::sqrt((f2 + 107.7 * 107.7) * (f2 + 737.9 * 737.9)) * (f2 + k2));
    // The 2.0 dB offset brings the curve to about 0 dB at 1000 Hz. At f = 0 the ratio is 0 and its
    // logarithm minus infinity, which the next line turns into 0.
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
    // Eight bands of 50 dB give 50 + 10 log10(8), about 59 dB.
    const double r = 10.0 * std::log10(somme);
    return std::isfinite(r) ? r : std::numeric_limits<double>::quiet_NaN();
}

namespace {

// Octave bands of the acoustic set `abrege` raised by dbA: each band the energetic sum of its
// three third-octave bands.
TBaseSpectreOctave SpectreDepuisJeu(const QString& abrege, double dbA)
{
    // BaseTechCourante must not be null here: GetSpectreOctaveTerminal tests it before calling.
    const TBaseSpectreTiersOctave tiers = BaseTechCourante->GetSpectreTiersOctaveFromAbrege(abrege);
    TBaseSpectreOctave r{};
    for (size_t b = 1; b <= 8; ++b) {
        double somme = 0.0;
        // Octave 1 takes thirds 1 to 3, octave 8 takes thirds 22 to 24.
        for (size_t k = 3 * b - 2; k <= 3 * b; ++k)
            somme += std::pow(10.0, (tiers[k] + dbA) / 10.0);
        r[b] = 10.0 * std::log10(somme);
    }
    return r;
}

} // namespace

TBaseSpectreOctave GetSpectreOctaveTerminal(int sensAir, const TBaseTerminalLigne* ligne)
{
    const TBaseSpectreOctave zeros{};
    if (BaseTechCourante == nullptr || ligne == nullptr || !ligne->indicateurs)
        return zeros;
    QString cle;
    switch (sensAir) {
    case 1:
    case 8: cle = ligne->AbregeKoctSoufflage; break;
    case 3:
    case 4: cle = ligne->AbregeKoctReprise; break;
    case 5: cle = ligne->AbregeKoctApport; break;
    case 6: cle = ligne->AbregeKoctRejet; break;
    default: break;
    }
    TBaseSpectreOctave r = SpectreDepuisJeu(cle, ligne->indicateurs->dbA);
    // r holds the supply spectrum at this point. The extract side has its own dBA in
    // indicateursReprise; without it the answer is zeros, not the supply alone.
    if (sensAir == 8) {
        if (!ligne->indicateursReprise)
            return zeros;
        const TBaseSpectreOctave reprise = SpectreDepuisJeu(ligne->AbregeKoctReprise, ligne->indicateursReprise->dbA);
        for (size_t b = 1; b <= 8; ++b)
            r[b] = 10.0 * std::log10(std::pow(10.0, r[b] / 10.0) + std::pow(10.0, reprise[b] / 10.0));
    }
    // A level that is not a number (a line whose results failed) or an overflow of the energetic
    // sums is a failed computation: no spectrum rather than a NaN or infinite one.
    for (size_t b = 1; b <= 8; ++b)
        if (!std::isfinite(r[b]))
            return zeros;
    return r;
}
