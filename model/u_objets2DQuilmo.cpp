/*
 * Turns the objects of the current room into shape records, listed on a view in painting order.
 * Each Dessiner first calls EtapeBase, which stores the view in FVue and, while that view's scale
 * is still 0, derives the scale from the object itself; the first sized object drawn therefore
 * fixes the scale for those after it. FVue also decides whether the vertical axis means Y or Z, so
 * corners and on-plan heights follow the last view drawn. Positions come from the object's own
 * centre and sizes, while a terminal also looks up its record in LocalCourant for its form,
 * direction and colour. The UpdateCoordonnees methods carry a moved centre back to the record of
 * the same number.
 */
#include "model/u_objets2DQuilmo.h"

#include "catalogue/TBaseTerminalLigne.h"
#include "model/TInterdit.h"
#include "model/TLocal.h"
#include "model/TUnite.h"
#include "model/u_global.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr unsigned COULEUR_SOUFFLAGE = 0x27348B;
constexpr unsigned COULEUR_AUTRE_SENS = 0xFF0000;
// View pixels, not metres: the arrow, the listening point and the origin mark keep these sizes
// whatever the scale of the room.
constexpr double LARGEUR_FLECHE = 20.0;
constexpr double HAUTEUR_FLECHE = 18.0;
constexpr double COTE_ORIGINE = 15.0;
constexpr double COTE_OREILLE = 30.0;

bool Positif(double v)
{
    // The finite test is there for infinity, which would pass v > 0; NaN fails either way.
    return std::isfinite(v) && v > 0.0;
}

// Supply (1) and the other blowing direction (8) blow into the room: blue, with an arrow.
bool Souffle(int pSensAir)
{
    return pSensAir == 1 || pSensAir == 8;
}

// A 0.08 m thick terminal stays visibly thick; any other tiny size stays visible.
double TailleEcran(double pDimReele, double pDimEcran)
{
    // A 0.08 m side that comes out at 1.6 pixels is raised to 2.5, a 0.02 m side at 0.4 pixels to
    // 1. The order of the arguments of std::max matters: a NaN given first is returned as it is,
    // so an undefined size still reaches Fini and is refused there.
    const double minimum = std::abs(pDimReele - 0.08) <= 0.001 ? 2.5 : 1.0;
    return std::max(pDimEcran, minimum);
}

// A shape placed from an undefined coordinate (a file can hold one) is left out rather than painted
// at a NaN place.
bool Fini(const QRectF& r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

} // namespace

// A coefficient of 0 stands for a scale not set yet and is refused like a negative or undefined
// one; so is a view code other than the two known ones.
bool EchelleUtilisable(const TEchelleQuilmo& pEchelle, int pVue)
{
    if (pVue == VUE_DESSUS)
        return Positif(pEchelle.CoefVueDessus);
    if (pVue == VUE_FACE)
        return Positif(pEchelle.CoefVueFace);
    return false;
}

TObjet2dQuilmo::TObjet2dQuilmo(int pIndexObjet, const TPoint3DQuilmo& pCentre, double pDimX, double pDimY,
                               double pDimZ)
    : FIndexObjet(pIndexObjet), FDimXReele(pDimX), FDimYReele(pDimY), FDimZReele(pDimZ)
{
    // Starting from NaN makes a coordinate that pCentre leaves undefined stay undefined. Without
    // Init, SetXYZ would skip it and leave the member's default of 0, a real place at the room's
    // centre.
    FCentre.Init();
    FCentre.SetXYZ(pCentre.X, pCentre.Y, pCentre.Z);
}

double TObjet2dQuilmo::CentreV() const
{
    // Front shows Z, top shows Y. With another view code both this and DimV give 0, so the on-plan
    // height is 0 and cannot set a scale.
    return FVue == VUE_FACE ? FCentre.Z : FVue == VUE_DESSUS ? FCentre.Y : 0.0;
}

double TObjet2dQuilmo::DimV() const
{
    return FVue == VUE_FACE ? FDimZReele : FVue == VUE_DESSUS ? FDimYReele : 0.0;
}

