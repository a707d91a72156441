/*
 * Turns mouse, marker and key input on the top and front views of a room into new positions for
 * terminals or forbidden zones, depending on the page. A press stores the grabbed object in
 * ShapeEnDeplacement, moves go through PasDeGlisse and the release through Lache, which ends in
 * FinDeplacement; arrow keys feed the same move steps with a computed point. RattrapeScene runs
 * ahead of a gesture, because shapes point into a scene that both 2D pages share and may replace.
 * Drags write to the scene's objects, while F10 and a cancelled double click write to the model
 * and must then rebuild the scene. A non-zero FMoveTrack means a marker holds the mouse, and drags
 * in the views are refused meanwhile.
 */
#include "model/TPlacement2D.h"

#include "catalogue/TBaseTech.h"
#include "model/MessagesTraduits.h"
#include "model/TInterdit.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TUnite.h"
#include "model/u_global.h"
#include "platform/TDateTime.h"
#include "platform/NumberFormat.h"
#include "translation/TTranslation.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// Size in pixels both views start with, until SetTailleVues gives them others.
const QSizeF TAILLE_VUE_NORMALE(430.0, 350.0);
// Pixels around a rectangular terminal, or from a circular one's centre, that still grab it.
constexpr double ZONE_APPROCHE = 10.0;
// Distance within which a dropped terminal lands on a room face.
constexpr double DISTANCE_AIMANT = 0.18;
// Grid step of F10 in metres: rounding to it shifts a coordinate by 2.5 cm at most.
constexpr double PAS_GRILLE = 0.05;
// Screen pixels a zone moves per arrow key, against 1 for a terminal; the real distance therefore
// depends on the scale of the view.
constexpr double PAS_CLAVIER_INTERDIT = 5.0;
// A release this close to where the shape already stands did not move it.
constexpr double IMMOBILE_PX = 1e-6;

// The finiteness test is there for infinity, which would pass the comparison; NaN, zero and
// negative values fail as well. Room and zone dimensions go through it before they are used.
bool Positif(double v)
{
    return std::isfinite(v) && v > 0.0;
}

bool EstFleche(int pKey)
{
    return pKey == Qt::Key_Left || pKey == Qt::Key_Up || pKey == Qt::Key_Right || pKey == Qt::Key_Down;
}

// One key step in screen pixels. Screen y grows downwards, so Up is negative; a key other than an
// arrow gives no movement.
QPointF Pas(int pKey, double pPas)
{
    switch (pKey) {
    case Qt::Key_Left:
        return {-pPas, 0.0};
    case Qt::Key_Right:
        return {pPas, 0.0};
    case Qt::Key_Up:
        return {0.0, -pPas};
    case Qt::Key_Down:
        return {0.0, pPas};
    default:
        return {0.0, 0.0};
    }
}

// A value other than VUE_DESSUS gives VUE_DESSUS, so the result can be passed to Vue() and
// dereferenced without a test.
int AutreVue(int pVue)
{
    return pVue == VUE_DESSUS ? VUE_FACE : VUE_DESSUS;
}

// Moves the shape of index pForme to the top of the view; its new index.
int AuPremierPlan(TVue2D& pVue, int pForme)
{
    // Shapes are drawn in vector order, so the top is the end. Moving index 1 of 4 shifts shapes 2
    // and 3 down to 1 and 2 and returns 3: an index or reference taken before the call no longer
    // designates the same shape. An empty view gives -1.
    const int dernier = static_cast<int>(pVue.Formes.size()) - 1;
    if (pForme < dernier) {
        TForme2D f = pVue.Formes[pForme];
        pVue.Formes.erase(pVue.Formes.begin() + pForme);
        pVue.Formes.push_back(f);
    }
    return dernier;
}

// Topmost pickable main shape under the point that a click of kind pClic acts on; -1.
int FormeSousLePoint(const TVue2D& pVue, const QPointF& pPoint, TClic2D pClic)
{
    // Walked from the end because later shapes cover earlier ones, so the first match is the one
    // the user sees. The test uses the bounding rectangle, even for a circular terminal.
    for (int i = static_cast<int>(pVue.Formes.size()) - 1; i >= 0; --i) {
        const TForme2D& f = pVue.Formes[i];
        if (f.Tag == TAG_FORME_PRINCIPALE && f.Visible && f.HitTest && f.Clic == pClic && f.Rect.contains(pPoint))
            return i;
    }
    return -1;
}

// Stamps the project with the current time; without a current project nothing happens. Called
// after a change of position and after a zone is added.
void ProjetModifie()
{
    if (ProjetCourant)
        ProjetCourant->SetDateModification(Now());
}

// Moves an item of a layer or list to its end (drawn on top, listed last).
template <typename T>
void VersLaFin(std::vector<T*>& pListe, const T* pItem)
{
    // The rotation keeps the relative order of the others: moving b in a, b, c, d gives a, c, d,
    // b. An item that is not in the list leaves it as it is.
    auto it = std::find(pListe.begin(), pListe.end(), pItem);
    if (it != pListe.end())
        std::rotate(it, it + 1, pListe.end());
}

// A moved object goes last in the room's list (cards, tree and report follow it) and on top of its
// drawing layer.
template <typename T>
void PasseDevant(TObjectList<T>& pListe, T* pModele, std::vector<TObjet2dQuilmo*>& pCouche, const TObjet2dQuilmo* pObjet)
{
    // The model list and the drawing layer are reordered independently: when the room no longer
    // has the model object, pModele is null and the layer alone changes.
    if (pModele && pListe.Count() > 1)
        pListe.Move(pListe.IndexOf(pModele), pListe.Count() - 1);
    if (pCouche.size() > 1)
        VersLaFin<TObjet2dQuilmo>(pCouche, pObjet);
}

// A zone sticking out of the room is put back with its face on the wall; true when it was.
bool RentreDansLaPiece(TInterditQuilmo& pZone)
{
    // ObjetCompletIsInside tests the whole box and, when it sticks out, supplies in corrige the
    // centre that brings it back. Callers use the result to know whether the zone's shape must be
    // placed again.
    TPoint3DQuilmo corrige;
    if (LocalQuilmoCourant->ObjetCompletIsInside(pZone, corrige))
        return false;
    pZone.UpdateCoordonnees(corrige);
    return true;
}

} // namespace

// The page is fixed for the lifetime of the object and decides which kind of object the gestures
// act on. No scene is built here: the views stay without shapes until InitScene2D or DrawScene2D
// runs.
TPlacement2D::TPlacement2D(TPage2D pPage) : FPage(pPage)
{
    FDessus.Tag = VUE_DESSUS;
    FFace.Tag = VUE_FACE;
    FDessus.Taille = FFace.Taille = TAILLE_VUE_NORMALE;
    FDessus.PageInterdits = FFace.PageInterdits = pPage == TPage2D::Interdits;
    FCentreBeforeDoubleClick.Init();
}

