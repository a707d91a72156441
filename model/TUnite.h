#pragma once

// An air terminal placed in a room: its catalogue family and product line, its centre, box and
// blow direction, its calculation inputs, and the options and accessories chosen for it. Values are
// native (metres, degrees).

#include "catalogue/TBaseTerminalLigne.h"
#include "catalogue/THypotheseCalcul.h"
#include "model/u_geometrie.h"
#include "model/ProjetXml.h"
#include "model/uf_utilit_octaves.h"
#include "model/TStructureAccessoire.h"
#include "model/TStructureOption.h"
#include "platform/TObjectList.h"

#include <QString>
#include <pugixml.hpp>

#include <array>
#include <memory>
#include <span>

class TLocal;

// Sound pressure in each octave band of a source of power Lw, at distance r (m) in a room of inner
// surface S (m²) and mean absorption coefficient alpha, with directivity Q:
//   Lp = Lw + 10 log10(Q / (4 pi r²) + 4 / R), R = S alpha / (1 - alpha); Lw + 10 log10(4 / R) when
//   r < 1 mm. A fully absorbent room (alpha = 1) keeps the direct field only. Bands that cannot be
//   computed (alpha NaN, <= 0 or > 1, S <= 0, r NaN, the listening point on the source in a fully
//   absorbent room, a NaN band) are NaN, never 0.
TBaseSpectreOctave PressionAcoustiqueDepuisPuissance(const TBaseSpectreOctave& Lw, double r, double S, double alpha,
                                                      double Q);

class TUnite
{
public:
    // Numbered against the project of its room; the caller appends it to the room's list.
    explicit TUnite(TLocal* pPere);
    ~TUnite();
    TUnite(const TUnite&) = delete;
    TUnite& operator=(const TUnite&) = delete;

    // Deep copy; the centre is kept (coordinates that are not NaN) or set to the room's centre.
    void Assign(TUnite* pSource, bool pGarderCoordonnees);

    void ReadXml(pugi::xml_node pNoeud);
    void SaveToXml(pugi::xml_node pNoeud) const;
    // The children of its element, into a tree or as text.
    void Ecrit(ProjetXml::TSortie& pSortie) const;

    // Gives a new terminal its project's default options and one entry per accessory of its article.
    void SetOptionsParDefautFromProjet();

    int NumUnite() const { return FNumUnite; }
    TLocal* Pere() const { return FPere; }
    int IdFam() const { return FIdFam; }
    void SetIdFam(int v) { FIdFam = v; }
    TBaseTerminalLigne* TerminalLigne() const { return FTerminalLigne.get(); }
    // Hands the line over to the terminal; a terminal always holds a line (an empty one for null).
    void SetTerminalLigne(std::unique_ptr<TBaseTerminalLigne> v)
    {
        FTerminalLigne = v ? std::move(v) : std::make_unique<TBaseTerminalLigne>();
    }
    const TPoint3DQuilmo& Centre() const { return FCentre; }
    void SetCentre(const TPoint3DQuilmo& v) { FCentre = v; }
    double DimXReele() const { return FDimXReele; }
    void SetDimXReele(double v) { FDimXReele = v; }
    double DimYReele() const { return FDimYReele; }
    void SetDimYReele(double v) { FDimYReele = v; }
    double DimZReele() const { return FDimZReele; }
    void SetDimZReele(double v) { FDimZReele = v; }
    const THypotheseCalcul& Hypotheses() const { return FHypotheses; }
    THypotheseCalcul& Hypotheses() { return FHypotheses; }
    void SetHypotheses(const THypotheseCalcul& v) { FHypotheses = v; }
    int NombreFentesReglables() const { return FNombreFentesReglables; }
    void SetNombreFentesReglables(int v) { FNombreFentesReglables = v; }
    int NumConfigFentesReglables() const { return FNumConfigFentesReglables; }
    void SetNumConfigFentesReglables(int v) { FNumConfigFentesReglables = v; }
    int FormeJetDAir() const { return FFormeJetDAir; }
    void SetFormeJetDAir(int v) { FFormeJetDAir = v; }
    const QString& Photo() const { return FPhoto; }
    void SetPhoto(const QString& v) { FPhoto = v; }
    int IdFamilleUnique() const { return FIdFamilleUnique; }
    const TMyPoint3D& Rotation() const { return FRotation; }
    void SetRotation(const TMyPoint3D& v) { FRotation = v; }
    bool Selected() const { return FSelected; }
    void SetSelected(bool v) { FSelected = v; }
    TObjectList<TStructureOption>& ListeOptionsTerminal() { return FListeOptionsTerminal; }
    const TObjectList<TStructureOption>& ListeOptionsTerminal() const { return FListeOptionsTerminal; }
    void SetListeOptionsTerminal(TObjectList<TStructureOption>&& v) { FListeOptionsTerminal = std::move(v); }
    TObjectList<TStructureAccessoire>& ListeAccessoires() { return FListeAccessoires; }
    const TObjectList<TStructureAccessoire>& ListeAccessoires() const { return FListeAccessoires; }
    void SetListeAccessoires(TObjectList<TStructureAccessoire>&& v) { FListeAccessoires = std::move(v); }

