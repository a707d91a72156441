#include "model/ProjetFichier.h"

#include "model/TBatiment.h"
#include "model/TDataModuleQuilmo.h"
#include "model/TProjet.h"
#include "model/TSession.h"

#include <QFileInfo>

namespace {

void Signale(QString* erreur, const QString& texte)
{
    if (erreur)
        *erreur = texte;
}

// Loads the file into the module's project document and gives its root, or a null node.
pugi::xml_node ChargeRacine(const QString& fichier, TDataModuleQuilmo* module, QString* erreur, bool garderCopie)
{
    if (!module) {
        Signale(erreur, QStringLiteral("no data module"));
        return pugi::xml_node();
    }
    if (!module->LoadXmlProjet(fichier, garderCopie)) {
        Signale(erreur, module->Erreurs().isEmpty() ? fichier : module->Erreurs().join('\n'));
        return pugi::xml_node();
    }
    pugi::xml_node racine = module->XMLQuilmoProjet.FindRoot("projetquilmo_2");
    if (!racine)
        Signale(erreur, fichier);
    return racine;
}

} // namespace

bool OuvreProjet(TProjet* pProjet, TDataModuleQuilmo* pModule, QString* erreur)
{
    if (!pProjet)
        return false;
    const QString chemin = CheminFichierProjet(pProjet);
    if (chemin.isEmpty() || !QFileInfo::exists(chemin)) {
        Signale(erreur, chemin.isEmpty() ? pProjet->GUID() : chemin);
        return false;
    }
    const pugi::xml_node racine = ChargeRacine(chemin, pModule, erreur, true);
    if (!racine)
        return false;
    pProjet->ListeBatiments().Clear();
    pProjet->LoadOptionsSession();
    pProjet->ReadXml(racine, true);
    return true;
}

TProjet* ImporteFichierEchange(const QString& pFichier, TSession* pSession, int pDossierParent,
                               TDataModuleQuilmo* pModule, QString* erreur)
{
    if (!pSession)
        return nullptr;
    // Read first: a file that is no project adds no empty project to the session.
    // The user's own file: never a copy written beside it, whatever it holds.
    const pugi::xml_node racine = ChargeRacine(pFichier, pModule, erreur, false);
    if (!racine)
        return nullptr;
    auto* projet = new TProjet(pSession);
    pSession->ListeProjets().Add(projet);
    projet->ReadXml(racine, false);
    projet->SetDossierParent(pDossierParent);
    // Written from the model, never by copying the document read: the file then holds the new
    // identifier and can never stand for the project it came from.
    if (!pModule->SaveXmlProjet(projet))
        Signale(erreur, pModule->Erreurs().join('\n'));
    return projet;
}