// Gives nullptr for any other number, 0 included, which FVueSaisie uses for "no view". Callers
// that receive the view number from outside test the result; those that computed it themselves
// dereference it directly.
TVue2D* TPlacement2D::Vue(int pVue)
{
    if (pVue == VUE_DESSUS)
        return &FDessus;
    if (pVue == VUE_FACE)
        return &FFace;
    return nullptr;
}

// The scene's objects are kept and the shapes alone are drawn again at the new sizes.
void TPlacement2D::SetTailleVues(const QSizeF& pDessus, const QSizeF& pFace)
{
    FDessus.Taille = pDessus;
    FFace.Taille = pFace;
    DrawScene2D();
}

// Rebuilds the scene's objects from the room's model, then draws them. Needed whenever the model
// was changed directly, since a redraw would show the positions the objects copied earlier. With
// FVueSaisie back to 0, a drag begun on the former scene can no longer match a view and is
// refused.
void TPlacement2D::InitScene2D()
{
    ConstruitScene2DCourante(LocalCourant, ProjetCourant, FPage == TPage2D::Terminaux);
    FVueSaisie = 0;
    DrawScene2D();
}

// Redraws both views from the scene's objects, then brings what depends on the selection up to
// date: markers, guides and approach label on the terminals page, position text on the zones page.
// It does not read the model again.
void TPlacement2D::DrawScene2D()
{
    if (!Scene2DCourante) {
        // Without a scene every shape, the frame included, stands for a freed object.
        for (TVue2D* v : {&FDessus, &FFace}) {
            v->Formes.clear();
            v->Scene = 0;
        }
        FGuides.Visible = false;
        return;
    }
    // Both views are drawn before anything else is computed, because the marker positions are
    // taken from the rectangles of the new shapes.
    const bool terminaux = FPage == TPage2D::Terminaux;
    Scene2DCourante->Dessiner(FDessus, terminaux, true);
    Scene2DCourante->Dessiner(FFace, terminaux, true);
    if (terminaux) {
        const bool selection = UniteCourante || NumUniteSelectionnee >= 0;
        // The markers follow the selection variables, not the object found in the scene: if that
        // object is missing they stay where they were, since GetPositionsTrackUnites ignores null.
        FMarqueursDessus.Visible = FMarqueursFace.Visible = selection;
        const TUniteQuilmo* choisie = Scene2DCourante->GetUniteQuilmoAvecSonIndex(NumUniteSelectionnee);
        if (selection)
            GetPositionsTrackUnites(choisie);
        // The guides run through the selected terminal: a deleted one takes them with it, and its
        // name offered under the pointer.
        if (!choisie)
            FGuides.Visible = false;
        if (FNumUniteLaPlusProche >= 0 && !Scene2DCourante->GetUniteQuilmoAvecSonIndex(FNumUniteLaPlusProche)) {
            FUniteLaPlusProche.clear();
            FNumUniteLaPlusProche = -1;
        }
    } else {
        TInterditQuilmo* z = Scene2DCourante->GetInterditQuilmoAvecSonIndex(NumInterditSelectionne);
        FPositionInterdit = z ? TScene2DQuilmo::GetSelectionSurInterdit(FDessus, z) : QString();
    }
}

// Stricter than the tests of a drag, which need the scale of one view: F10 and the markers require
// both scales to be usable.
bool TPlacement2D::VuesUtilisables() const
{
    return PieceUtilisable() && EchelleUtilisable(Scene2DCourante->Echelle, VUE_DESSUS)
           && EchelleUtilisable(Scene2DCourante->Echelle, VUE_FACE);
}

// Centre on screen of a shape, measured from its top-left corner. If the true width is worth 4
// pixels but the shape is drawn 10 wide, the centre is 2 pixels from the left edge, not 5; taking
// the middle of the rectangle would shift a thin terminal at each step. SetVue must come first,
// because the sizes on the plan depend on the view.
QPointF TPlacement2D::CentreForme(TObjet2dQuilmo* pObjet, const QRectF& pRect, int pVue)
{
    // From the object's true size: a thin terminal's shape is drawn larger than it is.
    pObjet->SetVue(pVue);
    const TEchelleQuilmo& e = Scene2DCourante->Echelle;
    return pRect.topLeft()
           + QPointF(e.DimensionReeleToEcran(pObjet->LargeurSurPlan(), pVue) / 2.0,
                     e.DimensionReeleToEcran(pObjet->HauteurSurPlan(), pVue) / 2.0);
}

// Moves the rectangle to the object's real position without changing its size. It leaves the
// object set to pVue, so code that then needs its plan sizes in another view must call SetVue
// again, as CentreForme does.
void TPlacement2D::PlaceForme(TObjet2dQuilmo* pObjet, QRectF& pRect, int pVue)
{
    pObjet->SetVue(pVue);
    pRect.moveTopLeft(Scene2DCourante->Echelle.PointReelToEcran(pObjet->TopLeft(), pVue));
}

// Precondition of the gestures: a scene, both forms of the room, and three finite dimensions above
// zero. It comes ahead of the reads of Scene2DCourante->Echelle in the same conditions, so the
// order of those tests matters.
bool TPlacement2D::PieceUtilisable() const
{
    return Scene2DCourante && LocalQuilmoCourant && LocalCourant && Positif(LocalQuilmoCourant->DimXReele())
           && Positif(LocalQuilmoCourant->DimYReele()) && Positif(LocalQuilmoCourant->DimZReele());
}

// Compares the scene number noted in each view when it was drawn with that of the current scene,
// and returns true when it had to rebuild. Without a scene it does nothing, so callers must still
// test for one.
bool TPlacement2D::RattrapeScene()
{
    // The other 2D page, or a deletion made from the tree while this page is shown, may have
    // rebuilt the scene: these views' shapes then stand for freed objects. A gesture or a key
    // first draws them again from a scene of this page's own.
    if (!Scene2DCourante || (FDessus.Scene == Scene2DCourante->Numero && FFace.Scene == Scene2DCourante->Numero))
        return false;
    InitScene2D();
    return true;
}

// Looks the current terminal up again by number in the current room's list, so a terminal that the
// room does not hold gives nullptr.
TUnite* TPlacement2D::UniteSelectionnee() const
{
    if (NumUniteSelectionnee == -1 || !UniteCourante || !LocalCourant)
        return nullptr;
    return LocalCourant->GetUniteWithNumUnite(UniteCourante->NumUnite());
}

