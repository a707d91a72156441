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
    // A language outside the table (damaged settings) reads as English. Every message is a scan of
    // the table: once is enough.
    tr.TranslateLesMessages(NbLangues + 1);
    bool ok = false;
    for (int i = 0; i < tr.Controls.Count() && i < 32; ++i)
        tr.TranslateControl(tr.Controls.Items(i)->id, ok);
    return 0;
}
