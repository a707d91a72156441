// The computation of all jets of a room, in its fixed order of steps, and the crossings of jets.

#include "airflow/GraphiqueInterne.h"

#include "catalogue/ComputationGuard.h"
#include "model/uf_utilit_geometrie.h"
#include "platform/NumberRoutines.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Smallest box holding both inputs, taken axis by axis. Starting from BoiteVide() and folding
// boxes in one at a time gives the bounds of a whole group, which is how the callers below use it.
TRect3D Union(const TRect3D& a, const TRect3D& b)
{
    return {std::min(a.Xmin, b.Xmin), std::max(a.Xmax, b.Xmax), std::min(a.Ymin, b.Ymin),
            std::max(a.Ymax, b.Ymax), std::min(a.Zmin, b.Zmin), std::max(a.Zmax, b.Zmax)};
}

// A segment can cross a triangle only where their boxes meet. The margin is far above the rounding
// of the crossing test, so skipping disjoint boxes never changes a result.
bool BoitesDisjointes(const TRect3D& a, const TRect3D& b)
{
    constexpr double marge = 1e-6;
    // The margin widens the boxes, so near contact still counts as meeting: with a.Xmax = 1 and
    // b.Xmin = 1.0000005, 1.000001 < 1.0000005 is false and the pair is still tested. A NaN
    // coordinate fails its comparisons too, so it cannot by itself cause a skip.
    return a.Xmax + marge < b.Xmin || b.Xmax + marge < a.Xmin || a.Ymax + marge < b.Ymin ||
           b.Ymax + marge < a.Ymin || a.Zmax + marge < b.Zmin || b.Zmax + marge < a.Zmin;
}

// Outline points are numbered from 1 to n and the outline is closed, so the neighbour of the last
// point is the first: for n = 12, 11 gives 12 and 12 gives 1.
int Suivant(int j, int n) { return j == n ? 1 : j + 1; }

} // namespace

// Runs each pass over the whole set of jets before the next pass starts. The pair search compares
// sections of two different jets, so every axis must have been computed and treated against the
// forbidden zones before the first pair is looked at. The walls come after the pairs, and the
// clipping zones and temperatures last, once the sections have been moved by the earlier passes.
void TGraphiqueLocal::CalculeJetsDairs()
{
    // The jets also write the catalogue's shared line results.
    ComputationGuard garde;
    pereGraphique->DebutCalcul();
    Statistiques = {};

    // Every computation starts from the same state whatever ran before: the zones in load order
    // (the tests sort them in place) and no bowl overlap left from an earlier computation.
    InterditsOrdonnes.clear();
    for (TGraphiqueInterdit* z : Interdits)
        InterditsOrdonnes.push_back(z);
    for (TGraphiqueUnite* u : Unites)
        for (TGraphiqueJet* j : u->Jets)
            j->collisions.Clear();

    // Flat list of borrowed pointers, by unit and then by jet within the unit. Its order matters:
    // GereCollisionEntreJets takes the pairs in this order, and a jet turned by an early pair is
    // not turned again by a later one.
    std::vector<TGraphiqueJet*> liste;
    for (TGraphiqueUnite* u : Unites)
        for (TGraphiqueJet* j : u->Jets) {
            j->CalculeAme();
            liste.push_back(j);
        }
    Statistiques.jets = static_cast<int>(liste.size());
    for (TGraphiqueJet* j : liste)
        j->GereCollisionAvecInterdits(InterditsOrdonnes);
    GereCollisionEntreJets(liste);
    for (TGraphiqueJet* j : liste)
        j->GereCollisionAvecMursDuLocal();
    // These steps read the sections as the pair and wall passes left them, so moving them earlier
    // would clip and colour an outline that can still change.
    for (TGraphiqueJet* j : liste) {
        j->GereCollisionSolPlafond();
        j->SetZoneClippingInterdits(InterditsOrdonnes);
        j->SetZoneClippingLocal();
        j->CalculeTemperatureSurEnveloppe();
    }
}

