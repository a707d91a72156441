/*
 * Supplies the starting values of a calculation, either all defaults or defaults with a given
 * direction, damper, flow and mounting. The member functions hand over to the free functions, so
 * the values are set in one place for both forms.
 */
#include "catalogue/THypotheseCalcul.h"

THypotheseCalcul InitHypotheseCalcul()
{
    THypotheseCalcul h;
    h.pDebit = 0.0;
    h.pIsVkSup2ms = true;
    h.pIsTestAcoustique = false;
    h.pNR = 35;
    h.pDeltaNr = 2;
    h.pIsGammeStandard = false;
    h.psens_air = 1;
    h.pfiltre = 1;
    h.pregistre = 1;
    h.pDeflexionAilettesVert = 0;
    h.pDeflexionHFixe = 1;
    h.pDeflexionHReglable = 1;
    h.pIsJetVertical = false;
    h.ptemperature = 0;
    h.pautreAngle = 1;
    h.pVT = 0.375;
    h.pIsEffetParoi = true;
    h.ppose = 1;
    h.pLongueur_mm = 1000.0;
    h.pAngleBuseVerticalDeg = 0;
    h.pAngleBuseHorizontalDeg = 0;
    h.prendreAllFertEtKamatEnGammeEtendue = false;
    return h;
}

void InitHypotheseCalculDebit(THypotheseCalcul& hyp, int sens_air, int registre, double debit, int pose)
{
    // The full reset comes first because it would wipe the values set below. The arguments are
    // copies, so the reset cannot change them.
    hyp = InitHypotheseCalcul();
    hyp.psens_air = sens_air;
    hyp.pregistre = registre;
    hyp.pDebit = debit;
    hyp.ppose = pose;
    // These two depart from the defaults, which are true and 1000.0.
    hyp.pIsEffetParoi = false;
    hyp.pLongueur_mm = 0.0;
}

void THypotheseCalcul::Init()
{
    *this = InitHypotheseCalcul();
}

void THypotheseCalcul::InitEx(int sens_air, int registre, double debit, int pose)
{
    InitHypotheseCalculDebit(*this, sens_air, registre, debit, pose);
}
