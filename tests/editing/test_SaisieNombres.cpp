// Numbers typed into the room and project pages, without a window: what is stored, in the
// session's units, and what is refused with the value kept.
#include "editing/TEditionLocal.h"
#include "editing/TEditionProjet.h"
#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TUnite.h"
#include "model/u_units.h"

#include <gtest/gtest.h>

#include <QMap>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Holds the room page's texts in a map instead of widgets. AfficheLocal fills it through SetText,
// a test overwrites one entry as a user would type it, and TEditionLocal reads it back through
// Text. A field that was never shown reads as an empty string, because QMap::value returns a
// default for a missing key.
class PageLocalFactice : public IPageLocal
{
public:
    QString Text(ControleLocal c) const override { return textes.value(c); }
    void SetText(ControleLocal c, const QString& t) override { textes[c] = t; }
    void SelectionneTypeLocal(int i) override { typeLocal = i; }
    int IndexTypeLocal() const override { return typeLocal; }
    QString TexteTypeLocal() const override { return QString(); }
    // Every coefficient shown as the custom one, so that the typed text is what counts.
    void SelectionneSabine(double) override {}
    int IndexEtValeurSabine(double& v) const override
    {
        v = 0;
        return 6;
    }
    QMap<ControleLocal, QString> textes;
    int typeLocal = 3;
};

// The same map-backed page for the project fields. The calls with no text to keep do nothing or
// answer false, so only what is in textes can influence the refusals and the saving.
class PageProjetFactice : public IPageProjet
{
public:
    QString Text(ControleProjet c) const override { return textes.value(c); }
    void SetText(ControleProjet c, const QString& t) override { textes[c] = t; }
    void SetVisible(ControleProjet, bool) override {}
    bool ChargementVisuel(const QByteArray&) override { return false; }
    bool ModifTemperature() const override { return false; }
    void SetModifTemperature(bool) override {}
    QMap<ControleProjet, QString> textes;
};

// A session in the given units, current, and a project with one 6 x 4 x 2.7 m room.
struct BancSaisie
{
    TSession session;
    // Read before the constructor body replaces SessionCourante, so it holds the session that was
    // current outside the bench.
    TSession* ancienne = SessionCourante;
    // Takes the address of session, which must therefore stay declared above it: members are built
    // in declaration order and destroyed in reverse, so the project goes before its session.
    TProjet projet{&session};
    TLocal* local = nullptr;

    // The units affect only what is shown and typed. The room is filled through the native
    // setters, so its stored size and flow are the same in every bench, whatever units a row asks
    // for.
    BancSaisie(int uniteLongueur, int uniteDebit, int uniteTemperature)
    {
        session.SetUniteLongueur(uniteLongueur);
        session.SetUniteDebit(uniteDebit);
        session.SetUniteTemperature(uniteTemperature);
        SessionCourante = &session;
        auto* b = new TBatiment(&projet);
        projet.ListeBatiments().Add(b);
        local = new TLocal(b);
        b->ListeLocaux().Add(local);
        local->SetLongueur_Native(6);
        local->SetLargeur_Native(4);
        local->SetHauteur_Native(2.7);
        local->SetDebitSoufflage_Native(800);
        local->SetTemperatureSoufflageHiver_Native(30);
        local->SetCoefSabine(0.15);
        local->SetNrdbA(40);
        local->SetVt_Native(0.2);
        // Minus half of each dimension: 6 / 2, 4 / 2 and 2.7 / 2. The room is centred on zero with
        // its origin at the negative corner, and the origin has to follow when a dimension
        // changes.
        local->SetOrigine(TPoint3DQuilmo(-3, -2, -1.35));
    }
    // The global must not keep pointing at this bench's session, which ends with the bench; the
    // next row or test builds its own.
    ~BancSaisie() { SessionCourante = ancienne; }
};

using CL = ControleLocal;
// NaN cannot collide with a value a row expects to be stored, zero and negatives included. It is
// unequal even to itself, so it has to be recognised with std::isnan, not with ==.
constexpr double Refuse = std::numeric_limits<double>::quiet_NaN();