TPoint2DQuilmo TObjet2dQuilmo::Centre() const
{
    TPoint2DQuilmo p;
    p.SetXY(FCentre.X, CentreV());
    return p;
}

// The corners are in room metres, where the vertical axis grows upwards, so the top adds half the
// height. In the front view, a centre at X = 1, Z = 0.5 with sizes 2 by 1 gives a top left corner
// at (0, 1).
TPoint2DQuilmo TObjet2dQuilmo::TopLeft() const
{
    TPoint2DQuilmo p;
    p.SetXY(FCentre.X - FDimXReele / 2.0, CentreV() + DimV() / 2.0);
    return p;
}

TPoint2DQuilmo TObjet2dQuilmo::TopRight() const
{
    TPoint2DQuilmo p;
    p.SetXY(FCentre.X + FDimXReele / 2.0, CentreV() + DimV() / 2.0);
    return p;
}

TPoint2DQuilmo TObjet2dQuilmo::BottomLeft() const
{
    TPoint2DQuilmo p;
    p.SetXY(FCentre.X - FDimXReele / 2.0, CentreV() - DimV() / 2.0);
    return p;
}

TPoint2DQuilmo TObjet2dQuilmo::BottomRight() const
{
    TPoint2DQuilmo p;
    p.SetXY(FCentre.X + FDimXReele / 2.0, CentreV() - DimV() / 2.0);
    return p;
}

double TObjet2dQuilmo::LargeurSurPlan() const
{
    // Both views show X horizontally, so unlike the height this needs no test of the view.
    return FDimXReele;
}

double TObjet2dQuilmo::HauteurSurPlan() const
{
    return DimV();
}

TPoint3DQuilmo TObjet2dQuilmo::PointReelIsInside(const TPoint3DQuilmo& pPointReel, bool) const
{
    return pPointReel;
}

// pPointReel is left untouched here, so a false from the base class comes without a corrected
// centre.
bool TObjet2dQuilmo::ObjetCompletIsInside(const TObjet2dQuilmo&, TPoint3DQuilmo&) const
{
    return false;
}

bool TObjet2dQuilmo::EtapeBase(TVue2D& pLayout, TEchelleQuilmo& pEchelle, int pVue)
{
    // Must come before the size tests below: HauteurSurPlan reads FVue, and with the view of the
    // previous drawing it would measure the wrong dimension.
    FVue = pVue;
    // The exact comparison with 0 is meant: TScene2DQuilmo::Dessiner writes that very value to ask
    // for a new scale. Once a coefficient is set, the objects drawn later leave it alone.
    const bool aFixer = (pLayout.Tag == VUE_DESSUS && pEchelle.CoefVueDessus == 0.0)
                        || (pLayout.Tag == VUE_FACE && pEchelle.CoefVueFace == 0.0);
    // Only a sized object in a sized view sets the scale: a zero or undefined size would leave a
    // coefficient of 0 (every position infinite) or a negative one.
    if (aFixer && Positif(LargeurSurPlan()) && Positif(HauteurSurPlan()) && Positif(pLayout.Taille.width())
        && Positif(pLayout.Taille.height()))
        pEchelle.SetCoef(LargeurSurPlan(), HauteurSurPlan(), pLayout.Taille, pLayout.Tag);
    return EchelleUtilisable(pEchelle, pVue);
}

QRectF TObjet2dQuilmo::RectEcran(const TEchelleQuilmo& pEchelle) const
{
    // Anchored at the top left corner because a QRectF extends right and down from its origin.
    // Negative sizes are not corrected here, so callers that can meet them test the on-plan sizes
    // first.
    return {pEchelle.PointReelToEcran(TopLeft(), FVue),
            QSizeF(pEchelle.DimensionReeleToEcran(LargeurSurPlan(), FVue),
                   pEchelle.DimensionReeleToEcran(HauteurSurPlan(), FVue))};
}

// Room --------------------------------------------------------------------------------------------

