#include "platform/SaveFile.h"

#include "platform/FileRoutines.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

constexpr char kMarque[] = ".~";
constexpr int kLongueurAleatoire = 6;

bool EstAlphanumeriqueAscii(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

// The part of `nom` that starts its temporary names: the whole name, or as much of it as leaves
// room for the mark and the random letters within the system's limit on one name (a valid name of
// 255 bytes must still be saved).
QString PrefixeTemporaire(const QString& nom)
{
    constexpr qsizetype kMaxOctets = NAME_MAX - (qsizetype(sizeof kMarque) - 1) - kLongueurAleatoire;
    QString prefixe = nom;
    while (!prefixe.isEmpty() && QFile::encodeName(prefixe).size() > kMaxOctets) {
        prefixe.chop(1);
        if (!prefixe.isEmpty() && prefixe.back().isHighSurrogate())
            prefixe.chop(1);
    }
    return prefixe;
}

QString NomTemporaire(const QString& nom)
{
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString r = PrefixeTemporaire(nom) + QLatin1String(kMarque);
    for (int i = 0; i < kLongueurAleatoire; ++i)
        r += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(int(sizeof alphabet - 1))]);
    return r;
}

// Removes the temporary files a killed save of `nom` left in `dossier`: regular files of its own
// pattern that carry our mark only, never a link, a folder, an unmarked file or any other name, and
// never the temporary of a save that is running (it holds a lock on its file until the rename: a
// dead process holds none). The name alone proves nothing: a user may call a file so.
void RetireRestes(const QString& dossier, const QString& nom)
{
    DIR* d = ::opendir(QFile::encodeName(dossier).constData());
    if (!d)
        return;
    const QByteArray prefixe = QFile::encodeName(dossier) + '/';
    while (const dirent* e = ::readdir(d)) {
        const QString entree = QFile::decodeName(e->d_name);
        if (!IsSaveFileLeftover(nom, entree))
            continue;
        const QByteArray chemin = prefixe + e->d_name;
        const int fd = ::open(chemin.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st{};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::fgetxattr(fd, SaveFileTemporaryMark, nullptr, 0) >= 0 &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // Still the file that was locked: a save that renamed it away left another in its place.
            struct stat lie{};
            if (::lstat(chemin.constData(), &lie) == 0 && lie.st_dev == st.st_dev && lie.st_ino == st.st_ino)
                ::unlink(chemin.constData());
        }
        ::close(fd);
    }
    ::closedir(d);
}

bool EcritTout(int fd, const QByteArray& data)
{
    const char* p = data.constData();
    qsizetype reste = data.size();
    while (reste > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(reste));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        reste -= n;
    }
    return true;
}

} // namespace

SaveFileFailure SaveFileFailureOf(int errnum)
{
    switch (errnum) {
    case 0: return SaveFileFailure::None;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return SaveFileFailure::DiskFull;
    case EFBIG: return SaveFileFailure::FileTooLarge;
    case EACCES:
    case EPERM: return SaveFileFailure::PermissionDenied;
    case EROFS: return SaveFileFailure::ReadOnlyDisk;
    case ENOENT:
    case ENOTDIR: return SaveFileFailure::FolderMissing;
    case EISDIR: return SaveFileFailure::IsAFolder;
    case EIO: return SaveFileFailure::DiskError;
    case ENAMETOOLONG: return SaveFileFailure::NameTooLong;
    default: return SaveFileFailure::Other;
    }
}

QString SaveFileError::SystemText() const
{
    return QString::fromLocal8Bit(std::strerror(errnum));
}

bool IsSaveFileLeftover(const QString& target, const QString& name)
{
    if (target.isEmpty())
        return false;
    const QString prefixe = PrefixeTemporaire(target) + QLatin1String(kMarque);
    if (name.size() != prefixe.size() + kLongueurAleatoire || !name.startsWith(prefixe))
        return false;
    for (qsizetype i = prefixe.size(); i < name.size(); ++i)
        if (!EstAlphanumeriqueAscii(name[i]))
            return false;
    return true;
}

