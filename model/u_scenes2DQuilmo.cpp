/*
 * Builds the scene of a room, paints it into a view's shapes and handles picking up a terminal or
 * a forbidden zone. ConstruitScene2DCourante replaces the shared scene, which owns its objects and
 * also sorts them into plane lists that give the painting order. Dessiner resets the view's scale,
 * lets the room set it, then places the other objects with it. The scene's number is stamped on
 * each view it draws, which tells shapes of a replaced scene from current ones. SaisitUnite and
 * SaisitInterdit work on a drawn view and leave the selection, the moving object and the grab
 * point in shared variables.
 */
#include "model/u_scenes2DQuilmo.h"

#include "model/TInterdit.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TUnite.h"
#include "model/u_global.h"
#include "model/uf_utilit_acoustique.h"
#include "platform/NumberRoutines.h"

#include <algorithm>
#include <cmath>

std::unique_ptr<TScene2DQuilmo> Scene2DCourante;
// This pointer and the next two borrow objects owned by Scene2DCourante, so they must be reset
// whenever that scene is replaced.
TLocalQuilmo* LocalQuilmoCourant = nullptr;
TZoneConfortQuilmo* ZoneConfortQuilmoCourante = nullptr;
TObjet2dQuilmo* ShapeEnDeplacement = nullptr;
TPoint3DQuilmo PointSaisieReel;
QPointF PointSaisieEcran;
TPoint3DQuilmo PointSourisReel;
bool ZoomActif = false;

namespace {

constexpr double MARGE_CADRE = 10.0;

bool EstPage(const TForme2D& f)
{
    return f.Tag == TAG_CADRE_SELECTION || f.Tag == TAG_GUIDE;
}

// The arrow and the selection frame carry the same object as their terminal, so the tag is what
// singles out the shape that stands for the object.
bool EstPrincipale(const TForme2D& f)
{
    return f.Tag != TAG_FLECHE && f.Tag != TAG_CADRE_SELECTION && f.Tag != TAG_GUIDE;
}

} // namespace

void TScene2DQuilmo::AjouterObjet2D(std::unique_ptr<TObjet2dQuilmo> pObjet)
{
    // Taken before the move, which empties pObjet. The address stays valid while the list grows,
    // because the list holds pointers and the objects themselves do not move.
    TObjet2dQuilmo* o = pObjet.get();
    if (!o)
        return;
    ListeObjets2D.push_back(std::move(pObjet));
    // The lists only borrow. An object of a type not tested here would be owned by the scene but
    // not drawn, since Dessiner goes through the plane lists alone.
    if (dynamic_cast<TLocalQuilmo*>(o))
        ListeObjets2DArrierePlan.push_back(o);
    else if (dynamic_cast<TUniteQuilmo*>(o) || dynamic_cast<TOreilleQuilmo*>(o) || dynamic_cast<TOrigineQuilmo*>(o))
        ListeObjets2DPremierPlan.push_back(o);
    else if (dynamic_cast<TZoneConfortQuilmo*>(o))
        ListeObjets2DPlan2.push_back(o);
    else if (dynamic_cast<TInterditQuilmo*>(o))
        ListeObjets2DInterdits.push_back(o);
}

