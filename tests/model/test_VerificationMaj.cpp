// The update check's decisions without the network: the descriptor, the version order, the
// installer's name, the status text, and where the services are configured.
#include "common/TestEnv.h"
#include "model/MessagesTraduits.h"
#include "model/ServicesConfig.h"
#include "model/VerificationMaj.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

TEST(VerificationMaj, VersionsCompareAsNumbersPartByPart)
{
    struct Cas
    {
        const char* local;
        const char* serveur;
        bool aJour;
    };
    const Cas cas[] = {
        {"3.3.1.1", "3.3.1.10", false},
        {"3.3.1.1", "3.3.1.1", true},
        {"3.3.1.1", "3.3.1", true}, // the missing part counts -1
        {"3.3.1.1", "3.3.2.0", false},
        {"3.3.1.1", "3.2.9.9", true},
        {"3.3.1.1", "3.3.1.10000", false}, // five digits are still a larger number
        {"3.10.0.0", "3.9.9.9", true},     // not a text comparison
        {"3.9.0.0", "3.10.0.0", false},
        {"1.0.0.1", "", true},
        {"1.0.0.1", "x.y", true}, // parts that are no number read 0
    };
    for (const Cas& c : cas)
        EXPECT_EQ(EstVersionAJour(QString::fromUtf8(c.local), QString::fromUtf8(c.serveur)), c.aJour)
            << c.local << " vs " << c.serveur;
}

TEST(VerificationMaj, TheDescriptorGivesTheProductEntryOrFails)
{
    const QByteArray bon =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><debut><LOGICIELS>"
        "<AUTRE><version>9.9.9.9</version></AUTRE>"
        "<QUILMO3D><nom_logiciel>Quilmo 3D</nom_logiciel><version> 3.4.0.2 </version>"
        "<mis_a_jour>12/12/2026</mis_a_jour><nom_fichier_a_telecharger>Setup_Quilmo.exe</nom_fichier_a_telecharger>"
        "</QUILMO3D></LOGICIELS></debut>";
    TDescripteurMaj d;
    ASSERT_TRUE(LectureXmlMaj(bon, d));
    EXPECT_EQ(d.FNomLogiciel, "Quilmo 3D");
    EXPECT_EQ(d.FVersion, "3.4.0.2");
    EXPECT_EQ(d.FDate, "12/12/2026");
    EXPECT_EQ(d.FNomTelechargement, "Setup_Quilmo.exe");

    // Latin-1 as declared, and a missing child: an empty text.
    TDescripteurMaj l;
    // The literal is cut after \xE9 because a hex escape swallows the hex digits that follow it,
    // and the "ce" of "cembre" would join it. That byte alone is not valid UTF-8, so the date can
    // match only if the declared encoding is honoured.
    ASSERT_TRUE(LectureXmlMaj("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><debut><LOGICIELS><QUILMO3D>"
                              "<mis_a_jour>d\xE9""cembre</mis_a_jour></QUILMO3D></LOGICIELS></debut>",
                              l));
    EXPECT_EQ(l.FDate, QString::fromUtf8("décembre"));
    EXPECT_TRUE(l.FVersion.isEmpty());

    // In order: empty input, no product entry, an entry outside LOGICIELS, a tag closed out of
    // order, another document altogether, and a good descriptor made too long. Trailing blanks are
    // legal XML, so the last one can fail on its length alone.
    const QByteArray refuses[] = {
        "",
        "<debut><LOGICIELS><AUTRE/></LOGICIELS></debut>",
        "<debut><QUILMO3D><version>1</version></QUILMO3D></debut>",
        "<debut><LOGICIELS><QUILMO3D><version>1</version></LOGICIELS></debut>",
        "<html>404</html>",
        bon + QByteArray(TailleMaxDescripteurMaj, ' '),
    };
    for (const QByteArray& r : refuses) {
        TDescripteurMaj x;
        // Cutting the input to 60 bytes keeps the padded descriptor from flooding the failure
        // message.
        EXPECT_FALSE(LectureXmlMaj(r, x)) << r.left(60).toStdString();
    }
}

TEST(VerificationMaj, TheInstallerNameIsOnePathSegment)
{
    // Both separators are refused whatever the platform, as are the two names that mean a folder.
    // A blank inside a name is fine, but a name made of nothing else is not.
    const std::pair<const char*, bool> cas[] = {
        {"Setup_Quilmo.exe", true}, {"setup 3.4.exe", true}, {"", false},         {"  ", false},
        {"../setup.exe", false},    {"a/b.exe", false},       {"a\\b.exe", false}, {"..", false},
        {".", false},
    };
    for (const auto& [nom, valide] : cas)
        EXPECT_EQ(NomTelechargementValide(QString::fromUtf8(nom)), valide) << nom;
}

