// A jet against the forbidden zones, the walls, the ceiling and the floor: the core folds along
// the side of a box or ends on its top or bottom, is reshaped, and its envelope is kept out.

#include "airflow/GraphiqueInterne.h"

#include "model/uf_utilit_geometrie.h"
#include "platform/NumberRoutines.h"

#include <algorithm>
#include <array>

namespace {

// Half of a rectangular box face. TestCote cuts the face it tests into two of these because the
// intersection routine works on triangles.
struct TTriangle
{
    TMyPoint3D a, b, c;
};

// The segment crosses the triangle inside it (a segment in its plane or a flat triangle does not).
bool Croise(const TMyPoint3D& p0, const TMyPoint3D& p1, const TTriangle& t)
{
    TMyPoint3D I;
    return IntersectionSegmentTriangle3D(p0, p1, t.a, t.b, t.c, I) == 1;
}

} // namespace

// Folds the core from section k to the last one: centre k - 1 is the fixed point, and each later
// centre is moved straight above or below it. k must be at least 2. iCollision receives k - 1, the
// last section left in place, which UpdateAmeSuiteACollision then takes as its starting point.
void TGraphiqueJet::DevieDepuis(int k, int& iCollision)
{
    const TMyPoint3D C = Ame(k - 1).centre;
    iCollision = k - 1;
    isDevoyed = true;
    for (int r = k; r <= ames.Count(); ++r)
        DevieAmeSuiteACollision(C, r);
}

// Bowl jets have their own test and leave early. The others go through the X, Y and Z tests in
// turn, each of which gives up at once when the jet does not point along its axis. On a hit the
// core is already folded or cut when the test returns; it is then reshaped, and the envelope is
// clipped last because the reshaping ends by recalculating it.
void TGraphiqueJet::GereCollisionAvecInterdits(TListeInterdits& pInterdits)
{
    int iCollision = -1;
    TGraphiqueInterdit* zone = nullptr;
    if (isBol) {
        if (GereCollisionBolAvecInterdits(pInterdits, iCollision)) {
            UpdateAmeSuiteACollision(iCollision);
            ClipJetBolSuiteACollisionAvecInterdit(pInterdits);
        }
        // The cloud is clipped even when the bowl hit nothing. This relies on the bowl test above
        // having run, since it is what fills LC_surfaceCollision for each zone.
        if (isHelicoidal)
            ClipNuageSuiteACollisionAvecInterdit(pInterdits);
        return;
    }
    if (GereCollisionsAvecInterditsSelonAxeX(pInterdits, iCollision, zone)) {
        UpdateAmeSuiteACollision(iCollision);
        ClipJetSuiteACollisionAvecInterditSelonAxeX(iCollision, *zone);
    }
    if (GereCollisionsAvecInterditsSelonAxeY(pInterdits, iCollision, zone)) {
        UpdateAmeSuiteACollision(iCollision);
        ClipJetSuiteACollisionAvecInterditSelonAxeY(iCollision, *zone);
    }
    // No clip follows here: the Z test has cut the core at the face, so no section is left beyond
    // it.
    if (GereCollisionsAvecInterditsSelonAxeZ(pInterdits, iCollision, zone))
        UpdateAmeSuiteACollision(iCollision);
}

