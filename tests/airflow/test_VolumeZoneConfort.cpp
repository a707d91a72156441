/*
 * Checks the volume that jets take up in the occupied zone, measured by marking the cells of a
 * grid laid from the zone's low corner. Jets of known shape are first written by hand, section by
 * section, and their marked cells compared with a count or a geometric test. Real jets are then
 * computed and compared, cell by cell, with a deliberately plain walk of the same solids. A final
 * test runs the probe that the velocity search uses on a real room. Hand-made jets need their
 * bounding box set after their sections, because the volume computation uses that box to decide
 * whether a jet is walked.
 */
#include "JetFixture.h"

#include "airflow/RechercheVr.h"
#include "airflow/TGraphique.h"
#include "airflow/VolumeZoneConfort.h"
#include "model/uf_utilit_geometrie.h"

#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

namespace {

TGraphiquePoint Pt(double x, double y, double z)
{
    TGraphiquePoint p;
    p.Coord = {x, y, z};
    return p;
}

// Stores the sizes unchecked, so a test can also describe a zone with a negative side.
void Zone(TGraphique& g, TMyPoint3D centre, double dx, double dy, double dz)
{
    g.local->ZoneConfort.centre = centre;
    g.local->ZoneConfort.DimX = dx;
    g.local->ZoneConfort.DimY = dy;
    g.local->ZoneConfort.DimZ = dz;
}

void Piece(TGraphique& g, double L, double W, double H)
{
    g.local->DimX = L;
    g.local->DimY = W;
    g.local->DimZ = H;
}

// Returns a jet without sections or box. The caller adds the sections and then calls Borne; isBol
// must agree with the outlines filled in, since it selects cercleRotated or the BolSuperieur and
// BolInferieur pair.
TGraphiqueJet* NouveauJet(TGraphique& g, bool bol)
{
    TGraphiqueUnite* u = g.local->AjouteUnite();
    auto* j = new TGraphiqueJet(g.local.get(), u);
    j->isBol = bol;
    u->Jets.Add(j);
    return j;
}

// The box of every outline point of the jet, as the envelope computation leaves it.
void Borne(TGraphiqueJet& j)
{
    // The limits start inverted, each minimum above its maximum, so the first point met sets all
    // six.
    TRect3D b{1e7, -1e7, 1e7, -1e7, 1e7, -1e7};
    auto etend = [&b](const TTabPoints& t) {
        // Starts at 1 because entry 0 of an outline is a filler at the origin: counting it would
        // stretch the box to (0, 0, 0). An empty outline adds nothing.
        for (size_t i = 1; i < t.size(); ++i) {
            b.Xmin = std::min(b.Xmin, t[i].Coord.X);
            b.Xmax = std::max(b.Xmax, t[i].Coord.X);
            b.Ymin = std::min(b.Ymin, t[i].Coord.Y);
            b.Ymax = std::max(b.Ymax, t[i].Coord.Y);
            b.Zmin = std::min(b.Zmin, t[i].Coord.Z);
            b.Zmax = std::max(b.Zmax, t[i].Coord.Z);
        }
    };
    for (const TGraphiqueAme* a : j.ames) {
        etend(a->cercleRotated);
        etend(a->BolSuperieur);
        etend(a->BolInferieur);
    }
    j.BoundBox = b;
}

// A plain jet along X whose sections are squares: a solid box [x0, x1] × [y0, y1] × [z0, z1].
void JetPrisme(TGraphique& g, double x0, double x1, double y0, double y1, double z0, double z1, int sections = 11)
{
    TGraphiqueJet* j = NouveauJet(g, false);
    for (int k = 0; k < sections; ++k) {
        // The first section falls on x0 and the last on x1. Eleven sections from -0.5 to 0.25 are
        // 0.075 apart. At least two are needed, as one would divide by zero.
        const double x = x0 + (x1 - x0) * k / (sections - 1);
        auto* a = new TGraphiqueAme;
        a->centre = {x, (y0 + y1) / 2, (z0 + z1) / 2};
        // The corners follow the contour of the square, since the walk joins each point to the
        // next and the last one to the first.
        a->cercleRotated = {Pt(0, 0, 0), Pt(x, y0, z0), Pt(x, y1, z0), Pt(x, y1, z1), Pt(x, y0, z1)};
        j->ames.Add(a);
    }
    Borne(*j);
}

// A bowl jet about the vertical axis through (cx, cy): the slab r0 <= r <= r1, z0 <= z <= z1.
void JetAnneau(TGraphique& g, double cx, double cy, double r0, double r1, double z0, double z1, int N = 60)
{
    TGraphiqueJet* j = NouveauJet(g, true);
    const int sections = 12;
    // Each section is a pair of circles of the same radius at z1 and z0, and the radius grows from
    // r0 to r1 over the twelve sections. The solid lies between the two circles and between
    // neighbouring sections.
    for (int k = 0; k < sections; ++k) {
        const double r = r0 + (r1 - r0) * k / (sections - 1);
        auto* a = new TGraphiqueAme;
        a->centre = {cx + r, cy, (z0 + z1) / 2};
        a->BolSuperieur.push_back(Pt(0, 0, 0));
        a->BolInferieur.push_back(Pt(0, 0, 0));
        for (int p = 1; p <= N; ++p) {
            // The points are 2π / N apart, 6 degrees for 60, and the last is not a copy of the
            // first: the walk closes the ring itself.
            const double t = (p - 1) * 2 * std::numbers::pi / N;
            a->BolSuperieur.push_back(Pt(cx + r * std::cos(t), cy + r * std::sin(t), z1));
            a->BolInferieur.push_back(Pt(cx + r * std::cos(t), cy + r * std::sin(t), z0));
        }
        j->ames.Add(a);
    }
    Borne(*j);
}

// Cells of one axis that a solid [a0, a1] fills, counted from the zone's low face with cell size c,
// the solid cut at the face: the cells from Ceil(a0 / c) (at least 1) to Ceil(a1 / c).
int Cellules(double a0, double a1, double c) { return static_cast<int>(std::ceil(a1 / c) - std::max(1.0, std::ceil(a0 / c)) + 1); }

} // namespace

