// Reshaping a core after a collision (smoothing, or a sheet spread along a face) and the outlines
// of bowl jets with their collisions against the nearest faces of boxes.

#include "airflow/GraphiqueInterne.h"
#include "airflow/TBezier.h"

#include "model/uf_utilit_geometrie.h"
#include "platform/NumberRoutines.h"

#include <algorithm>
#include <cmath>

// Replaces the end of the core by a smoothed curve. Centres from section s to the one before last
// become control points in a vertical plane, the old sections are deleted, and new ones are made
// along the curve with radii running from those of section s to those of the last. The envelope is
// not updated here.
void TGraphiqueJet::LisseLame(int i)
{
    const int n = ames.Count();
    const TNormale3D V = isJetVerticalDevoyed ? NormaleJetVerticalDevoyed : Normale;
    // Smoothing starts a fifth of the core before the collision, to round the bend on both sides:
    // n = 50 and i = 30 give s = 20. Section 1 is never replaced, as it fixes the origin, so s is
    // at least 2.
    int s = std::max(1, i - static_cast<int>(std::trunc(n * 20.0 / 100)));
    if (s == 1)
        s = 2;
    const int m = n - s;
    // Too few control points for a curve; the core stays as the collision left it.
    if (m <= 3)
        return;

    const TGraphiqueAme& debut = Ame(s);
    const TGraphiqueAme& fin = Ame(n);
    // Values are copied because `debut` and `fin` refer to sections deleted below.
    const double h0 = debut.RayonH, v0 = debut.RayonV, x0 = debut.RayonX, y0 = debut.RayonY;
    const double h1 = fin.RayonH, v1 = fin.RayonV, x1 = fin.RayonX, y1 = fin.RayonY;
    double L = 0;
    for (int k = s + 1; k <= n; ++k)
        L += Distance3D(Ame(k - 1).centre, Ame(k).centre);
    const TMyPoint3D C0 = debut.centre;
    const double X1 = Ame(1).centre.X;
    const double Y1 = Ame(1).centre.Y;
    // The weights pick the horizontal axis of the jet: for V along X, ax is 1 and ay is 0. They do
    // so cleanly when V lies along X or Y.
    const double ax = std::fabs(V.X);
    const double ay = std::fabs(V.Y);

    TBezier bezier;
    bezier.nbP = m;
    for (int k = s; k <= n - 1; ++k) {
        const TMyPoint3D& c = Ame(k).centre;
        // Each centre is reduced to its position along the jet and its height. The sideways
        // coordinate is dropped and rebuilt from section 1 further down.
        bezier.P.push_back({ax * c.X + ay * c.Y, c.Z, 0});
        bezier.TabDyChaussette.push_back(Ame(k).DyChaussette);
    }
    // Must come after the reading of the lengths, radii and control points, and before the new
    // sections are added at the end.
    SupprimeAmesDepuis(s);
    bezier.CalculeCourbeLissee();

    const int lissage = bezier.NombreLissage;
    const double tanBuse = std::tan(Rad(AngleBuseHorizontalDeg));
    double longueur = 0;
    TMyPoint3D prec = C0;
    for (int t = 0; t < bezier.nbB; ++t) {
        const TMyPoint3D& b = bezier.B[static_cast<size_t>(t)];
        std::unique_ptr<TGraphiqueAme> a = NouvelleAme();
        // Back to 3D: for a jet along X this gives (b.X, Y1, b.Y), the height having travelled in
        // the Y of the curve point.
        TMyPoint3D c{ay * X1 + ax * b.X, ax * Y1 + ay * b.X, b.Y};
        // Restores the sideways drift due to the nozzle angle, in proportion to the distance from
        // section 1. For V = (1, 0), an angle of 10 degrees and a distance of 2, the first line
        // adds nothing and the second lowers Y by about 0.35.
        c.X += tanBuse * V.Y * std::fabs(c.Y - Y1);
        c.Y -= tanBuse * V.X * std::fabs(c.X - X1);
        a->centre = c;
        longueur += Distance3D(prec, c);
        prec = c;
        // Share of the old length covered so far. The curve need not be as long as the old core,
        // so it may not end exactly at 1. A core of no length keeps the starting radii.
        const double f = L > 1e-6 ? longueur / L : 0.0;
        a->RayonH = h0 + (h1 - h0) * f;
        a->RayonV = v0 + (v1 - v0) * f;
        a->RayonX = x0 + (x1 - x0) * f;
        a->RayonY = y0 + (y1 - y0) * f;
        // j is the control point the step belongs to and q its rank after it, both from 1: with
        // lissage = 5, t = 7 gives j = 2 and q = 3.
        const int j = t / lissage + 1;
        const int q = t % lissage + 1;
        if (j <= m) {
            const double dyj = bezier.TabDyChaussette[static_cast<size_t>(j - 1)];
            a->DyChaussette = dyj;
            // Moves towards the next control point's value; for lissage = 5 and q = 3 it adds 2/6
            // of the difference. The last control point has no next one and keeps its own value.
            if (j < m)
                a->DyChaussette +=
                    (q - 1) * (bezier.TabDyChaussette[static_cast<size_t>(j)] - dyj) / (lissage + 1);
        }
        a->DxChaussette = 0;
        ames.Add(std::move(a));
    }
}

