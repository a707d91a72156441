// A settings file that does not read loses no project: the summaries before the damage are kept and
// every project file of the data folder that no summary names is listed again, in its folder.
#include "model/RecuperationProjets.h"
#include "model/TDataModuleQuilmo.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "platform/FileRoutines.h"
#include "platform/XmlDocument.h"

#include "common/QStringLisible.h"
#include "common/TestEnv.h"
#include "test_SessionEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <map>

namespace {

// Each identifier has 32 characters, the length added below to find where it ends. Each repeats
// its own digit, so a search for one cannot stop inside another.
const QString G1 = QStringLiteral("11111111111111111111111111111111");
const QString G2 = QStringLiteral("22222222222222222222222222222222");
const QString G3 = QStringLiteral("33333333333333333333333333333333");

// One project element of the settings file. The identifier comes last, so a cut before its end
// leaves a summary that cannot be tied to a file. Dates use a decimal comma: 45001,25 must read
// back as 45001.25.
QByteArray Resume(const QString& nom, int dossier, const QString& guid)
{
    return "\t\t<projet>\n\t\t\t<nomprojet>" + nom.toUtf8() + "</nomprojet>\n\t\t\t<dossierparent>" +
           QByteArray::number(dossier) +
           "</dossierparent>\n\t\t\t<datecreation>45000,5</datecreation>\n"
           "\t\t\t<datemodification>45001,25</datemodification>\n\t\t\t<visuel></visuel>\n\t\t\t<guid>" +
           guid.toLatin1() + "</guid>\n\t\t</projet>\n";
}

// A settings file with three summaries and settings that are not the defaults.
QByteArray SessionEntiere()
{
    // The sort type 0 and length unit 2 differ from the defaults, 1 and 1, so a test can tell
    // whether these settings were taken over.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quilmo_2>\n\t<version>5</version>\n"
           "\t<typedetri>0</typedetri>\n\t<unitelong>2</unitelong>\n\t<projets>\n" +
           Resume(QStringLiteral("Gare"), 3, G1) + Resume(QStringLiteral("Halle"), 0, G2) +
           Resume(QStringLiteral("Lycée"), 7, G3) + "\t</projets>\n</quilmo_2>\n";
}

// The head of a project file as SaveXmlProjet writes it, then `suite` (the rest of the file).
QByteArray FichierProjet(const QString& nom, int dossier, const QByteArray& suite = "<batiments/>")
{
    // The identifier written inside is the same for every file and matches none of the file names,
    // which shows that a project is identified by its file's name. A caller can pass a broken
    // `suite` to damage the file after its summary.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<projetquilmo_2>\n  <versionQuilmoProjet>3.0.0.1</versionQuilmoProjet>\n"
           "  <nomprojet>" + nom.toUtf8() + "</nomprojet>\n  <dossierparent>" + QByteArray::number(dossier) +
           "</dossierparent>\n  <datecreation>45100,5</datecreation>\n  <datemodification>45200,75</datemodification>\n"
           "  <adresse>rue</adresse>\n  <visuel>QUJD</visuel>\n  <guid>FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF</guid>\n" +
           suite + "\n</projetquilmo_2>\n";
}

QString Donnees(const QString& nom)
{
    // The name is joined directly, so the folder path must end with a separator. The tests that
    // write here hold a TempHome meanwhile.
    return GetCheminDonneesUtilisateur(QString()) + nom;
}

// "nom|folder" of each summary, by identifier.
std::map<QString, QString> Liste(const TSession& s)
{
    std::map<QString, QString> l;
    // A repeated identifier would overwrite its entry, so this map cannot show duplicates; the
    // tests check the counts separately.
    for (const TProjet* p : s.ListeProjets())
        l[p->GUID()] = p->NomProjet() + QLatin1Char('|') + QString::number(p->DossierParent());
    return l;
}

} // namespace

