/*
 * Builds and maintains the jet model of one room: terminals, their jets, obstacles and the
 * occupied zone, in metres about the room's centre. Loading copies the project into a fresh room,
 * creates each terminal's jets, then places and orients them with Update, and only then numbers
 * them. Temperatures and proximity tests are read back through parent pointers, so these are
 * repaired whenever two models exchange their contents. A generation number, raised at each load,
 * computation or handover, lets readers notice a change, and a fixed random seed makes
 * computations repeatable.
 */
#include "airflow/GraphiqueInterne.h"

#include "catalogue/TMatriceDiffuseurReglable.h"
#include "model/MessagesTraduits.h"
#include "model/TInterdit.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TUnite.h"
#include "model/uf_utilit_geometrie.h"
#include "platform/NumberFormat.h"
#include "platform/NumberRoutines.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <numbers>

TGraphique* GraphiqueCourant = nullptr;

namespace {

// Within 0.3 m of a surface a terminal counts as influenced by it; within 0.05 m its centre counts
// as lying on it.
constexpr double DistanceEffet = 0.3;
constexpr double DistanceCollee = 0.05;

// One of the three fixed seeds is enough: the halo must look random, not differ between runs.
constexpr std::uint64_t GraineAleatoire = 0x2545F4914F6CDD1DULL;

} // namespace

// ---- Quality ----------------------------------------------------------------------------------------

void TQualiteGraphique::InitQualiteGraphique()
{
    *this = TQualiteGraphique{};
}

TQualiteGraphique TQualiteGraphique::Bornee() const
{
    // Only lower limits are applied: a circle of 2 points becomes 4, one of 36 stays 36. The
    // setting itself is left alone, since the work is done on a copy.
    TQualiteGraphique q = *this;
    q.NbPointsParCercle = std::max(4, q.NbPointsParCercle);
    q.NbSectionsParJet = std::max(4, q.NbSectionsParJet);
    q.NbPointsParCercleImpact = std::max(3, q.NbPointsParCercleImpact);
    q.NbParticulesHalo = std::max(0, q.NbParticulesHalo);
    return q;
}

// ---- Small value types ---------------------------------------------------------------------------------

void CopieGraphiquePoint(TGraphiquePoint& dst, const TGraphiquePoint& src)
{
    dst = src;
}

void TGraphiqueAme::CopyFrom(const TGraphiqueAme& p)
{
    // Plain values are always taken over, but an empty point list in the source leaves the
    // destination's list as it was. Call Reinitialise first where old points must not survive.
    RayonY = p.RayonY;
    RayonX = p.RayonX;
    RayonH = p.RayonH;
    RayonV = p.RayonV;
    centre = p.centre;
    PointSurEllipse = p.PointSurEllipse;
    visible = p.visible;
    DxChaussette = p.DxChaussette;
    DyChaussette = p.DyChaussette;
    isCollision = p.isCollision;
    VitesseMs = p.VitesseMs;
    LL = p.LL;
    // The impact box follows the same rule as the lists: it is copied only when the source has
    // impact points that give it a meaning.
    if (!p.CercleImpact.empty() || !p.BolImpactSuperieur.empty())
        BoiteImpact = p.BoiteImpact;
    for (auto [dst, src] : {std::pair{&cercle, &p.cercle}, std::pair{&cercleRotated, &p.cercleRotated},
                            std::pair{&BolSuperieur, &p.BolSuperieur}, std::pair{&BolInferieur, &p.BolInferieur},
                            std::pair{&BolImpactSuperieur, &p.BolImpactSuperieur},
                            std::pair{&BolImpactInferieur, &p.BolImpactInferieur},
                            std::pair{&CercleImpact, &p.CercleImpact}})
        if (!src->empty())
            *dst = *src;
}

void TGraphiqueAme::Reinitialise()
{
    RayonY = RayonX = RayonH = RayonV = 0.0;
    centre = {};
    // Clearing a vector keeps its memory, so a section that is filled again need not allocate each
    // time.
    for (TTabPoints* t : {&cercle, &cercleRotated, &BolSuperieur, &BolInferieur, &BolImpactSuperieur,
                          &BolImpactInferieur, &CercleImpact})
        t->clear();
    BoiteImpact = {};
    PointSurEllipse = {};
    visible = true;
    DxChaussette = DyChaussette = LL = 0.0;
    isCollision = false;
    VitesseMs = 0.0;
    Lc_PtRotated = {};
}

TRect3D TGraphiqueInterdit::GetBoundingBox() const
{
    return {Xmin(), Xmax(), Ymin(), Ymax(), Zmin(), Zmax()};
}

double TGraphiqueInterdit::GetSurface() const
{
    return 2 * (DimX * DimY + DimY * DimZ + DimX * DimZ);
}

