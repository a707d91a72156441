// One translation table (FUZZ_FICHIER: "Messages.csv", "Controls.csv" or "Library.csv") replaced by
// the input, the shipped others beside it, read as at start-up and the messages translated.

#include "FuzzCommun.h"

#include "translation/TTranslation.h"

namespace {
QString gDossier;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (gDossier.isEmpty())
        gDossier = Fuzz::CopieLiens(QStringLiteral("Traduction/"));
    Fuzz::Ecrit(gDossier + QStringLiteral(FUZZ_FICHIER), data, size);
    TTranslation tr;
    tr.LoadCsv(gDossier);
    tr.InitFormToNoTranslate();
    tr.GetTextesDesFiches();
    tr.SynchroniseControls();
    // French, a language outside the table (damaged settings); every lookup is a scan of the table.
    tr.TranslateLesMessages(1);
    tr.TranslateLesMessages(NbLangues + 1);
    bool ok = false;
    for (const TTranslationLigne* l : tr.Controls)
        tr.TranslateControl(l->id, ok);
    tr.TranslateLesMessages(LangueAnglais);
    return 0;
}
