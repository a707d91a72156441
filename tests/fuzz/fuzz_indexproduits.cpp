// The catalogue's product index ("csv_from_nextpage_FR.csv") or its photo folder mapping
// ("MappingTable.csv"), FUZZ_FICHIER, read as at start-up (the index reads the mapping) and looked
// up as the simple selection does.

#include "FuzzCommun.h"

#include "catalogue/u_nextPage.h"

namespace {
QString gDossier;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (gDossier.isEmpty())
        gDossier = Fuzz::CopieLiens(QString());
    Fuzz::Ecrit(gDossier + QStringLiteral(FUZZ_FICHIER), data, size);
    TProduitsNextPage index(1, gDossier);
    for (int i = 0; i < index.ListeProduits.Count() && i < 32; ++i) {
        const TProduitNextPage* p = index.ListeProduits.Items(i);
        index.findFmidWithPid(p->PID);
        index.GetNomFamilleWithFMID(p->FMID);
        index.findPhoto(p->abregeLogiciel);
    }
    return 0;
}
