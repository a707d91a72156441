// Jet core and envelope: throw, velocity and area from the catalogue, the sections along the core,
// the circles around them, their turned copies, the impact rings and the temperatures.

#include "airflow/GraphiqueInterne.h"

#include "model/uf_utilit_geometrie.h"
#include "platform/NumberRoutines.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

namespace {

// Half-angle of the spread by the vertical blades' setting; an unknown setting spreads as the
// straight blades do.
double DemiAngleAilettes(int code)
{
    switch (code) {
    case 1:
        return 18.0;
    case 2:
        return 30.0;
    default:
        return 10.0;
    }
}

} // namespace

// Only the unit may be null here, and vtJet then stays at 0. The computing methods dereference
// both parents without a test.
TGraphiqueJet::TGraphiqueJet(TGraphiqueLocal* pPereLocal, TGraphiqueUnite* pPereUnite)
    : pereUnite(pPereUnite), pereLocal(pPereLocal), Nuage(std::make_unique<TGraphiqueNuage>())
{
    vtJet = pPereUnite ? pPereUnite->hypotheses.pVT : 0.0;
}

TGraphiqueJet::~TGraphiqueJet() = default;

// Each pass asks again for the counts of sections and points. The rings are sized by
// CalculeCercles and indexed by the later passes, so the quality must not change between them.
const TQualiteGraphique& TGraphiqueJet::Qualite() const
{
    return pereUnite->pereGraphique->QualiteEnCours();
}

// Takes a section from the reserve before allocating a new one, since each recomputation discards
// and rebuilds them all. Reinitialise is needed because a reserved section still holds the rings
// and radii of its former use.
std::unique_ptr<TGraphiqueAme> TGraphiqueJet::NouvelleAme()
{
    if (FReserve.empty())
        return std::make_unique<TGraphiqueAme>();
    std::unique_ptr<TGraphiqueAme> a = std::move(FReserve.back());
    FReserve.pop_back();
    a->Reinitialise();
    return a;
}

// Sections are numbered from 1 while ExtractAt counts from 0. With 5 sections and i = 3, indexes
// 4, 3 and 2 go to the reserve and sections 1 and 2 stay. The floor of 1 ends the loop on an empty
// list, which an i of 0 or less would not.
void TGraphiqueJet::SupprimeAmesDepuis(int i)
{
    while (ames.Count() >= std::max(i, 1))
        FReserve.push_back(ames.ExtractAt(ames.Count() - 1));
}

void TGraphiqueJet::SupprimeAme(int i)
{
    FReserve.push_back(ames.ExtractAt(i - 1));
}

// The outputs are zeroed first, so values from an earlier lookup don't survive in them when the
// source writes nothing. The jet itself is passed, so what the caller has set on the jet and its
// unit beforehand can count in the answer.
bool TGraphiqueJet::GetLtAkVk(double& pLt, double& pAk, double& pvK)
{
    pLt = pAk = pvK = 0.0;
    return pereUnite->pereGraphique->Source().GetLtAkVk(*this, pLt, pAk, pvK);
}

