#pragma once

struct TSelection;
class TUnite;

// Gives the quick selection's terminal the product chosen in the extended selection's grid: family,
// photo, a copy of the row's line (a linear line takes the typed length), the calculation inputs, the
// jet shape and, when the slot panel showed, the slot setting. False, the terminal untouched, when no
// row is chosen or the row holds no article or no line.
bool CopieLigneChoisie(TUnite& pUnite, const TSelection& pSelection);
