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

SortieCommande LanceSurAffichage(const QString& affichage, const QStringList& arguments, const QByteArray& logiciel)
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
    if (env.contains("ASAN_OPTIONS"))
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
        {"no GLX, one view", false, "avant", {}, 1, "3D views need OpenGL, which is not available here"},
        {"no GLX, software renderer chosen, no views", false, "aucune", "1", 0, "No OpenGL here"},
        {"GLX, one view", true, "avant", {}, 0, nullptr},
    };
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
            QStringList arguments{"--rapport", QStringLiteral(QUILMO_SOURCE_DIR "examples/projet_exemple.qm3d"),
                                  "--sortie",  sortie, "--langue", "en", "--sans-docs"};
            if (c.vues)
                arguments << "--vues" << c.vues;
            const SortieCommande r = LanceSurAffichage(serveur.Affichage(), arguments, c.logiciel);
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
            EXPECT_GT(pages, 5);
            if (QByteArray(c.vues) == "aucune")
                pagesSansVues = pages;
            else
                EXPECT_GT(pages, pagesSansVues) << "the views drawn add their pages";
        }
    }
    EXPECT_FALSE(QFileInfo::exists(home.Path() + "data/Quilmo3D"));
}