// A reference is returned, hence the static empty value used without a scene. Otherwise it points
// into the scene and must not be kept across a rebuild.
const TLibellesSelection2D& TPlacement2D::LibellesSelection() const
{
    static const TLibellesSelection2D vide;
    return Scene2DCourante ? Scene2DCourante->LibellesSelection : vide;
}

// Mouse ---------------------------------------------------------------------------------------------

bool TPlacement2D::SaisitForme(int pVue, const QPointF& pPoint)
{
    TVue2D* v = Vue(pVue);
    if (!v || !PieceUtilisable() || !EchelleUtilisable(Scene2DCourante->Echelle, pVue))
        return false;
    TScene2DQuilmo& s = *Scene2DCourante;
    if (FPage == TPage2D::Interdits) {
        if (!s.SaisitInterdit(*v, FormeSousLePoint(*v, pPoint, TClic2D::Interdit), pPoint))
            return false;
        FPositionInterdit = TScene2DQuilmo::GetSelectionSurInterdit(*v, ShapeEnDeplacement);
    } else {
        int forme = FormeSousLePoint(*v, pPoint, TClic2D::Unite);
        // Beside a terminal: the one named as nearest, when it has a shape here.
        if (forme < 0 && FNumUniteLaPlusProche >= 0)
            forme = TScene2DQuilmo::GetUniteFmxSurLayoutAvecSonIndex(*v, FNumUniteLaPlusProche);
        if (!s.SaisitUnite(*v, forme, pPoint))
            return false;
        // Noted at every successful press, before anything moves: it is the place DeposeUnite
        // restores if the press turns out to belong to a double click.
        if (TUnite* u = LocalCourant->GetUniteWithNumUnite(ShapeEnDeplacement->IndexObjet()))
            FCentreBeforeDoubleClick = u->Centre();
        FMarqueursDessus.Visible = FMarqueursFace.Visible = true;
        GetPositionsTrackUnites(ShapeEnDeplacement);
        GetLineAlign(pVue);
    }
    FVueSaisie = pVue;
    // Cleared at the press so that a simple click, released without movement, counts as a
    // selection.
    FADeplace = false;
    return true;
}

bool TPlacement2D::layoutMouseDown(int pVue, const QPointF& pPoint, TBouton2D pBouton)
{
    RattrapeScene();
    if (pBouton != TBouton2D::Gauche || FMoveTrack)
        return false;
    return SaisitForme(pVue, pPoint);
}

// Without a drag, the terminals page uses the move to look for a terminal within reach and returns
// true, as the highlight may have changed. On the zones page a move without a drag has no effect.
bool TPlacement2D::layoutMouseMove(int pVue, const QPointF& pPoint)
{
    RattrapeScene();
    if (FPage == TPage2D::Interdits) {
        if (!ShapeEnDeplacement || pVue != FVueSaisie)
            return false;
        return DeplacementInterdit(pVue, pPoint);
    }
    if (!ShapeEnDeplacement) {
        ChercheUniteLaPlusProche(pVue, pPoint);
        return true;
    }
    if (FMoveTrack || pVue != FVueSaisie)
        return false;
    return DeplacementUnite(pVue, pPoint);
}

bool TPlacement2D::layoutMouseUp(int pVue, const QPointF& pPoint, TBouton2D pBouton)
{
    RattrapeScene();
    if (!ShapeEnDeplacement) {
        // The release of a double click that started no drag ends the double click.
        FModeDoubleClick = false;
        return false;
    }
    if (FMoveTrack || pVue != FVueSaisie)
        return false;
    return FPage == TPage2D::Interdits ? DeposeInterdit(pVue, pPoint, pBouton) : DeposeUnite(pVue, pPoint, pBouton);
}

bool TPlacement2D::layoutMouseLeave(int pVue)
{
    // Leaving the view ends the drag where the press happened.
    return layoutMouseUp(pVue, PointSaisieEcran, TBouton2D::Droit);
}

// Returns the number of the terminal double-clicked, or -1. As for a press, the terminal
// highlighted beside the pointer is accepted when none lies under it. The flag set on success
// makes the release that follows put the terminal back instead of dropping it.
int TPlacement2D::layoutDblClick(int pVue, const QPointF& pPoint)
{
    RattrapeScene();
    TVue2D* v = Vue(pVue);
    if (FPage != TPage2D::Terminaux || !v || !PieceUtilisable() || !EchelleUtilisable(Scene2DCourante->Echelle, pVue))
        return -1;
    int num = -1;
    const int forme = FormeSousLePoint(*v, pPoint, TClic2D::Unite);
    if (forme >= 0)
        num = v->Formes[forme].Objet->IndexObjet();
    else if (FNumUniteLaPlusProche >= 0 && TScene2DQuilmo::GetUniteFmxSurLayoutAvecSonIndex(*v, FNumUniteLaPlusProche) >= 0)
        num = FNumUniteLaPlusProche;
    if (num < 0 || !LocalCourant->GetUniteWithNumUnite(num))
        return -1;
    FModeDoubleClick = true;
    return num;
}

// The flag normally falls at the next release. Left set, it would make the next drop of a terminal
// return to FCentreBeforeDoubleClick and lose the movement.
void TPlacement2D::EffaceGardeDoubleClic()
{
    FModeDoubleClick = false;
}

void TPlacement2D::CacheCadres()
{
    // The other 2D page or a deletion may have rebuilt the scene since these views were drawn:
    // their shapes then point into freed objects and are dropped before anything reads them.
    for (TVue2D* v : {&FDessus, &FFace})
        if (!Scene2DCourante || Scene2DCourante->Numero != v->Scene) {
            v->Formes.clear();
            v->Scene = 0;
        }
    for (TVue2D* v : {&FDessus, &FFace}) {
        std::erase_if(v->Formes, [](const TForme2D& f) { return f.Tag == TAG_CADRE_SELECTION; });
        TScene2DQuilmo::RemoveEffetZoneDApproche(*v);
    }
    FGuides.Visible = false;
    FUniteLaPlusProche.clear();
    FNumUniteLaPlusProche = -1;
    // A marker drag cut short by leaving the page must not hold the next visit's mouse.
    FMoveTrack = 0;
}

// Shifts the grabbed shape by the distance between the pointer and the last grab point, both on
// screen. With that point at (100, 80) and the pointer at (103, 80), the shape goes 3 pixels
// right. PointSaisieReel must therefore advance after a step, or the whole distance since the
// press would be added again each time. Gives -1 when the object has no shape in this view.
int TPlacement2D::DeplaceForme(TVue2D& pVue, const QPointF& pPoint)
{
    const int forme = TScene2DQuilmo::GetObjectFmxSurLayout(pVue, ShapeEnDeplacement);
    if (forme < 0)
        return -1;
    const TEchelleQuilmo& e = Scene2DCourante->Echelle;
    pVue.Formes[forme].Rect.translate(pPoint - e.Point3DReelToEcran(PointSaisieReel, pVue.Tag));
    return forme;
}