TEST(VolumeZoneConfort, BoxShapedJetMarksTheVoxelsItFills)
{
    struct Cas
    {
        const char* nom;
        double L, W, H;            // room
        TMyPoint3D centreZone;     // occupied zone
        double zx, zy, zz;
        double x0, x1, y0, y1, z0, z1; // the jet's box
    };
    const Cas cas[] = {
        {"zone is the room", 2, 2, 2, {0, 0, 0}, 2, 2, 2, -0.78, -0.02, -0.38, 0.18, 0.12, 0.48},
        // A point on the low face of a cell belongs to the cell below it (its index is a ceiling).
        {"faces on cell boundaries", 2, 2, 2, {0, 0, 0}, 2, 2, 2, -0.5, 0.25, -0.5, 0.5, -0.25, 0.25},
        // Cells of 2.05 / 21 m along X, laid from the zone's corner at -0.8.
        {"room not a multiple of the cell", 2.05, 2, 2, {0.1, 0, 0}, 1.8, 2, 2, -0.62, 0.31, -0.38, 0.18, 0.12, 0.48},
        // The jet starts before the zone's low faces: only what lies in the zone counts.
        {"cut by the zone's low faces", 3, 3, 3, {0.5, 0.5, -0.5}, 2, 2, 2, -1.3, 0.27, -0.83, 0.04, -0.42, 0.14},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TGraphique g;
        Piece(g, c.L, c.W, c.H);
        Zone(g, c.centreZone, c.zx, c.zy, c.zz);
        JetPrisme(g, c.x0, c.x1, c.y0, c.y1, c.z0, c.z1);
        // The room's cell count is Ceil(size / 0.1), as the reals give it.
        const double cx = c.L / std::ceil(c.L / 0.1);
        const double cy = c.W / std::ceil(c.W / 0.1);
        const double cz = c.H / std::ceil(c.H / 0.1);
        // Cell numbers are counted from the zone's low corner, not the room's. In the last case
        // that corner is at -0.5 in X, the jet starts 0.8 before it, and the count begins at cell
        // 1 instead of -8.
        const double gx = c.centreZone.X - c.zx / 2;
        const double gy = c.centreZone.Y - c.zy / 2;
        const double gz = c.centreZone.Z - c.zz / 2;
        const int attendu = Cellules(c.x0 - gx, c.x1 - gx, cx) * Cellules(c.y0 - gy, c.y1 - gy, cy)
                            * Cellules(c.z0 - gz, c.z1 - gz, cz);
        double vj = 0, vz = 0;
        TStatistiquesVolume stats;
        CalculeVolumeJetsInsideZoneDoccupation(g, vj, vz, &stats);
        EXPECT_EQ(stats.cellulesMarquees, attendu);
        // The volume is a whole number of cells, so it is compared with the cell count and not
        // with the exact volume of the box.
        EXPECT_NEAR(vj, attendu * cx * cy * cz, 1e-12);
        EXPECT_NEAR(vz, c.zx * c.zy * c.zz, 1e-12);
        EXPECT_EQ(stats.jets, 1);
        EXPECT_EQ(stats.jetsParcourus, 1);
    }
}

