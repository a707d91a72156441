#include "platform/SingleInstance.h"

#include <QDir>

QString SingleInstanceGuard::LockFolder()
{
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty() || !QDir(dir).exists())
        dir = QDir::tempPath();
    return dir.endsWith('/') ? dir : dir + '/';
}

SingleInstanceGuard::SingleInstanceGuard(const QString& name) : FPath(LockFolder() + name + QStringLiteral(".lock"))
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
