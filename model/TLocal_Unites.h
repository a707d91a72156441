/*
 * Converts lengths, velocities, flows and temperatures between native units and those chosen in
 * the current session, the Affichee and Affiche forms going out to display and the Native and
 * Natif forms coming back. The native unit is code 1, except for flows, which use
 * UNITE_DEBIT_NATIVE.
 */
#pragma once

// Display-unit conversions of the room, zone and terminal properties: without a session the value
// passes unconverted.

#include "model/TSession.h"
#include "model/u_units.h"

namespace UnitesAffichage {

inline double LongueurAffichee(double m)
{
    return SessionCourante ? ConvertLongueur(m, 1, SessionCourante->UniteLongueur()) : m;
}
inline double LongueurNative(double v)
{
    return SessionCourante ? ConvertLongueur(v, SessionCourante->UniteLongueur(), 1) : v;
}
inline double VitesseAffichee(double v)
{
    return SessionCourante ? ConvertVitesse(v, 1, SessionCourante->UniteVitesse()) : v;
}
inline double VitesseNative(double v)
{
    return SessionCourante ? ConvertVitesse(v, SessionCourante->UniteVitesse(), 1) : v;
}
inline double DebitAffiche(double v)
{
    return SessionCourante ? ConvertDebit(v, UNITE_DEBIT_NATIVE, SessionCourante->UniteDebit()) : v;
}
inline double DebitNatif(double v)
{
    return SessionCourante ? ConvertDebit(v, SessionCourante->UniteDebit(), UNITE_DEBIT_NATIVE) : v;
}
inline double TemperatureAffichee(double v)
{
    return SessionCourante ? ConvertTemperature(v, 1, SessionCourante->UniteTemperature()) : v;
}
inline double TemperatureNative(double v)
{
    return SessionCourante ? ConvertTemperature(v, SessionCourante->UniteTemperature(), 1) : v;
}
// Falls back to 1, the code LongueurAffichee converts from, so the unit still matches a length
// left unconverted.
inline int UniteLongueurCourante()
{
    return SessionCourante ? SessionCourante->UniteLongueur() : 1;
}

} // namespace UnitesAffichage
