#pragma once

#include <cstdint>

// The 2D scene of the current room: owns the drawing objects, keeps them in four drawing layers,
// holds the scale of the two views and draws a view as shape records.

#include "model/TEchelleQuilmo.h"
#include "model/u_objets2DQuilmo.h"

#include <QPointF>
#include <QString>

#include <memory>
#include <vector>

class TLocal;
class TProjet;

// Texts the placement page shows for the selected terminal.
struct TLibellesSelection2D
{
    QString PositionDessus;
    QString PositionFace;
    QString Distance;
    QString NiveauGlobal;
    bool NiveauEnRouge = false;
};

class TScene2DQuilmo
{
public:
    TScene2DQuilmo();
    TScene2DQuilmo(const TScene2DQuilmo&) = delete;
    TScene2DQuilmo& operator=(const TScene2DQuilmo&) = delete;

    // Distinct for every scene made: views drawn from an earlier scene point into freed objects.
    const std::uint64_t Numero;

    // Takes ownership; the object joins the layer of its class.
    void AjouterObjet2D(std::unique_ptr<TObjet2dQuilmo> pObjet);
    // Draws one view: its scale is recomputed by the room, its shapes replaced, apart from the
    // selection frame and guides drawn from this same scene. pUnite draws the terminals,
    // pZoneDeConfort the occupied zone.
    void Dessiner(TVue2D& pLayout, bool pUnite, bool pZoneDeConfort);

    TUniteQuilmo* GetUniteQuilmoAvecSonIndex(int pIndex) const;
    TInterditQuilmo* GetInterditQuilmoAvecSonIndex(int pIndex) const;
    // Index in pLayout.Formes of the object's main shape (never its arrow, frame or a guide); -1.
    static int GetObjectFmxSurLayout(const TVue2D& pLayout, const TObjet2dQuilmo* pObjet);
    static int GetUniteFmxSurLayoutAvecSonIndex(const TVue2D& pLayout, int pIndex);
    // Hit-testing of the foreground objects' and zones' shapes; zones stay unpickable off their page.
    void SetHitTestToAllObjects(TVue2D& pLayout, bool pHitTest) const;
    // Hides the arrow of the object being dragged (pObjetEnDeplacement) and drops the zones' glow.
    static void RemoveEffectsFromAllObjects(TVue2D& pLayout, const TObjet2dQuilmo* pObjetEnDeplacement);
    // Drops the approach glow of the terminals' shapes.
    static void RemoveEffetZoneDApproche(TVue2D& pLayout);
    // Places the selection frame (Tag 2) around the shape of index pForme, brings the shape above it,
    // and gives the selected terminal's texts.
    // The texts are also kept in LibellesSelection.
    TLibellesSelection2D GetSelectionSurUnite(TVue2D& pLayout, TObjet2dQuilmo* pObjet, int pForme);
    // What a left press on a terminal's shape (index pForme) at pPointEcran does to the scene and the
    // selection: the listening point hidden, the shape above the others with hit-testing off, the
    // terminal selected and current, the grab point stored, the frame placed. False for a shape
    // that is not a drawn terminal's.
    bool SaisitUnite(TVue2D& pLayout, int pForme, const QPointF& pPointEcran);
    // The same for a forbidden zone's shape; only on the zone page. The zone glows.
    bool SaisitInterdit(TVue2D& pLayout, int pForme, const QPointF& pPointEcran);
    // Position text of a forbidden zone; empty off the two views or without a current room.
    static QString GetSelectionSurInterdit(const TVue2D& pLayout, const TObjet2dQuilmo* pObjet);

    TEchelleQuilmo Echelle;
    TLibellesSelection2D LibellesSelection;
    std::vector<std::unique_ptr<TObjet2dQuilmo>> ListeObjets2D;
    std::vector<TObjet2dQuilmo*> ListeObjets2DPremierPlan;
    std::vector<TObjet2dQuilmo*> ListeObjets2DPlan2;
    std::vector<TObjet2dQuilmo*> ListeObjets2DInterdits;
    std::vector<TObjet2dQuilmo*> ListeObjets2DArrierePlan;
};

// The scene of the current room, null until an editor page builds one.
extern std::unique_ptr<TScene2DQuilmo> Scene2DCourante;
// The room and occupied-zone objects of that scene.
extern TLocalQuilmo* LocalQuilmoCourant;
extern TZoneConfortQuilmo* ZoneConfortQuilmoCourante;
// The object whose main shape is being dragged; null when none.
extern TObjet2dQuilmo* ShapeEnDeplacement;
// Grab point of a drag, in room coordinates and in view pixels; latest pointer point of the drag.
extern TPoint3DQuilmo PointSaisieReel;
extern QPointF PointSaisieEcran;
extern TPoint3DQuilmo PointSourisReel;
// One view of the placement page enlarged.
extern bool ZoomActif;

// Replaces the current scene by one of pLocal (the room, the occupied zone from pProjet's comfort
// margins, its terminals, its zones, the listening point when pAvecOreille, the origin). Without a
// room the scene is empty; without a project there is no occupied zone.
void ConstruitScene2DCourante(const TLocal* pLocal, const TProjet* pProjet, bool pAvecOreille);