// Works in two passes. The first takes each unordered pair once, asks DetecteCollision for the
// meeting sections and bends the jets there. The second handles bowls that met other bowls, from
// the overlaps DetecteCollision stored in their collisions lists during the first pass; it
// therefore needs the first pass to be complete.
void TGraphiqueLocal::GereCollisionEntreJets(std::vector<TGraphiqueJet*>& ListeJet)
{
    const size_t n = ListeJet.size();
    for (size_t a = 0; a < n; ++a)
        for (size_t b = a + 1; b < n; ++b) {
            TGraphiqueJet& I = *ListeJet[a];
            TGraphiqueJet& J = *ListeJet[b];
            // Neither jet could be turned again, here or in the bowl pass, so the costly search
            // would change nothing. With only one of them turned the pair is still tested, since
            // the other may have to give way.
            if (I.isDevoyed && J.isDevoyed)
                continue;
            // Two simple jets blowing in the same direction are not searched for a crossing.
            if (I.IsJetSimple() && J.IsJetSimple() && PointsEgaux3D(I.Normale, J.Normale))
                continue;
            int kI = -1;
            int kJ = -1;
            const bool croise = (I.isBol && J.IsJetSimple()) ? DetecteCollision(J, I, kJ, kI)
                                                             : DetecteCollision(I, J, kI, kJ);
            // Two bowls also end here: their overlap has been stored and counted inside
            // DetecteCollision, which answers false for them.
            if (!croise)
                continue;
            ++Statistiques.pairesEnCollision;
            // Lets one loop body treat both jets, each in turn as K with the other one as autre.
            const std::array<std::pair<TGraphiqueJet*, int>, 2> deux{std::pair{&I, kI}, std::pair{&J, kJ}};
            for (int e = 0; e < 2; ++e) {
                TGraphiqueJet& K = *deux[static_cast<size_t>(e)].first;
                const int k = deux[static_cast<size_t>(e)].second;
                const TGraphiqueJet& autre = *deux[static_cast<size_t>(1 - e)].first;
                const int kAutre = deux[static_cast<size_t>(1 - e)].second;
                // An index of -1 means this jet keeps its course: when no sections of similar
                // speed were found, DetecteCollision gives an index to one jet only.
                if (K.isDevoyed || k == -1 || k > K.NbAmes())
                    continue;
                K.isDevoyed = true;
                // Copies taken before anything moves, so the pivot and the direction that selects
                // the branch stay the same for every section of the loop.
                const TMyPoint3D C = K.Ame(k).centre;
                const TNormale3D d = K.Normale;
                // Section k is the pivot and stays where it is, as do the sections before it. If k
                // is the last section nothing moves, yet the jet remains marked as turned and is
                // still updated.
                for (int r = k + 1; r <= K.NbAmes(); ++r) {
                    // A horizontal jet is bent whatever it met. Any other jet is bent only when
                    // the other jet keeps its course (kAutre is -1) and is horizontal, and it then
                    // takes that jet's direction as argument. In the remaining cases the sections
                    // stay in place.
                    if (d.IsDirectionHorizontale())
                        K.DevieAmeSuiteACollision(C, r);
                    else if (kAutre == -1 && autre.Normale.IsDirectionHorizontale())
                        K.DevieAmeVerticaleSuiteACollision(C, r, autre.Normale);
                }
                K.UpdateAmeSuiteACollision(k);
            }
        }

    // Bowl jets that met another bowl turn towards the largest overlap.
    for (TGraphiqueJet* jp : ListeJet) {
        TGraphiqueJet& jet = *jp;
        if (!jet.isBol || jet.isDevoyed)
            continue;
        // Stays null when no overlap has a volume above zero. The strict comparison keeps the
        // first of equal volumes: with 0.2, 0.5 and 0.5 the second entry is chosen.
        const TGraphiqueCollision* choisie = nullptr;
        double volume = 0;
        for (const TGraphiqueCollision* c : jet.collisions)
            if (c->BoundBox.GetVolume() > volume) {
                volume = c->BoundBox.GetVolume();
                choisie = c;
            }
        if (!choisie)
            continue;
        const TMyPoint3D P{choisie->BoundBox.Cx(), choisie->BoundBox.Cy(), choisie->BoundBox.Cz()};
        // The stored overlap knows the other bowl only by its Tag, so the jet is looked up again
        // in the list; without a match this bowl is left alone.
        const TGraphiqueJet* autre = nullptr;
        for (const TGraphiqueJet* j : ListeJet)
            if (j->Tag == choisie->TagJetAutre)
                autre = j;
        if (!autre)
            continue;
        const TMyPoint3D S = autre->DebutGraphique;
        const TMyPoint3D O = jet.pereUnite->centre;
        const TMyPoint3D O1{O.X + 1, O.Y, 0};
        const double b = Deg(AngleEnSommet(O1, O, S));
        // An angle measured at O does not tell on which side S lies: 60 degrees may stand for a
        // direction at 60 or at 300. Both candidates are kept and tried below.
        const double b2 = 360 - b;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        RotationPoint2D(jet.DebutGraphique.X, jet.DebutGraphique.Y, O1.X, O1.Y, b, x1, y1);
        RotationPoint2D(jet.DebutGraphique.X, jet.DebutGraphique.Y, O1.X, O1.Y, b2, x2, y2);
        // The reference point is turned by each candidate and the one landing nearer to S in plan
        // wins; on a tie b is kept.
        const double angle = Distance2D({x2, y2, 0}, S) < Distance2D({x1, y1, 0}, S) ? b2 : b;
        int k = -1;
        double dmin = 0;
        for (int r = 1; r <= jet.NbAmes(); ++r) {
            TGraphiqueAme& a = jet.Ame(r);
            // The whole centre is copied first because the rotation rewrites only X and Y, so the
            // height must come from the copy. Only this working point is turned; the section's own
            // centre does not move during the search.
            a.Lc_PtRotated = a.centre;
            RotationPoint2D(O.X, O.Y, a.centre.X, a.centre.Y, angle, a.Lc_PtRotated.X, a.Lc_PtRotated.Y);
            const double d = Distance3D(a.Lc_PtRotated, P);
            // Keeps the section whose turned centre is nearest to the middle of the overlap, and
            // the first one on a tie. The test on k accepts the first section whatever its
            // distance.
            if (k < 0 || d < dmin) {
                k = r;
                dmin = d;
            }
        }
        if (k < 0)
            continue;
        jet.isDevoyed = true;
        // The pivot is the real centre of the chosen section, not the turned working point used to
        // find it.
        const TMyPoint3D C = jet.Ame(k).centre;
        if (jet.Normale.IsDirectionHorizontale())
            for (int r = k + 1; r <= jet.NbAmes(); ++r)
                jet.DevieAmeSuiteACollision(C, r);
        jet.UpdateAmeSuiteACollision(k);
    }
}

