/*
 * Checks terminals, forbidden zones and rooms: the texts giving their distance to the room's
 * origin, the sound level at the listening point, what Assign copies, how zones are numbered and
 * which accessory options a unit gets by default. The code under test reads the session, the
 * technical base, the system, the article table and the message texts from globals. Small scope
 * types replace most of these for one test and put the old value back at its end. Expected figures
 * are worked out by hand in the comments beside the tables.
 */
#include "catalogue/TBaseTech.h"
#include "common/Construit.h"
#include "model/MessagesTraduits.h"
#include "model/TBatiment.h"
#include "model/TInterdit.h"
#include "model/TLignesKmat.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TSysteme.h"
#include "model/TUnite.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>
#include "common/TestEnv.h"

namespace {


// Gives message ids short texts for one test and puts the old ones back.
class Messages
{
public:
    // Keeps the address and the old text before overwriting, so the id must outlive this object.
    void Pose(QString& id, const char* texte)
    {
        FSauves.push_back({&id, id});
        id = QString::fromUtf8(texte);
    }
    ~Messages()
    {
        // Undone in reverse, so an id set twice ends with its first text and not with the one set
        // in between.
        for (auto it = FSauves.rbegin(); it != FSauves.rend(); ++it)
            *it->id = it->ancien;
    }

private:
    struct Sauve
    {
        QString* id;
        QString ancien;
    };
    std::vector<Sauve> FSauves;
};

// A session of its own for one test, display lengths in metres until told otherwise.
struct SessionScope
{
    // Member initialisers run before the constructor body, so this holds the old pointer before
    // the global is changed.
    TSession* ancienne = SessionCourante;
    TSession session;
    SessionScope() { SessionCourante = &session; }
    // The destructor body runs before the members are destroyed, so the global never points to a
    // dead session.
    ~SessionScope() { SessionCourante = ancienne; }
};

// Display units left out: the properties give the stored values.
struct SansSession
{
    TSession* ancienne = SessionCourante;
    SansSession() { SessionCourante = nullptr; }
    ~SansSession() { SessionCourante = ancienne; }
};

// An empty technical base for one test, which the test fills with the articles it needs.
struct BaseScope
{
    TBaseTech base;
    TBaseTech* ancienne = BaseTechCourante;
    BaseScope() { BaseTechCourante = &base; }
    ~BaseScope() { BaseTechCourante = ancienne; }
};

} // namespace