void TGraphiqueInterdit::GetFaceLaPlusProcheDe(const TMyPoint3D& G, double& pDistance, TMyPoint3D& pCoordPoint,
                                               TMyPoint3D& pArete1, TMyPoint3D& pArete2, int& pSurface) const
{
    const TMyPoint3D A{Xmin(), Ymax(), 0};
    const TMyPoint3D B{Xmin(), Ymin(), 0};
    const TMyPoint3D C{Xmax(), Ymax(), 0};
    const TMyPoint3D D{Xmax(), Ymin(), 0};
    const double cX = centre.X;
    const double cY = centre.Y;
    // The search is in plan. Each region is a trapezoid on one side of the zone, widened outwards
    // by about 707 along both axes, which makes its slanted edges 1000 long at 45 degrees. A point
    // is thus given the side it faces, corners included.
    const double J = 1000.0 * std::cos(std::numbers::pi / 4);
    const double K = J;
    const std::array<TMyPoint3D, 4> q1{A, C, TMyPoint3D{Xmax() + J, Ymax() + K, 0}, TMyPoint3D{Xmin() - J, Ymax() + K, 0}};
    const std::array<TMyPoint3D, 4> q2{B, D, TMyPoint3D{Xmax() + J, Ymin() - K, 0}, TMyPoint3D{Xmin() - J, Ymin() - K, 0}};
    const std::array<TMyPoint3D, 4> q3{A, B, TMyPoint3D{Xmin() - J, Ymin() - K, 0}, TMyPoint3D{Xmin() - J, Ymax() + K, 0}};
    if (PointDansPolygone2D(q1, 4, G.X, G.Y)) {
        pSurface = 1;
        pCoordPoint = {cX, Ymax(), 0};
        pArete1 = A;
        pArete2 = C;
    } else if (PointDansPolygone2D(q2, 4, G.X, G.Y)) {
        pSurface = 2;
        pCoordPoint = {cX, Ymin(), 0};
        pArete1 = B;
        pArete2 = D;
    } else if (PointDansPolygone2D(q3, 4, G.X, G.Y)) {
        pSurface = 3;
        pCoordPoint = {Xmin(), cY, 0};
        pArete1 = A;
        pArete2 = B;
    } else {
        // The right side has no polygon of its own: it takes what the other three refuse, which
        // includes a point inside the zone.
        pSurface = 4;
        pCoordPoint = {Xmax(), cY, 0};
        pArete1 = C;
        pArete2 = D;
    }
    // The distance goes to the middle of the chosen side, not to its nearest point. For a 2 by 2
    // zone centred on 0, the point (0.5, 3) faces side 1, whose middle is (0, 1), and gets about
    // 2.06.
    pDistance = Distance2D(G, pCoordPoint);
}

void TGraphiqueNuage::AssignHaloToHaloBrut()
{
    HaloBrut = Halo;
}

void TGraphiqueNuage::CopyFrom(const TGraphiqueNuage& a)
{
    Halo = a.Halo;
    HaloBrut = a.HaloBrut;
}

// ---- Terminal --------------------------------------------------------------------------------------------

TGraphiqueUnite::TGraphiqueUnite(TGraphique* pPereGraphique) : pereGraphique(pPereGraphique)
{
    // A terminal starts with default hypotheses, so it can be used before the load gives it those
    // of the project.
    hypotheses = InitHypotheseCalcul();
}

TGraphiqueLocal& TGraphiqueUnite::Local() const
{
    return *pereGraphique->local;
}

double TGraphiqueUnite::DTc() const
{
    const TGraphiqueLocal& l = Local();
    const double d = l.GetTemperatureAmbiante() - l.GetTemperatureSoufflage();
    // The sign is positive when cold air is supplied: 26 °C in the room and 14 °C supplied give
    // 12. Gaps under 0.01 become exactly 0, so rounding cannot make an isothermal jet rise or
    // fall.
    return std::fabs(d) < 0.01 ? 0.0 : d;
}

