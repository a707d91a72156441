#pragma once

// A room of a building: a box of length L along X, width l along Y and height H along Z centred on
// the origin, in metres, holding its air terminals and its forbidden zones.

#include "model/u_geometrie.h"
#include "model/ProjetXml.h"
#include "model/TFamillesUniques.h"
#include "model/uf_utilit_octaves.h"
#include "platform/TObjectList.h"

#include <QList>
#include <QString>
#include <pugixml.hpp>

#include <memory>
#include <optional>
#include <span>

class TBatiment;
class TInterdit;
class TLocal;
class TUnite;

// The drawn throws of the jets of a room's terminals, which the grouping of identical terminals
// compares. The airflow model implements it on the room it holds; terminals are taken by their
// position in the room's list (0-based), seasons are 1 summer and 2 winter.
class IPorteesJetsLocal
{
public:
    virtual ~IPorteesJetsLocal() = default;
    // Rebuilds the model from the room before a grouping.
    virtual void ChargeLocal(const TLocal& pLocal) = 0;
    virtual int NombreJets(int pIndexUnite) const = 0;
    // Computes the core of one jet for the season and gives its drawn throw in metres.
    virtual double PorteeJet(int pIndexUnite, int pJet, int pSaison) = 0;
};

// The controls of the room description page that AfficheLocal fills and SaveLocal reads back.
enum class ControleLocal
{
    edNomLocal,
    edLongueur,
    edLargeur,
    edHauteur,
    edTypeLocal,
    edSabine,
    edVt,
    edNr,
    edDebitExtraction,
    edDebitSoufflage,
    edDebitTransfert,
    edTemperatureInterieureHiver,
    edTemperatureInterieureEte,
    edTemperatureSoufflageHiver,
    edTemperatureSoufflageEte,
};

// The room description page as the model sees it; the page implements it. Its two combo boxes
// carry combo objects: cbTypeLocal one per room type (Index 1..13), cbSabine the free-value item
// (Index 6) and the five absorption classes with their Value.
class IPageLocal
{
public:
    virtual ~IPageLocal() = default;
    virtual QString Text(ControleLocal pControle) const = 0;
    virtual void SetText(ControleLocal pControle, const QString& pTexte) = 0;
    // SelectionneComboParIndex on cbTypeLocal; GetIndexComboObjet (-1 without selection); the text
    // of the selected item.
    virtual void SelectionneTypeLocal(int pIndex) = 0;
    virtual int IndexTypeLocal() const = 0;
    virtual QString TexteTypeLocal() const = 0;
    // SelectionneComboParValeur on cbSabine; GetIndexEtValeurComboObjet.
    virtual void SelectionneSabine(double pValeur) = 0;
    virtual int IndexEtValeurSabine(double& pValeur) const = 0;
};

// Energetic sum per band of several spectra, 10 log10(sum of 10^(L/10)); a NaN band of one spectrum
// makes that band NaN; no spectrum gives eight NaN bands.
TBaseSpectreOctave SommeEnergetiqueSpectres(std::span<const TBaseSpectreOctave> pSpectres);

class TLocal
{
public:
    // A new room numbered and named against its building's project; the caller appends it.
    explicit TLocal(TBatiment* pPere);
    ~TLocal();
    TLocal(const TLocal&) = delete;
    TLocal& operator=(const TLocal&) = delete;

    // Deep copy of the description and, with AvecLesUnites, of the terminals and zones.
    void Assign(const TLocal* pSource, bool AvecLesUnites);

    TUnite* GetUniteWithNumUnite(int pNumUnite) const;
    TInterdit* GetInterditWithNumInterdit(int pNumInterdit) const;

    // Children of one "local" element.
    void ReadXml(pugi::xml_node pNoeud);
    void SaveToXml(pugi::xml_node pNoeud) const;

    // Room to page and page to room. SaveLocal stops silently at the first error, keeping the
    // steps done before it.
    void AfficheLocal(IPageLocal* pPage) const;
    void SaveLocal(IPageLocal* pPage);

    // 2(L·H + H·l + L·l), m².
    double SurfaceTotaleDesMurs() const;

    // ---- Flows of the placed terminals, m³/h ----
    // Supply: directions 1 and 8; extract: 3, 6 and 8; transfer: 4.
    double GetDebitSoufflagePoseTotal() const;
    double GetDebitReprisePoseTotal() const;
    double GetDebitTransfertPoseTotal() const;
    // What the room's flow leaves once the terminals are placed (the available supply also deducts
    // fresh-air supply, direction 5). True when the rest is not negative (NaN included).
    bool GetDebitSoufflageDisponible(double& vDebitSoufflageDisponible) const;
    bool GetDebitRepriseDisponible(double& vDebitRepriseDisponible) const;
    bool GetDebitTransfertDisponible(double& vDebitTransfertDisponible) const;