TEST(RevueUniteLocal, TerminalDistanceTextsOnEveryAxisInTheDisplayUnit)
{
    Messages m;
    m.Pose(MessagesTraduits::lb_apartirdumurgauche, "gauche");
    m.Pose(MessagesTraduits::lb_apartirdumurdroit, "droite");
    m.Pose(MessagesTraduits::lb_apartirdumuravant, "avant");
    m.Pose(MessagesTraduits::lb_apartirdumurarriere, "arrière");
    m.Pose(MessagesTraduits::lb_apartirdusol, "sol");
    m.Pose(MessagesTraduits::lb_apartirduplafond, "plafond");
    SessionScope s;
    // Coordinates are counted from the middle of the room, so its walls are at X ±3 and Y ±2, and
    // floor and ceiling at Z ±1.35.
    TLocal local(nullptr); // 6 x 4 x 2.7 m
    TUnite* u = Construit::Unite(local);
    u->SetCentre(TPoint3DQuilmo(1.25, 0.5, -1.0));
    struct Cas
    {
        // ox, oy and oz are the origin; ySeule is the Y text when the argument is true, which is
        // the distance without the wall's name.
        int unite;
        double ox, oy, oz;
        QString x, y, z, ySeule;
    };
    // Distances in metres: from the corner (-3, -2, -1.35) 4.25, 2.5, 0.35; from (3, 2, 1.35)
    // 1.75, 1.5, 2.35. In feet (x 3.2808399): 13.94, 8.20, 1.15 and 5.74, 4.92, 7.71.
    const Cas cas[] = {
        {1, -3, -2, -1.35, "gauche = 4,25 m", "avant = 2,50 m", "sol = 0,35 m", "2,50 m"},
        {1, 3, 2, 1.35, "droite = 1,75 m", "arrière = 1,50 m", "plafond = 2,35 m", "1,50 m"},
        {2, -3, -2, -1.35, "gauche = 13,94 ft", "avant = 8,20 ft", "sol = 1,15 ft", "8,20 ft"},
        {2, 3, 2, 1.35, "droite = 5,74 ft", "arrière = 4,92 ft", "plafond = 7,71 ft", "4,92 ft"},
        // an origin coordinate of exactly 0 counts from the negative side: never an empty text
        {2, 3, 0, 1.35, "droite = 5,74 ft", "avant = 1,64 ft", "plafond = 7,71 ft", "1,64 ft"},
    };
    // The sign of each origin coordinate picks the wall named in the text. In the last row Y is 0,
    // so the front wall is named, and the distance is 0.5 m from 0 to the centre, or 1.64 ft.
    for (const Cas& c : cas) {
        // Unit and origin change while the terminal stays where it is, so the rows differ only in
        // how the same position is told.
        s.session.SetUniteLongueur(c.unite);
        local.SetOrigine(TPoint3DQuilmo(c.ox, c.oy, c.oz));
        const std::string ctx = std::to_string(c.unite) + " " + std::to_string(c.ox) + "," + std::to_string(c.oy);
        EXPECT_EQ(u->GetLibelleDistanceEnXALOrigine(false), c.x) << ctx;
        EXPECT_EQ(u->GetLibelleDistanceEnYALOrigine(false), c.y) << ctx;
        EXPECT_EQ(u->GetLibelleDistanceEnZALOrigine(false), c.z) << ctx;
        EXPECT_EQ(u->GetLibelleDistanceEnYALOrigine(true), c.ySeule) << ctx;
    }
}

TEST(RevueUniteLocal, ZoneDistanceTextsOnEveryAxisInTheDisplayUnit)
{
    Messages m;
    m.Pose(MessagesTraduits::lb_apartirdelafacegauche, "g");
    m.Pose(MessagesTraduits::lb_apartirdelafacedroite, "d");
    m.Pose(MessagesTraduits::lb_apartirdelafaceavant, "av");
    m.Pose(MessagesTraduits::lb_apartirdelafacearriere, "ar");
    m.Pose(MessagesTraduits::lb_apartirdelafacedessous, "dessous");
    m.Pose(MessagesTraduits::lb_apartirdelafacedessus, "dessus");
    SessionScope s;
    // The sizes below are entered while the unit is metres. Rows that switch to feet must still
    // describe the same zone.
    s.session.SetUniteLongueur(1);
    TLocal local(nullptr);
    TInterdit* z = Construit::Zone(local);
    // faces of the zone: X 0.75..1.25, Y 0..1, Z -0.8..-0.2
    z->SetCentre(TPoint3DQuilmo(1.0, 0.5, -0.5));
    // Distances run to the zone's face on the origin's side, not to its centre. From X -3 that is
    // 0.75 + 3 = 3.75, and from X 3 it is 3 - 1.25 = 1.75.
    z->SetLongueur(0.5);
    z->SetLargeur(1.0);
    z->SetHauteur(0.6);
    struct Cas
    {
        int unite;
        double ox, oy, oz;
        QString x, y, z;
    };
    // From (-3, -2, -1.35): 3.75, 2, 0.55 m (12.30, 6.56, 1.80 ft); from (3, 2, 1.35): 1.75, 1,
    // 1.55 m (5.74, 3.28, 5.09 ft).
    const Cas cas[] = {
        {1, -3, -2, -1.35, "g = 3,75 m", "av = 2,00 m", "dessous = 0,55 m"},
        {1, 3, 2, 1.35, "d = 1,75 m", "ar = 1,00 m", "dessus = 1,55 m"},
        {2, -3, -2, -1.35, "g = 12,30 ft", "av = 6,56 ft", "dessous = 1,80 ft"},
        {2, 3, 2, 1.35, "d = 5,74 ft", "ar = 3,28 ft", "dessus = 5,09 ft"},
        // A 0 coordinate counts from the negative side (0.8 m to the lower face): never an empty text.
        {2, -3, 2, 0, "g = 12,30 ft", "ar = 3,28 ft", "dessous = 2,62 ft"},
    };
    for (const Cas& c : cas) {
        s.session.SetUniteLongueur(c.unite);
        // Moving the origin to the other side changes both the face named and the length, since
        // the zone has a thickness.
        local.SetOrigine(TPoint3DQuilmo(c.ox, c.oy, c.oz));
        const std::string ctx = std::to_string(c.unite) + " " + std::to_string(c.ox) + "," + std::to_string(c.oz);
        EXPECT_EQ(z->GetLibelleDistanceEnXALOrigine(), c.x) << ctx;
        EXPECT_EQ(z->GetLibelleDistanceEnYALOrigine(), c.y) << ctx;
        EXPECT_EQ(z->GetLibelleDistanceEnZALOrigine(), c.z) << ctx;
    }
}