TEST(VolumeZoneConfort, JetWhoseBoxMissesTheZoneIsNotWalked)
{
    TGraphique g;
    Piece(g, 4, 4, 3);
    Zone(g, {0, 0, -0.6}, 3, 3, 1.8);
    // Under the ceiling, above the zone's top at 0.3.
    JetPrisme(g, -1.5, 1.5, -0.2, 0.2, 1.0, 1.4);
    // One that goes into it.
    JetPrisme(g, -0.58, -0.22, -0.18, 0.18, 0.02, 0.28);
    double vj = 0, vz = 0;
    TStatistiquesVolume stats;
    CalculeVolumeJetsInsideZoneDoccupation(g, vj, vz, &stats);
    // Both jets are counted, but only the lower one is walked, the other being ruled out by its
    // bounding box alone.
    EXPECT_EQ(stats.jets, 2);
    EXPECT_EQ(stats.jetsParcourus, 1);
    // From the zone's corner at -1.5: X 0.92 .. 1.28 -> cells 10..13; Y 1.32 .. 1.68 -> 14..17;
    // Z 1.52 .. 1.78 -> 16..18.
    EXPECT_EQ(stats.cellulesMarquees, 4 * 4 * 3);
}

TEST(VolumeZoneConfort, BowlJetFillsItsSlab)
{
    TGraphique g;
    Piece(g, 6, 6, 3);
    Zone(g, {0, 0, 0}, 6, 6, 3);
    const double r0 = 0.55, r1 = 1.45, z0 = 0.33, z1 = 0.77;
    JetAnneau(g, 0.23, -0.17, r0, r1, z0, z1);
    TMatriceZoneConfort m(6, 6, 3, g.local->ZoneConfort, 0.1);
    // Calls the marking of a single jet directly, which gives access to the individual cells where
    // the volume function returns only totals.
    MarqueJetDansZoneConfort(*g.local->Unites.Items(0)->Jets.Items(0), m);
    int dedansNonMarquees = 0;
    int dehorsMarquees = 0;
    int marquees = 0;
    for (int i = 1; i <= m.nx(); ++i)
        for (int j = 1; j <= m.ny(); ++j)
            for (int k = 1; k <= m.nz(); ++k) {
                // The cell's box, from the zone's corner at (-3, -3, -1.5).
                const double cx = 6.0 / m.nx(), cy = 6.0 / m.ny(), cz = 3.0 / m.nz();
                const double x0 = -3 + (i - 1) * cx, y0 = -3 + (j - 1) * cy, zb = -1.5 + (k - 1) * cz;
                // Extreme distances from the cell to the bowl's axis at (0.23, -0.17). The largest
                // is reached at a corner, but the smallest may lie on an edge or be 0 when the
                // axis passes through the cell, which is why it is refined with a clamped point
                // below.
                double rmin = 1e9, rmax = 0;
                for (double x : {x0, x0 + cx})
                    for (double y : {y0, y0 + cy}) {
                        const double r = std::hypot(x - 0.23, y + 0.17);
                        rmin = std::min(rmin, r);
                        rmax = std::max(rmax, r);
                    }
                // The nearest point of a cell may lie on an edge rather than a corner.
                const double ex = std::clamp(0.23, x0, x0 + cx), ey = std::clamp(-0.17, y0, y0 + cy);
                rmin = std::min(rmin, std::hypot(ex - 0.23, ey + 0.17));
                // The outer circle is a 60-sided polygon whose sides come nearer to the axis than
                // its corners: 1.45 × cos(3°) is about 1.448. A cell counts as surely inside only
                // within that distance, less another centimetre.
                const bool dedans = rmin >= r0 + 0.01 && rmax <= r1 * std::cos(std::numbers::pi / 60) - 0.01
                                    && zb >= z0 && zb + cz <= z1;
                // Surely outside, by more than a centimetre. Cells that are neither inside nor far
                // away straddle the surface and are not judged, as marking them or not depends on
                // where the steps fall.
                const bool loin = rmax < r0 - 0.01 || rmin > r1 + 0.01 || zb > z1 + 0.01 || zb + cz < z0 - 0.01;
                const bool m1 = m.Cellule(i, j, k);
                marquees += m1;
                if (dedans && !m1)
                    ++dedansNonMarquees;
                if (loin && m1)
                    ++dehorsMarquees;
            }
    // Guards against a grid left empty, in which no outside cell could be marked.
    EXPECT_GT(marquees, 0);
    EXPECT_EQ(dedansNonMarquees, 0);
    EXPECT_EQ(dehorsMarquees, 0);
}