void TLocalQuilmo::Dessiner(TVue2D& pLayout, TEchelleQuilmo& pEchelle, int pVue)
{
    if (!EtapeBase(pLayout, pEchelle, pVue))
        return;
    // A room without extent in this view has nothing to show, whatever set the scale.
    if (!Positif(LargeurSurPlan()) || !Positif(HauteurSurPlan()))
        return;
    // The surroundings are pushed before the room so that the white room rectangle covers them.
    // They fill the view less a one-pixel border and carry no object, which keeps searches by
    // object from finding them.
    const double w = pLayout.Taille.width();
    const double h = pLayout.Taille.height();
    if (pVue == VUE_DESSUS) {
        TForme2D fond;
        fond.Rect = QRectF(1.0, 1.0, w - 2.0, h - 2.0);
        fond.CouleurFond = 0xE0E0E0;
        fond.Trait = TTrait2D::Aucun;
        pLayout.Formes.push_back(fond);
    } else if (pVue == VUE_FACE) {
        // Pixel height of the room's lower edge, where the floor band and the sky meet. With h =
        // 300 and ySol = 250, hSol is 51 and the band runs from 248 to 299, while the sky runs
        // from 1 to 249.
        const double ySol = pEchelle.PointReelToEcran(BottomRight(), pVue).y();
        TForme2D sol;
        const double hSol = h - ySol + 1.0;
        sol.Rect = QRectF(1.0, h - 1.0 - hSol, w - 2.0, hSol);
        sol.CouleurFond = 0xE0E0E0;
        sol.EpaisseurTrait = 2.0;
        sol.CotesTraces = COTE_HAUT;
        pLayout.Formes.push_back(sol);
        TForme2D ciel;
        ciel.Rect = QRectF(1.0, 1.0, w - 2.0, ySol - 2.0);
        ciel.CouleurFond = 0xF5F5F5;
        ciel.Trait = TTrait2D::Aucun;
        pLayout.Formes.push_back(ciel);
    }
    TForme2D piece;
    piece.Rect = RectEcran(pEchelle);
    piece.CouleurFond = 0xFFFFFF;
    piece.EpaisseurTrait = 0.6;
    piece.Objet = this;
    pLayout.Formes.push_back(piece);
}

TPoint3DQuilmo TLocalQuilmo::PointReelIsInside(const TPoint3DQuilmo& pPointReel, bool pExact) const
{
    TPoint3DQuilmo r = pPointReel;
    // Unless pExact is set, a coordinate within 0.18 m of a face snaps onto it. In a room 4 m long
    // centred on 0, X = 1.9 becomes 2.0 and X = 1.8 stays. With pExact only a coordinate outside
    // the room is moved, onto the face it passed.
    const double t = pExact ? 0.0 : 0.18;
    const double centres[3] = {FCentre.X, FCentre.Y, FCentre.Z};
    const double dims[3] = {FDimXReele, FDimYReele, FDimZReele};
    const double entree[3] = {pPointReel.X, pPointReel.Y, pPointReel.Z};
    double* sortie[3] = {&r.X, &r.Y, &r.Z};
    for (int a = 0; a < 3; ++a) {
        const double c = entree[a];
        // An unset coordinate is left unset, so the result can still be merged by SetXYZ without
        // disturbing the axis the view does not show.
        if (std::isnan(c))
            continue;
        const double mini = centres[a] - dims[a] / 2.0;
        const double maxi = centres[a] + dims[a] / 2.0;
        if (c - t < mini)
            *sortie[a] = mini;
        // Tested on the input: in a room thinner than twice the tolerance the upper face wins.
        if (c + t > maxi)
            *sortie[a] = maxi;
    }
    return r;
}