// Recomputes the jet from scratch: clears the last result, reads the article, looks up throw and
// velocity, then builds sections and envelope. Each early return comes after the clearing, so a
// failed lookup leaves a jet with no sections rather than old ones.
void TGraphiqueJet::CalculeAme()
{
    TGraphiqueUnite& u = *pereUnite;
    TGraphiqueLocal& l = *pereLocal;
    isDevoyed = false;
    // A vertical jet turned by another jet is turned again only by this computation's pairs: a
    // turn left from the previous computation would change this one.
    isJetVerticalDevoyed = false;
    NormaleJetVerticalDevoyed = {0, 0, 0};
    SupprimeAmesDepuis(1);
    // The box starts inside out, minimum above maximum, so that the first point added sets both
    // bounds on each axis.
    BoundBox = {1e7, -1e7, 1e7, -1e7, 1e7, -1e7};
    BoundBoxZoneImpact = BoundBox;
    Lc_ChuteTotaleMax = 0.0;
    Nuage->Halo.clear();
    Nuage->HaloBrut.clear();

    TArticleJet a;
    if (!u.pereGraphique->Source().Article(u, a))
        return;
    u.K_TMA = a.K_TMA;
    u.K_TMB = a.K_TMB;
    u.K_TMC = a.K_TMC;
    u.isLineaire = a.isLineaire;
    u.isCombined = a.isCombined;
    KAutreVtAvecEffetPlafond = a.KAutreVtAvecEffetPlafond;
    KAutreVtSansEffetPlafond = a.KAutreVtSansEffetPlafond;

    // The angles are copied afresh from the hypotheses before the article's deflection is added,
    // so repeated computations don't pile up deflections.
    AngleBuseVerticalDeg = u.hypotheses.pAngleBuseVerticalDeg;
    AngleBuseHorizontalDeg = u.hypotheses.pAngleBuseHorizontalDeg;
    if (IsHorizontal())
        AngleBuseVerticalDeg += a.AngleDeflexionHorizontalDeg;
    else if (IsVertical())
        AngleBuseHorizontalDeg += a.AngleDeflexionHorizontalDeg;

    double lt = 0;
    double ak = 0;
    double vk = 0;
    // The lookup runs three times with this flag changed in between: on, to keep the throw with
    // wall effect; off, to get the velocity that decides whether the effect applies; then with the
    // decided value for the final figures. The order matters, as each call overwrites lt, ak and
    // vk.
    u.hypotheses.pIsEffetParoi = true;
    GetLtAkVk(lt, ak, vk);
    LtMaxWithEffetParoi = lt;
    u.hypotheses.pIsEffetParoi = false;
    const bool trouve = GetLtAkVk(lt, ak, vk);
    Vk = vk;
    bool effet = false;
    // A jet clings to a surface only if the lookup succeeded and its velocity is above 2.
    // Horizontal jets are tested against ceiling and floor, vertical ones against the four walls.
    if (trouve && Vk > 2) {
        if (IsHorizontal())
            effet = u.IsEffetPlafond() || u.IsEffetSol();
        else if (IsVertical())
            effet = u.IsEffetMurLeft() || u.IsEffetMurRight() || u.IsEffetMurFront() || u.IsEffetMurBack();
    }
    u.hypotheses.pIsEffetParoi = effet;

    if (!GetLtAkVk(LtMax, Ak, Vk))
        return;
    // A throw with the wall effect that is no length (zero, or below zero or NaN from a line outside
    // its range) would make the drop NaN: the throw without it stands in.
    if (IsZeroEps(LtMaxWithEffetParoi) || !(LtMaxWithEffetParoi > 0) || !std::isfinite(LtMaxWithEffetParoi))
        LtMaxWithEffetParoi = LtMax;
    // The coefficient depends on supply minus ambient temperature and is kept for either
    // direction, but it scales only the throw of vertical jets. LtMaxWithEffetParoi is left
    // unscaled.
    VkLt = u.pereGraphique->Source().CoefficientLtDeltaT(u, l.GetTemperatureSoufflage() - l.GetTemperatureAmbiante());
    if (IsVertical())
        LtMax *= VkLt;

    // A throw or a velocity of zero or less (a line outside its range, a damaged base) would divide
    // by zero along the core: such a jet has no sections.
    if (!(LtMax > 0) || !(Vk > 0) || !std::isfinite(LtMax) || !std::isfinite(Vk))
        return;

    AjouteAmeStandard();
    CalculeEnveloppeAutourDeLAme();
}

// Coefficients of a cubic that rises in an S from about 0 to 1: it gives about 0.5 at x = 0.5 and
// 0.997 at x = 1. AjouteAmeStandard uses it to ease the core towards its offset.
void TGraphiqueJet::GetCoefSinusoidale(double& a0, double& a1, double& a2, double& a3)
{
    a0 = 0.00248674973929042;
    a1 = -0.116591005002135;
    a2 = 3.33489459995076;
    a3 = -2.22333561818755;
}

// The result has the sign of DTC, and the horizontal core subtracts it from the height, so a
// positive value lowers the jet. With Lt = 10, Vk = 2 and DTC = 8 it gives about 3.49. Vk must not
// be zero, which CalculeAme checks before building the core.
double TGraphiqueJet::GetLdt(double Lt, double Vk, double DTC)
{
    return std::pow(Lt, 1.2) * 0.055 / Vk * DTC;
}

double TGraphiqueJet::GetLds(double Lt)
{
    return 0.12 * Lt;
}

// The horizontal envelope passes the distance of the current section as Lt, not the full throw, so
// the correction grows along the jet: 0.9 at a distance of 4. It is subtracted from the drop and
// so lifts the core.
double TGraphiqueJet::GetCorrectionChute(double Lt, double DTC, int pDeflexionHFixe, int pDeflexionHReglable)
{
    if (DTC <= 0 || (pDeflexionHFixe == 1 && pDeflexionHReglable == 1))
        return 0.0;
    return 0.225 * Lt;
}

namespace {

// The temperature along a jet, with what does not depend on the distance worked out once (the
// envelope asks for it at every point).
struct TemperatureLeLongDuJet
{
    double amb, souf, dT, akA, l0, kB, kC, vt;