// Turns the length a vertical jet still had to travel when it was stopped into extra width near
// the face. The end of the core is first cut more finely, so that the widening makes a smooth
// flare, then RayonX and RayonY grow. It expects the core to end on the face, as
// GereCollisionsAvecInterditsSelonAxeZ leaves it.
void TGraphiqueJet::LameSecraseAuSolOuAuPlafond(int i)
{
    const int n = ames.Count();
    if (n < 3 || i < 1 || i > n)
        return;
    const double W = 2 * Ame(i).LL;
    // Length left to the jet at the face. With LtMax = 5 and a face 3 away from the start, 2
    // remain to be spread; with nothing left the core is not changed.
    const double rem = LtMax - Distance3D(Ame(1).centre, Ame(n).centre);
    if (rem <= 0)
        return;
    const TMyPoint3D fin = Ame(n).centre;
    // The flare zone reaches W back from the face. If the section before last is already farther,
    // there is nothing to refine.
    if (Distance3D(Ame(n - 1).centre, fin) > W)
        return;
    int k = n - 1;
    // Walks back to the first section of the unbroken run lying within W of the end, without going
    // below section 2.
    while (k - 1 >= 2 && Distance3D(Ame(k - 1).centre, fin) <= W)
        --k;

    // Ten sections between each pair from k to the last, the later ones first so that the indices
    // of the earlier pairs hold.
    for (int p = n - 1; p >= k; --p) {
        const TGraphiqueAme& a = Ame(p);
        const TGraphiqueAme& b = Ame(p + 1);
        std::vector<std::unique_ptr<TGraphiqueAme>> nouvelles;
        for (int t = 1; t <= 10; ++t) {
            // Ten new sections cut the gap into eleven equal steps. The radii and the height are
            // interpolated; the rest, X and Y included, comes from section p.
            const double f = t / 11.0;
            std::unique_ptr<TGraphiqueAme> c = NouvelleAme();
            c->CopyFrom(a);
            c->RayonX = a.RayonX + (b.RayonX - a.RayonX) * f;
            c->RayonY = a.RayonY + (b.RayonY - a.RayonY) * f;
            c->centre.Z = a.centre.Z + (b.centre.Z - a.centre.Z) * f;
            nouvelles.push_back(std::move(c));
        }
        // Inserting at one same position from the tenth to the first leaves them in rising order
        // after section p.
        for (int t = 9; t >= 0; --t)
            ames.Insert(p, std::move(nouvelles[static_cast<size_t>(t)]));
    }

    // k still points at the same section, since the insertions were made after it. The count has
    // changed, so it is read again.
    const TMyPoint3D ck = Ame(k).centre;
    const double D = Distance3D(ck, Ame(ames.Count()).centre);
    // Avoids dividing by zero when the flare zone has no length.
    if (IsZeroEps(D))
        return;
    for (int r = k; r <= ames.Count(); ++r) {
        TGraphiqueAme& a = Ame(r);
        const double x = Distance3D(a.centre, ck) / D;
        // x runs from 0 at the start of the flare to 1 at the face. The cubic is close to 0 at
        // first, about 0.07 halfway and 1.10 at the end, so with rem = 2 the last radii grow by
        // about 2.2 and those at the start hardly move.
        const double g = -0.002706 + 0.431425 * x - 1.843374 * x * x + 2.517683 * x * x * x;
        a.RayonX += g * rem;
        a.RayonY += g * rem;
    }
}

