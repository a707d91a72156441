#include "platform/DossierTemporaire.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace {

constexpr char kPrefixe[] = "quilmo3d-pieces-";
constexpr char kVerrou[] = ".verrou";
constexpr qint64 kAgeSansVerrou = 3600; // seconds

QString Parent(const QString& parent)
{
    return parent.isEmpty() ? QDir::tempPath() : parent;
}

} // namespace

DossierTemporaireVerrouille::DossierTemporaireVerrouille(const QString& parent)
    : FDossier((RetireDossiersAbandonnes(parent), Parent(parent) + QLatin1Char('/') + QLatin1String(kPrefixe) +
                                                      QStringLiteral("XXXXXX")))
{
    if (!FDossier.isValid()) {
        FErreur = FDossier.errorString();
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
    // The folder goes first, while it is still ours; then the lock is let go.
    if (FDossier.isValid())
        FDossier.remove();
    if (FVerrou)
        FVerrou->unlock();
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
        if (QDir(chemin).removeRecursively())
            ++retires;
        verrou.unlock();
    }
    return retires;
}