// R comes from the room's whole surface: 2 x (24 + 16.2 + 10.8) = 102 m², and 102 x 0.15 / 0.85 =
// 18. With alpha 1 the 4 / R term vanishes, and with the listening point on the centre the direct
// term is left out, as its distance is 0.
TEST(RevueUniteLocal, SoundAtTheListeningPointTakesTheDirectivityOfWallAttachment)
{
    // Room 6 x 4 x 2.7 m, alpha 0.15: R = 18 m². No acoustic set for the line: every band of the
    // power is dbA 30 + 10 log10(3) = 34.771213. Terminal on the ceiling (1.35), listening point at
    // 0.15: r = 1.2 m.
    //   Q 2: 34.771213 + 10 log10(2 / (4 pi 1.44) + 4 / 18) = 29.992347
    //   Q 3: 34.771213 + 10 log10(3 / (4 pi 1.44) + 4 / 18) = 30.659626
    //   listening point on the centre: 34.771213 + 10 log10(4 / 18) = 28.239087
    //   alpha 1, Q 2: 34.771213 + 10 log10(2 / (4 pi 1.44)) = 25.205789
    BaseScope b;
    auto* d = new TBaseDiffuseur;
    // Only family 1 is in the catalogue, so the row with family 7 finds no article and keeps Q 2
    // in spite of its fast jet.
    d->id_fam = 1;
    b.base.articles.Add(d);
    auto* ligne = new TLigneMatriceDiffuseurReglable;
    // The slot matrix has one setting, so setting 1 is within it and setting 5 is not. The latter
    // gives Q 2 even with both velocities at 9.
    ligne->config_count = 1;
    b.base.Matrice->lignes.Add(ligne);
    struct Cas
    {
        const char* nom;
        int idFam;
        // Without slots vk decides: 2.5 attaches the jet and 1.99 does not. In the slot row vk is
        // 0 and vk1 alone, at exactly 2.0, is enough.
        double vk, vk1;
        // -1 in both means a terminal without adjustable slots.
        int fentes, config;
        double oreilleZ, alpha;
        double attendu;
    };
    const Cas cas[] = {
        {"attached jet, Q 3", 1, 2.5, 0, -1, -1, 0.15, 0.15, 30.659626},
        {"too slow, Q 2", 1, 1.99, 0, -1, -1, 0.15, 0.15, 29.992347},
        {"family not in the catalogue, Q 2", 7, 2.5, 0, -1, -1, 0.15, 0.15, 29.992347},
        {"slot row with a fast group, Q 3", 1, 0, 2.0, 8, 1, 0.15, 0.15, 30.659626},
        {"slot setting outside the matrix, Q 2", 1, 9, 9, 8, 5, 0.15, 0.15, 29.992347},
        {"listening point on the centre", 1, 2.5, 0, -1, -1, 1.35, 0.15, 28.239087},
        {"fully absorbent room", 1, 1.0, 0, -1, -1, 0.15, 1.0, 25.205789},
    };
    for (const Cas& c : cas) {
        TLocal local(nullptr);
        // The listening point is straight below the terminal, so the distance is the difference in
        // height: 1.35 - 0.15 = 1.2 m, or 0 when it is at 1.35.
        local.SetOreille(TPoint3DQuilmo(0, 0, c.oreilleZ));
        local.SetCoefSabine(c.alpha);
        TUnite* u = Construit::Unite(local);
        u->SetCentre(TPoint3DQuilmo(0, 0, 1.35));
        u->SetIdFam(c.idFam);
        u->SetNombreFentesReglables(c.fentes);
        u->SetNumConfigFentesReglables(c.config);
        // The indicators are written directly, so the result depends only on the figures of the
        // row and on no earlier calculation.
        auto& ind = *u->TerminalLigne()->indicateurs;
        ind.dbA = 30.0;
        ind.vk = c.vk;
        ind.vk1 = c.vk1;
        const TBaseSpectreOctave lp = u->PressionAcoustiqueALOreille();
        // Bands are numbered from 1 to 8. All share one expected value because the power is the
        // same in each, and the tolerance fits the six decimals given.
        for (int bande = 1; bande <= 8; ++bande)
            EXPECT_NEAR(lp[static_cast<size_t>(bande)], c.attendu, 1e-5) << c.nom << " band " << bande;
    }
}