TEST(RecuperationProjets, SummariesBeforeTheDamageAreKeptWhereverTheFileIsCut)
{
    const QByteArray entier = SessionEntiere();
    // A summary is whole once the last digit of its identifier is there.
    std::vector<qsizetype> finsGuid;
    // The offset just past the last digit: an identifier starting at 400 ends at 432, and
    // left(432) is the shortest cut that holds all of it.
    for (const QString& g : {G1, G2, G3})
        finsGuid.push_back(entier.indexOf(g.toLatin1()) + 32);
    // Every byte offset is tried, from the empty file to the whole one, including the one between
    // the two bytes of the accented letter in the third name.
    for (qsizetype coupe = 0; coupe <= entier.size(); ++coupe) {
        // A new session for each cut, so that summaries from the previous one do not add up.
        TSession s;
        const int repris = RecupereResumes(s, entier.left(coupe));
        int attendus = 0;
        for (qsizetype fin : finsGuid)
            attendus += fin <= coupe ? 1 : 0;
        // An assertion rather than an expectation, so the first wrong cut ends the test instead of
        // repeating the failure for the following ones.
        ASSERT_EQ(repris, attendus) << "cut at " << coupe;
        ASSERT_EQ(s.ListeProjets().Count(), attendus) << "cut at " << coupe;
        if (attendus >= 1) {
            // The file's order is kept, so the first project is the first summary whatever the
            // cut.
            const TProjet* p = s.ListeProjets()[0];
            EXPECT_EQ(p->GUID(), G1);
            EXPECT_EQ(p->NomProjet(), QStringLiteral("Gare"));
            EXPECT_EQ(p->DossierParent(), 3);
            EXPECT_DOUBLE_EQ(p->DateModification(), 45001.25);
        }
        if (attendus == 3) {
            EXPECT_EQ(s.ListeProjets()[2]->NomProjet(), QString::fromUtf8("Lycée"));
        }
        // The settings stay the defaults: a half-read file is not trusted for them.
        EXPECT_EQ(s.TypeDeTri(), 1) << "cut at " << coupe;
        // This holds for the uncut file too: RecupereResumes takes the summaries and leaves the
        // settings alone.
        EXPECT_EQ(s.UniteLongueur(), 1) << "cut at " << coupe;
    }
}

