#pragma once

// Decimals that a value needs in a display unit so that a typical value never prints as nothing:
// 30 Pa is 0,3 mBar, 500 m³/h is 0,139 m³/s.

#include <QString>

// Flow: 0 except m³/s (3).
int DecimalesDebit(int pUnite);
// A flow already in display unit pUnite with the decimals that unit needs: "0,400" m³/s, "1440" m³/h.
QString FormatDebit(double pValeur, int pUnite);
// Pressure: Pa 0, mBar 2, mmH2O 1.
int DecimalesPression(int pUnite);