// Turns each section into two horizontal rings: its points nearest to 90 and 270 degrees are
// rotated about the vertical through the unit. cercleRotated must be filled beforehand, as its
// size is not checked here.
void TGraphiqueJet::CalculeBol()
{
    const int N = Qualite().NbPointsParCercle;
    int i90 = 1;
    int i270 = 1;
    double e90 = 1e300;
    double e270 = 1e300;
    for (int j = 1; j <= N; ++j) {
        // With N = 36 the step is 10 degrees, so i90 is 10 and i270 is 28. When N does not fall on
        // these angles the closest point is taken, the first one on a tie.
        const double a = (j - 1) * 360.0 / N;
        if (std::fabs(a - 90) < e90) {
            e90 = std::fabs(a - 90);
            i90 = j;
        }
        if (std::fabs(a - 270) < e270) {
            e270 = std::fabs(a - 270);
            i270 = j;
        }
    }
    const TMyPoint3D& O = pereUnite->centre;
    for (TGraphiqueAme* a : ames) {
        // One extra place, because points are numbered from 1.
        a->BolSuperieur.assign(static_cast<size_t>(N) + 1, TGraphiquePoint{});
        a->BolInferieur.assign(static_cast<size_t>(N) + 1, TGraphiquePoint{});
        const TMyPoint3D P = a->cercleRotated[static_cast<size_t>(i90)].Coord;
        const TMyPoint3D Q = a->cercleRotated[static_cast<size_t>(i270)].Coord;
        for (int k = 1; k <= N; ++k) {
            const double ang = (k - 1) * 360.0 / N;
            TMyPoint3D& s = a->BolSuperieur[static_cast<size_t>(k)].Coord;
            RotationPoint2D(O.X, O.Y, P.X, P.Y, ang, s.X, s.Y);
            s.Z = P.Z;
            TMyPoint3D& t = a->BolInferieur[static_cast<size_t>(k)].Coord;
            RotationPoint2D(O.X, O.Y, Q.X, Q.Y, ang, t.X, t.Y);
            t.Z = Q.Z;
        }
    }
}

// Starts again from 0 and keeps the largest height difference, up or down, between the envelope
// and the unit. CalculeNuageParticulesHalo uses it to set the depth of the cloud.
void TGraphiqueJet::UpdateVariableChuteTotaleBol()
{
    const int N = Qualite().NbPointsParCercle;
    const double z0 = pereUnite->CentreGraphique.Z;
    Lc_ChuteTotaleMax = 0;
    for (const TGraphiqueAme* a : ames)
        for (int j = 1; j <= N && j < static_cast<int>(a->cercleRotated.size()); ++j)
            Lc_ChuteTotaleMax = std::max(Lc_ChuteTotaleMax, std::fabs(a->cercleRotated[static_cast<size_t>(j)].Coord.Z - z0));
}

