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
#include <string_view>

#include <gtest/gtest.h>
#include <pugixml.hpp>
#include "common/TestEnv.h"

namespace {


// Sets the session and a few message texts for one test.
struct Contexte
{
    TSession* ancienneSession = SessionCourante;
    QString nouveauLocal = MessagesTraduits::lb_nouveaulocal;
    QString nouveauBatiment = MessagesTraduits::lb_nouveaubatiment;
    std::unique_ptr<TSession> session;

    explicit Contexte(bool avecSession = false)
    {
        MessagesTraduits::lb_nouveaulocal = "Local";
        MessagesTraduits::lb_nouveaubatiment = "Bat";
        if (avecSession) {
            session = std::make_unique<TSession>();
            SessionCourante = session.get();
        } else {
            SessionCourante = nullptr;
        }
    }
    ~Contexte()
    {
        SessionCourante = ancienneSession;
        MessagesTraduits::lb_nouveaulocal = nouveauLocal;
        MessagesTraduits::lb_nouveaubatiment = nouveauBatiment;
    }
};

struct ProjetTest
{
    TProjet projet{nullptr};
    TBatiment* Batiment(int i)
    {
        while (projet.ListeBatiments().Count() <= i)
            Construit::Batiment(projet);
        return projet.ListeBatiments()[i];
    }
    TLocal* AjouteLocal(int bat, const QString& nom = QString()) { return Construit::Local(*Batiment(bat), nom); }
};

} // namespace

TEST(LocalInterdit, NewRoomDefaults)
{
    Contexte ctx;
    ProjetTest p;
    TLocal* l = p.AjouteLocal(0);
    EXPECT_EQ(l->NumLocal(), 1);
    EXPECT_EQ(l->NomLocal(), "Local 1");
    EXPECT_EQ(l->Pere(), p.Batiment(0));
    EXPECT_DOUBLE_EQ(l->Longueur_Native(), 6.0);
    EXPECT_DOUBLE_EQ(l->Largeur_Native(), 4.0);
    EXPECT_DOUBLE_EQ(l->Hauteur_Native(), 2.7);
    EXPECT_EQ(l->TypeLocal(), 3);
    EXPECT_EQ(l->Vt_Native(), 0.0);
    EXPECT_EQ(l->NrdbA(), 0);
    EXPECT_DOUBLE_EQ(l->CoefSabine(), 0.15);
    EXPECT_NEAR(l->Oreille().Z, 0.15, 1e-12);
    EXPECT_EQ(l->Oreille().X, 0.0);
    // made with its left, front, floor corner as origin
    EXPECT_DOUBLE_EQ(l->Origine().X, -3.0);
    EXPECT_DOUBLE_EQ(l->Origine().Y, -2.0);
    EXPECT_DOUBLE_EQ(l->Origine().Z, -1.35);
    EXPECT_TRUE(l->Imprimer());
    EXPECT_TRUE(l->ImprimerVr());
    EXPECT_EQ(l->ListeUnites().Count(), 0);
    // temperatures from the project's stored defaults
    EXPECT_EQ(l->TemperatureInterieureHiver_Native(), p.projet.TemperateureInterieureHiver_Native());
    EXPECT_EQ(l->TemperatureInterieureEte_Native(), p.projet.TemperateureInterieureEte_Native());
    EXPECT_EQ(l->TemperatureSoufflageHiver_Native(), p.projet.TemperatureSoufflageHiver_Native());
    EXPECT_EQ(l->TemperatureSoufflageEte_Native(), p.projet.TemperatureSoufflageEte_Native());
    EXPECT_EQ(l->TemperatureSoufflageHiver_Native(), 35.0);
}

