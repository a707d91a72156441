/*
 * Checks the folder paths InitChemins builds from the program folder, and how the
 * QUILMO3D_RESSOURCE variable replaces the resource folder.
 */
#include "common/TestEnv.h"
#include "model/TSysteme.h"

#include <gtest/gtest.h>

TEST(Paths, SystemFoldersBelowTheResourceFolder)
{
    TSysteme sys;
    EXPECT_EQ(sys.CurrentCountry(), -1);
    EXPECT_EQ(sys.CurrentLanguage(), -1);
    EXPECT_TRUE(sys.PathRessource().isEmpty());
    {
        // An empty value leaves the default: the Ressource folder below the program folder.
        ScopedEnv env("QUILMO3D_RESSOURCE", "");
        sys.InitChemins("/opt/quilmo");
    }
    EXPECT_EQ(sys.PathExe(), "/opt/quilmo/");
    EXPECT_EQ(sys.PathRessource(), "/opt/quilmo/Ressource/");
    EXPECT_EQ(sys.PathBaseTech(), "/opt/quilmo/Ressource/BaseTech/");
    EXPECT_EQ(sys.PathTraduction(), "/opt/quilmo/Ressource/Traduction/");
    EXPECT_EQ(sys.PathImage(), "/opt/quilmo/Ressource/Photo/");
    EXPECT_EQ(sys.PathImageCatalogueQuilmo(), "/opt/quilmo/Ressource/Photo/CatalogueQuilmo/");
    EXPECT_EQ(sys.PathImageFicheDim(), "/opt/quilmo/Ressource/Photo_FicheDim/");
    EXPECT_EQ(sys.PathPdf(), "/opt/quilmo/Ressource/Pdf/");
    EXPECT_EQ(sys.PathAide(), "/opt/quilmo/Ressource/Help/");
    {
        // With a value, the resource folder and its Pdf subfolder move together. The given path
        // gains its missing final slash.
        ScopedEnv env("QUILMO3D_RESSOURCE", "/data/res");
        sys.InitChemins("/opt/quilmo/");
    }
    EXPECT_EQ(sys.PathRessource(), "/data/res/");
    EXPECT_EQ(sys.PathPdf(), "/data/res/Pdf/");
    EXPECT_EQ(JoinPath("a/", "b"), "a/b");
    EXPECT_EQ(JoinPath("a", "b"), "a/b");
}