namespace {

// The side test along one horizontal axis. `surX` picks the X form; the Y form exchanges the roles
// of X and Y.
bool TestCote(TGraphiqueJet& jet, TListeInterdits& zones, bool surX, int& iCollision, TGraphiqueInterdit*& zoneMet)
{
    iCollision = -1;
    const bool versMoins = surX ? jet.Normale.IsDirectionLeft() : jet.Normale.IsDirectionFront();
    const bool versPlus = surX ? jet.Normale.IsDirectionRight() : jet.Normale.IsDirectionBack();
    // A jet that does not point along this axis is no concern of this test; the list then keeps
    // its order and zoneMet is left as it was.
    if (!versMoins && !versPlus)
        return false;
    auto mn = [surX](const TGraphiqueInterdit* z) { return surX ? z->Xmin() : z->Ymin(); };
    auto mx = [surX](const TGraphiqueInterdit* z) { return surX ? z->Xmax() : z->Ymax(); };
    // The faces turned towards the jet are tried in the order it would reach them. With zones
    // ending at Xmax 2 and 5, a jet going left tries the one at 5 first. The caller's own list is
    // reordered.
    if (versMoins)
        TriParEchange(zones, [&](TGraphiqueInterdit* a, TGraphiqueInterdit* b) { return mx(a) > mx(b); });
    else
        TriParEchange(zones, [&](TGraphiqueInterdit* a, TGraphiqueInterdit* b) { return mn(a) < mn(b); });

    const int NI = jet.Qualite().NbPointsParCercleImpact;
    const int n = jet.NbAmes();
    for (TGraphiqueInterdit* z : zones) {
        // The overlap of the boxes is a cheap filter before the triangle tests. With fewer than
        // two sections there is no segment to test.
        if (!BoitesSeRecouvrent(jet.BoundBoxZoneImpact, z->GetBoundingBox(), true) || n < 2)
            continue;
        // Size of the face across the jet. A face of 0.15 or less in width or height does not stop
        // the jet; the depth of the box along the jet plays no part.
        const double autre = surX ? z->DimY : z->DimX;
        if (autre <= 0.15 || z->DimZ <= 0.15)
            continue;
        // The tested plane stands 0.005 in front of the face, on the jet's side: for a jet going
        // left and Xmax = 3 it lies at 3.005. The later clip uses the face itself.
        const double d = versMoins ? mx(z) + 0.005 : mn(z) - 0.005;
        std::array<TTriangle, 2> t;
        if (surX) {
            // The two triangles share a diagonal of the face and so cover the whole rectangle.
            t[0] = {{d, z->Ymax(), z->Zmax()}, {d, z->Ymax(), z->Zmin()}, {d, z->Ymin(), z->Zmax()}};
            t[1] = {{d, z->Ymax(), z->Zmin()}, {d, z->Ymin(), z->Zmin()}, {d, z->Ymin(), z->Zmax()}};
        } else {
            t[0] = {{z->Xmin(), d, z->Zmax()}, {z->Xmin(), d, z->Zmin()}, {z->Xmax(), d, z->Zmax()}};
            t[1] = {{z->Xmin(), d, z->Zmin()}, {z->Xmax(), d, z->Zmin()}, {z->Xmax(), d, z->Zmax()}};
        }
        // Stays at -1 until a hit, which stops both loops, so the section nearest the start of the
        // jet wins.
        int kHit = -1;
        for (int k = 2; k <= n && kHit < 0; ++k) {
            const TTabPoints& s1 = jet.Ame(k - 1).CercleImpact;
            const TTabPoints& s2 = jet.Ame(k).CercleImpact;
            for (int j = 1; j <= NI && kHit < 0; ++j) {
                const size_t sj = static_cast<size_t>(j);
                // Points are numbered from 1, and the last one is joined back to the first to
                // close the outline.
                const size_t sj1 = static_cast<size_t>(j == NI ? 1 : j + 1);
                // Two kinds of segment are tried: from point j of one section to the same point of
                // the next, along the jet, and from point j to its neighbour around section k - 1.
                if (Croise(s1[sj].Coord, s2[sj].Coord, t[0]) || Croise(s1[sj].Coord, s2[sj].Coord, t[1]) ||
                    Croise(s1[sj].Coord, s1[sj1].Coord, t[0]) || Croise(s1[sj].Coord, s1[sj1].Coord, t[1]))
                    kHit = k;
            }
        }
        if (kHit > 0) {
            zoneMet = z;
            const TMyPoint3D C = jet.Ame(kHit - 1).centre;
            // The fold starts at the section that met the face. For kHit = 6, section 5 stays and
            // gives the fixed point, iCollision is 5, and sections 6 to n are stacked in line with
            // it. kHit is at least 2, so section kHit - 1 exists. The first zone met ends the
            // search.
            iCollision = kHit - 1;
            jet.isDevoyed = true;
            for (int r = kHit; r <= n; ++r)
                jet.DevieAmeSuiteACollision(C, r);
            return true;
        }
    }
    return false;
}

} // namespace