// Finds by bisection a section from which a fine search against pBoxB can start. Whenever result
// is raised above ideb, the box around sections ideb to result has just been found apart from
// pBoxB, so those sections can be passed over. If each trial overlaps, ideb comes back. The result
// never goes beyond the middle, so the second half is left to the caller's search.
int TGraphiqueJet::GetGoodIFromBoxImpact(int ideb, const TRect3D& pBoxB) const
{
    const int count = ames.Count();
    int result = ideb;
    int hi = ideb + (count - ideb) / 2;
    int up = hi;
    // Four trials at most. With count = 20 and ideb = 2 the first trial covers 2 to 11. If it is
    // clear, 11 is returned at once. If it overlaps, 2 to 7 is tried; if that is clear, 2 to 9; if
    // that is clear too, hi equals up and 9 is returned.
    for (int etape = 1; etape <= 4; ++etape) {
        // The bounds of the impact outlines of sections ideb to hi.
        TRect3D boite = BoiteVide();
        for (int k = std::max(ideb, 1); k <= std::min(hi, count); ++k)
            boite = Union(boite, Ame(k).BoiteImpact);
        if (!BoitesSeRecouvrent(boite, pBoxB, true)) {
            result = hi;
            hi = up - (up - hi) / 2;
            if (hi == up)
                break;
            up = hi;
        } else {
            hi = hi - (hi - ideb) / 2;
        }
    }
    return result;
}