// Reads back the stored value behind a field, with no unit conversion or rounding for display. A
// field added to the table needs its case here: the default fails the test instead of letting a
// made-up 0 be compared.
double ValeurNative(const TLocal& l, CL c)
{
    switch (c) {
    case CL::edLongueur: return l.Longueur_Native();
    case CL::edLargeur: return l.Largeur_Native();
    case CL::edHauteur: return l.Hauteur_Native();
    case CL::edDebitSoufflage: return l.DebitSoufflage_Native();
    case CL::edTemperatureSoufflageHiver: return l.TemperatureSoufflageHiver_Native();
    case CL::edSabine: return l.CoefSabine();
    case CL::edNr: return l.NrdbA();
    case CL::edVt: return l.Vt_Native();
    default: ADD_FAILURE() << "field not in the table"; return 0;
    }
}

} // namespace

TEST(SaisieNombres, RoomFieldsTypedTextUnitStoredOrRefused)
{
    struct Case
    {
        CL champ;
        const char* texte;
        int uniteLongueur, uniteDebit, uniteTemperature; // 1 m, 2 ft; 1 l/s, 2 m³/h; 1 °C, 2 °F
        double stockee; // native; Refuse: the room keeps its value
    };
    // Conversions: 10 ft is 10 x 0.3048 = 3.048 m, 100 l/s is 0.1 x 3600 = 360 m³/h, 50 °F is (50
    // - 32) / 1.8 = 10 °C. The margin limit is checked after conversion: 3,28 ft is 0.9997 m, just
    // under the 1 m that the two margins take. Comma and point both serve as decimal separator,
    // but a flow of "1,000" is refused since it could mean one or one thousand.
    const Case cases[] = {
        {CL::edLongueur, "12,5", 1, 2, 1, 12.5},
        {CL::edLongueur, "12.5", 1, 2, 1, 12.5},
        {CL::edLongueur, "10", 2, 2, 1, 3.048},
        {CL::edLongueur, "0", 1, 2, 1, Refuse},
        {CL::edLongueur, "-3", 1, 2, 1, Refuse},
        {CL::edLongueur, "abc", 1, 2, 1, Refuse},
        {CL::edLongueur, "", 1, 2, 1, Refuse},
        // The project's margins are 0.5 m a side: the room must be larger than 1 m.
        {CL::edLongueur, "1", 1, 2, 1, Refuse},
        {CL::edLongueur, "1,01", 1, 2, 1, 1.01},
        {CL::edLargeur, "0,9", 1, 2, 1, Refuse},
        {CL::edLargeur, "3,28", 2, 2, 1, Refuse},
        {CL::edHauteur, "0", 1, 2, 1, Refuse},
        {CL::edHauteur, "0,5", 1, 2, 1, 0.5},
        {CL::edDebitSoufflage, "1500", 1, 2, 1, 1500},
        {CL::edDebitSoufflage, "12,5", 1, 2, 1, 12.5},
        {CL::edDebitSoufflage, "12.5", 1, 2, 1, 12.5},
        {CL::edDebitSoufflage, "100", 1, 1, 1, 360},
        {CL::edDebitSoufflage, "0", 1, 2, 1, 0},
        {CL::edDebitSoufflage, "1,000", 1, 2, 1, Refuse},
        {CL::edDebitSoufflage, "1,500.5", 1, 2, 1, Refuse},
        {CL::edDebitSoufflage, "abc", 1, 2, 1, Refuse},
        {CL::edDebitSoufflage, "-40", 1, 2, 1, Refuse},
        // No bound where physics sets none: a cold supply is the designer's choice.
        {CL::edTemperatureSoufflageHiver, "-40", 1, 2, 1, -40},
        {CL::edTemperatureSoufflageHiver, "28.5", 1, 2, 1, 28.5},
        {CL::edTemperatureSoufflageHiver, "50", 1, 2, 2, 10},
        {CL::edTemperatureSoufflageHiver, "abc", 1, 2, 1, Refuse},
        {CL::edSabine, "0,2", 1, 2, 1, 0.2},
        {CL::edSabine, "-0,1", 1, 2, 1, Refuse},
        {CL::edNr, "45", 1, 2, 1, 45},
        {CL::edNr, "45,5", 1, 2, 1, Refuse},
        // The velocity shows three decimals: "1,250" is 1.25 there.
        {CL::edVt, "1,250", 1, 2, 1, 1.25},
        {CL::edVt, "x", 1, 2, 1, Refuse},
    };
    for (const Case& c : cases) {
        // A new room for each row, so a value stored by one row cannot hide a failure in the next.
        BancSaisie b(c.uniteLongueur, c.uniteDebit, c.uniteTemperature);
        PageLocalFactice page;
        b.local->AfficheLocal(&page);
        TEditionLocal edition;
        // Called after the page is shown and before anything is typed, so what is memorised is the
        // untouched page.
        edition.Memorise(b.local, &page);
        const double avant = ValeurNative(*b.local, c.champ);
        const TPoint3DQuilmo origine = b.local->Origine();
        page.textes[c.champ] = QString::fromUtf8(c.texte);
        // Only one text differs from what was shown, so this save should store or refuse that
        // field alone.
        edition.Enregistre(b.local, &page);
        const auto refus = edition.Refus(b.local, &page);
        const char* texte = c.texte;
        if (std::isnan(c.stockee)) {
            EXPECT_EQ(ValeurNative(*b.local, c.champ), avant) << texte;
            EXPECT_TRUE(refus.count(c.champ)) << texte;
            // The count guard keeps at() from being called on an absent key. When the field is
            // missing from the refusals, the line above has already reported it.
            EXPECT_FALSE(refus.count(c.champ) && refus.at(c.champ).isEmpty()) << texte << ": a reason is given";
            // A refused size moves no corner.
            EXPECT_EQ(b.local->Origine().X, origine.X) << texte;
            EXPECT_EQ(b.local->Origine().Y, origine.Y) << texte;
            EXPECT_EQ(b.local->Origine().Z, origine.Z) << texte;
        } else {
            // The tolerance absorbs the floating-point error of the unit conversions. The refused
            // branch compares exactly, because there the value must not have been written at all.
            EXPECT_NEAR(ValeurNative(*b.local, c.champ), c.stockee, 1e-9) << texte;
            EXPECT_FALSE(refus.count(c.champ)) << texte;
        }
        // The other fields stay exactly as stored.
        if (c.champ != CL::edLongueur) {
            // Exact on purpose, also in the rows using feet: 6 m is 19.685... ft, so storing the
            // displayed text of an untouched field again would shift the room slightly.
            EXPECT_EQ(b.local->Longueur_Native(), 6.0) << texte;
        }
        if (c.champ != CL::edDebitSoufflage) {
            EXPECT_EQ(b.local->DebitSoufflage_Native(), 800.0) << texte;
        }
    }
}

