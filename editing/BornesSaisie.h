#pragma once

// What physics allows a typed value of the description pages, in one table in native units (m/s,
// dB(A), m, °C, m³/h). A field's rule takes the range converted into the display unit its text is
// typed in, so that a refusal names the range in the user's unit. Only typing is judged: values
// read from a project file are kept as read.

#include "platform/TypedNumber.h"

enum class GrandeurBornee
{
    Vt,            // 0 (none) or 0.05 to 3 m/s: the residual-velocity search's own limits
    NiveauSonore,  // 0 to 120 dB(A)
    LongueurLocal, // above 0, at most 1000 m (length and width of a room or a zone)
    HauteurLocal,  // above 0, at most 100 m
    Temperature,   // -50 to +100 °C
    Debit,         // at most 1,000,000 m³/h
};

struct TBornesGrandeur
{
    GrandeurBornee grandeur = GrandeurBornee::Vt;
    std::optional<double> minimum = std::nullopt; // none where the rule's bound (> 0, >= 0) says enough
    double maximum = 0;
    bool zeroAccepte = false;
};

// The table's row of a quantity, native.
const TBornesGrandeur& BornesNatives(GrandeurBornee pGrandeur);

// pRegle with the quantity's range in the display unit number pUnite of that quantity (ignored for
// the sound level), and the unit's label. Its minimum and maximum are the furthest values at the
// decimals the field shows whose stored value lies within the table; its shown bounds are the
// table's bounds as the field shows them, for a stored value the page shows.
NumberRule AvecBornes(NumberRule pRegle, GrandeurBornee pGrandeur, int pUnite);
// The same in the current session's display unit (native without a session).
NumberRule AvecBornes(NumberRule pRegle, GrandeurBornee pGrandeur);