TEST(RevueUniteLocal, TerminalCopyTakesEveryValueButItsIdentity)
{
    TProjet projet(nullptr);
    TBatiment* bat = Construit::Batiment(projet);
    TLocal* l1 = Construit::Local(*bat);
    TLocal* l2 = Construit::Local(*bat);

    // The copies go to another room of the same project, so a changed parent or a number taken
    // from the source would show.
    TUnite* source = Construit::Unite(*l1, 4);
    source->TerminalLigne()->L_mm = 900;
    source->SetCentre(TPoint3DQuilmo(1.0, NaN, 0.2)); // free in the room
    source->SetNormale3D(TNormale3D(0, 0, -1));
    source->SetDimXReele(0.6);
    source->SetDimYReele(0.3);
    source->SetDimZReele(0.08);
    source->Hypotheses().pNR = 41;
    source->setSensDeLAirFromHypotheses(3);
    source->SetNumConfigFentesReglables(2);
    source->SetNombreFentesReglables(6);
    source->SetFormeJetDAir(3);
    source->SetPhoto("photo.png");
    source->SetRotation(TMyPoint3D{90, 0, 180});
    // Selection is a state of the source and must not pass to the copy.
    source->SetSelected(true);
    for (const char* num : {"101", "102"}) {
        auto* o = new TStructureOption;
        o->NUM_CARAC = num;
        o->ID_COND = "01";
        o->Checked = true;
        source->ListeOptionsTerminal().Add(o);
    }
    // An accessory holding an option of its own tests the copy one level deeper than the
    // terminal's own options.
    auto* acc = new TStructureAccessoire;
    acc->IdFam = "402";
    acc->Checked = true;
    auto* optAcc = new TStructureOption;
    optAcc->NUM_CARAC = "205";
    optAcc->ID_COND = "A";
    acc->ListeOptionsAccessoire.Add(optAcc);
    source->ListeAccessoires().Add(acc);

    for (bool garder : {true, false}) {
        const std::string ctx = garder ? "coordinates kept" : "room centre";
        TUnite* copie = Construit::Unite(*l2);
        const int numero = copie->NumUnite();
        // These values differ from both the source's and the room's centre, so each coordinate of
        // the copy tells where it came from.
        copie->SetCentre(TPoint3DQuilmo(5, 5, 5));
        copie->Assign(source, garder);
        EXPECT_EQ(copie->NumUnite(), numero) << ctx;
        EXPECT_NE(copie->NumUnite(), source->NumUnite()) << ctx;
        EXPECT_EQ(copie->Pere(), l2) << ctx;
        EXPECT_FALSE(copie->Selected()) << ctx;
        EXPECT_EQ(copie->IdFam(), 4) << ctx;
        EXPECT_EQ(copie->TerminalLigne()->L_mm, 900) << ctx;
        // With coordinates kept, X and Z come from the source and Y stays 5 because the source's
        // is NaN. Otherwise all three become 0, the unset one included.
        if (garder) {
            // a coordinate the source does not have leaves the copy's own
            EXPECT_EQ(copie->Centre().X, 1.0);
            EXPECT_EQ(copie->Centre().Y, 5.0);
            EXPECT_EQ(copie->Centre().Z, 0.2);
        } else {
            EXPECT_EQ(copie->Centre().X, 0.0);
            EXPECT_EQ(copie->Centre().Y, 0.0);
            EXPECT_EQ(copie->Centre().Z, 0.0);
        }
        // Values are copied and not recalculated, so exact comparison of doubles is right here.
        EXPECT_EQ(copie->Normale3D_Stockee().Z, -1.0) << ctx;
        EXPECT_EQ(copie->DimXReele(), 0.6) << ctx;
        EXPECT_EQ(copie->DimYReele(), 0.3) << ctx;
        EXPECT_EQ(copie->DimZReele(), 0.08) << ctx;
        EXPECT_EQ(copie->Hypotheses().pNR, 41) << ctx;
        EXPECT_EQ(copie->Hypotheses().psens_air, 3) << ctx;
        EXPECT_EQ(copie->NumConfigFentesReglables(), 2) << ctx;
        EXPECT_EQ(copie->NombreFentesReglables(), 6) << ctx;
        EXPECT_EQ(copie->FormeJetDAir(), 3) << ctx;
        EXPECT_EQ(copie->Photo(), "photo.png") << ctx;
        EXPECT_EQ(copie->Rotation().X, 90.0) << ctx;
        EXPECT_EQ(copie->Rotation().Z, 180.0) << ctx;
        ASSERT_EQ(copie->ListeOptionsTerminal().Count(), 2) << ctx;
        EXPECT_EQ(copie->ListeOptionsTerminal()[1]->NUM_CARAC, "102") << ctx;
        EXPECT_TRUE(copie->ListeOptionsTerminal()[1]->Checked) << ctx;
        ASSERT_EQ(copie->ListeAccessoires().Count(), 1) << ctx;
        TStructureAccessoire* a = copie->ListeAccessoires()[0];
        EXPECT_EQ(a->IdFam, "402") << ctx;
        EXPECT_TRUE(a->Checked) << ctx;
        ASSERT_EQ(a->ListeOptionsAccessoire.Count(), 1) << ctx;
        // the copy owns its own objects
        a->ListeOptionsAccessoire[0]->ID_COND = "changé";
        // The copy's line and accessory option are changed, and the source must keep its 900 and
        // its "A". Shared pointers would fail here.
        copie->TerminalLigne()->L_mm = 1;
        EXPECT_EQ(optAcc->ID_COND, "A") << ctx;
        EXPECT_EQ(source->TerminalLigne()->L_mm, 900) << ctx;
        // a second copy over the first replaces its lists instead of adding to them
        copie->Assign(source, garder);
        // Lists that were added to would now hold 4 options and 2 accessories.
        EXPECT_EQ(copie->ListeOptionsTerminal().Count(), 2) << ctx;
        EXPECT_EQ(copie->ListeAccessoires().Count(), 1) << ctx;
    }
}

