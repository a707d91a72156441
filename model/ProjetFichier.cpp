#include "model/ProjetFichier.h"

#include "model/TBatiment.h"
#include "model/TDataModuleQuilmo.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/u_units.h"
#include "platform/NumberFormat.h"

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

TProjetPourUsage LitProjetPourUsage(TProjet& pProjet, const pugi::xml_node& pRacine, TLectureProjet pLecture)
{
    pProjet.ListeBatiments().Clear();
    const bool fichierProjet = pLecture == TLectureProjet::FichierProjet;
    if (fichierProjet)
        pProjet.LoadOptionsSession();
    pProjet.ReadXml(pRacine, fichierProjet);
    TProjetPourUsage r;
    r.HorsPlage = ValeursHorsPlage(pProjet);
    r.UnitesCalculees = pProjet.RecalculDesUnitesApresOuvertureProjet(r.Indisponibles);
    return r;
}

QStringList ValeursHorsPlage(const TProjet& pProjet)
{
    QStringList lignes;
    const QString unite = LibelleLongueur(SessionCourante ? SessionCourante->UniteLongueur() : 1);
    for (const TBatiment* b : pProjet.ListeBatiments())
        for (const TLocal* l : b->ListeLocaux()) {
            // "not above zero" holds NaN too
            if (l->Longueur_Native() > 0 && l->Largeur_Native() > 0 && l->Hauteur_Native() > 0)
                continue;
            lignes << Format(QStringLiteral("%s / %s (%.2f × %.2f × %.2f %s)"),
                             {b->NomBatiment(), l->NomLocal(), l->Longueur(), l->Largeur(), l->Hauteur(), unite});
        }
    return lignes;
}

bool OuvreProjet(TProjet* pProjet, TDataModuleQuilmo* pModule, QString* erreur, QStringList* pHorsPlage)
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
    // The file was found by the summary's identifier; the one inside may name another project (a
    // copy kept by hand, a file from another data folder, the same identifier in another case).
    // Taken from inside, every later save would go over that project's file.
    const QString trouvePar = pProjet->GUID();
    const TProjetPourUsage lu = LitProjetPourUsage(*pProjet, racine, TLectureProjet::FichierProjet);
    pProjet->SetGUID(trouvePar);
    // Read: the document would only double the memory of the project.
    pModule->XMLQuilmoProjet.Clear();
    if (pHorsPlage)
        *pHorsPlage = lu.HorsPlage;
    return true;
}

TProjet* ImporteFichierEchange(const QString& pFichier, TSession* pSession, int pDossierParent,
                               TDataModuleQuilmo* pModule, QString* erreur, QStringList* pHorsPlage)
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
    const TProjetPourUsage lu = LitProjetPourUsage(*projet, racine, TLectureProjet::FichierEchange);
    pModule->XMLQuilmoProjet.Clear();
    projet->SetDossierParent(pDossierParent);
    if (pHorsPlage)
        *pHorsPlage = lu.HorsPlage;
    // Written from the model, never by copying the document read: the file then holds the new
    // identifier and can never stand for the project it came from.
    if (!pModule->SaveXmlProjet(projet))
        Signale(erreur, pModule->Erreurs().join('\n'));
    return projet;
}
