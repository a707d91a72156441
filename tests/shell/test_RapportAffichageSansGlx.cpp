// The report command on an X display whose server has no GLX (a remote display, an X server without
// the extension): Qt's offscreen platform, which the command uses, makes its OpenGL contexts through
// GLX alone wherever DISPLAY is set, and ends the process when that server has none. The program
// runs as a child under an X server of the test's own, started without GLX, and then with it.

#include "common/TestEnv.h"
#include "reports/RapportFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace
{

// An X server of the test's own on a display number it picks itself (-displayfd: no clash with the
// other tests' xvfb-run), ended with the object.
class ServeurXPropre
{
public:
    explicit ServeurXPropre(bool glx)
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) {
            FErreur = QStringLiteral("Xvfb is not installed");
            return;
        }
        QStringList arguments{"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"};
        if (!glx)
            arguments << "-extension" << "GLX";
        FServeur.setProcessChannelMode(QProcess::SeparateChannels);
        FServeur.start(xvfb, arguments);
        // It writes its display's number once it listens.
        QByteArray sortie;
        while (!sortie.contains('\n') && FServeur.waitForReadyRead(20000))
            sortie += FServeur.readAllStandardOutput();
        bool ok = false;
        const int numero = sortie.trimmed().toInt(&ok);
        if (!ok)
            FErreur = QStringLiteral("Xvfb gave no display: %1").arg(QString::fromLocal8Bit(FServeur.readAllStandardError()));
        else
            FAffichage = QStringLiteral(":%1").arg(numero);
    }
    ~ServeurXPropre()
    {
        FServeur.terminate();
        if (!FServeur.waitForFinished(5000)) {
            FServeur.kill();
            FServeur.waitForFinished();
        }
    }
    ServeurXPropre(const ServeurXPropre&) = delete;
    ServeurXPropre& operator=(const ServeurXPropre&) = delete;

    const QString& Affichage() const { return FAffichage; }
    const QString& Erreur() const { return FErreur; }

private:
    QProcess FServeur;
    QString FAffichage;
    QString FErreur;
};

struct SortieCommande
{
    int code = -1;  // -1: ended by a signal or did not end
    QString erreurs;
};

SortieCommande LanceSurAffichage(const QString& affichage, const QStringList& arguments, const QByteArray& logiciel,
                                 bool pilote)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUILMO3D_RESSOURCE", kDemoRessource);
    env.insert("DISPLAY", affichage);
    // The command picks its own platform.
    env.remove("QT_QPA_PLATFORM");
    env.remove("WAYLAND_DISPLAY");
    env.remove("LIBGL_ALWAYS_SOFTWARE");
    if (!logiciel.isEmpty())
        env.insert("LIBGL_ALWAYS_SOFTWARE", QString::fromLatin1(logiciel));
    // Where the command loads the graphics driver, what the driver keeps at exit cannot be named nor
    // suppressed (as for the OpenGL tests): memory errors are still checked.
    if (pilote && env.contains("ASAN_OPTIONS"))
        env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":detect_leaks=0");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QUILMO_BINARY_DIR "quilmo3d"), arguments);
    if (!p.waitForStarted() || !p.waitForFinished(180000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError())};
}

// The example with its first room only: one room's pictures show them drawn, at a quarter of the time.
QString ExempleUnLocal(const QString& dossier)
{
    pugi::xml_document doc;
    if (!doc.load_file(QUILMO_SOURCE_DIR "examples/projet_exemple.qm3d"))
        return {};
    pugi::xml_node batiments = doc.child("projetquilmo_2").child("batiments");
    pugi::xml_node premier = batiments.first_child();
    while (premier.next_sibling())
        batiments.remove_child(premier.next_sibling());
    pugi::xml_node locaux = premier.child("locaux");
    pugi::xml_node local = locaux.child("local");
    if (!local)
        return {};
    while (local.next_sibling("local"))
        locaux.remove_child(local.next_sibling("local"));
    const QString chemin = dossier + QStringLiteral("/un local.qm3d");
    return doc.save_file(QFile::encodeName(chemin).constData()) ? chemin : QString();
}

} // namespace

// Without GLX: a report without views is written (its room pages without their picture), views are
// refused with the reason, the renderer chosen by the user or not; with GLX the views are drawn.
TEST(ProgramEntry, TheReportCommandOnADisplayWithoutGlxWritesWithoutViewsAndRefusesViews)
{
    TempHome home;
    QTemporaryDir sorties;
    ASSERT_TRUE(sorties.isValid());
    struct Cas
    {
        const char* quoi;
        bool glx;
        const char* vues;  // nullptr: the default views
        QByteArray logiciel;
        int code;
        const char* debut;  // of every line on standard error; nullptr: none
    };
    const Cas cas[] = {
        {"no GLX, no views", false, "aucune", {}, 0, "No OpenGL here: the room pages go without their numbered picture."},
        {"no GLX, default views", false, nullptr, {}, 1, "3D views need OpenGL, which is not available here"},
        {"no GLX, software renderer chosen, no views", false, "aucune", "1", 0, "No OpenGL here"},
        {"GLX, one view", true, "avant", {}, 0, nullptr},
    };
    const QString projet = ExempleUnLocal(sorties.path());
    ASSERT_FALSE(projet.isEmpty());
    int pagesSansVues = 0;
    for (const bool glx : {false, true}) {
        const ServeurXPropre serveur(glx);
        ASSERT_TRUE(serveur.Erreur().isEmpty()) << serveur.Erreur().toStdString();
        for (const Cas& c : cas) {
            if (c.glx != glx)
                continue;
            SCOPED_TRACE(c.quoi);
            const QString sortie = QDir(sorties.path()).filePath(QStringLiteral("r.pdf"));
            QFile::remove(sortie);
            QStringList arguments{"--rapport", projet, "--sortie", sortie, "--langue", "en", "--sans-docs"};
            if (c.vues)
                arguments << "--vues" << c.vues;
            const SortieCommande r = LanceSurAffichage(serveur.Affichage(), arguments, c.logiciel, c.code == 0 && glx);
            ASSERT_EQ(r.code, c.code) << r.erreurs.toStdString();
            const QStringList lignes = r.erreurs.split(u'\n', Qt::SkipEmptyParts);
            if (c.debut) {
                ASSERT_EQ(lignes.size(), 1) << r.erreurs.toStdString();
                EXPECT_TRUE(lignes.first().startsWith(c.debut)) << lignes.first().toStdString();
            } else {
                EXPECT_TRUE(lignes.isEmpty()) << r.erreurs.toStdString();
            }
            EXPECT_EQ(QFileInfo::exists(sortie), c.code == 0);
            if (c.code != 0)
                continue;
            const int pages = PagesPdf(sortie);
            EXPECT_GE(pages, 2);
            if (QByteArray(c.vues) == "aucune")
                pagesSansVues = pages;
            else
                EXPECT_GT(pages, pagesSansVues) << "the views drawn add their pages";
        }
    }
    EXPECT_FALSE(QFileInfo::exists(home.Path() + "data/Quilmo3D"));
}