TEST(VerificationMaj, StatusTextOfTheLastCheck)
{
    // The texts are shared statics that no test here puts back, so a test that compares them sets
    // its own first. The result then depends neither on the chosen language nor on the order of
    // the tests.
    MessagesTraduits::lb_verificationalinstant = "à l'instant";
    MessagesTraduits::lb_verificationilyaxminutes = "il y a %d minutes";
    const QDateTime t0(QDate(2026, 12, 12), QTime(10, 0));
    // A null time means that no check has succeeded yet. The function then returns no text at all
    // instead of an empty one, which the caller can tell apart.
    EXPECT_FALSE(TexteDerniereVerification(QDateTime(), t0).has_value());
    // Minutes are cut, not rounded, and the count starts at two: 119 s is still "à l'instant" and
    // 120 s gives 2. Nothing turns into hours: 3665 s / 60 = 61 whole minutes.
    const std::pair<int, const char*> cas[] = {
        {0, "à l'instant"}, {119, "à l'instant"}, {120, "il y a 2 minutes"}, {61 * 60 + 5, "il y a 61 minutes"}};
    for (const auto& [s, texte] : cas)
        EXPECT_EQ(TexteDerniereVerification(t0, t0.addSecs(s)), QString::fromUtf8(texte)) << s;
}

TEST(ServicesConfig, TheFileGivesHostsAndCredentialsKeptWhole)
{
    // One input mixes what a hand-edited file may hold: a byte order mark, CRLF and LF line ends,
    // both comment signs, a capital in a section name and an unknown key. The password is split at
    // its first '=' only, and its ';' starts no comment, so "a=b,c;d" survives whole.
    const ServicesConfig c = ParseServicesConfig("\xEF\xBB\xBF# services\r\n[mise-a-jour]\r\nurl = https://maj.example/q3d\r\n"
                                                 "[Mail]\nurl=https://mail.example/\nutilisateur=quilmo\n"
                                                 "motdepasse=a=b,c;d\n; fin\nautre=1\n");
    EXPECT_EQ(c.updateBase, QUrl("https://maj.example/q3d"));
    EXPECT_EQ(c.mailBase, QUrl("https://mail.example/"));
    EXPECT_EQ(c.mailUser, "quilmo");
    EXPECT_EQ(c.mailPassword, "a=b,c;d");
    // The base has no final slash. Plain relative resolution of a URL would then replace "q3d"
    // with the new path, so this checks that the folder is kept and the slash added.
    EXPECT_EQ(ServiceUrl(c.updateBase, "logiciel/live.xml"), QUrl("https://maj.example/q3d/logiciel/live.xml"));
    EXPECT_TRUE(ServiceUrl(QUrl(), "logiciel/live.xml").isEmpty());
}

TEST(ServicesConfig, TheEnvironmentNamesAnotherFileAndNoFileMeansNotConfigured)
{
    QTemporaryDir d;
    const QString donnees = d.path() + "/";
    // This folder is empty and the variable is not set yet. An absent file must leave both the
    // address and the error empty, which is how "not configured" differs from a file that was
    // refused.
    EXPECT_TRUE(ReadServicesConfig(donnees).updateBase.isEmpty());
    EXPECT_TRUE(ReadServicesConfig(donnees).error.isEmpty());

    QFile f(d.path() + "/autre.ini");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[mise-a-jour]\nurl=http://127.0.0.1:9/\n");
    f.close();
    // A new file takes its mode from the umask, often 0644, which the reader refuses because the
    // group and others can read it. The mode is therefore set by hand.
    ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // The data folder still holds no services.ini, so the address read next can come only from the
    // file the variable names.
    ScopedEnv env("QUILMO3D_SERVICES", f.fileName().toUtf8());
    const ServicesConfig c = ReadServicesConfig(donnees);
    EXPECT_EQ(c.updateBase, QUrl("http://127.0.0.1:9/"));
    EXPECT_EQ(c.source, f.fileName());
}

