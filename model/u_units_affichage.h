#pragma once

// Decimals that a value needs in a display unit so that a typical value never prints as nothing:
// 30 Pa is 0,3 mBar, 500 m³/h is 0,139 m³/s.

// Flow: 0 except m³/s (3).
int DecimalesDebit(int pUnite);
// Pressure: Pa 0, mBar 2, mmH2O 1.
int DecimalesPression(int pUnite);