    TemperatureLeLongDuJet(const TGraphiqueJet& j)
    {
        const TGraphiqueUnite& u = *j.pereUnite;
        amb = j.pereLocal->GetTemperatureAmbiante();
        souf = j.pereLocal->GetTemperatureSoufflage();
        dT = souf - amb;
        akA = std::pow(j.Ak, u.K_TMA);
        // Distance where the near zone ends. When kB is 1, kC * akA / x equals 0.9 exactly there.
        l0 = akA * u.K_TMC / 0.9;
        kB = u.K_TMB;
        kC = u.K_TMC;
        vt = u.hypotheses.pVT;
    }
    // RapportPuissances without the flag, with Ak^kA already taken.
    double R(double x) const
    {
        if (x <= 0.01)
            return 0.0;
        // x^1 is x exactly; pow costs most of the envelope's temperatures.
        const double r = kC * akA / (kB == 1.0 ? x : std::pow(x, kB));
        return 2.0 * vt * r;
    }
    // Linear from the supply temperature up to l0, then decaying towards ambient, both parts
    // meeting at l0. With supply 14, ambient 24, vt = 0.25, kB = 1 and l0 = 2, R(2) is 0.45,
    // giving 19.5 at 2, 16.75 at 1 and 21.75 at 4.
    double operator()(double L) const
    {
        if (IsZeroEps(dT))
            return souf;
        if (L >= l0)
            return amb + R(L) * dT;
        if (l0 <= 0.02)
            return souf;
        return souf + (amb + R(l0) * dT - souf) * L / l0;
    }
};

} // namespace

// Builds the whole helper for a single distance. A loop over many points should keep one helper,
// as CalculeTemperatureSurEnveloppe does.
double TGraphiqueJet::GetTemperatureAUneDIstance(double L) const
{
    return TemperatureLeLongDuJet(*this)(L);
}

// Works out the offsets of a horizontal section at distance d. Ldt adds the tilt of the nozzle and
// unit, which is linear in d, to a parabola, then takes off the correction, which applies only
// where the jet is still colder than the room. A negative Ldt means the core rises.
void TGraphiqueJet::CalculeIndicateursEnveloppeHorizontale(double d, double CoefA, double& Ldt, double& Lds,
                                                           double& LL, double& DBuseV, double& DBuseH)
{
    const TGraphiqueUnite& u = *pereUnite;
    const double A = -AngleBuseVerticalDeg + std::fabs(Normale.Y) * u.rotationDeg.Y +
                     std::fabs(Normale.X) * u.rotationDeg.X;
    DBuseV = std::sin(Rad(A)) * d;
    DBuseH = std::sin(Rad(-AngleBuseHorizontalDeg)) * d;
    const double T = GetTemperatureAUneDIstance(d);
    const double dT = pereLocal->GetTemperatureAmbiante() - T;
    Ldt = DBuseV + CoefA * d * d -
          GetCorrectionChute(d, dT, u.hypotheses.pDeflexionHFixe, u.hypotheses.pDeflexionHReglable);
    Lds = GetLds(d);
    LL = std::sin(Rad(DemiAngleAilettes(u.hypotheses.pDeflexionAilettesVert))) * d;
}

