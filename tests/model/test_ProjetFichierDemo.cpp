// A sample project of the demo catalogue: several buildings, rooms, zones and terminals of several
// families with their computed product lines, options and accessories. The fixture was written by
// the program (set QUILMO_ECRIT_PROJET_DEMO to a path to write it again) and must read back into
// the very same file.

#include "test_OptionsDemoCatalogue.h"
#include "catalogue/u_nextPage.h"
#include "common/Construit.h"
#include "common/TestEnv.h"
#include "model/TBatiment.h"
#include "model/TInterdit.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TUnite.h"
#include "platform/XmlDocument.h"

#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// One terminal to place. D, L and H are catalogue sizes in millimetres, with D = 0 for a
// rectangular product; the position is in the unit of the room's own sizes, measured from the
// room's centre. configFentes = 0 means no adjustable slots; above 0, H is also taken as the
// number of slots.
struct Placement
{
    int idFam;
    int D, L, H;
    double x, y, z;
    TNormale3D normale;
    int pose;
    int sensAir;
    double debit;
    int configFentes;
};

TLocal* AjouteLocal(TBatiment* b, const QString& nom, double L, double l, double H, int type)
{
    TLocal* local = Construit::Local(*b, nom);
    local->SetLongueur(L);
    local->SetLargeur(l);
    local->SetHauteur(H);
    local->SetTypeLocal(type);
    // Heights are counted from mid-room, so the floor is at -H/2 and this point lies 1.5 above it:
    // z = 0 for a room of 3, z = -2.5 for a room of 8.
    local->SetOreille(TPoint3DQuilmo(0, 0, -H / 2 + 1.5));
    local->ReplaceOrigine(L, l, H);
    return local;
}

// Places one terminal the way a finished selection would leave it: find the product line by its
// sizes, compute it for this airflow, then copy the result into the unit. A failed ASSERT leaves
// only this helper; the caller carries on, and the unit counts in the test then come out short.
void AjouteUnite(TLocal* local, const Placement& p)
{
    // Looks in the current catalogue, so the demo catalogue has to be set up before the project is
    // built. The cast also gives null for an article that is not a diffuser.
    auto* d = dynamic_cast<TBaseDiffuseur*>(BaseTechCourante->GetArticleByIdFam(p.idFam));
    ASSERT_NE(d, nullptr) << p.idFam;
    // Line numbers start at 1, so 0 is free to mean "not found"; the list itself is indexed with
    // nolig - 1. With several lines of the same size the last one is taken.
    int nolig = 0;
    for (int i = 0; i < d->lignes.Count(); ++i)
        if (d->lignes[i]->D_mm == p.D && d->lignes[i]->L_mm == p.L && d->lignes[i]->H_mm == p.H)
            nolig = i + 1;
    ASSERT_GT(nolig, 0) << p.idFam << " " << p.D << " " << p.L << " " << p.H;
    TUnite* u = Construit::Unite(*local, p.idFam);
    THypotheseCalcul h = InitHypotheseCalcul();
    h.pDebit = p.debit;
    h.psens_air = p.sensAir;
    h.ppose = p.pose;
    h.pVT = 0.25;
    if (p.configFentes > 0) {
        u->SetNombreFentesReglables(p.H);
        u->SetNumConfigFentesReglables(p.configFentes);
    }
    // Has to come before the copy: it fills the indicators of the catalogue's own line, which the
    // next terminal of the same size will compute again. The unit therefore takes its copy right
    // away.
    d->CalculeLigneIndicateurs(nolig, h, false);
    u->TerminalLigne()->CopyFrom(d->lignes[nolig - 1]);
    u->SetHypotheses(h);
    u->SetFormeJetDAir(d->FormeJetDair);
    // Static, so the index is loaded at the first call and reused for all the other terminals.
    static const TProduitsNextPage index(2, QStringLiteral(QUILMO_SOURCE_DIR "Ressource/"));
    u->SetPhoto(index.findPhoto(d->AbregeLogiciel));
    u->SetCentre(TPoint3DQuilmo(p.x, p.y, p.z));
    u->SetNormale3D(p.normale);
    const double cote = (p.D > 0 ? p.D : p.L) / 1000.0;
    // A round product is as high as it is wide: D = 400 gives 0.4. Slot products, and those with H
    // below 50, get a flat 0.1 because their H is no usable height here: H = 2 would give 0.002. A
    // grille of 1000 x 300 gives 0.3.
    const double haut = (p.D > 0 ? p.D : (p.configFentes > 0 || p.H < 50 ? 0.1 : p.H)) / 1000.0;
    // The depth of 0.08 goes on the axis the terminal blows along: Z for ceiling or floor, X for
    // left and right walls, Y for the remaining two.
    if (p.normale.IsDirectionVerticale()) {
        u->SetDimXReele(cote);
        u->SetDimYReele(haut);
        u->SetDimZReele(0.08);
    } else if (p.normale.IsDirectionLeft() || p.normale.IsDirectionRight()) {
        u->SetDimXReele(0.08);
        u->SetDimYReele(cote);
        u->SetDimZReele(haut);
    } else {
        u->SetDimXReele(cote);
        u->SetDimYReele(0.08);
        u->SetDimZReele(haut);
    }
    // Draws on the option lists of the project, so these must be filled, and the unit attached to
    // its room, before this call.
    u->SetOptionsParDefautFromProjet();
}

