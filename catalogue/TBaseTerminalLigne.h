#pragma once

#include "catalogue/TBaseTerminalLigneIndicateurs.h"

#include <QString>

#include <memory>

// The data of a product line: plain values, copied as one.
struct TerminalLineFields
{
    int NoOrdreFichier = -1;
    int D_mm = -1;
    int L_mm = -1;
    int H_mm = -1;
    int DExt_mm = -1;
    int LExt_mm = -1;
    int HExt_mm = -1;
    int nG = -1;
    int nD = -1;
    double debit_confort = 0.0;
    double pourcent_DC = 0.0;
    double Qmin = 0.0;
    double Qmax = 0.0;
    double plminAQmin = 0.0;
    double plminAQmax = 0.0;
    double Plmax = 0.0;
    double Ak_S = 0.0;
    double Ak_R = 0.0;
    double Ak1 = 0.0;
    double Ak2 = 0.0;
    double Ak3 = 0.0;
    double Ak4 = 0.0;
    double AkV = 0.0;
    int code_FERT = -1;
    int code_KAMAT = -1;
    int diffusion_a_voir = -1;
    QString AbregeKoctReprise;
    QString AbregeKoctSoufflage;
    QString AbregeKoctApport;
    QString AbregeKoctRejet;
    QString AbregeAttOct;
};

// One dimension line (product line) of a terminal article. Owns its three result blocks.
class TBaseTerminalLigne : public TerminalLineFields
{
public:
    TBaseTerminalLigne();
    ~TBaseTerminalLigne() = default;
    TBaseTerminalLigne(const TBaseTerminalLigne&) = delete;
    TBaseTerminalLigne& operator=(const TBaseTerminalLigne&) = delete;

    // Copies the data fields and the contents of the three result blocks; this line keeps its own
    // block objects. Nothing when AObject is null.
    void CopyFrom(const TBaseTerminalLigne* AObject);

    std::unique_ptr<TBaseTerminalLigneIndicateurs> indicateurs;
    std::unique_ptr<TBaseTerminalLigneIndicateurs> indicateursReprise;
    std::unique_ptr<TBaseTerminalLigneIndicateurs> indicateursSoufflage;
};
