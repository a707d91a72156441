/*
 * Measures how much of the comfort zone is filled by the jets, by marking cells of a grid and
 * counting them. The entry function builds the grid, keeps the jets whose boxes reach the zone and
 * shares them among threads. Each jet is filled with points spaced by half the grid step, with one
 * walk for simple jets and another for bowls, and each point marks the cell it falls in. The cells
 * are the state shared by the threads; a mark is only ever set, so neither the order of the jets
 * nor their overlaps change the count. The counting must wait until every thread has finished.
 */
#include "airflow/VolumeZoneConfort.h"

#include "airflow/TGraphique.h"
#include "model/uf_utilit_geometrie.h"
#include "platform/NumberRoutines.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

namespace {

// The same arithmetic as PointADistance3D and Distance3D, inlined: the walk calls them millions of
// times.
inline double Dist(const TMyPoint3D& A, const TMyPoint3D& B)
{
    const double dx = B.X - A.X;
    const double dy = B.Y - A.Y;
    const double dz = B.Z - A.Z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The caller passes ab, which must be the length |AB|, so that one square root serves a whole row
// of points. With ab = 2 and d = 0.5 the factor is 0.25. A d above ab goes past B, and coinciding
// points give A instead of a division by zero.
inline TMyPoint3D ADistance(const TMyPoint3D& A, const TMyPoint3D& B, double ab, double d)
{
    if (IsZeroEps(ab))
        return A;
    const double k = d / ab;
    return {A.X + (B.X - A.X) * k, A.Y + (B.Y - A.Y) * k, A.Z + (B.Z - A.Z) * k};
}

inline TMyPoint3D ADistance(const TMyPoint3D& A, const TMyPoint3D& B, double d) { return ADistance(A, B, Dist(A, B), d); }

inline TMyPoint3D Milieu(const TMyPoint3D& A, const TMyPoint3D& B)
{
    return {(A.X + B.X) / 2, (A.Y + B.Y) / 2, (A.Z + B.Z) / 2};
}

// Number of steps of h in a length: 0, h, 2h ... Trunc(len / h) × h. A length that is not a number
// walks nothing but its start.
inline int Pas(double len, double h)
{
    // The result counts steps, so a walk from 0 to it visits one point more: a length of 0.23 with
    // h = 0.05 gives 4 steps and 5 points. The finite test comes before the cast, because
    // converting NaN or infinity to int is undefined.
    const double n = std::trunc(len / h);
    return std::isfinite(n) && n > 0 ? static_cast<int>(n) : 0;
}

// Whether the box of a few points misses the useful box of the grid (then no point between them
// can mark anything).
inline bool HorsBoite(const TRect3D& b, std::initializer_list<const TMyPoint3D*> pts)
{
    double xmin = 1e300, xmax = -1e300, ymin = 1e300, ymax = -1e300, zmin = 1e300, zmax = -1e300;
    for (const TMyPoint3D* p : pts) {
        xmin = std::min(xmin, p->X);
        xmax = std::max(xmax, p->X);
        ymin = std::min(ymin, p->Y);
        ymax = std::max(ymax, p->Y);
        zmin = std::min(zmin, p->Z);
        zmax = std::max(zmax, p->Z);
    }
    // NaN coordinates fail every comparison: such a group is walked, as literally as ever.
    return xmax < b.Xmin || xmin > b.Xmax || ymax < b.Ymin || ymin > b.Ymax || zmax < b.Zmin || zmin > b.Zmax;
}

// Marks A, B and the points at h, 2h ... Trunc(|AB| / h) × h from A towards B.
inline void MarqueSegment(TMatriceZoneConfort& m, const TMyPoint3D& A, const TMyPoint3D& B, double h,
                          std::int64_t& points)
{
    m.Marque(A);
    // The steps usually stop short of B, so B is marked separately. For |AB| = 0.23 and h = 0.05
    // the points lie at 0, 0.05, 0.10, 0.15, 0.20 and 0.23, which is the n + 2 = 6 added to the
    // total, inside the zone or not.
    m.Marque(B);
    const double ab = Dist(A, B);
    const int n = Pas(ab, h);
    for (int i = 1; i <= n; ++i)
        m.Marque(ADistance(A, B, ab, i * h));
    points += n + 2;
}

// Points of an outline, numbered from 1 (element 0 unused); every outline of a computation has the
// model's count of points.
inline int NbPoints(const TTabPoints& t) { return t.empty() ? 0 : static_cast<int>(t.size()) - 1; }

// Fills the solid between each two consecutive sections. It steps along each side of the outline,
// from there towards the section's centre, and finally joins the matching points of the two
// sections by a marked segment. Fewer than two sections give no points.
std::int64_t MarqueJetSimple(const TGraphiqueJet& jet, TMatriceZoneConfort& m, double h)
{
    std::int64_t points = 0;
    const TRect3D& utile = m.BoiteUtile();
    for (int k = 1; k < jet.NbAmes(); ++k) {
        const TGraphiqueAme& s = jet.Ame(k);
        const TGraphiqueAme& t = jet.Ame(k + 1);
        // Taking the smaller count keeps the index valid in both outlines; an empty outline gives
        // 0 and the pair of sections is passed over.
        const int N = std::min(NbPoints(s.cercleRotated), NbPoints(t.cercleRotated));
        for (int p = 1; p <= N; ++p) {
            const int q = p == N ? 1 : p + 1;
            const TMyPoint3D& S1 = s.cercleRotated[static_cast<size_t>(p)].Coord;
            const TMyPoint3D& S2 = s.cercleRotated[static_cast<size_t>(q)].Coord;
            const TMyPoint3D& T1 = t.cercleRotated[static_cast<size_t>(p)].Coord;
            const TMyPoint3D& T2 = t.cercleRotated[static_cast<size_t>(q)].Coord;
            const double ls = Dist(S1, S2);
            const double lt = Dist(T1, T2);
            // The step counts are taken from section s and used for t as well, so that each point
            // a or A has its partner b or B at the same distance.
            const int nd = Pas(ls, h);
            for (int id = 0; id <= nd; ++id) {
                const double d = id * h;
                const TMyPoint3D a = ADistance(S1, S2, ls, d);
                const TMyPoint3D b = ADistance(T1, T2, lt, d);
                const double la = Dist(a, s.centre);
                const double lb = Dist(b, t.centre);
                const int ne = Pas(la, h);
                const double emax = ne * h;
                // Every point of this fan lies between a, its last A, b and its last B.
                const TMyPoint3D aFin = ADistance(a, s.centre, la, emax);
                const TMyPoint3D bFin = ADistance(b, t.centre, lb, emax);
                // Each segment of the fan lies within the hull of these four corners, so if their
                // box misses the grid's useful box the whole inner loop can be left out. Points
                // skipped here are not added to the total.
                if (HorsBoite(utile, {&a, &aFin, &b, &bFin}))
                    continue;
                for (int ie = 0; ie <= ne; ++ie) {
                    const double e = ie * h;
                    const TMyPoint3D A = ADistance(a, s.centre, la, e);
                    const TMyPoint3D B = ADistance(b, t.centre, lb, e);
                    if (HorsBoite(utile, {&A, &B}))
                        continue;
                    MarqueSegment(m, A, B, h, points);
                }
            }
        }
    }
    return points;
}

// Fills the space between the upper and lower outlines of a bowl. At each position along a side it
// goes from both surfaces towards the surface halfway between them, and from each of those points
// it walks from one section to the next.
std::int64_t MarqueJetBol(const TGraphiqueJet& jet, TMatriceZoneConfort& m, double h)
{
    std::int64_t points = 0;
    const TRect3D& utile = m.BoiteUtile();
    // Marking does not depend on order: sections outside, outline points inside.
    for (int k = 1; k < jet.NbAmes(); ++k) {
        const TGraphiqueAme& s = jet.Ame(k);
        const TGraphiqueAme& t = jet.Ame(k + 1);
        const int N = std::min({NbPoints(s.BolSuperieur), NbPoints(s.BolInferieur), NbPoints(t.BolSuperieur),
                                NbPoints(t.BolInferieur)});
        for (int p = 1; p <= N; ++p) {
            const int q = p == N ? 1 : p + 1;
            const TMyPoint3D& U1 = s.BolSuperieur[static_cast<size_t>(p)].Coord;
            const TMyPoint3D& U3 = s.BolSuperieur[static_cast<size_t>(q)].Coord;
            const TMyPoint3D& U2 = t.BolSuperieur[static_cast<size_t>(p)].Coord;
            const TMyPoint3D& U4 = t.BolSuperieur[static_cast<size_t>(q)].Coord;
            const TMyPoint3D& L1 = s.BolInferieur[static_cast<size_t>(p)].Coord;
            const TMyPoint3D& L3 = s.BolInferieur[static_cast<size_t>(q)].Coord;
            const TMyPoint3D& L2 = t.BolInferieur[static_cast<size_t>(p)].Coord;
            const TMyPoint3D& L4 = t.BolInferieur[static_cast<size_t>(q)].Coord;
            const double u13 = Dist(U1, U3);
            const double u24 = Dist(U2, U4);
            const double l13 = Dist(L1, L3);
            const double l24 = Dist(L2, L4);
            // At least 1, so the division below is always defined. The outer side is cut into the
            // same number of parts instead of being walked by h: with u13 = 0.23, h = 0.05 and u24
            // = 0.40, n is 5 and kk is 0.08, so the last pair lies at 0.20 and 0.32. The far end
            // of the side is the start of the next one.
            const int n = Pas(u13, h) + 1;
            const double kk = u24 / n;
            for (int c = 0; c < n; ++c) {
                const TMyPoint3D E = ADistance(U1, U3, u13, c * h);
                const TMyPoint3D G = ADistance(L1, L3, l13, c * h);
                const TMyPoint3D F = ADistance(U2, U4, u24, c * kk);
                const TMyPoint3D H = ADistance(L2, L4, l24, c * kk);
                const TMyPoint3D I = Milieu(E, G);
                const TMyPoint3D J = Milieu(F, H);
                const double ei = Dist(E, I);
                const double fj = Dist(F, J);
                const double gi = Dist(G, I);
                const double hj = Dist(H, J);
                const int ne = Pas(ei, h);
                for (int ie = 0; ie <= ne; ++ie) {
                    const double e = ie * h;
                    const TMyPoint3D N1 = ADistance(E, I, ei, e);
                    const TMyPoint3D O1 = ADistance(F, J, fj, e);
                    const TMyPoint3D N2 = ADistance(G, I, gi, e);
                    const TMyPoint3D O2 = ADistance(H, J, hj, e);
                    const double no1 = Dist(N1, O1);
                    const double no2 = Dist(N2, O2);
                    const int nf = Pas(no1, h);
                    const double fmax = nf * h;
                    // The marked points run from N1 and N2 to their last points, and no further.
                    const TMyPoint3D fin1 = ADistance(N1, O1, no1, fmax);
                    const TMyPoint3D fin2 = ADistance(N2, O2, no2, fmax);
                    if (HorsBoite(utile, {&N1, &fin1, &N2, &fin2}))
                        continue;
                    for (int jf = 0; jf <= nf; ++jf) {
                        const double f = jf * h;
                        m.Marque(ADistance(N1, O1, no1, f));
                        m.Marque(ADistance(N2, O2, no2, f));
                    }
                    points += 2 * (nf + 1);
                }
            }
        }
    }
    return points;
}

} // namespace

// Rounds the number of cells up and then divides the room evenly, so a cell is never larger than
// pPas: 5.03 at a step of 0.1 gives 51 cells of about 0.0986.
TMatriceZoneConfort::TMatriceZoneConfort(double pDimXLocal, double pDimYLocal, double pDimZLocal,
                                         const TGraphiqueZoneConfort& pZone, double pPas)
{
    auto nombre = [pPas](double dim) {
        const double n = std::ceil(dim / pPas);
        // A zero step, a NaN or a count of 1e5 and more gives 0 here instead of an undefined cast
        // or an enormous grid.
        return std::isfinite(n) && n > 0 && n < 1e5 ? static_cast<int>(n) : 0;
    };
    FNx = nombre(pDimXLocal);
    FNy = nombre(pDimYLocal);
    FNz = nombre(pDimZLocal);
    // One unusable dimension empties the whole grid: Marque then rejects every point, Cellule
    // answers false and the count is 0.
    if (FNx == 0 || FNy == 0 || FNz == 0)
        FNx = FNy = FNz = 0;
    else {
        FCx = pDimXLocal / FNx;
        FCy = pDimYLocal / FNy;
        FCz = pDimZLocal / FNz;
    }
    FZone = TRect3D{pZone.Left(), pZone.Right(), pZone.front(), pZone.back(), pZone.Bottom(), pZone.Top()};
    // Slightly larger than the zone, so rounding in the box tests of the walks cannot drop a point
    // that lies on the zone's boundary. Marque itself still tests against the exact zone.
    FBoiteUtile = TRect3D{FZone.Xmin - 0.01, FZone.Xmax + 0.01, FZone.Ymin - 0.01,
                          FZone.Ymax + 0.01, FZone.Zmin - 0.01, FZone.Zmax + 0.01};
    // Widened before multiplying, because the product of three counts can exceed the range of int.
    const size_t n = static_cast<size_t>(FNx) * static_cast<size_t>(FNy) * static_cast<size_t>(FNz);
    FCellules = std::make_unique<std::atomic<std::uint8_t>[]>(n);
    for (size_t i = 0; i < n; ++i)
        FCellules[i].store(0, std::memory_order_relaxed);
}

void TMatriceZoneConfort::Marque(const TMyPoint3D& P)
{
    if (!PointDansBoite3D(P, FZone))
        return;
    // Cells are counted from the zone's lower corner, and each one includes its upper face but not
    // its lower: with cells of 0.1, an offset of 0.25 gives 3 and an offset of 0.1 gives 1. An
    // offset of exactly 0 gives 0 and marks nothing.
    const double fi = std::ceil((P.X - FZone.Xmin) / FCx);
    const double fj = std::ceil((P.Y - FZone.Ymin) / FCy);
    const double fk = std::ceil((P.Z - FZone.Zmin) / FCz);
    // The negated form also turns away NaN, which must not reach the casts below.
    if (!(fi >= 1 && fi <= FNx && fj >= 1 && fj <= FNy && fk >= 1 && fk <= FNz))
        return;
    const size_t i = static_cast<size_t>(fi) - 1;
    const size_t j = static_cast<size_t>(fj) - 1;
    const size_t k = static_cast<size_t>(fk) - 1;
    // X varies fastest, then Y, then Z: with FNx = 10 and FNy = 5, cell (3, 2, 1) is stored at 2 +
    // 10 × (1 + 5 × 0) = 12. Threads may hit the same cell at once, but they all write 1, so an
    // atomic store without ordering is enough.
    FCellules[i + static_cast<size_t>(FNx) * (j + static_cast<size_t>(FNy) * k)].store(1, std::memory_order_relaxed);
}

// Takes indices from 1, as Marque computes them, and uses the same layout; the two must change
// together. Outside the grid the answer is false.
bool TMatriceZoneConfort::Cellule(int i, int j, int k) const
{
    if (i < 1 || i > FNx || j < 1 || j > FNy || k < 1 || k > FNz)
        return false;
    const size_t idx = static_cast<size_t>(i - 1)
                       + static_cast<size_t>(FNx) * (static_cast<size_t>(j - 1) + static_cast<size_t>(FNy) * (k - 1));
    return FCellules[idx].load(std::memory_order_relaxed) != 0;
}

std::int64_t TMatriceZoneConfort::NombreMarquees() const
{
    const size_t n = static_cast<size_t>(FNx) * static_cast<size_t>(FNy) * static_cast<size_t>(FNz);
    std::int64_t total = 0;
    // Cells hold 0 or 1, so their sum is the number of marked cells, however many points fell in
    // each.
    for (size_t i = 0; i < n; ++i)
        total += FCellules[i].load(std::memory_order_relaxed);
    return total;
}

std::int64_t MarqueJetDansZoneConfort(const TGraphiqueJet& pJet, TMatriceZoneConfort& pMatrice)
{
    if (!pJet.pereUnite || !pJet.pereUnite->pereGraphique)
        return 0;
    const TGraphique& g = *pJet.pereUnite->pereGraphique;
    // Half the grid step, so that neighbouring points lie closer together than a full step: 0.05
    // for a grid at 0.1. The test below also refuses NaN, and it protects the divisions by h in
    // the walks.
    const double h = g.pas_m / 2;
    if (!(h > 0))
        return 0;
    return pJet.isBol ? MarqueJetBol(pJet, pMatrice, h) : MarqueJetSimple(pJet, pMatrice, h);
}

void CalculeVolumeJetsInsideZoneDoccupation(const TGraphique& pGraphique, double& pvolumeJet, double& pvolumeZone,
                                            TStatistiquesVolume* pStats, int pThreads)
{
    const TGraphiqueLocal& local = *pGraphique.local;
    const TGraphiqueZoneConfort& zone = local.ZoneConfort;
    TMatriceZoneConfort matrice(local.DimX, local.DimY, local.DimZ, zone, pGraphique.pas_m);
    const TRect3D boiteZone{zone.Left(), zone.Right(), zone.front(), zone.back(), zone.Bottom(), zone.Top()};
    std::vector<const TGraphiqueJet*> jets;
    int total = 0;
    for (const TGraphiqueUnite* u : local.Unites)
        for (const TGraphiqueJet* j : u->Jets) {
            ++total;
            // Jets whose box misses the zone cannot mark a cell, so they are left out of the work
            // but stay in the total.
            if (BoitesSeRecouvrent(j->BoundBox, boiteZone, true))
                jets.push_back(j);
        }
    // hardware_concurrency may return 0 when the number is unknown; the clamp makes that 1, and
    // caps the default at 4.
    if (pThreads <= 0)
        pThreads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    // No more threads than jets: 4 requested for 2 jets gives 2. With no jets the result is 1 and
    // the serial loop simply has nothing to do.
    const int nThreads = std::max(1, std::min(pThreads, static_cast<int>(jets.size())));
    std::atomic<std::int64_t> points{0};
    if (nThreads <= 1) {
        for (const TGraphiqueJet* j : jets)
            points += MarqueJetDansZoneConfort(*j, matrice);
    } else {
        std::atomic<size_t> suivant{0};
        auto travail = [&] {
            // fetch_add returns the value before the addition, so each index goes to exactly one
            // thread. A thread held up by a long jet leaves the remaining ones to the others.
            for (size_t i = suivant.fetch_add(1); i < jets.size(); i = suivant.fetch_add(1))
                points += MarqueJetDansZoneConfort(*jets[i], matrice);
        };
        std::vector<std::thread> fils;
        // Starts at 1 because the calling thread does a share of the work itself.
        for (int t = 1; t < nThreads; ++t)
            fils.emplace_back(travail);
        travail();
        // The threads use local variables by reference, so they must end before this block does.
        // Joining them also makes their marks visible to the count below.
        for (std::thread& f : fils)
            f.join();
    }
    const std::int64_t marquees = matrice.NombreMarquees();
    // A cell reached by several jets is counted once, so this is the volume of their union within
    // the zone and not the sum of their volumes.
    pvolumeJet = matrice.VolumeCellule() * static_cast<double>(marquees);
    pvolumeZone = zone.DimX * zone.DimY * zone.DimZ;
    if (pStats) {
        pStats->jets = total;
        pStats->jetsParcourus = static_cast<int>(jets.size());
        pStats->cellulesMarquees = marquees;
        pStats->pointsProposes = points.load();
    }
}
