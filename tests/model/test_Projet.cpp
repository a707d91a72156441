/*
 * Exercises a project from construction through copying, XML reading, saving and display on a
 * page, comparing stored values, displayed values and file text. Properties convert between the
 * display units of the current session and stored °C and metres, so assertions on stored data use
 * the `_Native` getters while the plain getters show what a user would see. Numbering, default
 * names and option defaults depend on the parent session or project, which is why many tests build
 * the parent first. Page and window doubles record what the project sends them, and saving then
 * reads the same page back. Scoped helpers for messages, session and home directory have to be
 * created before the objects that use them.
 */
#include "model/TBatiment.h"
#include "model/TDataModuleQuilmo.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TStructureOption.h"
#include "platform/Base64.h"
#include "platform/FileRoutines.h"
#include "platform/ProgramVersion.h"
#include "platform/XmlDocument.h"

#include "common/Construit.h"
#include "common/TestEnv.h"
#include "test_SessionEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

#include <functional>
#include <map>

namespace {

// Allocates the option and hands the pointer to the list. The returned pointer is only a
// convenience for callers; none of them here deletes it.
TStructureOption* AjouteOption(TObjectList<TStructureOption>& l, const char* num, const char* cond, bool checked)
{
    auto* o = new TStructureOption();
    o->NUM_CARAC = QString::fromUtf8(num);
    o->ID_COND = QString::fromUtf8(cond);
    o->Checked = checked;
    l.Add(o);
    return o;
}

// "num=cond/checked" for each option, in list order.
QStringList Options(const TObjectList<TStructureOption>& l)
{
    // Flattening number, condition and checked state into one string lets a single comparison
    // cover contents, order and count. An option "C1" with condition "A" that is checked gives
    // "C1=A/1"; an option without a number gives a text starting with "=".
    QStringList out;
    for (const TStructureOption* o : l)
        out << QStringLiteral("%1=%2/%3").arg(o->NUM_CARAC, o->ID_COND, o->Checked ? QStringLiteral("1") : QStringLiteral("0"));
    return out;
}

// Gives "number:name" per building in list order, such as "1:B 1", so one comparison shows
// renumbering and renaming together.
QStringList NomsBatiments(const TProjet& p)
{
    QStringList out;
    for (const TBatiment* b : p.ListeBatiments())
        out << QStringLiteral("%1:%2").arg(b->NumBatiment()).arg(b->NomBatiment());
    return out;
}

// Returns the address of the caller's document, not a new object. A failed load is recorded with
// EXPECT and the test goes on, so a caller that depends on the root node has to assert it
// separately.
XmlDocument* ChargeFixture(XmlDocument& doc, const char* fixture)
{
    QString err;
    EXPECT_TRUE(doc.LoadFromFile(FixturePath(QString::fromUtf8(fixture)), &err)) << err.toStdString();
    return &doc;
}

// The project page as a table of texts and visibilities, with the calls in order.
class PageProjetEnregistreuse : public IPageProjet
{
public:
    // A control that was never written reads as an empty string. The lookup uses find because
    // operator[] would add an entry, which a const method cannot do.
    QString Text(ControleProjet c) const override
    {
        auto it = Textes.find(c);
        return it == Textes.end() ? QString() : it->second;
    }
    void SetText(ControleProjet c, const QString& t) override { Textes[c] = t; }
    void SetVisible(ControleProjet c, bool v) override { Visibles[c] = v; }
    // Like the page: a text that does not decode to a picture is refused and changes nothing.
    bool ChargementVisuel(const QByteArray& v) override
    {
        if (Base64VersBitmap(v).isNull())
            return false;
        // Keeps the encoded text exactly as received rather than the bitmap, so a test can compare
        // it byte for byte with what the project holds. The three visibility changes below happen
        // only once the text has decoded; lyVisuel is not touched here, so its visibility has to
        // come from the project.
        VisuelCharge = v;
        Visibles[ControleProjet::lyBoutonImporter] = false;
        Visibles[ControleProjet::imgVisuel] = true;
        Visibles[ControleProjet::imgClose] = true;
        return true;
    }
    bool ModifTemperature() const override { return FModif; }
    void SetModifTemperature(bool v) override { FModif = v; }

    // The maps are public so tests can inspect them directly. Reading Visibles with operator[]
    // creates a missing entry as false, so a control nobody has set reads as hidden.
    std::map<ControleProjet, QString> Textes;
    std::map<ControleProjet, bool> Visibles;
    QByteArray VisuelCharge;
    bool FModif = false;
};

} // namespace

TEST(Projet, CreateGivesTheDefaults)
{
    // The default project name comes from this message, so the replacement text has to be in place
    // before the project is constructed.
    ScopedMessage nom(MessagesTraduits::lb_nouveauprojet, QStringLiteral("Nouveau projet"));
    // The clock is read on both sides of the constructor, which bounds the creation date without
    // needing a fixed time.
    const double avant = Now();
    TProjet p;
    const double apres = Now();
    EXPECT_EQ(p.NumProjet(), 1);
    EXPECT_EQ(p.Pere(), nullptr);
    EXPECT_EQ(p.NomProjet(), QStringLiteral("Nouveau projet"));
    EXPECT_EQ(p.DossierParent(), -1);
    EXPECT_GE(p.DateCreation(), avant);
    EXPECT_LE(p.DateCreation(), apres);
    // Exact equality needs both dates to come from one clock reading; two successive readings
    // could differ slightly.
    EXPECT_EQ(p.DateModification(), p.DateCreation());
    EXPECT_EQ(p.TemperatureSoufflageHiver_Native(), 35);
    EXPECT_EQ(p.TemperatureSoufflageEte_Native(), 16);
    EXPECT_EQ(p.TemperateureInterieureHiver_Native(), 19);
    EXPECT_EQ(p.TemperateureInterieureEte_Native(), 26);
    EXPECT_EQ(p.ConfortAvant_Native(), 0.5);
    EXPECT_EQ(p.ConfortArriere_Native(), 0.5);
    EXPECT_EQ(p.ConfortGauche_Native(), 0.5);
    EXPECT_EQ(p.ConfortDroite_Native(), 0.5);
    EXPECT_EQ(p.ConfortSol_Native(), 0.0);
    EXPECT_EQ(p.ConfortHauteur_Native(), 1.8);
    EXPECT_TRUE(p.Visuel().isEmpty());
    EXPECT_TRUE(p.ShowInfoRegistre());
    EXPECT_TRUE(p.Adresse().isEmpty());
    EXPECT_TRUE(p.Commentaires().isEmpty());
    EXPECT_EQ(p.ListeBatiments().Count(), 0);
    EXPECT_EQ(p.ListeOptionsTerminal().Count(), 0);
    // The identifier is 32 uppercase hexadecimal digits with no braces or dashes, because it
    // becomes the name of the project's file. The second project below shows that it differs from
    // one object to the next.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(p.GUID()).hasMatch()) << p.GUID().toStdString();
    TProjet autre;
    EXPECT_NE(autre.GUID(), p.GUID());
}

