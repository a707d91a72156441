#include "platform/SaveFile.h"

#include "common/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>

#include <grp.h>
#include <pwd.h>
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <cstddef>
#include <iterator>
#include <sys/syscall.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

void Ecrit(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << chemin.toStdString();
    ASSERT_EQ(f.write(octets), octets.size());
}

QByteArray Lit(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

QStringList Contenu(const QString& dossier)
{
    return QDir(dossier).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                   QDir::Name);
}

bool MarqueCommeTemporaire(const QString& chemin)
{
    return ::setxattr(QFile::encodeName(chemin).constData(), SaveFileTemporaryMark, "1", 1, 0) == 0;
}

bool PorteLaMarqueTemporaire(const QString& chemin)
{
    return ::getxattr(QFile::encodeName(chemin).constData(), SaveFileTemporaryMark, nullptr, 0) >= 0;
}

// Whether the file system of `dossier` keeps user extended attributes (tmpfs does since Linux 6.6).
bool AttributsUtilisateurPossibles(const QString& dossier)
{
    const QString essai = dossier + QStringLiteral("/essai-attribut");
    Ecrit(essai, "x");
    const bool ok = MarqueCommeTemporaire(essai);
    QFile::remove(essai);
    return ok;
}

// A save of `fichier` killed by the system in the middle of its write, in a child process: the
// file-size limit's signal ends it before it can clean up, as a kill would.
void TueUneSauvegardeEnCours(const QString& fichier)
{
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        rlimit r{};
        r.rlim_cur = r.rlim_max = 0;
        ::setrlimit(RLIMIT_CORE, &r);
        ::getrlimit(RLIMIT_FSIZE, &r);
        r.rlim_cur = 4096;
        ::setrlimit(RLIMIT_FSIZE, &r);
        ::signal(SIGXFSZ, SIG_DFL);
        SaveFileError e;
        SaveFileWhole(fichier, QByteArray(100000, 'x'), e);
        ::_exit(3);
    }
    int statut = 0;
    ASSERT_EQ(::waitpid(pid, &statut, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(statut)) << "the save was not killed: exit " << WEXITSTATUS(statut);
    EXPECT_EQ(WTERMSIG(statut), SIGXFSZ);
}

#if defined(__x86_64__)
constexpr __u32 kArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr __u32 kArchitecture = AUDIT_ARCH_AARCH64;
#else
constexpr __u32 kArchitecture = 0;
#endif

// A save of `fichier` killed by the system as it asks for the rename, in a child process: the last
// moment a kill can come before the saved file is in place. False when this system cannot stop a
// process on a given call (no seccomp filter).
bool TueUneSauvegardeAuRenommage(const QString& fichier, int& signal)
{
    if (kArchitecture == 0)
        return false;
    const pid_t pid = ::fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        rlimit r{};
        ::setrlimit(RLIMIT_CORE, &r);
        sock_filter filtre[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArchitecture, 1, 0),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
#ifdef __NR_rename
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_rename, 3, 0),
#else
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat, 3, 0),
#endif
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat, 2, 0),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat2, 1, 0),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        };
        sock_fprog programme{static_cast<unsigned short>(std::size(filtre)), filtre};
        if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
            ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &programme) != 0)
            ::_exit(77);
        SaveFileError e;
        SaveFileWhole(fichier, QByteArray("new"), e);
        ::_exit(3);
    }
    int statut = 0;
    if (::waitpid(pid, &statut, 0) != pid || (WIFEXITED(statut) && WEXITSTATUS(statut) == 77))
        return false;
    signal = WIFSIGNALED(statut) ? WTERMSIG(statut) : 0;
    return true;
}

} // namespace

