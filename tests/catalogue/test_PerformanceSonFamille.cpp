// A family's lines take the logarithm of the flow once for all of them, and the sound power level
// once per line for both dB(A) and NR. The figures must be the very bits the one-line formula gives:
// the catalogue's figures and the selection's ties depend on them.

#include "catalogue/EtatAvx.h"
#include "catalogue/TBaseTech.h"
#include "model/uf_utilit_selection.h"
#include "platform/NumberRoutines.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

QString Ressource() { return QStringLiteral(QUILMO_SOURCE_DIR) + "Ressource/"; }

// The one-line formula as each line used to compute it, logarithms included.
double LwUneLigne(const TBaseDiffuseur& d, double Ak, double Q, bool vertical, const THypotheseCalcul& h)
{
    double Lw = -1.0;
    if (!IsZeroEps(Ak) && Q > 0.0) {
        double A, B, C, D, E;
        d.Get_Coefficients_Acoustique_Eq(h.psens_air, A, B, C, D, E);
        const double lnQ = std::log(Q);
        const double lnAk = std::log(Ak);
        Lw = A * lnQ - B * lnAk - C + D * lnQ * lnAk + E;
        if (d.is_registre_disponible) {
            const double k[] = {0.0, d.K_Lw_Ouv_0, d.K_Lw_Ouv_25, d.K_Lw_Ouv_50, d.K_Lw_Ouv_100};
            if (h.pregistre >= 1 && h.pregistre <= 4)
                Lw = Lw + k[h.pregistre];
        }
        if (h.pDeflexionAilettesVert == 1)
            Lw = Lw + 3.0;
        else if (h.pDeflexionAilettesVert == 2)
            Lw = Lw + 6.0;
        if (h.pDeflexionHFixe == 2 || h.pDeflexionHFixe == 3)
            Lw = Lw + 3.0;
        if (h.pDeflexionHReglable == 2)
            Lw = Lw + 3.0;
        if (vertical) {
            double k = 0.0;
            d.Get_Coefficient_Lw_DeltaT(h.ptemperature, k);
            Lw = Lw + k;
        }
        if (d.is_flag_lineaire) {
            const double L = MmToM(std::trunc(h.pLongueur_mm));
            const double bornes[] = {1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0};
            const double ajouts[] = {0.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0};
            double ajout = 10.0;
            for (int i = 8; i >= 0; --i)
                if (L <= bornes[i])
                    ajout = ajouts[i];
            Lw = Lw + ajout;
        }
    }
    double kNr = 0.0;
    if (d.Get_Coefficients_Nr(h.psens_air, kNr))
        Lw = Lw + kNr;
    if (d.is_correction_autre_angle) {
        double k = 0.0;
        if (h.pautreAngle == 2 && !IsZeroEps(d.K_45_Lw))
            k = d.K_45_Lw;
        else if (h.pautreAngle == 3 && !IsZeroEps(d.K_60_Lw))
            k = d.K_60_Lw;
        if (k != 0.0)
            Lw = Lw + k;
    }
    return Lw < 0.0 ? 0.0 : Lw;
}

double NrUneLigne(const TBaseDiffuseur& d, double Ak, double Q, bool vertical, const THypotheseCalcul& h)
{
    const double nr = LwUneLigne(d, Ak, Q, vertical, h) - 5.0;
    return nr < 0.0 ? 0.0 : nr;
}

std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }

struct Cas
{
    const char* nom;
    int sens;          // 1 supply, 3 extract
    double debit;      // m3/h; 0 gives the level without flow
    double longueur;   // mm, for linear diffusers
    int registre;
    int ailettes;
    int hFixe;
    int hReglable;
    bool vertical;
    int temperature;
    int angle;
};

} // namespace

