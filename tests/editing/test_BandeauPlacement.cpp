// The placement page's band computed without a window: flows against targets, the terminal's
// texts, the level at the listening point, what fills the middle, and the actions on the model.
#include "editing/TBandeauPlacement.h"

#include "BaseDemo.h"
#include "catalogue/TBaseTech.h"
#include "catalogue/TBaseTerminalLigne.h"
#include "common/Construit.h"
#include "model/MessagesTraduits.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSelection.h"
#include "model/TSession.h"
#include "model/TUnite.h"
#include "model/test_SessionEnv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include "common/TestEnv.h"

namespace {


// Adds a terminal of family idFam to the room and fills in its two inputs read by the band: the
// air direction code and the flow, always given in m³/h. In the cases below, 1 is supply, 3
// extract, 4 transfer, 6 exhaust and 8 both supply and extract.
TUnite* Terminal(TLocal& l, int sens, double debit, int idFam = 1)
{
    TUnite* u = Construit::Unite(l, idFam);
    u->Hypotheses().psens_air = sens;
    u->Hypotheses().pDebit = debit;
    return u;
}

// Each test gets its own session, project and room. The order of the members matters: they are
// built from top to bottom, and the room is created inside the project, so projet must stay above
// local.
class Bandeau : public ::testing::Test
{
protected:
    ScopedSession session;
    TProjet projet;
    TLocal* local = Construit::LocalSeul(projet);
};

// Checks the sum of the placed flows per direction, and that it turns red only when strictly
// greater than the room's target.
TEST_F(Bandeau, PlacedFlowsAgainstTargetsRedOnlyAbove)
{
    struct Cas
    {
        double cibleSouf, cibleExtr, cibleTrans;
        std::vector<std::pair<int, double>> terminaux; // direction, m³/h
        const char* souf;
        bool rougeSouf;
        const char* extr;
        bool rougeExtr;
        const char* trans;
        bool rougeTrans;
    };
    // Second row traced: supply is 200 + 150 = 350, above 300, so red; extract gets only the 150
    // of the two-way terminal, under 200, so black; transfer is 60 against 50, so red.
    const Cas cas[] = {
        {300, 200, 0, {{1, 150}, {1, 150}, {3, 200}}, "300", false, "200", false, "0", false}, // equal: black
        {300, 200, 50, {{1, 200}, {8, 150}, {4, 60}}, "350", true, "150", false, "60", true},   // 8 is both
        {0, 0, 0, {}, "0", false, "0", false, "0", false},
        {100, 100, 0, {{6, 120}}, "0", false, "120", true, "0", false}, // exhaust counts as extract
    };
    for (const Cas& c : cas) {
        // A new room for each case, beside the fixture's own, so that the terminals of one case do
        // not add to the sums of the next.
        TLocal* l = Construit::Local(*local->Pere());
        l->SetDebitSoufflage_Native(c.cibleSouf);
        l->SetDebitExtraction_Native(c.cibleExtr);
        l->SetDebitTransfert_Native(c.cibleTrans);
        for (auto [sens, debit] : c.terminaux)
            Terminal(*l, sens, debit);
        const TDebitsBandeau d = TBandeauPlacement::Debits(l);
        SCOPED_TRACE(c.souf);
        EXPECT_EQ(d.Pose[gdSoufflage], QString::fromLatin1(c.souf));
        EXPECT_EQ(d.PoseEnRouge[gdSoufflage], c.rougeSouf);
        EXPECT_EQ(d.Pose[gdExtraction], QString::fromLatin1(c.extr));
        EXPECT_EQ(d.PoseEnRouge[gdExtraction], c.rougeExtr);
        EXPECT_EQ(d.Pose[gdTransfert], QString::fromLatin1(c.trans));
        EXPECT_EQ(d.PoseEnRouge[gdTransfert], c.rougeTrans);
        // The targets are whole numbers and the session still shows m³/h, so the expected text is
        // the plain integer.
        EXPECT_EQ(d.Defaut[gdSoufflage], QString::number(int(c.cibleSouf)));
    }
    // No room: every field empty.
    const TDebitsBandeau vide = TBandeauPlacement::Debits(nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(vide.Pose[i].isEmpty() && vide.Defaut[i].isEmpty());
}

TEST_F(Bandeau, FlowsInTheSessionUnit)
{
    // One l/s is 3.6 m³/h: the target 360 shows as 100 and the placed 180 as 50. Targets and sums
    // must both be converted.
    session.Session()->SetUniteDebit(1); // l/s
    local->SetDebitSoufflage_Native(360);
    Terminal(*local, 1, 180);
    const TDebitsBandeau d = TBandeauPlacement::Debits(local);
    EXPECT_EQ(d.Defaut[gdSoufflage], QStringLiteral("100"));
    EXPECT_EQ(d.Pose[gdSoufflage], QStringLiteral("50"));
}

TEST_F(Bandeau, LevelAtTheListeningPoint)
{
    // Bands are numbered 1 to 8 in a spectrum; the braces zero the whole array, and the loop
    // leaves index 0 alone.
    TBaseSpectreOctave plat{};
    for (int b = 1; b <= 8; ++b)
        plat[b] = 30.0;
    // Copied after the fill, so that one undefined band is the only difference between the two
    // spectra.
    TBaseSpectreOctave trou = plat;
    trou[4] = NaN;
    local->SetNrdbA(35);
    struct Cas
    {
        bool avecTerminal;
        int nr;
        const TBaseSpectreOctave* spectre;
        bool texteVide, tiret, rouge;
    };
    // The limits 35 and 40 lie on either side of the same computed level, so the red flag changes
    // through the limit alone. The last row keeps the limit of 40 to show that an undefined level
    // is red even where the defined one was not.
    const Cas cas[] = {
        {false, 35, &plat, true, false, false}, // empty room: no text
        {true, 40, &plat, false, false, false}, // A-weighted sum of 30 dB bands is about 36 dB(A)
        {true, 35, &plat, false, false, true},  // above the room's limit
        {true, 40, &trou, false, true, true},   // undefined: "-" in red
    };
    for (const Cas& c : cas) {
        TLocal* l = Construit::Local(*local->Pere());
        l->SetNrdbA(c.nr);
        if (c.avecTerminal)
            Terminal(*l, 1, 100);
        const TNiveauBandeau n = TBandeauPlacement::Niveau(l, *c.spectre);
        EXPECT_EQ(n.Texte.isEmpty(), c.texteVide);
        EXPECT_EQ(n.Texte == QStringLiteral("-"), c.tiret);
        EXPECT_EQ(n.Rouge, c.rouge) << n.Texte.toStdString();
        // The number is compared with the returned level only when there is one: rounding a NaN to
        // an integer has no defined result.
        if (!c.texteVide && !c.tiret) {
            EXPECT_EQ(n.Texte, QStringLiteral("%1 dB(A)").arg(std::lround(n.Global)));
        }
    }
}

TEST_F(Bandeau, OctaveTableRowsAndUndefinedTitle)
{
    // Fixed texts replace the translated titles, so the test can tell which of the two was chosen
    // whatever the language.
    ScopedMessage dispo(MessagesTraduits::lb_acousticDisponible, QStringLiteral("Lp"));
    ScopedMessage indispo(MessagesTraduits::lb_acousticIndisponible, QStringLiteral("not available"));
    TBaseSpectreOctave s{};
    // Band b holds 40.4 + b, so each band has its own value and a shifted index would show: band 1
    // is 41.4, shown as 41 in Db[0], and band 8 is 48.4, shown as 48 in Db[7]. The spectrum counts
    // from 1, the rows from 0.
    for (int b = 1; b <= 8; ++b)
        s[b] = 40.4 + b;
    Terminal(*local, 1, 100);
    // A limit far above the level keeps the total black, so the red seen after the NaN comes from
    // the undefined band.
    local->SetNrdbA(99);
    const TOctavesBandeau o = TBandeauPlacement::Octaves(local, s);
    EXPECT_TRUE(o.Disponible);
    EXPECT_FALSE(o.TitreItalique);
    EXPECT_EQ(o.Titre, QStringLiteral("Lp"));
    EXPECT_EQ(o.Db[0], QStringLiteral("41"));
    EXPECT_EQ(o.Db[7], QStringLiteral("48"));
    // 63 Hz loses about 26 dB to the A-weighting, 1000 Hz nothing.
    EXPECT_EQ(o.DbA[0], QStringLiteral("15"));
    // DbA[4] is band 5, 1000 Hz: 45.4 with no weighting, shown as 45.
    EXPECT_EQ(o.DbA[4], QStringLiteral("45"));
    EXPECT_FALSE(o.Global.isEmpty());
    EXPECT_FALSE(o.GlobalRouge);

    // One undefined band is enough to make the whole table unavailable, change its title and turn
    // the total red.
    s[2] = NaN;
    const TOctavesBandeau u = TBandeauPlacement::Octaves(local, s);
    EXPECT_FALSE(u.Disponible);
    EXPECT_TRUE(u.TitreItalique);
    EXPECT_EQ(u.Titre, QStringLiteral("not available"));
    EXPECT_TRUE(u.GlobalRouge);
}

TEST_F(Bandeau, TerminalTextsByShapeDirectionAndMounting)
{
    ScopedMessage debit(MessagesTraduits::lb_debit, QStringLiteral("Flow"));
    ScopedMessage souf(MessagesTraduits::lb_soufflage, QStringLiteral("supply"));
    ScopedMessage rep(MessagesTraduits::lb_reprise, QStringLiteral("extract"));
    ScopedMessage both(MessagesTraduits::lb_reprise_et_soufflage, QStringLiteral("both"));
    ScopedMessage pose(MessagesTraduits::lb_pose, QStringLiteral("Mounting"));
    ScopedMessage plafond(MessagesTraduits::lb_pose_plafond, QStringLiteral("ceiling"));
    ScopedMessage diam(MessagesTraduits::lb_diametre, QStringLiteral("Diameter"));
    ScopedMessage fentes(MessagesTraduits::lb_nbfentes, QStringLiteral("Slots"));
    struct Cas
    {
        // The dimensions are in millimetres, except in the slot row, where H holds the slot count
        // and HExt the height to show. There H and fentes are both 2, so the row does not tell
        // which one the text comes from.
        int D, L, H, HExt, fentes, sens, pose;
        TFormeDimensions forme;
        const char *l, *h, *d, *libD, *debit, *texPose;
    };
    // The length field takes L in every case; a circular line hides it.
    const Cas cas[] = {
        {-1, 600, 300, -1, -1, 1, 2, TFormeDimensions::Rectangulaire, "600", "300", "", "", "Flow supply = 250 m³/h",
         "Mounting : ceiling"},
        {250, -1, -1, -1, -1, 8, 2, TFormeDimensions::Circulaire, "-1", "", "250", "Diameter", "Flow both = 250 m³/h",
         "Mounting : ceiling"},
        {-1, 1200, 2, 98, 2, 9, 7, TFormeDimensions::Fentes, "1200", "98", "2", "Slots", "Flow extract = 250 m³/h", ""},
    };
    for (const Cas& c : cas) {
        TUnite* u = Terminal(*local, c.sens, 250);
        // The sizes are written over the terminal's own line, so the expected texts do not depend
        // on what the catalogue holds for family 1.
        u->TerminalLigne()->D_mm = c.D;
        u->TerminalLigne()->L_mm = c.L;
        u->TerminalLigne()->H_mm = c.H;
        u->TerminalLigne()->HExt_mm = c.HExt;
        u->SetNombreFentesReglables(c.fentes);
        u->Hypotheses().ppose = c.pose;
        const TUniteBandeau b = TBandeauPlacement::Unite(*u, &Base());
        SCOPED_TRACE(c.debit);
        EXPECT_EQ(b.Forme, c.forme);
        EXPECT_EQ(b.Longueur, QString::fromUtf8(c.l));
        EXPECT_EQ(b.Hauteur, QString::fromUtf8(c.h));
        EXPECT_EQ(b.Diametre, QString::fromUtf8(c.d));
        EXPECT_EQ(b.LibelleD, QString::fromUtf8(c.libD));
        EXPECT_EQ(b.Debit, QString::fromUtf8(c.debit));
        // Mounting code 2 gives the ceiling text; code 7 gives an empty text, without even the
        // label.
        EXPECT_EQ(b.Pose, QString::fromUtf8(c.texPose));
    }
}

// The slot count is a count: no length unit touches it, while the sizes beside it follow the unit.
TEST_F(Bandeau, SlotCountIsNeverConvertedWhateverTheLengthUnits)
{
    struct Cas
    {
        int petite, longueur;
        const char *l, *h;
    };
    // Both sizes follow the small length unit only: 1200 / 25.4 = 47.2 shows as 47 and 98 / 25.4 =
    // 3.9 as 4, while changing the other length unit alone leaves 1200 and 98.
    const Cas cas[] = {{1, 1, "1200", "98"}, {2, 1, "47", "4"}, {1, 2, "1200", "98"}, {2, 2, "47", "4"}};
    for (const Cas& c : cas) {
        session.Session()->SetUnitePetiteLongueur(c.petite);
        session.Session()->SetUniteLongueur(c.longueur);
        // The larger counts would reveal a conversion: 40 taken as millimetres would show as 2
        // inches.
        for (int slots : {1, 2, 4, 40}) {
            TUnite* u = Terminal(*local, 1, 250);
            u->TerminalLigne()->L_mm = 1200;
            u->TerminalLigne()->H_mm = slots;
            u->TerminalLigne()->HExt_mm = 98;
            u->SetNombreFentesReglables(slots);
            const TUniteBandeau b = TBandeauPlacement::Unite(*u, &Base());
            SCOPED_TRACE(testing::Message() << "units " << c.petite << "/" << c.longueur << ", " << slots << " slots");
            EXPECT_EQ(b.Forme, TFormeDimensions::Fentes);
            EXPECT_EQ(b.Diametre, QString::number(slots));
            EXPECT_EQ(b.Longueur, QString::fromLatin1(c.l));
            EXPECT_EQ(b.Hauteur, QString::fromLatin1(c.h));
        }
    }
}

TEST_F(Bandeau, FamilyGoneFromTheCatalogueIsOtherAndActsOnNothing)
{
    ScopedMessage autre(MessagesTraduits::lb_Autre, QStringLiteral("Other"));
    TUnite* connu = Terminal(*local, 1, 100, 1);
    // A family number absent from the catalogue, as when a project refers to a product no longer
    // there.
    TUnite* perdu = Terminal(*local, 1, 100, 987654);
    // Stops the test here if the demo catalogue lacks family 1, since the checks on the known
    // terminal would then mean nothing.
    ASSERT_NE(Base().GetArticleByIdFam(1), nullptr);
    EXPECT_NE(TBandeauPlacement::NomFamille(*connu, &Base()), QStringLiteral("Other"));
    EXPECT_EQ(TBandeauPlacement::NomFamille(*perdu, &Base()), QStringLiteral("Other"));
    // An action needs all three: a terminal, a catalogue, and the terminal's family found in it.
    // Each refusal below removes one of them.
    EXPECT_TRUE(TBandeauPlacement::ActionPossible(connu, &Base()));
    EXPECT_FALSE(TBandeauPlacement::ActionPossible(perdu, &Base()));
    EXPECT_FALSE(TBandeauPlacement::ActionPossible(connu, nullptr));
    EXPECT_FALSE(TBandeauPlacement::ActionPossible(nullptr, &Base()));
}

TEST_F(Bandeau, MiddleAreaByListeningPointSelectionAndTerminals)
{
    TLocal* vide = Construit::Local(*local->Pere());
    TUnite* u = Terminal(*local, 1, 100);
    // With neither the listening point nor a terminal selected, the room decides: nothing to show
    // if it is empty, the list of terminals otherwise.
    EXPECT_EQ(TBandeauPlacement::Milieu(vide, false, nullptr), TMilieuBandeau::Vide);
    EXPECT_EQ(TBandeauPlacement::Milieu(local, false, nullptr), TMilieuBandeau::ListeTerminaux);
    EXPECT_EQ(TBandeauPlacement::Milieu(local, false, u), TMilieuBandeau::Unite);
    EXPECT_EQ(TBandeauPlacement::Milieu(local, true, nullptr), TMilieuBandeau::Oreille);
    EXPECT_EQ(TBandeauPlacement::Milieu(nullptr, false, nullptr), TMilieuBandeau::Vide);
}

TEST_F(Bandeau, ListeningPointPositionInTheLengthUnit)
{
    // 0.3048 m is exactly one foot, so Z goes from 0,30 to 1,00 once the unit is changed. The
    // negative Y checks that the sign is kept.
    local->SetOreille(TPoint3DQuilmo(1.0, -0.5, 0.3048));
    EXPECT_EQ(TBandeauPlacement::PositionOreille(*local), QStringLiteral("X = 1,00 - Y = -0,50 - Z = 0,30"));
    session.Session()->SetUniteLongueur(2);
    EXPECT_EQ(TBandeauPlacement::PositionOreille(*local), QStringLiteral("X = 3,28 - Y = -1,64 - Z = 1,00"));
}

TEST_F(Bandeau, DuplicateGoesToTheRoomCentreWithTheSameProductAndInputs)
{
    TUnite* source = Terminal(*local, 1, 320);
    // Placed off centre on all three axes, so that a copied position could not pass for the room's
    // centre.
    source->SetCentre(TPoint3DQuilmo(1.2, -0.7, 1.35));
    source->SetNumConfigFentesReglables(3);
    source->Hypotheses().ppose = 2;
    TUnite* copie = TBandeauPlacement::Duplique(*source);
    ASSERT_NE(copie, nullptr);
    EXPECT_EQ(local->ListeUnites().Count(), 2);
    // The copy is appended after its source and belongs to the room's list; the test must not
    // delete it.
    EXPECT_EQ(local->ListeUnites()[1], copie);
    // The copy needs a number of its own, because a terminal is designated by its number, as in
    // NumUniteEnCours below.
    EXPECT_NE(copie->NumUnite(), source->NumUnite());
    EXPECT_EQ(copie->IdFam(), source->IdFam());
    EXPECT_EQ(copie->NumConfigFentesReglables(), 3);
    EXPECT_EQ(copie->Hypotheses().pDebit, 320);
    EXPECT_EQ(copie->Hypotheses().ppose, 2);
    EXPECT_EQ(copie->Centre().X, 0.0);
    EXPECT_EQ(copie->Centre().Y, 0.0);
    EXPECT_EQ(copie->Centre().Z, 0.0);

    // A terminal without a room has nowhere to put a copy, so the result is null.
    TUnite orpheline(nullptr);
    EXPECT_EQ(TBandeauPlacement::Duplique(orpheline), nullptr);
}

TEST_F(Bandeau, OptionsCarryTheTerminalToChangeInTheSelection)
{
    TUnite* u = Terminal(*local, 3, 210, 1);
    u->SetNumConfigFentesReglables(4);
    TSelection s;
    // Families left from an earlier selection: they must be replaced by the terminal's own, not
    // added to.
    s.FListeIdFam = {5, 6, 7};
    TBandeauPlacement::PrepareOptions(*u, s);
    EXPECT_EQ(s.FListeIdFam, QList<int>{1});
    EXPECT_EQ(s.FHypotheses.pDebit, 210);
    EXPECT_EQ(s.FHypotheses.psens_air, 3);
    EXPECT_EQ(s.No_Config_Fentes_Reglables, 4);
    // The selection keeps the number of the terminal being changed, not a pointer to it.
    EXPECT_EQ(s.NumUniteEnCours, u->NumUnite());
}

} // namespace

// A flow keeps the decimals its unit needs: 0,4 m³/s is not "0".
TEST_F(Bandeau, FlowsKeepTheDecimalsOfTheirUnit)
{
    struct Cas
    {
        int unite;
        const char* cible; // 1440 m³/h
        const char* pose;  // 180 m³/h
    };
    // Worked for 1440 and 180 m³/h: divided by 3.6 they give 400 and 50; divided by 3600, 0,400
    // and 0,050, which need three decimals; in unit 4, at about 0.5886 each, 847.6 and 105.9 round
    // to 848 and 106.
    const Cas cas[] = {{1, "400", "50"}, {2, "1440", "180"}, {3, "0,400", "0,050"}, {4, "848", "106"}};
    // The native setter takes m³/h whatever the session's unit, so the flows are stored once and
    // only the display changes in the loop.
    local->SetDebitSoufflage_Native(1440);
    Terminal(*local, 1, 180);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.unite);
        // Set before the call, since Debits takes no unit and reads the session's current one.
        session.Session()->SetUniteDebit(c.unite);
        const TDebitsBandeau d = TBandeauPlacement::Debits(local);
        EXPECT_EQ(d.Defaut[gdSoufflage], QString::fromLatin1(c.cible));
        EXPECT_EQ(d.Pose[gdSoufflage], QString::fromLatin1(c.pose));
    }
}
