#include "model/EchecEnregistrement.h"

#include "model/MessagesTraduits.h"
#include "platform/FileRoutines.h"
#include "platform/NumberFormat.h"

namespace {
// The English text stands in until the translation tables are loaded (early start-up, tests).
QString Libelle(const QString& traduit, const char* secours)
{
    return traduit.isEmpty() ? QString::fromUtf8(secours) : traduit;
}
} // namespace

QString TexteCauseEchecEnregistrement(const SaveFileError& pErreur)
{
    using namespace MessagesTraduits;
    switch (pErreur.cause) {
    case SaveFileFailure::DiskFull: return Libelle(lb_disqueplein, "disk full");
    case SaveFileFailure::FileTooLarge: return Libelle(lb_fichiertropgros, "file too large");
    case SaveFileFailure::PermissionDenied: return Libelle(lb_permissionrefusee, "permission denied");
    case SaveFileFailure::ReadOnlyDisk: return Libelle(lb_disquelectureseule, "read-only disk");
    case SaveFileFailure::FolderMissing: return Libelle(lb_dossierintrouvable, "folder not found");
    case SaveFileFailure::IsAFolder: return Libelle(lb_dossiermemenom, "a folder has this name");
    case SaveFileFailure::DiskError: return Libelle(lb_erreurdisque, "disk read or write error");
    case SaveFileFailure::NameTooLong: return Libelle(lb_nomtroplong, "file name too long");
    case SaveFileFailure::None:
    case SaveFileFailure::Other: break;
    }
    return pErreur.SystemText();
}

QString TexteEchecEnregistrement(const SaveFileError& pErreur)
{
    // A path of thousands of characters would push the cause out of sight: its middle gives way.
    return Format(Libelle(MessagesTraduits::lb_echecenregistrement, "%s could not be written: %s."),
                  {CheminCoupeAuMilieu(pErreur.path, kCaracteresCheminMessage), TexteCauseEchecEnregistrement(pErreur)});
}