// Builds the sections from the outlet to the throw. It divides by LtMax and relies on CalculeAme
// having refused a zero or non-finite throw or velocity.
void TGraphiqueJet::AjouteAmeStandard()
{
    const TGraphiqueUnite& u = *pereUnite;
    const TGraphiqueLocal& l = *pereLocal;
    const double Lt = LtMax;
    const double sX = u.bound.Xmax - u.bound.Xmin;
    const double sY = u.bound.Ymax - u.bound.Ymin;
    const double sZ = u.bound.Zmax - u.bound.Zmin;
    const int nbSections = Qualite().NbSectionsParJet;
    // About 70% of the sections cover the first 0.9 of the throw and the rest crowd into the last
    // tenth, where the end rounds off. With 25 sections, Na = 17 and Nb = 8: section 17 falls at
    // 0.9 Lt and section 25 at Lt.
    const int Na = static_cast<int>(std::trunc(0.7 * nbSections));
    const int Nb = nbSections - Na;
    // Distance up to which a jet held by the ceiling or floor stays flat against it: with pVT =
    // 0.25, it is 75% of the throw.
    const double LPlat = (40 * u.hypotheses.pVT + 65) / 100 * Lt;
    const double DTc = u.DTc();
    const double Ldt0 = GetLdt(LtMaxWithEffetParoi, Vk, DTc);
    // Chosen so that the parabola CoefA * d * d reaches the full drop Ldt0 exactly at d = Lt.
    const double CoefA = IsZeroEps(Lt) ? 0.0 : Ldt0 / (Lt * Lt);
    double a0 = 0;
    double a1 = 0;
    double a2 = 0;
    double a3 = 0;
    GetCoefSinusoidale(a0, a1, a2, a3);
    // Share of the offset reached within the first quarter of the throw. Zero is returned
    // explicitly at the outlet because a0 is not quite zero and would shift the first section.
    auto f = [&](double d) {
        const double x = d / (0.25 * Lt);
        if (IsZeroEps(x))
            return 0.0;
        return a0 + a1 * x + a2 * x * x + a3 * x * x * x;
    };
    const TMyPoint3D& G = DebutGraphique;
    const bool vertical = IsVertical();
    const bool horizontal = IsHorizontal();
    if (!vertical && !horizontal)
        return;

    // Declared outside the loop on purpose: once one section reaches the ceiling or floor, all the
    // following ones are treated as attached to it.
    bool flagPlafond = false;
    bool flagSol = false;
    double hX = 0;
    double hY = 0;
    double hH = 0;
    double hV = 0;
    double S = 0;
    double Rref = 0;
    double d = 0;
    for (int k = 1; k <= nbSections; ++k) {
        std::unique_ptr<TGraphiqueAme> ame = NouvelleAme();
        TGraphiqueAme& a = *ame;
        if (vertical) {
            const double LL = std::sin(Rad(10.0)) * d;
            double dx = 0;
            double dy = 0;
            // At a velocity of 2 or less the jet goes straight along its axis, without nozzle
            // angle or wall attraction.
            if (Vk > 2) {
                const double s = std::sin(Rad(AngleBuseHorizontalDeg)) * d;
                dx = std::sin(Rad(u.rotationDeg.Z)) * s;
                dy = std::cos(Rad(u.rotationDeg.Z)) * s;
                // Only one wall can win, in the order right, left, front, back, and it replaces
                // only the offset towards itself. If the unit has no wall effect, the deflected
                // point of this section is tested instead, so attachment can begin partway along.
                if (u.IsEffetMurRight())
                    dx = l.Right() - G.X;
                else if (u.IsEffetMurLeft())
                    dx = l.Left() - G.X;
                else if (u.IsEffetMurFront())
                    dy = l.front() - G.Y;
                else if (u.IsEffetMurBack())
                    dy = l.back() - G.Y;
                else {
                    const double X1 = G.X + dx;
                    const double Y1 = G.Y + dy;
                    if (u.IsXEffetMurRight(X1))
                        dx = l.Right() - G.X;
                    else if (u.IsXEffetMurLeft(X1))
                        dx = l.Left() - G.X;
                    else if (u.IsYEffetMurFront(Y1))
                        dy = l.front() - G.Y;
                    else if (u.IsYEffetMurBack(Y1))
                        dy = l.back() - G.Y;
                }
                // Without this easing the core would jump to the wall at once. With a wall 1 m
                // away, the section at 0.125 Lt is moved by about 0.5 m.
                if (d <= 0.25 * Lt) {
                    dx *= f(d);
                    dy *= f(d);
                }
            }
            a.centre = {G.X + dx, G.Y + dy, G.Z + Normale.Z * d};
            a.RayonX = sX / 2 + LL;
            a.RayonY = sY / 2 + LL;
            // A combined jet takes half of the outlet along its width axis. For an outlet 1.2
            // wide, the first radius is 0.6, the centre moves by 0.3 and the radius is halved to
            // 0.3. The shift is frozen at the first section, while the radius goes on widening.
            if (u.isCombined) {
                if (k == 1) {
                    hX = a.RayonX / 2;
                    hY = a.RayonY / 2;
                }
                a.centre.X += AxeLargeurForCombined.X * hX;
                a.centre.Y += AxeLargeurForCombined.Y * hY;
                if (std::fabs(std::fabs(AxeLargeurForCombined.X) - 1) < 0.001)
                    a.RayonX /= 2;
                else if (std::fabs(std::fabs(AxeLargeurForCombined.Y) - 1) < 0.001)
                    a.RayonY /= 2;
            }
            a.LL = LL;
            a.DxChaussette = 0;
            a.DyChaussette = 0;
            // Rounds off the last tenth as a quarter ellipse: c runs from 0 to 1 and the radius is
            // scaled by sin(acos(c)). At 0.95 Lt, c = 0.5 and 86.6% of the radius remains. The
            // range test covers a c pushed to 1 or past it by the summed steps, which closes the
            // end.
            if (d >= 0.9 * Lt) {
                const double c = (d - 0.9 * Lt) / (0.1 * Lt);
                const double ang = (c > -1 && c < 1) ? std::acos(c) : 0.0;
                a.DyChaussette = a.RayonY - std::sin(ang) * a.RayonY;
                a.DxChaussette = a.RayonX - std::sin(ang) * a.RayonX;
            }
        } else {
            double Ldt = 0;
            double Lds = 0;
            double LL = 0;
            double DBuseV = 0;
            double DBuseH = 0;
            CalculeIndicateursEnveloppeHorizontale(d, CoefA, Ldt, Lds, LL, DBuseV, DBuseH);
            if (!flagPlafond && !flagSol) {
                const double Zc = G.Z - Ldt;
                flagPlafond = u.IsEffetPlafond() || u.IsZEffetPlafond(Zc);
                flagSol = u.IsEffetSol() || u.IsZEffetSol(Zc);
            }
            if ((flagPlafond || flagSol) && Vk > 2) {
                // Offset that puts the core 0.2 below the ceiling or above the floor, counted
                // positive downwards. With the unit centre at 2.5 and the ceiling at 2.8, H is
                // -0.1, so the core rises by 0.1.
                const double H = flagPlafond ? u.centre.Z - l.Top() + 0.2 : u.centre.Z - l.Bottom() - 0.2;
                if (d <= 0.25 * Lt) {
                    Ldt = f(d) * H;
                } else if (d <= LPlat) {
                    Ldt = H;
                } else if (IsZeroEps(Ldt0) || (flagPlafond && DTc < 0) || (!flagPlafond && flagSol && DTc > 0)) {
                    // The jet stays on its surface to the end when there is no drop or when its
                    // temperature difference pushes it against that surface: upwards at the
                    // ceiling, downwards at the floor.
                    Ldt = H;
                } else {
                    const double x2 = (d - LPlat) / (Lt - LPlat);
                    // Squaring makes the core leave the surface with zero slope at LPlat, so there
                    // is no kink where the flat part ends.
                    const double q = IsZeroEps(x2) ? 0.0 : x2 * x2;
                    Ldt = H + q * (H + Ldt0);
                }
            }
            // The sideways offset follows the normal turned by a quarter turn in plan, and Ldt is
            // subtracted because it counts downwards.
            a.centre = {G.X + Normale.X * d - Normale.Y * DBuseH, G.Y + Normale.Y * d + Normale.X * DBuseH, G.Z - Ldt};
            a.RayonV = sZ / 2 + Lds;
            a.RayonH = std::fabs(sY / 2 * Normale.X) + LL + std::fabs(sX / 2 * Normale.Y);
            // The halves lie side by side when the width axis is level and one above the other
            // otherwise. As for vertical jets, the shift is taken once, at the first section.
            if (u.isCombined && u.formeJetDair != 2) {
                if (IsZeroMilli(AxeLargeurForCombined.Z)) {
                    if (k == 1)
                        hH = a.RayonH / 2;
                    a.centre.X += AxeLargeurForCombined.X * hH;
                    a.centre.Y += AxeLargeurForCombined.Y * hH;
                    a.RayonH /= 2;
                } else {
                    if (k == 1)
                        hV = a.RayonV / 2;
                    a.centre.Z += AxeLargeurForCombined.Z * hV;
                    a.RayonV /= 2;
                }
            }
            a.LL = LL;
            a.DyChaussette = 0;
            if (d < 0.9 * Lt) {
                S = Lt - 0.9 * Lt;
                // Rref keeps the vertical radius of the last section before the tail. The tail's
                // height then shrinks from that fixed value, not from a radius still growing with
                // distance.
                Rref = a.RayonV;
            } else {
                const double c = IsZeroEps(S) ? 0.0 : (d - 0.9 * Lt) / S;
                const double ang = (c > -1 && c < 1) ? std::acos(c) : 0.0;
                a.DyChaussette = a.RayonV - std::sin(ang) * Rref;
            }
        }
        ames.Add(std::move(ame));
        d += (k < Na) ? 0.9 * Lt / (Na - 1) : 0.1 * Lt / Nb;
    }
}

