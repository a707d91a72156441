#include "catalogue/TBaseTerminalLigne.h"

TBaseTerminalLigne::TBaseTerminalLigne()
    : indicateurs(std::make_unique<TBaseTerminalLigneIndicateurs>()),
      indicateursReprise(std::make_unique<TBaseTerminalLigneIndicateurs>()),
      indicateursSoufflage(std::make_unique<TBaseTerminalLigneIndicateurs>())
{
}

void TBaseTerminalLigne::CopyFrom(const TBaseTerminalLigne* AObject)
{
    if (AObject == nullptr || AObject == this)
        return;
    NoOrdreFichier = AObject->NoOrdreFichier;
    D_mm = AObject->D_mm;
    L_mm = AObject->L_mm;
    H_mm = AObject->H_mm;
    DExt_mm = AObject->DExt_mm;
    LExt_mm = AObject->LExt_mm;
    HExt_mm = AObject->HExt_mm;
    nG = AObject->nG;
    nD = AObject->nD;
    debit_confort = AObject->debit_confort;
    pourcent_DC = AObject->pourcent_DC;
    Qmin = AObject->Qmin;
    Qmax = AObject->Qmax;
    plminAQmin = AObject->plminAQmin;
    plminAQmax = AObject->plminAQmax;
    Plmax = AObject->Plmax;
    Ak_S = AObject->Ak_S;
    Ak_R = AObject->Ak_R;
    Ak1 = AObject->Ak1;
    Ak2 = AObject->Ak2;
    Ak3 = AObject->Ak3;
    Ak4 = AObject->Ak4;
    AkV = AObject->AkV;
    code_FERT = AObject->code_FERT;
    code_KAMAT = AObject->code_KAMAT;
    diffusion_a_voir = AObject->diffusion_a_voir;
    AbregeKoctReprise = AObject->AbregeKoctReprise;
    AbregeKoctSoufflage = AObject->AbregeKoctSoufflage;
    AbregeKoctApport = AObject->AbregeKoctApport;
    AbregeKoctRejet = AObject->AbregeKoctRejet;
    AbregeAttOct = AObject->AbregeAttOct;
    indicateurs->CopyFrom(AObject->indicateurs.get());
    indicateursReprise->CopyFrom(AObject->indicateursReprise.get());
    indicateursSoufflage->CopyFrom(AObject->indicateursSoufflage.get());
}