// Derives from the two rings the boxes, the speeds and the lighter rings used by the collision
// test. CalculeBol must have run on the current sections, otherwise the rings read here are empty
// or out of date.
void TGraphiqueJet::CalculeBolImpact()
{
    const int N = Qualite().NbPointsParCercle;
    const int NI = Qualite().NbPointsParCercleImpact;
    BoundBox = BoiteVide();
    for (const TGraphiqueAme* a : ames)
        for (int j = 1; j <= N; ++j) {
            ElargitBoite(BoundBox, a->BolSuperieur[static_cast<size_t>(j)].Coord);
            ElargitBoite(BoundBox, a->BolInferieur[static_cast<size_t>(j)].Coord);
        }
    BoundBoxZoneImpact = BoiteReduite80(BoundBox);
    double s = 0;
    const TGraphiqueAme* prec = nullptr;
    for (TGraphiqueAme* a : ames) {
        if (prec)
            s += Distance3D(prec->centre, a->centre);
        prec = a;
        a->BolImpactSuperieur.assign(static_cast<size_t>(NI) + 1, TGraphiquePoint{});
        a->BolImpactInferieur.assign(static_cast<size_t>(NI) + 1, TGraphiquePoint{});
        // Linear in the length s followed along the core: Vk at the start, vtJet at LtMax, and
        // halfway between them at half that length. LtMax must not be 0.
        a->VitesseMs = Vk + (vtJet - Vk) / LtMax * s;
        a->BoiteImpact = BoiteVide();
        for (int i = 1; i <= NI; ++i) {
            // Picks NI points spread evenly among the N of the ring: for N = 36 and NI = 12,
            // points 1, 4, 7 and so on. The result stays between 1 and N.
            const int m = static_cast<int>(std::trunc(1 + static_cast<double>(i - 1) * N / NI));
            const TMyPoint3D& S = a->BolSuperieur[static_cast<size_t>(m)].Coord;
            const TMyPoint3D& I = a->BolInferieur[static_cast<size_t>(m)].Coord;
            TMyPoint3D& hs = a->BolImpactSuperieur[static_cast<size_t>(i)].Coord;
            TMyPoint3D& hi = a->BolImpactInferieur[static_cast<size_t>(i)].Coord;
            // The impact rings are drawn in by a fifth of the thickness on each side: for heights
            // 2 and 3 they lie at 2.8 and 2.2, so a slight touch of the outer edge does not count.
            hs = {I.X + 0.8 * (S.X - I.X), I.Y + 0.8 * (S.Y - I.Y), I.Z + 0.8 * (S.Z - I.Z)};
            hi = {I.X + 0.2 * (S.X - I.X), I.Y + 0.2 * (S.Y - I.Y), I.Z + 0.2 * (S.Z - I.Z)};
            ElargitBoite(a->BoiteImpact, hs);
            ElargitBoite(a->BoiteImpact, hi);
        }
    }
}

// Fills in each zone the data that the bowl test and both bowl clips read: whether the unit lies
// inside it, then its face nearest the unit, with its distance, ends and number. It has to run
// again when the unit or the zones change. The list is left sorted, nearest first.
void TGraphiqueJet::PrepareCollisionBol(TListeInterdits& pInterdits)
{
    for (TGraphiqueInterdit* z : pInterdits)
        z->Lc_IsFoireux = PointDansBoite3D(pereUnite->centre, z->GetBoundingBox());
    for (TGraphiqueInterdit* z : pInterdits)
        z->GetFaceLaPlusProcheDe(pereUnite->CentreGraphique, z->Lc_D, z->Lc_Pt, z->Lc_A1, z->Lc_A2,
                                 z->LC_surfaceCollision);
    TriParEchange(pInterdits, [](TGraphiqueInterdit* a, TGraphiqueInterdit* b) { return a->Lc_D < b->Lc_D; });
}

