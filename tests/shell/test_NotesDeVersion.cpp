// Which release-notes file a language reads, and what a missing file gives.
#include "shell/TfrmChangements.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

TEST(NotesDeVersion, FrenchLanguagesReadTheFrenchFileAndAMissingFileTheOther)
{
    // The folder starts empty, so what the lookup finds at each step depends only on the files
    // written so far.
    QTemporaryDir d;
    const QString r = d.path() + "/";
    const auto ecrit = [&](const char* nom) {
        QFile f(r + nom);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    EXPECT_TRUE(FichierNotesDeVersion(r, 1).isEmpty());
    ecrit("ChangementEn.txt");
    EXPECT_EQ(FichierNotesDeVersion(r, 1), r + "ChangementEn.txt") << "the other language, never an error";
    ecrit("ChangementFr.txt");
    // With both files present the language alone decides: 1, 7 and 8 read the French file, while
    // 2, 3 and 17 read the other.
    const std::pair<int, const char*> cas[] = {{1, "ChangementFr.txt"}, {7, "ChangementFr.txt"}, {8, "ChangementFr.txt"},
                                               {2, "ChangementEn.txt"}, {3, "ChangementEn.txt"}, {17, "ChangementEn.txt"}};
    for (const auto& [langue, fichier] : cas)
        EXPECT_EQ(FichierNotesDeVersion(r, langue), r + fichier) << langue;
}

} // namespace
