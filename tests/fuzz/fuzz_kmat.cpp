// One option table (FUZZ_FICHIER: "kmatTerminaux.csv", ...) replaced by the input, the shipped others
// beside it, read as at start-up and asked what the option pages ask.

#include "FuzzCommun.h"

#include "model/TLignesKmat.h"

namespace {
QString gDossier;

void Interroge(const TLignesKmat& k, const TObjectList<TLigneKmat>& lignes)
{
    // Each question scans the tables: the first lines are enough to ask them all.
    for (int i = 0; i < lignes.Count() && i < 32; ++i) {
        const TLigneKmat* l = lignes.Items(i);
        QStringList caracs;
        k.LoadListeNumCaracTerminalFromCodeArticle(l->Num_Arti, caracs);
        k.LoadListeNumCaracAccessoireFromCodeArticle(l->Num_Arti, caracs);
        k.FindTerminalDesiCaracWithNumCarac(l->Num_Carac);
        k.FindAccessoireDesiCaracWithNumCarac(l->Num_Carac);
        k.LoadListeLignesKmatWithNumCarac(l->Num_Carac);
        k.LoadListeLignesAccessoireWithNumCarac(l->Num_Carac);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (gDossier.isEmpty())
        gDossier = Fuzz::CopieLiens(QString());
    Fuzz::Ecrit(gDossier + QStringLiteral(FUZZ_FICHIER), data, size);
    TLignesKmat k(gDossier);
    // The lines of the fuzzed table only: the shipped ones are asked the same at every input.
    const QString nom = QStringLiteral(FUZZ_FICHIER);
    if (nom == QLatin1String("kmatTerminaux.csv"))
        Interroge(k, k.LignesKmatTerminaux());
    else if (nom == QLatin1String("kmatAccessoires.csv"))
        Interroge(k, k.LignesKmatAccessoires());
    else if (nom == QLatin1String("kmatRal.csv"))
        Interroge(k, k.LignesKmatRal());
    else
        Interroge(k, k.LignesKmatCorrespondanceRal());
    return 0;
}