void TScene2DQuilmo::Dessiner(TVue2D& pLayout, bool pUnite, bool pZoneDeConfort)
{
    // 0 tells EtapeBase to derive the scale afresh. Without this reset a view whose frame or room
    // has changed size would keep its former scale.
    if (pLayout.Tag == VUE_FACE)
        Echelle.CoefVueFace = 0.0;
    else if (pLayout.Tag == VUE_DESSUS)
        Echelle.CoefVueDessus = 0.0;
    // The selection frame and the guides belong to the page and survive a redraw of the same
    // scene; drawn from another scene, they point at its freed objects and go with the rest.
    if (pLayout.Scene != Numero)
        pLayout.Formes.clear();
    else
        std::erase_if(pLayout.Formes, [](const TForme2D& f) { return !EstPage(f); });
    pLayout.Scene = Numero;

    // The room goes first for two reasons: it sets the scale, and later shapes are painted above
    // earlier ones.
    for (TObjet2dQuilmo* o : ListeObjets2DArrierePlan)
        o->Dessiner(pLayout, Echelle, pLayout.Tag);
    // Only the room sets the scale: without it (no room, a room without extent, an unsized view)
    // the view stays empty.
    if (!EchelleUtilisable(Echelle, pLayout.Tag))
        return;
    if (pZoneDeConfort)
        for (TObjet2dQuilmo* o : ListeObjets2DPlan2)
            o->Dessiner(pLayout, Echelle, pLayout.Tag);
    for (TObjet2dQuilmo* o : ListeObjets2DInterdits)
        o->Dessiner(pLayout, Echelle, pLayout.Tag);
    for (TObjet2dQuilmo* o : ListeObjets2DPremierPlan) {
        // The listening point follows AfficherOreille and the origin is drawn each time. A
        // terminal gives false here and waits for the loop below, which paints it above both.
        if (dynamic_cast<TOreilleQuilmo*>(o) ? AfficherOreille : dynamic_cast<TOrigineQuilmo*>(o) != nullptr)
            o->Dessiner(pLayout, Echelle, pLayout.Tag);
    }
    if (!pUnite)
        return;
    for (TObjet2dQuilmo* o : ListeObjets2DPremierPlan) {
        if (!dynamic_cast<TUniteQuilmo*>(o))
            continue;
        // Index that the terminal's main shape will take, as its Dessiner pushes that one first.
        // If the count has not grown, the terminal drew nothing and there is nothing to frame.
        const std::size_t avant = pLayout.Formes.size();
        o->Dessiner(pLayout, Echelle, pLayout.Tag);
        if (o->IndexObjet() == NumUniteSelectionnee && pLayout.Formes.size() > avant)
            GetSelectionSurUnite(pLayout, o, static_cast<int>(avant));
    }
}

TUniteQuilmo* TScene2DQuilmo::GetUniteQuilmoAvecSonIndex(int pIndex) const
{
    // The type is tested as well as the number, because the room, the comfort zone, the listening
    // point and the origin are all built with index 0.
    for (const auto& o : ListeObjets2D)
        if (auto* u = dynamic_cast<TUniteQuilmo*>(o.get()); u && u->IndexObjet() == pIndex)
            return u;
    return nullptr;
}

TInterditQuilmo* TScene2DQuilmo::GetInterditQuilmoAvecSonIndex(int pIndex) const
{
    for (const auto& o : ListeObjets2D)
        if (auto* z = dynamic_cast<TInterditQuilmo*>(o.get()); z && z->IndexObjet() == pIndex)
            return z;
    return nullptr;
}

// The index holds only until the view's shapes are next added to, removed or reordered; -1 when
// the object has no main shape on the view.
int TScene2DQuilmo::GetObjectFmxSurLayout(const TVue2D& pLayout, const TObjet2dQuilmo* pObjet)
{
    // Background shapes and the origin's lines have a null object, so a search for null would
    // otherwise match one of them.
    if (!pObjet)
        return -1;
    for (std::size_t i = 0; i < pLayout.Formes.size(); ++i)
        if (pLayout.Formes[i].Objet == pObjet && EstPrincipale(pLayout.Formes[i]))
            return static_cast<int>(i);
    return -1;
}

int TScene2DQuilmo::GetUniteFmxSurLayoutAvecSonIndex(const TVue2D& pLayout, int pIndex)
{
    for (std::size_t i = 0; i < pLayout.Formes.size(); ++i) {
        const TForme2D& f = pLayout.Formes[i];
        // The cast gives null for a shape without an object, which stops the test before
        // IndexObjet is called.
        if (EstPrincipale(f) && dynamic_cast<const TUniteQuilmo*>(f.Objet) && f.Objet->IndexObjet() == pIndex)
            return static_cast<int>(i);
    }
    return -1;
}

// Applies to the foreground objects and the forbidden zones; shapes of the room and the comfort
// zone keep their flag. An arrow or a frame is treated like its terminal, whose object it carries.
// Off the forbidden-zone page, zones stay out of reach of the pointer even when pHitTest is true.
void TScene2DQuilmo::SetHitTestToAllObjects(TVue2D& pLayout, bool pHitTest) const
{
    // Reached through each shape's object rather than object against shape.
    for (TForme2D& f : pLayout.Formes) {
        if (!f.Objet)
            continue;
        if (std::find(ListeObjets2DPremierPlan.begin(), ListeObjets2DPremierPlan.end(), f.Objet)
            != ListeObjets2DPremierPlan.end())
            f.HitTest = pHitTest;
        else if (std::find(ListeObjets2DInterdits.begin(), ListeObjets2DInterdits.end(), f.Objet)
                 != ListeObjets2DInterdits.end())
            f.HitTest = pLayout.PageInterdits && pHitTest;
    }
}

