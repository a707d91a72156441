#pragma once

// A forbidden zone of a room: a box that the air jets must not enter.

#include "model/u_geometrie.h"
#include "model/ProjetXml.h"

#include <QString>
#include <pugixml.hpp>

#include <span>

class TLocal;

class TInterdit
{
public:
    // The zone takes the next free number of the project; the caller appends it to the room.
    explicit TInterdit(TLocal* pPere);
    ~TInterdit() = default;
    TInterdit(const TInterdit&) = delete;
    TInterdit& operator=(const TInterdit&) = delete;

    void Assign(const TInterdit* pSource, bool pGarderCoordonnees);

    QString GetLibelleDistanceEnXALOrigine() const;
    QString GetLibelleDistanceEnYALOrigine() const;
    QString GetLibelleDistanceEnZALOrigine() const;

    // Children of one "interdit" element.
    void ReadXml(pugi::xml_node pNoeud);
    void SaveToXml(pugi::xml_node pNoeud) const;

    int NumInterdit() const { return FNumInterdit; }
    TLocal* Pere() const { return FPere; }
    const TPoint3DQuilmo& Centre() const { return FCentre; }
    TPoint3DQuilmo& Centre() { return FCentre; }
    void SetCentre(const TPoint3DQuilmo& v) { FCentre = v; }

    // Display length unit of the session; the _Native getters give metres.
    double Longueur() const;
    void SetLongueur(double v);
    double Largeur() const;
    void SetLargeur(double v);
    double Hauteur() const;
    void SetHauteur(double v);
    double Longueur_Native() const { return FLongueur; }
    double Largeur_Native() const { return FLargeur; }
    double Hauteur_Native() const { return FHauteur; }
    void SetLongueur_Native(double v) { FLongueur = v; }
    void SetLargeur_Native(double v) { FLargeur = v; }
    void SetHauteur_Native(double v) { FHauteur = v; }

private:
    int NouveauNumInterdit() const;
    static std::span<const ProjetXml::Champ> ChampsXml();

    int FNumInterdit = 1;
    TLocal* FPere = nullptr;
    TPoint3DQuilmo FCentre;
    double FLongueur = 0.0;
    double FLargeur = 0.0;
    double FHauteur = 0.0;
};

extern TInterdit* InterditCourant;
