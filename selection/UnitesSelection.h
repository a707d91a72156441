#pragma once

// The display units the extended selection shows its numbers in, taken once from the session so
// that the headless classes can be driven with any units without touching the session.
struct UnitesSelection
{
    int debit = 2; // m³/h
    int petiteLongueur = 1;
    int longueur = 1;
    int vitesse = 1;
    int surface = 1;
    int pression = 1;
    int temperature = 1;

    // The session's units; the defaults above without a session.
    static UnitesSelection DeLaSession();
};

// Decimals a small length needs in its unit so that a typed millimetre value survives a round trip
// through the screen (1000 mm is 39,37 in, not 39).
int DecimalesPetiteLongueur(int pUnite);