TEST(SaveFile, SystemErrorsMapToTheCauseTheUserIsTold)
{
    // Every number a write, a creation or a rename can give, and an unknown one.
    struct Cas
    {
        int errnum;
        SaveFileFailure cause;
    };
    const Cas cas[] = {
        {0, SaveFileFailure::None},
        {ENOSPC, SaveFileFailure::DiskFull},
        {EDQUOT, SaveFileFailure::DiskFull},
        {EFBIG, SaveFileFailure::FileTooLarge},
        {EACCES, SaveFileFailure::PermissionDenied},
        {EPERM, SaveFileFailure::PermissionDenied},
        {EROFS, SaveFileFailure::ReadOnlyDisk},
        {ENOENT, SaveFileFailure::FolderMissing},
        {ENOTDIR, SaveFileFailure::FolderMissing},
        {EISDIR, SaveFileFailure::IsAFolder},
        {EIO, SaveFileFailure::DiskError},
        {ENAMETOOLONG, SaveFileFailure::NameTooLong},
        {EINVAL, SaveFileFailure::Other},
        {EXDEV, SaveFileFailure::Other},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(SaveFileFailureOf(c.errnum), c.cause) << c.errnum;
    // A cause without a message of its own still has the system's words.
    SaveFileError e;
    e.errnum = EXDEV;
    EXPECT_FALSE(e.SystemText().isEmpty());
    EXPECT_FALSE(e.SystemText().contains(QStringLiteral("Unknown error")));
}

TEST(SaveFile, FailuresGiveTheirCauseAndKeepTheOldFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fichier = dir.filePath(QStringLiteral("a.xml"));
    Ecrit(fichier, "old");
    Ecrit(dir.filePath(QStringLiteral("plain")), "a file, not a folder");
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("folder.xml"))));
    struct Cas
    {
        const char* what;
        QString chemin;
        SaveFileFailure cause;
    };
    const Cas cas[] = {
        {"missing folder", dir.filePath(QStringLiteral("no/such/a.xml")), SaveFileFailure::FolderMissing},
        {"a file on the path", dir.filePath(QStringLiteral("plain/a.xml")), SaveFileFailure::FolderMissing},
        {"a folder of that name", dir.filePath(QStringLiteral("folder.xml")), SaveFileFailure::IsAFolder},
    };
    for (const Cas& c : cas) {
        SaveFileError e;
        EXPECT_FALSE(SaveFileWhole(c.chemin, "new", e)) << c.what;
        EXPECT_EQ(e.cause, c.cause) << c.what;
        EXPECT_EQ(e.path, c.chemin) << c.what;
        EXPECT_NE(e.errnum, 0) << c.what;
    }
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("folder.xml"))).isDir());
    EXPECT_EQ(Lit(dir.filePath(QStringLiteral("plain"))), QByteArray("a file, not a folder"));

    // The file-size limit holds for root too: the write fails as on a full disk, at the first
    // buffer or in the middle of a large file.
    for (long long limite : {0LL, 2LL, 4096LL}) {
        SaveFileError e;
        bool ok = true;
        {
            FileSizeLimit l(limite);
            ok = SaveFileWhole(fichier, QByteArray(100000, 'x'), e);
        }
        EXPECT_FALSE(ok) << limite;
        EXPECT_EQ(e.cause, SaveFileFailure::FileTooLarge) << limite;
        EXPECT_EQ(e.errnum, EFBIG) << limite;
        EXPECT_EQ(Lit(fichier), QByteArray("old"));
        EXPECT_EQ(Contenu(dir.path()), (QStringList{"a.xml", "folder.xml", "plain"})) << limite;
        // The untranslated form names the file and the cause, never an unknown error.
        QString texte;
        {
            FileSizeLimit l(limite);
            EXPECT_FALSE(SaveFileWhole(fichier, QByteArray(100000, 'x'), &texte));
        }
        EXPECT_TRUE(texte.startsWith(fichier + QStringLiteral(": "))) << texte.toStdString();
        EXPECT_FALSE(texte.contains(QStringLiteral("Unknown"), Qt::CaseInsensitive)) << texte.toStdString();
    }
}

TEST(SaveFile, AReadOnlyFolderIsPermissionDenied)
{
    // Root writes into any folder whatever its mode, and the tests run as root in CI: the save runs
    // in a child process that first becomes an ordinary user, for whom the folder's mode holds.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString dossier = dir.filePath(QStringLiteral("lecture"));
    ASSERT_TRUE(QDir().mkpath(dossier));
    const QString fichier = dossier + QStringLiteral("/a.xml");
    Ecrit(fichier, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dossier).constData(), 0555), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(fichier).constData(), 0666), 0);

    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (::geteuid() == 0) {
            const passwd* nobody = ::getpwnam("nobody");
            const uid_t uid = nobody ? nobody->pw_uid : 65534;
            const gid_t gid = nobody ? nobody->pw_gid : 65534;
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                ::_exit(77);
        }
        SaveFileError e;
        const bool ok = SaveFileWhole(fichier, "new", e);
        ::_exit(ok ? 1 : (e.cause == SaveFileFailure::PermissionDenied && e.errnum == EACCES ? 0 : 2));
    }
    int statut = 0;
    ASSERT_EQ(::waitpid(pid, &statut, 0), pid);
    ::chmod(QFile::encodeName(dossier).constData(), 0755);
    ASSERT_TRUE(WIFEXITED(statut));
    if (WEXITSTATUS(statut) == 77)
        GTEST_SKIP() << "cannot leave root here";
    EXPECT_EQ(WEXITSTATUS(statut), 0) << "1: written, 2: another cause";
    EXPECT_EQ(Lit(fichier), QByteArray("old"));
    EXPECT_EQ(Contenu(dossier), QStringList{"a.xml"});
}

