#pragma once

// Plain numeric routines without state: tests and roundings of reals, tolerant readers that never
// throw, numbers written for people.

#include <QString>
#include <QVariant>

// ---- Reals ----------------------------------------------------------------------------------------

// |x| < 1e-17; NaN counts as zero.
bool IsZeroEps(double x);
// |x| < 0.001 (one millimetre in metres); NaN counts as zero.
bool IsZeroMilli(double x);
// Smallest / largest of four reals: start from a, then b, c and d each replace the result when
// strictly smaller (larger).
double Min4(double a, double b, double c, double d);
double Max4(double a, double b, double c, double d);
double MmToM(double x);
// Metres of a length in millimetres, the millimetres truncated.
double MetresDe(double longueur_mm);
// x to n decimals: nearest integer of x * 10^n with ties to even, divided by 10^n; 0 when that fails
// (NaN, infinity, out of the 64-bit range).
double ArrondiDecimales(int n, double x);
// Binomial coefficient C(n, k) for 0 <= k <= n, taken to the nearest integer; 0 for k < 0.
qint64 Combinaison(int n, int k);

// ---- Tolerant conversions: never throw -----------------------------------------------------------

// Optionally signed decimal integer fitting in 32 bits; 0 otherwise.
int StrToIntSecurise(const QString& s);
// ',' and '.' are both decimal separators; a text holding both, or anything else that is no
// number, reads 0. An exponent is accepted ("1,5E3").
double StrToFloatSecurise(const QString& s);
// A number (',' as separator) is True unless 0; else "true"/"false" in any case; else False.
bool StrToBoolSecurise(const QString& s);

// The variant holds an integer of any width, or a real.
bool IsVariantEntier(const QVariant& v);
bool IsVariantReel(const QVariant& v);

// ---- Numbers for people ------------------------------------------------------------------------------

// Fixed form with n decimals and trailing zeros removed ("2,5"); above 1e6 or below 1e-5 in absolute
// value (and not zero) the scientific form with two decimals ("1,23E+006", "1,2E-006").
QString FormatReel(int n, double x);
// Drops the trailing zeros of the decimal part (and a separator left alone) of a formatted number;
// an exponent part stays: "100,50" -> "100,5", "100,00" -> "100", "1,50E+003" -> "1,5E+003".
void SupprimeZerosFinaux(QString& s);
// "" for NaN; else the shortest text (15 significant digits at most) of ArrondiDecimales(n, x).
QString FloatToStrArrondi(int n, double x);