TEST(SaisieNombres, ARefusedZeroLengthKeepsTheOriginOnItsSide)
{
    BancSaisie b(1, 2, 1);
    // The opposite corner from the bench's default, with positive halves. A half-length of zero
    // would have no sign left to tell which side the origin was on.
    b.local->SetOrigine(TPoint3DQuilmo(3, 2, 1.35));
    PageLocalFactice page;
    b.local->AfficheLocal(&page);
    TEditionLocal edition;
    edition.Memorise(b.local, &page);
    page.textes[CL::edLongueur] = "0";
    edition.Enregistre(b.local, &page);
    page.textes[CL::edLongueur] = "8";
    // Same edition object and no new Memorise, as when a user corrects a refused entry without
    // leaving the room.
    edition.Enregistre(b.local, &page);
    EXPECT_EQ(b.local->Longueur_Native(), 8.0);
    // Half of the new 8 m length, with the sign kept: X goes from 3 to 4, not to -4.
    EXPECT_EQ(b.local->Origine().X, 4.0) << "the right-hand corner stays on the right";
}

TEST(SaisieNombres, RefusedDimensionsOfARoomWithTerminalsKeepTheDimensionWaiting)
{
    BancSaisie b(1, 2, 1);
    // A terminal in the room changes the rule: a new dimension is no longer stored at once but
    // waits in NewLongueur.
    b.local->ListeUnites().Add(new TUnite(b.local));
    PageLocalFactice page;
    b.local->AfficheLocal(&page);
    TEditionLocal edition;
    edition.Memorise(b.local, &page);
    page.textes[CL::edLongueur] = "8";
    // The call does more than answer: it also brings NewLongueur up to date with the typed text,
    // which the next line checks.
    EXPECT_TRUE(edition.DimensionsEnAttente(b.local, &page));
    EXPECT_EQ(b.local->NewLongueur, 8.0);
    // Typed on: "8x" gives back what waited when the field was entered.
    page.textes[CL::edLongueur] = "8x";
    // Nothing was waiting when the field was entered, so the refused text falls back to the stored
    // 6 m and not to the 8 typed a moment earlier.
    EXPECT_FALSE(edition.DimensionsEnAttente(b.local, &page));
    EXPECT_EQ(b.local->NewLongueur, 6.0);
    page.textes[CL::edLongueur] = "8";
    EXPECT_TRUE(edition.DimensionsEnAttente(b.local, &page));
    // Left and entered again: 8 m waits, whatever refused text follows.
    edition.DebutSaisie(b.local);
    // The texts follow each other with no reset, so the waiting value must survive several
    // refusals in a row. "1" is a readable number, but the two 0.5 m margins would use it up.
    for (const char* refuse : {"8x", "0", "", "1"}) {
        page.textes[CL::edLongueur] = refuse;
        EXPECT_TRUE(edition.DimensionsEnAttente(b.local, &page)) << refuse;
        EXPECT_EQ(b.local->NewLongueur, 8.0) << refuse;
    }
    // Waiting never touches the stored length, which is still the bench's 6 m after all these
    // entries.
    EXPECT_EQ(b.local->Longueur_Native(), 6.0);
}