void AjouteZone(TLocal* local, double x, double y, double z, double L, double l, double H)
{
    TInterdit* zone = Construit::Zone(*local);
    zone->SetCentre(TPoint3DQuilmo(x, y, z));
    zone->SetLongueur(L);
    zone->SetLargeur(l);
    zone->SetHauteur(H);
}

// Order matters: the project's options come before any terminal, since each terminal takes its
// default options from them as it is added. All values are constants, so that the saved text is
// the same on every run and can be compared with the fixture.
void ConstruitProjetDemo(TProjet& p)
{
    p.SetNomProjet(QString::fromUtf8("Groupe scolaire des Tilleuls"));
    p.SetAdresse(QString::fromUtf8("12 avenue des Tilleuls\n69003 Lyon"));
    p.SetReference("GS-2026-014");
    p.SetNomCreateur(QString::fromUtf8("Bureau d'études Aéraulique"));
    p.SetNomClient(QString::fromUtf8("Ville de Lyon"));
    p.SetCommentaires(QString::fromUtf8("Étude de diffusion : salles de classe, réfectoire et gymnase."));
    // The fractions 0.375 and 0.6875 are exact in binary, so the dates survive the trip through
    // text without a stray digit.
    p.SetDateCreation(46000.375);
    p.SetDateModification(46003.6875);
    // The option is left to the list; nothing here deletes it.
    auto opt = [](TObjectList<TStructureOption>& l, const char* num, const char* id, bool c) {
        auto* o = new TStructureOption;
        o->NUM_CARAC = num;
        o->ID_COND = id;
        o->Checked = c;
        l.Add(o);
    };
    opt(p.ListeOptionsTerminal(), "101", "01", true);
    opt(p.ListeOptionsTerminal(), "102", "02", true);
    opt(p.ListeOptionsTerminal(), "104", "ALU", true);
    opt(p.ListeOptionsTerminal(), "106", "2", false);
    opt(p.ListeOptionsTerminal(), "900", "9016", true);
    opt(p.ListeOptionsAccessoire(), "201", "V", false);
    opt(p.ListeOptionsAccessoire(), "204", "GAL", true);
    opt(p.ListeOptionsAccessoire(), "205", "A", true);

    TBatiment* ecole = Construit::Batiment(p, QString::fromUtf8("Bâtiment des classes"));
    TLocal* classe = AjouteLocal(ecole, "Salle de classe 1", 8.0, 7.0, 3.0, 5);
    classe->SetDebitSoufflage(900);
    classe->SetDebitExtraction(900);
    classe->SetNrdbA(35);
    // Ceiling terminals sit at half the room height, here 3.0 / 2 = 1.5, and point down. Wall
    // terminals sit at half the length or width and point inwards, such as y = 3.5 with normal -Y
    // in this room 7.0 wide.
    AjouteUnite(classe, {1, 0, 600, 600, -2.0, 0.0, 1.5, TNormale3D(0, 0, -1), 2, 1, 450, 0});
    AjouteUnite(classe, {1, 0, 600, 600, 2.0, 0.0, 1.5, TNormale3D(0, 0, -1), 2, 1, 450, 0});
    AjouteUnite(classe, {7, 0, 600, 200, 0.0, 3.5, 1.2, TNormale3D(0, -1, 0), 1, 3, 900, 0});
    // The zone stands on the floor: centre -0.6 less half its height of 1.8 gives -1.5, the floor
    // of a room 3.0 high. The two zones of the sports hall follow the same sum and end at -4.0.
    AjouteZone(classe, -3.2, -2.5, -0.6, 1.2, 1.6, 1.8);
    TLocal* refectoire = AjouteLocal(ecole, QString::fromUtf8("Réfectoire"), 15.0, 9.0, 3.5, 9);
    refectoire->SetDebitSoufflage(2400);
    AjouteUnite(refectoire, {2, 0, 600, 600, -4.0, 0.0, 1.75, TNormale3D(0, 0, -1), 2, 1, 600, 0});
    AjouteUnite(refectoire, {2, 0, 600, 600, 4.0, 0.0, 1.75, TNormale3D(0, 0, -1), 2, 1, 600, 0});
    AjouteUnite(refectoire, {6, 0, 1000, 2, 0.0, -4.5, 1.4, TNormale3D(0, 1, 0), 1, 1, 600, 0});
    // The only placement with a slot configuration: H = 16 becomes the number of slots and 2 the
    // configuration.
    AjouteUnite(refectoire, {5, 0, 600, 16, 0.0, 2.0, 1.75, TNormale3D(0, 0, -1), 2, 1, 600, 2});

    TBatiment* gymnase = Construit::Batiment(p, "Gymnase");
    TLocal* salle = AjouteLocal(gymnase, "Salle de sport", 30.0, 18.0, 8.0, 13);
    salle->SetDebitSoufflage(6000);
    salle->SetCoefSabine(0.1);
    AjouteUnite(salle, {4, 400, 0, 0, -7.5, 0.0, 4.0, TNormale3D(0, 0, -1), 2, 1, 1500, 0});
    AjouteUnite(salle, {4, 400, 0, 0, 7.5, 0.0, 4.0, TNormale3D(0, 0, -1), 2, 1, 1500, 0});
    AjouteUnite(salle, {8, 250, 0, 0, -15.0, -4.0, 2.5, TNormale3D(1, 0, 0), 1, 1, 1500, 0});
    AjouteUnite(salle, {8, 250, 0, 0, -15.0, 4.0, 2.5, TNormale3D(1, 0, 0), 1, 1, 1500, 0});
    AjouteUnite(salle, {3, 0, 1000, 300, 15.0, 0.0, 3.0, TNormale3D(-1, 0, 0), 1, 1, 900, 0});
    AjouteZone(salle, 0.0, 0.0, -2.5, 28.0, 15.0, 3.0);
    AjouteZone(salle, 13.5, -8.0, -3.0, 3.0, 2.0, 2.0);
}