TEST(LocalInterdit, NumberingAcrossBuildingsAndWithoutProject)
{
    Contexte ctx;
    ProjetTest p;
    for (int i = 0; i < 5; ++i)
        p.AjouteLocal(i % 2);
    // numbers 1, 2 and 5 remain
    p.Batiment(0)->ListeLocaux().Delete(1); // number 3
    p.Batiment(1)->ListeLocaux().Delete(1); // number 4
    TLocal* l = p.AjouteLocal(1);
    EXPECT_EQ(l->NumLocal(), 6);
    EXPECT_EQ(l->NomLocal(), "Local 6");

    TLocal seul(nullptr);
    EXPECT_EQ(seul.NumLocal(), 1);
    EXPECT_EQ(seul.TemperatureSoufflageHiver_Native(), 0.0);
    TBatiment sansProjet(nullptr);
    TLocal l2(&sansProjet);
    EXPECT_EQ(l2.NumLocal(), 1);
    EXPECT_EQ(l2.TemperatureInterieureEte_Native(), 0.0);

    // zones are numbered across the project too
    TInterdit* z1 = Construit::Zone(*l);
    TLocal* autre = p.AjouteLocal(0);
    TInterdit* z2 = Construit::Zone(*autre);
    EXPECT_EQ(z1->NumInterdit(), 1);
    EXPECT_EQ(z2->NumInterdit(), 2);
    EXPECT_EQ(autre->GetInterditWithNumInterdit(2), z2);
    EXPECT_EQ(autre->GetInterditWithNumInterdit(1), nullptr);
    EXPECT_EQ(TInterdit(nullptr).NumInterdit(), 1);
    EXPECT_TRUE(std::isnan(z1->Centre().X));
}

TEST(LocalInterdit, NameGetsTheSuffixOnlyForExactlyTwoOfTheSameName)
{
    Contexte ctx;
    struct Cas
    {
        int existants; // rooms already named like the new one (other case)
        QString attendu;
    };
    const Cas cas[] = {{0, "Local 4"}, {1, "Local 4"}, {2, "Local 4 (2)"}, {3, "Local 4"}};
    for (const Cas& c : cas) {
        ProjetTest p;
        p.AjouteLocal(0, "x");
        p.AjouteLocal(0, "y");
        p.AjouteLocal(0, "z");
        for (int i = 0; i < c.existants; ++i)
            p.Batiment(0)->ListeLocaux()[i]->SetNomLocal("LOCAL 4");
        EXPECT_EQ(p.AjouteLocal(0)->NomLocal(), c.attendu) << c.existants;
    }
}

namespace {

// A project file's buildings, rooms and zones: rooms named like the default names that the rooms
// without a name take ("Local <n>", with " (2)" while exactly two before it carry the name, in its own
// building only), an empty name, and zones in rooms of both buildings; then buildings named like the
// default names of the buildings without a name ("Bat <n>", the same rule over the project), met by
// two names, one, three, two and two more with " (2)", and an empty name.
const char* const kLu = R"(<projetquilmo_2><batiments>
  <batiment><nombatiment>A</nombatiment><locaux>
    <local><nomlocal>local 6</nomlocal><interdits><interdit><longueur>1</longueur></interdit>
      <interdit><longueur>2</longueur></interdit></interdits></local>
    <local><nomlocal>LOCAL 6</nomlocal></local>
    <local><interdits><interdit><longueur>3</longueur></interdit></interdits></local>
    <local><longueur>5</longueur></local>
    <local><nomlocal>Local 12</nomlocal></local>
    <local><nomlocal>local 12</nomlocal></local>
    <local><nomlocal>Local 12 (2)</nomlocal></local>
    <local><nomlocal>LOCAL 12 (2)</nomlocal></local>
    <local><interdits><interdit><longueur>4</longueur></interdit></interdits></local>
    <local><nomlocal>Local 16</nomlocal></local>
    <local><nomlocal>Local 16</nomlocal></local>
    <local><nomlocal>Local 16</nomlocal></local>
    <local></local>
    <local><nomlocal></nomlocal></local>
    <local><nomlocal>Local 20</nomlocal></local>
    <local><nomlocal>local 20</nomlocal></local>
  </locaux></batiment>
  <batiment><nombatiment>B</nombatiment><locaux>
    <local><interdits><interdit><longueur>5</longueur></interdit><interdit><longueur>6</longueur></interdit>
      </interdits></local>
    <local><nomlocal>Local 20</nomlocal><interdits><interdit><longueur>7</longueur></interdit></interdits></local>
  </locaux></batiment>
  <batiment><nombatiment>bat 6</nombatiment></batiment>
  <batiment><nombatiment>BAT 6</nombatiment></batiment>
  <batiment></batiment>
  <batiment><nombatiment>Bat 8</nombatiment></batiment>
  <batiment><locaux></locaux></batiment>
  <batiment><nombatiment>Bat 12</nombatiment></batiment>
  <batiment><nombatiment>bat 12</nombatiment></batiment>
  <batiment><nombatiment>BAT 12</nombatiment></batiment>
  <batiment/>
  <batiment><nombatiment>Bat 17</nombatiment></batiment>
  <batiment><nombatiment>bat 17</nombatiment></batiment>
  <batiment><nombatiment>Bat 17 (2)</nombatiment></batiment>
  <batiment><nombatiment>BAT 17 (2)</nombatiment></batiment>
  <batiment></batiment>
  <batiment><nombatiment></nombatiment></batiment>
</batiments></projetquilmo_2>)";