// These tests use the bounding box and so hold only after Update. A box whose top is 0.25 m below
// the ceiling feels it, one at 0.35 m does not.
bool TGraphiqueUnite::IsEffetPlafond() const { return bound.Zmax >= Local().Top() - DistanceEffet; }
bool TGraphiqueUnite::IsEffetSol() const { return bound.Zmin <= Local().Bottom() + DistanceEffet; }
bool TGraphiqueUnite::IsEffetMurLeft() const { return bound.Xmin <= Local().Left() + DistanceEffet; }
bool TGraphiqueUnite::IsEffetMurRight() const { return bound.Xmax >= Local().Right() - DistanceEffet; }
bool TGraphiqueUnite::IsEffetMurFront() const { return bound.Ymin <= Local().front() + DistanceEffet; }
bool TGraphiqueUnite::IsEffetMurBack() const { return bound.Ymax >= Local().back() - DistanceEffet; }
// The same thresholds for a given coordinate, which need no bounding box and can be asked of any
// position.
bool TGraphiqueUnite::IsZEffetPlafond(double Z) const { return Z >= Local().Top() - DistanceEffet; }
bool TGraphiqueUnite::IsZEffetSol(double Z) const { return Z <= Local().Bottom() + DistanceEffet; }
bool TGraphiqueUnite::IsXEffetMurLeft(double X) const { return X <= Local().Left() + DistanceEffet; }
bool TGraphiqueUnite::IsXEffetMurRight(double X) const { return X >= Local().Right() - DistanceEffet; }
bool TGraphiqueUnite::IsYEffetMurFront(double Y) const { return Y <= Local().front() + DistanceEffet; }
bool TGraphiqueUnite::IsYEffetMurBack(double Y) const { return Y >= Local().back() - DistanceEffet; }
// The contact tests look at the terminal's original centre and not at its box, because Update
// calls them before the box exists.
bool TGraphiqueUnite::isUniteColleeAuMurLeft() const { return std::fabs(centre.X - Local().Left()) < DistanceCollee; }
bool TGraphiqueUnite::isUniteColleeAuMurRight() const { return std::fabs(centre.X - Local().Right()) < DistanceCollee; }
bool TGraphiqueUnite::isUniteColleeAuMurFront() const { return std::fabs(centre.Y - Local().front()) < DistanceCollee; }
bool TGraphiqueUnite::isUniteColleeAuMurBack() const { return std::fabs(centre.Y - Local().back()) < DistanceCollee; }
bool TGraphiqueUnite::isUniteColleeAuMurTop() const { return std::fabs(centre.Z - Local().Top()) < DistanceCollee; }
bool TGraphiqueUnite::isUniteColleeAuMurBottom() const { return std::fabs(centre.Z - Local().Bottom()) < DistanceCollee; }

bool TGraphiqueUnite::IsAuMoinsUnJetHorizontal() const
{
    for (const TGraphiqueJet* j : Jets)
        if (j->Normale.IsDirectionHorizontale())
            return true;
    return false;
}

TGraphiqueJet* TGraphiqueUnite::AjouteJet(const TNormale3D& n)
{
    // The jet stores the address of the model's current room, so the terminal has to belong to
    // that room. Ownership goes to Jets, and the pointer returned stays valid while the jet
    // remains there.
    auto jet = std::make_unique<TGraphiqueJet>(pereGraphique->local.get(), this);
    jet->Normale = n;
    TGraphiqueJet* p = jet.get();
    Jets.Add(std::move(jet));
    return p;
}

bool TGraphiqueUnite::CreeJetsSelonForme()
{
    // Directions set here are those before the terminal's rotation about Z, which Update applies.
    // Jets are added to those already present, so the method is meant for a terminal without jets.
    const TNormale3D& n = normale;
    auto avecAxe = [](TGraphiqueJet* j, const TNormale3D& axe) {
        j->AxeLargeurForCombined = axe;
        j->AxeLargeurForCombinedAlreadyAssigned = true;
    };
    switch (formeJetDair) {
    case 1:
        AjouteJet(n);
        break;
    case 2:
        if (n.IsDirectionVerticale()) {
            // Each side jet gets a width axis at right angles to its own direction. The flag set
            // with it keeps Update from replacing this axis with the terminal's.
            avecAxe(AjouteJet({1, 0, 0}), {0, 1, 0});
            avecAxe(AjouteJet({-1, 0, 0}), {0, -1, 0});
            avecAxe(AjouteJet({0, 1, 0}), {-1, 0, 0});
            avecAxe(AjouteJet({0, -1, 0}), {1, 0, 0});
        } else if (n.IsDirectionLeft() || n.IsDirectionRight()) {
            for (TNormale3D d : {TNormale3D{0, 0, 1}, TNormale3D{0, 0, -1}, TNormale3D{0, 1, 0}, TNormale3D{0, -1, 0}})
                AjouteJet(d);
        } else if (n.IsDirectionFront() || n.IsDirectionBack()) {
            for (TNormale3D d : {TNormale3D{0, 0, 1}, TNormale3D{0, 0, -1}, TNormale3D{1, 0, 0}, TNormale3D{-1, 0, 0}})
                AjouteJet(d);
        } else {
            for (int i = 0; i < 4; ++i)
                AjouteJet({0, 0, 0});
        }
        break;
    case 3:
        // A bowl has no single direction of its own; Update gives its jet the fixed normal (1, 0,
        // 0).
        AjouteJet(n)->isBol = !hypotheses.pIsJetVertical;
        break;
    case 4: {
        TGraphiqueJet* j = AjouteJet({1, 0, 0});
        j->isHelicoidal = true;
        j->isBol = true;
        break;
    }
    case 6: {
        // A setting outside the matrix (a damaged project, a changed catalogue) gives no jets and a
        // warning instead of stopping the whole room.
        const TLigneMatriceDiffuseurReglable* ligne = pereGraphique->Source().LigneMatrice(NumConfigFentesReglables);
        if (!ligne)
            return false;
        // The group count is limited to what the configuration array is meant to hold, so a bad
        // count cannot drive the index too far. Groups are numbered from 1 and a negative count
        // gives no jets.
        const int nbGroupes = std::clamp(ligne->config_count, 0, NB_MAX_GROUPES_FENTES);
        for (int g = 1; g <= nbGroupes; ++g) {
            const TConfigLigneMatriceDiffuseurReglable& c = ligne->config[static_cast<size_t>(g)];
            TNormale3D d{0, 0, 0};
            const bool G = c.lettre == QLatin1String("G");
            const bool D = c.lettre == QLatin1String("D");
            // A vertical group blows down whatever its letter or the terminal's position, so it is
            // tested before the sideways cases.
            if (c.is_vertical) {
                d = {0, 0, -1};
            } else if (n.IsDirectionVerticale()) {
                if (G)
                    d = {0, -1, 0};
                else if (D)
                    d = {0, 1, 0};
            } else if (n.IsDirectionHorizontale() && (rotationDeg.X == 90 || rotationDeg.X == 270)) {
                // The sine carries the sign of the quarter turn: 1 at 90 degrees and -1 at 270.
                // Letter G therefore blows towards +Y at 90 and towards -Y at 270, with D opposite
                // it.
                const double s = std::sin(Rad(rotationDeg.X));
                if (G)
                    d = {0, s, 0};
                else if (D)
                    d = {0, -s, 0};
            } else if (n.IsDirectionHorizontale() && (rotationDeg.Y == 90 || rotationDeg.Y == 270)) {
                const double s = std::sin(Rad(rotationDeg.Y));
                if (G)
                    d = {s, 0, 0};
                else if (D)
                    d = {-s, 0, 0};
            } else if (G) {
                d = {0, 0, 1};
            } else if (D) {
                d = {0, 0, -1};
            }
            TGraphiqueJet* j = AjouteJet(d);
            // The group number is kept on the jet because the catalogue uses it to return that
            // group's own throw, area and velocity.
            j->noconfig = g;
            j->Lettre = c.lettre;
        }
        break;
    }
    case 7:
        AjouteJet(n.IsDirectionHorizontale() ? TNormale3D{0, 0, 1} : TNormale3D{1, 0, 0});
        break;
    default:
        break;
    }
    return true;
}

