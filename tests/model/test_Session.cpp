/*
 * Checks the session model through its public calls: default values, reading and writing of the
 * settings as XML, the project list with its numbers and sort orders, and saving, loading and
 * recovery of the data files. In most tests a session gets values, ReadXml or SaveToXml moves them
 * from or to an XmlDocument, and a table of cases is compared with the result. Tests that work in
 * the data folder create a TempHome first and then go through TDataModuleQuilmo, whose Erreurs
 * list tells what failed. The current session, system, main window and release-notes flag are
 * globals shared between tests, so helper objects install them and put the old ones back when they
 * go out of scope.
 */
#include "model/MessagesTraduits.h"
#include "model/RecuperationProjets.h"
#include "model/TDataModuleQuilmo.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TStructureOption.h"
#include "platform/Base64.h"
#include "platform/FileRoutines.h"
#include "platform/XmlDocument.h"

#include "common/TestEnv.h"
#include "test_SessionEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <functional>
#include <utility>

namespace {

// Reads a settings fixture into the session as the loading page does.
void LitFixture(TSession& s, const QString& fixture)
{
    // A failed ASSERT_TRUE leaves this helper, not the test that called it: the test then goes on
    // with a session that has read nothing, and its own checks fail too.
    XmlDocument doc;
    QString err;
    ASSERT_TRUE(doc.LoadFromFile(FixturePath(fixture), &err)) << err.toStdString();
    s.ReadXml(doc.FindRoot("quilmo_2"));
}

// Creates a project for the session and lists it before its values are set. The returned pointer
// is for setting or comparing values afterwards; no test deletes it.
TProjet* AjouteProjet(TSession& s, const QString& nom, double creation, double modification)
{
    auto* p = new TProjet(&s);
    s.ListeProjets().Add(p);
    p->SetNomProjet(nom);
    p->SetDateCreation(creation);
    p->SetDateModification(modification);
    return p;
}

// The names come in list order, not sorted here, so the sort test can compare the whole order at
// once.
QStringList Noms(const TSession& s)
{
    QStringList out;
    for (const TProjet* p : s.ListeProjets())
        out << p->NomProjet();
    return out;
}

} // namespace

