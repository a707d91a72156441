/*
 * Resolves the user's and the program's folders, reads short text files, and checks, builds or
 * shortens paths and file names. Folder paths carry a final "/", so a name can be appended to them
 * directly; most failures come back as an empty string or a null pointer instead of an exception.
 * Lookups by name go through IsNomFichierSimple before touching the disk, and WriteTarget is the
 * last entry of WriteTargetChain, so both agree on where a write lands. No state is kept between
 * calls: each answer reflects the disk at that moment.
 */
#include "platform/FileRoutines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QStandardPaths>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The whole file is read and split for one line, so it suits small files. An unreadable file and
// one whose first line is blank both give "", which the caller cannot tell apart.
QString PremiereLigne(const QString& fileName, TextEncoding encoding)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QStringList lines = SplitLines(DecodeText(f.readAll(), encoding));
    return lines.isEmpty() ? QString() : lines.first();
}

} // namespace

QString GetCheminDonneesUtilisateur(const QString& fileName)
{
    const QString base = GetDossierSpecial(CSIDL_APPDATA);
    if (base.isEmpty())
        return QString();
    const QString folder = base + QStringLiteral("Quilmo3D/");
    // mkpath also creates missing parents, so a new account without the data folder works.
    if (!QDir(folder).exists() && !QDir().mkpath(folder))
        return QString();
    return folder + fileName;
}

QString GetDossierSpecial(int csidl, void* /*ownerWindow*/)
{
    QString path;
    switch (csidl) {
    case CSIDL_PERSONAL:
        path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        break;
    case CSIDL_APPDATA:
        path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        break;
    case CSIDL_LOCAL_APPDATA:
        path = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        break;
    default:
        return QString();
    }
    if (path.isEmpty())
        return QString();
    // Callers append names directly, so the separator is added here, and only when it is absent.
    return path.endsWith('/') ? path : path + '/';
}

QStringList DossiersDonneesProgramme()
{
    QStringList dossiers;
    if (const QString base = GetDossierSpecial(CSIDL_APPDATA); !base.isEmpty())
        dossiers << base + QStringLiteral("Quilmo3D/");
    const QString home = QDir::homePath();
    if (!home.isEmpty()) {
        // cleanPath gives the same spelling as the first entry, so the textual comparison below
        // drops the duplicate: home "/home/u" yields "/home/u/.local/share/Quilmo3D/", already
        // listed when the XDG folder is the default one.
        const QString defaut = QDir::cleanPath(home + QStringLiteral("/.local/share/Quilmo3D")) + QLatin1Char('/');
        if (!dossiers.contains(defaut))
            dossiers << defaut;
    }
    return dossiers;
}

QString LirePremiereLigne(const QString& fileName)
{
    return PremiereLigne(fileName, TextEncoding::Windows1252);
}

QString LirePremiereLigneUtf8(const QString& fileName)
{
    return PremiereLigne(fileName, TextEncoding::Utf8);
}

std::unique_ptr<QStringList> ChargeListeDepuisFichier(const QString& fileName, TextEncoding encoding,
                                                      QString* erreur)
{
    // Cleared first: a null result with an empty `erreur` then means an empty file, not a message
    // left from an earlier call.
    if (erreur)
        erreur->clear();
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        if (erreur)
            *erreur = fileName + QStringLiteral(": ") + f.errorString();
        return nullptr;
    }
    const QByteArray bytes = f.readAll();
    if (bytes.isEmpty())
        return nullptr;
    return std::make_unique<QStringList>(SplitLines(DecodeText(bytes, encoding)));
}

QString GetCheminExe()
{
    QString dir;
    // applicationDirPath needs the application object; before it exists, the link kept by the
    // kernel gives the same folder.
    if (QCoreApplication::instance())
        dir = QCoreApplication::applicationDirPath();
    else
        dir = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
    return dir.endsWith('/') ? dir : dir + '/';
}