TEST(RecuperationProjets, ProjectFilesNoSummaryNamesAreListedInTheirFolder)
{
    TempHome home;
    // Folders 5 (first, depth first) and 3 below it.
    const QByteArray repertoires =
        "<directories><dir_spe nom=\"P\" index=\"5\"><dir nom=\"E\" index=\"3\"/></dir_spe><dir nom=\"Z\" index=\"8\"/></directories>";
    // The tree holds folders 5, 3 and 8 but no 9, so the project that asks for 9 goes to the first
    // one, 5.
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadFromData(repertoires));

    struct Cas
    {
        const char* quoi;
        QString fichier;
        QByteArray contenu;
        QString attendu; // "name|folder"; empty: not listed
    };
    // 20,971,520 characters, meant to exceed the bound on a name.
    const QString a40(20 * 1024 * 1024, QLatin1Char('a'));
    // Each entity repeats the one before ten times: a is 10 characters, b 100, and so on up to h
    // with 100,000,000, from a file of less than a kilobyte. The reading must give up on it
    // without listing the project.
    const QByteArray rires = "<?xml version=\"1.0\"?><!DOCTYPE p [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                             "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
                             "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">"
                             "<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\"><!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">]>"
                             "<projetquilmo_2><nomprojet>&h;</nomprojet></projetquilmo_2>";
    // The rows fall into three groups: files with a readable name, which are listed even when
    // damaged further on; files whose content gives no usable name; and files whose own name is
    // not 32 hexadecimal digits followed by .xml. The PNG row passes its length, 11, because its
    // bytes include zeros that would otherwise end the string.
    const Cas cas[] = {
        {"its folder exists", "A0000000000000000000000000000000.xml", FichierProjet("Ecole", 3), "Ecole|3"},
        {"its folder is gone: the first folder", "B0000000000000000000000000000000.xml", FichierProjet("Gymnase", 9), "Gymnase|5"},
        {"no folder number: the first folder", "C0000000000000000000000000000000.xml",
         "<projetquilmo_2><nomprojet>Sans dossier</nomprojet></projetquilmo_2>", "Sans dossier|5"},
        {"lower-case identifier", "d0000000000000000000000000000000.xml", FichierProjet("Minuscules", 8), "Minuscules|8"},
        {"damaged after its summary", "E0000000000000000000000000000000.xml",
         FichierProjet("Abime", 3, "<batiments><projet><nombatiment>x</nom"), "Abime|3"},
        {"the file ends inside its summary", "F0000000000000000000000000000000.xml",
         "<projetquilmo_2><nomprojet>Coupe</nomprojet><dossierparent>3</dossierparent><datecre", "Coupe|3"},
        {"another root", "A1000000000000000000000000000000.xml", "<quilmo_2><nomprojet>x</nomprojet></quilmo_2>", ""},
        {"not XML", "A2000000000000000000000000000000.xml", QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11), ""},
        {"empty", "A3000000000000000000000000000000.xml", "", ""},
        {"cut inside its name", "A4000000000000000000000000000000.xml", "<projetquilmo_2><nomprojet>Demi", ""},
        {"markup inside its name", "A5000000000000000000000000000000.xml",
         "<projetquilmo_2><nomprojet><b>x</b></nomprojet></projetquilmo_2>", ""},
        {"a name longer than the bound", "A6000000000000000000000000000000.xml",
         "<projetquilmo_2><nomprojet>" + a40.toLatin1() + "</nomprojet></projetquilmo_2>", ""},
        {"entities expanding without end", "A7000000000000000000000000000000.xml", rires, ""},
        {"not an identifier", "A800000000000000000000000000000.xml", FichierProjet("Court", 3), ""},
        {"not an identifier", "G9000000000000000000000000000000.xml", FichierProjet("Pas hexa", 3), ""},
        {"not a project name", "notes.xml", FichierProjet("Notes", 3), ""},
        {"another extension", "A9000000000000000000000000000000.qm3d", FichierProjet("Echange", 3), ""},
    };
    // All the files are written before the single scan below, so one bad file must not stop the
    // others from being listed.
    for (const Cas& c : cas)
        WriteAll(Donnees(c.fichier), c.contenu);
    // A folder named as a project file is no file.
    ASSERT_TRUE(QDir().mkpath(Donnees("AA000000000000000000000000000000.xml")));
    // Listed already: its summary wins over its file.
    const QString connu = QStringLiteral("AB000000000000000000000000000000");
    // The file carries another name and folder than the summary, so the result shows which of the
    // two was used.
    WriteAll(Donnees(connu + ".xml"), FichierProjet("Nom du fichier", 8));

    TSession s;
    XmlDocument session;
    ASSERT_TRUE(session.LoadFromData("<quilmo_2><projets>" + Resume(QStringLiteral("Nom du resume"), 3, connu) +
                                     "</projets></quilmo_2>"));
    // The summaries must be in the session before the scan, which compares the files with them.
    s.ReadXml(session.FindRoot("quilmo_2"));
    ASSERT_EQ(s.ListeProjets().Count(), 1);

    std::map<QString, QString> attendu{{connu, QStringLiteral("Nom du resume|3")}};
    int nouveaux = 0;
    for (const Cas& c : cas)
        if (!c.attendu.isEmpty()) {
            // The first 32 characters of the file name are the identifier, in the case it was
            // written: the lower-case one stays lower-case.
            attendu[c.fichier.left(32)] = c.attendu;
            ++nouveaux;
        }
    // The return value counts the projects added, 6 here, and leaves out the one already listed.
    EXPECT_EQ(AjouteFichiersProjetsNonListes(s, doc.FindRoot("directories")), nouveaux);
    EXPECT_EQ(Liste(s), attendu);
    // Each summary as the file holds it, its identifier the file's name (not the one inside).
    for (const TProjet* q : s.ListeProjets())
        if (q->GUID() == QStringLiteral("A0000000000000000000000000000000")) {
            // The comma of the file, 45100,5, is read as a decimal separator.
            EXPECT_DOUBLE_EQ(q->DateCreation(), 45100.5);
            EXPECT_DOUBLE_EQ(q->DateModification(), 45200.75);
            EXPECT_EQ(q->Visuel(), QByteArray("QUJD"));
        }
    // Numbers follow on without a repeat.
    QSet<int> numeros;
    // A set drops repeats, so its size equals the number of projects only if each number is used
    // once.
    for (const TProjet* q : s.ListeProjets())
        numeros.insert(q->NumProjet());
    EXPECT_EQ(numeros.size(), s.ListeProjets().Count());

    // Without a folder tree the projects go to folder 0, which the browser's first folder takes.
    TSession sansArbre;
    // A null node stands for a missing folder tree.
    AjouteFichiersProjetsNonListes(sansArbre, pugi::xml_node());
    // One more than before: this session has no summary for the known project, so its file is
    // listed as well, making 7.
    EXPECT_EQ(sansArbre.ListeProjets().Count(), nouveaux + 1);
    for (const TProjet* q : sansArbre.ListeProjets())
        EXPECT_EQ(q->DossierParent(), 0) << q->NomProjet().toStdString();
}