// Tests the whole box on the three axes, whatever the view. On true pPointReel is not written; on
// false it receives a centre that brings the box against the faces it crosses.
bool TLocalQuilmo::ObjetCompletIsInside(const TObjet2dQuilmo& pObjet, TPoint3DQuilmo& pPointReel) const
{
    const TPoint3DQuilmo& c = pObjet.CentreReel();
    const double centres[3] = {c.X, c.Y, c.Z};
    const double dims[3] = {pObjet.DimXReele(), pObjet.DimYReele(), pObjet.DimZReele()};
    const double centresLocal[3] = {FCentre.X, FCentre.Y, FCentre.Z};
    const double dimsLocal[3] = {FDimXReele, FDimYReele, FDimZReele};
    bool dedans = true;
    for (int a = 0; a < 3; ++a) {
        const double haut = centres[a] + dims[a] / 2.0;
        const double bas = centres[a] - dims[a] / 2.0;
        // Strict comparisons, so a box that just touches a face is inside. With an undefined
        // centre both tests are false, and that axis does not count as outside.
        if (haut > centresLocal[a] + dimsLocal[a] / 2.0 || bas < centresLocal[a] - dimsLocal[a] / 2.0)
            dedans = false;
    }
    if (dedans)
        return true;
    // Starts from the object's present centre, so an axis that already fits keeps its value. In a
    // room 4 m long centred on 0, a 1 m box at X = 1.8 reaches 2.3 and is brought back to 2 - 0.5
    // = 1.5.
    TPoint3DQuilmo r;
    r.Init();
    r.SetXYZ(c.X, c.Y, c.Z);
    double* sortie[3] = {&r.X, &r.Y, &r.Z};
    for (int a = 0; a < 3; ++a) {
        const double maxi = centresLocal[a] + dimsLocal[a] / 2.0;
        const double mini = centresLocal[a] - dimsLocal[a] / 2.0;
        if (centres[a] + dims[a] / 2.0 >= maxi)
            *sortie[a] = maxi - dims[a] / 2.0;
        // Afterwards, so that a box larger than the room ends on the lower face.
        if (centres[a] - dims[a] / 2.0 <= mini)
            *sortie[a] = mini + dims[a] / 2.0;
    }
    pPointReel = r;
    return false;
}

// Occupied zone -----------------------------------------------------------------------------------

void TZoneConfortQuilmo::Dessiner(TVue2D& pLayout, TEchelleQuilmo& pEchelle, int pVue)
{
    if (!EtapeBase(pLayout, pEchelle, pVue))
        return;
    // Margins as large as the room leave no zone to show.
    if (!Positif(LargeurSurPlan()) || !Positif(HauteurSurPlan()))
        return;
    TForme2D f;
    f.Rect = RectEcran(pEchelle);
    f.CouleurFond = 0xF8F8F8;
    f.Trait = TTrait2D::Tirets;
    f.CouleurTrait = 0xC0C0C0;
    f.Opacite = 0.4;
    f.Objet = this;
    if (pVue == VUE_FACE) {
        // Standing on the floor: no line drawn over the floor's.
        f.CotesTraces = COTE_HAUT | COTE_GAUCHE | COTE_DROIT;
        f.Rect.setHeight(f.Rect.height() - f.EpaisseurTrait);
    }
    // The sizes were tested above, but an undefined centre can still give a NaN position.
    if (Fini(f.Rect))
        pLayout.Formes.push_back(f);
}

// Terminal ----------------------------------------------------------------------------------------

