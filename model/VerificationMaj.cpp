#include "model/VerificationMaj.h"

#include "model/MessagesTraduits.h"
#include "platform/NumberFormat.h"
#include "platform/NumberRoutines.h"

#include <pugixml.hpp>

#include <array>

bool LectureXmlMaj(const QByteArray& xml, TDescripteurMaj& descripteur)
{
    if (xml.isEmpty() || xml.size() > TailleMaxDescripteurMaj)
        return false;
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.constData(), size_t(xml.size())))
        return false;
    const pugi::xml_node produit = doc.child("debut").child("LOGICIELS").child("QUILMO3D");
    if (!produit)
        return false;
    const auto texte = [&produit](const char* nom) {
        return QString::fromUtf8(produit.child(nom).text().get()).trimmed();
    };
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
    const std::array<int, 4> serveur = Parties(FVersion, nbLocal, nbServeur);
    return local >= serveur;
}

bool NomTelechargementValide(const QString& nom)
{
    return !nom.trimmed().isEmpty() && !nom.contains(QLatin1Char('/')) && !nom.contains(QLatin1Char('\\'))
        && !nom.contains(QLatin1String("..")) && nom != QLatin1String(".");
}

std::optional<QString> TexteDerniereVerification(const QDateTime& DateDerniereVerification,
                                                 const QDateTime& maintenant)
{
    if (!DateDerniereVerification.isValid())
        return std::nullopt;
    const qint64 minutes = DateDerniereVerification.secsTo(maintenant) / 60;
    if (minutes < 2)
        return MessagesTraduits::lb_verificationalinstant;
    return Format(MessagesTraduits::lb_verificationilyaxminutes, {minutes});
}