// pInterditcollision is set on a hit alone, so the caller must look at the result before using it.
// The list comes back sorted along X unless the jet points another way.
bool TGraphiqueJet::GereCollisionsAvecInterditsSelonAxeX(TListeInterdits& pInterdits, int& iCollision,
                                                         TGraphiqueInterdit*& pInterditcollision)
{
    return TestCote(*this, pInterdits, true, iCollision, pInterditcollision);
}

bool TGraphiqueJet::GereCollisionsAvecInterditsSelonAxeY(TListeInterdits& pInterdits, int& iCollision,
                                                         TGraphiqueInterdit*& pInterditcollision)
{
    return TestCote(*this, pInterdits, false, iCollision, pInterditcollision);
}

// Follows the centre line of a vertical jet rather than its envelope, and cuts the core at the
// face instead of folding it. On a hit the last section lies on the face, ready to be spread by
// LameSecraseAuSolOuAuPlafond.
bool TGraphiqueJet::GereCollisionsAvecInterditsSelonAxeZ(TListeInterdits& pInterdits, int& iCollision,
                                                         TGraphiqueInterdit*& pInterditcollision)
{
    iCollision = -1;
    if (!IsVertical())
        return false;
    // Going down, the jet meets tops, so the highest Zmax comes first; going up it meets
    // undersides, so the lowest Zmin does. The list is reordered here too.
    const bool versLeBas = Normale.IsDirectionBottom();
    if (versLeBas)
        TriParEchange(pInterdits, [](TGraphiqueInterdit* a, TGraphiqueInterdit* b) { return a->Zmax() > b->Zmax(); });
    else
        TriParEchange(pInterdits, [](TGraphiqueInterdit* a, TGraphiqueInterdit* b) { return a->Zmin() < b->Zmin(); });
    const int n = ames.Count();
    for (TGraphiqueInterdit* z : pInterdits) {
        if (z->DimX <= 0.15 || z->DimY <= 0.15)
            continue;
        const double Zf = versLeBas ? z->Zmax() + 0.005 : z->Zmin() - 0.005;
        // The face is seen edge on in the XZ plane: the height is stored in the Y field of these
        // points. The edge is 0.005 longer at each end, so a core running right along the side
        // still meets it.
        const TMyPoint3D F1{z->Xmin() - 0.005, Zf, 0};
        const TMyPoint3D F2{z->Xmax() + 0.005, Zf, 0};
        for (int k = 2; k <= n; ++k) {
            const TMyPoint3D& c1 = Ame(k - 1).centre;
            const TMyPoint3D& c2 = Ame(k).centre;
            // The 2D test below knows nothing of Y, so the position along Y is checked apart, on
            // the far end of the segment.
            if (c2.Y < z->Ymin() || c2.Y > z->Ymax())
                continue;
            TMyPoint3D P;
            if (!IntersectionSegments2D({c1.X, c1.Z, 0}, {c2.X, c2.Z, 0}, F1, F2, P))
                continue;
            pInterditcollision = z;
            iCollision = k - 1;
            // Section k and those after it go, and a copy of section k - 1 set at the height of
            // the face closes the core. For a hit between sections 7 and 8, section 7 stays and
            // the new section 8 keeps its X, Y and radii. P.Y holds a Z, as the points were built
            // above.
            SupprimeAmesDepuis(iCollision + 1);
            std::unique_ptr<TGraphiqueAme> copie = NouvelleAme();
            copie->CopyFrom(Ame(iCollision));
            copie->centre.Z = P.Y;
            ames.Add(std::move(copie));
            return true;
        }
    }
    return false;
}

