#include "model/TDataModuleQuilmo.h"

#include "model/TProjet.h"
#include "model/TSession.h"
#include "platform/FileRoutines.h"
#include "platform/NumberFormat.h"

#include <QFileInfo>

namespace {
const char* const kSession = "session.xml";
const char* const kRepertoires = "directories.xml";
} // namespace

QString CheminFichierProjet(const TProjet* pProjet)
{
    if (!pProjet || !IsGuidValide(pProjet->GUID()))
        return QString();
    return GetCheminDonneesUtilisateur(Format(QStringLiteral("%s.%s"), {pProjet->GUID(), QStringLiteral("xml")}));
}

bool TDataModuleQuilmo::LoadXml()
{
    FErreurs.clear();
    XMLQuilmo.Clear();
    XMLRepertoire.Clear();
    XMLQuilmoProjet.Clear();
    XMLQuilmo.SetActive(true);
    XMLRepertoire.SetActive(true);
    XMLQuilmoProjet.SetActive(true);

    bool ok = true;
    const QString session = GetCheminDonneesUtilisateur(QString::fromLatin1(kSession));
    if (!session.isEmpty() && QFileInfo::exists(session))
        ok = ChargeDocument(XMLQuilmo, session, "quilmo_2") && ok;
    const QString repertoires = GetCheminDonneesUtilisateur(QString::fromLatin1(kRepertoires));
    if (!repertoires.isEmpty() && QFileInfo::exists(repertoires))
        ok = ChargeDocument(XMLRepertoire, repertoires, "directories") && ok;
    // A file read with a warning (not valid UTF-8) is loaded but still reported.
    return ok && FErreurs.isEmpty();
}

bool TDataModuleQuilmo::SaveXml(const TSession* pSession)
{
    FErreurs.clear();
    if (!pSession)
        return false;
    XMLQuilmo.SetActive(true);
    pugi::xml_node root = XMLQuilmo.CreateRoot("quilmo_2");
    pSession->SaveToXml(root);
    return Sauve(XMLQuilmo, QString::fromLatin1(kSession));
}

bool TDataModuleQuilmo::SaveXmlProjet(const TProjet* pProjet)
{
    FErreurs.clear();
    if (!pProjet)
        return false;
    if (!IsGuidValide(pProjet->GUID())) {
        FErreurs.append(pProjet->GUID());
        return false;
    }
    XmlDocument doc(XmlIndent::TwoSpaces);
    pProjet->SaveToXml(doc.CreateRoot("projetquilmo_2"));
    return Sauve(doc, Format(QStringLiteral("%s.%s"), {pProjet->GUID(), QStringLiteral("xml")}));
}

bool TDataModuleQuilmo::LoadXmlProjet(const QString& pFichier, bool pGarderCopie)
{
    FErreurs.clear();
    XMLQuilmoProjet.SetActive(true);
    if (!QFileInfo::exists(pFichier)) {
        XMLQuilmoProjet.Clear();
        FErreurs.append(pFichier);
        return false;
    }
    return ChargeDocument(XMLQuilmoProjet, pFichier, nullptr, pGarderCopie);
}
