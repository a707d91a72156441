// The shipped demo catalogue, computed with the real line performance at the comfort flow of every
// line: throw, pressure drop and sound stay inside what a real product of each family's kind shows.
// Each family has its own window, so a nozzle may throw 40 m where a ceiling diffuser throws 2 m.

#include "catalogue/TBaseTech.h"
#include "catalogue/THypotheseCalcul.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>
#include <functional>
#include <iterator>
#include <memory>

namespace {

// How the family's throw is read: along the ceiling or wall, as a free jet, or blown straight down
// (isothermal, and 10 K warmer than the room); none for an extract grille.
enum class Jet { Attache, Libre, Vertical, Aucun };

struct Fenetre
{
    const char* abrege;
    Jet jet;
    double ltMin, ltMax;         // throw to 0.25 m/s, m
    double ltChaudMin, ltChaudMax; // vertical jet 10 K warmer than the room, m
    double pdcMin, pdcMax;       // total pressure drop, Pa
    double lwMin, lwMax;         // sound power, dB(A)
};

// What real products of each kind show at a comfortable selection point:
// - four-way ceiling diffuser, necks 150-600: 1.5-8 m along the ceiling, open core 3-12 Pa;
// - swirl diffuser: short radial throw 1-6 m, the swirl vanes cost 10-45 Pa;
// - double-deflection wall grille, 200x100 to 1000x300: 2-18 m along the ceiling, 3-25 Pa;
// - helicoidal high-ceiling diffuser: blown down 4-16 m isothermal and still 3-12 m with air 10 K
//   warmer, to reach the occupied zone from 5-12 m ceilings; 15-70 Pa;
// - adjustable slot and linear slot diffusers: 2-10 and 2-12 m along the ceiling;
// - long-throw nozzle Ø100-315: a free round jet (centreline decay about 6 D/x) reaches 8-50 m;
// - sound: 15-45 dB(A) for room diffusers and grilles, up to 55 for nozzles and high-ceiling units.
const Fenetre kFenetres[] = {
    {"QD4", Jet::Attache, 1.5, 8.0, 0, 0, 3.0, 12.0, 20.0, 45.0},
    {"VTX", Jet::Attache, 1.0, 6.0, 0, 0, 10.0, 45.0, 20.0, 45.0},
    {"LDW", Jet::Attache, 2.0, 18.0, 0, 0, 3.0, 25.0, 15.0, 45.0},
    {"HLX", Jet::Vertical, 4.0, 16.0, 3.0, 12.0, 15.0, 70.0, 25.0, 55.0},
    {"FTR", Jet::Attache, 2.0, 10.0, 0, 0, 8.0, 35.0, 20.0, 45.0},
    {"LIN", Jet::Attache, 2.0, 12.0, 0, 0, 5.0, 30.0, 15.0, 45.0},
    {"ASP", Jet::Aucun, 0, 0, 0, 0, 3.0, 30.0, 15.0, 45.0},
    {"JTO", Jet::Libre, 8.0, 50.0, 0, 0, 15.0, 80.0, 25.0, 55.0},
};

const Fenetre* FenetreDe(const TBaseDiffuseur* d)
{
    for (const Fenetre& f : kFenetres)
        if (d->AbregeLogiciel == QLatin1String(f.abrege))
            return &f;
    return nullptr;
}

std::unique_ptr<TBaseTech> BaseDemo()
{
    auto base = std::make_unique<TBaseTech>();
    base->LoadBaseTech(QStringLiteral(QUILMO_SOURCE_DIR "Ressource/BaseTech/"),
                       QStringLiteral(QUILMO_SOURCE_DIR "Ressource/"), 1, true);
    return base;
}

TBaseDiffuseur* Famille(TBaseTech& base, const char* abrege)
{
    for (TBaseArticle* a : base.articles)
        if (auto* d = dynamic_cast<TBaseDiffuseur*>(a); d && d->AbregeLogiciel == QLatin1String(abrege))
            return d;
    return nullptr;
}

// Inputs of a line at its comfort flow, throw read to 0.25 m/s as the family is used; every line
// is computed whatever its range.
THypotheseCalcul Hypotheses(const TBaseDiffuseur* d, const Fenetre& f, double debit, int deltaT)
{
    THypotheseCalcul h = InitHypotheseCalcul();
    h.pDebit = debit;
    h.psens_air = f.jet == Jet::Aucun ? 3 : 1;
    h.pVT = 0.25;
    h.pIsEffetParoi = f.jet == Jet::Attache;
    h.pIsJetVertical = f.jet == Jet::Vertical;
    h.ppose = f.jet == Jet::Vertical ? 2 : (d->Pose >= 1 && d->Pose <= 4 ? d->Pose : 2);
    h.ptemperature = deltaT;
    h.pLongueur_mm = 1000.0;
    h.pIsGammeStandard = false;
    h.prendreAllFertEtKamatEnGammeEtendue = true;
    return h;
}

QString Hors(const char* quoi, double v, double mini, double maxi)
{
    if (std::isfinite(v) && v >= mini && v <= maxi)
        return {};
    return QStringLiteral("%1 %2 outside [%3, %4]").arg(QLatin1String(quoi)).arg(v).arg(mini).arg(maxi);
}

// Every figure of the family's lines that leaves its window, one text each.
QStringList HorsFenetre(TBaseDiffuseur* d, const Fenetre& f)
{
    QStringList r;
    for (int i = 1; i <= d->lignes.Count(); ++i) {
        TBaseTerminalLigne* l = d->lignes.Items(i - 1);
        const QString ligne = QStringLiteral("%1 D%2 L%3 H%4 at %5 m3/h: ")
                                  .arg(d->AbregeLogiciel)
                                  .arg(l->D_mm)
                                  .arg(l->L_mm)
                                  .arg(l->H_mm)
                                  .arg(l->debit_confort);
        d->CalculeIndicateurs(Hypotheses(d, f, l->debit_confort, 0), false);
        const TBaseTerminalLigneIndicateurs& x = *l->indicateurs;
        if (!x.calculok) {
            r << ligne + "not computed";
            continue;
        }
        QStringList hors;
        if (f.jet != Jet::Aucun)
            hors << Hors("throw", x.lt, f.ltMin, f.ltMax);
        hors << Hors("pressure drop", x.pdc, f.pdcMin, f.pdcMax) << Hors("sound", x.dbA, f.lwMin, f.lwMax);
        if (f.jet == Jet::Vertical) {
            d->CalculeIndicateurs(Hypotheses(d, f, l->debit_confort, 10), false);
            hors << Hors("warm throw", l->indicateurs->lt, f.ltChaudMin, f.ltChaudMax);
        }
        hors.removeAll(QString());
        for (const QString& h : hors)
            r << ligne + h;
    }
    return r;
}

} // namespace

