#include "model/ServicesConfig.h"

#include <QFile>

QString ServicesConfigPath(const QString& dossierDonnees)
{
    const QString env = qEnvironmentVariable("QUILMO3D_SERVICES");
    if (!env.isEmpty())
        return env;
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
        const QString ligne = QString::fromUtf8(brute).trimmed();
        if (ligne.isEmpty() || ligne.startsWith(QLatin1Char('#')) || ligne.startsWith(QLatin1Char(';')))
            continue;
        if (ligne.startsWith(QLatin1Char('[')) && ligne.endsWith(QLatin1Char(']'))) {
            section = ligne.mid(1, ligne.size() - 2).trimmed().toLower();
            continue;
        }
        const qsizetype egal = ligne.indexOf(QLatin1Char('='));
        if (egal <= 0)
            continue;
        const QString cle = ligne.left(egal).trimmed().toLower();
        const QString valeur = ligne.mid(egal + 1).trimmed();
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

ServicesConfig ReadServicesConfig(const QString& dossierDonnees)
{
    const QString chemin = ServicesConfigPath(dossierDonnees);
    QFile f(chemin);
    if (!f.exists())
        return {};
    if (!f.open(QIODevice::ReadOnly)) {
        ServicesConfig c;
        c.error = f.errorString();
        return c;
    }
    // Anything larger is not a settings file of ours.
    ServicesConfig c = ParseServicesConfig(f.read(64 * 1024));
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
