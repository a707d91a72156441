#pragma once

// Figures of a product line's jets and outlets.

class TBaseTerminalLigne;

// 0 when x <= 0.01; else kC * Ak^kA / x^kB, multiplied by 2 * Vt when pFlag is false.
double RapportPuissances(bool pFlag, double x, double Ak, double Vt, double kA, double kB, double kC);
// value * length / 1000, halved when pMoitie (a combined diffuser shares its length between two
// outlets).
double DimensionMmVersMetres(bool pMoitie, double pValeur, double pLongueur_mm);
// Effective area, velocity and throw of jet 1..4 of the line's results, in that order; any other
// jet number (or a line without results) changes nothing.
void GetLtAkVkDeLigne(const TBaseTerminalLigne* ligne, int jet, double& pAk, double& vk, double& lt);
