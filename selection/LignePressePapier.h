#pragma once

// The line the results grid copies for the acoustic tools that read our clipboard: a marker, the
// line's effective area (m², 4 decimals) and its sound power in the eight octave bands for the air
// direction, ';' between fields, ',' as decimal separator whatever the locale.

#include <QChar>
#include <QString>
#include <Qt>

class TBaseDiffuseur;
class TBaseTerminalLigne;

// Ctrl+C and nothing else (Shift, Alt or Meta held copy nothing); the key is taken as a capital.
bool EstCopieLignePressePapier(int pTouche, QChar pCaractere, Qt::KeyboardModifiers pModificateurs);

// A level rounded to the nearest integer, halves to the even neighbour (44.5 -> 44, 45.5 -> 46).
double ArrondiPair(double pNiveau);

// The text for the line of an article under an air direction (codes of psens_air); empty only
// without an article or a line. A figure that cannot be given (an article without acoustic data, an
// area or a level that is not a finite number) is written "-".
QString LignePressePapier(const TBaseDiffuseur* pArticle, const TBaseTerminalLigne* pLigne, int pSensAir);