TEST(RevueUniteLocal, ZoneNumbersFollowTheHighestAndCopiesKeepTheirIdentity)
{
    // Without a session no display unit comes between the numbers set here and those read back.
    SansSession sansSession;
    TProjet projet(nullptr);
    TBatiment* bat = Construit::Batiment(projet);
    TLocal* l1 = Construit::Local(*bat);
    TLocal* l2 = Construit::Local(*bat);
    // Numbering runs across the rooms of a project: the first room gets 1 and 3, the second gets
    // 2.
    for (TLocal* l : {l1, l2, l1})
        Construit::Zone(*l);
    l2->ListeInterdits().Delete(0); // number 2; 1 and 3 remain
    TInterdit* z = Construit::Zone(*l2);
    // The highest number left is 3, so the next is 4. The gap at 2 is not filled, and counting the
    // two remaining zones would have given a second 3.
    EXPECT_EQ(z->NumInterdit(), 4);
    EXPECT_EQ(z->Pere(), l2);

    // A building without a project has no other zones to look at, so numbering starts at 1.
    TBatiment sansProjet(nullptr);
    TLocal l3(&sansProjet);
    EXPECT_EQ(TInterdit(&l3).NumInterdit(), 1);

    // The second zone of the first room, which is number 3; the copy must keep its own 4.
    TInterdit* source = l1->ListeInterdits()[1];
    source->SetCentre(TPoint3DQuilmo(1.0, NaN, -0.4));
    source->SetLongueur(0.8);
    source->SetLargeur(0.6);
    source->SetHauteur(0.4);
    for (bool garder : {true, false}) {
        // Reset in each pass, so the values checked cannot be left over from the pass before.
        z->SetCentre(TPoint3DQuilmo(7, 7, 7));
        z->Assign(source, garder);
        EXPECT_EQ(z->NumInterdit(), 4);
        EXPECT_EQ(z->Pere(), l2);
        // The same rule as for terminals: the source's missing Y leaves the 7 when coordinates are
        // kept, and all become 0 when they are not.
        EXPECT_EQ(z->Centre().X, garder ? 1.0 : 0.0);
        EXPECT_EQ(z->Centre().Y, garder ? 7.0 : 0.0);
        EXPECT_EQ(z->Centre().Z, garder ? -0.4 : 0.0);
        EXPECT_EQ(z->Longueur_Native(), 0.8);
        EXPECT_EQ(z->Largeur_Native(), 0.6);
        EXPECT_EQ(z->Hauteur_Native(), 0.4);
    }
}