// Puts the centre on the vertical through C at its old distance from C, so the length from that
// point is kept. It goes down if it was level with C or lower, up otherwise. With C = (2, 0, 1.5)
// and a centre at (5, 0, 1.5), r is 3 and the centre becomes (2, 0, -1.5). The circles are not
// touched; the envelope has to be recalculated afterwards.
void TGraphiqueJet::DevieAmeSuiteACollision(const TMyPoint3D& C, int iame)
{
    TGraphiqueAme& a = Ame(iame);
    const double r = Distance3D(a.centre, C);
    a.centre = {C.X, C.Y, C.Z >= a.centre.Z ? C.Z - r : C.Z + r};
}

// Counterpart for a vertical jet: the centre is laid out from C along the horizontal part of D, at
// the height of C. The flag set here makes UpdateAmeSuiteACollision smooth the core instead of
// spreading it, and LisseLame then takes D as the jet's direction.
void TGraphiqueJet::DevieAmeVerticaleSuiteACollision(const TMyPoint3D& C, int iame, const TNormale3D& D)
{
    isJetVerticalDevoyed = true;
    NormaleJetVerticalDevoyed = D;
    TGraphiqueAme& a = Ame(iame);
    const double r = Distance3D(a.centre, C);
    a.centre = {C.X + D.X * r, C.Y + D.Y * r, C.Z};
}

void TGraphiqueJet::UpdateAmeSuiteACollision(int i)
{
    if (IsVertical() && !isJetVerticalDevoyed)
        LameSecraseAuSolOuAuPlafond(i);
    else
        LisseLame(i);
    // Both reshapings change centres and radii alone, so the envelope must be rebuilt before
    // anything clips or tests it.
    CalculeEnveloppeAutourDeLAme();
}

namespace {

// Brings the centres and envelope points from section i onwards back to a plane. `axe` picks the
// coordinate, and versMoins tells that the jet comes from the plus side, so lower values are the
// ones behind the face: with a limit of 3, 2.6 becomes 3 and 3.4 stays.
void ClipSurAxe(TGraphiqueJet& jet, int i, double TMyPoint3D::*axe, bool versMoins, double limite)
{
    const int N = jet.Qualite().NbPointsParCercle;
    auto clip = [&](TMyPoint3D& p) {
        if (versMoins ? p.*axe < limite : p.*axe > limite)
            p.*axe = limite;
    };
    for (int k = std::max(i, 1); k <= jet.NbAmes(); ++k) {
        TGraphiqueAme& a = jet.Ame(k);
        clip(a.centre);
        // Point 0 is not used, and the size check covers a circle holding fewer than N points.
        for (int j = 1; j <= N && j < static_cast<int>(a.cercleRotated.size()); ++j)
            clip(a.cercleRotated[static_cast<size_t>(j)].Coord);
    }
}

} // namespace

void TGraphiqueJet::ClipJetSuiteACollisionAvecInterditSelonAxeX(int i, const TGraphiqueInterdit& z)
{
    if (Normale.IsDirectionLeft())
        ClipSurAxe(*this, i, &TMyPoint3D::X, true, z.Xmax());
    else if (Normale.IsDirectionRight())
        ClipSurAxe(*this, i, &TMyPoint3D::X, false, z.Xmin());
}

void TGraphiqueJet::ClipJetSuiteACollisionAvecInterditSelonAxeY(int i, const TGraphiqueInterdit& z)
{
    if (Normale.IsDirectionFront())
        ClipSurAxe(*this, i, &TMyPoint3D::Y, true, z.Ymax());
    else if (Normale.IsDirectionBack())
        ClipSurAxe(*this, i, &TMyPoint3D::Y, false, z.Ymin());
}