TEST(Projet, NumberIsTheHighestOfTheSessionPlusOne)
{
    TSession s;
    // The temporary takes its number from the session but never joins the list, so the first
    // project really added still gets number 1.
    EXPECT_EQ(TProjet(&s).NumProjet(), 1); // not appended
    for (int i = 0; i < 3; ++i)
        s.ListeProjets().Add(new TProjet(&s));
    // Delete takes an index, not a project number: index 2 holds number 3 here. The next three
    // additions become 3, 4 and 5, and deleting index 2 twice then removes 3 and 4. Three projects
    // remain but the highest number is 5, so the next is 6; counting the list would have given 4,
    // and filling the gap would have given 3.
    s.ListeProjets().Delete(2); // numbers 1, 2 left
    s.ListeProjets().Add(new TProjet(&s)); // 3
    s.ListeProjets().Add(new TProjet(&s)); // 4
    s.ListeProjets().Add(new TProjet(&s)); // 5
    s.ListeProjets().Delete(2);
    s.ListeProjets().Delete(2); // numbers 1, 2, 5
    TProjet p(&s);
    EXPECT_EQ(p.NumProjet(), 6);
    EXPECT_EQ(p.Pere(), &s);
}

TEST(Projet, GuidRuleForFileNames)
{
    struct Case
    {
        const char* guid;
        bool valide;
    };
    // The length must be exactly 32, so 31 and 33 digits both fail, as does the usual form with
    // braces and dashes. Lowercase digits are accepted although new identifiers are written in
    // uppercase. The value goes into a file path, hence the refusal of separators and dots, of a
    // single non-hexadecimal letter such as G, and of empty text.
    const Case cases[] = {
        {"0A1B2C3D4E5F60718293A4B5C6D7E8F9", true},
        {"0a1b2c3d4e5f60718293a4b5c6d7e8f9", true},
        {"0A1B2C3D4E5F60718293A4B5C6D7E8F", false},
        {"0A1B2C3D4E5F60718293A4B5C6D7E8F90", false},
        {"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}", false},
        {"../../../../../../tmp/evil.xml.....", false},
        {"0A1B2C3D4E5F60718293A4B5C6D7E8G9", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsGuidValide(QString::fromUtf8(c.guid)), c.valide) << c.guid;
}

TEST(Projet, BuildingNumbersAndDefaultNames)
{
    ScopedMessage nom(MessagesTraduits::lb_nouveaubatiment, QString::fromUtf8("Bâtiment"));
    TProjet p;
    TBatiment* b1 = Construit::Batiment(p);
    TBatiment* b2 = Construit::Batiment(p);
    EXPECT_EQ(b1->NumBatiment(), 1);
    EXPECT_EQ(b1->NomBatiment(), QString::fromUtf8("Bâtiment 1"));
    EXPECT_EQ(b2->NomBatiment(), QString::fromUtf8("Bâtiment 2"));
    EXPECT_EQ(b1->Pere(), &p);
    // Once building 1 is gone the list holds only number 2, so the next one is 3. A number based
    // on the count would give 2 and collide with b2.
    p.ListeBatiments().Remove(b1);
    EXPECT_EQ(Construit::Batiment(p)->NumBatiment(), 3); // the highest + 1, never reused below it
    // Without a project there is no list to search, so the number falls back to 1 and the default
    // name is built from it.
    TBatiment orphelin;
    EXPECT_EQ(orphelin.NumBatiment(), 1);
    EXPECT_EQ(orphelin.Pere(), nullptr);
    EXPECT_EQ(orphelin.NomBatiment(), QString::fromUtf8("Bâtiment 1"));
}

TEST(Projet, BuildingNameGetsASuffixOnlyForExactlyTwoClashes)
{
    ScopedMessage nom(MessagesTraduits::lb_nouveaubatiment, QString::fromUtf8("Bâtiment"));
    struct Case
    {
        QStringList existants; // names of the project's buildings (numbered 1..n)
        QString expected;      // default name of the next one
    };
    // The next building is number n + 1; the clashes are built on that name.
    const Case cases[] = {
        {{QStringLiteral("A")}, QString::fromUtf8("Bâtiment 2")},
        {{QString::fromUtf8("Bâtiment 2")}, QString::fromUtf8("Bâtiment 2")},
        {{QString::fromUtf8("Bâtiment 3"), QString::fromUtf8("BÂTIMENT 3")}, QString::fromUtf8("Bâtiment 3 (2)")},
        {{QString::fromUtf8("bâtiment 4"), QString::fromUtf8("Bâtiment 4"), QString::fromUtf8("BÂTIMENT 4")},
         QString::fromUtf8("Bâtiment 4")},
        // The suffixed name clashes twice again: a second suffix.
        {{QString::fromUtf8("Bâtiment 5"), QString::fromUtf8("Bâtiment 5"), QString::fromUtf8("Bâtiment 5 (2)"),
          QString::fromUtf8("bâtiment 5 (2)")},
         QString::fromUtf8("Bâtiment 5 (2) (2)")},
    };
    // Each case gets its own project so that numbering restarts at 1. With two existing buildings
    // the next default is "Bâtiment 3"; two names equal to it ignoring case add " (2)", while one
    // or three leave it alone. In the last case the suffixed name is itself found twice, so the
    // check runs again and adds another " (2)".
    for (const Case& c : cases) {
        TProjet p;
        for (const QString& n : c.existants)
            Construit::Batiment(p, n);
        // The building knows its project but is not added to the list, so its own name does not
        // count among the clashes.
        TBatiment b(&p);
        EXPECT_EQ(b.NomBatiment(), c.expected) << c.existants.join(',').toStdString();
        EXPECT_EQ(b.NumBatiment(), c.existants.size() + 1);
    }
}

TEST(Projet, CountsBuildingsOfTheSameNameIgnoringCase)
{
    TProjet p;
    Construit::Batiment(p, QString::fromUtf8("école"));
    Construit::Batiment(p, QString::fromUtf8("ÉCOLE"));
    Construit::Batiment(p, QString::fromUtf8("Ecole"));
    Construit::Batiment(p, QString::fromUtf8("écoles"));
    // Case is ignored for accented letters too, so "École" matches "école" and "ÉCOLE". The accent
    // itself still counts, which leaves "Ecole" out, and the whole name must match, which leaves
    // "écoles" out.
    EXPECT_EQ(p.CombienDeBatimentsAvecLeMemeNom(QString::fromUtf8("École")), 2);
    EXPECT_EQ(p.CombienDeBatimentsAvecLeMemeNom(QStringLiteral("ECOLE")), 1);
    EXPECT_EQ(p.CombienDeBatimentsAvecLeMemeNom(QStringLiteral("gymnase")), 0);
    // Buildings alone add nothing to these totals: none of the four contains a room or a terminal.
    EXPECT_EQ(p.CombienDeLocauxDansLeProjet(), 0);
    EXPECT_EQ(p.CombienDeTerminauxDansLeProjet(), 0);
}

TEST(Projet, DisplayUnitProperties)
{
    struct Case
    {
        int uniteTemp;
        int uniteLong;
        int soufflageHiver; // read from the stored 35 °C
        int soufflageEte;   // read from the stored 16 °C
        double hauteur;     // read from the stored 1.8 m
    };
    // Unit 1 shows the stored values unchanged and unit 2 shows °F and feet. Stored 35 °C becomes
    // 35 × 9/5 + 32 = 95, and 1.8 m becomes about 5.906 ft. Temperatures are whole numbers in both
    // directions, while lengths keep their decimals.
    const Case cases[] = {
        {1, 1, 35, 16, 1.8},
        {2, 2, 95, 61, 1.8 / 0.3048}, // 60.8 °F rounds to 61
    };
    for (const Case& c : cases) {
        ScopedSession env;
        env.Session()->SetUniteTemperature(c.uniteTemp);
        env.Session()->SetUniteLongueur(c.uniteLong);
        // The project has no parent here, yet the units apply: the conversion looks at the current
        // session, not at the project's own parent. The units are therefore set on the session
        // before any value is read.
        TProjet p;
        EXPECT_EQ(p.TemperatureSoufflageHiver(), c.soufflageHiver);
        EXPECT_EQ(p.TemperatureSoufflageEte(), c.soufflageEte);
        EXPECT_NEAR(p.ConfortHauteur(), c.hauteur, 1e-3);
    }
    ScopedSession env;
    env.Session()->SetUniteTemperature(2);
    env.Session()->SetUniteLongueur(2);
    TProjet p;
    // (61 − 32) × 5/9 is 16.1, stored as 16. Reading it back gives 60.8, shown as 61 again, so
    // displaying and saving an unchanged value does not make it drift.
    p.SetTemperatureSoufflageEte(61);
    EXPECT_EQ(p.TemperatureSoufflageEte_Native(), 16); // 16.1 °C
    p.SetTemperateureInterieureHiver(68);
    EXPECT_EQ(p.TemperateureInterieureHiver_Native(), 20);
    // Lengths are multiplied by 0.3048 and not rounded: 6 ft is stored as 1.8288 m, hence the very
    // tight tolerance.
    p.SetConfortHauteur(6);
    EXPECT_NEAR(p.ConfortHauteur_Native(), 1.8288, 1e-12);
    p.SetConfortSol(1);
    EXPECT_NEAR(p.ConfortSol_Native(), 0.3048, 1e-12);
}

TEST(Projet, WithoutSessionPropertiesAreTheStoredValues)
{
    // The current session is a global that other tests share, so it is put aside here and restored
    // on the last line. The checks in between are EXPECT, not ASSERT, because an ASSERT that
    // failed would return before the restoration.
    TSession* old = SessionCourante;
    SessionCourante = nullptr;
    TProjet p;
    p.SetTemperatureSoufflageHiver(40);
    p.SetConfortAvant(0.75);
    EXPECT_EQ(p.TemperatureSoufflageHiver_Native(), 40);
    EXPECT_EQ(p.TemperatureSoufflageHiver(), 40);
    EXPECT_EQ(p.ConfortAvant_Native(), 0.75);
    EXPECT_EQ(p.ConfortAvant(), 0.75);
    SessionCourante = old;
}

TEST(Projet, AssignCopiesContentsButNotIdentity)
{
    ScopedMessage nom(MessagesTraduits::lb_nouveaubatiment, QStringLiteral("B"));
    ScopedSession env;
    // With Fahrenheit active, a copy that mixed displayed and stored values would show up: 104 °F
    // is stored as 40 °C, and 104 or a twice-converted figure in the copy would fail the check
    // below.
    env.Session()->SetUniteTemperature(2); // the copy goes through the display units
    TProjet source(env.Session());
    source.SetNomProjet(QStringLiteral("source"));
    source.SetDossierParent(7);
    source.SetAdresse(QStringLiteral("adresse"));
    source.SetVersion(QStringLiteral("v2"));
    source.SetReference(QStringLiteral("ref"));
    source.SetNomCreateur(QStringLiteral("createur"));
    source.SetTelephoneCreateur(QStringLiteral("tel"));
    source.SetCourrielCreateur(QStringLiteral("mail"));
    source.SetNomClient(QStringLiteral("client"));
    source.SetAdresseClient(QStringLiteral("adr\nclient"));
    source.SetCommentaires(QStringLiteral("com"));
    source.SetTemperatureSoufflageHiver(104); // 40 °C
    source.SetConfortAvant(0.25);
    source.SetConfortHauteur(2.5);
    // The picture is copied as text. Assign does not have to decode it, so content that is no real
    // image serves just as well here.
    source.SetVisuel(QByteArray("QUJD"));
    source.SetShowInfoRegistre(false);
    Construit::Batiment(source, QStringLiteral("Nord"));
    Construit::Batiment(source, QStringLiteral("Sud"));
    AjouteOption(source.ListeOptionsTerminal(), "C1", "A", true);
    AjouteOption(source.ListeOptionsAccessoire(), "K9", "Z", false);

    // The target starts with its own name, dates, building and option. The name and dates must
    // survive the assignment, whereas the building "vieux" and the option "OLD" must disappear.
    TProjet copie(env.Session());
    copie.SetNomProjet(QStringLiteral("copie"));
    // Small fixed dates cannot be confused with the current time, so a copy that stamped the
    // target with Now() would be noticed.
    copie.SetDateCreation(100);
    copie.SetDateModification(200);
    Construit::Batiment(copie, QStringLiteral("vieux"));
    AjouteOption(copie.ListeOptionsTerminal(), "OLD", "O", true);
    const QString guid = copie.GUID();
    const int num = copie.NumProjet();

    copie.Assign(&source);
    EXPECT_EQ(copie.NomProjet(), QStringLiteral("copie"));
    // The source is in folder 7, but the folder belongs to the identity of a project, so the
    // target keeps its default of -1.
    EXPECT_EQ(copie.DossierParent(), -1);
    EXPECT_EQ(copie.DateCreation(), 100);
    EXPECT_EQ(copie.DateModification(), 200);
    EXPECT_EQ(copie.GUID(), guid);
    EXPECT_EQ(copie.NumProjet(), num);
    EXPECT_EQ(copie.Adresse(), QStringLiteral("adresse"));
    EXPECT_EQ(copie.Version(), QStringLiteral("v2"));
    EXPECT_EQ(copie.Reference(), QStringLiteral("ref"));
    EXPECT_EQ(copie.NomCreateur(), QStringLiteral("createur"));
    EXPECT_EQ(copie.TelephoneCreateur(), QStringLiteral("tel"));
    EXPECT_EQ(copie.CourrielCreateur(), QStringLiteral("mail"));
    EXPECT_EQ(copie.NomClient(), QStringLiteral("client"));
    EXPECT_EQ(copie.AdresseClient(), QStringLiteral("adr\nclient"));
    EXPECT_EQ(copie.Commentaires(), QStringLiteral("com"));
    EXPECT_EQ(copie.TemperatureSoufflageHiver_Native(), 40);
    EXPECT_EQ(copie.TemperatureSoufflageEte_Native(), 16);
    EXPECT_DOUBLE_EQ(copie.ConfortAvant_Native(), 0.25);
    EXPECT_DOUBLE_EQ(copie.ConfortHauteur_Native(), 2.5);
    EXPECT_EQ(copie.Visuel(), QByteArray("QUJD"));
    EXPECT_FALSE(copie.ShowInfoRegistre());
    // Fresh buildings numbered from 1 with default names; no left-over of the copy's own.
    EXPECT_EQ(NomsBatiments(copie), (QStringList{QStringLiteral("1:B 1"), QStringLiteral("2:B 2")}));
    // The new buildings have to point to the copy. A parent still set to the source would tie them
    // to a project with a life of its own.
    EXPECT_EQ(copie.ListeBatiments()[0]->Pere(), &copie);
    EXPECT_EQ(Options(copie.ListeOptionsTerminal()), QStringList{QStringLiteral("C1=A/1")});
    EXPECT_EQ(Options(copie.ListeOptionsAccessoire()), QStringList{QStringLiteral("K9=Z/0")});
    // Options are duplicated, not shared: changing or freeing one in the source must not affect
    // the copy.
    EXPECT_NE(copie.ListeOptionsTerminal()[0], source.ListeOptionsTerminal()[0]);
    // Assigning again does not pile up.
    copie.Assign(&source);
    EXPECT_EQ(copie.ListeBatiments().Count(), 2);
    EXPECT_EQ(copie.ListeOptionsTerminal().Count(), 1);
}

TEST(Projet, LoadOptionsSessionCopiesTheSessionDefaults)
{
    ScopedSession env;
    AjouteOption(env.Session()->ListeOptionsTerminal(), "C10", "D", false);
    AjouteOption(env.Session()->ListeOptionsTerminal(), "C30", "E", true);
    AjouteOption(env.Session()->ListeOptionsAccessoire(), "K1", "F", true);

    // This project has no parent, so it receives no options even though a current session with
    // options exists. Defaults come from the parent session, unlike the display units.
    TProjet sansSession;
    sansSession.LoadOptionsSession();
    EXPECT_EQ(sansSession.ListeOptionsTerminal().Count(), 0);

    TProjet p(env.Session());
    p.LoadOptionsSession();
    EXPECT_EQ(Options(p.ListeOptionsTerminal()), (QStringList{QStringLiteral("C10=D/0"), QStringLiteral("C30=E/1")}));
    EXPECT_EQ(Options(p.ListeOptionsAccessoire()), QStringList{QStringLiteral("K1=F/1")});
    // The project gets its own option objects, so ticking one in a project does not alter the
    // session defaults.
    EXPECT_NE(p.ListeOptionsTerminal()[0], env.Session()->ListeOptionsTerminal()[0]);
}

TEST(Projet, ReadsAHandWrittenProjectFileOverTheSessionDefaults)
{
    ScopedSession env;
    // C10 is also present in the file, so its default D/0 must become B/1 while keeping the first
    // position. C30 and K1 are not redefined by the file and must come through unchanged. Numbers
    // known only to the file are appended after them.
    AjouteOption(env.Session()->ListeOptionsTerminal(), "C10", "D", false);
    AjouteOption(env.Session()->ListeOptionsTerminal(), "C30", "E", true);
    AjouteOption(env.Session()->ListeOptionsAccessoire(), "K1", "F", true);
    XmlDocument doc;
    ChargeFixture(doc, "model/projet_college.xml");
    pugi::xml_node racine = doc.FindRoot("projetquilmo_2");
    // A hard stop is needed: reading from a null node changes nothing, so every later check would
    // fail without showing the real cause.
    ASSERT_TRUE(racine);

    TProjet p(env.Session());
    p.SetDossierParent(3);
    const QString guidAvant = p.GUID();
    // Opened twice in the same run, as the browser does each time.
    for (int fois = 0; fois < 2; ++fois) {
        // The test empties the building list itself before each pass, so the three buildings
        // expected below, numbered from 1, are those of the second pass. The option lists are
        // deliberately not cleared here, which puts the repeated LoadOptionsSession and ReadXml to
        // the proof.
        p.ListeBatiments().Clear();
        p.LoadOptionsSession();
        p.ReadXml(racine, true);
    }
    EXPECT_EQ(p.NomProjet(), QString::fromUtf8("Collège Pasteur"));
    EXPECT_EQ(p.DossierParent(), 3); // the folder comes from the summary only
    EXPECT_DOUBLE_EQ(p.DateCreation(), 45123.5625);
    EXPECT_DOUBLE_EQ(p.DateModification(), 45200.75);
    EXPECT_EQ(p.Adresse(), QString::fromUtf8("1 rue des Écoles"));
    EXPECT_EQ(p.Version(), QStringLiteral("B"));
    EXPECT_EQ(p.Reference(), QStringLiteral("REF-42"));
    EXPECT_EQ(p.NomCreateur(), QStringLiteral("Martin"));
    EXPECT_EQ(p.TelephoneCreateur(), QStringLiteral("01 02 03 04 05"));
    EXPECT_EQ(p.CourrielCreateur(), QStringLiteral("martin@example.org"));
    EXPECT_EQ(p.NomClient(), QStringLiteral("Ville & Cie"));
    EXPECT_EQ(p.AdresseClient(), QStringLiteral("Mairie\nPlace centrale"));
    EXPECT_EQ(p.Commentaires(), QString());
    EXPECT_EQ(p.TemperatureSoufflageHiver_Native(), 32);
    EXPECT_EQ(p.TemperatureSoufflageEte_Native(), 17);
    EXPECT_EQ(p.TemperateureInterieureHiver_Native(), 20);
    EXPECT_EQ(p.TemperateureInterieureEte_Native(), 25);
    EXPECT_DOUBLE_EQ(p.ConfortAvant_Native(), 0.6);
    EXPECT_DOUBLE_EQ(p.ConfortArriere_Native(), 0.4);
    EXPECT_DOUBLE_EQ(p.ConfortGauche_Native(), 1.0);
    EXPECT_DOUBLE_EQ(p.ConfortDroite_Native(), 0.75);
    EXPECT_DOUBLE_EQ(p.ConfortSol_Native(), 0.5);
    EXPECT_DOUBLE_EQ(p.ConfortHauteur_Native(), 2.1);
    EXPECT_TRUE(p.ShowInfoRegistre());
    // The second argument of ReadXml was true, so the project takes over the file's identifier and
    // gives up the one generated at construction. Saving it again will then target the same file
    // name.
    EXPECT_EQ(p.GUID(), QStringLiteral("7E57AB1E0000400080001234ABCDEF01"));
    EXPECT_NE(p.GUID(), guidAvant);
    // The file's choices replace the defaults of the same number, the second element of a number
    // wins, an element without number matches the option without number, and reopening adds
    // nothing.
    EXPECT_EQ(Options(p.ListeOptionsTerminal()),
              (QStringList{QStringLiteral("C10=B/1"), QStringLiteral("C30=E/1"), QStringLiteral("C20=X/0"),
                           QStringLiteral("=SANS/1")}));
    EXPECT_EQ(Options(p.ListeOptionsAccessoire()), QStringList{QStringLiteral("K1=F/1")});
    // Buildings get fresh numbers in reading order; one without a name keeps its default.
    ASSERT_EQ(p.ListeBatiments().Count(), 3);
    EXPECT_EQ(p.ListeBatiments()[0]->NumBatiment(), 1);
    EXPECT_EQ(p.ListeBatiments()[0]->NomBatiment(), QStringLiteral("Aile nord"));
    EXPECT_EQ(p.ListeBatiments()[1]->NomBatiment(), QStringLiteral("Gymnase"));
    EXPECT_EQ(p.ListeBatiments()[2]->NumBatiment(), 3);
    EXPECT_EQ(p.ListeBatiments()[0]->ListeLocaux().Count(), 0);
}

TEST(Projet, ReadingWithoutGuidKeepsTheIdentifier)
{
    XmlDocument doc;
    ChargeFixture(doc, "model/projet_college.xml");
    TProjet importe;
    const QString guid = importe.GUID();
    // With false the contents are read but the project keeps the identifier it was created with,
    // so an imported copy does not take the file name of the original.
    importe.ReadXml(doc.FindRoot("projetquilmo_2"), false);
    EXPECT_EQ(importe.GUID(), guid);
    EXPECT_EQ(importe.NomProjet(), QString::fromUtf8("Collège Pasteur"));

    // A guid that cannot name a file is never taken, even when asked.
    XmlDocument mauvais;
    ASSERT_TRUE(mauvais.LoadFromData("<projetquilmo_2><guid>../../x</guid><nomprojet>n</nomprojet></projetquilmo_2>"));
    TProjet p;
    const QString avant = p.GUID();
    p.ReadXml(mauvais.DocumentElement(), true);
    EXPECT_EQ(p.GUID(), avant);
    // Refusing the identifier does not stop the reading: the other elements of the same document
    // are still applied.
    EXPECT_EQ(p.NomProjet(), QStringLiteral("n"));
    p.QuickReadXml(mauvais.DocumentElement(), true);
    EXPECT_EQ(p.GUID(), avant);
    // Nothing at all from a null node.
    p.ReadXml(pugi::xml_node(), true);
    p.QuickReadXml(pugi::xml_node(), true);
    EXPECT_EQ(p.NomProjet(), QStringLiteral("n"));
}

// The settings file keeps a summary of each project, read by QuickReadXml; the project file is read
// by ReadXml, which leaves the folder (the settings file's) alone. Both take a valid identifier
// when asked.
TEST(Projet, EachReaderTakesItsOwnValues)
{
    XmlDocument doc;
    // Each value differs from the default of a new project, so an element that a reader skips can
    // be told from one it has read. Decimal numbers use a comma, as in saved files, and 40000,5
    // must come out as 40000.5.
    ASSERT_TRUE(doc.LoadFromData(
        "<p><nomprojet>N</nomprojet><dossierparent>7</dossierparent><datecreation>40000,5</datecreation>"
        "<datemodification>40001,25</datemodification><adresse>A</adresse><version>V</version>"
        "<reference>R</reference><nomcreateur>C</nomcreateur><telephonecreateur>T</telephonecreateur>"
        "<courrielcreateur>M</courrielcreateur><nomclient>K</nomclient><adresseclient>AK</adresseclient>"
        "<commentaires>X</commentaires><tempsoufflagehiver>40</tempsoufflagehiver>"
        "<tempsoufflageete>12</tempsoufflageete><tempinterieurehiver>21</tempinterieurehiver>"
        "<tempinterieureete>24</tempinterieureete><confortavant>1,25</confortavant>"
        "<confortarriere>1,5</confortarriere><confortgauche>1,75</confortgauche><confortdroite>2</confortdroite>"
        "<confortsol>0,25</confortsol><conforthauteur>2,5</conforthauteur><visuel>abc</visuel>"
        "<guid>0123456789ABCDEF0123456789ABCDEF</guid><showinforegistre>false</showinforegistre></p>"));
    const pugi::xml_node noeud = doc.DocumentElement();
    using P = const TProjet&;
    using Lecture = std::function<QString(P)>;
    // One row per element of the document above. It holds a getter that turns the property into
    // text, the text expected after reading, and two flags saying whether QuickReadXml (resume) or
    // ReadXml (fichier) takes the element. A new element in the project format needs a row here
    // with both flags decided.
    struct Champ
    {
        const char* nom;
        Lecture valeur;
        QString lu; // the file's value, as read
        bool resume;
        bool fichier;
    };
    // Turns every numeric property into text so the table needs a single value type. Fifteen
    // significant digits keep 40001.25 exact without showing binary rounding noise, and whole
    // numbers print without decimals.
    auto n = [](double v) { return QString::number(v, 'g', 15); };
    // The summary reader takes the name, folder, two dates, picture and identifier. The project
    // file reader takes everything except the folder. The lambdas that call n capture it by
    // reference, which works because both live in this test body.
    const Champ champs[] = {
        {"nomprojet", [](P p) { return p.NomProjet(); }, "N", true, true},
        {"dossierparent", [&](P p) { return n(p.DossierParent()); }, "7", true, false},
        {"datecreation", [&](P p) { return n(p.DateCreation()); }, "40000.5", true, true},
        {"datemodification", [&](P p) { return n(p.DateModification()); }, "40001.25", true, true},
        {"adresse", [](P p) { return p.Adresse(); }, "A", false, true},
        {"version", [](P p) { return p.Version(); }, "V", false, true},
        {"reference", [](P p) { return p.Reference(); }, "R", false, true},
        {"nomcreateur", [](P p) { return p.NomCreateur(); }, "C", false, true},
        {"telephonecreateur", [](P p) { return p.TelephoneCreateur(); }, "T", false, true},
        {"courrielcreateur", [](P p) { return p.CourrielCreateur(); }, "M", false, true},
        {"nomclient", [](P p) { return p.NomClient(); }, "K", false, true},
        {"adresseclient", [](P p) { return p.AdresseClient(); }, "AK", false, true},
        {"commentaires", [](P p) { return p.Commentaires(); }, "X", false, true},
        {"tempsoufflagehiver", [&](P p) { return n(p.TemperatureSoufflageHiver_Native()); }, "40", false, true},
        {"tempsoufflageete", [&](P p) { return n(p.TemperatureSoufflageEte_Native()); }, "12", false, true},
        {"tempinterieurehiver", [&](P p) { return n(p.TemperateureInterieureHiver_Native()); }, "21", false, true},
        {"tempinterieureete", [&](P p) { return n(p.TemperateureInterieureEte_Native()); }, "24", false, true},
        {"confortavant", [&](P p) { return n(p.ConfortAvant_Native()); }, "1.25", false, true},
        {"confortarriere", [&](P p) { return n(p.ConfortArriere_Native()); }, "1.5", false, true},
        {"confortgauche", [&](P p) { return n(p.ConfortGauche_Native()); }, "1.75", false, true},
        {"confortdroite", [&](P p) { return n(p.ConfortDroite_Native()); }, "2", false, true},
        {"confortsol", [&](P p) { return n(p.ConfortSol_Native()); }, "0.25", false, true},
        {"conforthauteur", [&](P p) { return n(p.ConfortHauteur_Native()); }, "2.5", false, true},
        {"visuel", [](P p) { return QString::fromLatin1(p.Visuel()); }, "abc", true, true},
        {"guid", [](P p) { return p.GUID(); }, "0123456789ABCDEF0123456789ABCDEF", true, true},
        {"showinforegistre", [](P p) { return QString(p.ShowInfoRegistre() ? "-1" : "0"); }, "0", false, true},
    };
    for (const bool resume : {true, false}) {
        // A new project for each reader keeps values set by the first from hiding what the second
        // leaves out. The values before reading are recorded from this same object because its
        // identifier and dates differ from those of any other instance.
        TProjet p(nullptr);
        std::vector<QString> avant;
        for (const Champ& c : champs)
            avant.push_back(c.valeur(p));
        if (resume)
            p.QuickReadXml(noeud, true);
        else
            p.ReadXml(noeud, true);
        for (size_t i = 0; i < std::size(champs); ++i) {
            const Champ& c = champs[i];
            // An element the reader takes must equal the file's value; otherwise the property must
            // still be what it was before. A reader that takes too much fails just like one that
            // takes too little.
            const bool lu = resume ? c.resume : c.fichier;
            EXPECT_EQ(c.valeur(p), lu ? c.lu : avant[i]) << c.nom << (resume ? " (summary)" : " (project file)");
        }
    }
}

TEST(Projet, SavedProjectFileRoundTrip)
{
    // Comes first, before anything builds a path in the user data directory or writes a file
    // there.
    TempHome home;
    ScopedSession env;
    env.Session()->SetUniteTemperature(2); // files hold °C and metres whatever the display units
    env.Session()->SetUniteLongueur(2);
    TProjet p(env.Session());
    // The markup characters and quotes have to be escaped on writing and restored on reading; the
    // euro sign and the line breaks further down test the encoding and the multi-line text in the
    // same way.
    p.SetNomProjet(QStringLiteral("Gare <centrale> & \"quai\""));
    p.SetDossierParent(8);
    p.SetDateCreation(45123.123456789012);
    p.SetDateModification(45124.5);
    p.SetAdresse(QStringLiteral("a"));
    p.SetAdresseClient(QStringLiteral("ligne 1\nligne 2"));
    p.SetCommentaires(QString::fromUtf8("€ ok"));
    p.SetTemperatureSoufflageHiver(95);
    p.SetConfortAvant(1); // 0.3048 m, written with two decimals
    p.SetVisuel(VisuelUni(5, 2));
    p.SetShowInfoRegistre(false);
    AjouteOption(p.ListeOptionsTerminal(), "C1", "A", true);
    AjouteOption(p.ListeOptionsTerminal(), "C2", "B", false);
    AjouteOption(p.ListeOptionsAccessoire(), "K1", "C", true);
    Construit::Batiment(p, QStringLiteral("Hall 1"));
    Construit::Batiment(p, QStringLiteral("Hall 2"));
    // Leaves only "Hall 2", whose number is 2. As no number is written, it comes back as building
    // 1.
    p.ListeBatiments().Delete(0); // number 2 left: numbers are not written

    TDataModuleQuilmo dm;
    ASSERT_TRUE(dm.SaveXmlProjet(&p)) << dm.Erreurs().join('\n').toStdString();
    ASSERT_TRUE(dm.SaveXmlProjet(&p)); // saving again replaces the file
    const QString fichier = GetCheminDonneesUtilisateur(p.GUID() + QStringLiteral(".xml"));
    EXPECT_EQ(CheminFichierProjet(&p), fichier);
    // The raw bytes are checked because the layout is part of the format: UTF-8 declaration,
    // two-space indent, decimal comma with two digits, and metric values. The 95 °F entered above
    // must appear as 35, and 1 ft, or 0.3048 m, as 0,30.
    const QByteArray texte = ReadAll(fichier);
    EXPECT_TRUE(texte.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<projetquilmo_2>\n  <versionQuilmoProjet>"))
        << texte.left(120).toStdString();
    EXPECT_TRUE(texte.contains("\n  <confortavant>0,30</confortavant>\n"));
    EXPECT_TRUE(texte.contains("\n  <tempsoufflagehiver>35</tempsoufflagehiver>\n"));
    EXPECT_TRUE(texte.contains("\n  <showinforegistre>false</showinforegistre>\n"));

    ASSERT_TRUE(dm.LoadXmlProjet(fichier));
    // The node is only a handle into the document held by dm, so dm must stay alive and must not
    // load another file while racine is in use.
    pugi::xml_node racine = dm.XMLQuilmoProjet.FindRoot("projetquilmo_2");
    // Compares names and order together, so an element that is added, dropped or moved in the
    // writer shows up here.
    EXPECT_EQ(ChildNames(racine),
              (QStringList{QStringLiteral("versionQuilmoProjet"), QStringLiteral("nomprojet"),
                           QStringLiteral("dossierparent"), QStringLiteral("datecreation"),
                           QStringLiteral("datemodification"), QStringLiteral("adresse"), QStringLiteral("version"),
                           QStringLiteral("reference"), QStringLiteral("nomcreateur"),
                           QStringLiteral("telephonecreateur"), QStringLiteral("courrielcreateur"),
                           QStringLiteral("nomclient"), QStringLiteral("adresseclient"),
                           QStringLiteral("commentaires"), QStringLiteral("tempsoufflagehiver"),
                           QStringLiteral("tempsoufflageete"), QStringLiteral("tempinterieurehiver"),
                           QStringLiteral("tempinterieureete"), QStringLiteral("confortavant"),
                           QStringLiteral("confortarriere"), QStringLiteral("confortgauche"),
                           QStringLiteral("confortdroite"), QStringLiteral("confortsol"),
                           QStringLiteral("conforthauteur"), QStringLiteral("visuel"), QStringLiteral("guid"),
                           QStringLiteral("showinforegistre"), QStringLiteral("listeoptionsterminal"),
                           QStringLiteral("listeoptionsaccessoire"), QStringLiteral("batiments")}));
    EXPECT_EQ(XmlChildText(racine, "versionQuilmoProjet"), GetVersionLogiciel(4));
    // A building element is called "projet" inside "batiments". The reader and existing files
    // depend on that name, so it cannot be changed on the writing side alone.
    EXPECT_EQ(ChildNames(racine.child("batiments")), QStringList{QStringLiteral("projet")});
    EXPECT_EQ(ChildNames(racine.child("batiments").child("projet")),
              (QStringList{QStringLiteral("nombatiment"), QStringLiteral("locaux")}));
    EXPECT_EQ(ChildNames(racine.child("listeoptionsterminal")),
              (QStringList{QStringLiteral("option"), QStringLiteral("option")}));

    TProjet back;
    back.ReadXml(racine, true);
    EXPECT_EQ(back.GUID(), p.GUID());
    EXPECT_EQ(back.NomProjet(), p.NomProjet());
    // The file does contain the folder, 8, but ReadXml ignores it and the new project keeps -1.
    EXPECT_EQ(back.DossierParent(), -1);
    // The date was given more digits than the text form has to preserve, hence a tolerance, while
    // 45124.5 is exact in binary and is compared without one.
    EXPECT_NEAR(back.DateCreation(), p.DateCreation(), 1e-9);
    EXPECT_EQ(back.DateModification(), 45124.5);
    EXPECT_EQ(back.Adresse(), QStringLiteral("a"));
    EXPECT_EQ(back.AdresseClient(), QStringLiteral("ligne 1\nligne 2"));
    EXPECT_EQ(back.Commentaires(), QString::fromUtf8("€ ok"));
    EXPECT_EQ(back.TemperatureSoufflageHiver_Native(), 35);
    // The two-decimal format makes the first save lossy: 0.3048 m returns as 0.30. The value 1.8
    // fits in two decimals and comes back unchanged.
    EXPECT_DOUBLE_EQ(back.ConfortAvant_Native(), 0.30);
    EXPECT_DOUBLE_EQ(back.ConfortHauteur_Native(), 1.8);
    // The picture is decoded and its size compared, which shows that the text survived as a usable
    // image.
    EXPECT_EQ(Base64VersBitmap(back.Visuel()).size(), QSize(5, 2));
    EXPECT_FALSE(back.ShowInfoRegistre());
    EXPECT_EQ(Options(back.ListeOptionsTerminal()), Options(p.ListeOptionsTerminal()));
    EXPECT_EQ(Options(back.ListeOptionsAccessoire()), Options(p.ListeOptionsAccessoire()));
    EXPECT_EQ(NomsBatiments(back), QStringList{QStringLiteral("1:Hall 2")});
}

TEST(Projet, DamagedProjectFileIsReportedAndKept)
{
    TempHome home;
    const QString fichier = GetCheminDonneesUtilisateur(QStringLiteral("7E57AB1E0000400080001234ABCDEF01.xml"));
    {
        // The inner block closes the file, and so flushes it, before it is loaded. The content
        // stops inside an element with no closing tag, so the XML cannot be parsed.
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<projetquilmo_2>\n  <nomprojet>Coupé");
    }
    TDataModuleQuilmo dm;
    EXPECT_FALSE(dm.LoadXmlProjet(fichier));
    EXPECT_FALSE(dm.Erreurs().isEmpty());
    // After a failed load the document must offer no project root, so a caller cannot go on with
    // half-read content.
    EXPECT_FALSE(dm.XMLQuilmoProjet.FindRoot("projetquilmo_2"));
    // Exactly one copy with the damaged suffix must sit beside the file, so the unreadable content
    // can still be recovered after the project is saved again.
    EXPECT_EQ(QDir(QFileInfo(fichier).absolutePath())
                  .entryList({QStringLiteral("7E57AB1E0000400080001234ABCDEF01.xml.damaged-*")}, QDir::Files)
                  .size(),
              1);
    // A missing file is reported too, without any copy.
    EXPECT_FALSE(dm.LoadXmlProjet(GetCheminDonneesUtilisateur(QStringLiteral("absent.xml"))));
    EXPECT_FALSE(dm.Erreurs().isEmpty());
}

TEST(Projet, AfficheProjetFillsThePageThenTheTree)
{
    ScopedMessage creation(MessagesTraduits::lb_datedecreation, QStringLiteral("Created"));
    ScopedMessage modification(MessagesTraduits::lb_datemodification, QStringLiteral("Modified"));
    ScopedSession env;
    env.Session()->SetUniteTemperature(2);
    // Has to exist before AfficheProjet runs, because it records the calls that the project makes
    // to the main window.
    FenetreEnregistreuse fenetre;
    TProjet p(env.Session());
    p.SetNomProjet(QStringLiteral("P"));
    p.SetAdresseClient(QStringLiteral("x\ny"));
    // 0.125 has three decimals and shows as 0,13: the page displays two decimals with a comma,
    // rounding the half upwards. Only the temperature unit was changed, so lengths remain in
    // metres.
    p.SetConfortSol(0.125);
    // Single-digit day, month, hour and minute show that the page pads them with zeros. The
    // patterns below accept any non-digit as separator, so only the order and width of the parts
    // are fixed.
    p.SetDateCreation(DateTimeFromQt(QDateTime(QDate(2024, 3, 7), QTime(9, 5))));
    p.SetDateModification(DateTimeFromQt(QDateTime(QDate(2024, 12, 31), QTime(23, 59))));

    PageProjetEnregistreuse page;
    p.AfficheProjet(&page);
    EXPECT_EQ(page.Text(ControleProjet::edNomProjet), QStringLiteral("P"));
    EXPECT_EQ(page.Text(ControleProjet::edAdresseClient), QStringLiteral("x\ny"));
    EXPECT_EQ(page.Text(ControleProjet::edTempSoufflageHiver), QStringLiteral("95"));
    EXPECT_EQ(page.Text(ControleProjet::edTempSoufflageEte), QStringLiteral("61"));
    // 19 °C is 66.2 °F, shown as 66, while 26 °C is 78.8 °F, shown as 79: displayed temperatures
    // are rounded to the nearest degree, not cut off.
    EXPECT_EQ(page.Text(ControleProjet::edTempInterieureHiver), QStringLiteral("66"));
    EXPECT_EQ(page.Text(ControleProjet::edTempInterieureEte), QStringLiteral("79"));
    EXPECT_EQ(page.Text(ControleProjet::edConfortAvant), QStringLiteral("0,50"));
    EXPECT_EQ(page.Text(ControleProjet::edConfortSol), QStringLiteral("0,13"));
    EXPECT_EQ(page.Text(ControleProjet::edConfortHauteur), QStringLiteral("1,80"));
    const QRegularExpression date(QStringLiteral("^Created: 07\\D03\\D2024 09\\D05$"));
    EXPECT_TRUE(date.match(page.Text(ControleProjet::lbDateDeCreation)).hasMatch())
        << page.Text(ControleProjet::lbDateDeCreation).toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Modified: 31\\D12\\D2024 23\\D59$"))
                    .match(page.Text(ControleProjet::lbDateDeModification))
                    .hasMatch());
    // No picture: the import button shows, the picture and its close image hide.
    EXPECT_TRUE(page.Visibles[ControleProjet::lyVisuel]);
    EXPECT_TRUE(page.Visibles[ControleProjet::lyBoutonImporter]);
    EXPECT_FALSE(page.Visibles[ControleProjet::imgVisuel]);
    EXPECT_FALSE(page.Visibles[ControleProjet::imgClose]);
    EXPECT_TRUE(page.VisuelCharge.isEmpty());
    // The tree must first show the project and only then update its node. This is checked before
    // the second display, which would add more entries to the list.
    EXPECT_EQ(fenetre.Appels,
              (QStringList{QStringLiteral("AfficheProjetDansTree"), QStringLiteral("UpdateProjetDansTree(projet,-1)")}));
    EXPECT_EQ(fenetre.DernierProjet, &p);

    // With a picture the page's loader gets it.
    PageProjetEnregistreuse page2;
    // Another page double is used for this display, so visibilities left by the first one cannot
    // satisfy the checks.
    const QByteArray image = VisuelUni(3, 2);
    p.SetVisuel(image);
    p.AfficheProjet(&page2);
    EXPECT_EQ(page2.VisuelCharge, image);
    EXPECT_FALSE(page2.Visibles[ControleProjet::lyBoutonImporter]);
    EXPECT_TRUE(page2.Visibles[ControleProjet::imgVisuel]);
    EXPECT_TRUE(page2.Visibles[ControleProjet::imgClose]);

    // A picture that does not decode (a damaged file) leaves the page as without a picture, so
    // another one can be imported; the stored text is kept.
    for (const QByteArray& abime : {QByteArray("QUJD"), QByteArray("iVBORw0KGgo=")}) {
        // The page refuses these texts and changes nothing, so the visibilities checked here must
        // come from the project itself. A blank page for each text shows that the project sets
        // them every time.
        PageProjetEnregistreuse page3;
        p.SetVisuel(abime);
        p.AfficheProjet(&page3);
        EXPECT_TRUE(page3.VisuelCharge.isEmpty()) << abime.constData();
        EXPECT_TRUE(page3.Visibles[ControleProjet::lyVisuel]) << abime.constData();
        EXPECT_TRUE(page3.Visibles[ControleProjet::lyBoutonImporter]) << abime.constData();
        EXPECT_FALSE(page3.Visibles[ControleProjet::imgVisuel]) << abime.constData();
        EXPECT_FALSE(page3.Visibles[ControleProjet::imgClose]) << abime.constData();
        EXPECT_EQ(p.Visuel(), abime);
    }
}

TEST(Projet, SaveProjetReadsThePageBack)
{
    ScopedSession env;
    FenetreEnregistreuse fenetre;
    TProjet p(env.Session());
    // An old date makes the later comparison meaningful: only a new stamp from SaveProjet can
    // reach the time recorded just before the call.
    p.SetDateModification(1);
    PageProjetEnregistreuse page;
    // Filling the page first matters because SaveProjet reads the fields back from it. A field
    // left unfilled would read as empty and replace the stored value.
    p.AfficheProjet(&page);
    // Drops the calls made by the display so that the list checked below holds only those of
    // SaveProjet.
    fenetre.Appels.clear();

    page.SetText(ControleProjet::edNomProjet, QStringLiteral("Nouveau nom"));
    page.SetText(ControleProjet::edCommentaires, QStringLiteral("c1\nc2"));
    page.SetText(ControleProjet::edTelephoneCreateur, QStringLiteral("0600"));
    // Both decimal separators are accepted on input: 0.8 with a point and 0,9 with a comma. Text
    // that is no number is stored as 0 and does not keep the previous 0.5.
    page.SetText(ControleProjet::edConfortGauche, QStringLiteral("0.8"));
    page.SetText(ControleProjet::edConfortDroite, QStringLiteral("0,9"));
    page.SetText(ControleProjet::edConfortArriere, QStringLiteral("beaucoup"));
    const double avant = Now();
    p.SaveProjet(&page);
    EXPECT_EQ(p.NomProjet(), QStringLiteral("Nouveau nom"));
    EXPECT_EQ(p.Commentaires(), QStringLiteral("c1\nc2"));
    EXPECT_EQ(p.TelephoneCreateur(), QStringLiteral("0600"));
    EXPECT_DOUBLE_EQ(p.ConfortGauche_Native(), 0.8);
    EXPECT_DOUBLE_EQ(p.ConfortDroite_Native(), 0.9);
    EXPECT_DOUBLE_EQ(p.ConfortArriere_Native(), 0.0); // not a number
    EXPECT_GE(p.DateModification(), avant);
    EXPECT_FALSE(page.ModifTemperature()); // temperatures unchanged
    // Saving only refreshes the existing node; it does not ask for the project to be shown in the
    // tree again.
    EXPECT_EQ(fenetre.Appels, QStringList{QStringLiteral("UpdateProjetDansTree(projet,-1)")});

    // A letter in a temperature stores 0 and raises the flag, which then stays up.
    page.SetText(ControleProjet::edTempSoufflageHiver, QStringLiteral("a"));
    p.SaveProjet(&page);
    EXPECT_EQ(p.TemperatureSoufflageHiver_Native(), 0);
    EXPECT_TRUE(page.ModifTemperature());
    // The stored value is already 0, so this save finds no temperature change. The flag remains up
    // because SaveProjet raises it on a change but does not lower it otherwise.
    page.SetText(ControleProjet::edTempSoufflageHiver, QStringLiteral("0"));
    p.SaveProjet(&page);
    EXPECT_TRUE(page.ModifTemperature());
}