void TUniteQuilmo::Dessiner(TVue2D& pLayout, TEchelleQuilmo& pEchelle, int pVue)
{
    if (!EtapeBase(pLayout, pEchelle, pVue))
        return;
    // Found by number at each drawing rather than kept as a pointer. Without a current room or a
    // terminal of that number nothing is drawn, though EtapeBase has already stored the view.
    TUnite* u = LocalCourant ? LocalCourant->GetUniteWithNumUnite(FIndexObjet) : nullptr;
    if (!u)
        return;
    const TBaseTerminalLigne* ligne = u->TerminalLigne();
    const bool circulaire = ligne && ligne->DExt_mm >= 1;
    // The stored direction: drawing never re-derives the model's normal (that may exchange its sizes).
    const TNormale3D& n = u->Normale3D_Stockee();
    // True when the terminal is seen edge-on. In the front view that means blowing up, down, left
    // or right; blowing along Y, it shows its face. From the top, the horizontal directions are
    // the edge-on ones.
    const bool deChant = pVue == VUE_FACE ? (n.IsDirectionVerticale() || n.IsDirectionLeft() || n.IsDirectionRight())
                                          : n.IsDirectionHorizontale();
    const bool souffle = Souffle(u->Hypotheses().psens_air);

    TForme2D f;
    // A round terminal is a circle only when seen face-on; edge-on it is a thin rectangle like the
    // others. Without a catalogue line it is drawn as a rectangle.
    f.Genre = circulaire && !deChant ? TGenreForme2D::Cercle : TGenreForme2D::Rectangle;
    f.CouleurFond = f.CouleurTrait = souffle ? COULEUR_SOUFFLAGE : COULEUR_AUTRE_SENS;
    f.HitTest = true;
    f.Clic = TClic2D::Unite;
    f.Objet = this;
    // The corner comes from the real sizes while the width and height may be raised by
    // TailleEcran, so a thickened terminal grows to the right and downwards.
    const QPointF coin = pEchelle.PointReelToEcran(TopLeft(), pVue);
    f.Rect = QRectF(coin, QSizeF(TailleEcran(LargeurSurPlan(), pEchelle.DimensionReeleToEcran(LargeurSurPlan(), pVue)),
                                 TailleEcran(HauteurSurPlan(), pEchelle.DimensionReeleToEcran(HauteurSurPlan(), pVue))));
    if (!Fini(f.Rect))
        return;
    // The terminal's own shape goes in before its arrow: TScene2DQuilmo::Dessiner takes the first
    // shape added as the one to frame.
    pLayout.Formes.push_back(f);

    // Seen face-on, the air comes along the line of sight and an arrow has no direction to show.
    if (!deChant || !souffle)
        return;
    const double sx = f.Rect.x(), sy = f.Rect.y(), w = f.Rect.width(), h = f.Rect.height();
    const double aw = LARGEUR_FLECHE, ah = HAUTEUR_FLECHE;
    TForme2D fl;
    fl.Remplissage = TRemplissage2D::ModeleFleche;
    fl.Trait = TTrait2D::Aucun;
    fl.Tag = TAG_FLECHE;
    fl.Objet = this;
    // The arrow picture is used unrotated for air going down the view, which is Z = -1 from the
    // front and Y = -1 from the top. A terminal at (100, 50) measuring 30 by 4 pixels gets its
    // arrow at (105, 54), centred under it.
    if (n.IsDirectionBottom() || n.IsDirectionFront())
        fl.Rect = QRectF(sx + w / 2 - aw / 2, sy + h, aw, ah);
    else if (n.IsDirectionTop() || n.IsDirectionBack()) {
        fl.Rect = QRectF(sx + w / 2 - aw / 2, sy - ah, aw, ah);
        fl.Rotation = 180.0;
    } else if (n.IsDirectionRight()) {
        // The rotation is about the rectangle's centre, so the 20 by 18 picture covers 18 by 20
        // once turned, and starts one pixel away from the terminal's edge.
        fl.Rect = QRectF(sx + w, sy + h / 2 - ah / 2, aw, ah);
        fl.Rotation = -90.0;
    } else if (n.IsDirectionLeft()) {
        fl.Rect = QRectF(sx - aw, sy + h / 2 - ah / 2, aw, ah);
        fl.Rotation = 90.0;
    } else {
        return;
    }
    pLayout.Formes.push_back(fl);
}

void TUniteQuilmo::UpdateCoordonnees(const TPoint3DQuilmo& pPoint, bool pUpdateNormale)
{
    // Merges rather than replaces: a NaN in pPoint keeps the coordinate already held, and the
    // merged centre is what goes to the room's terminal.
    FCentre.SetXYZ(pPoint.X, pPoint.Y, pPoint.Z);
    TUnite* u = LocalCourant ? LocalCourant->GetUniteWithNumUnite(FIndexObjet) : nullptr;
    if (!u)
        return;
    u->SetCentre(FCentre);
    if (!pUpdateNormale)
        return;
    // The centre has to be stored first, since Normale3D works out the direction from where the
    // terminal stands. The sizes are read back last because that call may have exchanged them.
    u->SetNormale3D(u->Normale3D());
    FDimXReele = u->DimXReele();
    FDimYReele = u->DimYReele();
    FDimZReele = u->DimZReele();
}