// Narrows the search from whole boxes to starting sections, then to bands against segments, and
// finally picks the sections where the jets are to bend. When it returns true at least one index
// is set; -1 in the other means that jet keeps its course. In a mixed pair the simple jet must be
// A.
bool TGraphiqueLocal::DetecteCollision(TGraphiqueJet& A, TGraphiqueJet& B, int& iCollisionA, int& iCollisionB)
{
    iCollisionA = -1;
    iCollisionB = -1;
    const TRect3D R = Boite();
    // The flags are working marks shared by every pair a section takes part in. Marks left by an
    // earlier pair would widen the ranges read further down.
    for (TGraphiqueAme* a : A.ames)
        a->isCollision = false;
    for (TGraphiqueAme* a : B.ames)
        a->isCollision = false;
    ++Statistiques.pairesTestees;
    if (!BoitesSeRecouvrent(A.BoundBoxZoneImpact, B.BoundBoxZoneImpact, true))
        return false;
    ++Statistiques.pairesRecouvrantes;
    // A jet without a band (no line, no section or a single one) meets nothing.
    if (A.NbAmes() < 2 || B.NbAmes() < 2)
        return false;

    // Bowls are compared by their boxes alone, and the middle of the combined box must lie in the
    // room. Each jet owns its own record, naming the other by Tag. The result is false even then,
    // so that the caller leaves the turning to its bowl pass; hence the counter is raised here.
    if (A.isBol && B.isBol) {
        const TRect3D box = CombineBoites3D(A.BoundBoxZoneImpact, B.BoundBoxZoneImpact);
        if (PointDansBoite3D({box.Cx(), box.Cy(), box.Cz()}, R)) {
            auto ca = std::make_unique<TGraphiqueCollision>();
            ca->BoundBox = box;
            ca->TagJetAutre = B.Tag;
            A.collisions.Add(std::move(ca));
            auto cb = std::make_unique<TGraphiqueCollision>();
            cb->BoundBox = box;
            cb->TagJetAutre = A.Tag;
            B.collisions.Add(std::move(cb));
            ++Statistiques.pairesEnCollision;
        }
        return false;
    }

    // Searches begin at section 2 because a band joins a section to the one before it.
    const int i0 = A.GetGoodIFromBoxImpact(2, B.BoundBoxZoneImpact);
    const int j0 = std::max(2, B.GetGoodIFromBoxImpact(2, A.BoundBoxZoneImpact));
    bool trouve = false;
    if (A.IsJetSimple()) {
        // Every segment of B that the search below can test lies in this box: a band of A apart
        // from it cannot be crossed.
        TRect3D boiteB = BoiteVide();
        // Starts two sections before j0 because the searches join ring j0 to ring j0 - 2: for j0 =
        // 6 the first segments run from ring 4 to ring 6.
        if (ElagageActif)
            for (int k = std::max(j0 - 2, 1); k <= B.NbAmes(); ++k)
                boiteB = Union(boiteB, B.Ame(k).BoiteImpact);
        // Continues after a hit, because each successful call marks just one section of each jet
        // and the whole range of crossings is wanted.
        for (int i = std::max(i0, 2); i <= A.NbAmes(); ++i) {
            if (ElagageActif && BoitesDisjointes(Union(A.Ame(i - 1).BoiteImpact, A.Ame(i).BoiteImpact), boiteB))
                continue;
            const bool t = B.IsJetSimple() ? DetecteCollisionBetweenDeuxJetsSimples(A, B, i, j0, R)
                                           : DetecteCollisionBetweenJetSimpleEtBol(A, B, i, j0, R);
            // The search has already run when its result is merged. Putting the call to the right
            // of the || would skip it after the first hit and lose its marks.
            trouve = trouve || t;
        }
    }
    if (!trouve)
        return false;

    // Gives the first and last marked section. Unmarked sections in between belong to the range
    // too: marks at 4, 6 and 10 give 4 to 10.
    auto plage = [](const TGraphiqueJet& j, int& premier, int& dernier) {
        premier = dernier = -1;
        for (int k = 1; k <= j.NbAmes(); ++k)
            if (j.Ame(k).isCollision) {
                if (premier < 0)
                    premier = k;
                dernier = k;
            }
    };
    int a0 = 0, a1 = 0, b0 = 0, b1 = 0;
    plage(A, a0, a1);
    plage(B, b0, b1);
    double meilleure = 1e9;
    for (int k = a0; k <= a1; ++k)
        for (int l = b0; l <= b1; ++l) {
            const TGraphiqueAme& sa = A.Ame(k);
            const TGraphiqueAme& sb = B.Ame(l);
            // Only sections of similar speed are paired: 1.50 and 1.30 are compared, 1.50 and 1.10
            // are not. Written as a negation, the test also drops a speed that is NaN.
            if (!(std::fabs(sa.VitesseMs - sb.VitesseMs) < 0.3))
                continue;
            TMyPoint3D ca = sa.centre;
            TMyPoint3D cb = sb.centre;
            if (A.isBol) {
                const double theta = Deg(std::atan2(cb.Y - ca.Y, cb.X - ca.X));
                const TMyPoint3D& g = A.pereUnite->CentreGraphique;
                RotationPoint2D(g.X, g.Y, ca.X, ca.Y, theta, ca.X, ca.Y);
            }
            if (B.isBol) {
                const double theta2 = Deg(std::atan2(cb.Y - ca.Y, cb.X - ca.X));
                const TMyPoint3D& g = B.pereUnite->CentreGraphique;
                RotationPoint2D(g.X, g.Y, cb.X, cb.Y, 180 - theta2, cb.X, cb.Y);
            }
            const double d = Distance3D(ca, cb);
            // Among the accepted pairs the closest centres win, and the earliest pair on a tie.
            if (d < meilleure) {
                meilleure = d;
                iCollisionA = k;
                iCollisionB = l;
            }
        }
    // No two sections had similar speeds, so only the jet with the lower mean speed over its range
    // gets an index, at its first marked section. With means of 0.7 for A and 1.2 for B, A bends
    // and B goes straight on; equal means bend B. A crossing marks both jets, so neither range is
    // empty and the division is by 1 or more.
    if (iCollisionA == -1 && iCollisionB == -1) {
        auto moyenne = [](const TGraphiqueJet& j, int k0, int k1) {
            double s = 0;
            for (int k = k0; k <= k1; ++k)
                s += j.Ame(k).VitesseMs;
            return s / (k1 - k0 + 1);
        };
        if (moyenne(B, b0, b1) > moyenne(A, a0, a1))
            iCollisionA = a0;
        else
            iCollisionB = b0;
    }
    return true;
}