// Repeats a movement in the view that is not being dragged, from the object's coordinates, so the
// object must be updated first. The index is taken again from AuPremierPlan before the effects are
// applied, since raising the shape changes it. An object without a shape there, or an unusable
// scale, leaves that view alone.
void TPlacement2D::SuitDansLAutreVue(int pVue, TObjet2dQuilmo* pObjet)
{
    TVue2D& autre = *Vue(AutreVue(pVue));
    int forme = TScene2DQuilmo::GetObjectFmxSurLayout(autre, pObjet);
    if (forme < 0 || !EchelleUtilisable(Scene2DCourante->Echelle, autre.Tag))
        return;
    PlaceForme(pObjet, autre.Formes[forme].Rect, autre.Tag);
    forme = AuPremierPlan(autre, forme);
    TScene2DQuilmo::RemoveEffectsFromAllObjects(autre, pObjet);
    if (FPage == TPage2D::Terminaux) {
        Scene2DCourante->GetSelectionSurUnite(autre, pObjet, forme);
    } else {
        autre.Formes[forme].Lueur = true;
        FPositionInterdit = TScene2DQuilmo::GetSelectionSurInterdit(autre, pObjet);
    }
}

// Common end of view and marker drags. It reads Scene2DCourante without a test, so the caller must
// have made sure there is a scene. Hit testing is switched back on for the view's shapes, and
// FVueSaisie and FADeplace return to their resting values.
void TPlacement2D::FinDeplacement(TVue2D& pVue)
{
    ShapeEnDeplacement = nullptr;
    Scene2DCourante->SetHitTestToAllObjects(pVue, true);
    FGuides.Visible = false;
    FVueSaisie = 0;
    FADeplace = false;
}

// First half of both a move and a release: converts the pointer to real coordinates and carries
// the shape along. nullptr means that nothing could be done and pForme is unchanged; a valid view
// with pForme at -1 means that the object has no shape in it.
TVue2D* TPlacement2D::SuitPointeur(int pVue, const QPointF& pPoint, int& pForme)
{
    TVue2D* v = Vue(pVue);
    if (!v || !ShapeEnDeplacement || !PieceUtilisable() || !EchelleUtilisable(Scene2DCourante->Echelle, pVue))
        return nullptr;
    PointSourisReel = Scene2DCourante->Echelle.PointEcranToReel(pPoint, pVue);
    pForme = DeplaceForme(*v, pPoint);
    return v;
}

// One step of a drag, shared by terminals and zones: pPlace turns the shifted rectangle into
// object coordinates, with the limits proper to its kind. Returns the shape's index, or -1 when no
// step was made.
int TPlacement2D::PasDeGlisse(int pVue, const QPointF& pPoint, const std::function<void(QRectF&)>& pPlace)
{
    int forme = -1;
    TVue2D* v = SuitPointeur(pVue, pPoint, forme);
    if (!v || forme < 0)
        return -1;
    const TEchelleQuilmo& e = Scene2DCourante->Echelle;
    const TObjet2dQuilmo* o = ShapeEnDeplacement;
    // Taken before pPlace, which changes the object. Comparing the centres on screen tells a real
    // movement from one that a wall cancelled, and FADeplace stays true for the rest of the drag
    // once a step has moved the object.
    const QPointF avant = e.Point3DReelToEcran(o->CentreReel(), pVue);
    pPlace(v->Formes[forme].Rect);
    if (QLineF(avant, e.Point3DReelToEcran(o->CentreReel(), pVue)).length() > IMMOBILE_PX)
        FADeplace = true;
    // Makes the next step relative to this one. After a stop against a wall, the shape therefore
    // leaves it as soon as the pointer turns back.
    PointSaisieReel = PointSourisReel;
    ProjetModifie();
    return forme;
}

// Common release: carries the shape to the pointer, lets pSuite place the object, then ends the
// drag. When the object has no shape in the view, pSuite is skipped but the drag still ends.
// Returning false leaves the drag open.
bool TPlacement2D::Lache(int pVue, const QPointF& pPoint, TBouton2D pBouton,
                         const std::function<void(TVue2D&, int, const QPointF&, bool)>& pSuite)
{
    int forme = -1;
    TObjet2dQuilmo* o = ShapeEnDeplacement;
    TVue2D* v = SuitPointeur(pVue, pPoint, forme);
    if (!v)
        return false;
    if (forme >= 0) {
        QRectF& r = v->Formes[forme].Rect;
        // The right button value, also sent by layoutMouseLeave, puts the top-left corner on the
        // point given instead of keeping the offset of the grab.
        if (pBouton == TBouton2D::Droit)
            r.moveTopLeft(pPoint);
        const QPointF centreEcran = CentreForme(o, r, pVue);
        // A release that moved nothing only selects: no snap, no new place in the lists.
        const bool deplace =
            FADeplace || QLineF(centreEcran, Scene2DCourante->Echelle.Point3DReelToEcran(o->CentreReel(), pVue)).length()
                             > IMMOBILE_PX;
        pSuite(*v, forme, centreEcran, deplace);
    }
    FinDeplacement(*v);
    return true;
}

// Terminals -----------------------------------------------------------------------------------------

bool TPlacement2D::DeplacementUnite(int pVue, const QPointF& pPoint)
{
    auto* o = dynamic_cast<TUniteQuilmo*>(ShapeEnDeplacement);
    if (!o)
        return false;
    const int forme = PasDeGlisse(pVue, pPoint, [o, pVue](QRectF& r) {
        // The centre stays in the room; half the shape may stick out over a wall.
        const TEchelleQuilmo& e = Scene2DCourante->Echelle;
        o->UpdateCoordonnees(
            LocalQuilmoCourant->PointReelIsInside(e.PointEcranToReel(CentreForme(o, r, pVue), pVue), true), false);
        PlaceForme(o, r, pVue);
    });
    if (forme < 0)
        return false;
    Scene2DCourante->GetSelectionSurUnite(*Vue(pVue), o, forme);
    GetPositionsTrackUnites(o);
    GetLineAlign(pVue);
    SuitDansLAutreVue(pVue, o);
    return true;
}