TEST(RevueUniteLocal, RoomCopyTakesEveryDescriptionValueButNotItsState)
{
    // Lengths, velocities and temperatures are set and read as stored values, with no session to
    // convert them.
    SansSession sansSession;
    TProjet projet(nullptr);
    TBatiment* bat = Construit::Batiment(projet);
    TLocal* source = Construit::Local(*bat, "Salle");
    source->SetLongueur(7.5);
    source->SetLargeur(5.5);
    source->SetHauteur(3.1);
    source->SetTypeLocal(9);
    source->SetVt(0.3);
    source->SetNrdbA(38);
    source->SetDebitExtraction(310);
    source->SetDebitSoufflage(320);
    source->SetDebitTransfert(330);
    source->SetTemperatureInterieureHiver(19);
    source->SetTemperatureInterieureEte(26);
    source->SetTemperatureSoufflageHiver(33);
    source->SetTemperatureSoufflageEte(15);
    source->SetCoefSabine(0.3);
    source->SetOreille(TPoint3DQuilmo(0.5, -0.5, 0.2));
    // A corner of this very room, as its coordinates are half of 7.5, 5.5 and 3.1. It does not fit
    // a room of another size, so it has to be copied along with the sizes.
    source->SetOrigine(TPoint3DQuilmo(3.75, -2.75, -1.55));
    // From here on the source gets values a new room does not have. They must not reach the copy,
    // as the checks at the end show.
    source->SetImprimer(false);
    source->SetImprimerVr(false);
    source->SetVrHiver(0.4);
    source->SetVrEte(0.5);
    source->SetVrHiverIncorrecte(true);
    source->SetVrEteIncorrecte(true);
    source->NewLongueur = 9;

    // Made with the plain constructor and put in the same building, so its name meets the source's
    // there.
    auto* copie = new TLocal(bat);
    bat->ListeLocaux().Add(copie);
    const int numero = copie->NumLocal();
    copie->Assign(source, false);
    EXPECT_EQ(copie->NumLocal(), numero);
    EXPECT_EQ(copie->Pere(), bat);
    // "Salle" is already taken in this building, so the copied name gets a number behind it.
    EXPECT_EQ(copie->NomLocal(), "Salle (2)");
    // The copy's values are read when this table is filled, so it must come after Assign. The
    // casts are needed because braces do not allow an int variable to narrow to double.
    const struct
    {
        const char* nom;
        double copie, source;
    } valeurs[] = {
        {"L", copie->Longueur_Native(), 7.5},
        {"l", copie->Largeur_Native(), 5.5},
        {"H", copie->Hauteur_Native(), 3.1},
        {"type", double(copie->TypeLocal()), 9},
        {"Vt", copie->Vt_Native(), 0.3},
        {"Nr", double(copie->NrdbA()), 38},
        {"extraction", copie->DebitExtraction(), 310},
        {"supply", copie->DebitSoufflage(), 320},
        {"transfer", copie->DebitTransfert(), 330},
        {"indoor winter", copie->TemperatureInterieureHiver_Native(), 19},
        {"indoor summer", copie->TemperatureInterieureEte_Native(), 26},
        {"supply winter", copie->TemperatureSoufflageHiver_Native(), 33},
        {"supply summer", copie->TemperatureSoufflageEte_Native(), 15},
        {"Sabine", copie->CoefSabine(), 0.3},
        {"ear X", copie->Oreille().X, 0.5},
        {"ear Y", copie->Oreille().Y, -0.5},
        {"ear Z", copie->Oreille().Z, 0.2},
        {"origin X", copie->Origine().X, 3.75},
        {"origin Y", copie->Origine().Y, -2.75},
        {"origin Z", copie->Origine().Z, -1.55},
    };
    for (const auto& v : valeurs)
        EXPECT_DOUBLE_EQ(v.copie, v.source) << v.nom;
    // the report choices, the residual-velocity results and the pending sizes are the copy's own
    EXPECT_TRUE(copie->Imprimer());
    EXPECT_TRUE(copie->ImprimerVr());
    EXPECT_EQ(copie->VrHiver(), 0.0);
    EXPECT_EQ(copie->VrEte(), 0.0);
    EXPECT_FALSE(copie->VrHiverIncorrecte());
    EXPECT_FALSE(copie->VrEteIncorrecte());
    EXPECT_EQ(copie->NewLongueur, 0.0);
}