    // Residual velocity in m/s for a terminal velocity pVt (m/s) and a season (1 summer, 2 winter,
    // anything else without seasonal factor): the supply-flow-weighted mean of pVt / K_Vr of each
    // supply terminal's product, raised by the season's factor when that is larger. A terminal
    // without product or with K_Vr 0 weighs nothing. Empty when supply terminals exist but carry no
    // flow at all (no weight can be formed).
    std::optional<double> VrPourVt_Native(double pVt, int pSaison) const;
    // The same at the room's own Vt.
    std::optional<double> Vr_Native(int pSaison) const { return VrPourVt_Native(FVt, pSaison); }

    // Octave-band sound pressure at the listening point, the energetic sum of the terminals'; all
    // bands NaN without terminals, when a terminal has no product, or when a product's sound cannot
    // be computed in the room.
    TBaseSpectreOctave NiveauAcoustiqueAuPointDEcoute_dB() const;

    // ---- Families of identical terminals (for the report) ----
    // Same product, settings and calculation inputs; then, when pJets is given and both terminals
    // belong to this room, every jet of the first has the drawn throw of the second's in winter and
    // in summer (within 1 mm).
    bool IsUnitesIdentiques(const TUnite* pUnite1, const TUnite* pUnite2, IPorteesJetsLocal* pJets) const;
    // Rebuilds the families: each terminal joins the family of the first earlier terminal found
    // identical to it. pJets (may be null) is loaded with this room first.
    void SetListeFamillesUniques(IPorteesJetsLocal* pJets);
    // 1-based positions in the terminal list of the family of terminal pNumUnite.
    QList<int> GetReperesUnitesIdentiques(int pNumUnite) const;

    // ---- Resizing ----
    // Moves the terminals and zones to the pending dimensions (NewLongueur, NewLargeur, NewHauteur),
    // keeping their relation to the room's faces, then gives the room those dimensions. Refused
    // (nothing changes, false) when a pending dimension is not a positive number.
    bool ValideNouvellesDimensions();

    int NumLocal() const { return FNumLocal; }
    TFamillesUniques* FamillesUniques() const { return FFamillesUniques.get(); }
    TBatiment* Pere() const { return FPere; }
    void SetPere(TBatiment* v) { FPere = v; }
    TObjectList<TUnite>& ListeUnites() { return FListeUnites; }
    const TObjectList<TUnite>& ListeUnites() const { return FListeUnites; }
    TObjectList<TInterdit>& ListeInterdits() { return FListeInterdits; }
    const TObjectList<TInterdit>& ListeInterdits() const { return FListeInterdits; }
    const QString& NomLocal() const { return FNomLocal; }
    void SetNomLocal(const QString& v) { FNomLocal = v; }
    int TypeLocal() const { return FTypeLocal; }
    void SetTypeLocal(int v) { FTypeLocal = v; }
    int NrdbA() const { return FNrdbA; }
    void SetNrdbA(int v) { FNrdbA = v; }
    double CoefSabine() const { return FCoefSabine; }
    void SetCoefSabine(double v) { FCoefSabine = v; }
    const TPoint3DQuilmo& Oreille() const { return FOreille; }
    void SetOreille(const TPoint3DQuilmo& v) { FOreille = v; }
    bool Imprimer() const { return FImprimer; }
    void SetImprimer(bool v) { FImprimer = v; }
    bool ImprimerVr() const { return FImprimerVr; }
    void SetImprimerVr(bool v) { FImprimerVr = v; }
    const TPoint3DQuilmo& Origine() const { return FOrigine; }
    void SetOrigine(const TPoint3DQuilmo& v) { FOrigine = v; }
    // Residual velocities of the last search, in m/s (converted only for display); NaN when the
    // search gave none (beyond what it covers, or no supply flow).
    double VrHiver() const { return FVrHiver; }
    void SetVrHiver(double v) { FVrHiver = v; }
    double VrEte() const { return FVrEte; }
    void SetVrEte(double v) { FVrEte = v; }
    bool VrHiverIncorrecte() const { return FVrHiverIncorrecte; }
    void SetVrHiverIncorrecte(bool v) { FVrHiverIncorrecte = v; }
    bool VrEteIncorrecte() const { return FVrEteIncorrecte; }
    void SetVrEteIncorrecte(bool v) { FVrEteIncorrecte = v; }