bool SaveFileWhole(const QString& path, const QByteArray& data, SaveFileError& error, SaveFileLink link)
{
    error = SaveFileError{};
    error.path = path;
    auto echec = [&](int e) {
        error.errnum = e;
        error.cause = SaveFileFailureOf(e);
        if (error.cause == SaveFileFailure::None) // never a failure without a cause
            error.cause = SaveFileFailure::Other;
        return false;
    };
    if (path.isEmpty())
        return echec(ENOENT);

    // A link stays a link: the file at the end of its chain is replaced, found as the checks of the
    // callers find it (WriteTargetChain), folders resolved as the system resolves them. Replace takes
    // the name itself, its folder resolved the same way.
    const QStringList chaine = WriteTargetChain(path);
    const QString cible = link == SaveFileLink::Follow ? chaine.last() : chaine.first();
    const qsizetype barre = cible.lastIndexOf(QLatin1Char('/'));
    const QString dossier = barre > 0 ? cible.left(barre) : QStringLiteral("/");
    const QString nom = cible.mid(barre + 1);
    const QByteArray natif = QFile::encodeName(cible);

    struct stat lien{};
    const bool estLien = ::lstat(natif.constData(), &lien) == 0 && S_ISLNK(lien.st_mode);
    // Still a link at the end: a loop, or one longer than the system follows.
    if (estLien && link == SaveFileLink::Follow)
        return echec(ELOOP);
    // A link to be replaced is no old file: neither its target's mode nor its rights count.
    struct stat ancien{};
    const bool existe = !estLien && ::stat(natif.constData(), &ancien) == 0;
    if (existe && S_ISDIR(ancien.st_mode))
        return echec(EISDIR);
    // A file the user made read-only is not replaced behind their back.
    if (existe && ::access(natif.constData(), W_OK) != 0)
        return echec(errno);

    RetireRestes(dossier, nom);

    QByteArray temporaire;
    int fd = -1;
    for (int essai = 0; essai < 100 && fd < 0; ++essai) {
        temporaire = QFile::encodeName(dossier + QLatin1Char('/') + NomTemporaire(nom));
        // Created here and now (O_EXCL: never a link or a file someone left at that name), private
        // until whole: the old file's permissions are given just before the rename.
        fd = ::open(temporaire.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    existe ? 0600 : 0666);
        if (fd < 0) {
            if (errno != EEXIST)
                return echec(errno);
            continue;
        }
        // Locked until renamed, so that another save's clean-up leaves it alone. A clean-up that
        // took the lock first has removed it: start again under another name.
        struct stat st{};
        if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &st) != 0 || st.st_nlink == 0) {
            ::close(fd);
            fd = -1;
            continue;
        }
        // Marked as ours, so that a later save may remove it should this one be killed. Where the
        // file system keeps no such attribute, a killed save's leftover stays: better than taking
        // a user's file for one.
        ::fsetxattr(fd, SaveFileTemporaryMark, "1", 1, 0);
    }
    if (fd < 0)
        return echec(EEXIST);

    auto abandonne = [&](int e) {
        ::unlink(temporaire.constData());
        ::close(fd);
        return echec(e);
    };
    if (!EcritTout(fd, data))
        return abandonne(errno);
    if (existe && ::fchmod(fd, ancien.st_mode & 07777) != 0)
        return abandonne(errno);
    // Some file systems report a full disk only here.
    if (::fsync(fd) != 0)
        return abandonne(errno);
    // The lock lives as long as one descriptor of the file is open: the copy keeps it until the
    // rename, while closing the first still reports a late write error.
    const int verrou = ::dup(fd);
    if (verrou < 0)
        return abandonne(errno);
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(temporaire.constData());
        ::close(verrou);
        return echec(e);
    }
    // rename() replaces the target in one step: a reader sees the old file or the new one, and a
    // process killed before this line leaves the old file whole, and its temporary marked for the
    // next save to remove.
    if (::rename(temporaire.constData(), natif.constData()) != 0) {
        const int e = errno;
        ::unlink(temporaire.constData());
        ::close(verrou);
        return echec(e);
    }
    // The saved file is no temporary: it keeps no mark under its own name (a mark left by a kill
    // just here harms nothing: only names of the temporaries' pattern are ever removed).
    ::fremovexattr(verrou, SaveFileTemporaryMark);
    ::close(verrou);
    return true;
}

bool SaveFileWhole(const QString& path, const QByteArray& data, QString* error)
{
    SaveFileError e;
    if (SaveFileWhole(path, data, e))
        return true;
    if (error)
        *error = QStringLiteral("%1: %2").arg(path, e.SystemText());
    return false;
}