bool IsFichierVerrouille(const QString& fileName)
{
    if (!QFileInfo::exists(fileName))
        return false;
    // ExistingOnly keeps this test from creating the file if it vanishes after the check above.
    QFile f(fileName);
    if (!f.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return true;
    const int fd = f.handle();
    if (fd < 0)
        return true;
    // LOCK_NB answers at once instead of waiting for the holder. The lock is released straight
    // after, so the result holds only for that instant and reserves nothing.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return true;
    ::flock(fd, LOCK_UN);
    return false;
}

QString CreeSousDossier(const QString& base, const QString& nom)
{
    // `base` needs its final "/": "/a/" and "b" give "/a/b", but "/a" and "b" give "/ab".
    QString path = base + nom;
    if (path.isEmpty())
        return QString();
    QFileInfo info(path);
    if (!(info.isDir() || QDir().mkpath(path)))
        return QString();
    // A fresh QFileInfo, since `info` may have cached the state from before mkpath.
    if (!QFileInfo(path).isDir())
        return QString();
    return path.endsWith('/') ? path : path + '/';
}

QString CreeDossierDocuments(void* owner, const QString& nom)
{
    const QString documents = GetDossierSpecial(CSIDL_PERSONAL, owner);
    if (documents.isEmpty())
        return QString();
    return CreeSousDossier(documents, nom);
}

bool IsNomFichierSimple(const QString& nom)
{
    if (nom.isEmpty() || nom == QLatin1String(".") || nom == QLatin1String(".."))
        return false;
    for (const QChar c : nom) {
        // ':' covers a drive letter ("C:x.jpg") and another system's stream names; a control
        // character (NUL first) would end the name early when it is handed to the system.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20)
            return false;
    }
    return true;
}

QString TrouveFichierSansCasse(const QString& dossier, const QString& nom)
{
    if (dossier.isEmpty() || !IsNomFichierSimple(nom))
        return QString();
    const QString courant = dossier.endsWith(QLatin1Char('/')) ? dossier : dossier + QLatin1Char('/');
    const QFileInfo exact(courant + nom);
    // The exact spelling wins, so with both "A.jpg" and "a.jpg" present each can still be reached
    // by its own name.
    if (exact.isFile())
        return courant + nom;
    // Sorted, so that among several spellings the choice does not depend on the order of the
    // disk's listing.
    const QStringList entrees = QDir(courant).entryList(QDir::Files, QDir::Name);
    for (const QString& e : entrees)
        if (e.compare(nom, Qt::CaseInsensitive) == 0)
            return courant + e;
    return QString();
}

QString FichierDansDossier(const QString& pDossier, const QString& pNom)
{
    // An empty folder stays empty: adding "/" would turn a name relative to the current folder
    // into one at the root.
    const QString dossier = pDossier.isEmpty() || pDossier.endsWith(QLatin1Char('/')) ? pDossier
                                                                                      : pDossier + QLatin1Char('/');
    if (pNom.isEmpty())
        return dossier;
    // A name that is not a plain file name is never joined: it could reach any file the user can read.
    if (!IsNomFichierSimple(pNom))
        return QString();
    const QString exact = dossier + pNom;
    if (QFileInfo::exists(exact))
        return exact;
    const QString trouve = TrouveFichierSansCasse(pDossier, pNom);
    return trouve.isEmpty() ? exact : trouve;
}

QString AbsolutePathAsGiven(const QString& chemin)
{
    if (chemin.isEmpty())
        return {};
    const QString absolu = QDir::isRelativePath(chemin) ? QDir::currentPath() + QLatin1Char('/') + chemin : chemin;
    QStringList parties;
    for (const QString& p : absolu.split(QLatin1Char('/')))
        if (!p.isEmpty() && p != QLatin1String("."))
            parties << p;
    return QLatin1Char('/') + parties.join(QLatin1Char('/'));
}

QStringList WriteTargetChain(const QString& chemin)
{
    if (chemin.isEmpty())
        return {};
    QStringList chaine;
    // Not cleaned yet: "lien/.." is the link's target's parent, which only the system knows.
    QString courant = QDir::isRelativePath(chemin) ? QDir::currentPath() + QLatin1Char('/') + chemin : chemin;
    // As many links as the system follows itself; a loop is no file a write can reach.
    for (int saut = 0; saut <= 40; ++saut) {
        // A final "/" would leave an empty name below; the size test keeps the root itself.
        while (courant.size() > 1 && courant.endsWith(QLatin1Char('/')))
            courant.chop(1);
        const qsizetype barre = courant.lastIndexOf(QLatin1Char('/'));
        QString dossier = barre > 0 ? courant.left(barre) : QStringLiteral("/");
        const QString nom = courant.mid(barre + 1);
        char resolu[PATH_MAX];
        if (::realpath(QFile::encodeName(dossier).constData(), resolu))
            dossier = QFile::decodeName(resolu);
        else if (!dossier.split(QLatin1Char('/')).contains(QLatin1String("..")))
            dossier = QDir::cleanPath(dossier);
        // (else a missing folder before "..": no file is written there, and the text cleaned would
        // name one that exists)
        courant = dossier.endsWith(QLatin1Char('/')) ? dossier + nom : dossier + QLatin1Char('/') + nom;
        // Such a last part cannot be a link. With the folder already resolved, removing it as text
        // is exact: "/data/x" and ".." give "/data".
        if (nom.isEmpty() || nom == QLatin1String(".") || nom == QLatin1String("..")) {
            chaine << QDir::cleanPath(courant);
            return chaine;
        }
        chaine << courant;
        const QByteArray natif = QFile::encodeName(courant);
        struct stat st{};
        // lstat looks at the name itself, not at what it leads to. A missing file ends the chain
        // but stays in it, since a write would create it. At 40 the chain holds 41 names: the
        // first and forty targets.
        if (saut == 40 || ::lstat(natif.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return chaine;
        char cible[PATH_MAX];
        const ssize_t n = ::readlink(natif.constData(), cible, sizeof cible - 1);
        if (n <= 0)
            return chaine;
        // readlink writes no final NUL, so the length `n` bounds the text.
        const QString suivant = QFile::decodeName(QByteArray(cible, n));
        // A relative target starts from the link's own folder: "/a/lien" to "../b/f" becomes
        // "/a/../b/f", which the next round resolves to "/b/f" when "/a" is a plain folder.
        courant = suivant.startsWith(QLatin1Char('/')) ? suivant : dossier + QLatin1Char('/') + suivant;
    }
    return chaine;
}

QString WriteTarget(const QString& chemin)
{
    const QStringList chaine = WriteTargetChain(chemin);
    return chaine.isEmpty() ? QString() : chaine.last();
}

QString NomFichierValide(const QString& s)
{
    QString r = s;
    // One character for one, so the length is unchanged: "a/b:c" gives "a_b_c". Names such as ".."
    // pass through untouched.
    for (QChar& c : r) {
        switch (c.unicode()) {
        case '/': case '\\': case ':': case '*': case '?': case '"': case '<': case '>': case '|':
            c = QLatin1Char('_');
            break;
        default:
            break;
        }
    }
    return r;
}

QString NomFichierBorne(const QString& nom, const QString& extension)
{
    // Counted in bytes, not characters: ".pdf" leaves 251, room for 125 "é" of two bytes each. The
    // extension itself is never cut.
    const qsizetype place = kOctetsNomFichier - extension.toUtf8().size();
    if (nom.toUtf8().size() <= place)
        return nom + extension;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, nom);
    qsizetype fin = 0;
    qsizetype octets = 0;
    // Adds whole graphemes while they fit; `fin` stays at the end of the last one that did.
    // toNextBoundary gives -1 at the end of the text, which stops the loop.
    for (qsizetype suivant = graphemes.toNextBoundary(); suivant > 0; suivant = graphemes.toNextBoundary()) {
        octets += QStringView(nom).mid(fin, suivant - fin).toUtf8().size();
        if (octets > place)
            break;
        fin = suivant;
    }
    QString coupe = nom.left(fin);
    while (!coupe.isEmpty() && coupe.back().isSpace())
        coupe.chop(1);
    return coupe + extension;
}

QString CheminCoupeAuMilieu(const QString& chemin, int caracteres)
{
    if (chemin.size() <= caracteres)
        return chemin;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, chemin);
    // Half is kept at each side: with 120, a path of 200 units keeps 0 to 60 and 140 to 200, so
    // the result may reach 121 with the ellipsis. Inside a grapheme, the first cut moves back and
    // the second forward, so the kept parts only shrink.
    graphemes.setPosition(caracteres / 2);
    const qsizetype debut = graphemes.isAtBoundary() ? graphemes.position() : graphemes.toPreviousBoundary();
    graphemes.setPosition(chemin.size() - caracteres / 2);
    const qsizetype fin = graphemes.isAtBoundary() ? graphemes.position() : graphemes.toNextBoundary();
    return chemin.left(std::max<qsizetype>(debut, 0)) + QStringLiteral("\u2026") + chemin.mid(fin);
}