// Hides the arrow of the terminal being moved and puts out the glow of the zones, including the
// one being moved. A caller that wants a zone to glow must therefore set it after this call. With
// a null object no arrow is hidden.
void TScene2DQuilmo::RemoveEffectsFromAllObjects(TVue2D& pLayout, const TObjet2dQuilmo* pObjetEnDeplacement)
{
    for (TForme2D& f : pLayout.Formes) {
        if (dynamic_cast<const TUniteQuilmo*>(f.Objet)) {
            if (pObjetEnDeplacement && f.Objet == pObjetEnDeplacement && f.Tag == TAG_FLECHE)
                f.Visible = false;
        } else if (dynamic_cast<const TInterditQuilmo*>(f.Objet)) {
            f.Lueur = false;
        }
    }
}

namespace
{
// Incremented before use, so the first scene is number 1 and 0 remains the mark of a view not
// drawn yet. A number is surer than an address, since a new scene may be allocated where a freed
// one stood.
std::uint64_t DernierNumeroScene = 0;
}

TScene2DQuilmo::TScene2DQuilmo()
    : Numero(++DernierNumeroScene)
{
}

void TScene2DQuilmo::RemoveEffetZoneDApproche(TVue2D& pLayout)
{
    for (TForme2D& f : pLayout.Formes)
        if (dynamic_cast<const TUniteQuilmo*>(f.Objet))
            f.LueurApproche = false;
}

// Frames the terminal's shape, brings both to the top of the view and builds the labels. Each
// early return gives back the labels of the last complete call, unchanged. Indices the caller held
// into the view are out of date afterwards.
TLibellesSelection2D TScene2DQuilmo::GetSelectionSurUnite(TVue2D& pLayout, TObjet2dQuilmo* pObjet, int pForme)
{
    if ((pLayout.Tag != VUE_FACE && pLayout.Tag != VUE_DESSUS) || pForme < 0
        || pForme >= static_cast<int>(pLayout.Formes.size()))
        return LibellesSelection;
    std::erase_if(pLayout.Formes, [](const TForme2D& f) { return f.Tag == TAG_CADRE_SELECTION; });
    // Removing the old frame may have moved the shape down by one.
    pForme = GetObjectFmxSurLayout(pLayout, pObjet);
    if (pForme < 0)
        return LibellesSelection;
    // A copy, because the push_back and erase below would invalidate a reference into the vector.
    TForme2D forme = pLayout.Formes[pForme];
    TForme2D cadre;
    cadre.Tag = TAG_CADRE_SELECTION;
    cadre.Objet = pObjet;
    cadre.Remplissage = TRemplissage2D::Aucun;
    cadre.CouleurTrait = COULEUR_LUEUR;
    // Ten pixels more on each side: a shape at (100, 50) measuring 30 by 4 gets a frame at (90,
    // 40) measuring 50 by 24.
    cadre.Rect = forme.Rect.adjusted(-MARGE_CADRE, -MARGE_CADRE, MARGE_CADRE, MARGE_CADRE);
    // Added at the end, so pForme still designates the shape to be erased next.
    pLayout.Formes.push_back(cadre);
    // The shape lies above its frame.
    pLayout.Formes.erase(pLayout.Formes.begin() + pForme);
    pLayout.Formes.push_back(forme);

    TUnite* u = LocalCourant && pObjet ? LocalCourant->GetUniteWithNumUnite(pObjet->IndexObjet()) : nullptr;
    if (!u)
        return LibellesSelection;
    TLibellesSelection2D l;
    // The form of arg that takes several strings replaces them in one pass, so a percent sign
    // inside a label is not taken for a place marker.
    l.PositionDessus = QString("X = %1, Y = %2")
                           .arg(u->GetLibelleDistanceEnXALOrigine(true), u->GetLibelleDistanceEnYALOrigine(true));
    l.PositionFace = QString("X = %1, Z = %2")
                         .arg(u->GetLibelleDistanceEnXALOrigine(true), u->GetLibelleDistanceEnZALOrigine(true));
    l.Distance = QString("%1\r%2\r%3")
                     .arg(u->GetLibelleDistanceEnXALOrigine(false), u->GetLibelleDistanceEnYALOrigine(false),
                          u->GetLibelleDistanceEnZALOrigine(false));
    // The octave levels are A-weighted first and then summed into one level. An undefined sum is
    // shown as a dash in red; a level equal to NrdbA is not red, as only a higher one exceeds the
    // limit.
    const double niveau = SommeNiveauxDb(PondereOctavesA(LocalCourant->NiveauAcoustiqueAuPointDEcoute_dB()));
    const bool defini = std::isfinite(niveau);
    l.NiveauEnRouge = !defini || niveau > LocalCourant->NrdbA();
    l.NiveauGlobal = defini ? QString("%1 dB(A)").arg(FloatToStrArrondi(0, niveau)) : QString("-");
    LibellesSelection = l;
    return l;
}