    // The blow direction. Reading derives the inward normal of a terminal lying on exactly one face
    // with a mounting that fits it, stores it and turns the box sizes and angles with it.
    TNormale3D Normale3D();
    void SetNormale3D(const TNormale3D& v) { FNormale = v; }
    // The stored direction, as written to the project file.
    const TNormale3D& Normale3D_Stockee() const { return FNormale; }

    // Number of faces the centre lies on (0 without a room).
    int IsMur() const;
    // Face the centre lies on, the highest number when several; -1 for none.
    int Mur() const;
    // Near a face (0.3 m) and fast enough (2 m/s) to stick to it.
    bool IsEffetCoanda() const;
    // True unless the terminal is a slot diffuser whose setting is not a row of the slot matrix.
    bool IsConfigFentesValide() const;
    TBaseSpectreOctave SpectreBandeDOctave() const;
    // Sound pressure at the room's listening point per octave band; NaN bands when it cannot be
    // computed (absorption coefficient outside ]0, 1], a NaN input, a listening point on the
    // centre of a fully absorbent room).
    TBaseSpectreOctave PressionAcoustiqueALOreille() const;

    void InitRotation();
    void InverseLEtH();
    bool RotationHorizontale();
    bool RotationVerticale();

    QString GetLibelleDistanceEnXALOrigine(bool pValueSeule) const;
    QString GetLibelleDistanceEnYALOrigine(bool pValueSeule) const;
    QString GetLibelleDistanceEnZALOrigine(bool pValueSeule) const;

    void setSensDeLAirFromHypotheses(int pSens) { FHypotheses.psens_air = pSens; }

private:
    friend class TLocal; // writes the family of identical terminals
    int NouveauNumUnite() const;
    static std::span<const ProjetXml::Champ> ChampsXml();

    int FNumUnite = 1;
    TLocal* FPere = nullptr;
    int FIdFam = -1;
    std::unique_ptr<TBaseTerminalLigne> FTerminalLigne;
    TPoint3DQuilmo FCentre;
    double FDimXReele = 0.0;
    double FDimYReele = 0.0;
    double FDimZReele = 0.0;
    TNormale3D FNormale;
    THypotheseCalcul FHypotheses;
    int FNombreFentesReglables = -1;
    int FNumConfigFentesReglables = -1;
    int FFormeJetDAir = -1;
    QString FPhoto;
    int FIdFamilleUnique = -1;
    TMyPoint3D FRotation;
    bool FSelected = false;
    TObjectList<TStructureOption> FListeOptionsTerminal;
    TObjectList<TStructureAccessoire> FListeAccessoires;
};

extern TUnite* UniteCourante;
