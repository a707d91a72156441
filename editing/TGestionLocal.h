#pragma once

// What the room management page shows, apart from its widgets: the room's summary and sound table,
// one card per terminal, and the slot groups of a slot diffuser. Room, catalogue and display units
// are the caller's; throws come from a jet model this object owns, so the 3D page's model and
// season are never touched.

#include "model/uf_utilit_octaves.h"

#include <QRect>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TBaseDiffuseur;
class TBaseTech;
class TGraphique;
class TLocal;
class TPorteesJetsGraphique;
class TProjet;
class TSession;
class TUnite;

// The session's display units; without a session everything is native.
struct TUnitesAffichage
{
    int temperature = 1;
    int longueur = 1;
    int petiteLongueur = 1;
    int surface = 1;
    int debit = 2;
    int vitesse = 1;
    int pression = 1;
    static TUnitesAffichage De(const TSession* pSession);
};

struct TResumeLocal
{
    QString nom;
    QString description;
    QString dimensions;
    std::array<QString, 13> infos; // lines 1..12; [0] and [2] stay empty
    // Sound pressure at the listening point, per octave band, then A-weighted; the global level is
    // the energetic sum of the A-weighted bands.
    std::array<QString, 8> db;
    std::array<QString, 8> dbA;
    QString global;
    bool globalAuDessusNr = false;
    bool acoustiqueDisponible = false;
};

TResumeLocal ResumeLocal(const TLocal& pLocal, TUnitesAffichage pUnites);

// A summary line made to wrap only between words of its captions: a figure with its unit
// ("2400 m³/h", "19,00°C"), "= value" and "value / value" stay on one line.
QString ValeursInsecables(const QString& pLigne);

struct TCarteUnite
{
    TUnite* unite = nullptr;
    bool familleConnue = false;
    QString abrege; // the article's short name, to find its photo
    QString titre, dimensions, debit, pose, lw, pdc, ak, vk, lt, tm;
    bool ligneValide = false;
    bool selectionnee = false;
    // Slot diffuser whose groups can be read: Ak, Vk and Lt carry the more-info pictures.
    bool plusInfos = false;
    // Building the card failed: nothing but the title is shown.
    bool enErreur = false;
};

// Where a card's texts go in its information area, pLargeur pixels wide: the title row holds the
// family name and, on its right, the size; under it the flow and the mounting, then the sound and
// jet figures, each text at its own width and a row that is full going on to the next. No figure
// is ever cut: only the name gives way (it gets what the size leaves). pMesure gives a text's
// width, bold for the size. The more-info pictures of a slot diffuser follow their texts.
enum class TTexteCarte
{
    Dimensions,
    Debit,
    Pose,
    Lw,
    Pdc,
    Ak,
    Vk,
    Lt,
    Tm,
};
inline constexpr int NB_TEXTES_CARTE = 9;
inline constexpr int HAUTEUR_LIGNE_CARTE = 18;
inline constexpr int LARGEUR_PLUS_INFO_CARTE = 16; // a more-info picture and its gap

struct TDispositionCarte
{
    int largeurNom = 0;
    std::array<QRect, NB_TEXTES_CARTE> textes{}; // in the information area
    int lignes = 1;                              // rows, the title row included
    int Hauteur() const { return lignes * HAUTEUR_LIGNE_CARTE; }
};

TDispositionCarte DisposeCarte(const TCarteUnite& pCarte, int pLargeur,
                               const std::function<int(const QString&, bool pGras)>& pMesure);

struct TGroupeFentes
{
    QString lettre;
    QString ak, vk, lt, tm;
};

struct TGroupesFentes
{
    QString schema; // picture file name of the slot setting
    std::vector<TGroupeFentes> groupes;
};

class TCartesUnites
{
public:
    TCartesUnites();
    ~TCartesUnites();

    // Loads the room into the model once and builds every card; a card whose building fails is
    // marked and the others are still built.
    void Remplit(const TProjet& pProjet, const TLocal& pLocal, TBaseTech* pBase, TUnitesAffichage pUnites);
    // Forgets the room and its terminals, cards and jets: nothing is left that a deletion could free
    // under the model.
    void Vide();
    const std::vector<TCarteUnite>& Cartes() const { return FCartes; }
    // The card of one terminal, from the model already loaded (pIndex: its place in the room).
    TCarteUnite Carte(const TUnite& pUnite, int pIndex);

    // The selection lives in the terminals and in their cards, built into widgets or not yet.
    void Selectionne(int pIndex, bool pSelection);
    void SelectionneTout(bool pSelection);

    // The slot groups of terminal pIndex of the room last filled, computed for its own inputs as
    // opening the project does, without writing its line; nothing when its setting names no matrix
    // row, its size no catalogue line, or the model holds fewer jets than groups.
    std::optional<TGroupesFentes> GroupesFentes(int pIndex);

private:
    double Portee(int pIndex, int pJet, int pSaison);

    std::unique_ptr<TGraphique> FGraphique;
    std::unique_ptr<TPorteesJetsGraphique> FPortees;
    const TLocal* FLocal = nullptr;
    TBaseTech* FBase = nullptr;
    TUnitesAffichage FUnites;
    std::vector<TCarteUnite> FCartes;
};