namespace {

// The walk as literally as it can be written: every point, no box skipped, one thread.
struct MarcheLitterale
{
    TMatriceZoneConfort& m;
    // Step between marked points. The test sets it to half the grid pitch, so that successive
    // points don't jump over whole cells.
    double h;

    // Marks points every h from A towards B. A length of 0.12 with h = 0.05 gives n = 2, so points
    // at 0.05 and 0.10; B must be marked separately because the last step can stop short of it.
    // Without the ends the loop starts at 0 and still covers A.
    void Segment(const TMyPoint3D& A, const TMyPoint3D& B, bool avecBouts)
    {
        if (avecBouts) {
            m.Marque(A);
            m.Marque(B);
        }
        const int n = static_cast<int>(std::trunc(Distance3D(A, B) / h));
        for (int i = avecBouts ? 1 : 0; i <= n; ++i)
            m.Marque(PointADistance3D(A, B, i * h));
    }
    // Fills the solid between each section and the next: along every side of the outline, then
    // from the side inwards to the centre, and from each point reached a line across to the
    // matching point of the next section.
    void Simple(const TGraphiqueJet& j)
    {
        for (int k = 1; k < j.NbAmes(); ++k) {
            const TGraphiqueAme& s = j.Ame(k);
            const TGraphiqueAme& t = j.Ame(k + 1);
            const int N = static_cast<int>(s.cercleRotated.size()) - 1;
            for (int p = 1; p <= N; ++p) {
                // Closes the outline: with N = 4, point 1 is followed by 2 and point 4 by 1.
                const int q = p % N + 1;
                const auto& S1 = s.cercleRotated[p].Coord;
                const auto& S2 = s.cercleRotated[q].Coord;
                const auto& T1 = t.cercleRotated[p].Coord;
                const auto& T2 = t.cercleRotated[q].Coord;
                // The number of steps comes from section s alone, and the same distances are then
                // used on section t even if its side or radius differs. Both walks must share this
                // choice to mark the same cells.
                const int nd = static_cast<int>(std::trunc(Distance3D(S1, S2) / h));
                for (int id = 0; id <= nd; ++id) {
                    const auto a = PointADistance3D(S1, S2, id * h);
                    const auto b = PointADistance3D(T1, T2, id * h);
                    const int ne = static_cast<int>(std::trunc(Distance3D(a, s.centre) / h));
                    for (int ie = 0; ie <= ne; ++ie)
                        Segment(PointADistance3D(a, s.centre, ie * h), PointADistance3D(b, t.centre, ie * h), true);
                }
            }
        }
    }
    // Fills the solid between the upper and lower outlines of neighbouring sections. Each strip is
    // walked from both faces to the surface halfway between them, and from each point across to
    // the next section.
    void Bol(const TGraphiqueJet& j)
    {
        // A single section encloses no volume, and without any section the read of Ame(1) below
        // would have nothing to refer to.
        if (j.NbAmes() < 2)
            return;
        const int N = static_cast<int>(j.Ame(1).BolSuperieur.size()) - 1;
        for (int p = 1; p <= N; ++p) {
            const int q = p % N + 1;
            for (int k = 1; k < j.NbAmes(); ++k) {
                const TGraphiqueAme& s = j.Ame(k);
                const TGraphiqueAme& t = j.Ame(k + 1);
                const auto &U1 = s.BolSuperieur[p].Coord, &U3 = s.BolSuperieur[q].Coord;
                const auto &U2 = t.BolSuperieur[p].Coord, &U4 = t.BolSuperieur[q].Coord;
                const auto &L1 = s.BolInferieur[p].Coord, &L3 = s.BolInferieur[q].Coord;
                const auto &L2 = t.BolInferieur[p].Coord, &L4 = t.BolInferieur[q].Coord;
                // The added 1 keeps n above zero for a side of no length, so the division below is
                // always defined. With a side of 0.12, h = 0.05 and a next side of 0.18, n is 3
                // and kk 0.06: the steps 0, 0.05, 0.10 face 0, 0.06, 0.12, which keeps the strips
                // matched as the bowl widens.
                const int n = static_cast<int>(std::trunc(Distance3D(U1, U3) / h)) + 1;
                const double kk = Distance3D(U2, U4) / n;
                for (int c = 0; c < n; ++c) {
                    const auto E = PointADistance3D(U1, U3, c * h);
                    const auto G = PointADistance3D(L1, L3, c * h);
                    const auto F = PointADistance3D(U2, U4, c * kk);
                    const auto H = PointADistance3D(L2, L4, c * kk);
                    const TMyPoint3D I{(E.X + G.X) / 2, (E.Y + G.Y) / 2, (E.Z + G.Z) / 2};
                    const TMyPoint3D J{(F.X + H.X) / 2, (F.Y + H.Y) / 2, (F.Z + H.Z) / 2};
                    const int ne = static_cast<int>(std::trunc(Distance3D(E, I) / h));
                    for (int ie = 0; ie <= ne; ++ie) {
                        const auto N1 = PointADistance3D(E, I, ie * h);
                        const auto O1 = PointADistance3D(F, J, ie * h);
                        const auto N2 = PointADistance3D(G, I, ie * h);
                        const auto O2 = PointADistance3D(H, J, ie * h);
                        // Taken from the upper line and reused for the lower one.
                        const int nf = static_cast<int>(std::trunc(Distance3D(N1, O1) / h));
                        for (int jf = 0; jf <= nf; ++jf) {
                            m.Marque(PointADistance3D(N1, O1, jf * h));
                            m.Marque(PointADistance3D(N2, O2, jf * h));
                        }
                    }
                }
            }
        }
    }
};

} // namespace