// Ends a terminal drag in one of three ways: back to the noted centre after a double click, placed
// and moved to the end of the lists after a movement, or simply redrawn after a click. The room's
// terminal is looked up by number, and if it is gone nothing is placed.
bool TPlacement2D::DeposeUnite(int pVue, const QPointF& pPoint, TBouton2D pBouton)
{
    auto* o = dynamic_cast<TUniteQuilmo*>(ShapeEnDeplacement);
    if (!o)
        return false;
    bool reconstruire = false;
    const bool fait = Lache(pVue, pPoint, pBouton, [&](TVue2D& v, int forme, const QPointF& centreEcran, bool deplace) {
        TUnite* u = LocalCourant->GetUniteWithNumUnite(o->IndexObjet());
        if (!u)
            return;
        if (FModeDoubleClick) {
            // The release of a double click: the terminal goes back to where the press found it.
            u->SetCentre(FCentreBeforeDoubleClick);
            FModeDoubleClick = false;
            reconstruire = true;
        } else if (deplace) {
            const TEchelleQuilmo& e = Scene2DCourante->Echelle;
            // The drop passes false to PointReelIsInside, unlike drag steps, markers and F10,
            // which keep the exact position: this is where a terminal close to a face lands on it.
            o->UpdateCoordonnees(LocalQuilmoCourant->PointReelIsInside(e.PointEcranToReel(centreEcran, pVue), false), true);
            PlaceForme(o, v.Formes[forme].Rect, pVue);
            // The middle button value is what DeplaceUniteAuClavier sends. Markers and guides are
            // computed again because the snap may have changed the place shown by the last step.
            if (pBouton == TBouton2D::Milieu) {
                GetPositionsTrackUnites(o);
                GetLineAlign(pVue);
            }
            PasseDevant(LocalCourant->ListeUnites(), u, Scene2DCourante->ListeObjets2DPremierPlan, o);
            ProjetModifie();
        }
    });
    if (!fait)
        return false;
    if (reconstruire)
        InitScene2D(); // the objects hold copies: a redraw alone would show the dropped place
    else
        DrawScene2D();
    ChercheUniteLaPlusProche(pVue, pPoint);
    return true;
}

// Finds the terminal to offer for selection around the pointer, highlights it and prepares its
// label. The former result is erased first, so leaving the reach of a terminal also removes its
// name. The first terminal in list order within reach is taken and the search stops there.
void TPlacement2D::ChercheUniteLaPlusProche(int pVue, const QPointF& pPoint)
{
    RattrapeScene();
    TVue2D* v = Vue(pVue);
    if (!v)
        return;
    TScene2DQuilmo::RemoveEffetZoneDApproche(*v);
    FUniteLaPlusProche.clear();
    FNumUniteLaPlusProche = -1;
    if (FPage != TPage2D::Terminaux || !PieceUtilisable() || !EchelleUtilisable(Scene2DCourante->Echelle, pVue))
        return;
    const TEchelleQuilmo& e = Scene2DCourante->Echelle;
    double minimum = std::numeric_limits<double>::max();
    const TUnite* choisi = nullptr;
    for (const TUnite* u : LocalCourant->ListeUnites()) {
        const TBaseTerminalLigne* ligne = u->TerminalLigne();
        const TPoint3DQuilmo& c = u->Centre();
        // Without a product line, or with an outside diameter under 1 mm, the terminal is treated
        // as a rectangle; otherwise as a circle.
        if (!ligne || ligne->DExt_mm < 1) {
            const TPoint3DQuilmo bas(c.X - u->DimXReele() / 2, c.Y - u->DimYReele() / 2, c.Z - u->DimZReele() / 2);
            const TPoint3DQuilmo haut(c.X + u->DimXReele() / 2, c.Y + u->DimYReele() / 2, c.Z + u->DimZReele() / 2);
            // Two opposite corners of the box are projected, then normalized because a view may
            // reverse an axis. The margin is 10.01 pixels on each side: a box from 100 to 140
            // answers from 89.99 to 150.01.
            const QRectF boite = QRectF(e.Point3DReelToEcran(bas, pVue), e.Point3DReelToEcran(haut, pVue))
                                     .normalized()
                                     .adjusted(-ZONE_APPROCHE - 0.01, -ZONE_APPROCHE - 0.01, ZONE_APPROCHE + 0.01,
                                               ZONE_APPROCHE + 0.01);
            if (pPoint.x() >= boite.left() && pPoint.x() <= boite.right() && pPoint.y() >= boite.top()
                && pPoint.y() <= boite.bottom()) {
                choisi = u;
                break;
            }
        } else {
            const double d = QLineF(pPoint, e.Point3DReelToEcran(c, pVue)).length();
            // A circle is chosen when it is the closest met so far and its centre is within 10
            // pixels. With one at 50 pixels and the next at 8, the first sets the minimum to 50
            // without being chosen, and the second lowers it to 8 and is taken.
            minimum = std::min(minimum, d);
            if (std::abs(d - minimum) <= 0.001 && minimum <= ZONE_APPROCHE) {
                choisi = u;
                break;
            }
        }
    }
    if (!choisi)
        return;
    // A family gone from the catalogue is named as the report names it.
    const bool article = BaseTechCourante && BaseTechCourante->GetArticleByIdFam(choisi->IdFam());
    FUniteLaPlusProche =
        MessagesTraduits::LibelleValeur(MessagesTraduits::lb_vouspouvezselectionner,
                                        QStringLiteral("\r") +
                                            (article ? GetLibelleFamille(choisi->IdFam()) : MessagesTraduits::lb_Autre));
    FNumUniteLaPlusProche = choisi->NumUnite();
    const int forme = TScene2DQuilmo::GetUniteFmxSurLayoutAvecSonIndex(*v, choisi->NumUnite());
    if (forme >= 0)
        v->Formes[forme].LueurApproche = true;
}

// Centres the markers of both views on the terminal. During a marker drag it does nothing, since
// the marker then leads and the terminal follows. A view where the terminal has no shape keeps its
// former marker position.
void TPlacement2D::GetPositionsTrackUnites(const TObjet2dQuilmo* pUnite)
{
    if (FMoveTrack || !pUnite || !Scene2DCourante)
        return;
    for (TVue2D* v : {&FDessus, &FFace}) {
        const int forme = TScene2DQuilmo::GetObjectFmxSurLayout(*v, pUnite);
        if (forme < 0)
            continue;
        TMarqueurs2D& m = v->Tag == VUE_FACE ? FMarqueursFace : FMarqueursDessus;
        const QPointF c = CentreForme(const_cast<TObjet2dQuilmo*>(pUnite), v->Formes[forme].Rect, v->Tag);
        m.XHorizontal = c.x();
        m.YVertical = c.y();
    }
}

