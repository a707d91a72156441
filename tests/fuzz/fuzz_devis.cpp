// A project of the per-user folder opened as the browser does, and its quote file as the header's
// quote button writes it: well-formed, and each article's code, quantity and options what the
// project's terminals and the catalogue give.

#include "FuzzProjet.h"

#include "model/ExportDevis.h"
#include "model/ProjetFichier.h"
#include "model/TLignesKmat.h"
#include "tests/common/VerificationDevis.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::VideDossierUtilisateur();
    Fuzz::EnvironnementProjet env;
    static const TLignesKmat kmat(Fuzz::RessourceLivree());
    auto* projet = new TProjet(&env.session);
    env.session.ListeProjets().Add(projet);
    Fuzz::Ecrit(CheminFichierProjet(projet), data, size);
    if (!OuvreProjet(projet, &env.module))
        return 0;
    const QDate jour(2026, 3, 7);
    const QByteArray devis = DocumentDevis(*projet, *Fuzz::BaseDemo(), &kmat, jour);
    const QString ecart = VerificationDevis::Ecarts(devis, *projet, *Fuzz::BaseDemo(), jour);
    if (!ecart.isEmpty()) {
        fprintf(stderr, "quote: %s\n", qPrintable(ecart));
        abort();
    }
    return 0;
}