// Every comparison in these tests goes through this one function, so root name and indentation are
// the same on both sides and bytes can be compared directly.
QByteArray Serialise(const TProjet& p)
{
    XmlDocument doc(XmlIndent::TwoSpaces);
    p.SaveToXml(doc.CreateRoot("projetquilmo_2"));
    return doc.SaveToData();
}

} // namespace

TEST(ProjetFichierDemo, BuiltFromTheDemoCatalogueAndReadBackIdentically)
{
    // Declared before the project, so it is also destroyed after it.
    DemoCatalogue demo;
    TProjet projet(nullptr);
    ConstruitProjetDemo(projet);
    const QByteArray ecrit = Serialise(projet);
    // An unset variable gives an empty value and no file is touched. Writing happens before the
    // read-back checks, so a new fixture is produced even when they fail.
    const QByteArray sortie = qgetenv("QUILMO_ECRIT_PROJET_DEMO");
    if (!sortie.isEmpty()) {
        QFile f(QString::fromLocal8Bit(sortie));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ecrit);
    }
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadFromData(ecrit));
    TProjet relu(nullptr);
    relu.ReadXml(doc.FindRoot("projetquilmo_2"), true);
    // Compares text with text, not object with object, so decimals already dropped by the first
    // save make no difference. A field lost by both writer and reader would go unseen, hence the
    // counts below.
    EXPECT_EQ(Serialise(relu), ecrit);

    // what the sample holds: computed lines, options and accessories of the demo tables
    QSet<int> familles;
    // Counted on the project that was read back, so the totals prove the content passed through
    // the file: 3 + 4 + 5 = 12 terminals, 1 + 0 + 2 = 3 zones, and families 1 to 8.
    int unites = 0, zones = 0, locaux = 0, avecOptions = 0, avecAccessoires = 0, calcules = 0;
    for (const TBatiment* b : relu.ListeBatiments())
        for (const TLocal* l : b->ListeLocaux()) {
            ++locaux;
            zones += l->ListeInterdits().Count();
            for (const TUnite* u : l->ListeUnites()) {
                ++unites;
                familles.insert(u->IdFam());
                avecOptions += u->ListeOptionsTerminal().IsEmpty() ? 0 : 1;
                avecAccessoires += u->ListeAccessoires().IsEmpty() ? 0 : 1;
                calcules += u->TerminalLigne()->indicateurs->vk > 0 ? 1 : 0;
            }
        }
    EXPECT_EQ(relu.ListeBatiments().Count(), 2);
    EXPECT_EQ(locaux, 3);
    EXPECT_EQ(zones, 3);
    EXPECT_EQ(unites, 12);
    EXPECT_EQ(familles.size(), 8);
    EXPECT_EQ(avecOptions, unites);
    EXPECT_EQ(avecAccessoires, unites);
    EXPECT_EQ(calcules, unites);
}

