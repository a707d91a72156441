#include "platform/FileRoutines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QStandardPaths>

#include <sys/file.h>

namespace {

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
    return path.endsWith('/') ? path : path + '/';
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
    QFile f(fileName);
    if (!f.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return true;
    const int fd = f.handle();
    if (fd < 0)
        return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return true;
    ::flock(fd, LOCK_UN);
    return false;
}

QString CreeSousDossier(const QString& base, const QString& nom)
{
    QString path = base + nom;
    if (path.isEmpty())
        return QString();
    QFileInfo info(path);
    if (!(info.isDir() || QDir().mkpath(path)))
        return QString();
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

QString TrouveFichierSansCasse(const QString& dossier, const QString& nomRelatif)
{
    if (dossier.isEmpty() || nomRelatif.isEmpty())
        return QString();
    QString relatif = nomRelatif;
    relatif.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A photo that kept a full path of another machine has no place in the photo folder.
    if (relatif.startsWith(QLatin1Char('/')) || relatif.contains(QLatin1Char(':')))
        return QString();
    const QStringList parties = relatif.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString courant = dossier.endsWith(QLatin1Char('/')) ? dossier : dossier + QLatin1Char('/');
    for (int i = 0; i < parties.size(); ++i) {
        const QString& partie = parties[i];
        if (partie == QLatin1String(".."))
            return QString();
        const bool dernier = i == parties.size() - 1;
        QString trouve;
        const QFileInfo exact(courant + partie);
        if (exact.exists() && (dernier ? exact.isFile() : exact.isDir())) {
            trouve = partie;
        } else {
            const QDir d(courant);
            const QStringList entrees =
                d.entryList(dernier ? QDir::Files : QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
            for (const QString& e : entrees)
                if (e.compare(partie, Qt::CaseInsensitive) == 0) {
                    trouve = e;
                    break;
                }
        }
        if (trouve.isEmpty())
            return QString();
        courant += trouve;
        if (!dernier)
            courant += QLatin1Char('/');
    }
    return parties.isEmpty() ? QString() : courant;
}

QString FichierDansDossier(const QString& pDossier, const QString& pNom)
{
    const QString exact = pDossier.isEmpty() || pDossier.endsWith(QLatin1Char('/')) ? pDossier + pNom
                                                                                     : pDossier + QLatin1Char('/') + pNom;
    if (pNom.isEmpty() || QFileInfo::exists(exact))
        return exact;
    const QString trouve = TrouveFichierSansCasse(pDossier, pNom);
    return trouve.isEmpty() ? exact : trouve;
}

QString NomFichierValide(const QString& s)
{
    QString r = s;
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