// The file holds a password: only its owner may read it, and nothing at that path may stop the
// program or pass for "not configured".
TEST(ServicesConfig, AFileOthersCanReachOrThatIsNoPlainSmallFileIsRefusedWithItsReason)
{
    MessagesTraduits::lb_servicesillisible = "illisible %s : %s";
    MessagesTraduits::lb_servicesaccessibles = "ouvert %s ; chmod 600 %s";
    MessagesTraduits::lb_servicespasunfichier = "pas un fichier";
    MessagesTraduits::lb_servicestropgrand = "plus de %d Kio";
    const QByteArray contenu = "[mise-a-jour]\nurl=https://maj.example/\n";
    struct Cas
    {
        const char* nom;
        QFileDevice::Permissions droits;
        qsizetype remplissage; // comment bytes after the settings
        // A fragment expected in the error; the empty string means that the file must be read
        // without one.
        const char* erreur;    // "" read
    };
    using P = QFileDevice;
    const QFileDevice::Permissions proprietaire = P::ReadOwner | P::WriteOwner;
    // One right given to the group or to others is enough for a refusal, even write without read
    // as in 0602. The oversized file keeps owner-only rights, so its size is the sole reason left
    // to refuse it.
    const Cas cas[] = {
        {"0600", proprietaire, 0, ""},
        {"0400", P::ReadOwner, 0, ""},
        {"0644", proprietaire | P::ReadGroup | P::ReadOther, 0, "ouvert"},
        {"0666", proprietaire | P::ReadGroup | P::WriteGroup | P::ReadOther | P::WriteOther, 0, "ouvert"},
        {"0640", proprietaire | P::ReadGroup, 0, "ouvert"},
        {"0602", proprietaire | P::WriteOther, 0, "ouvert"},
        {"too large", proprietaire, 100 * 1024, "plus de 64 Kio"},
    };
    for (const Cas& c : cas) {
        QTemporaryDir d;
        const QString chemin = d.path() + "/services.ini";
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The '#' turns the padding into a comment line, so the settings stay the same in each row
        // and only the size changes: 100 KiB of padding against the 64 KiB named in the message.
        f.write(contenu + "#" + QByteArray(c.remplissage, 'x') + "\n");
        f.close();
        // Set after the file is written and closed, so that the mode is exact whatever the umask,
        // and so that 0400 does not get in the way of writing.
        ASSERT_TRUE(f.setPermissions(c.droits));
        const ServicesConfig lu = ReadServicesConfig(d.path() + "/");
        if (*c.erreur == '\0') {
            EXPECT_EQ(lu.updateBase, QUrl("https://maj.example/")) << c.nom;
            EXPECT_TRUE(lu.error.isEmpty()) << c.nom << ": " << lu.error.toStdString();
            continue;
        }
        // The content is valid in the refused rows too, so an empty address shows that nothing was
        // taken from a file that failed its checks.
        EXPECT_TRUE(lu.updateBase.isEmpty()) << c.nom;
        EXPECT_TRUE(lu.error.contains(QString::fromUtf8(c.erreur))) << c.nom << ": " << lu.error.toStdString();
        EXPECT_TRUE(lu.error.contains(chemin)) << c.nom << ": " << lu.error.toStdString();
        // The refusal for open rights must also give the command that cures it, with the real path
        // filled in.
        if (QString::fromUtf8(c.erreur) == "ouvert") {
            EXPECT_TRUE(lu.error.contains("chmod 600 " + chemin)) << lu.error.toStdString();
        }
    }

    // A folder at that path.
    QTemporaryDir d;
    ASSERT_TRUE(QDir(d.path()).mkdir("services.ini"));
    const ServicesConfig dossier = ReadServicesConfig(d.path() + "/");
    EXPECT_TRUE(dossier.error.contains("pas un fichier")) << dossier.error.toStdString();
}