namespace {

// The two triangles of each of the N quadrilaterals of the band of A between two impact rings,
// with their boxes.
struct BandeA
{
    struct Triangle
    {
        TMyPoint3D a, b, c;
        TRect3D boite;
    };
    std::vector<Triangle> t; // 2 (i - 1) and 2 (i - 1) + 1 for point i
    TRect3D boite = BoiteVide();

    // Both rings need points 1 to NI. Each quadrilateral is cut along the diagonal from s2[i + 1]
    // to s1[i], and point NI closes onto point 1. The order of the two calls fixes the positions 2
    // (i - 1) and 2 (i - 1) + 1 that the searches index directly.
    BandeA(const TTabPoints& s1, const TTabPoints& s2, int NI)
    {
        t.reserve(static_cast<size_t>(2 * NI));
        for (int i = 1; i <= NI; ++i) {
            const size_t si = static_cast<size_t>(i);
            const size_t si1 = static_cast<size_t>(Suivant(i, NI));
            Ajoute(s1[si1].Coord, s2[si1].Coord, s1[si].Coord);
            Ajoute(s2[si1].Coord, s2[si].Coord, s1[si].Coord);
        }
    }
    void Ajoute(const TMyPoint3D& a, const TMyPoint3D& b, const TMyPoint3D& c)
    {
        Triangle tr{a, b, c, BoiteVide()};
        ElargitBoite(tr.boite, a);
        ElargitBoite(tr.boite, b);
        ElargitBoite(tr.boite, c);
        boite = Union(boite, tr.boite);
        t.push_back(tr);
    }
};

// Points into the outlines of B instead of copying them, so it is valid only while those outlines
// stay in place; the list is rebuilt for each ring.
struct Segment
{
    const TMyPoint3D* p;
    const TMyPoint3D* q;
    TRect3D boite;
};

TRect3D BoiteSegment(const TMyPoint3D& p, const TMyPoint3D& q)
{
    return {std::min(p.X, q.X), std::max(p.X, q.X), std::min(p.Y, q.Y),
            std::max(p.Y, q.Y), std::min(p.Z, q.Z), std::max(p.Z, q.Z)};
}

// The segment against the two triangles of point i of A, in the order of the tests: the crossing
// must lie in the room. Triangles whose boxes are apart from the segment's are skipped when the
// pruning is on.
bool CroiseTriangle(const BandeA::Triangle& tr, const TMyPoint3D& p, const TMyPoint3D& q, const TRect3D& boiteSeg,
                    const TRect3D& R, bool elagage)
{
    if (elagage && BoitesDisjointes(tr.boite, boiteSeg))
        return false;
    TMyPoint3D I;
    return IntersectionSegmentTriangle3D(p, q, tr.a, tr.b, tr.c, I) == 1 && PointDansBoite3D(I, R);
}

} // namespace

