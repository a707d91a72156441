// An exchange file (".qm3d") chosen by the user, imported, used and saved under its new identifier.

#include "FuzzProjet.h"

#include "model/ProjetFichier.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::VideDossierUtilisateur();
    Fuzz::EnvironnementProjet env;
    const QString chemin = Fuzz::Dossier() + QStringLiteral("echange.qm3d");
    Fuzz::Ecrit(chemin, data, size);
    if (TProjet* projet = ImporteFichierEchange(chemin, &env.session, 1, &env.module)) {
        Fuzz::UtiliseProjet(*projet);
        env.module.SaveXmlProjet(projet);
    }
    return 0;
}