// A link at that path is followed; one whose file is gone is something put there, told with where it
// leads, never taken for "not configured".
TEST(ServicesConfig, ALinkIsFollowedAndADanglingOneIsRefusedWithWhereItLeads)
{
    MessagesTraduits::lb_servicesillisible = "illisible %s : %s";
    MessagesTraduits::lb_serviceslienmort = "lien vers %s, absent";
    QTemporaryDir d;
    const QString bon = d.path() + "/bon.ini";
    {
        QFile f(bon);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[mise-a-jour]\nurl=https://maj.example/\n");
        f.close();
        ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }
    // The file parti.ini is never created, so relais.ini dangles on purpose. A symbolic link may
    // be made to a target that does not exist.
    ASSERT_TRUE(QFile::link(d.path() + "/parti.ini", d.path() + "/relais.ini"));
    // The link's target and the missing file differ in the last row: services.ini points to
    // relais.ini, but the message must name parti.ini, the end of the chain. In the second row
    // even the folder "ailleurs" is missing.
    const struct
    {
        const char* nom;
        QString cible;   // of the link at services.ini
        QString absent;  // the missing file it leads to; "" when it is read
    } cas[] = {
        {"to a good file", bon, ""},
        {"to a missing file", d.path() + "/ailleurs/services.ini", d.path() + "/ailleurs/services.ini"},
        {"through another link", d.path() + "/relais.ini", d.path() + "/parti.ini"},
    };
    for (const auto& c : cas) {
        QTemporaryDir donnees;
        const QString chemin = donnees.path() + "/services.ini";
        ASSERT_TRUE(QFile::link(c.cible, chemin)) << c.nom;
        const ServicesConfig lu = ReadServicesConfig(donnees.path() + "/");
        if (c.absent.isEmpty()) {
            EXPECT_EQ(lu.updateBase, QUrl("https://maj.example/")) << c.nom;
            EXPECT_TRUE(lu.error.isEmpty()) << c.nom << ": " << lu.error.toStdString();
            continue;
        }
        EXPECT_TRUE(lu.updateBase.isEmpty()) << c.nom;
        // The whole text is compared because one message is nested in another: the first %s takes
        // the path of the link, and the second takes the dead-link text with its own path already
        // filled in.
        EXPECT_EQ(lu.error, "illisible " + chemin + " : lien vers " + c.absent + ", absent") << c.nom;
        // the file QUILMO3D_SERVICES names is told so too
        ScopedEnv env("QUILMO3D_SERVICES", chemin.toUtf8());
        // With an empty data folder, the path can come only from the variable, and the error must
        // be the same word for word.
        EXPECT_EQ(ReadServicesConfig(QString()).error, lu.error) << c.nom;
    }
}