// Looks for the first section whose impact rings cut the nearest face of a zone, and folds the
// core from there. Zones holding the unit itself are passed over. iCollision stays at -1 when
// nothing is met.
bool TGraphiqueJet::GereCollisionBolAvecInterdits(TListeInterdits& pInterdits, int& iCollision)
{
    iCollision = -1;
    PrepareCollisionBol(pInterdits);
    const int NI = Qualite().NbPointsParCercleImpact;
    const int n = ames.Count();
    for (TGraphiqueInterdit* z : pInterdits) {
        if (z->Lc_IsFoireux)
            continue;
        // Faces 1 and 2 are normal to Y, so their width is read along X; the others along Y. As in
        // the side test, 0.15 or less is ignored.
        const double largeur = (z->LC_surfaceCollision == 1 || z->LC_surfaceCollision == 2)
                                   ? std::fabs(z->Lc_A1.X - z->Lc_A2.X)
                                   : std::fabs(z->Lc_A1.Y - z->Lc_A2.Y);
        if (largeur <= 0.15 || z->DimZ <= 0.15)
            continue;
        const TMyPoint3D Pa{z->Lc_A1.X, z->Lc_A1.Y, z->Zmax()};
        const TMyPoint3D Pb{z->Lc_A2.X, z->Lc_A2.Y, z->Zmax()};
        const TMyPoint3D Pc{z->Lc_A1.X, z->Lc_A1.Y, z->Zmin()};
        const TMyPoint3D Pd{z->Lc_A2.X, z->Lc_A2.Y, z->Zmin()};
        auto croise = [&](const TMyPoint3D& p0, const TMyPoint3D& p1) {
            TMyPoint3D I;
            return IntersectionSegmentTriangle3D(p0, p1, Pa, Pc, Pb, I) == 1 ||
                   IntersectionSegmentTriangle3D(p0, p1, Pc, Pd, Pb, I) == 1;
        };
        // Just the segments around each ring are tried, not those joining one section to the next.
        // Section 1 is left out because the fold needs a section before it.
        for (int k = 2; k <= n; ++k) {
            const TGraphiqueAme& a = Ame(k);
            bool touche = false;
            for (int j = 1; j <= NI && !touche; ++j) {
                const size_t sj = static_cast<size_t>(j);
                const size_t sj1 = static_cast<size_t>(j == NI ? 1 : j + 1);
                touche = croise(a.BolImpactSuperieur[sj].Coord, a.BolImpactSuperieur[sj1].Coord) ||
                         croise(a.BolImpactInferieur[sj].Coord, a.BolImpactInferieur[sj1].Coord);
            }
            if (touche) {
                DevieDepuis(k, iCollision);
                return true;
            }
        }
    }
    return false;
}

// Pushes the envelope and both rings out through the face chosen by PrepareCollisionBol, which
// must have run on this list. Face 1 is the Ymax side, 2 Ymin, 3 Xmin and 4 Xmax: for face 1 with
// Ymax = 4, a point at Y = 3.5 goes to 4. Centres are not moved.
void TGraphiqueJet::ClipJetBolSuiteACollisionAvecInterdit(const TListeInterdits& pInterdits)
{
    for (const TGraphiqueInterdit* z : pInterdits) {
        auto clip = [z](TMyPoint3D& p) {
            switch (z->LC_surfaceCollision) {
            case 1:
                if (p.Y < z->Ymax())
                    p.Y = z->Ymax();
                break;
            case 2:
                if (p.Y > z->Ymin())
                    p.Y = z->Ymin();
                break;
            case 3:
                if (p.X > z->Xmin())
                    p.X = z->Xmin();
                break;
            case 4:
                if (p.X < z->Xmax())
                    p.X = z->Xmax();
                break;
            default:
                break;
            }
        };
        for (TGraphiqueAme* a : ames)
            for (TTabPoints* tab : {&a->cercleRotated, &a->BolSuperieur, &a->BolInferieur})
                for (size_t j = 1; j < tab->size(); ++j)
                    clip((*tab)[j].Coord);
    }
}

// ---- Halo ------------------------------------------------------------------------------------------------