// A save killed between writing and renaming leaves a copy that carries our mark: the next save of
// that file removes it. Whatever else the folder holds stays: a file of the same pattern without the
// mark (the user's), another file's marked leftover, look-alikes, a folder and a link.
TEST(SaveFile, OnlyTheMarkedLeftoversOfAKilledSaveOfThatFileAreRemoved)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    if (!AttributsUtilisateurPossibles(dir.path()))
        GTEST_SKIP() << dir.path().toStdString()
                     << " keeps no user extended attributes: a leftover cannot be told from a user's file there";
    const QString fichier = dir.filePath(QStringLiteral("projet.xml"));
    Ecrit(fichier, "old");
    // A save killed in the middle of its write (by the file-size limit's signal): a real leftover,
    // which the next save, killed in its turn, removes.
    auto restes = [&] {
        QStringList r = Contenu(dir.path());
        r.removeAll(QStringLiteral("projet.xml"));
        return r;
    };
    TueUneSauvegardeEnCours(fichier);
    const QStringList premier = restes();
    ASSERT_EQ(premier.size(), 1) << premier.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(IsSaveFileLeftover(QStringLiteral("projet.xml"), premier[0])) << premier[0].toStdString();
    EXPECT_TRUE(PorteLaMarqueTemporaire(dir.filePath(premier[0]))) << premier[0].toStdString();
    // (both children draw the same first name from the parent's generator: had the first leftover
    // stayed, the second would lie beside it under another)
    TueUneSauvegardeEnCours(fichier);
    const QStringList second = restes();
    ASSERT_EQ(second.size(), 1) << second.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(Lit(fichier), QByteArray("old"));

    const struct
    {
        const char* nom;
        bool motif;   // the name of a temporary of projet.xml
        bool marque;  // carries our mark
    } gardes[] = {
        {"projet.xml.~Ab3dEf", true, false},  // the user's own file of that name
        {"projet.xml.~zzzzzz", true, false},
        {"projet.xml.~012345", true, false},
        {"autre.xml.~Ab3dEf", false, true},   // another file's leftover
        {"xprojet.xml.~Ab3dEf", false, true},
        {"projet.xml.~Ab3dE", false, true},   // too short
        {"projet.xml.~Ab3dEfG", false, true}, // too long
        {"projet.xml.~Ab3-Ef", false, true},  // not a letter or digit
        {"projet.xml.~Ab3dé1", false, true},  // not ASCII
        {"projet.xml.~Ab3dEf.pdf", false, true},
        {"projet.xml.backup", false, false},
        {"projet.xml.AbCdEf", false, false},  // no mark in the name
    };
    for (const auto& g : gardes) {
        const QString chemin = dir.filePath(QString::fromUtf8(g.nom));
        Ecrit(chemin, "keep me");
        if (g.marque) {
            ASSERT_TRUE(MarqueCommeTemporaire(chemin)) << g.nom;
        }
        EXPECT_EQ(IsSaveFileLeftover(QStringLiteral("projet.xml"), QString::fromUtf8(g.nom)), g.motif) << g.nom;
    }
    // A folder and a link of the pattern are not files of ours either, the link's target marked.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("projet.xml.~Folder"))));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("autre.xml.~Ab3dEf")),
                            dir.filePath(QStringLiteral("projet.xml.~Linked"))));

    SaveFileError e;
    ASSERT_TRUE(SaveFileWhole(fichier, "new", e)) << e.SystemText().toStdString();
    EXPECT_EQ(Lit(fichier), QByteArray("new"));
    EXPECT_FALSE(PorteLaMarqueTemporaire(fichier)) << "the saved file is no temporary";
    QStringList attendu{QStringLiteral("projet.xml"), QStringLiteral("projet.xml.~Folder"), QStringLiteral("projet.xml.~Linked")};
    for (const auto& g : gardes)
        attendu << QString::fromUtf8(g.nom);
    attendu.sort();
    QStringList vu = Contenu(dir.path());
    vu.sort();
    EXPECT_EQ(vu.join(QLatin1Char(' ')).toStdString(), attendu.join(QLatin1Char(' ')).toStdString());
    for (const auto& g : gardes)
        EXPECT_EQ(Lit(dir.filePath(QString::fromUtf8(g.nom))), QByteArray("keep me")) << g.nom;
}