TEST(RecuperationProjets, OnlyTheSummaryAtTheHeadIsRead)
{
    TempHome home;
    struct Cas
    {
        const char* quoi;
        QByteArray contenu;
        QString nom;
        QByteArray visuel;
    };
    // Q is a valid base64 character, so it is the length that gets the picture dropped, not its
    // content.
    const QByteArray grand(20 * 1024 * 1024, 'Q');
    const Cas cas[] = {
        // A second name after the summary is never reached: the reading stops at the identifier.
        {"stops after the summary", FichierProjet("Premier", 1, "<nomprojet>Second</nomprojet>"), "Premier", "QUJD"},
        {"stops at the first other element", "<projetquilmo_2><nomprojet>Tete</nomprojet><batiments/><nomprojet>Queue</nomprojet></projetquilmo_2>",
         "Tete", ""},
        // A picture larger than the bound is left for the opening of the project, the name kept.
        {"a picture beyond the bound", "<projetquilmo_2><nomprojet>Photo</nomprojet><visuel>" + grand + "</visuel></projetquilmo_2>",
         "Photo", ""},
    };
    for (const Cas& c : cas) {
        const QString chemin = Donnees(G1 + ".xml");
        // Each row overwrites the same file, so nothing is left over from the row before.
        WriteAll(chemin, c.contenu);
        TProjet p;
        // Success depends on the name: the row with the oversized picture still returns true, with
        // an empty picture.
        ASSERT_TRUE(ResumeFichierProjet(chemin, p)) << c.quoi;
        EXPECT_EQ(p.NomProjet(), c.nom) << c.quoi;
        EXPECT_EQ(p.Visuel(), c.visuel) << c.quoi;
        // The first row has another identifier inside the file, and the other two have none; the
        // file's name decides in all three.
        EXPECT_EQ(p.GUID(), G1) << c.quoi;
    }
    TProjet p;
    // A file that does not exist gives false, which the caller has to check before using the
    // project.
    EXPECT_FALSE(ResumeFichierProjet(Donnees(QStringLiteral("absent.xml")), p));
}