TEST(Session, CreateGivesTheDefaults)
{
    TSession s;
    struct Case
    {
        const char* what;
        int actual;
        int expected;
    };
    // Booleans are held as int so that one table serves every getter: false is compared as 0. The
    // flow unit is the one unit whose default is 2 instead of 1.
    const Case cases[] = {
        {"Version", s.Version(), 5},
        {"TypeDeTri", s.TypeDeTri(), 1},
        {"MajAuto", s.MajAuto(), false},
        {"DebloquerVkInf2ms", s.DebloquerVkInf2ms(), false},
        {"Pays", s.Pays(), -1},
        {"Langue", s.Langue(), -1},
        {"UniteTemperature", s.UniteTemperature(), 1},
        {"UniteLongueur", s.UniteLongueur(), 1},
        {"UnitePetiteLongueur", s.UnitePetiteLongueur(), 1},
        {"UniteSurface", s.UniteSurface(), 1},
        {"UniteDebit", s.UniteDebit(), 2},
        {"UniteVitesse", s.UniteVitesse(), 1},
        {"UnitePression", s.UnitePression(), 1},
        {"ListeProjets", s.ListeProjets().Count(), 0},
        {"ListeOptionsTerminal", s.ListeOptionsTerminal().Count(), 0},
        {"ListeOptionsAccessoire", s.ListeOptionsAccessoire().Count(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.what;
}

TEST(Session, ReadsAHandWrittenSettingsFile)
{
    // ScopedSession clears AfficherNotesDeVersion, so finding it true below proves that the
    // reading raised it.
    ScopedSession env;
    // Must exist before the fixture is read, because ReadXml hands the stored window size to
    // FenetrePrincipale. It starts at 1000 x 700, top 30, left 40: a changed size was read, while
    // an unchanged position shows that those two elements are skipped.
    FenetreEnregistreuse fenetre;
    TSession& s = *env.Session();
    LitFixture(s, QStringLiteral("model/session_v4.xml"));

    struct Case
    {
        const char* what;
        int actual;
        int expected;
    };
    // The values differ from the defaults, so a getter that was never filled shows up. Both "-1"
    // and "True" count as true, and version 4, being below 5, raises the release-notes flag.
    const Case cases[] = {
        {"Version", s.Version(), 4},
        {"TypeDeTri", s.TypeDeTri(), 2},
        {"MajAuto (-1)", s.MajAuto(), true},
        {"DebloquerVkInf2ms (True)", s.DebloquerVkInf2ms(), true},
        {"Pays", s.Pays(), 3},
        {"Langue", s.Langue(), 4},
        {"UniteTemperature", s.UniteTemperature(), 2},
        {"UniteLongueur", s.UniteLongueur(), 2},
        {"UnitePetiteLongueur", s.UnitePetiteLongueur(), 2},
        {"UniteSurface", s.UniteSurface(), 2},
        {"UniteDebit", s.UniteDebit(), 4},
        {"UniteVitesse", s.UniteVitesse(), 2},
        {"UnitePression", s.UnitePression(), 3},
        {"window width", fenetre.Width, 1280},
        {"window height", fenetre.Height, 800},
        {"window top is not read", fenetre.TopValue, 30},
        {"window left is not read", fenetre.LeftValue, 40},
        {"release notes", AfficherNotesDeVersion, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.what;

    // Every child of "projets" is a project, numbered in file order.
    ASSERT_EQ(s.ListeProjets().Count(), 3);
    const TProjet* a = s.ListeProjets()[0];
    const TProjet* b = s.ListeProjets()[1];
    const TProjet* c = s.ListeProjets()[2];
    EXPECT_EQ(a->NumProjet(), 1);
    EXPECT_EQ(b->NumProjet(), 2);
    EXPECT_EQ(c->NumProjet(), 3);
    EXPECT_EQ(a->NomProjet(), QStringLiteral("Ecole Jules Ferry"));
    EXPECT_EQ(b->NomProjet(), QString::fromUtf8("bureaux étage 2"));
    EXPECT_EQ(a->DossierParent(), 1);
    EXPECT_EQ(b->DossierParent(), -1);
    // Dates are day numbers with the time as a fraction of the day: 0.5625 x 24 = 13.5, so this is
    // 13:30 on day 45123.
    EXPECT_DOUBLE_EQ(a->DateCreation(), 45123.5625);
    EXPECT_DOUBLE_EQ(a->DateModification(), 45200.25); // "." read as well as ","
    EXPECT_DOUBLE_EQ(b->DateModification(), 45300.5);
    EXPECT_TRUE(a->Visuel().isEmpty());
    // The picture stays as the base64 text found in the file; reading does not decode it.
    EXPECT_EQ(b->Visuel(), QByteArray("iVBORw0KGgo="));
    EXPECT_EQ(a->GUID(), QStringLiteral("0A1B2C3D4E5F60718293A4B5C6D7E8F9"));
    // A text that cannot name a file is not taken: the fresh identifier stays.
    EXPECT_TRUE(IsGuidValide(b->GUID()));
    // The identifier matters beyond this list: a project's own file is named after it, with ".xml"
    // added.
    EXPECT_NE(b->GUID(), QStringLiteral("../../../etc/passwd"));
    // No guid at all: the identifier of the summary's creation stays, and so do its other values.
    EXPECT_TRUE(IsGuidValide(c->GUID()));
    EXPECT_NE(c->GUID(), a->GUID());
    EXPECT_NE(c->GUID(), b->GUID());
    EXPECT_EQ(c->DossierParent(), -1);
}

TEST(Session, ReleaseNotesFollowTheFileVersion)
{
    struct Case
    {
        const char* content; // children of quilmo_2
        int version;
        bool notes;
    };
    // The flag follows the number read, compared with 5: 4, -1 and the unreadable "abc", which
    // becomes 0, raise it, while 5 and 6 do not. Without the element the session keeps its default
    // 5 and the flag stays down.
    const Case cases[] = {
        {"", 5, false},
        {"<version>4</version>", 4, true},
        {"<version>5</version>", 5, false},
        {"<version>6</version>", 6, false},
        {"<version>abc</version>", 0, true},
        {"<version>-1</version>", -1, true},
    };
    for (const Case& c : cases) {
        // A new environment for each case puts the flag back to false and the version to 5.
        // Otherwise the flag raised by version 4 could still be up when version 5 is checked.
        ScopedSession env;
        XmlDocument doc;
        ASSERT_TRUE(doc.LoadFromData(QByteArray("<quilmo_2>") + c.content + "</quilmo_2>"));
        env.Session()->ReadXml(doc.DocumentElement());
        EXPECT_EQ(env.Session()->Version(), c.version) << c.content;
        EXPECT_EQ(AfficherNotesDeVersion, c.notes) << c.content;
    }
}

TEST(Session, ValuesThatDoNotConvertReadAsZeroAndMissingOnesStay)
{
    ScopedSession env;
    TSession& s = *env.Session();
    // Neither value is a default (1 and -1), so the checks below can tell "left alone" from "reset
    // to the default".
    s.SetUniteLongueur(2);
    s.SetPays(9);
    LitFixture(s, QStringLiteral("model/session_garbage.xml"));
    EXPECT_EQ(s.Version(), 0);
    EXPECT_TRUE(AfficherNotesDeVersion);
    // The default is 1, so 0 shows that the element was found and its text converted to zero,
    // unlike a missing element, which changes nothing.
    EXPECT_EQ(s.TypeDeTri(), 0);
    EXPECT_FALSE(s.MajAuto());
    // A flow unit that reads as 0 names no unit: the default, and said.
    EXPECT_EQ(s.UniteDebit(), 2);
    // One line for the flow unit alone: the length unit, absent from the file, is not reported.
    EXPECT_EQ(s.UnitesHorsPlage().size(), 1);
    // Not in the file: unchanged.
    EXPECT_EQ(s.UniteLongueur(), 2);
    EXPECT_EQ(s.Pays(), 9);
    EXPECT_EQ(s.ListeProjets().Count(), 0);
    // A null node reads nothing.
    s.ReadXml(pugi::xml_node());
    EXPECT_EQ(s.UniteLongueur(), 2);
}

// Each unit code outside its quantity's units is replaced by the default and reported once; a
// code in range is kept and reported nowhere.
TEST(Session, UnitCodesOutOfRangeAreReplacedByTheDefaultAndReported)
{
    // One row per unit element. The getter is stored with the row so that the same loop can check
    // each quantity, and the label is the unit name expected in the message when the default takes
    // over.
    const struct
    {
        const char* element;
        int dernier; // the last code of the quantity
        int defaut;
        std::function<int(const TSession&)> lu;
        const char* libelleDefaut;
    } unites[] = {
        {"unitetemp", 2, 1, [](const TSession& s) { return s.UniteTemperature(); }, "°C"},
        {"unitelong", 2, 1, [](const TSession& s) { return s.UniteLongueur(); }, "m"},
        {"unitepetitelong", 2, 1, [](const TSession& s) { return s.UnitePetiteLongueur(); }, "mm"},
        {"unitesurface", 2, 1, [](const TSession& s) { return s.UniteSurface(); }, "m²"},
        {"unitedebit", 4, 2, [](const TSession& s) { return s.UniteDebit(); }, "m³/h"},
        {"unitevitesse", 2, 1, [](const TSession& s) { return s.UniteVitesse(); }, "m/s"},
        {"unitepression", 3, 1, [](const TSession& s) { return s.UnitePression(); }, "Pa"},
    };
    // Puts in a known English text and keeps the old one, so that the expected lines do not depend
    // on the language loaded. The four %s are filled in order with the file, the element, the code
    // and the label of the default unit.
    const QString message = std::exchange(MessagesTraduits::lb_unitehorsplage,
                                          QStringLiteral("%s, %s: unknown unit code %s, %s used instead."));
    for (const auto& u : unites)
        for (const int code : {-1, 0, 1, u.dernier, u.dernier + 1, 99}) {
            SCOPED_TRACE(std::string(u.element) + " " + std::to_string(code));
            ScopedSession env;
            TSession& s = *env.Session();
            XmlDocument doc;
            // The document holds this single element, so the other units keep their defaults and
            // any reported line must come from this one.
            XmlAddChild(doc.CreateRoot("quilmo_2"), u.element).text().set(std::to_string(code).c_str());
            s.ReadXml(doc.FindRoot("quilmo_2"));
            const bool dansLaPlage = code >= 1 && code <= u.dernier;
            EXPECT_EQ(u.lu(s), dansLaPlage ? code : u.defaut);
            const QStringList lignes = s.UnitesHorsPlage();
            if (dansLaPlage) {
                EXPECT_TRUE(lignes.isEmpty());
                continue;
            }
            ASSERT_EQ(lignes.size(), 1);
            EXPECT_EQ(lignes[0], QStringLiteral("session.xml, %1: unknown unit code %2, %3 used instead.")
                                     .arg(QString::fromLatin1(u.element))
                                     .arg(code)
                                     .arg(QString::fromUtf8(u.libelleDefaut)));
            // Written back with the default: the next start reads a sound file.
            XmlDocument ecrit;
            // Saving uses the replaced value held by the session, not the code that was read: flow
            // code 99 goes back to the file as 2.
            s.SaveToXml(ecrit.CreateRoot("quilmo_2"));
            EXPECT_EQ(XmlChildText(ecrit.FindRoot("quilmo_2"), u.element), QString::number(u.defaut));
        }
    // The text is a global, so it is put back for the tests that run later.
    MessagesTraduits::lb_unitehorsplage = message;
}

TEST(Session, SaveWritesTheElementsInOrder)
{
    ScopedSession env;
    TSession& s = *env.Session();
    // These values differ from the defaults, so that a saved default would be noticed. Country and
    // language are set to 1 here and to something else in the system below, which shows which of
    // the two is saved.
    s.SetTypeDeTri(2);
    s.SetMajAuto(true);
    s.SetUniteTemperature(2);
    s.SetUniteDebit(3);
    s.SetPays(1);
    s.SetLangue(1);
    // The settings page changed the system's country and language, not the session's.
    env.Systeme()->SetCurrentCountry(7);
    env.Systeme()->SetCurrentLanguage(12);
    TProjet* p = AjouteProjet(s, QStringLiteral("Gare & quai <3>"), 45123.5625, 45124.125);
    p->SetDossierParent(4);
    p->SetVisuel(QByteArray("QUJD"));
    AjouteProjet(s, QStringLiteral("Musée"), 45000, 45000);

    // Compared as a whole with the children of the root, so a missing, extra or moved element
    // fails the test. A new element in SaveToXml needs its place in this list.
    const QStringList ordre = {
        QStringLiteral("version"),        QStringLiteral("typedetri"),         QStringLiteral("majauto"),
        QStringLiteral("debloquervkinf2ms"), QStringLiteral("pays"),          QStringLiteral("langue"),
        QStringLiteral("unitetemp"),      QStringLiteral("unitelong"),         QStringLiteral("unitepetitelong"),
        QStringLiteral("unitesurface"),   QStringLiteral("unitedebit"),        QStringLiteral("unitevitesse"),
        QStringLiteral("unitepression"),  QStringLiteral("frmprincipalewidth"), QStringLiteral("frmprincipaleheight"),
        QStringLiteral("frmprincipaletop"), QStringLiteral("frmprincipaleleft"), QStringLiteral("projets"),
    };
    {
        // The inner block bounds the life of this window: at its closing brace the previous
        // FenetrePrincipale returns, and the second save below runs without a main window.
        FenetreEnregistreuse fenetre;
        XmlDocument doc;
        pugi::xml_node root = doc.CreateRoot("quilmo_2");
        s.SaveToXml(root);
        EXPECT_EQ(ChildNames(root), ordre);
        struct Case
        {
            const char* element;
            const char* text;
        };
        // True is written as "-1" and false as "0". Country and language are the system's 7 and 12
        // instead of the session's 1 and 1, and the window's size and position are all written,
        // although reading takes the size alone.
        const Case cases[] = {
            {"version", "5"},        {"typedetri", "2"},           {"majauto", "-1"},
            {"debloquervkinf2ms", "0"}, {"pays", "7"},             {"langue", "12"},
            {"unitetemp", "2"},      {"unitedebit", "3"},          {"unitepression", "1"},
            {"frmprincipalewidth", "1000"}, {"frmprincipaleheight", "700"}, {"frmprincipaletop", "30"},
            {"frmprincipaleleft", "40"},
        };
        for (const Case& c : cases)
            EXPECT_EQ(XmlChildText(root, c.element), QString::fromUtf8(c.text)) << c.element;
        pugi::xml_node projets = root.child("projets");
        EXPECT_EQ(ChildNames(projets), (QStringList{QStringLiteral("projet"), QStringLiteral("projet")}));
        pugi::xml_node premier = projets.first_child();
        EXPECT_EQ(ChildNames(premier),
                  (QStringList{QStringLiteral("nomprojet"), QStringLiteral("dossierparent"),
                               QStringLiteral("datecreation"), QStringLiteral("datemodification"),
                               QStringLiteral("visuel"), QStringLiteral("guid")}));
        // The tree is looked at in memory, before it becomes file text, so "&" and "<" appear here
        // as they were typed.
        EXPECT_EQ(XmlChildText(premier, "nomprojet"), QStringLiteral("Gare & quai <3>"));
        EXPECT_EQ(XmlChildText(premier, "dossierparent"), QStringLiteral("4"));
        // Dates are written with a decimal comma, whatever the point used in the code; reading
        // accepts both signs.
        EXPECT_EQ(XmlChildText(premier, "datecreation"), QStringLiteral("45123,5625"));
        EXPECT_EQ(XmlChildText(premier, "datemodification"), QStringLiteral("45124,125"));
        EXPECT_EQ(XmlChildText(premier, "visuel"), QStringLiteral("QUJD"));
        EXPECT_EQ(XmlChildText(premier, "guid"), p->GUID());
    }
    // Without a main window the window elements are left out rather than invented.
    XmlDocument doc;
    pugi::xml_node root = doc.CreateRoot("quilmo_2");
    s.SaveToXml(root);
    EXPECT_FALSE(root.child("frmprincipalewidth"));
    EXPECT_FALSE(root.child("frmprincipaletop"));
    EXPECT_TRUE(root.child("projets"));
}

TEST(Session, RoundTripThroughTheSettingsFile)
{
    // Comes before anything asks for the path of the data folder, so that session.xml is written
    // below the temporary home.
    TempHome home;
    ScopedSession env;
    TSession& s = *env.Session();
    s.SetTypeDeTri(0);
    s.SetDebloquerVkInf2ms(true);
    s.SetUniteLongueur(2);
    s.SetUnitePetiteLongueur(2);
    s.SetUniteSurface(2);
    s.SetUniteVitesse(2);
    s.SetUnitePression(3);
    // Saving takes country and language from the system, so these are the values that must come
    // back, although the session's own were never set.
    env.Systeme()->SetCurrentCountry(5);
    env.Systeme()->SetCurrentLanguage(6);
    // The line break in the name and the nine decimals of the dates are there to be lost if the
    // writing is careless.
    TProjet* p = AjouteProjet(s, QString::fromUtf8("Hôpital\nNord"), 45123.123456789, 45987.000000001);
    p->SetDossierParent(3);
    p->SetVisuel(VisuelUni(4, 3));
    AjouteProjet(s, QStringLiteral("B"), 1, 2);
    s.ListeOptionsTerminal().Add(new TStructureOption()); // never written to the file

    TDataModuleQuilmo dm;
    ASSERT_TRUE(dm.SaveXml(&s)) << dm.Erreurs().join('\n').toStdString();
    const QString fichier = GetCheminDonneesUtilisateur(QStringLiteral("session.xml"));
    // Fixes the exact start of the file: the declaration, the root on its own line, tab
    // indentation and the version as first element.
    EXPECT_TRUE(ReadAll(fichier).startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quilmo_2>\n\t<version>5"));

    // A second data module and a new session make sure that the values come from the disk and not
    // from what the first ones still hold.
    TDataModuleQuilmo lecteur;
    ASSERT_TRUE(lecteur.LoadXml()) << lecteur.Erreurs().join('\n').toStdString();
    TSession back;
    back.ReadXml(lecteur.XMLQuilmo.FindRoot("quilmo_2"));
    EXPECT_EQ(back.TypeDeTri(), 0);
    EXPECT_TRUE(back.DebloquerVkInf2ms());
    EXPECT_FALSE(back.MajAuto());
    EXPECT_EQ(back.Pays(), 5);
    EXPECT_EQ(back.Langue(), 6);
    EXPECT_EQ(back.UniteTemperature(), 1);
    EXPECT_EQ(back.UniteLongueur(), 2);
    EXPECT_EQ(back.UnitePetiteLongueur(), 2);
    EXPECT_EQ(back.UniteSurface(), 2);
    EXPECT_EQ(back.UniteDebit(), 2);
    EXPECT_EQ(back.UniteVitesse(), 2);
    EXPECT_EQ(back.UnitePression(), 3);
    EXPECT_EQ(back.ListeOptionsTerminal().Count(), 0);
    ASSERT_EQ(back.ListeProjets().Count(), 2);
    const TProjet* q = back.ListeProjets()[0];
    EXPECT_EQ(q->NomProjet(), p->NomProjet());
    EXPECT_EQ(q->DossierParent(), 3);
    // The tolerance is 1e-10 of a day, about 9 microseconds. It lets the last digits of the
    // conversion to text differ but would catch a date cut at eight decimals.
    EXPECT_NEAR(q->DateCreation(), p->DateCreation(), 1e-10);
    EXPECT_NEAR(q->DateModification(), p->DateModification(), 1e-10);
    EXPECT_EQ(q->GUID(), p->GUID());
    // The picture is decoded again and judged by its size, 4 x 3, which proves that the base64
    // text came back usable.
    EXPECT_EQ(Base64VersBitmap(q->Visuel()).size(), QSize(4, 3));
    EXPECT_EQ(back.ListeProjets()[1]->NumProjet(), 2);
}

TEST(Session, DamagedSettingsFileIsReportedAndKept)
{
    TempHome home;
    const QString fichier = GetCheminDonneesUtilisateur(QStringLiteral("session.xml"));
    // The damaged bytes are kept in a variable because they are compared twice with the copy:
    // after loading and again after the next save.
    const QByteArray abime = ReadAll(FixturePath(QStringLiteral("model/session_truncated.xml")));
    WriteAll(fichier, abime);
    // The summary cut short ("Hall", folder 2) still has its project file, and folder 2 its place.
    const QString guid = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
    const QString dossier = QFileInfo(fichier).absolutePath() + QLatin1Char('/');
    // The file name, the guid element inside it and the identifier expected at the end are the
    // same text; the parent folder 2 must match an index in the directories.xml written next, or
    // the project would have no folder to go back to.
    WriteAll(dossier + guid + QStringLiteral(".xml"),
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<projetquilmo_2>\n  <nomprojet>Hall</nomprojet>\n"
             "  <dossierparent>2</dossierparent>\n  <datecreation>45000</datecreation>\n  <guid>" +
                 guid.toLatin1() + "</guid>\n  <batiments/>\n</projetquilmo_2>\n");
    WriteAll(dossier + QStringLiteral("directories.xml"),
             "<directories><dir_spe nom=\"P\" index=\"0\"/><dir nom=\"B\" index=\"2\"/></directories>");

    TDataModuleQuilmo dm;
    EXPECT_FALSE(dm.LoadXml());
    // One damaged file gives one error; directories.xml, which is well formed, adds none.
    ASSERT_EQ(dm.Erreurs().size(), 1);
    EXPECT_TRUE(dm.Erreurs().first().contains(fichier));
    EXPECT_TRUE(dm.XMLQuilmo.Active());
    // Nothing of the cut session file is kept: the document is active but has no root. The folder
    // tree is treated differently, as its own test shows.
    EXPECT_FALSE(dm.XMLQuilmo.FindRoot("quilmo_2"));
    EXPECT_TRUE(dm.SessionIllisible());
    // A copy beside it holds the damaged bytes, whatever is saved afterwards.
    const QStringList copies = QDir(QFileInfo(fichier).absolutePath())
                                   .entryList({QStringLiteral("session.xml.damaged-*")}, QDir::Files);
    // Exactly one copy: loading makes it, and its name ends in a varying part, hence the search by
    // pattern.
    ASSERT_EQ(copies.size(), 1);
    const QString copie = QFileInfo(fichier).absolutePath() + QLatin1Char('/') + copies.first();
    EXPECT_EQ(ReadAll(copie), abime);
    EXPECT_EQ(dm.CopieSessionAbimee(), copie);

    // The defaults go on (the file's sort order 0 is not taken), and the project is listed again.
    ScopedSession env;
    // FindRoot gives a null node here, so ReadXml changes nothing and the session goes on with its
    // defaults, such as sort order 1.
    env.Session()->ReadXml(dm.XMLQuilmo.FindRoot("quilmo_2"));
    // Recovery works from three sources: the damaged bytes still in session.xml, the project files
    // in the data folder and the folder tree. It must therefore run before the save below, which
    // replaces the damaged file.
    const TProjetsRecuperes repris = RecupereProjets(*env.Session(), ReadAll(fichier), dm.XMLRepertoire.FindRoot("directories"));
    // The two counts tell where projects came from: none from the summaries in the damaged bytes
    // and one from a project file, which makes the single entry checked below.
    EXPECT_EQ(repris.resumes, 0) << "the summary was cut before its identifier";
    EXPECT_EQ(repris.fichiers, 1);
    EXPECT_EQ(env.Session()->TypeDeTri(), 1);
    ASSERT_EQ(env.Session()->ListeProjets().Count(), 1);
    EXPECT_EQ(env.Session()->ListeProjets()[0]->NomProjet(), QStringLiteral("Hall"));
    EXPECT_EQ(env.Session()->ListeProjets()[0]->DossierParent(), 2);
    EXPECT_EQ(env.Session()->ListeProjets()[0]->GUID(), guid);

    // The next save lists it: nothing is left in the data folder listed nowhere.
    ASSERT_TRUE(dm.SaveXml(env.Session()));
    // The save has rewritten session.xml by now, so the copy is the last place where the damaged
    // bytes can be found.
    EXPECT_EQ(ReadAll(copie), abime);
    XmlDocument relu;
    ASSERT_TRUE(relu.LoadFromFile(fichier));
    // Plays the next start: a session that knows nothing reads the file just saved, and must find
    // the recovered project with its identifier and folder.
    TSession suivante;
    suivante.ReadXml(relu.FindRoot("quilmo_2"));
    ASSERT_EQ(suivante.ListeProjets().Count(), 1);
    EXPECT_EQ(suivante.ListeProjets()[0]->GUID(), guid);
    EXPECT_EQ(suivante.ListeProjets()[0]->DossierParent(), 2);
}

TEST(Session, MissingFilesAreNoError)
{
    TempHome home;
    TDataModuleQuilmo dm;
    // With no file at all, as on a first start, both documents are active but empty, and this
    // counts as success.
    EXPECT_TRUE(dm.LoadXml());
    EXPECT_TRUE(dm.Erreurs().isEmpty());
    EXPECT_TRUE(dm.XMLQuilmo.Active());
    EXPECT_TRUE(dm.XMLRepertoire.Active());
    EXPECT_FALSE(dm.XMLQuilmo.DocumentElement());
    ScopedSession env;
    env.Session()->ReadXml(dm.XMLQuilmo.FindRoot("quilmo_2"));
    EXPECT_EQ(env.Session()->Version(), 5);
    // The version stays at its default 5 instead of dropping to 0, so a first start does not
    // announce release notes.
    EXPECT_FALSE(AfficherNotesDeVersion);
}

TEST(Session, DamagedFolderTreeIsReportedAndKept)
{
    TempHome home;
    const QString fichier = GetCheminDonneesUtilisateur(QStringLiteral("directories.xml"));
    // Neither element is closed, so the parser fails at the end of the text, after the attributes
    // of the folder have been read.
    WriteAll(fichier, QByteArray("<directories><dir nom=\"A\" index=\"1\">"));
    TDataModuleQuilmo dm;
    EXPECT_FALSE(dm.LoadXml());
    ASSERT_EQ(dm.Erreurs().size(), 1);
    EXPECT_TRUE(dm.Erreurs().first().contains(QStringLiteral("directories.xml")));
    // The folder read whole before the cut stays, with its number.
    const pugi::xml_node dossier = dm.XMLRepertoire.FindRoot("directories").first_child();
    // Unlike the session, the part of the tree that could be read is kept in the document, even
    // though LoadXml returns false.
    EXPECT_EQ(ChildNames(dm.XMLRepertoire.FindRoot("directories")), QStringList{QStringLiteral("dir")});
    EXPECT_EQ(XmlAttribute(dossier, "nom"), QStringLiteral("A"));
    EXPECT_EQ(XmlAttribute(dossier, "index"), QStringLiteral("1"));
    EXPECT_TRUE(dm.RepertoiresIllisibles());
    const QStringList copies = QDir(QFileInfo(fichier).absolutePath())
                                   .entryList({QStringLiteral("directories.xml.damaged-*")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(dm.CopieRepertoiresAbimes(), QFileInfo(fichier).absolutePath() + QLatin1Char('/') + copies.first());
}

TEST(Session, FileOfAnotherKindIsReportedAndKept)
{
    // Well-formed, but not the document element the file must have: reading would find nothing and
    // the save at exit would replace the file unseen.
    struct Case
    {
        const char* fichier;
        const char* contenu;
    };
    // Two ways of being wrong for each file: a root name that neither file uses ("quilmo",
    // "repertoires"), and the root that belongs to the other file.
    const Case cases[] = {
        {"session.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quilmo>\n\t<version>3</version>\n</quilmo>\n"},
        {"session.xml", "<directories><dir nom=\"A\" index=\"1\"/></directories>"},
        {"directories.xml", "<quilmo_2><version>5</version></quilmo_2>"},
        {"directories.xml", "<repertoires><dir nom=\"A\" index=\"1\"/></repertoires>"},
    };
    for (const Case& c : cases) {
        TempHome home;
        const QString fichier = GetCheminDonneesUtilisateur(QString::fromUtf8(c.fichier));
        WriteAll(fichier, QByteArray(c.contenu));
        TDataModuleQuilmo dm;
        EXPECT_FALSE(dm.LoadXml()) << c.contenu;
        // The other file does not exist in these cases, and a missing file is no error, so one
        // line is expected.
        ASSERT_EQ(dm.Erreurs().size(), 1) << c.contenu;
        EXPECT_TRUE(dm.Erreurs().first().contains(fichier)) << c.contenu;
        // Neither document keeps a root, so the foreign content cannot be taken for settings or
        // folders later.
        EXPECT_FALSE(dm.XMLQuilmo.DocumentElement()) << c.contenu;
        EXPECT_FALSE(dm.XMLRepertoire.DocumentElement()) << c.contenu;
        const QStringList copies =
            QDir(QFileInfo(fichier).absolutePath())
                .entryList({QString::fromUtf8(c.fichier) + QStringLiteral(".damaged-*")}, QDir::Files);
        ASSERT_EQ(copies.size(), 1) << c.contenu;
        EXPECT_EQ(ReadAll(QFileInfo(fichier).absolutePath() + QLatin1Char('/') + copies.first()),
                  QByteArray(c.contenu));
    }
    // The right document elements, even empty, are no error.
    TempHome home;
    WriteAll(GetCheminDonneesUtilisateur(QStringLiteral("session.xml")), QByteArray("<quilmo_2/>"));
    WriteAll(GetCheminDonneesUtilisateur(QStringLiteral("directories.xml")), QByteArray("<directories/>"));
    TDataModuleQuilmo dm;
    EXPECT_TRUE(dm.LoadXml()) << dm.Erreurs().join('\n').toStdString();
    EXPECT_TRUE(dm.XMLQuilmo.FindRoot("quilmo_2"));
    EXPECT_TRUE(dm.XMLRepertoire.FindRoot("directories"));
}

TEST(Session, FailedSaveIsReportedAndKeepsTheOldFile)
{
    TempHome home;
    const QString fichier = GetCheminDonneesUtilisateur(QStringLiteral("session.xml"));
    WriteAll(fichier, QByteArray("<quilmo_2><version>5</version></quilmo_2>"));
    TSession s;
    TDataModuleQuilmo dm;
    // Starts as true, so that the false expected below can only come from SaveXml.
    bool ok = true;
    {
        // Too small for any settings file: the write fails as on a full disk.
        FileSizeLimit limite(16);
        // The limit ends with this block, before the checks, so that reading the folder and
        // writing the test's messages are not held by it.
        ok = dm.SaveXml(&s);
    }
    EXPECT_FALSE(ok);
    EXPECT_FALSE(dm.Erreurs().isEmpty());
    EXPECT_EQ(ReadAll(fichier), QByteArray("<quilmo_2><version>5</version></quilmo_2>"));
    // The pattern would also match a half-written or temporary file named after session.xml; the
    // old file must be the one name found.
    EXPECT_EQ(QDir(QFileInfo(fichier).absolutePath()).entryList({QStringLiteral("session.xml*")}, QDir::Files),
              QStringList{QStringLiteral("session.xml")});
}

TEST(Session, DatesCompareByMillisecondsWithinADay)
{
    const double ms = 1.0 / 86400000.0;
    struct Case
    {
        double a;
        double b;
        int sign;
    };
    // The day is compared before the time: 45000.9 comes before 45001.1 although its time of day
    // is later. A gap of 0.2 ms is no difference, a whole millisecond is.
    const Case cases[] = {
        {45000.5, 45000.5, 0},
        {45000.5, 45000.5 + 0.2 * ms, 0}, // same millisecond
        {45000.5, 45000.5 + ms, -1},
        {45000.5 + ms, 45000.5, 1},
        {45000.9, 45001.1, -1},
        {45002.0, 45001.999, 1},
    };
    for (const Case& c : cases) {
        const int r = CompareDatesProjet(c.a, c.b);
        // Reduces the result to -1, 0 or 1, because the size of a comparison result carries no
        // meaning.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
}

TEST(Session, NamesCompareWithAsciiLettersUpperCased)
{
    EXPECT_EQ(CompareNomsProjet(QStringLiteral("ecole"), QStringLiteral("ECOLE")), 0);
    EXPECT_EQ(CompareNomsProjet(QStringLiteral("Ecole nord"), QStringLiteral("eCOLE NORD")), 0);
    // Accented letters keep their case.
    EXPECT_NE(CompareNomsProjet(QString::fromUtf8("é"), QString::fromUtf8("É")), 0);
    // Compared by plain character codes, "a" (97) would come after "Z" (90); upper-casing first
    // gives the alphabetical order.
    EXPECT_LT(CompareNomsProjet(QStringLiteral("abri"), QStringLiteral("Zone")), 0);
    EXPECT_GT(CompareNomsProjet(QStringLiteral("zone"), QStringLiteral("Abri")), 0);
}

TEST(Session, SortFollowsTypeDeTri)
{
    struct Case
    {
        int typeDeTri;
        QStringList expected;
    };
    // Names, creation and modification dates chosen so that each order differs.
    const Case cases[] = {
        {0, {QStringLiteral("bravo"), QStringLiteral("Charlie"), QStringLiteral("alpha")}},
        {1, {QStringLiteral("alpha"), QStringLiteral("Charlie"), QStringLiteral("bravo")}},
        {2, {QStringLiteral("alpha"), QStringLiteral("bravo"), QStringLiteral("Charlie")}},
        {3, {QStringLiteral("Charlie"), QStringLiteral("alpha"), QStringLiteral("bravo")}},
        {-1, {QStringLiteral("Charlie"), QStringLiteral("alpha"), QStringLiteral("bravo")}},
    };
    for (const Case& c : cases) {
        // A new session for each case, since sorting changes the list itself and the unsorted
        // cases need the order of adding.
        TSession s;
        AjouteProjet(s, QStringLiteral("Charlie"), 45000.5, 45010.25);
        AjouteProjet(s, QStringLiteral("alpha"), 45002.0, 45003.0);
        AjouteProjet(s, QStringLiteral("bravo"), 44000.75, 45020.0);
        s.SetTypeDeTri(c.typeDeTri);
        s.SortProjetsParTypeDeTri();
        EXPECT_EQ(Noms(s), c.expected) << c.typeDeTri;
        // Sorting does not renumber.
        EXPECT_EQ(s.GetProjetParTag(1)->NomProjet(), QStringLiteral("Charlie"));
    }
}

TEST(Session, GetProjetParTagFindsTheNumber)
{
    TSession s;
    TProjet* a = AjouteProjet(s, QStringLiteral("a"), 1, 1);
    TProjet* b = AjouteProjet(s, QStringLiteral("b"), 1, 1);
    // Leaves one project, number 2. A number made from the count would give 2 again to the next
    // one; c gets 3 instead, so numbers stay unique. The pointer a is not used after this call.
    s.ListeProjets().Remove(a);
    TProjet* c = AjouteProjet(s, QStringLiteral("c"), 1, 1);
    EXPECT_EQ(b->NumProjet(), 2);
    EXPECT_EQ(c->NumProjet(), 3);
    EXPECT_EQ(s.GetProjetParTag(2), b);
    EXPECT_EQ(s.GetProjetParTag(3), c);
    // A removed number is not given out again and finds nothing; neither does 0, which no project
    // here has.
    EXPECT_EQ(s.GetProjetParTag(1), nullptr);
    EXPECT_EQ(s.GetProjetParTag(0), nullptr);
}

TEST(Session, CountryAndLanguageAreSettledAtStartUp)
{
    struct Case
    {
        int pays, langue;             // read from the file
        int sysPays, sysLangue;       // detected
        int expPays, expLangue;       // afterwards, session and system alike
    };
    // Country and language are settled one by one: a usable stored number is kept, and anything
    // else (zero, negative or unknown) gives way to the detected one. So 0, 5 with 7, 2 detected
    // ends as 7, 5.
    const Case cases[] = {
        {3, 2, 1, 1, 3, 2},      // stored values win
        {3, -1, 1, 1, 3, 1},     // one stored value is enough; the other is the detected one
        {-1, 5, 1, 1, 1, 5},
        {0, 5, 7, 2, 7, 5},
        {-1, -1, 4, 2, 4, 2},    // first run: the detected ones are stored
        {0, 0, 4, 2, 4, 2},
        {99999, 4, 1, 1, 1, 4},  // a number no country has: the detected country
        {3, 2147483647, 1, 2, 3, 2},
        {-50, -2147483647 - 1, 4, 2, 4, 2},
    };
    for (const Case& c : cases) {
        ScopedSession env;
        env.Session()->SetPays(c.pays);
        env.Session()->SetLangue(c.langue);
        env.Systeme()->SetCurrentCountry(c.sysPays);
        env.Systeme()->SetCurrentLanguage(c.sysLangue);
        env.Session()->SettleCountryAndLanguage();
        // Both sides are checked, since the result must be stored in the session and also made
        // current in the system.
        EXPECT_EQ(env.Systeme()->CurrentCountry(), c.expPays) << c.pays << "," << c.langue;
        EXPECT_EQ(env.Systeme()->CurrentLanguage(), c.expLangue) << c.pays << "," << c.langue;
        EXPECT_EQ(env.Session()->Pays(), c.expPays);
        EXPECT_EQ(env.Session()->Langue(), c.expLangue);
    }
}

TEST(Session, SavesReportAnUnavailableDataFolder)
{
    TempHome home;
    // A plain file where the per-user folder should be: nothing can be written below it.
    const QString dossier = home.Path() + QStringLiteral("data/Quilmo3D");
    WriteAll(dossier, QByteArray("not a folder"));
    ScopedSession env;
    TDataModuleQuilmo dm;
    EXPECT_FALSE(dm.SaveXml(env.Session()));
    // The list must hold exactly this one name. The second save below again expects a single
    // entry, so each save starts its list anew instead of adding to it.
    EXPECT_EQ(dm.Erreurs(), QStringList{QStringLiteral("session.xml")});
    TProjet p;
    EXPECT_FALSE(dm.SaveXmlProjet(&p));
    EXPECT_EQ(dm.Erreurs(), QStringList{p.GUID() + QStringLiteral(".xml")});
    // The failed saves must neither delete nor replace the file that stands in the way.
    EXPECT_EQ(ReadAll(dossier), QByteArray("not a folder"));
}

TEST(Session, ManySummariesKeepTheirOrderNumbersAndContent)
{
    // Numbers follow the highest already listed, a repeated identifier keeps its first summary
    // (also against a project listed before the file was read), and every value lands on its own
    // project, however long the list.
    TSession s;
    TProjet* avant = AjouteProjet(s, QStringLiteral("déjà là"), 44000.0, 44000.0);
    // the file's 8th summary names the project already listed
    auto guid = [&](int i) {
        return i == 7 ? avant->GUID() : QStringLiteral("%1").arg(i, 32, 16, QLatin1Char('0')).toUpper();
    };
    const int n = 3000;
    QByteArray xml = "<quilmo_2><projets>";
    for (int i = 0; i < n; ++i) {
        // every 10th summary repeats the identifier of the one 4 places earlier; every 50th has none
        const int g = (i % 10 == 9) ? i - 4 : i;
        xml += "<projet><nomprojet>P" + QByteArray::number(i) + "</nomprojet><dossierparent>" +
               QByteArray::number(i % 13) + "</dossierparent><datecreation>" + QByteArray::number(45000 + i) +
               "</datecreation><datemodification>" + QByteArray::number(46000 + i) + "</datemodification>" +
               (i % 50 == 49 ? QByteArray() : "<guid>" + guid(g).toLatin1() + "</guid>") + "</projet>";
    }
    xml += "</projets></quilmo_2>";
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadFromData(xml));
    s.ReadXml(doc.FindRoot("quilmo_2"));

    // The summaries that should survive, in file order. In every 50, those ending in 9 are dropped
    // except the last, which has no identifier: 240 of the 3000. With number 7 gone too, 2759
    // remain, and the project listed before makes 2760.
    QList<int> attendus;
    for (int i = 0; i < n; ++i) {
        const bool repete = (i % 10 == 9) && (i % 50 != 49);
        if (!repete && i != 7)
            attendus << i;
    }
    ASSERT_EQ(s.ListeProjets().Count(), attendus.size() + 1);
    EXPECT_EQ(s.ListeProjets()[0], avant);
    for (int k = 0; k < attendus.size(); ++k) {
        // Shifted by one because the project listed before the reading keeps the first place.
        const TProjet* p = s.ListeProjets()[k + 1];
        const int i = attendus[k];
        // Stops at the first wrong name: one summary too many or too few shifts all that follow,
        // and each would fail in turn.
        ASSERT_EQ(p->NomProjet(), QStringLiteral("P%1").arg(i)) << k;
        // Dropped summaries use up no number. Summary 8 is at k = 7 and 10 at k = 8, so their
        // numbers follow each other without a gap.
        EXPECT_EQ(p->NumProjet(), avant->NumProjet() + 1 + k) << i;
        EXPECT_EQ(p->DossierParent(), i % 13) << i;
        EXPECT_DOUBLE_EQ(p->DateCreation(), 45000.0 + i) << i;
        EXPECT_DOUBLE_EQ(p->DateModification(), 46000.0 + i) << i;
        if (i % 50 == 49) {
            EXPECT_TRUE(IsGuidValide(p->GUID())) << i;
        } else {
            EXPECT_EQ(p->GUID(), guid(i)) << i;
        }
    }
}
