#pragma once

#include <QString>

#include <array>

// Levels of the 24 third-octave bands from 63 to 8000 Hz, indexed 1..24 (index 0 unused).
using TBaseSpectreTiersOctave = std::array<double, 25>;

// Named third-octave sound spectrum.
class TBaseJeuAc
{
public:
    void CopyFrom(const TBaseJeuAc* aObject);

    QString abrege;
    int typeAcous = 2;
    TBaseSpectreTiersOctave TabAc{};
};