TEST(FamilySoundPower, EveryDemoLineMatchesTheOneLineFormulaBitForBit)
{
    const Cas cas[] = {
        {"supply", 1, 300.0, 1000.0, 1, 0, 1, 1, false, 0, 1},
        {"extract", 3, 450.0, 1000.0, 1, 0, 1, 1, false, 0, 1},
        {"small flow", 1, 17.3, 1000.0, 1, 0, 1, 1, false, 0, 1},
        {"large flow", 1, 4321.0, 1000.0, 1, 0, 1, 1, false, 0, 1},
        {"no flow", 1, 0.0, 1000.0, 1, 0, 1, 1, false, 0, 1},
        {"damper 25 %", 1, 300.0, 1000.0, 2, 0, 1, 1, false, 0, 1},
        {"damper open, extract", 3, 300.0, 1000.0, 4, 0, 1, 1, false, 0, 1},
        {"deflections", 1, 300.0, 1000.0, 3, 2, 2, 2, false, 0, 1},
        {"vertical jet, cold", 1, 600.0, 1000.0, 1, 1, 3, 1, true, -10, 1},
        {"vertical jet, warm", 1, 600.0, 1000.0, 1, 0, 1, 1, true, 15, 1},
        {"45 degrees", 1, 300.0, 1000.0, 1, 0, 1, 1, false, 0, 2},
        {"60 degrees", 3, 300.0, 1000.0, 1, 0, 1, 1, false, 0, 3},
        {"linear 2.5 m", 1, 700.0, 2500.9, 1, 0, 1, 1, false, 0, 1},
        {"linear 12 m", 3, 2400.0, 12000.0, 1, 0, 1, 1, false, 0, 1},
        {"linear 0.5 mm", 1, 300.0, 0.5, 1, 0, 1, 1, false, 0, 1},
    };
    TBaseTech base;
    base.LoadBaseTech(Ressource() + "BaseTech/", Ressource(), 1, true);
    int familles = 0;
    int lignes = 0;
    for (TBaseArticle* a : base.articles) {
        auto* d = dynamic_cast<TBaseDiffuseur*>(a);
        if (!d)
            continue;
        ++familles;
        for (const Cas& c : cas) {
            THypotheseCalcul h = InitHypotheseCalcul();
            h.psens_air = c.sens;
            h.pDebit = c.debit;
            h.pLongueur_mm = c.longueur;
            h.pregistre = c.registre;
            h.pDeflexionAilettesVert = c.ailettes;
            h.pDeflexionHFixe = c.hFixe;
            h.pDeflexionHReglable = c.hReglable;
            h.pIsJetVertical = c.vertical;
            h.ptemperature = c.temperature;
            h.pautreAngle = c.angle;
            // Every line kept, so that every line's figures are written.
            h.prendreAllFertEtKamatEnGammeEtendue = true;
            d->CalculeIndicateurs(h, false);
            const double Q = d->GetQParM(h.pDebit, h.pLongueur_mm);
            const bool vertical = c.sens == 1 && d->can_jet_vertical && c.vertical;
            for (int i = 0; i < d->lignes.Count(); ++i) {
                const TBaseTerminalLigne& l = *d->lignes.Items(i);
                const TBaseTerminalLigneIndicateurs& r = *l.indicateurs;
                const double Ak = c.sens == 1 ? l.Ak_S : l.Ak_R;
                if (!(Ak > 0.0) || IsZeroEps(Ak)) {
                    EXPECT_FALSE(r.calculok) << d->id_fam << " line " << i + 1 << ", " << c.nom;
                    continue;
                }
                ASSERT_TRUE(r.calculok) << d->id_fam << " line " << i + 1 << ", " << c.nom;
                ++lignes;
                const double lw = LwUneLigne(*d, Ak, Q, vertical, h);
                const double nr = NrUneLigne(*d, Ak, Q, vertical, h);
                EXPECT_EQ(Bits(r.dbA), Bits(lw)) << d->id_fam << " line " << i + 1 << ", " << c.nom << ": " << r.dbA
                                                 << " against " << lw;
                EXPECT_EQ(Bits(r.NR), Bits(nr)) << d->id_fam << " line " << i + 1 << ", " << c.nom << ": " << r.NR
                                                << " against " << nr;
                // The one-line entry points give the same bits as the family.
                EXPECT_EQ(Bits(d->CalculeLwdBA(Ak, Q, vertical, h)), Bits(lw)) << d->id_fam << ", " << c.nom;
                EXPECT_EQ(Bits(d->CalculeLwNR(Ak, Q, vertical, h)), Bits(nr)) << d->id_fam << ", " << c.nom;
            }
        }
    }
    EXPECT_GE(familles, 8);
    EXPECT_GT(lignes, 100);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// AVX code run earlier on the thread (here one instruction on a YMM register; in the program a QHash
// lookup of a string on processors with VAES) leaves the upper halves in use; a family's computation clears them, so that its calls into libm's AVX log and pow do not
// pay a transition at every call and return.
TEST(FamilySoundPower, AFamilyStartsWithTheUpperYmmHalvesCleared)
{
    if (!__builtin_cpu_supports("avx"))
        GTEST_SKIP() << "no AVX on this processor";
    TBaseTech base;
    base.LoadBaseTech(Ressource() + "BaseTech/", Ressource(), 1, true);
    TBaseDiffuseur* d = nullptr;
    for (TBaseArticle* a : base.articles)
        if ((d = dynamic_cast<TBaseDiffuseur*>(a)))
            break;
    ASSERT_NE(d, nullptr);
    THypotheseCalcul h = InitHypotheseCalcul();
    h.pDebit = 300.0;
    static const float un = 1.0f;
    const auto salit = [] { __asm__ volatile("vbroadcastss %0, %%ymm15" : : "m"(un) : "xmm15"); };
    salit();
    if (!MoitiesHautesYmmEnUsage())
        GTEST_SKIP() << "the processor does not report the registers in use";
    salit();
    d->CalculeIndicateurs(h, true);
    EXPECT_FALSE(MoitiesHautesYmmEnUsage());
    EXPECT_TRUE(d->lignes.First()->indicateurs->dbA > 0.0);
}
#endif