TEST(RecuperationProjets, AProjectWrittenByTheProgramReadsBackAsItsSummary)
{
    TempHome home;
    ScopedSession env;
    auto* p = new TProjet(env.Session());
    env.Session()->ListeProjets().Add(p);
    // Quotes, the ampersand and angle brackets have to be escaped in XML, and the accented letter
    // takes two bytes in UTF-8.
    p->SetNomProjet(QString::fromUtf8("Ecole \"Jean\" & <fils> é"));
    p->SetDossierParent(4);
    // Nine decimals test how precisely dates are written: kept to eight, this would become
    // 45123.12345679, off by about 1e-9 and beyond the tolerance of 1e-10 below.
    p->SetDateCreation(45123.123456789);
    p->SetDateModification(45987.5);
    // Width and height differ, so swapping them would be noticed.
    p->SetVisuel(VisuelUni(5, 4));
    TDataModuleQuilmo dm;
    ASSERT_TRUE(dm.SaveXmlProjet(p)) << dm.Erreurs().join('\n').toStdString();
    TProjet relu;
    // ResumeFichierProjet takes the identifier from the path, so the path has to come from
    // CheminFichierProjet for the identifiers to agree below.
    ASSERT_TRUE(ResumeFichierProjet(CheminFichierProjet(p), relu));
    EXPECT_EQ(relu.NomProjet(), p->NomProjet());
    EXPECT_EQ(relu.DossierParent(), 4);
    EXPECT_NEAR(relu.DateCreation(), p->DateCreation(), 1e-10);
    EXPECT_NEAR(relu.DateModification(), p->DateModification(), 1e-10);
    EXPECT_EQ(Base64VersBitmap(relu.Visuel()).size(), QSize(5, 4));
    EXPECT_EQ(relu.GUID(), p->GUID());
}