// Unlike the test above, this one starts from the stored file, so a change of format shows even
// when writer and reader changed together. After an intended change the fixture has to be written
// again.
TEST(ProjetFichierDemo, ShippedSampleReadsAndWritesBackToTheSameFile)
{
    DemoCatalogue demo;
    QFile f(FixturePath("model/projet_demo.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray fichier = f.readAll();
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadFromData(fichier));
    TProjet p(nullptr);
    p.ReadXml(doc.FindRoot("projetquilmo_2"), true);
    EXPECT_EQ(Serialise(p), fichier);
    EXPECT_EQ(p.NomProjet(), QString::fromUtf8("Groupe scolaire des Tilleuls"));
    EXPECT_EQ(p.CombienDeTerminauxDansLeProjet(), 12);
    // every terminal names a family and a product line of the demo catalogue
    for (const TBatiment* b : p.ListeBatiments())
        for (const TLocal* l : b->ListeLocaux())
            for (const TUnite* u : l->ListeUnites()) {
                // Ties the fixture to the demo catalogue: dropping a family or a size from the
                // demo tables fails here with the family's number.
                auto* t = dynamic_cast<TBaseTerminal*>(demo.base->GetArticleByIdFam(u->IdFam()));
                ASSERT_NE(t, nullptr) << u->IdFam();
                const TBaseTerminalLigne* ligne = u->TerminalLigne();
                EXPECT_NE(t->GetLigneFromDim(ligne->D_mm, ligne->L_mm, ligne->H_mm), nullptr) << u->IdFam();
            }
}

TEST(ProjetFichierDemo, ReadingTakesThePhotoOfTheProductIndex)
{
    DemoCatalogue demo;
    TProduitsNextPage index(2, QStringLiteral(QUILMO_SOURCE_DIR "Ressource/"));
    // The index in use is a global, so it is kept aside and put back once both units have been
    // read, before the local index goes out of scope.
    TProduitsNextPage* ancien = ProduitsNextPageCourants;
    ProduitsNextPageCourants = &index;
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadFromData("<unites><unite><idfam>1</idfam><photo>ancienne.png</photo></unite>"
                                 "<unite><idfam>999</idfam><photo>gardee.png</photo></unite></unites>"));
    TLocal l(nullptr);
    TUnite a(&l), b(&l);
    a.ReadXml(doc.DocumentElement().first_child());
    b.ReadXml(doc.DocumentElement().last_child());
    ProduitsNextPageCourants = ancien;
    const QString attendue = index.findPhoto(demo.base->GetArticleByIdFam(1)->AbregeLogiciel);
    // Without this check, two empty names would be equal and the next line would prove nothing.
    EXPECT_FALSE(attendue.isEmpty());
    EXPECT_EQ(a.Photo(), attendue);
    EXPECT_EQ(b.Photo(), "gardee.png"); // family no longer in the catalogue
}
