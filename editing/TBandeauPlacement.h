#pragma once

// What the placement page's top band shows, computed without a window: the room's target and
// placed flows, the level at the listening point and its octave table, the selected terminal's
// data, which content fills the band's middle, and the terminal actions that change the model.

#include "model/uf_utilit_octaves.h"

#include <QString>

class TBaseTech;
class TLocal;
class TUnite;
struct TSelection;

// Order of the three flow kinds in the band.
enum TGenreDebit { gdExtraction = 0, gdTransfert = 1, gdSoufflage = 2 };

struct TDebitsBandeau
{
    QString Defaut[3];
    QString Pose[3];
    bool PoseEnRouge[3] = {false, false, false}; // red and bold: more placed than the room's target
};

struct TNiveauBandeau
{
    QString Texte; // empty for a room without terminals
    bool Rouge = false;
    double Global = 0.0; // NaN when undefined
};

struct TOctavesBandeau
{
    bool Disponible = false;
    QString Titre;
    bool TitreItalique = false;
    QString Db[8];
    QString DbA[8];
    QString Global;
    bool GlobalRouge = false;
};

// How the terminal's sizes are shown.
enum class TFormeDimensions { Rectangulaire, Circulaire, Fentes };

struct TUniteBandeau
{
    QString NomFamille;
    TFormeDimensions Forme = TFormeDimensions::Rectangulaire;
    QString LibelleD; // caption of the third size: diameter or number of slots
    QString Longueur;
    QString Hauteur;
    QString Diametre;
    QString Debit;
    QString Pose; // empty for an unknown mounting: the label keeps its text
};

// What fills the band's middle area.
enum class TMilieuBandeau { Vide, Unite, Oreille, ListeTerminaux };

class TBandeauPlacement
{
public:
    static TDebitsBandeau Debits(const TLocal* pLocal);
    // The spectrum is the room's at its listening point; NaN bands make it undefined.
    static TNiveauBandeau Niveau(const TLocal* pLocal, const TBaseSpectreOctave& pSpectre);
    static TOctavesBandeau Octaves(const TLocal* pLocal, const TBaseSpectreOctave& pSpectre);
    static TUniteBandeau Unite(const TUnite& pUnite, const TBaseTech* pBase);
    // "X = .. - Y = .. - Z = .." of the listening point in the session's length unit.
    static QString PositionOreille(const TLocal& pLocal);
    static TMilieuBandeau Milieu(const TLocal* pLocal, bool pOreille, const TUnite* pUniteMontree);
    // The family's translated name; "other" when the catalogue lost the family.
    static QString NomFamille(const TUnite& pUnite, const TBaseTech* pBase);
    // Actions act only on a terminal whose family the catalogue still holds.
    static bool ActionPossible(const TUnite* pUnite, const TBaseTech* pBase);
    // Appends a copy of pSource to its room, at the room's centre; null when it has no room.
    static TUnite* Duplique(TUnite& pSource);
    // Fills the selection for the terminal's options; the terminal is the one to change.
    static void PrepareOptions(TUnite& pUnite, TSelection& pSelection);
};
