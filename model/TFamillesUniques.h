#pragma once

#include "model/TFamilleUnique.h"
#include "platform/TObjectList.h"

// The families of identical terminals of one room; the room owns one and fills it when it groups
// its terminals.
class TFamillesUniques
{
public:
    TObjectList<TFamilleUnique>& ListeFamillesUniques() { return FListeFamillesUniques; }
    const TObjectList<TFamilleUnique>& ListeFamillesUniques() const { return FListeFamillesUniques; }

    // The highest IdFamille of the list plus 1, counting only ids of at least 0; 1 for an empty list.
    int GetNewIdFamille() const;
    // True when some family holds pNumUnite.
    bool IsNumUniteDejaPresent(int pNumUnite) const;

private:
    TObjectList<TFamilleUnique> FListeFamillesUniques;
};