namespace {

// Moves the shape of index pForme to the top of the view; its new index.
int AuPremierPlan(TVue2D& pLayout, int pForme)
{
    // Copied before the erase, which shifts the shapes above it down by one. With five shapes,
    // index 1 becomes 4 and the former 2, 3 and 4 become 1, 2 and 3.
    TForme2D f = pLayout.Formes[pForme];
    pLayout.Formes.erase(pLayout.Formes.begin() + pForme);
    pLayout.Formes.push_back(f);
    return static_cast<int>(pLayout.Formes.size()) - 1;
}

void StockeSaisie(const TEchelleQuilmo& pEchelle, int pVue, const QPointF& pPointEcran)
{
    // Both forms of the same grab point are stored together, so pixels and metres cannot come from
    // different clicks.
    PointSaisieEcran = pPointEcran;
    PointSaisieReel = pEchelle.PointEcranToReel(pPointEcran, pVue);
}

} // namespace

// Starts the move of a terminal. The refusals all come before the first change, so a false leaves
// the view and the shared selection as they were.
bool TScene2DQuilmo::SaisitUnite(TVue2D& pLayout, int pForme, const QPointF& pPointEcran)
{
    if (pForme < 0 || pForme >= static_cast<int>(pLayout.Formes.size()))
        return false;
    // This reference must not be used once AuPremierPlan has reordered the vector. The object
    // pointer stays good, since the scene owns the object.
    const TForme2D& f = pLayout.Formes[pForme];
    auto* o = dynamic_cast<TUniteQuilmo*>(f.Objet);
    if (!o || f.Clic != TClic2D::Unite || !EchelleUtilisable(Echelle, pLayout.Tag))
        return false;
    // Takes effect at the next Dessiner; a listening point already on the view is not removed
    // here.
    AfficherOreille = false;
    // Switches off picking on this view while the terminal moves. It stays off until it is set
    // again or a redraw makes new shapes.
    SetHitTestToAllObjects(pLayout, false);
    pForme = AuPremierPlan(pLayout, pForme);
    NumUniteSelectionnee = o->IndexObjet();
    ShapeEnDeplacement = o;
    // When the room has no terminal of that number, UniteCourante keeps its former value although
    // the selection number has changed.
    if (TUnite* u = LocalCourant ? LocalCourant->GetUniteWithNumUnite(o->IndexObjet()) : nullptr)
        UniteCourante = u;
    RemoveEffectsFromAllObjects(pLayout, o);
    StockeSaisie(Echelle, pLayout.Tag, pPointEcran);
    // Last, because it moves the shape again and pForme is no longer reliable after it.
    GetSelectionSurUnite(pLayout, o, pForme);
    return true;
}

// The counterpart of SaisitUnite for a zone, accepted only on the forbidden-zone page. It builds
// no frame or labels: the selection shows as a glow.
bool TScene2DQuilmo::SaisitInterdit(TVue2D& pLayout, int pForme, const QPointF& pPointEcran)
{
    if (!pLayout.PageInterdits || pForme < 0 || pForme >= static_cast<int>(pLayout.Formes.size()))
        return false;
    const TForme2D& f = pLayout.Formes[pForme];
    auto* o = dynamic_cast<TInterditQuilmo*>(f.Objet);
    if (!o || f.Clic != TClic2D::Interdit || !EchelleUtilisable(Echelle, pLayout.Tag))
        return false;
    SetHitTestToAllObjects(pLayout, false);
    pForme = AuPremierPlan(pLayout, pForme);
    NumInterditSelectionne = o->IndexObjet();
    ShapeEnDeplacement = o;
    if (TInterdit* z = LocalCourant ? LocalCourant->GetInterditWithNumInterdit(o->IndexObjet()) : nullptr)
        InterditCourant = z;
    RemoveEffectsFromAllObjects(pLayout, o);
    // After RemoveEffectsFromAllObjects, which would put this glow out again, and with the index
    // returned by AuPremierPlan, not the one received.
    pLayout.Formes[pForme].Lueur = true;
    StockeSaisie(Echelle, pLayout.Tag, pPointEcran);
    return true;
}

