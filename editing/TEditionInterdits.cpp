/*
 * Gives the forbidden-zone size fields their number rules and rewrites the sizes already typed
 * when the session's length unit changes.
 */
#include "editing/TEditionInterdits.h"

#include "editing/BornesSaisie.h"
#include "model/TLocal_Unites.h"
#include "model/u_units.h"
#include "platform/NumberFormat.h"

NumberRule TEditionInterdits::Regle(int pChamp)
{
    NumberRule r;
    r.bound = NumberBound::Positive;
    r.decimalsShown = 2;
    return AvecBornes(r, pChamp == Hauteur ? GrandeurBornee::HauteurLocal : GrandeurBornee::LongueurLocal);
}

void TEditionInterdits::SuitUnite(Textes& pTextes)
{
    const int unite = UnitesAffichage::UniteLongueurCourante();
    if (unite == FUnite)
        return;
    // Read without the range: a size refused in one unit is still the number typed.
    const NumberRule lecture{false, NumberBound::None, 2};
    // Each text is converted from FUnite, so FUnite moves to the new unit only after the loop.
    for (QString& t : pTextes) {
        const NumberReading lu = ReadTypedNumber(t, lecture);
        if (lu.Accepted())
            t = FormatFixed(ConvertLongueur(lu.value, FUnite, unite), 2);
    }
    FUnite = unite;
}