void TGraphiqueJet::CalculeNuageParticulesHalo()
{
    // Scatters particles around and below the bowl, each at a random angle, on one of two radii
    // and at a random depth. BoundBox and Lc_ChuteTotaleMax must be up to date, as they set the
    // height of the cloud.
    TGraphique& g = *pereUnite->pereGraphique;
    const int N = Qualite().NbParticulesHalo;
    const double Lt = LtMax;
    const TMyPoint3D& G = pereUnite->CentreGraphique;
    const double Zb = BoundBox.Zmin;
    const double Zref = G.Z - 4.5 * Lc_ChuteTotaleMax;
    const double span = std::fabs(Zb - Zref);
    TTabPoints& halo = Nuage->Halo;
    halo.assign(static_cast<size_t>(N) + 1, TGraphiquePoint{});
    const double dxy = std::fabs(pereUnite->centre.X - DebutGraphique.X);
    const double rA = 1.3 * Lt + dxy;
    const double rB = 2.3 * Lt + dxy;
    for (int i = 1; i <= N; ++i) {
        const double t = static_cast<double>(N - i) / N;
        // t goes from nearly 1 for the first particle to 0 for the last, and gf from about 1.02 to
        // 0.55, so the first ones may fall nearly twice as deep.
        const double gf = 0.5506 - 0.5036 * t + 0.9712 * t * t;
        // The draw picks the outer or the inner radius, then a small random shift blurs the
        // circle.
        double r = g.Random(100) < 50 ? rB : rA;
        r += g.Random(100) * 0.002;
        const int a = g.Random(360);
        // A bowl without depth (or a damaged one) puts the particles at its bottom.
        const double profondeur = std::nearbyint(span * gf * 1000);
        // Written as a negation so that a NaN also gives 0. The upper cap keeps the conversion
        // within the range of int.
        const int borne = !(profondeur > 0) ? 0 : profondeur > 2e9 ? 2000000000 : static_cast<int>(profondeur);
        const int e = g.Random(borne);
        TGraphiquePoint& p = halo[static_cast<size_t>(i)];
        p.Coord = {G.X + std::cos(Rad(a)) * r, G.Y + std::sin(Rad(a)) * r, Zb - e / 1000.0};
        p.TempDeg = a;
    }
    // Keeps the unrotated cloud, from which AssignNuageHaloBrutToHaloWithRotationZ starts.
    Nuage->AssignHaloToHaloBrut();
}

// Starts from the raw cloud on each call, so the angle is counted from the original position and
// does not add up from call to call. It also undoes any clipping of Halo, which must then be done
// again. Without a raw cloud, Halo ends up empty.
void TGraphiqueJet::AssignNuageHaloBrutToHaloWithRotationZ(double pAngleDeg)
{
    TTabPoints& halo = Nuage->Halo;
    const TTabPoints& brut = Nuage->HaloBrut;
    halo.clear();
    if (brut.empty())
        return;
    halo = brut;
    const TMyPoint3D& c = pereUnite->centre;
    for (size_t i = 1; i < halo.size(); ++i)
        RotationPoint2D(c.X, c.Y, brut[i].Coord.X, brut[i].Coord.Y, pAngleDeg, halo[i].Coord.X, halo[i].Coord.Y);
}

// Clamps the displayed cloud to the room and leaves HaloBrut as it is, so a later rotation starts
// from unclamped points.
void TGraphiqueJet::SetZoneClippingNuage()
{
    const TGraphiqueLocal& l = *pereLocal;
    TTabPoints& halo = Nuage->Halo;
    for (size_t i = 1; i < halo.size(); ++i) {
        TMyPoint3D& p = halo[i].Coord;
        p.X = std::clamp(p.X, l.Left(), l.Right());
        p.Y = std::clamp(p.Y, l.front(), l.back());
        p.Z = std::clamp(p.Z, l.Bottom(), l.Top());
    }
}

// Applies to the cloud the same face rule as ClipJetBolSuiteACollisionAvecInterdit, and likewise
// needs the face numbers set by PrepareCollisionBol. A number outside 1 to 4 leaves the cloud
// alone.
void TGraphiqueJet::ClipNuageSuiteACollisionAvecInterdit(const TListeInterdits& pInterdits)
{
    TTabPoints& halo = Nuage->Halo;
    for (const TGraphiqueInterdit* z : pInterdits) {
        const int face = z->LC_surfaceCollision;
        if (face < 1 || face > 4)
            continue;
        for (size_t i = 1; i < halo.size(); ++i) {
            TMyPoint3D& p = halo[i].Coord;
            if (face == 1 && p.Y < z->Ymax())
                p.Y = z->Ymax();
            else if (face == 2 && p.Y > z->Ymin())
                p.Y = z->Ymin();
            else if (face == 3 && p.X > z->Xmin())
                p.X = z->Xmin();
            else if (face == 4 && p.X < z->Xmax())
                p.X = z->Xmax();
        }
    }
}