// The faster walk may skip points and share the work between threads, but it must mark exactly the
// cells of the literal one. The four terminals give plain and bowl jets, so both kinds of walk are
// compared, in both seasons.
TEST(VolumeZoneConfort, SkippingAndThreadsKeepTheLiteralWalk)
{
    struct Cas
    {
        const char* nom;
        int saison;
    };
    for (const Cas& c : {Cas{"summer", 1}, Cas{"winter", 2}}) {
        SCOPED_TRACE(c.nom);
        Salle s(8, 6, 3);
        s.source->defaut.ltAvecEffet = 4;
        s.source->defaut.ltSansEffet = 3.5;
        s.Place({-2, -1, 1.5}, {0, 0, -1}, 2, 600, 600);                  // four-way ceiling diffuser
        s.Place({-4, 1, 0.8}, {1, 0, 0}, 1, 600, 200);                    // wall grille
        s.Place({2, 1.5, 1.5}, {0, 0, -1}, 3, 600, 600);                  // swirl: a bowl
        s.Place({2, -1.5, 1.5}, {0, 0, -1}, 3, 400, 400, 1, 400);         // round swirl
        // The zone is 1.8 high and stands on the floor: its centre at -0.6 makes it run from -1.5
        // to 0.3 in a room 3 high.
        Zone(s.g, {0, 0, (1.8 - 3) / 2}, 7, 5, 1.8);
        s.g.CalculeJetsDairs(c.saison);
        const TGraphiqueLocal& l = *s.g.local;

        TMatriceZoneConfort litterale(l.DimX, l.DimY, l.DimZ, l.ZoneConfort, s.g.pas_m);
        MarcheLitterale marche{litterale, s.g.pas_m / 2};
        const TRect3D zone{l.ZoneConfort.Left(), l.ZoneConfort.Right(), l.ZoneConfort.front(),
                           l.ZoneConfort.back(), l.ZoneConfort.Bottom(), l.ZoneConfort.Top()};
        int bols = 0;
        for (const TGraphiqueUnite* u : l.Unites)
            for (const TGraphiqueJet* j : u->Jets) {
                // Jets whose box misses the zone are left out of the literal walk as well, so a
                // difference in the grids can come only from the walk itself.
                if (!BoitesSeRecouvrent(j->BoundBox, zone, true))
                    continue;
                if (j->isBol) {
                    ++bols;
                    marche.Bol(*j);
                } else {
                    marche.Simple(*j);
                }
            }
        // Without a bowl reaching the zone the comparison would pass while testing only the plain
        // walk.
        ASSERT_GT(bols, 0);
        ASSERT_GT(litterale.NombreMarquees(), 0);

        for (int threads : {1, 4}) {
            SCOPED_TRACE(threads);
            double vj = 0, vz = 0;
            CalculeVolumeJetsInsideZoneDoccupation(s.g, vj, vz, nullptr, threads);
            EXPECT_NEAR(vj, litterale.NombreMarquees() * litterale.VolumeCellule(), 1e-9);
            // The volume above can't show which cells were marked, so the jets are marked again on
            // a new grid. Equal totals could hide cells that moved; the comparison one by one
            // can't.
            TMatriceZoneConfort rapide(l.DimX, l.DimY, l.DimZ, l.ZoneConfort, s.g.pas_m);
            for (const TGraphiqueUnite* u : l.Unites)
                for (const TGraphiqueJet* j : u->Jets)
                    if (BoitesSeRecouvrent(j->BoundBox, zone, true))
                        MarqueJetDansZoneConfort(*j, rapide);
            int differentes = 0;
            for (int i = 1; i <= rapide.nx(); ++i)
                for (int j = 1; j <= rapide.ny(); ++j)
                    for (int k = 1; k <= rapide.nz(); ++k)
                        differentes += rapide.Cellule(i, j, k) != litterale.Cellule(i, j, k);
            EXPECT_EQ(differentes, 0);
        }
    }
}