namespace {

// Axis-aligned box of the four corners (a, b) +- (ha, hb) turned about (ca, cb).
void BoiteTournee(double ca, double cb, double ha, double hb, double angle, double& amin, double& amax, double& bmin,
                  double& bmax)
{
    // The limits start inverted so that the first corner sets all four. Half sizes 0.5 and 0.1
    // turned by 45 degrees give a box reaching about 0.42 each way, larger than the turned
    // rectangle it encloses.
    amin = bmin = 1e300;
    amax = bmax = -1e300;
    for (double sa : {-1.0, 1.0})
        for (double sb : {-1.0, 1.0}) {
            double xr = 0;
            double yr = 0;
            RotationPoint2D(ca, cb, ca + sa * ha, cb + sb * hb, angle, xr, yr);
            amin = std::min(amin, xr);
            amax = std::max(amax, xr);
            bmin = std::min(bmin, yr);
            bmax = std::max(bmax, yr);
        }
}

bool NonNul(double v) { return !IsZeroEps(v); }

} // namespace

void TGraphiqueUnite::Update()
{
    // The order matters: the centre is shifted, then the sizes and box are formed around it, and
    // the jets start from the box last. Jet normals are turned in place, so a second call on the
    // same jets would turn them again; the load calls it once, after creating them.
    CentreGraphique = centre;
    const double E = EExt_mm / 1000.0;
    const double D = DExt_mm / 1000.0;
    const double Lx = LExt_mm / 1000.0;
    const double Hx = HExt_mm / 1000.0;
    AxeLargeurForCombined = {0, 0, 0};
    const TNormale3D& n = normale;

    // True when each jet has a component along the tested axis. A terminal without jets also gives
    // true, so extract terminals are placed like those blowing straight out of their surface.
    auto tousLesJets = [&](auto composante) {
        for (const TGraphiqueJet* j : Jets)
            if (!NonNul(composante(j->Normale)))
                return false;
        return true;
    };
    if (isUniteColleeAuMurLeft() || isUniteColleeAuMurRight()) {
        // Blowing straight out, the front face ends 15 mm beyond the surface: with a depth of 20
        // mm the centre moves 5 mm along the normal, plus half the depth. If a jet runs along the
        // wall, the centre moves by the full 10 mm, so the body stands on the wall.
        if (tousLesJets([](const TNormale3D& d) { return d.X; }))
            CentreGraphique.X -= n.X * E / 2 - 0.015 * n.X;
        else
            CentreGraphique.X += n.X * E / 2;
    } else if (isUniteColleeAuMurFront() || isUniteColleeAuMurBack()) {
        if (tousLesJets([](const TNormale3D& d) { return d.Y; }))
            CentreGraphique.Y -= n.Y * E / 2 - 0.015 * n.Y;
        else
            CentreGraphique.Y += n.Y * E / 2;
    } else if (isUniteColleeAuMurTop() || isUniteColleeAuMurBottom()) {
        if (tousLesJets([](const TNormale3D& d) { return d.Z; }))
            CentreGraphique.Z -= n.Z * E / 2 - 0.015 * n.Z;
        else
            CentreGraphique.Z += n.Z * E / 2;
    }

    // A zero outer diameter is the sign of a rectangular terminal, whose length and height are
    // then used.
    const bool rect = D == 0.0;
    if (n.IsDirectionVerticale()) {
        DimZ = E;
        if (rect) {
            DimX = Lx;
            DimY = Hx;
            AxeLargeurForCombined = {1, 0, 0};
        } else {
            DimX = DimY = D / 2;
            isCirculaire = true;
        }
    } else if (n.IsDirectionLeft() || n.IsDirectionRight()) {
        DimX = E;
        if (rect) {
            DimY = Lx;
            DimZ = Hx;
            AxeLargeurForCombined = {0, 1, 0};
        } else {
            DimY = DimZ = D / 2;
            isCirculaire = true;
        }
    } else if (n.IsDirectionFront() || n.IsDirectionBack()) {
        DimY = E;
        if (rect) {
            DimX = Lx;
            DimZ = Hx;
            AxeLargeurForCombined = {1, 0, 0};
        } else {
            DimX = DimZ = D / 2;
            isCirculaire = true;
        }
    }

    const TMyPoint3D& c = CentreGraphique;
    // This upright box is complete for a terminal without rotation. The turn below rewrites only
    // the two axes of the terminal's plane, so the extent along the normal comes from here.
    bound = {c.X - DimX / 2, c.X + DimX / 2, c.Y - DimY / 2, c.Y + DimY / 2, c.Z - DimZ / 2, c.Z + DimZ / 2};
    auto tourneAxe = [&](double angle, double TMyPoint3D::*a, double TMyPoint3D::*b) {
        double ra = 0;
        double rb = 0;
        // The width axis turns by the same angle as the body, about the origin because it is a
        // direction and not a position.
        RotationPoint2D(0, 0, AxeLargeurForCombined.*a, AxeLargeurForCombined.*b, angle, ra, rb);
        AxeLargeurForCombined.*a = ra;
        AxeLargeurForCombined.*b = rb;
    };
    if (n.IsDirectionVerticale()) {
        BoiteTournee(c.X, c.Y, DimX / 2, DimY / 2, rotationDeg.Z, bound.Xmin, bound.Xmax, bound.Ymin, bound.Ymax);
        tourneAxe(rotationDeg.Z, &TMyPoint3D::X, &TMyPoint3D::Y);
    } else if (n.IsDirectionLeft() || n.IsDirectionRight()) {
        BoiteTournee(c.Y, c.Z, DimY / 2, DimZ / 2, rotationDeg.X, bound.Ymin, bound.Ymax, bound.Zmin, bound.Zmax);
        tourneAxe(rotationDeg.X, &TMyPoint3D::Y, &TMyPoint3D::Z);
    } else if (n.IsDirectionFront() || n.IsDirectionBack()) {
        BoiteTournee(c.X, c.Z, DimX / 2, DimZ / 2, rotationDeg.Y, bound.Xmin, bound.Xmax, bound.Zmin, bound.Zmax);
        tourneAxe(rotationDeg.Y, &TMyPoint3D::X, &TMyPoint3D::Z);
    }

    for (TGraphiqueJet* j : Jets) {
        j->DebutGraphique = CentreGraphique;
        if (j->isBol) {
            j->Normale = {1, 0, 0};
        } else {
            double xr = 0;
            double yr = 0;
            // Only the horizontal part turns; a jet blowing straight up or down keeps its
            // direction.
            RotationPoint2D(0, 0, j->Normale.X, j->Normale.Y, rotationDeg.Z, xr, yr);
            j->Normale.X = xr;
            j->Normale.Y = yr;
            // A quarter turn leaves a rounding residue (cos 90 is 6e-17, not 0) that the ring
            // geometry would read as a component along the other axis: a direction that lies
            // along an axis is that axis exactly.
            if (j->Normale.IsDirectionHorizontale() || j->Normale.IsDirectionVerticale())
                for (double* c : {&j->Normale.X, &j->Normale.Y, &j->Normale.Z})
                    *c = std::fabs(*c) > 0.5 ? std::copysign(1.0, *c) : 0.0;
        }
        const TNormale3D& d = j->Normale;
        // The start lies 1 mm outside the box, on the side the jet leaves by, so the jet does not
        // begin inside its own terminal. A direction that none of these tests accepts keeps the
        // terminal's centre as its start.
        if (d.IsDirectionRight())
            j->DebutGraphique.X = bound.Xmax + 0.001;
        else if (d.IsDirectionLeft())
            j->DebutGraphique.X = bound.Xmin - 0.001;
        else if (d.IsDirectionFront())
            j->DebutGraphique.Y = bound.Ymin - 0.001;
        else if (d.IsDirectionBack())
            j->DebutGraphique.Y = bound.Ymax + 0.001;
        else if (d.IsDirectionTop())
            j->DebutGraphique.Z = bound.Zmax + 0.001;
        else if (d.IsDirectionBottom())
            j->DebutGraphique.Z = bound.Zmin - 0.001;
        if (!j->AxeLargeurForCombinedAlreadyAssigned)
            j->AxeLargeurForCombined = AxeLargeurForCombined;
    }
}