// True when the centre of another terminal lies on the guide, taken as one pixel thick. For a
// guide at 120, centres from 119.99 to 121.01 count, while 119.5 and 122 do not. The grabbed
// terminal is skipped, as it would be aligned with itself.
bool TPlacement2D::IsLigneAlignee(const TVue2D& pVue, bool pHorizontale, double pPosition) const
{
    // Through each shape to its object: one walk over the view.
    for (const TForme2D& f : pVue.Formes) {
        if (f.Tag != TAG_FORME_PRINCIPALE || f.Objet == ShapeEnDeplacement || !dynamic_cast<const TUniteQuilmo*>(f.Objet))
            continue;
        const QPointF centre = Scene2DCourante->Echelle.Point3DReelToEcran(f.Objet->CentreReel(), pVue.Tag);
        const double c = pHorizontale ? centre.y() : centre.x();
        if (c >= pPosition - 0.01 && c <= pPosition + 1.0 + 0.01)
            return true;
    }
    return false;
}

// Sets the guides from the markers of the view, so the markers must be up to date before the call.
// It does not move them.
void TPlacement2D::GetLineAlign(int pVue)
{
    TVue2D* v = Vue(pVue);
    if (!v || !Scene2DCourante)
        return;
    // Outside a drag, the selected terminal takes the place of the grabbed one for the time of the
    // two tests, so that IsLigneAlignee skips it; the former value is put back at the end.
    TObjet2dQuilmo* const avant = ShapeEnDeplacement;
    if (!ShapeEnDeplacement)
        ShapeEnDeplacement = Scene2DCourante->GetUniteQuilmoAvecSonIndex(NumUniteSelectionnee);
    const TMarqueurs2D& m = Marqueurs(pVue);
    FGuides.Visible = true;
    FGuides.Vue = pVue;
    FGuides.YHorizontale = m.YVertical;
    FGuides.XVerticale = m.XHorizontal;
    FGuides.HorizontaleAlignee = IsLigneAlignee(*v, true, FGuides.YHorizontale);
    FGuides.VerticaleAlignee = IsLigneAlignee(*v, false, FGuides.XVerticale);
    ShapeEnDeplacement = avant;
}

// Markers -------------------------------------------------------------------------------------------

bool TPlacement2D::TrackMouseDown(int pTag, const QPointF& pPoint)
{
    RattrapeScene();
    // Markers work on the normal views only: a zoomed view hides them.
    if (FPage != TPage2D::Terminaux || pTag < 1 || pTag > 4 || ZoomActif || !UniteSelectionnee() || !VuesUtilisables())
        return false;
    FOldPoint = pPoint;
    FMoveTrack = pTag;
    GetLineAlign(pTag <= 2 ? VUE_DESSUS : VUE_FACE);
    return true;
}

// Moves the marker by the pointer's shift since the last call, then takes the terminal along.
// Markers 1 and 3 change the height on screen, 2 and 4 the abscissa; the other coordinate comes
// from the same view's markers.
bool TPlacement2D::TrackUniteMouseMove(const QPointF& pPoint)
{
    RattrapeScene();
    if (FMoveTrack < 1)
        return false;
    const int vue = FMoveTrack <= 2 ? VUE_DESSUS : VUE_FACE;
    TVue2D& v = *Vue(vue);
    TMarqueurs2D& m = vue == VUE_FACE ? FMarqueursFace : FMarqueursDessus;
    const QPointF d = pPoint - FOldPoint;
    const double demi = LONGUEUR_MARQUEUR / 2.0;
    // Kept within the drawing area (its own frame's origin there), while the terminal stays in the room.
    const double xCadre = vue == VUE_FACE ? X_CADRE_FACE : 0.0;
    if (FMoveTrack == 1 || FMoveTrack == 3)
        m.YVertical = std::clamp(m.YVertical + d.y(), demi, HAUTEUR_ZONE_DESSIN - demi);
    else {
        const double limite = FMoveTrack == 4 ? LARGEUR_ZONE_DESSIN : v.Taille.width();
        // The front view's abscissa counts from its own frame, so it is clamped in drawing area
        // coordinates and converted back. For instance, with a frame at 60 and half a marker of
        // 10, an abscissa of 5 moved by -70 gives -5, is raised to 10 and is stored as -50. The
        // inner maximum keeps the upper bound from falling below the lower one, for which
        // std::clamp is undefined.
        m.XHorizontal = std::clamp(m.XHorizontal + xCadre + d.x(), demi, std::max(demi, limite - demi)) - xCadre;
    }
    FOldPoint = pPoint;
    TUnite* u = UniteSelectionnee();
    TUniteQuilmo* o = u && Scene2DCourante ? Scene2DCourante->GetUniteQuilmoAvecSonIndex(u->NumUnite()) : nullptr;
    if (!o || !PieceUtilisable() || !EchelleUtilisable(Scene2DCourante->Echelle, vue))
        return false;
    const TEchelleQuilmo& e = Scene2DCourante->Echelle;
    const TPoint3DQuilmo point =
        LocalQuilmoCourant->PointReelIsInside(e.PointEcranToReel(QPointF(m.XHorizontal, m.YVertical), vue), true);
    o->UpdateCoordonnees(point, false);
    // Marks the terminal as grabbed so that GetLineAlign skips it; it stays so between moves,
    // until FinDeplacement in TrackMouseUp.
    ShapeEnDeplacement = o;
    int forme = TScene2DQuilmo::GetObjectFmxSurLayout(v, o);
    if (forme >= 0) {
        PlaceForme(o, v.Formes[forme].Rect, vue);
        forme = AuPremierPlan(v, forme);
        TScene2DQuilmo::RemoveEffectsFromAllObjects(v, o);
        Scene2DCourante->GetSelectionSurUnite(v, o, forme);
    }
    GetLineAlign(vue);
    SuitDansLAutreVue(vue, o);
    ProjetModifie();
    return true;
}

// Places the terminal a last time from the markers. The drag ends even when the terminal or the
// scene can no longer be used, so the mouse is not held.
bool TPlacement2D::TrackMouseUp()
{
    RattrapeScene();
    if (!FMoveTrack)
        return false;
    const int vue = FMoveTrack <= 2 ? VUE_DESSUS : VUE_FACE;
    TVue2D& v = *Vue(vue);
    const TMarqueurs2D& m = Marqueurs(vue);
    TUnite* u = UniteSelectionnee();
    TUniteQuilmo* o = u && Scene2DCourante ? Scene2DCourante->GetUniteQuilmoAvecSonIndex(u->NumUnite()) : nullptr;
    if (o && PieceUtilisable() && EchelleUtilisable(Scene2DCourante->Echelle, vue)) {
        // Markers place exactly: no wall snap, only the blow direction follows the face touched.
        const TEchelleQuilmo& e = Scene2DCourante->Echelle;
        const TPoint3DQuilmo point =
            LocalQuilmoCourant->PointReelIsInside(e.PointEcranToReel(QPointF(m.XHorizontal, m.YVertical), vue), true);
        o->UpdateCoordonnees(point, true);
        TScene2DQuilmo::RemoveEffectsFromAllObjects(v, o);
        ProjetModifie();
    }
    // Must be cleared before DrawScene2D: GetPositionsTrackUnites refuses to work while it is set,
    // and the markers would not be centred again on the terminal, which may have been stopped by a
    // wall.
    FMoveTrack = 0;
    if (Scene2DCourante)
        FinDeplacement(v);
    FGuides.Visible = false;
    DrawScene2D();
    return true;
}