TEST(DemoBaseFenetres, EveryTerminalFamilyHasItsWindow)
{
    auto base = BaseDemo();
    int familles = 0;
    for (TBaseArticle* a : base->articles)
        if (auto* d = dynamic_cast<TBaseDiffuseur*>(a)) {
            ++familles;
            EXPECT_NE(FenetreDe(d), nullptr) << d->AbregeLogiciel.toStdString() << " has no window";
        }
    for (const Fenetre& f : kFenetres)
        EXPECT_NE(Famille(*base, f.abrege), nullptr) << f.abrege;
    EXPECT_EQ(familles, static_cast<int>(std::size(kFenetres)));
}

TEST(DemoBaseFenetres, EveryLineAtItsComfortFlowStaysInsideItsFamilyWindow)
{
    auto base = BaseDemo();
    ASSERT_TRUE(base->IsLoadComplete());
    for (const Fenetre& f : kFenetres) {
        TBaseDiffuseur* d = Famille(*base, f.abrege);
        ASSERT_NE(d, nullptr) << f.abrege;
        ASSERT_GT(d->lignes.Count(), 0) << f.abrege;
        for (const QString& e : HorsFenetre(d, f))
            ADD_FAILURE() << e.toStdString();
    }
}

// Swirl and helicoidal diffusers are sold up to a neck velocity at which they still cost at most
// about 50 Pa and make at most about 48 dB(A): at each line's maximum flow the demo's stay there.
TEST(DemoBaseFenetres, AtItsMaximumFlowEveryLineStaysWithinWhatSuchProductsAreSoldFor)
{
    struct Vendu
    {
        const char* abrege;
        double pdcMax; // Pa
        double lwMax;  // dB(A)
    };
    const Vendu vendus[] = {
        {"VTX", 50.0, 48.0},
        {"HLX", 50.0, 48.0},
    };
    auto base = BaseDemo();
    for (const Vendu& v : vendus) {
        TBaseDiffuseur* d = Famille(*base, v.abrege);
        ASSERT_NE(d, nullptr) << v.abrege;
        const Fenetre* f = FenetreDe(d);
        ASSERT_NE(f, nullptr) << v.abrege;
        for (TBaseTerminalLigne* l : d->lignes) {
            d->CalculeIndicateurs(Hypotheses(d, *f, l->Qmax, 0), false);
            ASSERT_TRUE(l->indicateurs->calculok) << v.abrege;
            EXPECT_GT(l->indicateurs->pdc, 0.0) << v.abrege << " D" << l->D_mm << " L" << l->L_mm;
            EXPECT_LE(l->indicateurs->pdc, v.pdcMax) << v.abrege << " D" << l->D_mm << " L" << l->L_mm << " at "
                                                     << l->Qmax << " m3/h";
            EXPECT_LE(l->indicateurs->dbA, v.lwMax) << v.abrege << " D" << l->D_mm << " L" << l->L_mm << " at "
                                                    << l->Qmax << " m3/h";
        }
    }
}

