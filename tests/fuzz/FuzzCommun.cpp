/*
 * Prepares the process a fuzz target runs in and puts each input on disk for a reader to open.
 * LLVMFuzzerInitialize calls Initialise, which chooses the private folder, redirects the user's
 * folders into it and then creates the Qt application. Dossier and CopieLiens rely on that folder,
 * so they are of use only afterwards.
 */
#include "FuzzCommun.h"

#include "catalogue/TBaseTech.h"
#include "platform/FileRoutines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QtGlobal>

#include <cstdlib>
#include <memory>

namespace Fuzz {
namespace {

QString gDossier;
// Never destroyed: at exit, Qt's own statics may already be gone.
QGuiApplication* gApplication = nullptr;

// Millions of inputs: the readers' warnings would drown the fuzzer's own output.
void Silence(QtMsgType type, const QMessageLogContext&, const QString& msg)
{
    if (type == QtFatalMsg) {
        fprintf(stderr, "%s\n", qPrintable(msg));
        // Aborting turns a fatal Qt message into a crash the fuzzer records with its input.
        abort();
    }
}

void Nettoie()
{
    if (!gDossier.isEmpty())
        QDir(gDossier).removeRecursively();
}

} // namespace

void Initialise(int* argc, char*** argv)
{
    // The runner names a folder it removes afterwards, even when a fault ends the process early.
    const QString donne = qEnvironmentVariable("QUILMO_FUZZ_DOSSIER");
    const QString base = QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm/") : QDir::tempPath() + '/';
    gDossier = !donne.isEmpty() ? donne + '/'
                                : base + QStringLiteral("quilmo-fuzz-%1/").arg(QCoreApplication::applicationPid());
    QDir().mkpath(gDossier + QStringLiteral("home"));
    std::atexit(Nettoie);
    const QByteArray home = (gDossier + QStringLiteral("home")).toUtf8();
    qputenv("HOME", home);
    qputenv("XDG_DATA_HOME", home + "/.local/share");
    qputenv("XDG_CONFIG_HOME", home + "/.config");
    qputenv("XDG_CACHE_HOME", home + "/.cache");
    // The environment must be complete before the QGuiApplication below is built, since Qt picks
    // its platform plugin at that moment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(Silence);
    gApplication = new QGuiApplication(*argc, *argv);
}

QString RessourceLivree()
{
    return QStringLiteral(QUILMO_SOURCE_DIR "Ressource/");
}

QString Dossier()
{
    return gDossier;
}

QString CopieLiens(const QString& relatif)
{
    const QString cible = gDossier + relatif;
    QDir().mkpath(cible);
    const QDir source(RessourceLivree() + relatif);
    for (const QFileInfo& f : source.entryInfoList(QDir::Files))
        QFile::link(f.absoluteFilePath(), cible + f.fileName());
    return cible;
}

void Ecrit(const QString& chemin, const uint8_t* data, size_t size)
{
    // Removes the link itself first. Opening it for writing would follow it and overwrite the
    // shipped file.
    QFile::remove(chemin);
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly) || f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) !=
                                             static_cast<qint64>(size)) {
        fprintf(stderr, "cannot write %s\n", qPrintable(chemin));
        // After a partial write the reader would be tested on bytes other than the input.
        abort();
    }
}

void VideDossierUtilisateur()
{
    const QString dossier = GetCheminDonneesUtilisateur(QString());
    // An empty path would make QDir mean the current directory, and the loop would delete its
    // files.
    if (dossier.isEmpty())
        return;
    QDir d(dossier);
    for (const QString& nom : d.entryList(QDir::Files | QDir::Hidden))
        d.remove(nom);
}

TBaseTech* BaseDemo()
{
    // Loaded on the first call and then shared by every input; reloading it each time would slow
    // the run.
    static TBaseTech* base = [] {
        auto* b = new TBaseTech();
        b->LoadBaseTech(RessourceLivree() + QStringLiteral("BaseTech/"), RessourceLivree(), 1, true);
        return b;
    }();
    return base;
}

} // namespace Fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::Initialise(argc, argv);
    return 0;
}