// A project that already holds rooms 1 and 3 (2 and 4 deleted) and zones 3 and 4 (1 and 2 deleted):
// the next room is 4 and the next zone 5, not the counts + 1.
void Existant(TProjet& p)
{
    TBatiment* b = Construit::Batiment(p, "Existant");
    for (int i = 0; i < 4; ++i)
        Construit::Local(*b);
    for (int i = 0; i < 4; ++i)
        Construit::Zone(*b->ListeLocaux()[i % 2 == 0 ? 0 : 2]);
    b->ListeLocaux()[0]->ListeInterdits().Delete(0); // zone 1
    b->ListeLocaux()[2]->ListeInterdits().Delete(0); // zone 2
    b->ListeLocaux().Delete(3);
    b->ListeLocaux().Delete(1);
}

// What the numbering gives: the buildings, rooms and zones of the file made one at a time, each
// appended right after it is made, no file being read; a building or room takes the file's name when
// it has one.
void UnParUn(TProjet& p, pugi::xml_node racine)
{
    for (pugi::xml_node nb : racine.child("batiments").children()) {
        auto* b = new TBatiment(&p);
        p.ListeBatiments().Add(b);
        if (nb.child("nombatiment"))
            b->SetNomBatiment(QString::fromUtf8(nb.child_value("nombatiment")));
        for (pugi::xml_node nl : nb.child("locaux").children()) {
            auto* l = new TLocal(b);
            b->ListeLocaux().Add(l);
            if (nl.child("nomlocal"))
                l->SetNomLocal(QString::fromUtf8(nl.child_value("nomlocal")));
            for (pugi::xml_node nz = nl.child("interdits").first_child(); nz; nz = nz.next_sibling())
                Construit::Zone(*l);
        }
    }
}

// Each room's number and name and its zones' numbers, building by building, a line each.
std::string Numeros(const TProjet& p)
{
    QStringList r;
    for (const TBatiment* b : p.ListeBatiments())
        for (const TLocal* l : b->ListeLocaux()) {
            QString t = QStringLiteral("%1 %2 '%3':").arg(b->NomBatiment()).arg(l->NumLocal()).arg(l->NomLocal());
            for (const TInterdit* z : l->ListeInterdits())
                t += QStringLiteral(" %1").arg(z->NumInterdit());
            r << t;
        }
    return r.join('\n').toStdString();
}

// Each building's number and name, a line each.
std::string Batiments(const TProjet& p)
{
    QStringList r;
    for (const TBatiment* b : p.ListeBatiments())
        r << QStringLiteral("%1 '%2'").arg(b->NumBatiment()).arg(b->NomBatiment());
    return r.join('\n').toStdString();
}

} // namespace