TEST(RevueUniteLocal, AccessoryOptionsFollowRunsOfTheAccessoryTable)
{
    // Accessory table of article 900: characteristic 50, 50, 51, 50 (one run of 50 after 51),
    // then 52 of another article; no terminal table at all.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Written without text mode, so the \r\n line ends reach the file as they stand here.
    QFile f(dir.path() + "/kmatAccessoires.csv");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Num_Arti;Num_Classe;Num_Carac;Desig_Carac;Oblig;Libelle_Carac;Id_Cond;Desig_Cond;Defaut\r\n"
            "900;PLEN;50;Z_A;;A;1;un;X\r\n"
            "900;PLEN;50;Z_A;;A;2;deux;\r\n"
            "900;PLEN;51;Z_B;;B;1;un;X\r\n"
            "900;PLEN;50;Z_A;;A;3;trois;\r\n"
            "901;PLEN;52;Z_C;;C;1;un;X\r\n");
    // Closing flushes the rows; the table is read from disk on the next line.
    f.close();
    TLignesKmat kmat(dir.path() + "/");
    // Five rows: the heading line is not counted.
    ASSERT_EQ(kmat.LignesKmatAccessoires().Count(), 5);
    EXPECT_TRUE(kmat.LignesKmatTerminaux().IsEmpty());

    BaseScope b;
    TSysteme systeme;
    // Country 3 matches the diffuser's is_pays[3] below.
    systeme.SetCurrentCountry(3);
    TSysteme* ancienSysteme = SystemeCourant;
    TLignesKmat* ancienKmat = LignesKmatCourantes;
    SystemeCourant = &systeme;
    LignesKmatCourantes = &kmat;
    auto* d = new TBaseDiffuseur;
    d->id_fam = 1;
    // No row of the table has article 700, so every option found must come through the accessory.
    d->code_configurable = 700;
    d->is_pays[3] = true;
    // The link to follow: diffuser 1 names accessory family 101, the plenum article of that family
    // has code 900, and that code selects the rows of the table.
    auto* ref = new TBaseAccPlenum;
    ref->id_fam = 101;
    d->Accessoires.Add(ref);
    b.base.articles.Add(d);
    auto* plenum = new TBasePlenum;
    plenum->id_fam = 101;
    plenum->code_configurable = 900;
    b.base.articles.Add(plenum);

    struct Cas
    {
        // The result follows the order of the table, not of the defaults, with one option per run
        // of rows. With 50 and 51 that is 50, 51, 50. With 50 alone the row of 51 drops out and
        // the rows of 50 form a single run. Number 52 belongs to article 901 and gives nothing.
        QStringList defauts; // characteristic numbers of the project's accessory defaults
        QStringList attendu;
    };
    const Cas cas[] = {
        {{"50", "51", "52"}, {"50", "51", "50"}},
        {{"51", "50"}, {"50", "51", "50"}},
        {{"50"}, {"50"}},
        {{"51"}, {"51"}},
        {{"52"}, {}},
    };
    for (const Cas& c : cas) {
        TProjet projet(nullptr);
        for (const QString& num : c.defauts) {
            auto* o = new TStructureOption;
            o->NUM_CARAC = num;
            o->ID_COND = "1";
            projet.ListeOptionsAccessoire().Add(o);
            // a terminal default of the same number must not leak into the accessory
            auto* t = new TStructureOption;
            t->NUM_CARAC = num;
            t->ID_COND = "terminal";
            projet.ListeOptionsTerminal().Add(t);
        }
        TUnite* u = Construit::UniteSeule(projet, 1);
        u->SetOptionsParDefautFromProjet();
        // Terminal defaults exist in the project, but without a terminal table there is no row to
        // match them.
        EXPECT_TRUE(u->ListeOptionsTerminal().IsEmpty()) << c.defauts.join(',').toStdString();
        ASSERT_EQ(u->ListeAccessoires().Count(), 1);
        QStringList obtenu;
        for (const TStructureOption* o : u->ListeAccessoires()[0]->ListeOptionsAccessoire) {
            obtenu << o->NUM_CARAC;
            // The condition comes from the project's default and not from the row: the second run
            // of 50 has condition 3 in the table, yet the option says 1.
            EXPECT_EQ(o->ID_COND, "1");
        }
        EXPECT_EQ(obtenu, c.attendu) << c.defauts.join(',').toStdString();
    }
    // The system and the table have no scope type, so they are put back by hand, while BaseScope
    // restores the base itself.
    SystemeCourant = ancienSysteme;
    LignesKmatCourantes = ancienKmat;
}