// ---- Room ------------------------------------------------------------------------------------------------

TGraphiqueLocal::TGraphiqueLocal(TGraphique* pPereGraphique) : pereGraphique(pPereGraphique) {}

double TGraphiqueLocal::getmaxdim() const { return std::max(DimX, DimY); }
double TGraphiqueLocal::getmaxdimXY() const { return std::max(DimX, DimY); }
double TGraphiqueLocal::getmaxdimXZ() const { return std::max(DimX, DimZ); }
double TGraphiqueLocal::getmaxdimYZ() const { return std::max(DimY, DimZ); }
double TGraphiqueLocal::getmaxdimXYZ() const { return std::max({DimX, DimY, DimZ}); }
double TGraphiqueLocal::GetSurface() const { return 2 * (DimX * DimY + DimY * DimZ + DimX * DimZ); }

double TGraphiqueLocal::GetTemperatureAmbiante() const
{
    // Season 1 is summer and any other value reads the winter temperatures.
    return pereGraphique->CurrentSaison == 1 ? TempAmbianteEteDeg : TempAmbianteHiverDeg;
}

double TGraphiqueLocal::GetTemperatureSoufflage() const
{
    return pereGraphique->CurrentSaison == 1 ? TempSoufflageEteDeg : TempSoufflageHiverDeg;
}