// The windows are narrow enough to catch an implausible description: each edit below puts its
// family out of its window (the first three are the figures the demo once shipped).
TEST(DemoBaseFenetres, AnImplausibleCoefficientLeavesTheWindow)
{
    struct Cas
    {
        const char* abrege;
        const char* quoi;
        std::function<void(TBaseDiffuseur&)> modifie;
    };
    const Cas cas[] = {
        {"JTO", "nozzle throwing like a grille", [](TBaseDiffuseur& d) { d.K_Lt = 8.0; }},
        {"QD4", "four-way core as tight as a swirl", [](TBaseDiffuseur& d) { d.K_S_pdc_B = 2.2; }},
        {"HLX", "high-ceiling jet stopping mid-height",
         [](TBaseDiffuseur& d) {
             d.K_LtD_T0 = 1.0;
             d.K_LtD_T_P10 = 0.74;
         }},
        {"HLX", "warm jet no longer reaching the floor zone", [](TBaseDiffuseur& d) { d.K_LtD_T_P10 = 0.6; }},
        {"LDW", "wall grille throwing like a nozzle", [](TBaseDiffuseur& d) { d.K_Lt = 40.0; }},
        {"VTX", "swirl diffuser 15 dB louder",
         [](TBaseDiffuseur& d) {
             for (TBaseTerminalKa* k : d.Kas)
                 k->CoefC -= 15.0;
         }},
        {"ASP", "extract grille with a clogged core", [](TBaseDiffuseur& d) { d.K_R_pdc_B = 6.0; }},
    };
    for (const Cas& c : cas) {
        auto base = BaseDemo();
        TBaseDiffuseur* d = Famille(*base, c.abrege);
        ASSERT_NE(d, nullptr) << c.abrege;
        const Fenetre* f = FenetreDe(d);
        ASSERT_NE(f, nullptr) << c.abrege;
        ASSERT_TRUE(HorsFenetre(d, *f).isEmpty()) << c.abrege << " before the edit";
        c.modifie(*d);
        EXPECT_FALSE(HorsFenetre(d, *f).isEmpty()) << c.quoi;
    }
}