// Reading a file numbers its rooms and zones and names its rooms without a name exactly as making
// them one by one does, though it does not search the project for each; once read, a new zone or
// room searches the project again.
TEST(LocalInterdit, ReadingNumbersAndNamesAsMakingThemOneByOne)
{
    Contexte ctx;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(kLu));
    const pugi::xml_node racine = doc.child("projetquilmo_2");

    ProjetTest lu, attendu;
    Existant(lu.projet);
    Existant(attendu.projet);
    lu.projet.ReadXml(racine, false);
    UnParUn(attendu.projet, racine);
    // One building read alone into the project, then one room.
    const pugi::xml_node batimentB = racine.child("batiments").find_child(
        [](pugi::xml_node n) { return std::string_view(n.child_value("nombatiment")) == "B"; });
    TBatiment* seul = Construit::Batiment(lu.projet);
    seul->ReadXml(batimentB);
    TLocal* salle = Construit::Local(*seul);
    salle->ReadXml(batimentB.child("locaux").first_child());
    pugi::xml_document docSeul;
    const pugi::xml_node copieB = docSeul.append_child("projetquilmo_2").append_child("batiments").append_copy(batimentB);
    copieB.child("locaux").append_copy(batimentB.child("locaux").first_child());
    UnParUn(attendu.projet, docSeul.child("projetquilmo_2"));

    const std::string numeros = Numeros(lu.projet);
    EXPECT_EQ(numeros, Numeros(attendu.projet));
    // What that is, the rule's cases spelt out.
    const QStringList lignes = {
        "Existant 1 'Local 1': 3",     "Existant 3 'Local 3': 4",    "A 4 'local 6': 5 6",
        "A 5 'LOCAL 6':",              "A 6 'Local 6 (2)': 7",       "A 7 'Local 7':",
        "A 8 'Local 12':",             "A 9 'local 12':",            "A 10 'Local 12 (2)':",
        "A 11 'LOCAL 12 (2)':",        "A 12 'Local 12 (2) (2)': 8", "A 13 'Local 16':",
        "A 14 'Local 16':",            "A 15 'Local 16':",           "A 16 'Local 16':",
        "A 17 '':",                    "A 18 'Local 20':",           "A 19 'local 20':",
        "B 20 'Local 20': 9 10",       "B 21 'Local 20': 11",        "B 22 'Local 22': 12 13",
        "B 23 'Local 20': 14",         "B 24 'Local 24': 15 16"};
    EXPECT_EQ(numeros, lignes.join('\n').toStdString());
    const std::string batiments = Batiments(lu.projet);
    EXPECT_EQ(batiments, Batiments(attendu.projet));
    const QStringList lignesBatiments = {
        "1 'Existant'", "2 'A'",       "3 'B'",           "4 'bat 6'",        "5 'BAT 6'",
        "6 'Bat 6 (2)'", "7 'Bat 8'",  "8 'Bat 8'",       "9 'Bat 12'",       "10 'bat 12'",
        "11 'BAT 12'",  "12 'Bat 12'", "13 'Bat 17'",     "14 'bat 17'",      "15 'Bat 17 (2)'",
        "16 'BAT 17 (2)'", "17 'Bat 17 (2) (2)'", "18 ''", "19 'B'"};
    EXPECT_EQ(batiments, lignesBatiments.join('\n').toStdString());

    // No longer reading: deleting the highest zone, room and building gives their numbers back.
    TLocal* dernier = lu.projet.ListeBatiments().Last()->ListeLocaux().Last();
    dernier->ListeInterdits().Delete(1);
    EXPECT_EQ(Construit::Zone(*dernier)->NumInterdit(), 16);
    lu.projet.ListeBatiments().Last()->ListeLocaux().Delete(2);
    EXPECT_EQ(Construit::Local(*seul)->NumLocal(), 24);
    lu.projet.ListeBatiments().Remove(seul);
    EXPECT_EQ(Construit::Batiment(lu.projet)->NumBatiment(), 19);
}

