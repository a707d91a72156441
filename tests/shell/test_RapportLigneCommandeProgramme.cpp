// The program started with --rapport: no window, no instance lock (it runs beside an open program),
// the exit code and the reason on standard error, nothing written but the PDF.

#include "common/TestEnv.h"
#include "platform/SingleInstance.h"
#include "reports/RapportFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

struct Resultat
{
    int code = -1;
    QString erreurs;
};

Resultat Lance(const QStringList& arguments)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUILMO3D_RESSOURCE", QStringLiteral(QUILMO_SOURCE_DIR "Ressource/"));
    // The command picks its own platform: none that shows a window.
    env.remove("QT_QPA_PLATFORM");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QUILMO_BINARY_DIR "quilmo3d"), arguments);
    if (!p.waitForStarted() || !p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError())};
}

QStringList Fichiers(const QString& dossier)
{
    QStringList liste;
    QDirIterator it(dossier, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        liste << QDir(dossier).relativeFilePath(it.next());
    liste.sort();
    return liste;
}

} // namespace

TEST(ProgramEntry, TheReportCommandRunsBesideAnOpenProgramAndWritesOnlyThePdf)
{
    TempHome home;
    QTemporaryDir sorties;
    SingleInstanceGuard ouvert(QStringLiteral("Quilmo3D"));
    ASSERT_EQ(ouvert.TryAcquire(), SingleInstanceGuard::Result::Acquired);
    const QString sortie = QDir(sorties.path()).filePath("exemple.pdf");
    const Resultat r = Lance({"--rapport", QStringLiteral(QUILMO_SOURCE_DIR "examples/projet_exemple.qm3d"), "--sortie", sortie,
                              "--langue", "en", "--vues", "aucune", "--sans-docs"});
    ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
    EXPECT_GT(PagesPdf(sortie), 5);
    // Only our own words, if any: with no OpenGL here the room pages lose their picture.
    for (const QString& ligne : r.erreurs.split(u'\n', Qt::SkipEmptyParts))
        EXPECT_TRUE(ligne.startsWith("No OpenGL here")) << ligne.toStdString();
    EXPECT_EQ(Fichiers(sorties.path()), QStringList{"exemple.pdf"});
    EXPECT_TRUE(Fichiers(home.Path()).filter(QRegularExpression("^data/")).isEmpty()) << Fichiers(home.Path()).join(' ').toStdString();

    const Resultat faute = Lance({"--langue", "en", "--rapport", "p.qm3d", "--sortie", sortie, "--vite"});
    EXPECT_EQ(faute.code, 2);
    EXPECT_TRUE(faute.erreurs.startsWith("Unknown option: --vite\nUsage: quilmo3d --rapport")) << faute.erreurs.toStdString();
    EXPECT_GT(PagesPdf(sortie), 5);
}

// The program itself handed a Latin-1 byte in the output's name (a QProcess argument is always
// UTF-8, so a shell passes the bytes): refused with the reason, nothing written under another name.
TEST(ProgramEntry, AnOutputNameThatIsNoTextOfTheSystemIsRefused)
{
    TempHome home;
    QTemporaryDir sorties;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUILMO3D_RESSOURCE", QStringLiteral(QUILMO_SOURCE_DIR "Ressource/"));
    env.insert("SORTIE", sorties.path());
    env.insert("PROGRAMME", QStringLiteral(QUILMO_BINARY_DIR "quilmo3d"));
    env.insert("PROJET", QStringLiteral(QUILMO_SOURCE_DIR "examples/projet_exemple.qm3d"));
    env.remove("QT_QPA_PLATFORM");
    p.setProcessEnvironment(env);
    p.start("/bin/sh", {"-c", "exec \"$PROGRAMME\" --langue en --vues aucune --sans-docs --rapport \"$PROJET\" "
                              "--sortie \"$SORTIE/rapport$(printf '\\351').pdf\""});
    ASSERT_TRUE(p.waitForStarted());
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString erreurs = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 2) << erreurs.toStdString();
    EXPECT_TRUE(erreurs.contains("rapport\\xE9.pdf")) << erreurs.toStdString();
    EXPECT_TRUE(Fichiers(sorties.path()).isEmpty()) << Fichiers(sorties.path()).join(' ').toStdString();
}