// Builds four boxes 200 thick standing against the outside of the walls, so that the bowl test can
// treat walls as zones. Each centre lies 100 beyond its wall: with Right() = 5 it is at 105 and
// the inner face at 5. The result owns the boxes, so it must outlive any list of pointers made
// from it.
std::vector<std::unique_ptr<TGraphiqueInterdit>> TGraphiqueJet::LoadMursDuLocalAsInterdits() const
{
    const TGraphiqueLocal& l = *pereLocal;
    std::vector<std::unique_ptr<TGraphiqueInterdit>> murs;
    auto mur = [&](int tag, double dx, double dy, double dz, TMyPoint3D c) {
        auto z = std::make_unique<TGraphiqueInterdit>();
        z->tag = tag;
        z->DimX = dx;
        z->DimY = dy;
        z->DimZ = dz;
        z->centre = c;
        murs.push_back(std::move(z));
    };
    mur(1, 200, l.DimY, l.DimZ, {l.Right() + 100, 0, 0});
    mur(2, 200, l.DimY, l.DimZ, {l.Left() - 100, 0, 0});
    mur(3, l.DimX, 200, l.DimZ, {0, l.front() - 100, 0});
    mur(4, l.DimX, 200, l.DimZ, {0, l.back() + 100, 0});
    return murs;
}

// Bowls spread all round and are tested against the four walls. Other jets are tested against one
// box placed behind the wall, floor or ceiling they point at, with the same tests as the zones.
void TGraphiqueJet::GereCollisionAvecMursDuLocal()
{
    const TGraphiqueLocal& l = *pereLocal;
    int iCollision = -1;
    TGraphiqueInterdit* zone = nullptr;
    if (isBol) {
        auto murs = LoadMursDuLocalAsInterdits();
        TListeInterdits liste;
        for (auto& m : murs)
            liste.push_back(m.get());
        if (GereCollisionBolAvecInterdits(liste, iCollision)) {
            UpdateAmeSuiteACollision(iCollision);
            ClipJetBolSuiteACollisionAvecInterdit(liste);
        }
        if (isHelicoidal)
            ClipNuageSuiteACollisionAvecInterdit(liste);
        return;
    }
    // The list points at this local box, so neither may be kept after the call.
    TGraphiqueInterdit boite;
    TListeInterdits liste{&boite};
    if (Normale.IsDirectionLeft() || Normale.IsDirectionRight()) {
        boite.DimX = 2;
        boite.DimY = l.DimY;
        boite.DimZ = l.DimZ;
        // With a thickness of 2 and a centre 1 beyond the wall, the inner face lies on the wall
        // itself. The front, back, floor and ceiling boxes follow the same rule.
        boite.centre = {Normale.IsDirectionLeft() ? l.Left() - 1 : l.Right() + 1, 0, 0};
        if (GereCollisionsAvecInterditsSelonAxeX(liste, iCollision, zone)) {
            UpdateAmeSuiteACollision(iCollision);
            ClipJetSuiteACollisionAvecInterditSelonAxeX(iCollision, boite);
        }
    } else if (Normale.IsDirectionFront() || Normale.IsDirectionBack()) {
        boite.DimX = l.DimX;
        boite.DimY = 2;
        boite.DimZ = l.DimZ;
        boite.centre = {0, Normale.IsDirectionFront() ? l.front() - 1 : l.back() + 1, 0};
        if (GereCollisionsAvecInterditsSelonAxeY(liste, iCollision, zone)) {
            UpdateAmeSuiteACollision(iCollision);
            ClipJetSuiteACollisionAvecInterditSelonAxeY(iCollision, boite);
        }
    } else if (IsVertical()) {
        boite.DimX = l.DimX;
        boite.DimY = l.DimY;
        boite.DimZ = 1;
        boite.centre = {0, 0, Normale.IsDirectionTop() ? l.Top() + 0.5 : l.Bottom() - 0.5};
        if (GereCollisionsAvecInterditsSelonAxeZ(liste, iCollision, zone))
            UpdateAmeSuiteACollision(iCollision);
    }
}