// A save killed as it renames its temporary over the file: the old file stays whole, and the
// temporary, whole too, still carries our mark, so that the next save of that file removes it.
TEST(SaveFile, ASaveKilledAtTheRenameLeavesAMarkedTemporaryThatTheNextSaveRemoves)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    if (!AttributsUtilisateurPossibles(dir.path()))
        GTEST_SKIP() << dir.path().toStdString() << " keeps no user extended attributes";
    const QString fichier = dir.filePath(QStringLiteral("session.xml"));
    Ecrit(fichier, "old");
    int signal = 0;
    if (!TueUneSauvegardeAuRenommage(fichier, signal))
        GTEST_SKIP() << "no seccomp filter here: a process cannot be stopped at a given call";
    ASSERT_EQ(signal, SIGSYS) << "the save was not stopped at its rename";
    EXPECT_EQ(Lit(fichier), QByteArray("old"));
    QStringList restes = Contenu(dir.path());
    restes.removeAll(QStringLiteral("session.xml"));
    ASSERT_EQ(restes.size(), 1) << restes.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(IsSaveFileLeftover(QStringLiteral("session.xml"), restes[0])) << restes[0].toStdString();
    EXPECT_EQ(Lit(dir.filePath(restes[0])), QByteArray("new"));
    EXPECT_TRUE(PorteLaMarqueTemporaire(dir.filePath(restes[0]))) << "a whole temporary without the mark stays for ever";

    SaveFileError e;
    ASSERT_TRUE(SaveFileWhole(fichier, "newer", e)) << e.SystemText().toStdString();
    EXPECT_EQ(Lit(fichier), QByteArray("newer"));
    EXPECT_FALSE(PorteLaMarqueTemporaire(fichier)) << "the saved file is no temporary";
    EXPECT_EQ(Contenu(dir.path()), QStringList{QStringLiteral("session.xml")});
}

// Links are followed to the end of their chain, as the checks before a save follow them: the file a
// dangling chain ends at is made, and no link on the way is replaced. A loop is no file to write.
TEST(SaveFile, TheWholeChainOfLinksIsFollowed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("donnees")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("o")));
    auto lien = [&](const char* cible, const char* nom) {
        return ::symlink(cible, QFile::encodeName(dir.filePath(QString::fromLatin1(nom))).constData()) == 0;
    };
    ASSERT_TRUE(lien("../donnees/services.ini", "o/sortie.pdf"));
    ASSERT_TRUE(lien("../ailleurs.ini", "donnees/services.ini"));
    ASSERT_TRUE(lien("boucle.pdf", "o/boucle.pdf"));
    ASSERT_TRUE(lien("../donnees", "o/haut"));
    ASSERT_TRUE(lien("absent", "o/perdu"));

    SaveFileError e;
    ASSERT_TRUE(SaveFileWhole(dir.filePath(QStringLiteral("o/sortie.pdf")), "new", e)) << e.SystemText().toStdString();
    EXPECT_EQ(Lit(dir.filePath(QStringLiteral("ailleurs.ini"))), QByteArray("new"));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("o/sortie.pdf"))).isSymLink());
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("donnees/services.ini"))).isSymLink());

    // "haut/.." is the parent of the link's target, as the system reads it: the file lands there.
    ASSERT_TRUE(SaveFileWhole(dir.filePath(QStringLiteral("o/haut/../x.xml")), "up", e)) << e.SystemText().toStdString();
    EXPECT_EQ(Lit(dir.filePath(QStringLiteral("x.xml"))), QByteArray("up"));
    // After a link to nothing, ".." is no folder: nothing is written, where the text would say "o".
    EXPECT_FALSE(SaveFileWhole(dir.filePath(QStringLiteral("o/perdu/../y.xml")), "lost", e));
    EXPECT_EQ(e.cause, SaveFileFailure::FolderMissing);
    EXPECT_EQ(Contenu(dir.filePath(QStringLiteral("o"))), (QStringList{"boucle.pdf", "haut", "perdu", "sortie.pdf"}));

    EXPECT_FALSE(SaveFileWhole(dir.filePath(QStringLiteral("o/boucle.pdf")), "new", e));
    EXPECT_EQ(e.errnum, ELOOP);
    EXPECT_EQ(e.cause, SaveFileFailure::Other);
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("o/boucle.pdf"))).isSymLink());
    EXPECT_EQ(Contenu(dir.path()), (QStringList{"ailleurs.ini", "donnees", "o", "x.xml"}));
}