TEST(ServicesConfig, ANamedPipeIsRefusedWithoutWaitingForAWriter)
{
    MessagesTraduits::lb_servicesillisible = "illisible %s : %s";
    MessagesTraduits::lb_servicespasunfichier = "pas un fichier";
    QTemporaryDir d;
    const QString chemin = d.path() + "/services.ini";
    // Owner-only rights keep the permission check from refusing the pipe first, so the error must
    // come from the kind of file.
    ASSERT_EQ(mkfifo(QFile::encodeName(chemin).constData(), 0600), 0);
    // Should the reader wait for a writer, one comes after 3 s so that the test ends all the same.
    std::atomic<bool> lu{false};
    // It polls 60 times at 50 ms, which makes 3 s, and stops early once the read has returned. The
    // flag is atomic because two threads share it.
    std::thread ecrivain([&chemin, &lu] {
        for (int i = 0; i < 60 && !lu; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // O_NONBLOCK keeps this thread from hanging in its turn: with no reader on the pipe, the
        // open fails at once. If the read is still waiting, the open releases it and the close
        // gives it an end of file.
        const int fd = ::open(QFile::encodeName(chemin).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    });
    QElapsedTimer chrono;
    chrono.start();
    const ServicesConfig c = ReadServicesConfig(d.path() + "/");
    // Taken before the join, which can add up to one 50 ms nap of the helper thread.
    const qint64 ms = chrono.elapsed();
    lu = true;
    // The thread holds references to chemin and lu, and destroying a joinable std::thread ends the
    // program. No ASSERT may therefore stand between its start and this join, since a failed one
    // returns at once.
    ecrivain.join();
    // A read that waited would be released at about 3000 ms, so 2500 separates the two outcomes
    // and still leaves room for a slow machine.
    EXPECT_LT(ms, 2500) << "the read waited for a writer";
    EXPECT_TRUE(c.error.contains("pas un fichier")) << c.error.toStdString();
    EXPECT_TRUE(c.updateBase.isEmpty());
}

TEST(VerificationMaj, OnlyDottedNumbersAreAVersion)
{
    // One to four parts made of digits alone are accepted, without sign, blank or empty part, and
    // ten nines are refused as too large. This check is stricter than EstVersionAJour, which reads
    // "beta" as 0 and would quietly call the program up to date.
    const std::pair<const char*, bool> cas[] = {
        {"3.4.0.2", true}, {"3", true},         {"3.3.1.10000", true}, {"beta", false},   {"", false},
        {"3.x", false},    {"3.4.0.2b", false}, {" 3.4", false},       {"3..4", false},   {"3.4.", false},
        {"-1.0", false},   {"1.2.3.4.5", false}, {"9999999999", false}, {"3.4 beta", false},
    };
    for (const auto& [version, lisible] : cas)
        EXPECT_EQ(VersionLisible(QString::fromUtf8(version)), lisible) << version;
}

TEST(VerificationMaj, TheInstallerGoesToAFolderOfOursUnderANameOfOurs)
{
    const QString donnees = QStringLiteral("/home/u/.local/share/Quilmo3D/");
    // The names try to climb out of the folder, to replace a settings file, or to hide behind a
    // double extension. The function only builds a path, so none of these folders needs to exist.
    const char* const noms[] = {"services.ini",  "session.xml", "../../.bashrc", "/etc/passwd",
                                "Setup_Q.exe",   "x.MSI",       "",              "a\\..\\b.exe",
                                "setup.exe.ini", "q.AppImage"};
    for (const char* nom : noms) {
        const QString chemin = CheminInstallateur(donnees, QString::fromUtf8(nom));
        EXPECT_TRUE(chemin.startsWith(donnees + "MiseAJour/setup.")) << nom << " -> " << chemin.toStdString();
        // "MiseAJour/" has 10 characters, so what is left is the file name alone, and a slash in
        // it would mean a further folder.
        EXPECT_FALSE(chemin.mid(donnees.size() + 10).contains('/')) << nom;
        EXPECT_FALSE(chemin.endsWith(".ini") || chemin.endsWith(".xml")) << nom;
    }
    // The kind of file the server sends keeps its extension when it is an installer's.
    EXPECT_EQ(CheminInstallateur(donnees, "Setup_Q.exe"), donnees + "MiseAJour/setup.exe");
    // The extension is compared without regard to case and written in lower case; nothing else of
    // the server's name survives.
    EXPECT_EQ(CheminInstallateur(donnees, "x.MSI"), donnees + "MiseAJour/setup.msi");
    EXPECT_EQ(CheminInstallateur(donnees, "q.AppImage"), donnees + "MiseAJour/setup.appimage");
}

TEST(VerificationMaj, AServerTextIsShownAsOneLineWithoutMarkup)
{
    EXPECT_EQ(TexteServeurAffichable("Quilmo 3D"), "Quilmo 3D");
    // Checks what must be gone, not what takes its place: no angle bracket that could be read as
    // markup, and no line break.
    const QString balise = TexteServeurAffichable("<img src=\"file:///etc/passwd\">\nQuilmo");
    EXPECT_FALSE(balise.contains('<'));
    EXPECT_FALSE(balise.contains('>'));
    EXPECT_FALSE(balise.contains('\n'));
    // The length is bounded too: 5000 characters come back as 121 at most.
    EXPECT_LE(TexteServeurAffichable(QString(5000, 'a')).size(), 121);
}

TEST(VerificationMaj, TheStatusSaysARunningCheckAFailureAndWhenTheLastCheckSucceeded)
{
    MessagesTraduits::lb_verificationalinstant = "à l'instant";
    MessagesTraduits::lb_verificationilyaxminutes = "il y a %d minutes";
    MessagesTraduits::lb_majverificationencours = "en cours";
    MessagesTraduits::lb_majechecdernierereussie = "échec, réussie à %s";
    MessagesTraduits::lb_majechecjamaisreussie = "échec, jamais réussie";
    const QDateTime t0(QDate(2026, 12, 12), QTime(10, 0));
    struct Cas
    {
        const char* nom;
        TEtatVerificationMaj etat;
        const char* texte; // nullptr: left as it is
    };
    // The state lists the running flag, the last success and the last failure. A running check
    // wins over an earlier success, and a failure counts only while it is later than the last
    // success, as the fourth and sixth rows show with the same two times swapped.
    const Cas cas[] = {
        {"nothing yet", {}, nullptr},
        {"running", {true, t0, {}}, "en cours"},
        {"succeeded", {false, t0, {}}, "à l'instant"},
        {"failed after a success", {false, t0, t0.addSecs(60)}, "échec, réussie à 10:00"},
        {"failed, never succeeded", {false, {}, t0.addSecs(60)}, "échec, jamais réussie"},
        {"succeeded after a failure", {false, t0.addSecs(60), t0}, "à l'instant"},
    };
    for (const Cas& c : cas) {
        // "Now" is 90 s after t0, below the two-minute limit, so both successes read "à
        // l'instant". The fourth row must show 10:00, the time of the success, and not 10:01, when
        // the check failed.
        const auto texte = TexteStatutMaj(c.etat, t0.addSecs(90));
        // This stops the test on a mismatch, because reading an empty optional below would be
        // undefined behaviour.
        ASSERT_EQ(texte.has_value(), c.texte != nullptr) << c.nom;
        if (c.texte) {
            EXPECT_EQ(*texte, QString::fromUtf8(c.texte)) << c.nom;
        }
    }
}

} // namespace
