#pragma once

// Display units. The model stores every value in one native unit (°C, m, mm, m³/h, Pa, m², m/s) and
// shows it in the unit chosen in the settings. Units are numbered from 1 per quantity:
//   temperature  1 °C   2 °F
//   length       1 m    2 ft
//   small length 1 mm   2 inch
//   flow         1 l/s  2 m³/h (native)  3 m³/s  4 CFM
//   pressure     1 Pa   2 mBar  3 mmH2O
//   area         1 m²   2 sq ft
//   velocity     1 m/s  2 ft/s
//
// A conversion between equal units, or with a unit number out of range, returns the value unchanged.
// Otherwise the value is multiplied by the literal factor of the pair. The factors are not exact
// inverses of each other, so a round trip can differ in the last digits. A few factors are exact
// four-decimal fixed-point numbers (ft -> m 0.3048, inch -> mm 25.4, l/s -> m³/h 3.6, l/s -> m³/s
// 0.001, Pa -> mBar 0.01, ft/s -> m/s 0.3048): their product is rounded to four decimals with ties
// to even (0.12345 l/s gives 0.0001 m³/s). Integer factors (m³/s -> l/s, m³/s -> m³/h, mBar -> Pa)
// keep an integer value an integer.

#include <QString>
#include <QVariant>

// Unit numbers of the flow quantity, the only one whose stored unit is not number 1.
constexpr int UNITE_DEBIT_NATIVE = 2;

// The variant holds an integer or a real; the result is a variant of the same kind (a real as
// soon as a real factor is involved). A variant that holds no number comes back unchanged.
QVariant ConvertTemperature(const QVariant& pValeur, int pUniteDepart, int pUniteArrivee);
QVariant ConvertLongueur(const QVariant& pValeur, int pUniteDepart, int pUniteArrivee);
QVariant ConvertPetiteLongueur(const QVariant& pValeur, int pUniteDepart, int pUniteArrivee);
QVariant ConvertDebit(const QVariant& pValeur, int pUniteDepart, int pUniteArrivee);
QVariant ConvertPression(const QVariant& pValeur, int pUniteDepart, int pUniteArrivee);
QVariant ConvertSurface(const QVariant& pValeur, int pUniteDepart, int pUniteArrivee);
QVariant ConvertVitesse(const QVariant& pValeur, int pUniteDepart, int pUniteArrivee);

// The same for a real, for the model's properties: ConvertLongueur(2.0, 1, 2) is
// ConvertLongueur(QVariant(2.0), 1, 2).toDouble().
double ConvertTemperature(double pValeur, int pUniteDepart, int pUniteArrivee);
double ConvertLongueur(double pValeur, int pUniteDepart, int pUniteArrivee);
double ConvertPetiteLongueur(double pValeur, int pUniteDepart, int pUniteArrivee);
double ConvertDebit(double pValeur, int pUniteDepart, int pUniteArrivee);
double ConvertPression(double pValeur, int pUniteDepart, int pUniteArrivee);
double ConvertSurface(double pValeur, int pUniteDepart, int pUniteArrivee);
double ConvertVitesse(double pValeur, int pUniteDepart, int pUniteArrivee);

// A converted temperature kept as an integer: nearest integer, halves to the even neighbour.
int VariantVersEntierArrondi(const QVariant& pValeur);

// Label of a unit number; "" for a number out of range.
QString LibelleTemperature(int pUnite);
QString LibelleLongueur(int pUnite);
QString LibellePetiteLongueur(int pUnite);
QString LibelleDebit(int pUnite);
QString LibellePression(int pUnite);
QString LibelleSurface(int pUnite);
QString LibelleVitesse(int pUnite);
