/*
 * Finds the services settings file, checks it before trusting its password, and turns its text
 * into a ServicesConfig. ReadServicesConfig drives the work: ServicesConfigPath gives the path,
 * the file is checked and read with a size bound, and ParseServicesConfig fills the values. Each
 * refusal returns a separate result holding nothing but an error text, so a caller tells it from a
 * missing file, whose result is wholly empty. ServiceUrl is used afterwards, to build an address
 * under one of the bases read.
 */
#include "model/ServicesConfig.h"

#include "model/MessagesTraduits.h"
#include "platform/FileRoutines.h"
#include "platform/NumberFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

QString ServicesConfigPath(const QString& dossierDonnees)
{
    // The variable's value is taken as it stands, so a relative path there depends on the working
    // directory.
    const QString env = qEnvironmentVariable("QUILMO3D_SERVICES");
    if (!env.isEmpty())
        return env;
    // Plain concatenation: the folder must already end with a separator.
    return dossierDonnees + QStringLiteral("services.ini");
}

ServicesConfig ParseServicesConfig(const QByteArray& texte)
{
    ServicesConfig c;
    QString section;
    QByteArray donnees = texte;
    if (donnees.startsWith("\xEF\xBB\xBF"))
        donnees.remove(0, 3);
    for (const QByteArray& brute : donnees.split('\n')) {
        // Trimming also drops the carriage return left by CRLF line ends.
        const QString ligne = QString::fromUtf8(brute).trimmed();
        if (ligne.isEmpty() || ligne.startsWith(QLatin1Char('#')) || ligne.startsWith(QLatin1Char(';')))
            continue;
        if (ligne.startsWith(QLatin1Char('[')) && ligne.endsWith(QLatin1Char(']'))) {
            section = ligne.mid(1, ligne.size() - 2).trimmed().toLower();
            continue;
        }
        const qsizetype egal = ligne.indexOf(QLatin1Char('='));
        // Skips a line with no '=' and one with nothing before it.
        if (egal <= 0)
            continue;
        // The first '=' splits the line: "motdepasse=a=b;c" gives the value "a=b;c". Section and
        // key ignore case, while the value keeps its own. A key given twice keeps its last value,
        // and an unknown one is passed over.
        const QString cle = ligne.left(egal).trimmed().toLower();
        const QString valeur = ligne.mid(egal + 1).trimmed();
        // Strict mode leaves a malformed address invalid instead of repairing it; ServiceUrl then
        // answers with an empty URL.
        if (section == QLatin1String("mise-a-jour") && cle == QLatin1String("url"))
            c.updateBase = QUrl(valeur, QUrl::StrictMode);
        else if (section == QLatin1String("mail") && cle == QLatin1String("url"))
            c.mailBase = QUrl(valeur, QUrl::StrictMode);
        else if (section == QLatin1String("mail") && cle == QLatin1String("utilisateur"))
            c.mailUser = valeur;
        else if (section == QLatin1String("mail") && cle == QLatin1String("motdepasse"))
            c.mailPassword = valeur;
    }
    return c;
}

namespace
{
// Anything larger is not a settings file of ours.
constexpr qint64 TailleMaxServices = 64 * 1024;

QString Raison(const QString& chemin, const QString& pourquoi)
{
    return Format(MessagesTraduits::lb_servicesillisible, {QDir::toNativeSeparators(chemin), pourquoi});
}

// The path as a shell reads it, for the command the message gives.
QString CheminShell(const QString& chemin)
{
    static const QRegularExpression sur(QStringLiteral("^[A-Za-z0-9_./+,:@%=-]+$"));
    if (sur.match(chemin).hasMatch())
        return chemin;
    QString c = chemin;
    // Inside single quotes a shell takes everything literally except the quote itself, so each one
    // closes the string, adds an escaped quote and reopens it: l'ini becomes 'l'\''ini'.
    c.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + c + QLatin1Char('\'');
}
} // namespace

