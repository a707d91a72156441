#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseTech.h"
#include "model/MessagesTraduits.h"
#include "model/TSelection.h"
#include "model/uf_utilit.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QVariant>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>

TEST(ReglesProduit, SensAirCompatible)
{
    struct Case { int a, b; bool expected; };
    const Case cases[] = {
        {1, 1, true},  {3, 3, true},  {8, 8, true},  {1, 2, true},  {1, 8, true},  {3, 2, true},
        {3, 8, true},  {5, 7, true},  {6, 7, true},  {2, 1, false}, {8, 1, false}, {7, 5, false},
        {4, 2, false}, {4, 8, false}, {1, 3, false}, {5, 6, false}, {5, 2, false}, {0, 2, false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsSensAirCompatible(c.a, c.b), c.expected) << c.a << "," << c.b;
}

TEST(ReglesProduit, PositionnementCompatible)
{
    struct Case { int a, b; bool expected; };
    const Case cases[] = {{1, 1, true}, {4, 4, true}, {1, 5, true},  {1, 6, true},  {2, 5, true},
                          {2, 6, true}, {5, 1, false}, {6, 2, false}, {3, 5, false}, {4, 6, false},
                          {1, 2, false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsPositionnementCompatible(c.a, c.b), c.expected) << c.a << "," << c.b;
}

TEST(ReglesProduit, SystemeCompatible)
{
    TBaseDiffuseur d;
    d.CanCTA = true;
    d.CanVC = false;
    d.CanVmc = true;
    struct Case { int systeme; bool expected; };
    const Case cases[] = {{1, true}, {2, false}, {3, true}, {4, true}, {0, false}, {5, false}, {-1, false}};
    for (const auto& c : cases) {
        TSelection s;
        s.FSysteme = c.systeme;
        EXPECT_EQ(IsSystemeCompatible(&d, s), c.expected) << c.systeme;
    }
    TBaseDiffuseur autre;
    autre.CanCTA = false;
    autre.CanVC = true;
    autre.CanVmc = false;
    TSelection s;
    for (int systeme : {1, 2, 3}) {
        s.FSysteme = systeme;
        EXPECT_EQ(IsSystemeCompatible(&autre, s), systeme == 2) << systeme;
        EXPECT_FALSE(IsSystemeCompatible(nullptr, s));
    }
}

TEST(ReglesProduit, PositionnementEtModeSelection)
{
    // Expected set of codes 1..8 accepted by each criterion.
    struct Case { int critere; std::initializer_list<int> acceptes; };
    const Case positionnements[] = {{1, {1, 5, 6}}, {2, {2, 5, 6}}, {3, {4}}, {4, {3}},
                                    {5, {0, 1, 2, 3, 4, 5, 6, 7, 8}}, {0, {}}, {6, {}}};
    for (const auto& c : positionnements) {
        TSelection s;
        s.FPositionnement = c.critere;
        for (int code = 0; code <= 8; ++code) {
            const bool attendu = std::find(c.acceptes.begin(), c.acceptes.end(), code) != c.acceptes.end();
            EXPECT_EQ(IsPositionnementSelection(code, s), attendu) << c.critere << ":" << code;
        }
    }
    const Case modes[] = {{1, {2, 3, 8}}, {2, {1, 2, 8}}, {3, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
                          {4, {4, 5, 6, 7, 8}}, {0, {}}, {5, {}}};
    for (const auto& c : modes) {
        TSelection s;
        s.FMode = c.critere;
        for (int code = 0; code <= 8; ++code) {
            const bool attendu = std::find(c.acceptes.begin(), c.acceptes.end(), code) != c.acceptes.end();
            EXPECT_EQ(IsModeSelection(code, s), attendu) << c.critere << ":" << code;
        }
    }
}

TEST(ReglesProduit, LtAkVkOfEachJet)
{
    TBaseTerminalLigne ligne;
    ASSERT_TRUE(ligne.indicateurs);
    auto& ind = *ligne.indicateurs;
    ind.pAk1 = 0.11; ind.vk1 = 1.1; ind.lt1 = 11;
    ind.pAk2 = 0.22; ind.vk2 = 2.2; ind.lt2 = 22;
    ind.pAk3 = 0.33; ind.vk3 = 3.3; ind.lt3 = 33;
    ind.pAk4 = 0.44; ind.vk4 = 4.4; ind.lt4 = 44;
    for (int jet = 1; jet <= 4; ++jet) {
        double ak = -9, vk = -9, lt = -9;
        GetLtAkVkDeLigne(&ligne, jet, ak, vk, lt);
        EXPECT_DOUBLE_EQ(ak, 0.11 * jet);
        EXPECT_DOUBLE_EQ(vk, 1.1 * jet);
        EXPECT_DOUBLE_EQ(lt, 11.0 * jet);
    }
    for (int jet : {0, 5, -1}) {
        double ak = -9, vk = -9, lt = -9;
        GetLtAkVkDeLigne(&ligne, jet, ak, vk, lt);
        EXPECT_EQ(ak, -9);
        EXPECT_EQ(vk, -9);
        EXPECT_EQ(lt, -9);
    }
    double ak = -9, vk = -9, lt = -9;
    GetLtAkVkDeLigne(nullptr, 1, ak, vk, lt);
    EXPECT_EQ(ak, -9);
}

namespace {

// Gives every room-type message a recognisable text and restores the old ones afterwards.
class MessagesTypesLocaux
{
public:
    MessagesTypesLocaux()
    {
        for (size_t i = 0; i < FTextes.size(); ++i) {
            FAnciens[i] = *FTextes[i];
            *FTextes[i] = QStringLiteral("type %1").arg(i + 1);
        }
    }
    ~MessagesTypesLocaux()
    {
        for (size_t i = 0; i < FTextes.size(); ++i)
            *FTextes[i] = FAnciens[i];
    }

private:
    std::array<QString*, 13> FTextes = {
        &MessagesTraduits::lb_aeroportgare,   &MessagesTraduits::lb_amphiteatre,
        &MessagesTraduits::lb_bureaux,        &MessagesTraduits::lb_chambredhopital,
        &MessagesTraduits::lb_chambredhotes,  &MessagesTraduits::lb_commercesdeproximites,
        &MessagesTraduits::lb_grandessurfaces, &MessagesTraduits::lb_piscines,
        &MessagesTraduits::lb_restaurant,     &MessagesTraduits::lb_salledattente,
        &MessagesTraduits::lb_salledeclasse,  &MessagesTraduits::lb_salledereunion,
        &MessagesTraduits::lb_salledesport};
    std::array<QString, 13> FAnciens;
};

} // namespace

TEST(LookUps, LibelleTypeLocal)
{
    MessagesTypesLocaux messages;
    for (int type = 1; type <= 13; ++type)
        EXPECT_EQ(GetLibelleTypeLocal(type), QStringLiteral("type %1").arg(type));
    for (int type : {0, 14, -1})
        EXPECT_EQ(GetLibelleTypeLocal(type), QString()) << type;
}

TEST(LookUps, ChercheItemParNomDepthFirst)
{
    QObject racine;
    auto* a = new QObject(&racine);
    a->setObjectName("a");
    auto* a1 = new QObject(a);
    a1->setObjectName("cible");
    a1->setProperty("quel", QStringLiteral("profond"));
    auto* b = new QObject(&racine);
    b->setObjectName("cible");
    b->setProperty("quel", QStringLiteral("second enfant"));
    auto* b1 = new QObject(b);
    b1->setObjectName("feuille");

    bool trouve = false;
    QObject* r = ChercheItemParNom(&racine, "cible", trouve);
    ASSERT_TRUE(r);
    EXPECT_TRUE(trouve);
    EXPECT_EQ(r->property("quel").toString(), "profond") << "the first child's branch is searched first";

    trouve = false;
    EXPECT_EQ(ChercheItemParNom(&racine, "feuille", trouve), b1);
    EXPECT_TRUE(trouve);

    trouve = false;
    EXPECT_EQ(ChercheItemParNom(&racine, "Cible", trouve), nullptr) << "names compare exactly";
    EXPECT_FALSE(trouve);
    racine.setObjectName("racine");
    EXPECT_EQ(ChercheItemParNom(&racine, "racine", trouve), nullptr) << "only objects below the parent";
    EXPECT_EQ(ChercheItemParNom(nullptr, "a", trouve), nullptr);
    EXPECT_FALSE(trouve);
}

namespace {

// A technical base with two acoustic sets, installed as the current one for one test.
class BaseTechDeTest
{
public:
    BaseTechDeTest()
    {
        FAncienne = BaseTechCourante;
        FBase = std::make_unique<TBaseTech>();
        BaseTechCourante = FBase.get();
    }
    ~BaseTechDeTest() { BaseTechCourante = FAncienne; }
    void AjouteJeu(const QString& abrege, double niveau)
    {
        auto jeu = std::make_unique<TBaseJeuAc>();
        jeu->abrege = abrege;
        for (size_t k = 1; k < jeu->TabAc.size(); ++k)
            jeu->TabAc[k] = niveau - static_cast<double>(k); // falls by 1 dB per third octave
        FBase->Acous.Add(std::move(jeu));
    }

private:
    TBaseTech* FAncienne = nullptr;
    std::unique_ptr<TBaseTech> FBase;
};

double SommeDe3(double a, double b, double c)
{
    return 10 * std::log10(std::pow(10, a / 10) + std::pow(10, b / 10) + std::pow(10, c / 10));
}

} // namespace

TEST(SpectreOctaveTerminal, KeysByAirDirection)
{
    BaseTechDeTest base;
    base.AjouteJeu("SOUF", 0);
    base.AjouteJeu("REP", 10);
    base.AjouteJeu("APP", 20);
    base.AjouteJeu("REJ", 30);
    TBaseTerminalLigne ligne;
    ligne.AbregeKoctSoufflage = "SOUF";
    ligne.AbregeKoctReprise = "REP";
    ligne.AbregeKoctApport = "APP";
    ligne.AbregeKoctRejet = "REJ";
    ligne.indicateurs->dbA = 30;
    ligne.indicateursReprise->dbA = 25;

    auto attendu = [](double niveauJeu, double dbA, int bande) {
        const int k = 3 * bande;
        return SommeDe3(niveauJeu - (k - 2) + dbA, niveauJeu - (k - 1) + dbA, niveauJeu - k + dbA);
    };
    struct Case { int sens; double niveauJeu; };
    for (const Case& c : {Case{1, 0}, Case{3, 10}, Case{4, 10}, Case{5, 20}, Case{6, 30}}) {
        const TBaseSpectreOctave s = GetSpectreOctaveTerminal(c.sens, &ligne);
        for (int b = 1; b <= 8; ++b)
            EXPECT_NEAR(s[static_cast<size_t>(b)], attendu(c.niveauJeu, 30, b), 1e-9) << c.sens << " band " << b;
    }
    // Supply and extract: the two spectra add energetically.
    const TBaseSpectreOctave s8 = GetSpectreOctaveTerminal(8, &ligne);
    for (int b = 1; b <= 8; ++b) {
        const double soufflage = attendu(0, 30, b);
        const double reprise = attendu(10, 25, b);
        EXPECT_NEAR(s8[static_cast<size_t>(b)],
                    10 * std::log10(std::pow(10, soufflage / 10) + std::pow(10, reprise / 10)), 1e-9);
    }
}

TEST(SpectreOctaveTerminal, MissingSetsAndEqualSpectra)
{
    BaseTechDeTest base;
    TBaseTerminalLigne ligne;
    ligne.AbregeKoctSoufflage = "ABSENT";
    ligne.indicateurs->dbA = 30;
    // No set for the key: every band is dbA + 10 log10(3).
    for (int sens : {1, 2, 7, 0}) {
        const TBaseSpectreOctave s = GetSpectreOctaveTerminal(sens, &ligne);
        for (int b = 1; b <= 8; ++b)
            EXPECT_NEAR(s[static_cast<size_t>(b)], 30 + 10 * std::log10(3.0), 1e-9) << sens;
        EXPECT_NEAR(s[1], 34.77, 0.005);
    }
    // Direction 8 with two equal spectra: 3.01 dB above either.
    ligne.AbregeKoctReprise = "ABSENT";
    ligne.indicateursReprise->dbA = 30;
    const TBaseSpectreOctave s = GetSpectreOctaveTerminal(8, &ligne);
    for (int b = 1; b <= 8; ++b)
        EXPECT_NEAR(s[static_cast<size_t>(b)], 30 + 10 * std::log10(3.0) + 10 * std::log10(2.0), 1e-9);

    EXPECT_EQ(GetSpectreOctaveTerminal(1, nullptr), TBaseSpectreOctave{});
}

TEST(SpectreOctaveTerminal, FailedComputationGivesZeros)
{
    BaseTechDeTest base;
    base.AjouteJeu("SOUF", 0);
    base.AjouteJeu("REP", 10);
    TBaseTerminalLigne ligne;
    ligne.AbregeKoctSoufflage = "SOUF";
    ligne.AbregeKoctReprise = "REP";
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    const double Inf = std::numeric_limits<double>::infinity();
    struct Case { const char* what; int sens; double dbA; double dbAReprise; };
    const Case cases[] = {
        {"supply level not a number", 1, NaN, 20},
        {"supply level infinite", 1, Inf, 20},
        {"energetic sum overflows", 1, 5000, 20},
        {"extract level not a number", 8, 20, NaN},
        {"extract sum overflows", 8, 20, 5000},
        {"extract direction, level not a number", 3, NaN, 20},
    };
    for (const auto& c : cases) {
        ligne.indicateurs->dbA = c.dbA;
        ligne.indicateursReprise->dbA = c.dbAReprise;
        EXPECT_EQ(GetSpectreOctaveTerminal(c.sens, &ligne), TBaseSpectreOctave{}) << c.what;
    }
    // The same line with sound levels gives a spectrum again.
    ligne.indicateurs->dbA = 20;
    ligne.indicateursReprise->dbA = 20;
    for (int sens : {1, 3, 8})
        EXPECT_GT(GetSpectreOctaveTerminal(sens, &ligne)[1], 20.0) << sens;
}

TEST(SpectreOctaveTerminal, NoTechnicalBaseGivesZeros)
{
    TBaseTech* ancienne = BaseTechCourante;
    BaseTechCourante = nullptr;
    TBaseTerminalLigne ligne;
    ligne.indicateurs->dbA = 30;
    EXPECT_EQ(GetSpectreOctaveTerminal(1, &ligne), TBaseSpectreOctave{});
    BaseTechCourante = ancienne;
}
