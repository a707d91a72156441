#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

// One running instance per user session. The lock lives in the user's runtime folder and records
// the holder's process id, so the lock of a crashed instance is stale and taken over at next start.
class SingleInstanceGuard
{
public:
    enum class Result { Acquired, OtherInstance, NoAccess, Unavailable };

    explicit SingleInstanceGuard(const QString& name);
    ~SingleInstanceGuard();
    SingleInstanceGuard(const SingleInstanceGuard&) = delete;
    SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

    // Acquired: we are the only instance. OtherInstance / NoAccess: another process holds it, the
    // caller ends silently. Unavailable: the lock could not be made (no writable folder); start anyway.
    Result TryAcquire();
    void Release();
    QString LockPath() const { return FPath; }

    // Folder of the lock: $XDG_RUNTIME_DIR, else the temporary folder.
    static QString LockFolder();
    // The lock file of `name`: per user wherever it lives.
    static QString LockPathFor(const QString& name);

private:
    QString FPath;
    std::unique_ptr<QLockFile> FLock;
};