// The comparison is strict: equal temperatures count as not cooling, and the minimum and maximum
// are then the same value.
bool TGraphiqueLocal::SouffleDuFroid() const { return GetTemperatureSoufflage() < GetTemperatureAmbiante(); }

double TGraphiqueLocal::GetTemperatureMin() const
{
    return SouffleDuFroid() ? GetTemperatureSoufflage() : GetTemperatureAmbiante();
}

double TGraphiqueLocal::GetTemperatureMax() const
{
    return SouffleDuFroid() ? GetTemperatureAmbiante() : GetTemperatureSoufflage();
}

TGraphiqueUnite* TGraphiqueLocal::AjouteUnite()
{
    auto u = std::make_unique<TGraphiqueUnite>(pereGraphique);
    TGraphiqueUnite* p = u.get();
    Unites.Add(std::move(u));
    return p;
}

TGraphiqueInterdit* TGraphiqueLocal::AjouteInterdit(const TMyPoint3D& c, double dx, double dy, double dz)
{
    auto z = std::make_unique<TGraphiqueInterdit>();
    z->centre = c;
    z->DimX = dx;
    z->DimY = dy;
    z->DimZ = dz;
    TGraphiqueInterdit* p = z.get();
    Interdits.Add(std::move(z));
    // The second list only borrows the pointer. It can be sorted for the computation while
    // Interdits keeps the ownership and the order of entry.
    InterditsOrdonnes.push_back(p);
    return p;
}

void TGraphiqueLocal::NumeroteJets()
{
    // Numbers run from 1 through the whole room: terminals with 4 jets and 1 jet get 1 to 4 and 5.
    // They must be given again if jets are added.
    int tag = 0;
    for (TGraphiqueUnite* u : Unites)
        for (TGraphiqueJet* j : u->Jets)
            j->Tag = ++tag;
}

// ---- Model -----------------------------------------------------------------------------------------------

QString TAvertissementModele::Texte() const
{
    // The index is stored from 0 and shown from 1.
    return Format(MessagesTraduits::lb_configfenteshorsmatrice, {indexUnite + 1, numeroConfig});
}

TGraphique::TGraphique() : TGraphique(CreeSourceJetsCatalogue()) {}

TGraphique::TGraphique(std::shared_ptr<ISourceJets> source)
    : local(std::make_unique<TGraphiqueLocal>(this)), FSource(std::move(source))
{
    // The bounded quality and the random seed are set here too, so a model filled by hand without
    // a load has usable values.
    FQualiteEnCours = Qualite.Bornee();
    ReinitialiseAleatoire();
}

TGraphique::~TGraphique() = default;