// Keys ----------------------------------------------------------------------------------------------

TPoint3DQuilmo TPlacement2D::ArrondiGrille(const TPoint3DQuilmo& pCentre)
{
    // nearbyint rounds half-way cases to even in the default rounding mode.
    auto arrondi = [](double c) { return std::nearbyint(c / PAS_GRILLE) * PAS_GRILLE; };
    return {arrondi(pCentre.X), arrondi(pCentre.Y), arrondi(pCentre.Z)};
}

// Ctrl works in the top view and Shift in the front view; Ctrl wins when both are held. Delete
// removes nothing here: Supprimer tells the caller to do it. With a modifier held, Delete and F10
// are not handled.
TActionClavier2D TPlacement2D::ActionUniteFromKeyboard(int pKey, Qt::KeyboardModifiers pShift)
{
    RattrapeScene();
    if (FPage != TPage2D::Terminaux)
        return TActionClavier2D::Aucune;
    const bool ctrl = pShift.testFlag(Qt::ControlModifier);
    if (ctrl || pShift.testFlag(Qt::ShiftModifier)) {
        if (!UniteSelectionnee() || !PieceUtilisable())
            return TActionClavier2D::Aucune;
        GetLineAlign(ctrl ? VUE_DESSUS : VUE_FACE);
        if (EstFleche(pKey)) {
            DeplaceUniteAuClavier(pKey, pShift);
            return TActionClavier2D::Faite;
        }
        // The modifier alone shows the guides; any other combination stays the page's shortcut.
        return pKey == Qt::Key_Control || pKey == Qt::Key_Shift ? TActionClavier2D::Faite : TActionClavier2D::Aucune;
    }
    if (pKey == Qt::Key_Delete)
        return UniteSelectionnee() ? TActionClavier2D::Supprimer : TActionClavier2D::Aucune;
    if (pKey == Qt::Key_F10)
        return ArrondiUniteF10() ? TActionClavier2D::Faite : TActionClavier2D::Aucune;
    return TActionClavier2D::Aucune;
}

// Plays a whole drag: grab at the centre, one move, one drop at the same point. The terminal thus
// gets the same limits, snap and place in the lists as with the mouse.
bool TPlacement2D::DeplaceUniteAuClavier(int pKey, Qt::KeyboardModifiers pShift)
{
    TUnite* u = UniteSelectionnee();
    if (!u || !PieceUtilisable())
        return false;
    const int vue = pShift.testFlag(Qt::ControlModifier) ? VUE_DESSUS : VUE_FACE;
    TVue2D& v = *Vue(vue);
    const TEchelleQuilmo& e = Scene2DCourante->Echelle;
    TUniteQuilmo* o = Scene2DCourante->GetUniteQuilmoAvecSonIndex(u->NumUnite());
    const int forme = TScene2DQuilmo::GetObjectFmxSurLayout(v, o);
    if (!o || forme < 0 || !EchelleUtilisable(e, vue))
        return false;
    ShapeEnDeplacement = o;
    FVueSaisie = vue;
    FADeplace = false;
    const QPointF centre = CentreForme(o, v.Formes[forme].Rect, vue);
    // The grab point is the centre itself, so the shift applied by DeplaceForme is exactly the
    // step. The move then brings the grab point to the target, and the drop adds no second shift.
    PointSaisieReel = e.PointEcranToReel(centre, vue);
    PointSaisieEcran = centre;

    // Leaving a face in the blow direction jumps past the snap distance, or the drop would put the
    // terminal back on the face.
    double pas = 1.0;
    if (u->IsMur() > 0) {
        const int mur = u->Mur();
        const TNormale3D& n = u->Normale3D_Stockee();
        const bool face = vue == VUE_FACE;
        // Each case pairs a face with the blow direction and the arrow leading away from it. Faces
        // 3 and 4 are tested in both views, since Left and Right exist in both; 1 and 2 concern
        // the front view, 5 and 6 the top view.
        const bool quitte = (face && mur == 1 && n.IsDirectionBottom() && pKey == Qt::Key_Down)
                            || (face && mur == 2 && n.IsDirectionTop() && pKey == Qt::Key_Up)
                            || (mur == 3 && n.IsDirectionRight() && pKey == Qt::Key_Right)
                            || (mur == 4 && n.IsDirectionLeft() && pKey == Qt::Key_Left)
                            || (!face && mur == 6 && n.IsDirectionFront() && pKey == Qt::Key_Down)
                            || (!face && mur == 5 && n.IsDirectionBack() && pKey == Qt::Key_Up);
        if (quitte)
            pas = std::ceil(DISTANCE_AIMANT / (face ? e.CoefVueFace : e.CoefVueDessus));
    }
    const QPointF cible = centre + Pas(pKey, pas);
    DeplacementUnite(vue, cible);
    DeposeUnite(vue, cible, TBouton2D::Milieu);
    // The drop has hidden the guides through FinDeplacement; they are shown again while the
    // modifier is held.
    GetLineAlign(vue);
    return true;
}

// Rounds first and clamps last, so the room wins over the grid: with a wall at 2.04, a centre at
// 2.03 is rounded to 2.05, then brought back to 2.04. The centre is written to the model, which is
// why the scene is rebuilt.
bool TPlacement2D::ArrondiUniteF10()
{
    TUnite* u = UniteSelectionnee();
    if (!u || !VuesUtilisables())
        return false;
    // Only the centre is clamped: a terminal on a wall off the grid may end up to 2.5 cm from it.
    u->SetCentre(LocalQuilmoCourant->PointReelIsInside(ArrondiGrille(u->Centre()), true));
    ProjetModifie();
    InitScene2D();
    return true;
}

// Forbidden zones -----------------------------------------------------------------------------------

bool TPlacement2D::DeplacementInterdit(int pVue, const QPointF& pPoint)
{
    auto* o = dynamic_cast<TInterditQuilmo*>(ShapeEnDeplacement);
    if (!o)
        return false;
    const int forme = PasDeGlisse(pVue, pPoint, [o, pVue](QRectF& r) {
        o->UpdateCoordonnees(Scene2DCourante->Echelle.PointEcranToReel(CentreForme(o, r, pVue), pVue));
        // The whole box stays in the room: a zone stops with its face on the wall.
        if (RentreDansLaPiece(*o))
            PlaceForme(o, r, pVue);
    });
    if (forme < 0)
        return false;
    FPositionInterdit = TScene2DQuilmo::GetSelectionSurInterdit(*Vue(pVue), o);
    SuitDansLAutreVue(pVue, o);
    return true;
}