// The order is binding: the turned rings are copies of the plain ones, closing the end must follow
// the copying or it would be overwritten, and the impact rings and bounding box are read from the
// turned rings.
void TGraphiqueJet::CalculeEnveloppeAutourDeLAme()
{
    CalculeCercles();
    CalculeCerclesRotated();
    FermeLeBoutDeLaChaussette();
    if (isBol) {
        CalculeBol();
        UpdateVariableChuteTotaleBol();
        CalculeBolImpact();
    } else {
        CalculeCerclesImpact();
    }
    if (isHelicoidal)
        CalculeNuageParticulesHalo();
}

// Rings are indexed from 1 to N, with entry 0 left unused, like the sine and cosine tables. They
// lie flat for a vertical jet and upright across the normal for a horizontal one.
void TGraphiqueJet::CalculeCercles()
{
    const int N = Qualite().NbPointsParCercle;
    const bool vertical = IsVertical();
    const std::vector<double>& cosinus = pereUnite->pereGraphique->CosinusCercle();
    const std::vector<double>& sinus = pereUnite->pereGraphique->SinusCercle();
    for (TGraphiqueAme* a : ames) {
        a->cercle.assign(static_cast<size_t>(N) + 1, TGraphiquePoint{});
        const TMyPoint3D& c = a->centre;
        for (int j = 1; j <= N; ++j) {
            const double ct = cosinus[static_cast<size_t>(j)];
            const double st = sinus[static_cast<size_t>(j)];
            TMyPoint3D& p = a->cercle[static_cast<size_t>(j)].Coord;
            if (vertical) {
                p = {c.X + ct * (a->RayonX - a->DxChaussette), c.Y + st * (a->RayonY - a->DyChaussette), c.Z};
            } else {
                const double r = a->RayonH - a->DyChaussette;
                p = {c.X + Normale.Y * ct * r, c.Y + Normale.X * ct * r, c.Z + st * (a->RayonV - a->DyChaussette)};
            }
        }
    }
}

