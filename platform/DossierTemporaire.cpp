#include "platform/DossierTemporaire.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

constexpr char kPrefixe[] = "quilmo3d-pieces-";
constexpr char kVerrou[] = ".verrou";
constexpr char kPieceLaissee[] = "~temp*";
constexpr qint64 kAgeSansVerrou = 3600; // seconds

QString Parent(const QString& parent)
{
    return parent.isEmpty() ? QDir::tempPath() : parent;
}

// Empties a folder of ours but for its lock: the lock goes last, by its own unlock (a lock file
// removed under it makes QLockFile warn), and the folder after it.
bool VideSaufVerrou(const QString& chemin)
{
    bool ok = true;
    const QFileInfoList entrees =
        QDir(chemin).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& e : entrees) {
        if (e.fileName() == QLatin1String(kVerrou))
            continue;
        if (e.isDir() && !e.isSymLink())
            ok = QDir(e.filePath()).removeRecursively() && ok;
        else
            ok = QFile::remove(e.filePath()) && ok;
    }
    return ok;
}

} // namespace

DossierTemporaireVerrouille::DossierTemporaireVerrouille(const QString& parent)
    : FDossier((RetireDossiersAbandonnes(parent), Parent(parent) + QLatin1Char('/') + QLatin1String(kPrefixe) +
                                                      QStringLiteral("XXXXXX")))
{
    if (!FDossier.isValid()) {
        // where it was to be made: the system's reason alone does not say
        FErreur = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(Parent(parent)), FDossier.errorString());
        return;
    }
    auto verrou = std::make_unique<QLockFile>(FDossier.filePath(QLatin1String(kVerrou)));
    // Held as long as the run lives, however long that is: only a dead holder makes it stale.
    verrou->setStaleLockTime(0);
    if (!verrou->tryLock(0)) {
        FErreur = QStringLiteral("%1: cannot be locked").arg(FDossier.path());
        FDossier.remove();
        return;
    }
    FVerrou = std::move(verrou);
}

DossierTemporaireVerrouille::~DossierTemporaireVerrouille()
{
    // The folder's content goes first, while it is still ours; then the lock, then the folder.
    if (FDossier.isValid() && FVerrou) {
        VideSaufVerrou(FDossier.path());
        FVerrou->unlock();
    }
    if (FDossier.isValid())
        FDossier.remove();
}

QString DossierTemporaireVerrouille::Chemin() const
{
    return Valide() ? FDossier.path() : QString();
}

int RetireDossiersAbandonnes(const QString& parent)
{
    const QDir dossier(Parent(parent));
    const QStringList noms = dossier.entryList({QLatin1String(kPrefixe) + QLatin1Char('*')},
                                               QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    int retires = 0;
    for (const QString& nom : noms) {
        const QString chemin = dossier.filePath(nom);
        const QFileInfo info(chemin);
        // Only our own folders: never a link, nor another user's folder.
        if (info.isSymLink() || !info.isDir() || !info.isWritable() || info.ownerId() != ::getuid())
            continue;
        const QString fichierVerrou = chemin + QLatin1Char('/') + QLatin1String(kVerrou);
        QLockFile verrou(fichierVerrou);
        verrou.setStaleLockTime(0);
        if (QFileInfo::exists(fichierVerrou)) {
            // Taken only when the run that held it is gone.
            if (!verrou.tryLock(0))
                continue;
        } else if (info.lastModified().secsTo(QDateTime::currentDateTime()) < kAgeSansVerrou) {
            continue;
        }
        const bool vide = VideSaufVerrou(chemin);
        verrou.unlock();
        if (vide && QDir(chemin).removeRecursively())
            ++retires;
    }
    return retires;
}

int RetireRestesRapports(const QStringList& dossiersDonnees, const QString& parent)
{
    int retires = RetireDossiersAbandonnes(parent);
    for (const QString& dossier : dossiersDonnees) {
        if (dossier.isEmpty())
            continue;
        // Files only (a link is removed, never followed), and only the user's own.
        const QFileInfoList pieces =
            QDir(dossier).entryInfoList({QLatin1String(kPieceLaissee)}, QDir::Files | QDir::Hidden | QDir::System);
        for (const QFileInfo& f : pieces)
            if ((f.isSymLink() || f.ownerId() == ::getuid()) && QFile::remove(f.filePath()))
                ++retires;
    }
    return retires;
}
