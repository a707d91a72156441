// "directories.xml" read at start-up as the loading page does, the session's projects hung in
// their folders, then the tree written back as at closing.

#include "FuzzCommun.h"

#include "model/FolderTree.h"
#include "model/TDataModuleQuilmo.h"
#include "platform/FileRoutines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::VideDossierUtilisateur();
    Fuzz::Ecrit(GetCheminDonneesUtilisateur(QStringLiteral("directories.xml")), data, size);
    TDataModuleQuilmo module;
    module.LoadXml();
    FolderTree arbre;
    if (pugi::xml_node racine = module.XMLRepertoire.DocumentElement())
        module.IterateNodes(racine, nullptr, arbre);
    // What the browser page does with the tree: every folder found by its number, walked in order.
    for (const FolderNode* n = arbre.Next(nullptr); n; n = arbre.Next(n))
        if (n->IsFolder())
            if (FolderNode* d = arbre.FindDossier(n->DataInteger))
                d->AddChild(TagProjet, QStringLiteral("p"), d->DataInteger);
    module.SaveRepertoiresToXml(arbre);
    return 0;
}
