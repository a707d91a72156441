#include "platform/SingleInstance.h"

#include <QDir>

#include <unistd.h>

QString SingleInstanceGuard::LockFolder()
{
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty() || !QDir(dir).exists())
        dir = QDir::tempPath();
    return dir.endsWith('/') ? dir : dir + '/';
}

QString SingleInstanceGuard::LockPathFor(const QString& name)
{
    const QString dossier = LockFolder();
    // The runtime folder is the user's own; the temporary folder is shared by every user of the
    // machine, so there the lock carries the user's id: another user never blocks us, even with a
    // lock left by a program that died.
    if (QDir(dossier) == QDir(QDir::tempPath()))
        return dossier + name + QStringLiteral("-") + QString::number(::getuid()) + QStringLiteral(".lock");
    return dossier + name + QStringLiteral(".lock");
}

SingleInstanceGuard::SingleInstanceGuard(const QString& name) : FPath(LockPathFor(name))
{
}

SingleInstanceGuard::~SingleInstanceGuard()
{
    Release();
}

SingleInstanceGuard::Result SingleInstanceGuard::TryAcquire()
{
    FLock = std::make_unique<QLockFile>(FPath);
    // Staleness by process id only: a live instance keeps the lock however long it runs.
    FLock->setStaleLockTime(0);
    if (FLock->tryLock(0))
        return Result::Acquired;
    const auto err = FLock->error();
    FLock.reset();
    switch (err) {
    case QLockFile::LockFailedError:
        return Result::OtherInstance;
    case QLockFile::PermissionError:
        return Result::NoAccess;
    default:
        return Result::Unavailable;
    }
}

void SingleInstanceGuard::Release()
{
    if (FLock) {
        FLock->unlock();
        FLock.reset();
    }
}