TEST(RecuperationProjets, OneIdentifierInBothCasesKeepsTheSummaryWhoseFileExists)
{
    // The identifier needs letters, since one made only of digits would be the same in both cases.
    const QString haut = QStringLiteral("ABCDEF0123456789ABCDEF0123456789");
    const QString bas = haut.toLower();
    // Two unrelated projects, placed before and between the two spellings, to show that their
    // position and number are not disturbed.
    const QString autre1 = QStringLiteral("11111111111111111111111111111111");
    const QString autre2 = QStringLiteral("22222222222222222222222222222222");
    struct Cas
    {
        const char* quoi;
        bool hautDAbord; // the upper-case summary comes first
        bool fichierHaut;
        bool fichierBas;
        bool hautGarde; // which identifier stays listed
    };
    // The first summary wins unless only the second one's file exists. With the upper-case one
    // first and only the lower-case file present, the lower-case one stays.
    const Cas cas[] = {
        {"upper first, no file", true, false, false, true},
        {"upper first, its file", true, true, false, true},
        {"upper first, the lower one's file", true, false, true, false},
        {"upper first, both files", true, true, true, true},
        {"lower first, no file", false, false, false, false},
        {"lower first, the upper one's file", false, true, false, true},
        {"lower first, its file", false, false, true, false},
        {"lower first, both files", false, true, true, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        // A new home for each row, because a file left from the row before would change which
        // summary is kept.
        TempHome home;
        if (c.fichierHaut)
            WriteAll(Donnees(haut + ".xml"), FichierProjet(QStringLiteral("Fichier haut"), 1));
        if (c.fichierBas)
            WriteAll(Donnees(bas + ".xml"), FichierProjet(QStringLiteral("Fichier bas"), 1));
        const QString premier = c.hautDAbord ? haut : bas;
        const QString second = c.hautDAbord ? bas : haut;
        const QString garde = c.hautGarde ? haut : bas;
        // The summaries are named by position, not by case, so the name shows which of the two was
        // really kept.
        const QString nomGarde = garde == premier ? QStringLiteral("Premier") : QStringLiteral("Second");
        const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quilmo_2>\n\t<projets>\n" +
                               Resume(QStringLiteral("Autre 1"), 0, autre1) + Resume(QStringLiteral("Premier"), 2, premier) +
                               Resume(QStringLiteral("Autre 2"), 0, autre2) + Resume(QStringLiteral("Second"), 4, second) +
                               "\t</projets>\n</quilmo_2>\n";
        // As the settings file reads, and as the summaries of a damaged one are taken back.
        for (const bool abime : {false, true}) {
            SCOPED_TRACE(abime ? "damaged settings file" : "settings file");
            TSession s;
            if (abime) {
                // The cut falls after all four summaries, yet 3 are counted, since the two
                // spellings are one project.
                EXPECT_EQ(RecupereResumes(s, xml.left(xml.lastIndexOf("</projets>"))), 3);
            } else {
                XmlDocument doc;
                ASSERT_TRUE(doc.LoadFromData(xml));
                s.ReadXml(doc.FindRoot("quilmo_2"));
            }
            ASSERT_EQ(s.ListeProjets().Count(), 3);
            // The summary kept takes the first one's place and keeps its identifier as written.
            EXPECT_EQ(s.ListeProjets()[0]->GUID(), autre1);
            // Index 1 is the place of the first spelling. When the second one is kept, it moves up
            // here from the end.
            EXPECT_EQ(s.ListeProjets()[1]->GUID(), garde);
            EXPECT_EQ(s.ListeProjets()[1]->NomProjet(), nomGarde);
            EXPECT_EQ(s.ListeProjets()[2]->GUID(), autre2);
            // Replacing a summary must not leave two projects sharing a number.
            EXPECT_NE(s.ListeProjets()[1]->NumProjet(), s.ListeProjets()[0]->NumProjet());
            EXPECT_NE(s.ListeProjets()[1]->NumProjet(), s.ListeProjets()[2]->NumProjet());
        }
    }

    // The files no summary names exactly, taken back after a damaged settings file: the project
    // is listed once, by the identifier of a file that exists.
    for (const Cas& c : cas) {
        // The same rows serve again, but with a single summary, so the other spelling can come
        // only from a file.
        SCOPED_TRACE(c.quoi);
        TempHome home;
        if (c.fichierHaut)
            WriteAll(Donnees(haut + ".xml"), FichierProjet(QStringLiteral("Fichier haut"), 1));
        if (c.fichierBas)
            WriteAll(Donnees(bas + ".xml"), FichierProjet(QStringLiteral("Fichier bas"), 1));
        // The summary read before the damage names the project in the case of the row's first one.
        const QString resume = c.hautDAbord ? haut : bas;
        TSession s;
        XmlDocument doc;
        // The summary is named Resume, unlike the names inside the files, so the name tells where
        // the listed project came from.
        ASSERT_TRUE(doc.LoadFromData("<quilmo_2><projets>" + Resume(QStringLiteral("Resume"), 1, resume) +
                                     "</projets></quilmo_2>"));
        s.ReadXml(doc.FindRoot("quilmo_2"));
        // The folder does not matter here, so no tree is given.
        AjouteFichiersProjetsNonListes(s, pugi::xml_node());
        ASSERT_EQ(s.ListeProjets().Count(), 1);
        // The row's two file flags are turned into the summary's own file and the other spelling's
        // file, since the summary takes either case.
        const bool fichierDuResume = c.hautDAbord ? c.fichierHaut : c.fichierBas;
        const bool fichierDeLAutre = c.hautDAbord ? c.fichierBas : c.fichierHaut;
        // The summary stays unless only the other case names a file; that file's head then lists it.
        const bool resumeGarde = fichierDuResume || !fichierDeLAutre;
        const QString autreCas = c.hautDAbord ? bas : haut;
        // With the upper-case summary and only the lower-case file, the identifier becomes the
        // lower-case one.
        EXPECT_EQ(s.ListeProjets()[0]->GUID(), resumeGarde ? resume : autreCas);
        // When the other spelling takes over, the name has to come from its file as well, not from
        // the old summary.
        EXPECT_EQ(s.ListeProjets()[0]->NomProjet(),
                  resumeGarde ? QStringLiteral("Resume")
                              : (autreCas == haut ? QStringLiteral("Fichier haut") : QStringLiteral("Fichier bas")));
    }
}
