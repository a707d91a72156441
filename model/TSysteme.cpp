/*
 * Derives the resource folders from the program's folder and holds the global TSysteme pointer,
 * null until other code sets it. InitChemins fixes the root first, then builds the sub-folders on
 * it with JoinPath.
 */
#include "model/TSysteme.h"

TSysteme* SystemeCourant = nullptr;

TSysteme::TSysteme() = default;
TSysteme::~TSysteme() = default;

QString JoinPath(const QString& folder, const QString& name)
{
    if (folder.isEmpty() || folder.endsWith('/'))
        return folder + name;
    return folder + '/' + name;
}

void TSysteme::InitChemins(const QString& pathExe)
{
    FPathExe = pathExe.endsWith('/') || pathExe.isEmpty() ? pathExe : pathExe + '/';
    // An unset variable reads as empty, which selects the folder beside the program.
    const QString over = qEnvironmentVariable("QUILMO3D_RESSOURCE");
    if (!over.isEmpty())
        FPathRessource = over.endsWith('/') ? over : over + '/';
    else
        FPathRessource = JoinPath(FPathExe, QStringLiteral("Ressource/"));
    FPathBaseTech = JoinPath(FPathRessource, QStringLiteral("BaseTech/"));
    FPathTraduction = JoinPath(FPathRessource, QStringLiteral("Traduction/"));
    FPathImage = JoinPath(FPathRessource, QStringLiteral("Photo/"));
    FPathImageFicheDim = JoinPath(FPathRessource, QStringLiteral("Photo_FicheDim/"));
    FPathPdf = JoinPath(FPathRessource, QStringLiteral("Pdf/"));
    FPathAide = JoinPath(FPathRessource, QStringLiteral("Help/"));
    // Lies below Photo/, so FPathImage must be set first.
    FPathImageCatalogueQuilmo = JoinPath(FPathImage, QStringLiteral("CatalogueQuilmo/"));
}
