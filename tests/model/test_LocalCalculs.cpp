/*
 * Checks a room's calculations: flows placed and still available, residual velocity, sound level,
 * grouping of identical terminals, and how contents move when the room is resized. Tests build a
 * Piece, which swaps the global session and technical base for its own and puts them back on
 * destruction, then add terminals or zones and compare the room's answers with hand-worked tables.
 * Lookups by family go through that global base, so articles must be registered before the room is
 * asked. Throws of jets come from a fake provider keyed by terminal position. Room coordinates are
 * centred, so the faces lie at plus and minus half of each dimension.
 */
#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseTech.h"
#include "common/Construit.h"
#include "model/MessagesTraduits.h"
#include "model/TBatiment.h"
#include "model/TInterdit.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TUnite.h"

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <vector>

#include <gtest/gtest.h>
#include "common/TestEnv.h"

namespace {


// A project with one room, no session (values unconverted) and its own technical base.
struct Piece
{
    // The two saved globals are read by member initialisers, which run before the constructor body
    // overwrites them. Assigning them in the body after the switch would save the wrong values.
    TSession* ancienneSession = SessionCourante;
    TBaseTech* ancienneBase = BaseTechCourante;
    TBaseTech base;
    // Declared after base, so it is destroyed before it: the project's objects go while the
    // articles' base still exists.
    TProjet projet{nullptr};
    TLocal* local = nullptr;

    // The globals are switched before the room is built, so the building code already runs without
    // a session and with this base.
    Piece()
    {
        SessionCourante = nullptr;
        BaseTechCourante = &base;
        local = Construit::LocalSeul(projet);
    }
    // Puts back what was current at construction, so nested instances must end in reverse order.
    // With two locals p and autre, autre's base is current until autre dies, then p's, then the
    // original one.
    ~Piece()
    {
        SessionCourante = ancienneSession;
        BaseTechCourante = ancienneBase;
    }
    // Registers an article in this instance's base. Terminals are tied to it only by number: Unite
    // with the same idFam finds it, and a family never registered here stands for a terminal
    // without article.
    TBaseDiffuseur* Diffuseur(int idFam, double kVr, double kVrEte = 0.0, double kVrHiver = 0.0, bool acoustique = true)
    {
        auto* d = new TBaseDiffuseur;
        d->id_fam = idFam;
        d->K_Vr = kVr;
        d->K_VrEte = kVrEte;
        d->K_VrHiver = kVrHiver;
        d->can_calcul_acoustic_in_QM3D = acoustique;
        base.articles.Add(d);
        return d;
    }
    // Adds a terminal to the room and writes direction and flow straight into its hypotheses.
    // Creation order matters to callers, since the fake throws are keyed by position in the room.
    TUnite* Unite(int sens, double debit, int idFam = 1)
    {
        TUnite* u = Construit::Unite(*local);
        u->SetIdFam(idFam);
        u->Hypotheses().psens_air = sens;
        u->Hypotheses().pDebit = debit;
        return u;
    }
};

struct UniteDef
{
    // Codes as the flow cases use them: 1 supply, 3 and 6 extract, 4 transfer, 5 fresh air, 8 both
    // supply and extract.
    int sens;
    double debit;
};

} // namespace