void TGraphique::LoadFromScene2DQuilmo(const TProjet& pProjet, const TLocal& pLocal)
{
    ++FGeneration;
    FAvertissements.clear();
    FQualiteEnCours = Qualite.Bornee();
    // The former room is destroyed here with its terminals and jets, so pointers into it must not
    // be kept across a load.
    local = std::make_unique<TGraphiqueLocal>(this);
    TGraphiqueLocal& l = *local;

    l.DimX = pLocal.Longueur_Native();
    l.DimY = pLocal.Largeur_Native();
    l.DimZ = pLocal.Hauteur_Native();
    l.TempAmbianteEteDeg = pLocal.TemperatureInterieureEte_Native();
    l.TempSoufflageEteDeg = pLocal.TemperatureSoufflageEte_Native();
    l.TempAmbianteHiverDeg = pLocal.TemperatureInterieureHiver_Native();
    l.TempSoufflageHiverDeg = pLocal.TemperatureSoufflageHiver_Native();

    TGraphiqueZoneConfort& z = l.ZoneConfort;
    // A room 6 m long with margins of 0.5 on the left and 1 on the right gives a zone 4.5 long,
    // centred at -3 + 0.5 + 2.25 = -0.25, that is from -2.5 to 2. Margins larger than the room
    // give a negative size, which the residual velocity search refuses.
    z.DimX = l.DimX - (pProjet.ConfortGauche_Native() + pProjet.ConfortDroite_Native());
    z.DimY = l.DimY - (pProjet.ConfortAvant_Native() + pProjet.ConfortArriere_Native());
    z.DimZ = pProjet.ConfortHauteur_Native();
    z.centre.X = -l.DimX / 2 + pProjet.ConfortGauche_Native() + z.DimX / 2;
    z.centre.Y = -l.DimY / 2 + pProjet.ConfortAvant_Native() + z.DimY / 2;
    // The zone stands on the floor: a height of 1.8 in a room of 2.5 puts its centre at -0.35 and
    // its base at -1.25.
    z.centre.Z = (pProjet.ConfortHauteur_Native() - l.DimZ) / 2;

    l.nom = pLocal.NomLocal();
    l.OrigineRepere = pLocal.Origine();
    l.AlphaSabine = pLocal.CoefSabine();

    int index = 0;
    for (TUnite* t : pLocal.ListeUnites()) {
        TGraphiqueUnite* u = l.AjouteUnite();
        // The model keeps its own copy of the hypotheses, so a trial velocity set on it does not
        // reach the project's terminal.
        u->hypotheses = t->Hypotheses();
        u->idfam = t->IdFam();
        if (const TBaseTerminalLigne* ligne = t->TerminalLigne()) {
            u->D_mm = ligne->D_mm;
            u->L_mm = ligne->L_mm;
            u->H_mm = ligne->H_mm;
            u->DExt_mm = ligne->DExt_mm;
            u->LExt_mm = ligne->LExt_mm;
            u->HExt_mm = ligne->HExt_mm;
        }
        u->EExt_mm = 20;
        u->normale = t->Normale3D();
        u->centre = t->Centre();
        u->formeJetDair = t->FormeJetDAir();
        u->NumConfigFentesReglables = t->NumConfigFentesReglables();
        u->rotationDeg = t->Rotation();
        const int sens = t->Hypotheses().psens_air;
        const TBaseTerminalLigne* ligne = t->TerminalLigne();
        const bool calculok = ligne && ligne->indicateurs && ligne->indicateurs->calculok;
        // Jets are created only for these two air directions and only once the terminal's row has
        // been computed. The tests run from left to right, so a terminal that fails one gets no
        // jets and no warning, yet still takes its place in the list.
        if ((sens == 1 || sens == 8) && calculok && !u->CreeJetsSelonForme())
            AjouteAvertissement({TAvertissementModele::Type::ConfigFentesHorsMatrice, index,
                                 u->NumConfigFentesReglables});
        // Update comes after the jets are created because it also turns them and places their
        // starts.
        u->Update();
        ++index;
    }
    l.NumeroteJets();

    for (TInterdit* i : pLocal.ListeInterdits())
        l.AjouteInterdit(i->Centre(), i->Longueur_Native(), i->Largeur_Native(), i->Hauteur_Native());
}

void TGraphique::RattacheEnfants()
{
    local->pereGraphique = this;
    // After an exchange the terminals still name the other model. Each jet's own terminal pointer
    // needs no repair, since the terminals themselves do not move in memory.
    for (TGraphiqueUnite* u : local->Unites) {
        u->pereGraphique = this;
        for (TGraphiqueJet* j : u->Jets)
            j->pereLocal = local.get();
    }
}

void TGraphique::Echange(TGraphique& a)
{
    // The cosine and sine tables stay where they are: they depend only on the number of points,
    // and CosinusCercle rebuilds them when that number differs. A new field that belongs to the
    // model's state has to be added to this list.
    std::swap(local, a.local);
    std::swap(CurrentSaison, a.CurrentSaison);
    std::swap(PourcentageDepassementAmePourCalculVR, a.PourcentageDepassementAmePourCalculVR);
    std::swap(MatriceZoneConfort, a.MatriceZoneConfort);
    std::swap(pas_m, a.pas_m);
    std::swap(Qualite, a.Qualite);
    std::swap(FSource, a.FSource);
    std::swap(FGeneration, a.FGeneration);
    std::swap(FAleatoire, a.FAleatoire);
    std::swap(FQualiteEnCours, a.FQualiteEnCours);
    std::swap(FAvertissements, a.FAvertissements);
    RattacheEnfants();
    a.RattacheEnfants();
}

