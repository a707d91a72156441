// A project file of the per-user folder opened as the browser does, used, and saved again.

#include "FuzzProjet.h"

#include "model/ProjetFichier.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::VideDossierUtilisateur();
    Fuzz::EnvironnementProjet env;
    auto* projet = new TProjet(&env.session);
    env.session.ListeProjets().Add(projet);
    Fuzz::Ecrit(CheminFichierProjet(projet), data, size);
    if (OuvreProjet(projet, &env.module)) {
        Fuzz::UtiliseProjet(*projet);
        env.module.SaveXmlProjet(projet);
    }
    return 0;
}