TEST(SaisieNombres, ProjectFieldsRefusedWithTheirReason)
{
    using CP = ControleProjet;
    struct Case
    {
        CP champ;
        const char* texte;
        bool refuse;
    };
    // The room is 6 x 4 m; the stored margins 0.5 m a side.
    const Case cases[] = {
        {CP::edTempSoufflageHiver, "28", false},   {CP::edTempSoufflageHiver, "-40", false},
        {CP::edTempSoufflageHiver, "28.5", true},  {CP::edTempSoufflageHiver, "28,5", true},
        {CP::edTempInterieureEte, "abc", true},    {CP::edTempInterieureEte, "1,000", true},
        {CP::edConfortGauche, "0", false},         {CP::edConfortGauche, "5,49", false},
        {CP::edConfortGauche, "5,5", true},        {CP::edConfortGauche, "-2", true},
        {CP::edConfortGauche, "99999999", true},   {CP::edConfortAvant, "3,49", false},
        {CP::edConfortAvant, "3,5", true},         {CP::edConfortArriere, "12.5", true},
        {CP::edConfortHauteur, "0", true},         {CP::edConfortHauteur, "1,8", false},
        {CP::edConfortSol, "-1", true},            {CP::edConfortDroite, "1,500.5", true},
    };
    for (const Case& c : cases) {
        BancSaisie b(1, 2, 1);
        PageProjetFactice page;
        b.projet.AfficheProjet(&page);
        // A copy, not a reference: typing into page.textes afterwards leaves these displayed texts
        // as they were.
        const QMap<CP, QString> affiches = page.textes;
        page.textes[c.champ] = QString::fromUtf8(c.texte);
        // Tells the check which fields the user left alone. It captures the page by reference, so
        // it compares the texts as they are when Refus calls it.
        const auto inchange = [&](CP x) { return affiches.value(x) == page.Text(x); };
        const auto refus = TEditionProjet::Refus(&b.projet, &page, inchange);
        EXPECT_EQ(refus.count(c.champ) == 1, c.refuse) << c.texte;
        // A left margin of 5,5 is too large only together with the right one, yet the untouched
        // right margin must not be reported as well.
        EXPECT_EQ(refus.size(), c.refuse ? 1u : 0u) << c.texte << ": only the typed field";
        if (c.refuse) {
            EXPECT_FALSE(refus.at(c.champ).isEmpty()) << c.texte;
        }
    }
}

TEST(SaisieNombres, MarginsAlreadyTooLargeForARoomDoNotRefuseTheFieldsLeftAlone)
{
    BancSaisie b(1, 2, 1);
    // Set directly on the room, past the checks of the edition: 0.8 m is less than the 0.5 + 0.5
    // of the stored margins.
    b.local->SetLongueur_Native(0.8); // an imported room smaller than the margins
    PageProjetFactice page;
    b.projet.AfficheProjet(&page);
    const QMap<ControleProjet, QString> affiches = page.textes;
    const auto inchange = [&](ControleProjet x) { return affiches.value(x) == page.Text(x); };
    EXPECT_TRUE(TEditionProjet::Refus(&b.projet, &page, inchange).empty());
    // Now one margin is typed and really checked: 0.2 + 0.5 = 0.7 m, which leaves 0.1 m of the 0.8
    // m room.
    page.textes[ControleProjet::edConfortGauche] = "0,2";
    EXPECT_TRUE(TEditionProjet::Refus(&b.projet, &page, inchange).empty()) << "0.2 + 0.5 leaves a zone";
}