// The three families whose figures were mended, worked by hand from the description at one line's
// comfort flow. Free areas as the generator rounds them to 4 decimals.
TEST(DemoBaseFenetres, MendedFamiliesWorkedByHand)
{
    struct Cas
    {
        const char* abrege;
        int D, L, H;
        int deltaT;
        double lt, pdc;
    };
    const Cas cas[] = {
        // nozzle Ø315, 1550 m³/h: Ak = 0.92 × π/4 × 0.315² = 0.0717 m²; vk = 1550 / (0.0717 × 3600)
        // = 6.0050 m/s; free jet to 0.25 m/s: 0.7 × 36 × √0.0717 × 6.0050 = 0.7 × 36 × 0.26777 × 6.0050
        // = 40.52 m; pressure drop 1.1 × 6.0050² = 39.67 Pa
        {"JTO", 315, 0, 0, 0, 40.52, 39.67},
        // nozzle Ø100, 155 m³/h: Ak = 0.92 × π/4 × 0.1² = 0.0072; vk = 155 / 25.92 = 5.9799;
        // 0.7 × 36 × 0.084853 × 5.9799 = 12.79 m; 1.1 × 5.9799² = 39.34 Pa
        {"JTO", 100, 0, 0, 0, 12.79, 39.34},
        // four-way 150 x 150, 110 m³/h: Ak = 0.45 × 0.15² = 0.0101 (rounded); vk = 110 / 36.36 = 3.0253;
        // along the ceiling to 0.25 m/s: 6 × √0.0101 × 3.0253 = 6 × 0.100499 × 3.0253 = 1.824 m;
        // 0.8 × 3.0253² = 7.32 Pa
        {"QD4", 0, 150, 150, 0, 1.824, 7.32},
        // four-way 600 x 600, 1750 m³/h: Ak = 0.45 × 0.36 = 0.162; vk = 1750 / 583.2 = 3.0007;
        // 6 × 0.40249 × 3.0007 = 7.247 m; 0.8 × 3.0007² = 7.20 Pa
        {"QD4", 0, 600, 600, 0, 7.247, 7.20},
        // helicoidal Ø400, 790 m³/h blown down: Ak = 0.5 × π/4 × 0.4² = 0.0628; vk = 790 / 226.08
        // = 3.4943; free jet 0.7 × 4.5 × √0.0628 × 3.4943 = 2.7584 m, × 2.8 at 0 K = 7.723 m and
        // × 2.07 at +10 K = 5.710 m; 2.5 × 3.4943² = 30.53 Pa
        {"HLX", 400, 0, 0, 0, 7.723, 30.53},
        {"HLX", 400, 0, 0, 10, 5.710, 30.53},
    };
    auto base = BaseDemo();
    for (const Cas& c : cas) {
        TBaseDiffuseur* d = Famille(*base, c.abrege);
        ASSERT_NE(d, nullptr) << c.abrege;
        TBaseTerminalLigne* l = d->GetLigneFromDim(c.D, c.L, c.H);
        ASSERT_NE(l, nullptr) << c.abrege << " " << c.D << " " << c.L;
        d->CalculeIndicateurs(Hypotheses(d, *FenetreDe(d), l->debit_confort, c.deltaT), false);
        ASSERT_TRUE(l->indicateurs->calculok) << c.abrege;
        EXPECT_NEAR(l->indicateurs->lt, c.lt, 0.01) << c.abrege << " " << c.D << " " << c.L << " dT " << c.deltaT;
        EXPECT_NEAR(l->indicateurs->pdc, c.pdc, 0.01) << c.abrege << " " << c.D << " " << c.L;
    }
}