// Forbidden zone ----------------------------------------------------------------------------------

void TInterditQuilmo::Dessiner(TVue2D& pLayout, TEchelleQuilmo& pEchelle, int pVue)
{
    if (!EtapeBase(pLayout, pEchelle, pVue))
        return;
    TForme2D f;
    f.Rect = RectEcran(pEchelle);
    f.Clic = TClic2D::Interdit;
    f.Objet = this;
    if (pLayout.PageInterdits) {
        f.CouleurFond = 0x808080;
        f.CouleurTrait = 0x000000;
        f.HitTest = true;
    } else {
        // Shown for reference on the terminal page, never picked there.
        f.CouleurFond = 0xC0C0C0;
        f.CouleurTrait = 0x808080;
    }
    // Compared by number with the shared selection, so a full redraw gives the selected zone its
    // glow back.
    f.Lueur = FIndexObjet == NumInterditSelectionne;
    if (Fini(f.Rect))
        pLayout.Formes.push_back(f);
}

void TInterditQuilmo::UpdateCoordonnees(const TPoint3DQuilmo& pPoint)
{
    FCentre.SetXYZ(pPoint.X, pPoint.Y, pPoint.Z);
    TInterdit* z = LocalCourant ? LocalCourant->GetInterditWithNumInterdit(FIndexObjet) : nullptr;
    if (z)
        z->SetCentre(FCentre);
}

// Listening point and origin ----------------------------------------------------------------------

void TOreilleQuilmo::Dessiner(TVue2D& pLayout, TEchelleQuilmo& pEchelle, int pVue)
{
    if (!EtapeBase(pLayout, pEchelle, pVue))
        return;
    TForme2D f;
    // Only the centre is used: the icon stays 30 pixels square and the object's sizes in metres do
    // not reach the shape.
    f.Rect = QRectF(pEchelle.PointReelToEcran(Centre(), pVue), QSizeF(COTE_OREILLE, COTE_OREILLE));
    f.Remplissage = TRemplissage2D::ModeleOreille;
    f.Trait = TTrait2D::Aucun;
    f.Objet = this;
    if (Fini(f.Rect))
        pLayout.Formes.push_back(f);
}

void TOrigineQuilmo::Dessiner(TVue2D& pLayout, TEchelleQuilmo& pEchelle, int pVue)
{
    if (!EtapeBase(pLayout, pEchelle, pVue))
        return;
    const QPointF p = pEchelle.PointReelToEcran(Centre(), pVue);
    TForme2D carre;
    // Centred on the origin: for a point at (100, 100) the square runs from 92.5 to 107.5 on both
    // axes.
    carre.Rect = QRectF(p.x() - COTE_ORIGINE / 2, p.y() - COTE_ORIGINE / 2, COTE_ORIGINE, COTE_ORIGINE);
    carre.RayonCoins = 2.0;
    carre.CouleurFond = COULEUR_LUEUR;
    carre.Objet = this;
    if (!Fini(carre.Rect))
        return;
    pLayout.Formes.push_back(carre);
    // The two lines of the cross are pushed after the square so that they lie above it. They carry
    // no object, so a search for the origin's shape finds the square. One record serves for both,
    // since push_back stores a copy.
    TForme2D ligne;
    ligne.Genre = TGenreForme2D::Ligne;
    ligne.Trait = TTrait2D::Pointille;
    ligne.EpaisseurTrait = 1.5;
    ligne.Remplissage = TRemplissage2D::Aucun;
    ligne.Rect = QRectF(carre.Rect.left(), carre.Rect.top() + COTE_ORIGINE / 2 - 0.5, COTE_ORIGINE, 0.0);
    pLayout.Formes.push_back(ligne);
    ligne.Rect = QRectF(carre.Rect.left() + COTE_ORIGINE / 2 - 0.5, carre.Rect.top(), 0.0, COTE_ORIGINE);
    pLayout.Formes.push_back(ligne);
}
