// The simple selection's scenarios ("selectionSimple.csv") or the room applications
// ("Applications_Vt_Nr.csv"), FUZZ_FICHIER, read as the loader thread does and looked up as the
// selection and room pages do.

#include "FuzzCommun.h"

#include "catalogue/u_selectionSimple.h"
#include "model/TSysteme.h"
#include "translation/TTranslation.h"

namespace {
QString gDossier;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Copied once per process: gDossier keeps its value between calls, so later inputs only
    // rewrite the FUZZ_FICHIER file.
    if (gDossier.isEmpty())
        gDossier = Fuzz::CopieLiens(QString());
    Fuzz::Ecrit(gDossier + QStringLiteral(FUZZ_FICHIER), data, size);
    TSysteme systeme;
    SystemeCourant = &systeme;
    if (QLatin1String(FUZZ_FICHIER) == QLatin1String("selectionSimple.csv")) {
        TSelectionSimple s;
        s.LoadFromCsvSelectionSimple(gDossier);
        for (int i = 0; i < s.ListeScenarii().Count() && i < 32; ++i) {
            const TScenario* sc = s.ListeScenarii().Items(i);
            // The keys come from the row itself and the result is dropped: no answer is checked
            // here.
            s.FindScenario(sc->IdTypeTertiaire(), sc->IdPositionnement(), sc->IdSysteme(), sc->IdUsage());
        }
    } else {
        TApplicationsVentil a;
        a.LoadFromCsvApplications(gDossier);
        for (int i = 0; i < a.Liste().Count() && i < 32; ++i) {
            const TApplicationVentil* app = a.Liste().Items(i);
            a.FindApplication(app->IdLocal());
            // Runs up to NbLangues + 1, a number outside the table's languages, so that case is
            // asked too.
            for (int langue = 0; langue <= NbLangues + 1; ++langue) {
                systeme.SetCurrentLanguage(langue);
                // Takes no language, hence the current one set just before; the next call gets the
                // same number as its argument.
                app->Libelle();
                app->GetLibelleLangue(langue);
            }
        }
    }
    // systeme dies with this call, so the global pointer must not outlive it.
    SystemeCourant = nullptr;
    return 0;
}
