#pragma once

#include <QByteArray>
#include <QString>

// Why a save failed, read from the system's error number, so that the user is told the cause in
// their language by the caller.
enum class SaveFileFailure {
    None,
    DiskFull,         // ENOSPC, EDQUOT
    FileTooLarge,     // EFBIG: the file system's or the process's file-size limit
    PermissionDenied, // EACCES, EPERM
    ReadOnlyDisk,     // EROFS
    FolderMissing,    // ENOENT, ENOTDIR: the folder is gone or a file stands on its path
    IsAFolder,        // EISDIR: a folder has the file's name
    DiskError,        // EIO
    NameTooLong,      // ENAMETOOLONG: a name of the path passes the file system's limit
    Other,            // any other number: the system's text is given
};

SaveFileFailure SaveFileFailureOf(int errnum);

struct SaveFileError
{
    QString path;
    SaveFileFailure cause = SaveFileFailure::None;
    int errnum = 0;
    // The system's own text for errnum (untranslated), for a cause that has no message of its own.
    QString SystemText() const;
};

// What a save does with a symbolic link at the path it is given.
enum class SaveFileLink {
    Follow,  // its chain is followed and the file at the end replaced; the links stay
    Replace, // the link itself is replaced by the file: the caller checked that name, and a link made
             // there since must not lead the write elsewhere
};

// Writes data to path through a temporary file in the same folder, "<name>.~XXXXXX" (the name cut
// short when it would pass the system's limit), created exclusively and renamed over the old file
// only when every byte reached the disk; the old file is never removed first. A failed write (full
// disk, file-size limit) is reported with its cause and leaves the old file whole. A symbolic link at
// path is followed as WriteTargetChain follows it, its target replaced (ELOOP when it leads to no
// file); with SaveFileLink::Replace the link itself is replaced. Leftovers of a save of the same name
// killed between writing and renaming are removed first: files of this pattern that carry
// SaveFileTemporaryMark, never the temporary of a save still running (each holds a lock on its own).
// A file of that name without the mark is the user's, or was left where the file system keeps no
// such attribute: it stays, as does every other file.
bool SaveFileWhole(const QString& path, const QByteArray& data, SaveFileError& error,
                   SaveFileLink link = SaveFileLink::Follow);
// The same with the reason as "path: system text" (untranslated), for tools and tests.
bool SaveFileWhole(const QString& path, const QByteArray& data, QString* error = nullptr);
// The extended attribute set on a save's temporary file as it is made and taken off just before the
// rename: the proof that a file of the pattern is ours.
constexpr char SaveFileTemporaryMark[] = "user.quilmo3d.temporaire";

// True when `name` (a bare file name) is a temporary file of a save of `target` (a bare file name).
bool IsSaveFileLeftover(const QString& target, const QString& name);