TEST(VolumeZoneConfort, ProbeOfTheRealModel)
{
    Salle s(8, 6, 3);
    s.source->defaut.ltAvecEffet = 4;
    s.source->defaut.ltSansEffet = 3.5;
    s.Place({-2, -1, 1.5}, {0, 0, -1}, 2, 600, 600);
    Zone(s.g, {0, 0, (1.8 - 3) / 2}, 7, 5, 1.8);
    TSondeVrGraphique sonde(s.g, 2);
    EXPECT_DOUBLE_EQ(sonde.VolumeZone(), 7 * 5 * 1.8);
    // Probing changes the model: every terminal takes the new Vt, the probe's season becomes the
    // current one and the jets are recomputed. The volumes read afterwards must therefore give
    // exactly the same share, in per cent.
    const double ratio = sonde.RatioPourVt(0.7);
    for (const TGraphiqueUnite* u : s.g.local->Unites)
        EXPECT_DOUBLE_EQ(u->hypotheses.pVT, 0.7);
    EXPECT_EQ(s.g.CurrentSaison, 2);
    double vj = 0, vz = 0;
    CalculeVolumeJetsInsideZoneDoccupation(s.g, vj, vz);
    EXPECT_DOUBLE_EQ(ratio, vj / vz * 100);
    EXPECT_FALSE(sonde.CaDepasse());
    // A throw beyond 3 × (8 + 3) overshoots; one of exactly that length does not.
    s.g.local->Unites.Items(0)->Jets.Items(0)->LtMax = 33.0;
    EXPECT_FALSE(sonde.CaDepasse());
    s.g.local->Unites.Items(0)->Jets.Items(0)->LtMax = 33.001;
    EXPECT_TRUE(sonde.CaDepasse());
    // Brings the throw back under the limit so that only the flag set next, on a different jet,
    // can cause the overshoot. One such jet is enough.
    s.g.local->Unites.Items(0)->Jets.Items(0)->LtMax = 1;
    s.g.local->Unites.Items(0)->Jets.Items(1)->CaDepasseDeBeaucoupDansLeSolOuDansLePlafond = true;
    EXPECT_TRUE(sonde.CaDepasse());
    // Margins larger than the room: no volume.
    Zone(s.g, {0, 0, 0}, -1, 5, 1.8);
    // A side of -1 would give -1 × 5 × 1.8 = -9; the probe answers 0 instead, which the search
    // treats as a zone without volume.
    EXPECT_EQ(sonde.VolumeZone(), 0.0);
}