// Copying a project, and a building within a project, numbers and names the copies exactly as making
// them one at a time does (each building and room made, appended and assigned from its source), though
// it does not compare each copy with every building or room before it.
TEST(LocalInterdit, CopyingNumbersAndNamesAsMakingThemOneByOne)
{
    Contexte ctx;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(kLu));
    ProjetTest source;
    Existant(source.projet);
    source.projet.ReadXml(doc.child("projetquilmo_2"), false);
    const TBatiment* a = source.projet.ListeBatiments()[1];

    ProjetTest copie, attendu;
    Construit::Batiment(copie.projet, "left over");
    copie.projet.Assign(&source.projet);
    for (const TBatiment* b : source.projet.ListeBatiments()) {
        auto* c = new TBatiment(&attendu.projet);
        attendu.projet.ListeBatiments().Add(c);
        for (const TLocal* l : b->ListeLocaux()) {
            auto* cl = new TLocal(c);
            c->ListeLocaux().Add(cl);
            cl->Assign(l, true);
        }
    }
    // Building A duplicated in each, as the main window does.
    TBatiment* double1 = Construit::Batiment(copie.projet);
    double1->Assign(copie.projet.ListeBatiments()[1], true, true);
    TBatiment* double2 = Construit::Batiment(attendu.projet);
    for (const TLocal* l : attendu.projet.ListeBatiments()[1]->ListeLocaux()) {
        auto* cl = new TLocal(double2);
        double2->ListeLocaux().Add(cl);
        cl->Assign(l, true);
    }

    const std::string numeros = Numeros(copie.projet);
    EXPECT_EQ(numeros, Numeros(attendu.projet));
    EXPECT_EQ(Batiments(copie.projet), Batiments(attendu.projet));
    ASSERT_EQ(copie.projet.ListeBatiments().Count(), source.projet.ListeBatiments().Count() + 1);
    EXPECT_EQ(copie.projet.ListeBatiments()[5]->NomBatiment(), "Bat 6");
    EXPECT_EQ(copie.projet.ListeBatiments().Last()->NomBatiment(), "Bat 19");
    // Building A's copies: each room's name against the copies before it and itself.
    QStringList nomsA, nomsDouble;
    for (const TLocal* l : copie.projet.ListeBatiments()[1]->ListeLocaux())
        nomsA << l->NomLocal();
    for (const TLocal* l : double1->ListeLocaux())
        nomsDouble << l->NomLocal();
    const QStringList attendusA = {"local 6",
                                   "LOCAL 6 (2)",
                                   "Local 6 (2) (2)",
                                   "Local 7",
                                   "Local 12",
                                   "local 12 (2)",
                                   "Local 12 (2) (2)",
                                   "LOCAL 12 (2) (2) (2)",
                                   "Local 12 (2) (2) (2) (2)",
                                   "Local 16",
                                   "Local 16 (2)",
                                   "Local 16 (2) (2)",
                                   "Local 16 (2) (2) (2)",
                                   "",
                                   "Local 20",
                                   "local 20 (2)"};
    EXPECT_EQ(nomsA.join('|').toStdString(), attendusA.join('|').toStdString());
    EXPECT_EQ(nomsDouble.join('|').toStdString(), nomsA.join('|').toStdString());
    EXPECT_EQ(copie.projet.ListeBatiments()[1]->ListeLocaux().Count(), a->ListeLocaux().Count());
}

