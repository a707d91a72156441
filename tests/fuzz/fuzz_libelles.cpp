// One option label table (FUZZ_FICHIER: "LibellesCarac.csv" or "LibellesCond.csv") replaced by the
// input, the shipped other beside it, read as the options page reads them and asked its labels.

#include "FuzzCommun.h"

#include "model/TLignesDesignation.h"
#include "model/TSysteme.h"

namespace {
QString gDossier;
TSysteme gSysteme;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (gDossier.isEmpty()) {
        gDossier = Fuzz::CopieLiens(QString());
        SystemeCourant = &gSysteme;
    }
    Fuzz::Ecrit(gDossier + QStringLiteral(FUZZ_FICHIER), data, size);
    TLignesDesignation d(gDossier);
    const bool carac = QStringLiteral(FUZZ_FICHIER) == QLatin1String("LibellesCarac.csv");
    const TObjectList<TLigneDesignation>& lignes = carac ? d.LignesDesignationCarac() : d.LignesDesignationCond();
    // Every column the languages pick, for the first keys and one that is absent.
    for (const int langue : {1, 2, 6, 9, 10, 11, 12, 3}) {
        gSysteme.SetCurrentLanguage(langue);
        for (int i = 0; i < lignes.Count() && i < 16; ++i)
            carac ? d.GetLibelleCaracWithID(lignes[i]->Champ_DESIG_CARAC)
                  : d.GetLibelleCondWithID(lignes[i]->Champ_DESIG_CARAC);
        d.GetLibelleCaracWithID(QStringLiteral("Z_ABSENT"));
    }
    return 0;
}