// The text of what the project stores, for the fields stored coarser than typed: the default
// temperatures, whole °C, in the session's unit; the margins are kept as typed (no text).
TEST(SaisieNombres, ProjectFieldsGiveTheTextOfTheStoredValue)
{
    using CP = ControleProjet;
    struct Case
    {
        int uniteLongueur, uniteTemperature;
        CP champ;
        const char* tape;
        const char* stocke;
    };
    // The text makes a round trip through whole °C: 150 °F is 65.6 °C, stored as 66, which reads
    // 150.8 and shows 151; 101 °F is 38.3, stored as 38, which reads 100.4 and shows 100. -58 and
    // 68 °F are exactly -50 and 20 °C and come back unchanged.
    const Case cases[] = {
        {1, 2, CP::edTempInterieureHiver, "150", "151"}, {1, 2, CP::edTempSoufflageHiver, "101", "100"},
        {1, 2, CP::edTempSoufflageEte, "-58", "-58"},    {1, 2, CP::edTempInterieureEte, "68", "68"},
        {1, 1, CP::edTempInterieureHiver, "21", "21"},   {1, 1, CP::edTempSoufflageEte, "-50", "-50"},
        {2, 2, CP::edConfortGauche, "1,6", ""},          {1, 1, CP::edConfortHauteur, "1,234", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tape);
        BancSaisie b(c.uniteLongueur, 2, c.uniteTemperature);
        PageProjetFactice page;
        b.projet.AfficheProjet(&page);
        page.textes[c.champ] = QString::fromUtf8(c.tape);
        b.projet.SaveProjet(&page);
        // Asked of the project and not of the page, which still holds the typed text.
        EXPECT_EQ(TEditionProjet::TexteStocke(&b.projet, c.champ), QString::fromUtf8(c.stocke));
    }
    // With no project there is no stored value, and the answer is an empty text.
    EXPECT_EQ(TEditionProjet::TexteStocke(nullptr, CP::edTempInterieureHiver), QString());
}

// The room's flows are shown with the decimals their unit needs: what is shown reads back as what is
// stored.
TEST(SaisieNombres, RoomFlowsShowTheDecimalsOfTheirUnit)
{
    struct Case
    {
        int unite;
        const char* montre; // 1440 m³/h
    };
    // 1440 m³/h is 1440 / 3.6 = 400 l/s, or 0.4 m³/s, which needs its three decimals to be read
    // back closely.
    const Case cases[] = {{1, "400"}, {2, "1440"}, {3, "0,400"}, {4, "848"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unite);
        BancSaisie b(1, c.unite, 1);
        b.local->SetDebitSoufflage_Native(1440);
        PageLocalFactice page;
        b.local->AfficheLocal(&page);
        EXPECT_EQ(page.Text(CL::edDebitSoufflage), QString::fromUtf8(c.montre));
        NumberRule regle;
        // An ASSERT, since the reading and the maximum below both depend on the rule filled in
        // here.
        ASSERT_TRUE(TEditionLocal::Regle(CL::edDebitSoufflage, regle));
        const NumberReading lu = ReadTypedNumber(page.Text(CL::edDebitSoufflage), regle);
        ASSERT_TRUE(lu.Accepted());
        // The rounding of the display costs less than the tolerance: half a unit on 848 is about
        // 0.85 m³/h.
        EXPECT_NEAR(ConvertDebit(lu.value, c.unite, 2), 1440, 1.0);
        // The largest flow is named as it can be typed and stores within the range: 277,777 m³/s,
        // not 278, nor the 277,778 that stores 1000000,8 m³/h.
        EXPECT_LE(ConvertDebit(*regle.maximum, c.unite, 2), 1e6);
        // One step of the last digit, 1 l/s or 0.001 m³/s, is 3.6 m³/h. Together with the line
        // above, this requires the maximum to be the last typable value within range: 277.777 m³/s
        // gives 999997.2, while 277.776 would give 999993.6 and fail.
        EXPECT_GT(ConvertDebit(*regle.maximum, c.unite, 2), 1e6 - 3.6);
    }
}