// Tests the band of A between sections iJetA - 1 and iJetA against B, ring by ring, and stops at
// the first ring of B that crosses it. The marks depend only on iJetA and that ring, so the order
// of the points inside a ring affects the time and not the result.
bool TGraphiqueLocal::DetecteCollisionBetweenDeuxJetsSimples(TGraphiqueJet& A, TGraphiqueJet& B, int iJetA,
                                                             int jdepart, const TRect3D& R)
{
    // The count of A is used for the outlines of B as well, so both jets must have outlines with
    // this many points.
    const int NI = A.Qualite().NbPointsParCercleImpact;
    if (iJetA < 2 || iJetA > A.NbAmes())
        return false;
    const BandeA bande(A.Ame(iJetA - 1).CercleImpact, A.Ame(iJetA).CercleImpact, NI);
    std::vector<Segment> segments;
    segments.reserve(static_cast<size_t>(2 * NI));
    for (int j0 = std::max(jdepart, 1); j0 <= B.NbAmes(); j0 += 2) {
        const TTabPoints& g0 = B.Ame(std::max(j0 - 2, 1)).CercleImpact;
        const TTabPoints& g1 = B.Ame(j0).CercleImpact;
        if (ElagageActif && BoitesDisjointes(bande.boite, Union(B.Ame(std::max(j0 - 2, 1)).BoiteImpact, B.Ame(j0).BoiteImpact)))
            continue;
        // The generatrices and outline edges of B at j0, with their boxes.
        segments.clear();
        for (int j = 1; j <= NI; ++j) {
            const size_t sj = static_cast<size_t>(j);
            const size_t sj1 = static_cast<size_t>(Suivant(j, NI));
            // Each point adds two entries, the generatrix at 2 (j - 1) and then the edge at 2 (j -
            // 1) + 1; the loop below relies on this order.
            segments.push_back({&g0[sj].Coord, &g1[sj].Coord, BoiteSegment(g0[sj].Coord, g1[sj].Coord)});
            segments.push_back({&g1[sj].Coord, &g1[sj1].Coord, BoiteSegment(g1[sj].Coord, g1[sj1].Coord)});
        }
        for (int i = 1; i <= NI; ++i) {
            const BandeA::Triangle& t1 = bande.t[static_cast<size_t>(2 * (i - 1))];
            const BandeA::Triangle& t2 = bande.t[static_cast<size_t>(2 * (i - 1) + 1)];
            const TRect3D deux = Union(t1.boite, t2.boite);
            for (int j = 1; j <= NI; ++j) {
                const Segment& gen = segments[static_cast<size_t>(2 * (j - 1))];
                const Segment& bord = segments[static_cast<size_t>(2 * (j - 1) + 1)];
                // The pair is dropped only if both segments are apart from both triangles;
                // otherwise CroiseTriangle prunes each combination by itself.
                if (ElagageActif && BoitesDisjointes(gen.boite, deux) && BoitesDisjointes(bord.boite, deux))
                    continue;
                if (CroiseTriangle(t1, *gen.p, *gen.q, gen.boite, R, ElagageActif) ||
                    CroiseTriangle(t1, *bord.p, *bord.q, bord.boite, R, ElagageActif) ||
                    CroiseTriangle(t2, *gen.p, *gen.q, gen.boite, R, ElagageActif) ||
                    CroiseTriangle(t2, *bord.p, *bord.q, bord.boite, R, ElagageActif)) {
                    A.Ame(iJetA).isCollision = true;
                    B.Ame(j0).isCollision = true;
                    return true;
                }
            }
        }
    }
    return false;
}