std::unique_ptr<TGraphique> TGraphique::Extrait()
{
    // The new model shares the source and receives the loaded room. Being another object than
    // GraphiqueCourant, it passes the thread test in CalculeJetsDairs and can be computed on a
    // worker. From generation 7, the model taken out keeps 7 and this one shows 8.
    auto m = std::make_unique<TGraphique>(FSource);
    Echange(*m);
    // What stays here is an empty room of a newer generation, so a reader keyed on the old one sees
    // the change.
    FGeneration = m->FGeneration + 1;
    return m;
}

void TGraphique::Restitue(std::unique_ptr<TGraphique> pModele)
{
    if (!pModele)
        return;
    // Newer than both the empty room left here and the computed model, so a reader sees a change.
    const std::uint64_t g = std::max(FGeneration, pModele->FGeneration);
    // The exchange also swaps the generations, so the larger was read beforehand: 8 here and 9 in
    // the computed model give 10. The room that was here goes into pModele and is destroyed with
    // it on return.
    Echange(*pModele);
    FGeneration = g + 1;
}

int TGraphique::Random(int n)
{
    // splitmix64: fixed, portable, and good enough for a cloud of points. A draw below 0 still
    // takes its number, so each particle takes the same count whatever its bounds.
    FAleatoire += 0x9E3779B97F4A7C15ULL;
    if (n <= 0)
        return 0;
    std::uint64_t z = FAleatoire;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    // The upper 32 bits are scaled by n instead of taking a remainder, so the result runs from 0
    // to n - 1. With n = 100, an upper half of 0x80000000, the middle of its range, gives 50.
    return static_cast<int>(((z >> 32) * static_cast<std::uint64_t>(n)) >> 32);
}

void TGraphique::ReinitialiseAleatoire()
{
    FAleatoire = GraineAleatoire;
}

void TGraphique::TourneHalo(int iUnite, int iJet, double pAngleDeg)
{
    if (iUnite < 0 || iUnite >= local->Unites.Count())
        return;
    TGraphiqueUnite* u = local->Unites.Items(iUnite);
    if (iJet < 0 || iJet >= u->Jets.Count())
        return;
    TGraphiqueJet* j = u->Jets.Items(iJet);
    // Only a helical jet is turned; for another jet or an index out of range the call does
    // nothing.
    if (!j->isHelicoidal)
        return;
    j->AssignNuageHaloBrutToHaloWithRotationZ(pAngleDeg);
    j->SetZoneClippingNuage();
    // A copy: the room's working order is the computation's, not the animation's.
    TListeInterdits zones;
    for (TGraphiqueInterdit* z : local->Interdits)
        zones.push_back(z);
    // The collision data are prepared from the local list before the cloud is clipped against that
    // same list.
    j->PrepareCollisionBol(zones);
    j->ClipNuageSuiteACollisionAvecInterdit(zones);
}

void TGraphique::CalculeJetsDairs(int saison)
{
    // The page's model is computed off the user-interface thread only once taken out (Extrait):
    // otherwise the scene and the halo animation could read it meanwhile. Such a computation is
    // refused, so the page keeps the jets it shows.
    if (this == GraphiqueCourant && QCoreApplication::instance() &&
        QThread::currentThread() != QCoreApplication::instance()->thread()) {
        // The refusal leaves the season, the generation and the jets as they were. A program
        // without an application object has no interface thread to compare with, so it is not
        // refused.
        qWarning("The 3D page's jet model is computed on a worker without being taken out first: not computed");
        return;
    }
    // The season is set first because the room's temperatures depend on it during the computation.
    CurrentSaison = saison;
    local->CalculeJetsDairs();
}

const std::vector<double>& TGraphique::CosinusCercle()
{
    const int N = FQualiteEnCours.NbPointsParCercle;
    // The tables are filled again only when the number of points has changed. They count from 1
    // and entry 0 stays at 0: with 4 points, entries 1 to 4 hold 0, 90, 180 and 270 degrees.
    if (static_cast<int>(FCosinus.size()) != N + 1) {
        FCosinus.assign(static_cast<size_t>(N) + 1, 0.0);
        FSinus.assign(static_cast<size_t>(N) + 1, 0.0);
        for (int j = 1; j <= N; ++j) {
            const double t = Rad((j - 1) * 360.0 / N);
            FCosinus[static_cast<size_t>(j)] = std::cos(t);
            FSinus[static_cast<size_t>(j)] = std::sin(t);
        }
    }
    return FCosinus;
}

const std::vector<double>& TGraphique::SinusCercle()
{
    // Both tables are filled together, so this call makes sure the sines match the current number
    // of points even if no cosine was asked for before.
    CosinusCercle();
    return FSinus;
}

void TGraphique::DebutCalcul()
{
    // The quality is fixed for the whole computation, so a setting changed meanwhile waits for the
    // next one. Restarting the random sequence gives the same cloud for the same room, and the new
    // generation tells readers that the jets are no longer the former ones.
    FQualiteEnCours = Qualite.Bornee();
    ReinitialiseAleatoire();
    ++FGeneration;
}