// Works section by section: a centre outside the height of the room moves its whole section back,
// then the points still outside are flattened on the floor or ceiling. Sections lying wholly
// outside are hidden, and removed at the end. Bottom must not be above top, as std::clamp
// requires.
void TGraphiqueJet::GereCollisionSolPlafond()
{
    const TGraphiqueLocal& l = *pereLocal;
    const int N = Qualite().NbPointsParCercle;
    const double bas = l.Bottom();
    const double haut = l.Top();
    const double P = pereUnite->pereGraphique->PourcentageDepassementAmePourCalculVR;
    CaDepasseDeBeaucoupDansLeSolOuDansLePlafond = false;
    const int n = ames.Count();
    const TGraphiqueAme* dernierBas = nullptr;
    const TGraphiqueAme* dernierHaut = nullptr;
    for (int k = 1; k <= n; ++k) {
        TGraphiqueAme& a = Ame(k);
        double decalage = 0;
        if (a.centre.Z > haut)
            decalage = haut - a.centre.Z;
        else if (a.centre.Z < bas)
            decalage = bas - a.centre.Z;
        if (decalage != 0) {
            // The flag tells that a horizontal jet leaves the room too early, before its last P
            // percent of sections. With n = 50 and P = 20, a shift at section 39 sets it and one
            // at section 40 does not.
            if (IsHorizontal() && k < n * (1 - P / 100))
                CaDepasseDeBeaucoupDansLeSolOuDansLePlafond = true;
            // Both circles follow the centre by the same amount so that the section keeps its
            // shape.
            a.centre.Z += decalage;
            for (int j = 1; j <= N; ++j) {
                if (j < static_cast<int>(a.cercle.size()))
                    a.cercle[static_cast<size_t>(j)].Coord.Z += decalage;
                if (j < static_cast<int>(a.cercleRotated.size()))
                    a.cercleRotated[static_cast<size_t>(j)].Coord.Z += decalage;
            }
        }
        bool auDessusDuSol = false;
        bool sousLePlafond = false;
        const int m = std::min(N, static_cast<int>(a.cercleRotated.size()) - 1);
        for (int j = 1; j <= m; ++j) {
            TMyPoint3D& p = a.cercleRotated[static_cast<size_t>(j)].Coord;
            // The two flags read the height before the clamp; after it, each point would pass both
            // tests. One point on the right side is enough to keep the section.
            auDessusDuSol = auDessusDuSol || p.Z >= bas;
            sousLePlafond = sousLePlafond || p.Z <= haut;
            p.Z = std::clamp(p.Z, bas, haut);
        }
        if (!auDessusDuSol) {
            a.visible = false;
            if (dernierBas)
                a.cercleRotated = dernierBas->cercleRotated;
        }
        if (!sousLePlafond) {
            a.visible = false;
            if (dernierHaut)
                a.cercleRotated = dernierHaut->cercleRotated;
        }
        if (auDessusDuSol)
            dernierBas = &a;
        if (sousLePlafond)
            dernierHaut = &a;
    }
    // Goes backwards so that a removal does not shift the sections still to be looked at.
    for (int k = ames.Count(); k >= 1; --k)
        if (!Ame(k).visible)
            SupprimeAme(k);
}