namespace {

// Rim point of the section at B, square to AB in the vertical plane of V, at distance R.
TMyPoint3D PointSurBord(const TMyPoint3D& A, const TMyPoint3D& B, const TNormale3D& V, double R)
{
    // The absolute components of V act as a switch for a normal along X or Y. Along X, the work is
    // done in the X-Z plane and Y is taken back unchanged from B.
    const double ax = std::fabs(V.X);
    const double ay = std::fabs(V.Y);
    const TMyPoint3D a{ax * A.X + ay * A.Y, A.Z, 0};
    const TMyPoint3D b{ax * B.X + ay * B.Y, B.Z, 0};
    const TMyPoint3D q = PointPerpendiculaire2D(b, a, R);
    return {ax * q.X + ay * B.X, ay * q.X + ax * B.Y, q.Y};
}

} // namespace

void TGraphiqueJet::CalculeCerclesRotated()
{
    const int N = Qualite().NbPointsParCercle;
    const int n = ames.Count();
    // The turn of RotationPoint2D, with the sine and cosine taken once per section.
    struct Tour
    {
        double c, s;
        explicit Tour(double angle) : c(std::cos(angle * std::numbers::pi / 180.0)), s(std::sin(angle * std::numbers::pi / 180.0)) {}
        void Applique(double cx, double cy, double x, double y, double& xr, double& yr) const
        {
            // A positive angle turns clockwise: at 90 degrees, the point (1, 0) goes to (0, -1)
            // around the origin.
            xr = cx + (x - cx) * c + (y - cy) * s;
            yr = cy + (y - cy) * c - (x - cx) * s;
        }
    };
    const Tour buse(AngleBuseHorizontalDeg);
    auto tourne = [&](TGraphiqueAme& a, const TNormale3D& V, double alpha) {
        const TMyPoint3D& c = a.centre;
        const double ax = std::fabs(V.X);
        const double ay = std::fabs(V.Y);
        const Tour tour(alpha);
        const bool selonX = IsZeroEps(V.Y);
        for (int j = 1; j <= N; ++j) {
            const TMyPoint3D& p = a.cercle[static_cast<size_t>(j)].Coord;
            double Xt = 0;
            double Yt = 0;
            double Zt = 0;
            if (selonX)
                tour.Applique(c.X, c.Z, p.X, p.Z, Xt, Zt);
            else
                tour.Applique(c.Y, c.Z, p.Y, p.Z, Yt, Zt);
            TMyPoint3D r{ax * Xt + ay * p.X, ay * Yt + ax * p.Y, Zt};
            // The nozzle's horizontal angle is applied after the tilt, around the vertical through
            // the section's centre, so it leaves Z unchanged.
            if (AngleBuseHorizontalDeg != 0) {
                double xr = 0;
                double yr = 0;
                buse.Applique(c.X, c.Y, r.X, r.Y, xr, yr);
                r.X = xr;
                r.Y = yr;
            }
            a.cercleRotated[static_cast<size_t>(j)].Coord = r;
        }
    };
    auto angle = [](const TGraphiqueAme& a, const TNormale3D& V) {
        const TMyPoint3D& c = a.centre;
        const double dz = a.PointSurEllipse.Z - c.Z;
        const double ds = std::fabs(V.X) * (a.PointSurEllipse.X - c.X) + std::fabs(V.Y) * (a.PointSurEllipse.Y - c.Y);
        return Deg(std::atan2(ds, dz));
    };

    // Every section first gets an unturned copy, so those skipped below still have a complete ring
    // to draw and measure.
    for (TGraphiqueAme* a : ames)
        a->cercleRotated = a->cercle;
    if (n == 0)
        return;

    if (IsVertical()) {
        // CalculeAme zeroes this normal, so a vertical jet keeps its flat rings until another jet
        // has turned it.
        const TNormale3D V = NormaleJetVerticalDevoyed;
        if (V.isNulle())
            return;
        for (int k = 2; k <= n; ++k) {
            TGraphiqueAme& prec = Ame(k - 1);
            TGraphiqueAme& a = Ame(k);
            // With no sideways move between the two centres there is no direction to tilt towards.
            // The negated test also skips NaN distances.
            if (!(Distance2D(prec.centre, a.centre) > 0.001))
                continue;
            const double R = std::fabs(V.X) * a.RayonX + std::fabs(V.Y) * a.RayonY;
            a.PointSurEllipse = PointSurBord(prec.centre, a.centre, V, R);
            // The angle is measured from the vertical, while these rings lie flat, hence the extra
            // quarter turn.
            tourne(a, V, angle(a, V) + 90);
        }
    } else if (IsHorizontal()) {
        const TNormale3D V = Normale;
        {
            // The first section has no predecessor to give a direction. Its rim point is set
            // straight below or above the centre according to the sign of the normal, which turns
            // the ring by 180 or 0 degrees and keeps it upright.
            TGraphiqueAme& a = Ame(1);
            a.PointSurEllipse = a.centre;
            a.PointSurEllipse.Z -= a.RayonV * (Normale.X + Normale.Y);
        }
        for (int k = 1; k < n; ++k)
            Ame(k + 1).PointSurEllipse = PointSurBord(Ame(k).centre, Ame(k + 1).centre, V, Ame(k).RayonV);
        for (TGraphiqueAme* a : ames)
            tourne(*a, V, angle(*a, V));
    }
}