// Ends a zone drag. The room limits are applied again because the release may have moved the zone
// since the last step. A click without movement leaves the lists and the project date alone, but
// still raises the shape and turns off its glow.
bool TPlacement2D::DeposeInterdit(int pVue, const QPointF& pPoint, TBouton2D pBouton)
{
    auto* o = dynamic_cast<TInterditQuilmo*>(ShapeEnDeplacement);
    if (!o)
        return false;
    const bool fait = Lache(pVue, pPoint, pBouton, [&](TVue2D& v, int forme, const QPointF& centreEcran, bool deplace) {
        if (deplace) {
            o->UpdateCoordonnees(Scene2DCourante->Echelle.PointEcranToReel(centreEcran, pVue));
            RentreDansLaPiece(*o);
            PasseDevant(LocalCourant->ListeInterdits(), LocalCourant->GetInterditWithNumInterdit(o->IndexObjet()),
                        Scene2DCourante->ListeObjets2DInterdits, o);
            ProjetModifie();
        }
        v.Formes[AuPremierPlan(v, forme)].Lueur = false;
    });
    if (fait)
        DrawScene2D();
    return fait;
}

// Arrows need Ctrl or Shift, which choose the view, and give Aucune when the zone could not be
// moved. Unlike on the terminals page, Delete and F10 work whatever the modifiers.
TActionClavier2D TPlacement2D::ActionInterditFromKeyboard(int pKey, Qt::KeyboardModifiers pShift)
{
    RattrapeScene();
    if (FPage != TPage2D::Interdits)
        return TActionClavier2D::Aucune;
    const bool selection = InterditCourant && LocalCourant
                           && LocalCourant->GetInterditWithNumInterdit(InterditCourant->NumInterdit());
    if (EstFleche(pKey)) {
        if (!pShift.testFlag(Qt::ControlModifier) && !pShift.testFlag(Qt::ShiftModifier))
            return TActionClavier2D::Aucune;
        return DeplaceInterditAuClavier(pKey, pShift) ? TActionClavier2D::Faite : TActionClavier2D::Aucune;
    }
    if (pKey == Qt::Key_Delete)
        return selection ? TActionClavier2D::Supprimer : TActionClavier2D::Aucune;
    if (pKey == Qt::Key_F10)
        return ArrondiInterditF10() ? TActionClavier2D::Faite : TActionClavier2D::Aucune;
    return TActionClavier2D::Aucune;
}

bool TPlacement2D::DeplaceInterditAuClavier(int pKey, Qt::KeyboardModifiers pShift)
{
    if (!InterditCourant || !PieceUtilisable())
        return false;
    const int vue = pShift.testFlag(Qt::ControlModifier) ? VUE_DESSUS : VUE_FACE;
    TVue2D& v = *Vue(vue);
    const TEchelleQuilmo& e = Scene2DCourante->Echelle;
    TInterditQuilmo* o = Scene2DCourante->GetInterditQuilmoAvecSonIndex(InterditCourant->NumInterdit());
    const int forme = TScene2DQuilmo::GetObjectFmxSurLayout(v, o);
    if (!o || forme < 0 || !EchelleUtilisable(e, vue))
        return false;
    // Set for DeplacementInterdit, which works on the grabbed object, and cleared by hand below
    // because no drop follows to do it.
    ShapeEnDeplacement = o;
    const QPointF centre = CentreForme(o, v.Formes[forme].Rect, vue);
    PointSaisieReel = e.PointEcranToReel(centre, vue);
    // A drag step only: the list order stays and the views are not redrawn.
    const bool fait = DeplacementInterdit(vue, centre + Pas(pKey, PAS_CLAVIER_INTERDIT));
    ShapeEnDeplacement = nullptr;
    FADeplace = false;
    return fait;
}

bool TPlacement2D::ArrondiInterditF10()
{
    TInterdit* z = InterditCourant && LocalCourant ? LocalCourant->GetInterditWithNumInterdit(InterditCourant->NumInterdit())
                                                   : nullptr;
    if (!z || !VuesUtilisables())
        return false;
    // The centre, not the box, is clamped: a face may end up to 2.5 cm beyond a wall.
    z->SetCentre(LocalQuilmoCourant->PointReelIsInside(ArrondiGrille(z->Centre()), true));
    ProjetModifie();
    InitScene2D();
    return true;
}

// Creates a zone at the origin and keeps it only if its whole box fits in the room. Without a
// usable room, or with a size that is not above zero, the result comes back without any refusal
// set, so the caller can tell these cases from a zone that is too large.
TAjoutInterdit2D TPlacement2D::AjouterInterdit(double pLongueur, double pLargeur, double pHauteur)
{
    RattrapeScene();
    TAjoutInterdit2D r;
    if (FPage != TPage2D::Interdits || !PieceUtilisable())
        return r;
    auto z = std::make_unique<TInterdit>(LocalCourant);
    z->SetCentre(TPoint3DQuilmo(0.0, 0.0, 0.0));
    z->SetLongueur(pLongueur);
    z->SetLargeur(pLargeur);
    z->SetHauteur(pHauteur);
    // Tested on the native values, after the setters, because these are the ones compared with the
    // room.
    if (!Positif(z->Longueur_Native()) || !Positif(z->Largeur_Native()) || !Positif(z->Hauteur_Native()))
        return r;
    auto o = std::make_unique<TInterditQuilmo>(z->NumInterdit(), z->Centre(), z->Longueur_Native(),
                                               z->Largeur_Native(), z->Hauteur_Native());
    TPoint3DQuilmo corrige;
    if (!LocalQuilmoCourant->ObjetCompletIsInside(*o, corrige)) {
        // Length, width and height are compared separately with X, Y and Z, so several refusals
        // may be set. A zone of 5 x 2 x 3 in a room of 4 x 3 x 2.5 is refused for length and
        // height.
        r.RefusLongueur = z->Longueur_Native() > LocalQuilmoCourant->DimXReele();
        r.RefusLargeur = z->Largeur_Native() > LocalQuilmoCourant->DimYReele();
        r.RefusHauteur = z->Hauteur_Native() > LocalQuilmoCourant->DimZReele();
        return r;
    }
    // The zone becomes the current one before release() empties the pointer. The room's list takes
    // the model and the scene takes its object; until this point both were freed automatically on
    // an early return.
    InterditCourant = z.get();
    NumInterditSelectionne = z->NumInterdit();
    LocalCourant->ListeInterdits().Add(z.release());
    Scene2DCourante->AjouterObjet2D(std::move(o));
    DrawScene2D();
    ProjetModifie();
    r.Ajoute = true;
    return r;
}