// Same search as for two simple jets, but B has an upper and a lower outline per section, and the
// points of B are visited starting from the one nearest to A. That start only makes a hit come
// sooner: every point is visited if none is found.
bool TGraphiqueLocal::DetecteCollisionBetweenJetSimpleEtBol(TGraphiqueJet& A, TGraphiqueJet& B, int iJetA,
                                                            int jdepart, const TRect3D& R)
{
    const int NI = A.Qualite().NbPointsParCercleImpact;
    if (iJetA < 2 || iJetA > A.NbAmes())
        return false;
    const BandeA bande(A.Ame(iJetA - 1).CercleImpact, A.Ame(iJetA).CercleImpact, NI);
    const TMyPoint3D cA = A.Ame(iJetA).centre;
    for (int j0 = std::max(jdepart, 1); j0 <= B.NbAmes(); j0 += 2) {
        const TGraphiqueAme& b0 = B.Ame(std::max(j0 - 2, 1));
        const TGraphiqueAme& b1 = B.Ame(j0);
        if (ElagageActif && BoitesDisjointes(bande.boite, Union(B.Ame(std::max(j0 - 2, 1)).BoiteImpact, B.Ame(j0).BoiteImpact)))
            continue;
        int q = 1;
        double dq = 0;
        for (int j = 1; j <= NI; ++j) {
            const double d = Distance3D(b1.BolImpactSuperieur[static_cast<size_t>(j)].Coord, cA);
            if (j == 1 || d < dq) {
                q = j;
                dq = d;
            }
        }
        for (int i = 1; i <= NI; ++i) {
            const BandeA::Triangle& t1 = bande.t[static_cast<size_t>(2 * (i - 1))];
            const BandeA::Triangle& t2 = bande.t[static_cast<size_t>(2 * (i - 1) + 1)];
            for (int pas = 0; pas < NI; ++pas) {
                // Goes outwards on alternate sides: pas 0, 1, 2, 3, 4 gives 0, 1, -1, 2, -2. Over
                // NI steps each point comes up once, whether NI is even or odd.
                const int decalage = (pas + 1) / 2 * ((pas % 2 == 1) ? 1 : -1);
                // The remainder of a negative number is negative in C++, hence the added NI. With
                // NI = 12, q = 1 and an offset of -1, the remainder -1 becomes 11 and the point is
                // 12.
                const int s = ((q - 1 + decalage) % NI + NI) % NI + 1;
                const size_t ss = static_cast<size_t>(s);
                const size_t ss1 = static_cast<size_t>(Suivant(s, NI));
                for (bool superieur : {true, false}) {
                    const TTabPoints& g0 = superieur ? b0.BolImpactSuperieur : b0.BolImpactInferieur;
                    const TTabPoints& g1 = superieur ? b1.BolImpactSuperieur : b1.BolImpactInferieur;
                    const TMyPoint3D& ga = g0[ss].Coord;
                    const TMyPoint3D& gb = g1[ss].Coord;
                    const TMyPoint3D& eb = g1[ss1].Coord;
                    const TRect3D bg = BoiteSegment(ga, gb);
                    const TRect3D be = BoiteSegment(gb, eb);
                    if (ElagageActif && BoitesDisjointes(bg, bande.boite) && BoitesDisjointes(be, bande.boite))
                        continue;
                    if (CroiseTriangle(t1, ga, gb, bg, R, ElagageActif) ||
                        CroiseTriangle(t1, gb, eb, be, R, ElagageActif) ||
                        CroiseTriangle(t2, ga, gb, bg, R, ElagageActif) ||
                        CroiseTriangle(t2, gb, eb, be, R, ElagageActif)) {
                        A.Ame(iJetA).isCollision = true;
                        B.Ame(j0).isCollision = true;
                        return true;
                    }
                }
            }
        }
    }
    return false;
}
