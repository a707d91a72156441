#pragma once

// What the mouse and the keys do to the current room's terminals and forbidden zones in the two 2D
// views, without a window. The controller owns the two views' shape records: a page forwards its
// events in view pixels (the view's own coordinates, origin at its top-left corner), then paints
// VueDessus() and VueFace() with the markers and guides below.
//
// Typical wiring of an editor page:
//   InitForm          -> EffaceGardeDoubleClic(); CacheCadres(); SetTailleVues(...); InitScene2D();
//   press / move      -> layoutMouseDown(vue, p, button) / layoutMouseMove(vue, p)
//   release / leave   -> layoutMouseUp(vue, p, button) / layoutMouseLeave(vue)
//   double click      -> layoutDblClick(vue, p): the terminal to open in the options, or -1
//   marker drag       -> TrackMouseDown(tag, p) / TrackUniteMouseMove(p) / TrackMouseUp()
//   key               -> ActionUniteFromKeyboard(key, mods) or ActionInterditFromKeyboard(key, mods)
// then repaint both views. Every call that moves something writes the model as it goes.
// A release that moved nothing only selects (no snap, no new place in the room's list). After a
// double click, a press forwarded with it and its release move nothing either.
//
// A view whose scale cannot place anything (a room without extent, an unsized view) stays empty and
// every gesture and key on it does nothing.

#include "model/u_objets2DQuilmo.h"
#include "model/u_scenes2DQuilmo.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <Qt>

#include <functional>

class TUnite;

// Which page the controller serves: terminals (page 8) or forbidden zones (page 16).
enum class TPage2D { Terminaux, Interdits };

// Mouse buttons of the drop rules: the left one drags, the right one drops the shape's top-left
// corner at the pointer, the middle one (the keys' own drop) also places the markers and guides.
enum class TBouton2D { Gauche, Droit, Milieu };

// What a key asks of the page once the controller has done its part.
enum class TActionClavier2D {
    Aucune,    // not for us (the page may pass the key on)
    Faite,     // handled: repaint
    Supprimer, // Delete with a selection: the page asks the confirmation and deletes
};

// The axis track markers of one view, in that view's pixels: the horizontal marker (under the view)
// is centred on XHorizontal, the vertical one (left of the view) on YVertical.
struct TMarqueurs2D
{
    bool Visible = false;
    double XHorizontal = 0.0;
    double YVertical = 0.0;
};
// Sizes of the markers: the vertical ones 14 x 40, the horizontal ones 40 x 14.
constexpr double LONGUEUR_MARQUEUR = 40.0;
constexpr double EPAISSEUR_MARQUEUR = 14.0;
// The drawing area that holds both view frames side by side, top view at x = 0, front view at
// X_CADRE_FACE. A marker slides within it, not within its own view: the front view's horizontal
// marker over the whole width, the vertical ones over its height, the top view's horizontal marker
// over the top view's width.
constexpr double LARGEUR_ZONE_DESSIN = 900.0;
constexpr double HAUTEUR_ZONE_DESSIN = 350.0;
constexpr double X_CADRE_FACE = 470.0;

// The two dashed guide lines through the selected terminal, in the pixels of view Vue: a horizontal
// line of the view's width with its top at YHorizontale and a vertical one of the view's height with
// its left at XVerticale, each 1 px thick. A line that meets another terminal's centre is aligned:
// drawn 2 px in purple instead of 1 px in silver.
struct TGuides2D
{
    bool Visible = false;
    int Vue = 0;
    double YHorizontale = 0.0;
    double XVerticale = 0.0;
    bool HorizontaleAlignee = false;
    bool VerticaleAlignee = false;
};
constexpr unsigned COULEUR_GUIDE = 0xC0C0C0;
constexpr unsigned COULEUR_GUIDE_ALIGNE = 0x800080;