// Three distances separated by carriage returns, X, Y then Z. The string is empty for an unknown
// view, a null object, no current room or a zone the room does not hold.
QString TScene2DQuilmo::GetSelectionSurInterdit(const TVue2D& pLayout, const TObjet2dQuilmo* pObjet)
{
    if ((pLayout.Tag != VUE_FACE && pLayout.Tag != VUE_DESSUS) || !LocalCourant || !pObjet)
        return QString();
    const TInterdit* z = LocalCourant->GetInterditWithNumInterdit(pObjet->IndexObjet());
    if (!z)
        return QString();
    return QString("%1\r%2\r%3")
        .arg(z->GetLibelleDistanceEnXALOrigine(), z->GetLibelleDistanceEnYALOrigine(),
             z->GetLibelleDistanceEnZALOrigine());
}

void ConstruitScene2DCourante(const TLocal* pLocal, const TProjet* pProjet, bool pAvecOreille)
{
    // The borrowed pointers are cleared before the assignment below frees the objects of the old
    // scene.
    ShapeEnDeplacement = nullptr;
    LocalQuilmoCourant = nullptr;
    ZoneConfortQuilmoCourante = nullptr;
    // Made even without a room, so callers find an empty scene rather than a null one. Its new
    // number makes Dessiner drop whatever the old scene left on a view.
    Scene2DCourante = std::make_unique<TScene2DQuilmo>();
    if (!pLocal)
        return;
    TScene2DQuilmo& s = *Scene2DCourante;
    const double L = pLocal->Longueur_Native();
    const double W = pLocal->Largeur_Native();
    const double H = pLocal->Hauteur_Native();
    auto local = std::make_unique<TLocalQuilmo>(0, TPoint3DQuilmo(0.0, 0.0, 0.0), L, W, H);
    // Taken before the move hands ownership to the scene.
    LocalQuilmoCourant = local.get();
    s.AjouterObjet2D(std::move(local));
    if (pProjet) {
        // With L = 6, a left margin of 1 and a right margin of 0.5, dimX is 4.5 and the centre's X
        // is -3 + 1 + 2.25 = 0.25, so the zone runs from -2 to 2.5. The zone stands on the floor:
        // with H = 3 and dimZ = 1.8 its centre's Z is -0.6. Margins larger than the room give a
        // negative size, which the zone's Dessiner leaves out.
        const double dimX = L - (pProjet->ConfortGauche_Native() + pProjet->ConfortDroite_Native());
        const double dimY = W - (pProjet->ConfortAvant_Native() + pProjet->ConfortArriere_Native());
        const double dimZ = pProjet->ConfortHauteur_Native();
        const TPoint3DQuilmo centre(-L / 2 + pProjet->ConfortGauche_Native() + dimX / 2,
                                    -W / 2 + pProjet->ConfortAvant_Native() + dimY / 2, (dimZ - H) / 2);
        auto zone = std::make_unique<TZoneConfortQuilmo>(0, centre, dimX, dimY, dimZ);
        ZoneConfortQuilmoCourante = zone.get();
        s.AjouterObjet2D(std::move(zone));
    }
    for (int i = 0; i < pLocal->ListeUnites().Count(); ++i) {
        const TUnite* u = pLocal->ListeUnites()[i];
        // The object is given the terminal's own number, not its position in the list, because
        // lookups in the scene and in the room go by that number. Centre and sizes are those of
        // this moment; a later change in the room needs a new scene or an explicit update.
        s.AjouterObjet2D(std::make_unique<TUniteQuilmo>(u->NumUnite(), u->Centre(), u->DimXReele(), u->DimYReele(),
                                                        u->DimZReele()));
    }
    for (int i = 0; i < pLocal->ListeInterdits().Count(); ++i) {
        const TInterdit* z = pLocal->ListeInterdits()[i];
        s.AjouterObjet2D(std::make_unique<TInterditQuilmo>(z->NumInterdit(), z->Centre(), z->Longueur_Native(),
                                                           z->Largeur_Native(), z->Hauteur_Native()));
    }
    // Two conditions govern the listening point: it must be built here, and AfficherOreille must
    // be set when the view is drawn. The 1 m sizes are not what is painted, as its Dessiner uses a
    // fixed pixel size.
    if (pAvecOreille)
        s.AjouterObjet2D(std::make_unique<TOreilleQuilmo>(0, pLocal->Oreille(), 1.0, 1.0, 1.0));
    // Added last, so the origin is painted above the listening point when both are shown.
    s.AjouterObjet2D(std::make_unique<TOrigineQuilmo>(0, pLocal->Origine(), 1.0, 1.0, 1.0));
}