// The tail reduction comes from the vertical radius, so a horizontal section of another width
// would still be open at the end. Collapsing the last ring onto its centre closes the envelope.
void TGraphiqueJet::FermeLeBoutDeLaChaussette()
{
    if (ames.IsEmpty())
        return;
    TGraphiqueAme& a = *ames.Last();
    const int N = Qualite().NbPointsParCercle;
    for (int j = 1; j <= N; ++j) {
        a.cercle[static_cast<size_t>(j)].Coord = a.centre;
        a.cercleRotated[static_cast<size_t>(j)].Coord = a.centre;
    }
}

namespace {

void Elargit(TRect3D& b, const TMyPoint3D& p)
{
    b.Xmin = std::min(b.Xmin, p.X);
    b.Xmax = std::max(b.Xmax, p.X);
    b.Ymin = std::min(b.Ymin, p.Y);
    b.Ymax = std::max(b.Ymax, p.Y);
    b.Zmin = std::min(b.Zmin, p.Z);
    b.Zmax = std::max(b.Zmax, p.Z);
}

} // namespace

void ElargitBoite(TRect3D& b, const TMyPoint3D& p)
{
    Elargit(b, p);
}

// Shrinks each axis around its own middle: 0 to 10 becomes 1 to 9. A box still inside out stays
// so.
TRect3D BoiteReduite80(const TRect3D& b)
{
    auto axe = [](double mn, double mx, double& rmin, double& rmax) {
        const double c = (mn + mx) / 2;
        const double h = (mx - mn) / 2 * 80 / 100;
        rmin = c - h;
        rmax = c + h;
    };
    TRect3D r;
    axe(b.Xmin, b.Xmax, r.Xmin, r.Xmax);
    axe(b.Ymin, b.Ymax, r.Ymin, r.Ymax);
    axe(b.Zmin, b.Zmax, r.Zmin, r.Zmax);
    return r;
}

void TGraphiqueJet::CalculeCerclesImpact()
{
    const int N = Qualite().NbPointsParCercle;
    const int NI = Qualite().NbPointsParCercleImpact;
    BoundBox = {1e7, -1e7, 1e7, -1e7, 1e7, -1e7};
    for (const TGraphiqueAme* a : ames)
        for (int j = 1; j <= N; ++j)
            Elargit(BoundBox, a->cercleRotated[static_cast<size_t>(j)].Coord);
    BoundBoxZoneImpact = BoiteReduite80(BoundBox);
    double s = 0;
    const TGraphiqueAme* prec = nullptr;
    for (TGraphiqueAme* a : ames) {
        if (prec)
            s += Distance3D(prec->centre, a->centre);
        prec = a;
        // Velocity falls linearly with the path along the centres, from Vk at the outlet to vtJet
        // at LtMax. With Vk = 3, vtJet = 0.25 and LtMax = 10, it is 1.9 after 4.
        a->VitesseMs = Vk + (vtJet - Vk) / LtMax * s;
        a->CercleImpact.assign(static_cast<size_t>(NI) + 1, TGraphiquePoint{});
        a->BoiteImpact = BoiteVide();
        for (int i = 1; i <= NI; ++i) {
            // Picks evenly spaced points of the full ring: with N = 36 and NI = 12, these are
            // points 1, 4, 7 and so on to 34. The index never exceeds N.
            const int m = static_cast<int>(std::trunc(1 + static_cast<double>(i - 1) * N / NI));
            const TMyPoint3D& p = a->cercleRotated[static_cast<size_t>(m)].Coord;
            const TMyPoint3D& c = a->centre;
            TMyPoint3D& q = a->CercleImpact[static_cast<size_t>(i)].Coord;
            q = {c.X + 0.8 * (p.X - c.X), c.Y + 0.8 * (p.Y - c.Y), c.Z + 0.8 * (p.Z - c.Z)};
            ElargitBoite(a->BoiteImpact, q);
        }
    }
}

