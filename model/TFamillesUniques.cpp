/*
 * Derives new family ids and terminal membership by scanning the whole list at each call, so no
 * counter has to be kept in step.
 */
#include "model/TFamillesUniques.h"

#include <algorithm>

int TFamillesUniques::GetNewIdFamille() const
{
    // Ids 1 and 4 give 5: gaps are not filled.
    int plusGrand = 0;
    for (int i = 0; i < FListeFamillesUniques.Count(); ++i)
        plusGrand = std::max(plusGrand, FListeFamillesUniques.Items(i)->IdFamille());
    return plusGrand + 1;
}

bool TFamillesUniques::IsNumUniteDejaPresent(int pNumUnite) const
{
    for (int i = 0; i < FListeFamillesUniques.Count(); ++i)
        if (FListeFamillesUniques.Items(i)->ListeNumUnite().contains(pNumUnite))
            return true;
    return false;
}
