#pragma once

// Changing the flow or size of several terminals of a room at once, apart from the page's widgets.
// Only sizes valid for every selected terminal at its own inputs are offered, and a change is
// applied only when every selected terminal keeps a valid product line: it is first tried on copies
// (pass 1), then made on the terminals themselves (pass 2). Room, base and display units are the
// caller's; nothing here reads a current object.

#include "platform/TDateTime.h"
#include "platform/TypedNumber.h"

#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <vector>

class TBaseTech;
class TLocal;
class TSession;
class TUnite;

// The display units the typed and chosen values are in.
struct TUnitesSaisie
{
    int debit = 2;          // flow unit number (m³/h native)
    int petiteLongueur = 1; // small-length unit number (mm native)
    static TUnitesSaisie De(const TSession* pSession);
};

// The size rows, in the order they are shown.
enum class RangeeTaille
{
    Diametre,
    L,
    H,
    LH, // L and H together, square grilles
};
inline constexpr int NOMBRE_RANGEES_TAILLE = 4;

struct TRangeeTailles
{
    bool visible = false;
    std::vector<int> valeurs_mm; // by increasing value, each once
    QStringList textes;          // the same in the small-length unit, as offered
};

struct TModificationsPossibles
{
    std::vector<TUnite*> unites; // selected terminals whose family is in the catalogue, room order
    int nombre = 0;
    bool tousSelectionnes = false; // every terminal of the room counted
    bool debit = false;            // flow row (at least one terminal)
    std::array<TRangeeTailles, NOMBRE_RANGEES_TAILLE> tailles;
    bool longueurLineaire = false;
};

struct TDemandeModification
{
    QString debit;                                        // typed, in the flow unit; empty: unchanged
    std::array<QString, NOMBRE_RANGEES_TAILLE> tailles;   // chosen item per row; empty: none
    QString longueurLineaire;                             // typed, in the small-length unit; empty: unchanged
};

enum class ChampModification
{
    Debit,
    LongueurLineaire,
};

enum class StatutModification
{
    Rien,          // no terminal to change
    RienDemande,   // no new value typed nor chosen: nothing changed, the project not marked modified
    SaisieRefusee, // a typed value is not a positive number: see refus, nothing changed
    Refusee,       // some terminal would lose its valid line: nothing changed
    Appliquee,
};

struct TResultatModification
{
    StatutModification statut = StatutModification::Rien;
    std::map<ChampModification, QString> refus; // translated reason per refused field
};

class TModificationUnites
{
public:
    // The selection of pLocal (null: nothing) and the sizes its terminals share. Each terminal's
    // catalogue lines are computed once.
    void Rafraichit(TLocal* pLocal, TBaseTech* pBase, TUnitesSaisie pUnites);
    const TModificationsPossibles& Possibles() const { return FPossibles; }
    // The rule of the new flow typed in pUnites: above 0, within the flows' range.
    static NumberRule RegleDebit(TUnitesSaisie pUnites);

    // Applies the request to the terminals of the last refresh. On success their lines are
    // recomputed (slot groups included), their boxes resized, the project's modification date set
    // to pMaintenant, and the possibilities refreshed; their selection is kept.
    TResultatModification Modifie(const TDemandeModification& pDemande, TLocal* pLocal, TBaseTech* pBase,
                                  TUnitesSaisie pUnites, TDateTime pMaintenant);

private:
    TModificationsPossibles FPossibles;
};