// Must run after the rings are final. Each rim point's distance is that of its centre from the
// first centre plus that of the point from its counterpart on the first ring, so the two sides of
// a bend can differ.
void TGraphiqueJet::CalculeTemperatureSurEnveloppe()
{
    if (ames.IsEmpty())
        return;
    const int N = Qualite().NbPointsParCercle;
    const TGraphiqueAme& premiere = *ames.First();
    const TemperatureLeLongDuJet temperature(*this);
    for (TGraphiqueAme* a : ames) {
        const double d = Distance3D(a->centre, premiere.centre);
        for (int j = 1; j <= N && j < static_cast<int>(a->cercleRotated.size()); ++j) {
            const size_t sj = static_cast<size_t>(j);
            const double dj = j < static_cast<int>(premiere.cercleRotated.size())
                                  ? Distance3D(a->cercleRotated[sj].Coord, premiere.cercleRotated[sj].Coord)
                                  : 0.0;
            a->cercleRotated[sj].TempDeg = temperature(d + dj);
        }
        // Each bowl ring gets one temperature, taken from the distance of its first point.
        if (isBol && a->BolSuperieur.size() > 1 && a->BolInferieur.size() > 1) {
            const double tS = temperature(d + Distance3D(a->BolSuperieur[1].Coord, a->centre));
            const double tI = temperature(d + Distance3D(a->BolInferieur[1].Coord, a->centre));
            for (size_t j = 1; j < a->BolSuperieur.size(); ++j)
                a->BolSuperieur[j].TempDeg = tS;
            for (size_t j = 1; j < a->BolInferieur.size(); ++j)
                a->BolInferieur[j].TempDeg = tI;
        }
    }
}

// Follows the centres segment by segment, so bends count. Fewer than two sections give 0.
double TGraphiqueJet::GetLtMaxGraphique() const
{
    double s = 0;
    for (int k = 2; k <= ames.Count(); ++k)
        s += Distance3D(Ame(k - 1).centre, Ame(k).centre);
    return s;
}

namespace {

// For a bowl jet, the two bowl rings replace the turned ring. Entry 0 is skipped, as it is not a
// point of the ring.
template <typename F>
void PourChaqueTemperature(const TGraphiqueJet& jet, F f)
{
    for (const TGraphiqueAme* a : jet.ames) {
        const TTabPoints* tabs[2] = {&a->BolSuperieur, &a->BolInferieur};
        const TTabPoints* simple[1] = {&a->cercleRotated};
        const std::span<const TTabPoints* const> liste = jet.isBol ? std::span<const TTabPoints* const>(tabs)
                                                                   : std::span<const TTabPoints* const>(simple);
        for (const TTabPoints* tab : liste)
            for (size_t j = 1; j < tab->size(); ++j)
                f((*tab)[j].TempDeg);
    }
}

} // namespace

// With no points the result stays at 1e9, and GetTemperatureMax stays at -1e9, so a minimum above
// the maximum means there was nothing to read.
double TGraphiqueJet::GetTemperatureMin() const
{
    double t = 1e9;
    PourChaqueTemperature(*this, [&](double v) { t = std::min(t, v); });
    return t;
}

double TGraphiqueJet::GetTemperatureMax() const
{
    double t = -1e9;
    PourChaqueTemperature(*this, [&](double v) { t = std::max(t, v); });
    return t;
}

// Returns a section number counted from 1, or -1 when there are none. On equal distances the
// section nearer the outlet wins.
int TGraphiqueJet::GetIameLaPlusProcheDe(const TMyPoint3D& pt) const
{
    int best = -1;
    double dmin = 0;
    for (int k = 1; k <= ames.Count(); ++k) {
        const double d = Distance3D(Ame(k).centre, pt);
        if (best < 0 || d < dmin) {
            best = k;
            dmin = d;
        }
    }
    return best;
}