TEST(LocalInterdit, CopyNamesAndContents)
{
    Contexte ctx;
    ProjetTest p;
    TLocal* source = p.AjouteLocal(0, "Bureau");
    source->SetLongueur(8.0);
    source->SetNrdbA(35);
    source->SetCoefSabine(0.25);
    source->SetVt(0.2);
    source->SetDebitSoufflage(400);
    source->SetTemperatureSoufflageEte(14);
    source->SetOreille(TPoint3DQuilmo(1, 2, 0.3));
    source->SetOrigine(TPoint3DQuilmo(4, NaN, -1.35));
    source->SetImprimer(false);
    for (int i = 0; i < 2; ++i) {
        TUnite* u = Construit::Unite(*source);
        u->SetCentre(TPoint3DQuilmo(i, 1, 1.35));
        u->SetIdFam(3);
    }
    TInterdit* z = Construit::Zone(*source);
    z->SetCentre(TPoint3DQuilmo(1, 1, 0));
    z->SetLongueur(0.5);

    TLocal* copie = p.AjouteLocal(0);
    Construit::Unite(*copie);
    copie->Assign(source, true);
    EXPECT_EQ(copie->NomLocal(), "Bureau (2)");
    EXPECT_DOUBLE_EQ(copie->Longueur_Native(), 8.0);
    EXPECT_EQ(copie->NrdbA(), 35);
    EXPECT_DOUBLE_EQ(copie->CoefSabine(), 0.25);
    EXPECT_DOUBLE_EQ(copie->Vt_Native(), 0.2);
    EXPECT_DOUBLE_EQ(copie->DebitSoufflage(), 400);
    EXPECT_DOUBLE_EQ(copie->TemperatureSoufflageEte_Native(), 14);
    EXPECT_DOUBLE_EQ(copie->Oreille().Y, 2.0);
    EXPECT_DOUBLE_EQ(copie->Origine().X, 4.0);
    EXPECT_DOUBLE_EQ(copie->Origine().Y, -2.0); // a NaN coordinate of the source is not copied
    EXPECT_TRUE(copie->Imprimer());            // not copied
    ASSERT_EQ(copie->ListeUnites().Count(), 2);
    EXPECT_EQ(copie->ListeUnites()[0]->NumUnite(), 3); // its own terminal 3 was freed first
    EXPECT_EQ(copie->ListeUnites()[1]->NumUnite(), 4);
    EXPECT_DOUBLE_EQ(copie->ListeUnites()[1]->Centre().X, 1.0);
    EXPECT_EQ(copie->ListeUnites()[1]->Pere(), copie);
    ASSERT_EQ(copie->ListeInterdits().Count(), 1);
    EXPECT_EQ(copie->ListeInterdits()[0]->NumInterdit(), 2);
    EXPECT_DOUBLE_EQ(copie->ListeInterdits()[0]->Longueur_Native(), 0.5);

    // a further copy of Bureau is "Bureau (2)"'s twin: the first two names differ, so it keeps
    // "Bureau" until two rooms carry it
    TLocal* c2 = p.AjouteLocal(0);
    c2->Assign(copie, false);
    EXPECT_EQ(c2->NomLocal(), "Bureau (2) (2)");
    EXPECT_EQ(c2->ListeUnites().Count(), 0);
    EXPECT_EQ(c2->ListeInterdits().Count(), 0);

    ProjetTest q;
    for (int i = 0; i < 3; ++i)
        q.AjouteLocal(0, "Bureau");
    TLocal* c3 = q.AjouteLocal(0);
    c3->Assign(q.Batiment(0)->ListeLocaux()[0], false);
    EXPECT_EQ(c3->NomLocal(), "Bureau");

    // Assign without terminals empties what the room had
    copie->Assign(source, false);
    EXPECT_EQ(copie->ListeUnites().Count(), 0);
    EXPECT_EQ(copie->ListeInterdits().Count(), 0);
}

TEST(LocalInterdit, DuplicateOfATerminalWithoutCoordinates)
{
    Contexte ctx;
    ProjetTest p;
    TLocal* l = p.AjouteLocal(0);
    TUnite* u = Construit::Unite(*l);
    u->SetCentre(TPoint3DQuilmo(1, 1, 1.35));
    u->SetIdFam(2);
    u->Hypotheses().ppose = 2;
    u->SetNormale3D(TNormale3D(0, 0, 1));
    u->TerminalLigne()->L_mm = 600;
    u->TerminalLigne()->indicateurs->vk = 3.5;
    auto* o = new TStructureOption;
    o->NUM_CARAC = "101";
    u->ListeOptionsTerminal().Add(o);
    auto* a = new TStructureAccessoire;
    a->IdFam = "402";
    u->ListeAccessoires().Add(a);
    TUnite* d = Construit::Unite(*l);
    d->Assign(u, false);
    EXPECT_EQ(d->NumUnite(), 2);
    EXPECT_EQ(d->Centre().X, 0.0);
    EXPECT_EQ(d->Centre().Z, 0.0);
    EXPECT_EQ(d->IdFam(), 2);
    // the source's normal was read through Normale3D, which turned it inward first
    EXPECT_EQ(u->Normale3D_Stockee().Z, -1.0);
    EXPECT_EQ(d->Normale3D_Stockee().Z, -1.0);
    EXPECT_EQ(d->TerminalLigne()->L_mm, 600);
    EXPECT_NE(d->TerminalLigne(), u->TerminalLigne());
    EXPECT_DOUBLE_EQ(d->TerminalLigne()->indicateurs->vk, 3.5);
    ASSERT_EQ(d->ListeOptionsTerminal().Count(), 1);
    EXPECT_NE(d->ListeOptionsTerminal()[0], o);
    EXPECT_EQ(d->ListeOptionsTerminal()[0]->NUM_CARAC, "101");
    ASSERT_EQ(d->ListeAccessoires().Count(), 1);
    EXPECT_EQ(d->ListeAccessoires()[0]->IdFam, "402");
}