// Outcome of adding a forbidden zone: added, or refused with the dimensions larger than the room
// (each shows its field's red frame). A size that is not a positive number refuses silently.
struct TAjoutInterdit2D
{
    bool Ajoute = false;
    bool RefusLongueur = false;
    bool RefusHauteur = false;
    bool RefusLargeur = false;
};

class TPlacement2D
{
public:
    explicit TPlacement2D(TPage2D pPage);

    TPage2D Page() const { return FPage; }
    TVue2D& VueDessus() { return FDessus; }
    TVue2D& VueFace() { return FFace; }
    // The view of a code (VUE_DESSUS or VUE_FACE); null for any other.
    TVue2D* Vue(int pVue);

    // Frame sizes of the two views (430 x 350, 786 x 640 zoomed); the scene is redrawn.
    void SetTailleVues(const QSizeF& pDessus, const QSizeF& pFace);

    // Rebuilds the scene from the current room and redraws both views (after any model change made
    // outside a drag). DrawScene2D only redraws from the objects' own copies.
    void InitScene2D();
    void DrawScene2D();

    // Mouse, in the pixels of view pVue. Each returns whether the views changed.
    bool layoutMouseDown(int pVue, const QPointF& pPoint, TBouton2D pBouton = TBouton2D::Gauche);
    bool layoutMouseMove(int pVue, const QPointF& pPoint);
    bool layoutMouseUp(int pVue, const QPointF& pPoint, TBouton2D pBouton = TBouton2D::Gauche);
    bool layoutMouseLeave(int pVue);
    // A double click on a terminal (or next to one) moves nothing; the page opens the options of
    // the terminal returned (-1 for none). Forbidden zones: always -1.
    int layoutDblClick(int pVue, const QPointF& pPoint);
    // The page calls it at entry: a double click whose release went to another page (the options)
    // must not undo the next drag.
    void EffaceGardeDoubleClic();
    // Page entry: the selection frames and guides hidden, no nearest terminal named, no marker drag.
    void CacheCadres();
    bool GardeDoubleClic() const { return FModeDoubleClick; }

    // Marker drag, pPoint in any fixed frame of the page (only differences count). pTag: 1 vertical
    // top view, 2 horizontal top view, 3 vertical front view, 4 horizontal front view. A marker's
    // centre stays within its view, half a marker from each end.
    bool TrackMouseDown(int pTag, const QPointF& pPoint);
    bool TrackUniteMouseMove(const QPointF& pPoint);
    bool TrackMouseUp();
    int MarqueurEnDeplacement() const { return FMoveTrack; }

    // Keys (Qt::Key codes). Terminals: Ctrl + arrow in the top view, Shift + arrow in the front
    // view, F10 to the 5 cm grid, Delete. Zones: the same with a 5 px step and no drop.
    TActionClavier2D ActionUniteFromKeyboard(int pKey, Qt::KeyboardModifiers pShift);
    TActionClavier2D ActionInterditFromKeyboard(int pKey, Qt::KeyboardModifiers pShift);

    // Adds a zone of the sizes typed (session length unit) at the room centre, selected.
    TAjoutInterdit2D AjouterInterdit(double pLongueur, double pLargeur, double pHauteur);

    // The terminal nearest to the pointer (number, -1) and its text "<prompt> : \r<family>".
    int NumUniteLaPlusProche() const { return FNumUniteLaPlusProche; }
    const QString& UniteLaPlusProche() const { return FUniteLaPlusProche; }
    const TMarqueurs2D& Marqueurs(int pVue) const { return pVue == VUE_FACE ? FMarqueursFace : FMarqueursDessus; }
    const TGuides2D& Guides() const { return FGuides; }
    // Texts of the selected terminal (positions, distances, level) and of the selected zone.
    const TLibellesSelection2D& LibellesSelection() const;
    const QString& PositionInterdit() const { return FPositionInterdit; }

