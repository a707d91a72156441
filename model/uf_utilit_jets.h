#pragma once

// Figures of a product line's jets and outlets.

class TBaseDiffuseur;
class TBaseTerminalLigne;

// 0 when x <= 0.01; else kC * Ak^kA / x^kB, multiplied by 2 * Vt when pFlag is false.
double RapportPuissances(bool pFlag, double x, double Ak, double Vt, double kA, double kB, double kC);
// value * length / 1000, halved when pMoitie (a combined diffuser shares its length between two
// outlets).
double DimensionMmVersMetres(bool pMoitie, double pValeur, double pLongueur_mm);
// Effective area, velocity and throw of jet 1..4 of the line's results, in that order; any other
// jet number (or a line without results) changes nothing.
void GetLtAkVkDeLigne(const TBaseTerminalLigne* ligne, int jet, double& pAk, double& vk, double& lt);

// Temperature ratio TM of a jet from its throw (m) and its effective area (m²) with the article's
// coefficients: 0 when the throw is at most 0,01 m. From native values whatever the display units,
// so that every page showing it agrees.
double TemperatureRatioTM(double pLt_m, double pAk_m2, double pVT, const TBaseDiffuseur& pArticle);