// As many links as the system follows (40), as the checks before a save count them: past them the
// system opens no file, and neither does the save, whatever lies at the end.
TEST(SaveFile, AChainIsFollowedAsFarAsTheSystemFollowsItAndNoFurther)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const int liens : {40, 41}) {
        const QString fin = dir.filePath(QStringLiteral("fin%1.txt").arg(liens));
        Ecrit(fin, "old");
        QString suivant = fin;
        for (int i = liens; i >= 1; --i) {
            const QString nom = dir.filePath(QStringLiteral("c%1_%2.pdf").arg(liens).arg(i));
            ASSERT_TRUE(QFile::link(suivant, nom));
            suivant = nom;
        }
        // what the system itself does with the chain
        const int fd = ::open(QFile::encodeName(suivant).constData(), O_RDONLY | O_CLOEXEC);
        const bool atteint = fd >= 0;
        if (fd >= 0)
            ::close(fd);
        EXPECT_EQ(atteint, liens == 40);
        SaveFileError e;
        EXPECT_EQ(SaveFileWhole(suivant, "new", e), atteint) << liens;
        EXPECT_EQ(Lit(fin), atteint ? QByteArray("new") : QByteArray("old")) << liens;
        EXPECT_EQ(e.errnum, atteint ? 0 : ELOOP) << liens;
        EXPECT_TRUE(Contenu(dir.path()).filter(QStringLiteral(".~")).isEmpty()) << liens;
        EXPECT_TRUE(QFileInfo(suivant).isSymLink()) << liens;
    }
}

// A save that replaces the name it is given: a link found there, made since the name was checked, is
// replaced by the file and its target left as it was; the name's folder is still resolved as the
// checks resolve it.
TEST(SaveFile, ReplacingTheNameReplacesALinkFoundThereNotItsTarget)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("o")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("d")));
    const QString fiche = dir.filePath(QStringLiteral("fiche.pdf"));
    Ecrit(fiche, "sheet");
    ASSERT_EQ(::chmod(QFile::encodeName(fiche).constData(), 0640), 0);
    auto lien = [&](const char* cible, const char* nom) {
        return ::symlink(cible, QFile::encodeName(dir.filePath(QString::fromLatin1(nom))).constData()) == 0;
    };
    ASSERT_TRUE(lien("../fiche.pdf", "o/r.pdf"));
    ASSERT_TRUE(lien("boucle.pdf", "o/boucle.pdf"));
    ASSERT_TRUE(lien("absent.pdf", "o/pendant.pdf"));
    ASSERT_TRUE(lien("../d", "o/haut"));
    ASSERT_TRUE(lien("../fiche.pdf", "d/x.pdf"));

    const mode_t masque = ::umask(0);
    ::umask(masque);
    for (const char* nom : {"o/r.pdf", "o/boucle.pdf", "o/pendant.pdf", "o/haut/x.pdf"}) {
        const QString chemin = dir.filePath(QString::fromLatin1(nom));
        SaveFileError e;
        ASSERT_TRUE(SaveFileWhole(chemin, "report", e, SaveFileLink::Replace))
            << nom << ": " << e.SystemText().toStdString();
        EXPECT_FALSE(QFileInfo(chemin).isSymLink()) << nom;
        EXPECT_EQ(Lit(chemin), QByteArray("report")) << nom;
        // the mode of a new file, not the one of the link's target
        struct stat st{};
        ASSERT_EQ(::stat(QFile::encodeName(chemin).constData(), &st), 0) << nom;
        EXPECT_EQ(st.st_mode & 0777, 0666u & ~masque) << nom;
    }
    EXPECT_EQ(Lit(fiche), QByteArray("sheet"));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("o/haut"))).isSymLink());
    EXPECT_EQ(Contenu(dir.filePath(QStringLiteral("o"))), (QStringList{"boucle.pdf", "haut", "pendant.pdf", "r.pdf"}));
    EXPECT_EQ(Contenu(dir.filePath(QStringLiteral("d"))), QStringList{"x.pdf"});
    EXPECT_EQ(Contenu(dir.path()), (QStringList{"d", "fiche.pdf", "o"}));
}

