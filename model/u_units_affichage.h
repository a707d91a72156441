#pragma once

// Decimals that a value needs in a display unit so that a typical value never prints as nothing:
// 30 Pa is 0,3 mBar, 500 m³/h is 0,139 m³/s.

// Flow: 0 except m³/s (3).
int DecimalesDebit(int pUnite);
// Pressure: Pa 0, mBar 2, mmH2O 1.
int DecimalesPression(int pUnite);

class TBaseDiffuseur;

// Temperature ratio TM of a jet from its throw (m) and its effective area (m²) with the article's
// coefficients: 0 when the throw is at most 0,01 m. Native values whatever the display units, so
// every page that shows it agrees.
double TemperatureRatioTM(double pLt_m, double pAk_m2, double pVT, const TBaseDiffuseur& pArticle);
