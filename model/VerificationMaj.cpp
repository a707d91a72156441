/*
 * Decides what the program makes of a published update descriptor and how it words the state of
 * its checks. LectureXmlMaj extracts the texts, VersionLisible and EstVersionAJour judge the
 * version, NomTelechargementValide and CheminInstallateur deal with the installer's name, and
 * TexteStatutMaj picks the status text. The functions keep no state between calls and take the
 * current time as an argument. LectureXmlMaj does not check what the texts contain, so a caller
 * applies the other functions to them.
 */
#include "model/VerificationMaj.h"

#include "model/MessagesTraduits.h"
#include "platform/NumberFormat.h"
#include "platform/NumberRoutines.h"

#include <QRegularExpression>
#include <QStringList>

#include <pugixml.hpp>

#include <array>

bool LectureXmlMaj(const QByteArray& xml, TDescripteurMaj& descripteur)
{
    // The size is tested before parsing. The limit itself is accepted: 65536 bytes pass, 65537 do
    // not.
    if (xml.isEmpty() || xml.size() > TailleMaxDescripteurMaj)
        return false;
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.constData(), size_t(xml.size())))
        return false;
    // In pugixml, child() on a null node gives another null node, so the single test below covers
    // a gap at any level of the path.
    const pugi::xml_node produit = doc.child("debut").child("LOGICIELS").child("QUILMO3D");
    if (!produit)
        return false;
    const auto texte = [&produit](const char* nom) {
        return QString::fromUtf8(produit.child(nom).text().get()).trimmed();
    };
    // The result is written only from here on, so a false return leaves the caller's descriptor as
    // it was.
    descripteur.FNomLogiciel = texte("nom_logiciel");
    descripteur.FVersion = texte("version");
    descripteur.FDate = texte("mis_a_jour");
    descripteur.FNomTelechargement = texte("nom_fichier_a_telecharger");
    return true;
}

namespace
{
// Up to four parts of a dotted version, split as the published descriptor expects: the first part
// needs a dot after it, the last takes what remains. -1 marks a part not found.
std::array<int, 4> Parties(const QString& version, int nbMax, int& trouvees)
{
    std::array<int, 4> valeurs{-1, -1, -1, -1};
    QString reste = version;
    trouvees = 0;
    for (int k = 0; k < 4 && k < nbMax; ++k) {
        QString partie;
        bool trouvee = false;
        const qsizetype point = reste.indexOf(QLatin1Char('.'));
        if (k < 3 && point >= 0) {
            partie = reste.left(point);
            reste = reste.mid(point + 1);
            trouvee = true;
        } else if (k > 0 && !reste.isEmpty()) {
            partie = reste;
            reste.clear();
            trouvee = true;
        }
        if (trouvee) {
            valeurs[size_t(k)] = StrToIntSecurise(partie);
            ++trouvees;
        }
    }
    return valeurs;
}
} // namespace

bool EstVersionAJour(const QString& pVersion, const QString& FVersion)
{
    int nbLocal = 0;
    int nbServeur = 0;
    const std::array<int, 4> local = Parties(pVersion, 4, nbLocal);
    // The published version is split into no more parts than the own one has. Against an own 3.4,
    // a published 3.4.1 becomes {3, 4, -1, -1} and counts as up to date.
    const std::array<int, 4> serveur = Parties(FVersion, nbLocal, nbServeur);
    // Arrays compare element by element and the first difference decides, so 3.10 ranks above 3.9.
    return local >= serveur;
}

bool NomTelechargementValide(const QString& nom)
{
    // The ".." test matches anywhere, so "a..b.exe" is refused as well. A lone "." needs its own
    // test because it contains neither a separator nor "..".
    return !nom.trimmed().isEmpty() && !nom.contains(QLatin1Char('/')) && !nom.contains(QLatin1Char('\\'))
        && !nom.contains(QLatin1String("..")) && nom != QLatin1String(".");
}

std::optional<QString> TexteDerniereVerification(const QDateTime& DateDerniereVerification,
                                                 const QDateTime& maintenant)
{
    if (!DateDerniereVerification.isValid())
        return std::nullopt;
    // The division drops the remainder: 119 seconds give 1 and still the first text, 120 give 2. A
    // clock set back gives a negative count, which also falls under the first text.
    const qint64 minutes = DateDerniereVerification.secsTo(maintenant) / 60;
    if (minutes < 2)
        return MessagesTraduits::lb_verificationalinstant;
    return Format(MessagesTraduits::lb_verificationilyaxminutes, {minutes});
}

bool VersionLisible(const QString& version)
{
    // Nine digits at most keep each part within a 32-bit int.
    static const QRegularExpression forme(QStringLiteral("^[0-9]{1,9}(\\.[0-9]{1,9}){0,3}$"));
    return forme.match(version).hasMatch();
}

QString TexteServeurAffichable(const QString& texte)
{
    constexpr qsizetype Longueur = 120;
    QString r;
    // Angle brackets become similar-looking quotation marks, so a label that accepts rich text
    // finds no tag. Line breaks and other unprintable characters become spaces, which simplified()
    // then merges and trims.
    for (const QChar c : texte.left(Longueur)) {
        if (c == QLatin1Char('<'))
            r += QChar(0x2039);
        else if (c == QLatin1Char('>'))
            r += QChar(0x203A);
        else
            r += c.isPrint() ? c : QLatin1Char(' ');
    }
    if (texte.size() > Longueur)
        r += QChar(0x2026);
    return r.simplified();
}

QString CheminInstallateur(const QString& dossierDonnees, const QString& nomServeur)
{
    static const QStringList types{QStringLiteral("exe"), QStringLiteral("msi"), QStringLiteral("dmg"),
                                   QStringLiteral("pkg"), QStringLiteral("deb"), QStringLiteral("rpm"),
                                   QStringLiteral("appimage"), QStringLiteral("run")};
#if defined(Q_OS_WIN)
    QString extension = QStringLiteral("exe");
#elif defined(Q_OS_MACOS)
    QString extension = QStringLiteral("dmg");
#else
    QString extension = QStringLiteral("run");
#endif
    const qsizetype point = nomServeur.lastIndexOf(QLatin1Char('.'));
    if (point >= 0) {
        const QString suffixe = nomServeur.mid(point + 1).toLower();
        // An unlisted suffix keeps the platform's default: "outil.MSI" gives setup.msi,
        // "outil.zip" on Windows setup.exe.
        if (types.contains(suffixe))
            extension = suffixe;
    }
    return dossierDonnees + QStringLiteral("MiseAJour/setup.") + extension;
}

std::optional<QString> TexteStatutMaj(const TEtatVerificationMaj& etat, const QDateTime& maintenant)
{
    if (etat.EnCours)
        return MessagesTraduits::lb_majverificationencours;
    // A failure at the same instant as the last success counts as the later one.
    const bool echecEnDernier = etat.DernierEchec.isValid()
        && (!etat.DerniereReussie.isValid() || etat.DernierEchec >= etat.DerniereReussie);
    if (!echecEnDernier)
        return TexteDerniereVerification(etat.DerniereReussie, maintenant);
    if (!etat.DerniereReussie.isValid())
        return MessagesTraduits::lb_majechecjamaisreussie;
    return Format(MessagesTraduits::lb_majechecdernierereussie,
                  {etat.DerniereReussie.toString(QStringLiteral("HH:mm"))});
}