TEST(SaveFile, ReplacingKeepsTheFilesModeAndALinksTarget)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fichier = dir.filePath(QStringLiteral("cible.csv"));
    Ecrit(fichier, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(fichier).constData(), 0640), 0);
    const QString lien = dir.filePath(QStringLiteral("lien.csv"));
    ASSERT_TRUE(QFile::link(fichier, lien));

    SaveFileError e;
    ASSERT_TRUE(SaveFileWhole(lien, "new", e)) << e.SystemText().toStdString();
    EXPECT_TRUE(QFileInfo(lien).isSymLink());
    EXPECT_EQ(Lit(fichier), QByteArray("new"));
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(fichier).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Contenu(dir.path()), (QStringList{"cible.csv", "lien.csv"}));

    // A new file is made with the ordinary mode (the umask's), not the temporary's private one.
    const QString neuf = dir.filePath(QStringLiteral("neuf.csv"));
    ASSERT_TRUE(SaveFileWhole(neuf, "x", e));
    const mode_t masque = ::umask(0);
    ::umask(masque);
    ASSERT_EQ(::stat(QFile::encodeName(neuf).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666u & ~masque);
}

// A save running in another process holds a lock on its temporary file: the clean-up of a second
// save of the same file leaves it alone (its rename would fail otherwise), and removes the one of a
// save that died (no process holds its lock any more).
TEST(SaveFile, TheTemporaryOfASaveStillRunningIsKept)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fichier = dir.filePath(QStringLiteral("rapport.pdf"));
    Ecrit(fichier, "old");
    if (!AttributsUtilisateurPossibles(dir.path()))
        GTEST_SKIP() << dir.path().toStdString() << " keeps no user extended attributes";
    const QString vivant = dir.filePath(QStringLiteral("rapport.pdf.~Live01"));
    const QString mort = dir.filePath(QStringLiteral("rapport.pdf.~Dead01"));
    Ecrit(vivant, "half");
    Ecrit(mort, "half");
    ASSERT_TRUE(MarqueCommeTemporaire(vivant));
    ASSERT_TRUE(MarqueCommeTemporaire(mort));
    const int fd = ::open(QFile::encodeName(vivant).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);

    SaveFileError e;
    ASSERT_TRUE(SaveFileWhole(fichier, "new", e)) << e.SystemText().toStdString();
    EXPECT_EQ(Lit(fichier), QByteArray("new"));
    EXPECT_TRUE(QFileInfo::exists(vivant));
    EXPECT_FALSE(QFileInfo::exists(mort));
    ::close(fd);
    // Once its process is gone, the next save removes it.
    ASSERT_TRUE(SaveFileWhole(fichier, "newer", e));
    EXPECT_EQ(Contenu(dir.path()), QStringList{QStringLiteral("rapport.pdf")});
}

// Names up to the system's limit are saved: the temporary's name is cut short, and a leftover of it
// is still recognised.
TEST(SaveFile, TheLongestValidNameIsSaved)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QString& nom : {QString(255, QChar('n')), QString(127, QChar(0xE9)) + "n"}) {
        ASSERT_EQ(QFile::encodeName(nom).size(), 255);
        const QString fichier = dir.filePath(nom);
        SaveFileError e;
        ASSERT_TRUE(SaveFileWhole(fichier, "one", e)) << e.SystemText().toStdString();
        ASSERT_TRUE(SaveFileWhole(fichier, "two", e)) << e.SystemText().toStdString();
        EXPECT_EQ(Lit(fichier), QByteArray("two"));
        EXPECT_EQ(Contenu(dir.path()), QStringList{nom});
        QFile::remove(fichier);
    }
    const QString longue(255, QChar('n'));
    EXPECT_TRUE(IsSaveFileLeftover(longue, QString(247, QChar('n')) + ".~Ab3dEf"));
    EXPECT_FALSE(IsSaveFileLeftover(longue, QString(246, QChar('n')) + ".~Ab3dEf"));
}