// Keeps the envelope of a horizontal jet out of boxes it brushes along its side, by flattening it
// on the side face nearest the unit. Bowls and vertical jets are left alone. Points already moved
// for one zone are the ones the next zone sees.
void TGraphiqueJet::SetZoneClippingInterdits(const TListeInterdits& pInterdits)
{
    if (isBol || IsVertical())
        return;
    const bool selonY = Normale.IsDirectionFront() || Normale.IsDirectionBack();
    const bool selonX = Normale.IsDirectionLeft() || Normale.IsDirectionRight();
    if (!selonX && !selonY)
        return;
    const int N = Qualite().NbPointsParCercle;
    // Along Y the envelope is flattened on an X face; along X on a Y face.
    double TMyPoint3D::*axe = selonY ? &TMyPoint3D::X : &TMyPoint3D::Y;
    double TMyPoint3D::*autre = selonY ? &TMyPoint3D::Y : &TMyPoint3D::X;
    for (const TGraphiqueInterdit* z : pInterdits) {
        if (!BoitesSeRecouvrent(BoundBoxZoneImpact, z->GetBoundingBox(), true))
            continue;
        // The box is enlarged by 0.01 all round, so the flattened envelope stays just clear of the
        // faces.
        const double xm = (selonY ? z->Xmin() : z->Ymin()) - 0.01;
        const double xp = (selonY ? z->Xmax() : z->Ymax()) + 0.01;
        const double om = (selonY ? z->Ymin() : z->Xmin()) - 0.01;
        const double op = (selonY ? z->Ymax() : z->Xmax()) + 0.01;
        const double zm = z->Zmin() - 0.01;
        const double zp = z->Zmax() + 0.01;
        const double c = pereUnite->centre.*axe;
        // The side nearest the unit is where the jet is pushed back. For a unit at 0 and a box
        // from 1 to 2, the faces are 0.99 and 2.01, 0.99 is chosen, and points beyond it return to
        // it. At equal distance the minus side is taken.
        const bool facePlus = std::fabs(c - xp) < std::fabs(c - xm);
        const double face = facePlus ? xp : xm;
        auto deplace = [&](TMyPoint3D& p) {
            if (facePlus ? p.*axe < face : p.*axe > face)
                p.*axe = face;
        };
        // Checks just the jet's axis and the height; the side coordinate is left to `deplace`.
        auto dedans = [&](const TMyPoint3D& p) { return p.*autre >= om && p.*autre <= op && p.Z >= zm && p.Z <= zp; };
        // The first section is left as it is.
        for (int k = 2; k <= ames.Count(); ++k) {
            TGraphiqueAme& a = Ame(k);
            double mn = 1e300;
            double mx = -1e300;
            for (int j = 1; j <= N && j < static_cast<int>(a.cercleRotated.size()); ++j) {
                mn = std::min(mn, a.cercleRotated[static_cast<size_t>(j)].Coord.*axe);
                mx = std::max(mx, a.cercleRotated[static_cast<size_t>(j)].Coord.*axe);
            }
            // Sections that do not straddle the face are skipped. One without points keeps the
            // starting bounds and is skipped as well.
            if (!(mn <= face && face <= mx))
                continue;
            if (dedans(a.centre))
                deplace(a.centre);
            for (int j = 1; j <= N && j < static_cast<int>(a.cercleRotated.size()); ++j) {
                TMyPoint3D& p = a.cercleRotated[static_cast<size_t>(j)].Coord;
                if (dedans(p))
                    deplace(p);
            }
        }
    }
}

// Clamps centres, envelope and, for bowls, both outlines to the room. Each lower bound must not
// exceed its upper one, as std::clamp requires, with front() as the low side of Y.
void TGraphiqueJet::SetZoneClippingLocal()
{
    const TGraphiqueLocal& l = *pereLocal;
    auto clamp = [&](TMyPoint3D& p) {
        p.X = std::clamp(p.X, l.Left(), l.Right());
        p.Y = std::clamp(p.Y, l.front(), l.back());
        p.Z = std::clamp(p.Z, l.Bottom(), l.Top());
    };
    for (TGraphiqueAme* a : ames) {
        clamp(a->centre);
        for (size_t j = 1; j < a->cercleRotated.size(); ++j)
            clamp(a->cercleRotated[j].Coord);
        if (isBol) {
            for (size_t j = 1; j < a->BolSuperieur.size(); ++j)
                clamp(a->BolSuperieur[j].Coord);
            for (size_t j = 1; j < a->BolInferieur.size(); ++j)
                clamp(a->BolInferieur[j].Coord);
        }
    }
    if (isHelicoidal)
        SetZoneClippingNuage();
}