ServicesConfig ReadServicesConfig(const QString& dossierDonnees)
{
    const QString chemin = ServicesConfigPath(dossierDonnees);
    ServicesConfig refus;
#ifdef Q_OS_UNIX
    const QByteArray nom = QFile::encodeName(chemin);
    // Never blocks: a named pipe or a device at that path is refused before anything is read.
    const int fd = ::open(nom.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // Saved at once, since the lstat below may overwrite errno.
        const int erreur = errno;
        struct stat lien{};
        if (erreur == ENOENT && ::lstat(nom.constData(), &lien) == 0 && S_ISLNK(lien.st_mode)) {
            // A link whose file is gone is something the user put there, not "not configured".
            const QString cible = WriteTarget(chemin);
            refus.error = Raison(chemin, Format(MessagesTraduits::lb_serviceslienmort, {QDir::toNativeSeparators(cible)}));
            return refus;
        }
        if (erreur == ENOENT)
            return {};
        refus.error = Raison(chemin, QString::fromLocal8Bit(std::strerror(erreur)));
        return refus;
    }
    // Closes the descriptor on every return from here on.
    struct Fermeture
    {
        int fd;
        ~Fermeture() { ::close(fd); }
    } fermeture{fd};
    struct stat st{};
    // Asks about the open descriptor, not the path, so the checks below concern the very file that
    // is read even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        refus.error = Raison(chemin, QString::fromLocal8Bit(std::strerror(errno)));
        return refus;
    }
    if (!S_ISREG(st.st_mode)) {
        refus.error = Raison(chemin, MessagesTraduits::lb_servicespasunfichier);
        return refus;
    }
    // Mode 0600 passes; 0644 is refused for its group and other read bits.
    if (st.st_mode & (S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH)) {
        const QString natif = QDir::toNativeSeparators(chemin);
        refus.error = Format(MessagesTraduits::lb_servicesaccessibles, {natif, CheminShell(natif)});
        return refus;
    }
    if (st.st_size > TailleMaxServices) {
        refus.error = Raison(chemin, Format(MessagesTraduits::lb_servicestropgrand, {TailleMaxServices / 1024}));
        return refus;
    }
    QByteArray texte;
    // One byte more than the limit makes growth visible: 65536 bytes read are accepted, 65537 are
    // refused.
    texte.resize(TailleMaxServices + 1);
    qsizetype lus = 0;
    while (lus < texte.size()) {
        // A read may return less than asked, so the loop goes on until end of file or a full
        // buffer; one interrupted by a signal is tried again.
        const ssize_t n = ::read(fd, texte.data() + lus, size_t(texte.size() - lus));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            refus.error = Raison(chemin, QString::fromLocal8Bit(std::strerror(errno)));
            return refus;
        }
        if (n == 0)
            break;
        lus += n;
    }
    // Grown since fstat: still not ours.
    if (lus > TailleMaxServices) {
        refus.error = Raison(chemin, Format(MessagesTraduits::lb_servicestropgrand, {TailleMaxServices / 1024}));
        return refus;
    }
    texte.truncate(lus);
#else
    QFileInfo info(chemin);
    if (!info.exists())
        return {};
    if (!info.isFile()) {
        refus.error = Raison(chemin, MessagesTraduits::lb_servicespasunfichier);
        return refus;
    }
    if (info.size() > TailleMaxServices) {
        refus.error = Raison(chemin, Format(MessagesTraduits::lb_servicestropgrand, {TailleMaxServices / 1024}));
        return refus;
    }
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) {
        refus.error = Raison(chemin, f.errorString());
        return refus;
    }
    const QByteArray texte = f.read(TailleMaxServices);
#endif
    ServicesConfig c = ParseServicesConfig(texte);
    // Set only on success: a refusal leaves it empty.
    c.source = chemin;
    return c;
}

QUrl ServiceUrl(const QUrl& base, const QString& chemin)
{
    if (!base.isValid() || base.isEmpty())
        return {};
    QUrl b = base;
    if (!b.path().endsWith(QLatin1Char('/')))
        b.setPath(b.path() + QLatin1Char('/'));
    return b.resolved(QUrl(chemin));
}
