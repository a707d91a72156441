#pragma once

// Calculation inputs under which a product line is computed. A plain value: assigning copies all.
struct THypotheseCalcul
{
    double pDebit = 0.0;
    bool pIsVkSup2ms = true;
    bool pIsTestAcoustique = false;
    int pNR = 35;
    int pDeltaNr = 2;
    bool pIsGammeStandard = false;
    int psens_air = 1;
    int pfiltre = 1;
    int pregistre = 1;
    int pDeflexionAilettesVert = 0;
    int pDeflexionHFixe = 1;
    int pDeflexionHReglable = 1;
    bool pIsJetVertical = false;
    int ptemperature = 0;
    int pautreAngle = 1;
    double pVT = 0.375;
    bool pIsEffetParoi = true;
    int ppose = 1;
    double pLongueur_mm = 1000.0;
    int pAngleBuseVerticalDeg = 0;
    int pAngleBuseHorizontalDeg = 0;
    bool prendreAllFertEtKamatEnGammeEtendue = false;

    // The record's own forms of the two initialisers below, under the names the pages use.
    void Init();
    void InitEx(int sens_air, int registre, double debit, int pose);
};

THypotheseCalcul InitHypotheseCalcul();

void InitHypotheseCalculDebit(THypotheseCalcul& hyp, int sens_air, int registre, double debit, int pose);
