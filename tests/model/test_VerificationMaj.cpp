// The update check's decisions without the network: the descriptor, the version order, the
// installer's name, the status text, and where the services are configured.
#include "common/TestEnv.h"
#include "model/MessagesTraduits.h"
#include "model/ServicesConfig.h"
#include "model/VerificationMaj.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
    ASSERT_TRUE(LectureXmlMaj("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><debut><LOGICIELS><QUILMO3D>"
                              "<mis_a_jour>d\xE9""cembre</mis_a_jour></QUILMO3D></LOGICIELS></debut>",
                              l));
    EXPECT_EQ(l.FDate, QString::fromUtf8("décembre"));
    EXPECT_TRUE(l.FVersion.isEmpty());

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
        EXPECT_FALSE(LectureXmlMaj(r, x)) << r.left(60).toStdString();
    }
}

TEST(VerificationMaj, TheInstallerNameIsOnePathSegment)
{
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
    MessagesTraduits::lb_verificationalinstant = "à l'instant";
    MessagesTraduits::lb_verificationilyaxminutes = "il y a %d minutes";
    const QDateTime t0(QDate(2026, 12, 12), QTime(10, 0));
    EXPECT_FALSE(TexteDerniereVerification(QDateTime(), t0).has_value());
    const std::pair<int, const char*> cas[] = {
        {0, "à l'instant"}, {119, "à l'instant"}, {120, "il y a 2 minutes"}, {61 * 60 + 5, "il y a 61 minutes"}};
    for (const auto& [s, texte] : cas)
        EXPECT_EQ(TexteDerniereVerification(t0, t0.addSecs(s)), QString::fromUtf8(texte)) << s;
}

TEST(ServicesConfig, TheFileGivesHostsAndCredentialsKeptWhole)
{
    const ServicesConfig c = ParseServicesConfig("\xEF\xBB\xBF# services\r\n[mise-a-jour]\r\nurl = https://maj.example/q3d\r\n"
                                                 "[Mail]\nurl=https://mail.example/\nutilisateur=quilmo\n"
                                                 "motdepasse=a=b,c;d\n; fin\nautre=1\n");
    EXPECT_EQ(c.updateBase, QUrl("https://maj.example/q3d"));
    EXPECT_EQ(c.mailBase, QUrl("https://mail.example/"));
    EXPECT_EQ(c.mailUser, "quilmo");
    EXPECT_EQ(c.mailPassword, "a=b,c;d");
    EXPECT_EQ(ServiceUrl(c.updateBase, "logiciel/live.xml"), QUrl("https://maj.example/q3d/logiciel/live.xml"));
    EXPECT_TRUE(ServiceUrl(QUrl(), "logiciel/live.xml").isEmpty());
}

TEST(ServicesConfig, TheEnvironmentNamesAnotherFileAndNoFileMeansNotConfigured)
{
    QTemporaryDir d;
    const QString donnees = d.path() + "/";
    EXPECT_TRUE(ReadServicesConfig(donnees).updateBase.isEmpty());
    EXPECT_TRUE(ReadServicesConfig(donnees).error.isEmpty());

    QFile f(d.path() + "/autre.ini");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[mise-a-jour]\nurl=http://127.0.0.1:9/\n");
    f.close();
    ScopedEnv env("QUILMO3D_SERVICES", f.fileName().toUtf8());
    const ServicesConfig c = ReadServicesConfig(donnees);
    EXPECT_EQ(c.updateBase, QUrl("http://127.0.0.1:9/"));
    EXPECT_EQ(c.source, f.fileName());
}

} // namespace