    // Steps of the rules, public for the page's other actions and for tests.
    void ChercheUniteLaPlusProche(int pVue, const QPointF& pPoint);
    void GetLineAlign(int pVue);
    void GetPositionsTrackUnites(const TObjet2dQuilmo* pUnite);
    // Rounds a centre to the 5 cm grid, half-way cases to the even multiple.
    static TPoint3DQuilmo ArrondiGrille(const TPoint3DQuilmo& pCentre);

private:
    // Drag steps shared by the mouse and the keys.
    bool DeplacementUnite(int pVue, const QPointF& pPoint);
    bool DeposeUnite(int pVue, const QPointF& pPoint, TBouton2D pBouton);
    bool DeplacementInterdit(int pVue, const QPointF& pPoint);
    bool DeposeInterdit(int pVue, const QPointF& pPoint, TBouton2D pBouton);
    bool DeplaceUniteAuClavier(int pKey, Qt::KeyboardModifiers pShift);
    bool DeplaceInterditAuClavier(int pKey, Qt::KeyboardModifiers pShift);
    bool ArrondiUniteF10();
    bool ArrondiInterditF10();
    // Index of the dragged object's main shape on a view, after moving it by the screen difference
    // between the pointer and the grab point; -1 when it has none there.
    int DeplaceForme(TVue2D& pVue, const QPointF& pPoint);
    // Places the object's main shape on the other view at its corner and brings it to the front.
    void SuitDansLAutreVue(int pVue, TObjet2dQuilmo* pObjet);
    void FinDeplacement(TVue2D& pVue);
    // What a drag step and a drop share for terminals and zones alike. SuitPointeur: the view,
    // the pointer's room point and the dragged shape moved by the pointer (pForme -1 when it has
    // no shape there); null when the view cannot place anything.
    TVue2D* SuitPointeur(int pVue, const QPointF& pPoint, int& pForme);
    // A drag step: pPlace writes the object's centre from its moved shape and puts the shape back
    // on it; whether the object moved is kept for the drop. The shape's index, -1 when none.
    int PasDeGlisse(int pVue, const QPointF& pPoint, const std::function<void(QRectF&)>& pPlace);
    // A drop: the shape follows the pointer (its top-left corner onto it with the right button),
    // then pSuite(view, shape, the shape's screen centre, whether the object moved), then the drag ends.
    bool Lache(int pVue, const QPointF& pPoint, TBouton2D pBouton,
               const std::function<void(TVue2D&, int, const QPointF&, bool)>& pSuite);
    bool SaisitForme(int pVue, const QPointF& pPoint);
    bool PieceUtilisable() const;
    // Views drawn from another scene than the current one are drawn again (the scene rebuilt for
    // this page) before anything reads them; true when they were.
    bool RattrapeScene();
    bool VuesUtilisables() const;
    // Screen centre of an object whose main shape is pRect, and the shape put back on the object.
    static QPointF CentreForme(TObjet2dQuilmo* pObjet, const QRectF& pRect, int pVue);
    static void PlaceForme(TObjet2dQuilmo* pObjet, QRectF& pRect, int pVue);
    bool IsLigneAlignee(const TVue2D& pVue, bool pHorizontale, double pPosition) const;
    TUnite* UniteSelectionnee() const;

    TPage2D FPage;
    TVue2D FDessus;
    TVue2D FFace;
    int FVueSaisie = 0;       // view of the drag under way
    bool FADeplace = false;   // the drag under way moved its object
    int FMoveTrack = 0;       // marker being dragged (its Tag), 0 when none
    QPointF FOldPoint;        // last pointer point of a marker drag
    bool FModeDoubleClick = false;
    TPoint3DQuilmo FCentreBeforeDoubleClick;
    int FNumUniteLaPlusProche = -1;
    QString FUniteLaPlusProche;
    TMarqueurs2D FMarqueursDessus;
    TMarqueurs2D FMarqueursFace;
    TGuides2D FGuides;
    QString FPositionInterdit;
};
