#pragma once

// What the forbidden-zone page decides about its three size fields apart from its widgets: their
// rules, and that the sizes typed for the next zone follow a change of the length unit as stored
// values do ("2,00" typed in metres reads "6,56" once the settings show feet, not "2,00 ft").

#include "platform/TypedNumber.h"

#include <QString>

#include <array>

class TEditionInterdits
{
public:
    enum Champ
    {
        Longueur,
        Hauteur,
        Profondeur,
        NombreChamps
    };
    using Textes = std::array<QString, NombreChamps>;

    // The rule of a size field, its range in the session's length unit.
    static NumberRule Regle(int pChamp);
    // The texts of the fields given in the session's length unit: each one that reads, typed in
    // another unit, is converted and shown with two decimals; one that does not read stays as
    // typed.
    void SuitUnite(Textes& pTextes);

private:
    // The unit the texts are in: the page starts with a metre cube.
    int FUnite = 1;
};