    // Display units of the session (native: m, m/s, m³/h, °C).
    double Longueur() const;
    void SetLongueur(double v);
    double Largeur() const;
    void SetLargeur(double v);
    double Hauteur() const;
    void SetHauteur(double v);
    double Longueur_Native() const { return FLongueur; }
    double Largeur_Native() const { return FLargeur; }
    double Hauteur_Native() const { return FHauteur; }
    double Vt() const;
    void SetVt(double v);
    double Vt_Native() const { return FVt; }
    double DebitExtraction() const;
    void SetDebitExtraction(double v);
    double DebitSoufflage() const;
    void SetDebitSoufflage(double v);
    double DebitTransfert() const;
    void SetDebitTransfert(double v);
    double TemperatureInterieureHiver() const;
    void SetTemperatureInterieureHiver(double v);
    double TemperatureInterieureEte() const;
    void SetTemperatureInterieureEte(double v);
    double TemperatureSoufflageHiver() const;
    void SetTemperatureSoufflageHiver(double v);
    double TemperatureSoufflageEte() const;
    void SetTemperatureSoufflageEte(double v);
    double TemperatureInterieureHiver_Native() const { return FTemperatureInterieureHiver; }
    double TemperatureInterieureEte_Native() const { return FTemperatureInterieureEte; }
    double TemperatureSoufflageHiver_Native() const { return FTemperatureSoufflageHiver; }
    double TemperatureSoufflageEte_Native() const { return FTemperatureSoufflageEte; }
    double DebitExtraction_Native() const { return FDebitExtraction; }
    double DebitSoufflage_Native() const { return FDebitSoufflage; }
    double DebitTransfert_Native() const { return FDebitTransfert; }
    // Stored values as they are, without the display unit: what a page puts back untouched.
    void SetLongueur_Native(double v) { FLongueur = v; }
    void SetLargeur_Native(double v) { FLargeur = v; }
    void SetHauteur_Native(double v) { FHauteur = v; }
    void SetVt_Native(double v) { FVt = v; }
    void SetDebitExtraction_Native(double v) { FDebitExtraction = v; }
    void SetDebitSoufflage_Native(double v) { FDebitSoufflage = v; }
    void SetDebitTransfert_Native(double v) { FDebitTransfert = v; }
    void SetTemperatureInterieureHiver_Native(double v) { FTemperatureInterieureHiver = v; }
    void SetTemperatureInterieureEte_Native(double v) { FTemperatureInterieureEte = v; }
    void SetTemperatureSoufflageHiver_Native(double v) { FTemperatureSoufflageHiver = v; }
    void SetTemperatureSoufflageEte_Native(double v) { FTemperatureSoufflageEte = v; }

    // Dimensions typed on the room page, waiting for confirmation (metres).
    double NewLargeur = 0.0;
    double NewHauteur = 0.0;
    double NewLongueur = 0.0;

    // Moves each origin coordinate onto the face of the same sign (negative for 0 and NaN), half
    // the size's magnitude away from the centre (0 for a size of 0).
    void ReplaceOrigine(double L, double l, double H);

private:
    int NouveauNumLocal() const;
    // Appends " (2)" while exactly two rooms of the building carry the name.
    void RenommeSiDouble();
    static std::span<const ProjetXml::Champ> ChampsXml();

    int FNumLocal = 1;
    TBatiment* FPere = nullptr;
    TObjectList<TUnite> FListeUnites;
    TObjectList<TInterdit> FListeInterdits;
    QString FNomLocal;
    double FLongueur = 6.0;
    double FLargeur = 4.0;
    double FHauteur = 2.7;
    int FTypeLocal = 3;
    double FVt = 0.0;
    int FNrdbA = 0;
    double FDebitExtraction = 0.0;
    double FDebitSoufflage = 0.0;
    double FDebitTransfert = 0.0;
    double FTemperatureInterieureHiver = 0.0;
    double FTemperatureInterieureEte = 0.0;
    double FTemperatureSoufflageHiver = 0.0;
    double FTemperatureSoufflageEte = 0.0;
    double FCoefSabine = 0.15;
    TPoint3DQuilmo FOreille;
    std::unique_ptr<TFamillesUniques> FFamillesUniques = std::make_unique<TFamillesUniques>();
    bool FImprimer = true;
    bool FImprimerVr = true;
    TPoint3DQuilmo FOrigine;
    double FVrHiver = 0.0;
    double FVrEte = 0.0;
    bool FVrHiverIncorrecte = false;
    bool FVrEteIncorrecte = false;
    // Made while its building reads its rooms: named by ReadXml, from the file or by default.
    bool FNommeALaLecture = false;
};

extern TLocal* LocalCourant;