TEST(LocalInterdit, DisplayUnitProperties)
{
    Contexte ctx(true);
    TSession& s = *SessionCourante;
    s.SetUniteLongueur(2);
    s.SetUniteVitesse(2);
    s.SetUniteDebit(1);
    s.SetUniteTemperature(2);
    TLocal l(nullptr);
    l.SetLongueur(10.0); // ft
    EXPECT_NEAR(l.Longueur_Native(), 3.048, 1e-12);
    EXPECT_NEAR(l.Longueur(), 3.048 * 3.2808399, 1e-12);
    l.SetVt(1.0); // ft/s
    EXPECT_NEAR(l.Vt_Native(), 0.3048, 1e-12);
    l.SetDebitSoufflage(100.0); // l/s
    EXPECT_NEAR(l.DebitSoufflage(), 100.0 * 3.6 * 0.277778, 1e-9);
    l.SetTemperatureInterieureHiver(68.0); // °F
    EXPECT_NEAR(l.TemperatureInterieureHiver_Native(), 20.0, 1e-12);
    EXPECT_NEAR(l.TemperatureInterieureHiver(), 68.0, 1e-12);
    TInterdit z(&l);
    z.SetHauteur(1.0);
    EXPECT_NEAR(z.Hauteur_Native(), 0.3048, 1e-12);

    // without a session nothing is converted
    SessionCourante = nullptr;
    l.SetLargeur(5.0);
    EXPECT_EQ(l.Largeur_Native(), 5.0);
    EXPECT_EQ(l.Largeur(), 5.0);
    l.SetDebitExtraction(250.0);
    EXPECT_EQ(l.DebitExtraction(), 250.0);
}

TEST(LocalInterdit, OriginMovesOntoTheCornerOfTheSameSigns)
{
    Contexte ctx;
    struct Cas
    {
        double avant;
        double apres; // for a half size of 3
    };
    const Cas cas[] = {{2.0, 3.0}, {0.001, 3.0}, {0.0, -3.0}, {-0.5, -3.0}, {NaN, -3.0}, {-3.0, -3.0}};
    for (const Cas& c : cas) {
        TLocal l(nullptr);
        l.SetOrigine(TPoint3DQuilmo(c.avant, c.avant, c.avant));
        l.ReplaceOrigine(6.0, 6.0, 6.0);
        EXPECT_EQ(l.Origine().X, c.apres) << c.avant;
        EXPECT_EQ(l.Origine().Y, c.apres) << c.avant;
        EXPECT_EQ(l.Origine().Z, c.apres) << c.avant;
    }
}

TEST(LocalInterdit, ZoneDistanceTextsFromTheOriginSide)
{
    Contexte ctx;
    const QString g = MessagesTraduits::lb_apartirdelafacegauche, d = MessagesTraduits::lb_apartirdelafacedroite;
    MessagesTraduits::lb_apartirdelafacegauche = "face gauche";
    MessagesTraduits::lb_apartirdelafacedroite = "face droite";
    TLocal l(nullptr);
    TInterdit z(&l);
    z.SetCentre(TPoint3DQuilmo(1.0, 0.0, 0.0));
    z.SetLongueur(0.5);
    struct Cas
    {
        double origine;
        QString attendu;
    };
    // left face of the zone at 0.75, right face at 1.25
    const Cas cas[] = {{-3.0, "face gauche = 3,75 m"}, {3.0, "face droite = 1,75 m"},
                       {0.0, "face gauche = 0,75 m"}, // 0 counts from the negative side
                       {NaN, "face gauche = NAN m"}};
    for (const Cas& c : cas) {
        l.SetOrigine(TPoint3DQuilmo(c.origine, -2, -1.35));
        EXPECT_EQ(z.GetLibelleDistanceEnXALOrigine(), c.attendu);
    }
    EXPECT_EQ(TInterdit(nullptr).GetLibelleDistanceEnXALOrigine(), "");
    EXPECT_EQ(z.GetLibelleDistanceEnYALOrigine(), MessagesTraduits::lb_apartirdelafaceavant + " = 2,00 m");
    MessagesTraduits::lb_apartirdelafacegauche = g;
    MessagesTraduits::lb_apartirdelafacedroite = d;
}
