#pragma once

#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/THypotheseCalcul.h"

#include <cmath>
#include <memory>

// A diffuser small enough to compute by hand: throw constant 7, one line of 600 x 300 mm with
// 0.02 m2 for supply and 0.025 m2 for extract, velocity laws 2.5 vk^2 (supply) and 3 vk^2 (extract),
// one acoustic row per direction:
//   supply  Lw = 20 ln Q - 10 ln Ak - 110
//   extract Lw = 18 ln Q -  8 ln Ak - 100
namespace perf_fixture {

inline void AjouteKa(TBaseDiffuseur& d, int sens, double a, double b, double c, double dd, double e)
{
    auto ka = std::make_unique<TBaseTerminalKa>();
    ka->sens_air = sens;
    ka->CoefA = a;
    ka->CoefB = b;
    ka->CoefC = c;
    ka->CoefD = dd;
    ka->CoefE = e;
    d.Kas.Add(std::move(ka));
}

inline TBaseTerminalLigne* AjouteLigne(TBaseDiffuseur& d, int L, int H, double akS, double akR, int fert = 1001,
                                       int kamat = 2001)
{
    auto l = std::make_unique<TBaseTerminalLigne>();
    l->D_mm = 0;
    l->L_mm = L;
    l->H_mm = H;
    l->Ak_S = akS;
    l->Ak_R = akR;
    l->code_FERT = fert;
    l->code_KAMAT = kamat;
    TBaseTerminalLigne* brut = l.get();
    d.lignes.Add(std::move(l));
    return brut;
}

inline std::unique_ptr<TBaseDiffuseur> DiffuseurDeBase()
{
    auto d = std::make_unique<TBaseDiffuseur>();
    d->id_fam = 1;
    d->K_Lt = 7.0;
    d->K_S_pdc_B = 2.5;
    d->K_S_pdc_C = 2.0;
    d->K_R_pdc_B = 3.0;
    d->K_R_pdc_C = 2.0;
    AjouteKa(*d, 1, 20.0, 10.0, 110.0, 0.0, 0.0);
    AjouteKa(*d, 3, 18.0, 8.0, 100.0, 0.0, 0.0);
    AjouteLigne(*d, 600, 300, 0.02, 0.025);
    return d;
}

inline THypotheseCalcul HypDeBase(double debit = 300.0)
{
    THypotheseCalcul h = InitHypotheseCalcul();
    h.pDebit = debit;
    return h;
}

// Figures of the base case, worked by hand.
constexpr double kQ = 300.0;
constexpr double kAkS = 0.02;
constexpr double kAkR = 0.025;
inline const double kVk = 300.0 / (0.02 * 3600.0);                   // 4.1667 m/s
inline const double kLtBrut = std::sqrt(0.02) * 7.0 * kVk;            // 4.1248 m
inline const double kLt = kLtBrut * 0.67;                             // 2.7636 m at Vt 0.375 along the ceiling
inline const double kPdc = 2.5 * kVk * kVk;                           // 43.403 Pa
inline const double kLw = 20.0 * std::log(300.0) - 10.0 * std::log(0.02) - 110.0; // 43.196 dB(A)
inline const double kVkR = 300.0 / (0.025 * 3600.0);                  // 3.3333 m/s
inline const double kLwR = 18.0 * std::log(300.0) - 8.0 * std::log(0.025) - 100.0;

} // namespace perf_fixture