// Placed flow is the sum over terminals of a direction; available flow is the room's flow minus
// what is used. The boolean is true when nothing is exceeded, and a remainder of exactly 0 still
// counts as available.
TEST(LocalCalculs, FlowsPlacedAndAvailablePerDirection)
{
    struct Cas
    {
        const char* nom;
        double soufflage, reprise, transfert;
        std::vector<UniteDef> unites;
        double poseS, poseR, poseT;
        double dispoS;
        bool okS;
        double dispoR;
        bool okR;
        double dispoT;
        bool okT;
    };
    // In the first case fresh air of 200 leaves the placed supply at 0, yet the available supply
    // is 500 - 200 = 300. In the second, the direction 8 terminal counts twice: supply 80 + 40 =
    // 120 against 100 gives -20, and extract 40 against 0 gives -40.
    const Cas cas[] = {
        {"fresh air deducted from the available supply only", 500, 0, 0, {{5, 200}}, 0, 0, 0, 300, true, 0, true, 0,
         true},
        {"supply exceeded", 100, 0, 0, {{1, 80}, {8, 40}}, 120, 40, 0, -20, false, -40, false, 0, true},
        {"direction 8 counts as supply and extract", 300, 300, 0, {{8, 100}, {3, 50}, {6, 25}}, 100, 175, 0, 200,
         true, 125, true, 0, true},
        {"transfer", 0, 0, 90, {{4, 60}, {4, 40}}, 0, 0, 100, 0, true, 0, true, -10, false},
        {"exactly used up is available", 100, 60, 0, {{1, 100}, {3, 60}}, 100, 60, 0, 0, true, 0, true, 0, true},
        {"no terminal", 100, 200, 300, {}, 0, 0, 0, 100, true, 200, true, 300, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Piece p;
        p.local->SetDebitSoufflage(c.soufflage);
        p.local->SetDebitExtraction(c.reprise);
        p.local->SetDebitTransfert(c.transfert);
        for (const UniteDef& u : c.unites)
            p.Unite(u.sens, u.debit);
        EXPECT_DOUBLE_EQ(p.local->GetDebitSoufflagePoseTotal(), c.poseS);
        EXPECT_DOUBLE_EQ(p.local->GetDebitReprisePoseTotal(), c.poseR);
        EXPECT_DOUBLE_EQ(p.local->GetDebitTransfertPoseTotal(), c.poseT);
        // One output variable serves the three calls, so it must be checked right after each. It
        // receives the signed remainder even when the call returns false, which tells by how much
        // the flow is exceeded.
        double v = 0;
        EXPECT_EQ(p.local->GetDebitSoufflageDisponible(v), c.okS);
        EXPECT_DOUBLE_EQ(v, c.dispoS);
        EXPECT_EQ(p.local->GetDebitRepriseDisponible(v), c.okR);
        EXPECT_DOUBLE_EQ(v, c.dispoR);
        EXPECT_EQ(p.local->GetDebitTransfertDisponible(v), c.okT);
        EXPECT_DOUBLE_EQ(v, c.dispoT);
    }
}

// NaN - 50 is NaN, and NaN compares as neither below nor above zero, so the answer is true with an
// unusable value. Callers that need a number have to test the value as well as the boolean.
TEST(LocalCalculs, AvailableFlowIsTrueWhenTheRoomFlowIsNotANumber)
{
    Piece p;
    p.local->SetDebitSoufflage(NaN);
    p.Unite(1, 50);
    double v = 0;
    EXPECT_TRUE(p.local->GetDebitSoufflageDisponible(v));
    EXPECT_TRUE(std::isnan(v));
}

// Each supply terminal contributes Vt / K_Vr weighted by its flow, and the sum is divided by the
// total supply flow: (300 x 0.2 + 100 x 0.4) / 400 = 0.25. A seasonal factor applies only when it
// exceeds 1: 0.5 x 1.5 = 0.75 in winter, but 0.5 stays 0.5 with a summer factor of 0.8.
TEST(LocalCalculs, ResidualVelocityIsTheFlowWeightedMeanRaisedByTheSeason)
{
    struct Terminal
    {
        int sens;
        double debit;
        int idFam;
    };
    struct Cas
    {
        const char* nom;
        double vt;
        int saison;
        std::vector<Terminal> unites;
        // Empty differs from zero. Without any supply terminal the velocity is 0, while supply
        // terminals whose flows total 0 leave no weights to divide by and give no value. A
        // terminal with a zero K_Vr or no article adds no velocity, but its flow stays in the
        // divisor: (100 x 0 + 100 x 0.2) / 200 = 0.1.
        std::optional<double> vr;
    };
    // Families: 1 K_Vr 5 (0.2 at Vt 1); 2 K_Vr 2.5 (0.4); 3 summer factor 0.8, winter 1.5;
    // 4 summer 1.2; 5 K_Vr 0; 9 has no article.
    const Cas cas[] = {
        {"weighted mean 300/100 of 0.2 and 0.4", 1.0, 1, {{1, 300, 1}, {8, 100, 2}}, 0.25},
        {"extract terminals weigh nothing", 1.0, 1, {{1, 300, 1}, {3, 900, 2}}, 0.2},
        {"summer factor below 1 keeps v", 1.0, 1, {{1, 100, 3}}, 0.5},
        {"winter factor above 1 raises v", 1.0, 2, {{1, 100, 3}}, 0.75},
        {"summer factor above 1 raises v", 1.0, 1, {{1, 100, 4}}, 0.6},
        {"no seasonal factor outside seasons 1 and 2", 1.0, 0, {{1, 100, 3}}, 0.5},
        {"a zero K_Vr weighs nothing", 1.0, 1, {{1, 100, 5}, {1, 100, 1}}, 0.1},
        {"a family without article weighs nothing", 1.0, 1, {{1, 100, 9}, {1, 100, 2}}, 0.2},
        {"no terminal", 1.0, 1, {}, 0.0},
        {"only extract: zero", 1.0, 1, {{3, 100, 1}}, 0.0},
        {"supply terminals without flow: no residual velocity", 1.0, 1, {{1, 0, 1}, {8, 0, 2}}, std::nullopt},
        {"scales with Vt", 2.0, 1, {{1, 300, 1}, {1, 100, 2}}, 0.5},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Piece p;
        // All five families are registered in every case, so a case picks its behaviour through
        // idFam alone; family 9 is deliberately absent from this list.
        p.Diffuseur(1, 5.0);
        p.Diffuseur(2, 2.5);
        p.Diffuseur(3, 2.0, 0.8, 1.5);
        p.Diffuseur(4, 2.0, 1.2, 0.0);
        p.Diffuseur(5, 0.0, 1.0, 1.0);
        for (const Terminal& t : c.unites)
            p.Unite(t.sens, t.debit, t.idFam);
        p.local->SetVt(c.vt);
        const std::optional<double> vr = p.local->Vr_Native(c.saison);
        // A fatal assertion: it leaves the test before the dereferences below could touch an empty
        // optional.
        ASSERT_EQ(vr.has_value(), c.vr.has_value());
        if (c.vr) {
            EXPECT_NEAR(*vr, *c.vr, 1e-12);
            // The variant that takes Vt as an argument must agree with the one that reads the
            // room's own Vt when both are given the same value.
            EXPECT_NEAR(*p.local->VrPourVt_Native(c.vt, c.saison), *c.vr, 1e-12);
        }
    }
}

// Levels add as energies, band by band: 10 log10 of the sum of 10^(L/10). Two sources at 40 give
// 43.01, ten at 30 give 40, and 60 with 30 gives about 60.004. No source at all gives NaN, not 0
// dB, which would be a real level.
TEST(LocalCalculs, EnergeticSumOfSpectra)
{
    // Octave bands are indexed from 1 to 8, not from 0; the loops below use the same range.
    auto spectre = [](double v) {
        TBaseSpectreOctave s{};
        for (size_t b = 1; b <= 8; ++b)
            s[b] = v;
        return s;
    };
    struct Cas
    {
        const char* nom;
        std::vector<TBaseSpectreOctave> spectres;
        double attendu; // every band
    };
    TBaseSpectreOctave avecNaN = spectre(40);
    avecNaN[3] = NaN;
    const Cas cas[] = {
        {"one source", {spectre(40)}, 40.0},
        {"two equal sources add 3 dB", {spectre(40), spectre(40)}, 40.0 + 10 * std::log10(2.0)},
        {"ten sources add 10 dB", std::vector<TBaseSpectreOctave>(10, spectre(30)), 40.0},
        {"a quiet source barely counts", {spectre(60), spectre(30)}, 10 * std::log10(1e6 + 1e3)},
        {"no source", {}, NaN},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const TBaseSpectreOctave s = SommeEnergetiqueSpectres(c.spectres);
        for (size_t b = 1; b <= 8; ++b) {
            // NaN never equals anything, itself included, so the expected NaN needs its own
            // branch.
            if (std::isnan(c.attendu))
                EXPECT_TRUE(std::isnan(s[b]));
            else
                EXPECT_NEAR(s[b], c.attendu, 1e-9);
        }
    }
    // A NaN spoils its own band and no other: band 3 is lost, while band 4 still sums to 43.01.
    const TBaseSpectreOctave s = SommeEnergetiqueSpectres(std::vector{avecNaN, spectre(40)});
    EXPECT_TRUE(std::isnan(s[3]));
    EXPECT_NEAR(s[4], 40.0 + 10 * std::log10(2.0), 1e-9);
}

// The room's level must equal the energetic sum of what each terminal gives at the ear. One
// terminal that cannot be computed makes the whole result NaN, rather than being left out and
// making the room look quieter than it is.
TEST(LocalCalculs, SoundAtTheListeningPoint)
{
    struct Cas
    {
        const char* nom;
        std::vector<int> familles; // family of each terminal
        bool nan;
    };
    // Family 1 can be computed, 2 lacks the flag, 9 has no article.
    const Cas cas[] = {
        {"no terminal", {}, true},
        {"one terminal", {1}, false},
        {"two terminals", {1, 1}, false},
        {"one product without sound in the room", {1, 2}, true},
        {"one terminal without article", {1, 9}, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Piece p;
        p.Diffuseur(1, 1.0, 0, 0, true);
        p.Diffuseur(2, 1.0, 0, 0, false);
        std::vector<TBaseSpectreOctave> attendus;
        for (int f : c.familles) {
            TUnite* u = p.Unite(1, 100, f);
            // The room is 2.7 high and centred on 0, so Z = 1.35 puts the terminal on the ceiling.
            // Those sharing a case sit at the same point, hence two equal sources.
            u->SetCentre(TPoint3DQuilmo{1.0, 0.5, 1.35});
            // Taken from the terminal itself, so this checks the summing and not the acoustic
            // model behind each level. In the NaN cases these values are collected but not read.
            attendus.push_back(u->PressionAcoustiqueALOreille());
        }
        const TBaseSpectreOctave s = p.local->NiveauAcoustiqueAuPointDEcoute_dB();
        for (size_t b = 1; b <= 8; ++b) {
            if (c.nan) {
                EXPECT_TRUE(std::isnan(s[b])) << b;
            } else {
                double energie = 0;
                for (const auto& a : attendus)
                    energie += std::pow(10.0, a[b] / 10.0);
                ASSERT_TRUE(std::isfinite(s[b])) << b;
                EXPECT_NEAR(s[b], 10 * std::log10(energie), 1e-9) << b;
            }
        }
    }
}

namespace {

// Throws per (terminal position, jet, season), and a record of the loads.
struct PorteesFictives : IPorteesJetsLocal
{
    // The key is the terminal's position in the room, counted from 0 in order of creation, and not
    // its unit number.
    std::map<int, std::vector<std::pair<double, double>>> jets; // per terminal: (winter, summer) per jet
    int chargements = 0;
    void ChargeLocal(const TLocal&) override { ++chargements; }
    // Uses find so that an unknown position answers 0 jets without adding an entry to the map.
    int NombreJets(int i) const override
    {
        auto it = jets.find(i);
        return it == jets.end() ? 0 : static_cast<int>(it->second.size());
    }
    // Season 2 reads the winter throw and any other value the summer one: for a jet {3, 4}, season
    // 2 gives 3 and season 1 gives 4. The at() calls throw on an unknown terminal or jet, so
    // callers must stay below NombreJets(i).
    double PorteeJet(int i, int j, int saison) override
    {
        const auto& p = jets.at(i).at(static_cast<size_t>(j));
        return saison == 2 ? p.first : p.second;
    }
};

} // namespace

// With a null jet provider only the properties are compared, and without tolerance: a flow of
// 100.0001 is not 100. The first cases pin down which fields may differ without splitting two
// terminals; the remaining ones each change a single field that must split them.
TEST(LocalCalculs, IdenticalTerminalsCompareTheirPropertiesExactly)
{
    struct Cas
    {
        const char* nom;
        void (*change)(TUnite&);
        bool identiques;
    };
    const Cas cas[] = {
        {"same", [](TUnite&) {}, true},
        {"temperature code is not compared", [](TUnite& u) { u.Hypotheses().ptemperature = 7; }, true},
        {"pVT is not compared", [](TUnite& u) { u.Hypotheses().pVT = 3; }, true},
        {"plminAQmin is not compared", [](TUnite& u) { u.TerminalLigne()->plminAQmin = 9; }, true},
        {"photo", [](TUnite& u) { u.SetPhoto("autre.png"); }, false},
        {"family", [](TUnite& u) { u.SetIdFam(2); }, false},
        {"slot setting", [](TUnite& u) { u.SetNumConfigFentesReglables(3); }, false},
        {"jet shape", [](TUnite& u) { u.SetFormeJetDAir(2); }, false},
        {"flow", [](TUnite& u) { u.Hypotheses().pDebit = 100.0001; }, false},
        {"NaN flow differs from itself", [](TUnite& u) { u.Hypotheses().pDebit = NaN; }, false},
        {"mounting", [](TUnite& u) { u.Hypotheses().ppose = 2; }, false},
        {"length", [](TUnite& u) { u.Hypotheses().pLongueur_mm = 1200; }, false},
        {"line width", [](TUnite& u) { u.TerminalLigne()->L_mm = 600; }, false},
        {"line free area", [](TUnite& u) { u.TerminalLigne()->Ak_S = 0.02; }, false},
        {"line code", [](TUnite& u) { u.TerminalLigne()->code_KAMAT = 5; }, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Piece p;
        // Both start with the same direction, flow, family and photo, and only b is changed, so
        // each result comes from that one change.
        TUnite* a = p.Unite(1, 100);
        TUnite* b = p.Unite(1, 100);
        a->SetPhoto("p.png");
        b->SetPhoto("p.png");
        c.change(*b);
        EXPECT_EQ(p.local->IsUnitesIdentiques(a, b, nullptr), c.identiques);
        if (c.identiques) {
            // Identity holds both ways.
            EXPECT_TRUE(p.local->IsUnitesIdentiques(b, a, nullptr));
        }
    }
}

// Throws are compared with a tolerance of about a millimetre: 3 and 3.0009 match, 3 and 3.01 do
// not. The comparison runs over the first terminal's jets, so it is not symmetric: extra jets on
// the second are ignored, while missing ones make the pair differ. Argument order therefore
// matters.
TEST(LocalCalculs, IdenticalTerminalsCompareTheThrowOfEveryJetInBothSeasons)
{
    struct Cas
    {
        const char* nom;
        std::vector<std::pair<double, double>> jetsA, jetsB;
        bool identiques;
    };
    const Cas cas[] = {
        {"same throws", {{3, 4}, {2, 2}}, {{3, 4}, {2, 2}}, true},
        {"within a millimetre", {{3, 4}}, {{3.0009, 4}}, true},
        {"winter differs", {{3, 4}}, {{3.01, 4}}, false},
        {"summer differs on the second jet", {{3, 4}, {2, 2}}, {{3, 4}, {2, 2.5}}, false},
        {"second has more jets: only the first's are compared", {{3, 4}}, {{3, 4}, {9, 9}}, true},
        {"second has fewer jets", {{3, 4}, {2, 2}}, {{3, 4}}, false},
        {"no jets", {}, {}, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Piece p;
        TUnite* a = p.Unite(1, 100);
        TUnite* b = p.Unite(1, 100);
        PorteesFictives jets;
        jets.jets[0] = c.jetsA;
        jets.jets[1] = c.jetsB;
        EXPECT_EQ(p.local->IsUnitesIdentiques(a, b, &jets), c.identiques);
    }
    // A terminal of another room is not compared by its jets.
    Piece p, autre;
    TUnite* a = p.Unite(1, 100);
    // This terminal has no position in p's room, so its throws cannot be looked up there. The jet
    // recorded for a is ignored and the equal properties decide.
    TUnite* dehors = autre.Unite(1, 100);
    PorteesFictives jets;
    jets.jets[0] = {{3, 4}};
    EXPECT_TRUE(p.local->IsUnitesIdentiques(a, dehors, &jets));
}

// Terminals are taken in room order; each joins the first family whose terminals it matches or
// founds the next one, numbered from 1. Here a founds 1, b founds 2 by its flow of 200, c joins a,
// d joins b, and e founds 3 because of its throw.
TEST(LocalCalculs, FamiliesFollowTheFirstIdenticalTerminal)
{
    Piece p;
    TUnite* a = p.Unite(1, 100);
    TUnite* b = p.Unite(1, 200);
    TUnite* c = p.Unite(1, 100);
    TUnite* d = p.Unite(1, 200);
    TUnite* e = p.Unite(1, 100);
    PorteesFictives jets;
    // e blows like a and c by its properties, but its jet is shorter.
    for (int i = 0; i < 5; ++i)
        jets.jets[i] = {{3, 3}};
    // Only the winter throw changes, 2 against 3, which is enough to keep e out of the family of a
    // and c.
    jets.jets[4] = {{2, 3}};
    p.local->SetListeFamillesUniques(&jets);
    // The provider is loaded once for the whole build, not once per comparison.
    EXPECT_EQ(jets.chargements, 1);
    // This reference is read again after the rebuild below, so rebuilding must refill the same
    // list and not replace it.
    const auto& familles = p.local->FamillesUniques()->ListeFamillesUniques();
    ASSERT_EQ(familles.Count(), 3);
    EXPECT_EQ(familles[0]->IdFamille(), 1);
    EXPECT_EQ(familles[0]->ListeNumUnite(), (QList<int>{a->NumUnite(), c->NumUnite()}));
    EXPECT_EQ(familles[1]->IdFamille(), 2);
    EXPECT_EQ(familles[1]->ListeNumUnite(), (QList<int>{b->NumUnite(), d->NumUnite()}));
    EXPECT_EQ(familles[2]->ListeNumUnite(), (QList<int>{e->NumUnite()}));
    EXPECT_EQ(c->IdFamilleUnique(), 1);
    EXPECT_EQ(d->IdFamilleUnique(), 2);
    EXPECT_EQ(e->IdFamilleUnique(), 3);
    // The answer gives the 1-based marks of all terminals in the family, the one asked about
    // included: c is third and shares its family with the first. An unknown unit number gives an
    // empty list.
    EXPECT_EQ(p.local->GetReperesUnitesIdentiques(c->NumUnite()), (QList<int>{1, 3}));
    EXPECT_EQ(p.local->GetReperesUnitesIdentiques(b->NumUnite()), (QList<int>{2, 4}));
    EXPECT_TRUE(p.local->GetReperesUnitesIdentiques(999).isEmpty());

    // A rebuild starts again from scratch.
    b->Hypotheses().pDebit = 100;
    // All five flows are now 100. As the rebuild gets no provider, e's shorter throw no longer
    // counts and a single family of five remains.
    d->Hypotheses().pDebit = 100;
    p.local->SetListeFamillesUniques(nullptr);
    ASSERT_EQ(familles.Count(), 1);
    EXPECT_EQ(familles[0]->ListeNumUnite().size(), 5);
    EXPECT_EQ(e->IdFamilleUnique(), 1);
}

// Without terminals the method returns before loading any jets and before clearing, so a family
// already in the list survives. Code that removes the last terminal cannot count on this call to
// empty the list.
TEST(LocalCalculs, FamiliesOfARoomWithoutTerminalsAreLeftAlone)
{
    Piece p;
    auto* f = new TFamilleUnique;
    f->SetIdFamille(4);
    p.local->FamillesUniques()->ListeFamillesUniques().Add(f);
    PorteesFictives jets;
    p.local->SetListeFamillesUniques(&jets);
    EXPECT_EQ(jets.chargements, 0);
    EXPECT_EQ(p.local->FamillesUniques()->ListeFamillesUniques().Count(), 1);
}

// ---- Resizing ----------------------------------------------------------------------------------

namespace {

// L runs along X, l along Y and H along Z.
struct Dim
{
    double L, l, H;
};

// The centre is in room coordinates and the sizes are full extents, so a zone's edges lie at the
// centre plus or minus half its size.
struct ZoneDef
{
    TPoint3DQuilmo centre;
    Dim taille;
};

} // namespace

// Each dimension is handled in its own pass. In plan, a terminal on a moving wall follows it (3 to
// 4 when the length goes from 6 to 8), while one off that wall scales with the room: 1.5 x 8 / 6 =
// 2. In height nothing scales: the distance to the nearer of floor and ceiling is kept, and
// mid-height stays.
TEST(LocalDimensions, TerminalsKeepTheirRelationToTheFaces)
{
    struct Cas
    {
        const char* nom;
        Dim avant, apres;
        TPoint3DQuilmo centre, attendu;
    };
    // Keeping a distance: at Z = 1.05 under a ceiling at 1.35 the gap is 0.3, so a ceiling at 1.5
    // gives 1.2. In the big shrink the gap of 1.3 would give 0.5 - 1.3 = -0.8, below the floor, so
    // the result is clamped to -0.5. An old dimension of 0 offers no ratio, so nothing is scaled.
    const Cas cas[] = {
        {"right wall follows the wall", {6, 4, 2.7}, {8, 4, 2.7}, {3, 0.5, 0}, {4, 0.5, 0}},
        {"ceiling terminal scales along X", {6, 4, 2.7}, {8, 4, 2.7}, {1.5, 0, 1.35}, {2, 0, 1.35}},
        {"left wall follows the wall", {6, 4, 2.7}, {8, 4, 2.7}, {-3, 1, 0.5}, {-4, 1, 0.5}},
        {"ceiling follows the ceiling", {6, 4, 2.7}, {6, 4, 3.0}, {1, 1, 1.35}, {1, 1, 1.5}},
        {"keeps its distance to the ceiling", {6, 4, 2.7}, {6, 4, 3.0}, {1, 1, 1.05}, {1, 1, 1.2}},
        {"floor grille follows the floor", {6, 4, 2.7}, {6, 4, 3.0}, {1, 1, -1.35}, {1, 1, -1.5}},
        {"mid-height stays", {6, 4, 2.7}, {6, 4, 3.0}, {1, 1, 0}, {1, 1, 0}},
        {"front wall follows, X scales", {6, 4, 2.7}, {3, 8, 2.7}, {2, -2, 0}, {1, -4, 0}},
        {"back wall follows", {6, 4, 2.7}, {6, 2, 2.7}, {0, 2, 1}, {0, 1, 1}},
        {"floor terminal scales on both axes", {6, 4, 2.7}, {12, 2, 2.7}, {1, 1, -1.35}, {2, 0.5, -1.35}},
        // Moved to X = 4 by the length pass, it no longer touches a face of the old room: Y scales.
        {"right wall terminal scales in width", {6, 4, 2.7}, {8, 8, 2.7}, {3, 1, 0}, {4, 2, 0}},
        {"a big shrink keeps the terminal in the room", {6, 4, 3.0}, {6, 4, 1.0}, {0, 0, 0.2}, {0, 0, -0.5}},
        {"from a zero length: clamped, not scaled", {0, 4, 2.7}, {6, 4, 2.7}, {0, 1, 1.35}, {0, 1, 1.35}},
        {"from a zero height: kept", {6, 4, 0}, {6, 4, 2.7}, {1, 1, 0}, {1, 1, 0}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Piece p;
        // The old dimensions must be in place before the call, because faces and ratios are worked
        // out from them.
        p.local->SetLongueur(c.avant.L);
        p.local->SetLargeur(c.avant.l);
        p.local->SetHauteur(c.avant.H);
        TUnite* u = p.Unite(1, 100);
        u->SetCentre(c.centre);
        // The New fields only hold a proposal. ValideNouvellesDimensions checks it, moves the
        // contents and then makes it the room's dimensions, as the last three checks confirm.
        p.local->NewLongueur = c.apres.L;
        p.local->NewLargeur = c.apres.l;
        p.local->NewHauteur = c.apres.H;
        ASSERT_TRUE(p.local->ValideNouvellesDimensions());
        EXPECT_NEAR(u->Centre().X, c.attendu.X, 1e-12);
        EXPECT_NEAR(u->Centre().Y, c.attendu.Y, 1e-12);
        EXPECT_NEAR(u->Centre().Z, c.attendu.Z, 1e-12);
        EXPECT_DOUBLE_EQ(p.local->Longueur_Native(), c.apres.L);
        EXPECT_DOUBLE_EQ(p.local->Largeur_Native(), c.apres.l);
        EXPECT_DOUBLE_EQ(p.local->Hauteur_Native(), c.apres.H);
    }
}

// On each axis a zone as long as the room, or longer than the new room, takes the new length.
// Otherwise its size is kept and its gap to the nearer face is scaled, so a gap of 0 stays 0 and
// the zone follows the face. Equal gaps keep it centred.
TEST(LocalDimensions, ZonesFollowTheNearerFaceOrSpanTheRoom)
{
    struct Cas
    {
        const char* nom;
        Dim avant, apres;
        ZoneDef zone, attendu;
    };
    // Scaled gap: a zone of 1 centred at -2 starts at -2.5, 0.5 from the left face at -3. Halving
    // the length to 3 halves the gap to 0.25 from the face at -1.5, so the zone starts at -1.25
    // and its centre is -0.75.
    const Cas cas[] = {
        {"against the left face", {6, 4, 2.7}, {8, 4, 2.7}, {{-2.5, 0, 0}, {1, 1, 1}}, {{-3.5, 0, 0}, {1, 1, 1}}},
        {"against the right face", {6, 4, 2.7}, {8, 4, 2.7}, {{2.5, 0, 0}, {1, 1, 1}}, {{3.5, 0, 0}, {1, 1, 1}}},
        {"spanning the length", {6, 4, 2.7}, {8, 4, 2.7}, {{0, 0, 0}, {6, 1, 1}}, {{0, 0, 0}, {8, 1, 1}}},
        {"larger than the new room", {6, 4, 2.7}, {5, 4, 2.7}, {{0, 0, 0}, {5.5, 1, 1}}, {{0, 0, 0}, {5, 1, 1}}},
        {"gap to the left face scales", {6, 4, 2.7}, {3, 4, 2.7}, {{-2, 0, 0}, {1, 1, 1}}, {{-0.75, 0, 0}, {1, 1, 1}}},
        {"gap to the right face scales", {6, 4, 2.7}, {3, 4, 2.7}, {{2, 0, 0}, {1, 1, 1}}, {{0.75, 0, 0}, {1, 1, 1}}},
        {"centred stays", {6, 4, 2.7}, {9, 4, 2.7}, {{0, 0, 0}, {2, 1, 1}}, {{0, 0, 0}, {2, 1, 1}}},
        {"on the floor when the room grows taller", {6, 4, 2.7}, {6, 4, 3.1}, {{0, 0, -1.1}, {1, 1, 0.5}},
         {{0, 0, -1.3}, {1, 1, 0.5}}},
        {"every axis at once", {6, 4, 2.7}, {8, 2, 3.0}, {{-2.5, 1.5, 0}, {1, 1, 2.7}}, {{-3.5, 0.5, 0}, {1, 1, 3.0}}},
        {"from a zero width: kept in place", {6, 0, 2.7}, {6, 4, 2.7}, {{0, 0.3, 0}, {1, 1, 1}},
         {{0, 0.3, 0}, {1, 1, 1}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Piece p;
        p.local->SetLongueur(c.avant.L);
        p.local->SetLargeur(c.avant.l);
        p.local->SetHauteur(c.avant.H);
        auto* z = new TInterdit(p.local);
        p.local->ListeInterdits().Add(z);
        z->SetCentre(c.zone.centre);
        z->SetLongueur_Native(c.zone.taille.L);
        z->SetLargeur_Native(c.zone.taille.l);
        z->SetHauteur_Native(c.zone.taille.H);
        p.local->NewLongueur = c.apres.L;
        p.local->NewLargeur = c.apres.l;
        p.local->NewHauteur = c.apres.H;
        ASSERT_TRUE(p.local->ValideNouvellesDimensions());
        EXPECT_NEAR(z->Centre().X, c.attendu.centre.X, 1e-9);
        EXPECT_NEAR(z->Centre().Y, c.attendu.centre.Y, 1e-9);
        EXPECT_NEAR(z->Centre().Z, c.attendu.centre.Z, 1e-9);
        EXPECT_NEAR(z->Longueur_Native(), c.attendu.taille.L, 1e-12);
        EXPECT_NEAR(z->Largeur_Native(), c.attendu.taille.l, 1e-12);
        EXPECT_NEAR(z->Hauteur_Native(), c.attendu.taille.H, 1e-12);
    }
}

// Refusal is all or nothing: one dimension that is zero, negative, NaN or infinite leaves
// terminals, zones, dimensions and origin as they were, even if the other two are valid.
TEST(LocalDimensions, UnchangedOrRefusedDimensionsMoveNothing)
{
    struct Cas
    {
        const char* nom;
        Dim nouvelles;
        bool accepte;
    };
    const Cas cas[] = {
        {"same dimensions", {6, 4, 2.7}, true},
        {"zero length", {0, 4, 2.7}, false},
        {"negative width", {6, -4, 2.7}, false},
        {"height not a number", {6, 4, NaN}, false},
        {"infinite length", {std::numeric_limits<double>::infinity(), 4, 2.7}, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Piece p;
        // Placed off any corner so that a correction shows. With half dimensions 3, 2 and 1.35,
        // the signs (+, -, +) lead to the corner (3, -2, 1.35).
        p.local->SetOrigine(TPoint3DQuilmo{2, -1, 0.3});
        TUnite* u = p.Unite(1, 100);
        u->SetCentre(TPoint3DQuilmo{3, 0.5, 1.35});
        auto* z = new TInterdit(p.local);
        p.local->ListeInterdits().Add(z);
        z->SetCentre(TPoint3DQuilmo{-2.5, 0, 0});
        z->SetLongueur_Native(1);
        z->SetLargeur_Native(1);
        z->SetHauteur_Native(1);
        p.local->NewLongueur = c.nouvelles.L;
        p.local->NewLargeur = c.nouvelles.l;
        p.local->NewHauteur = c.nouvelles.H;
        EXPECT_EQ(p.local->ValideNouvellesDimensions(), c.accepte);
        // Compared exactly, with no tolerance: unchanged dimensions must not even bring in a
        // rounding error.
        EXPECT_EQ(u->Centre().X, 3);
        EXPECT_EQ(u->Centre().Z, 1.35);
        EXPECT_EQ(z->Centre().X, -2.5);
        EXPECT_EQ(z->Longueur_Native(), 1);
        EXPECT_DOUBLE_EQ(p.local->Longueur_Native(), 6);
        EXPECT_DOUBLE_EQ(p.local->Hauteur_Native(), 2.7);
        // Accepting the same dimensions is therefore not without effect: contents stay put, but
        // the origin is still realigned.
        if (c.accepte) {
            // The origin goes back onto the corner of its signs.
            EXPECT_DOUBLE_EQ(p.local->Origine().X, 3);
            EXPECT_DOUBLE_EQ(p.local->Origine().Y, -2);
            EXPECT_DOUBLE_EQ(p.local->Origine().Z, 1.35);
        } else {
            EXPECT_DOUBLE_EQ(p.local->Origine().X, 2);
        }
    }
}
