/*
 * Checks what the user reads when a file cannot be saved: first the sentence built from each error
 * number, then the text left by a real save that fails. The message texts are program-wide, so
 * each language round holds a MessagesDeLaLangue, which loads that language and puts the earlier
 * texts back at the end of the round. The second test runs in a temporary home and also checks
 * that the file already there survives the failure.
 */
#include "model/EchecEnregistrement.h"
#include "model/MessagesTraduits.h"
#include "model/TDataModuleQuilmo.h"
#include "model/TSession.h"
#include "platform/FileRoutines.h"
#include "translation/TTranslation.h"

#include "common/TestEnv.h"
#include "test_SessionEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <vector>

namespace {

// The program-wide messages of one language of the shipped tables, for the life of the object.
class MessagesDeLaLangue
{
public:
    // The current texts are copied before the translation writes over them. The copies follow the
    // order of Liste(), which is all that links a copy to its message.
    explicit MessagesDeLaLangue(int langue)
    {
        for (const auto& e : MessagesTraduits::Liste())
            FAnciens.push_back(*e.texte);
        TTranslation t;
        t.LoadCsv(QStringLiteral(QUILMO_SOURCE_DIR "Ressource/Traduction/"));
        t.TranslateLesMessages(langue);
    }
    // Walks the list in the same order as the constructor, so copy i returns to message i. The
    // list must therefore keep its order and length during the object's life.
    ~MessagesDeLaLangue()
    {
        size_t i = 0;
        for (const auto& e : MessagesTraduits::Liste())
            *e.texte = FAnciens[i++];
    }

private:
    std::vector<QString> FAnciens;
};

} // namespace

TEST(EchecEnregistrement, EachCauseIsSaidInFrenchAndEnglish)
{
    struct Cas
    {
        int errnum;
        const char* fr;
        const char* en;
    };
    // Each row pairs a system error number with the cause expected in both languages, without the
    // final full stop, which belongs to the whole sentence.
    const Cas cas[] = {
        {ENOSPC, "disque plein", "disk full"},
        {EFBIG, "fichier trop gros", "file too large"},
        {EACCES, "permission refusée", "permission denied"},
        {EROFS, "disque en lecture seule", "read-only disk"},
        {ENOENT, "dossier introuvable", "folder not found"},
        {EISDIR, "un dossier porte ce nom", "a folder has this name"},
        {EIO, "erreur de lecture ou d'écriture du disque", "disk read or write error"},
        {ENAMETOOLONG, "nom de fichier trop long", "file name too long"},
    };
    // Language 1 is the French one here, which the comparisons with 1 below rely on.
    for (int langue : {1, LangueAnglais}) {
        MessagesDeLaLangue messages(langue);
        for (const Cas& c : cas) {
            SaveFileError e;
            e.path = QStringLiteral("/data/projet.xml");
            e.errnum = c.errnum;
            e.cause = SaveFileFailureOf(c.errnum);
            // The table's literals hold accented letters, so they are read as UTF-8.
            const QString attendu = QString::fromUtf8(langue == 1 ? c.fr : c.en);
            EXPECT_EQ(TexteCauseEchecEnregistrement(e), attendu);
            const QString texte = TexteEchecEnregistrement(e);
            // The sentence is path, wording, cause and full stop. French has a space before the
            // colon and English has none.
            EXPECT_EQ(texte, langue == 1 ? QStringLiteral("/data/projet.xml n'a pas pu être écrit : ") + attendu + "."
                                         : QStringLiteral("/data/projet.xml could not be written: ") + attendu + ".");
        }
        // A cause without a message of its own gives the system's words, never an unknown error.
        SaveFileError autre;
        autre.path = QStringLiteral("/data/projet.xml");
        // EXDEV is not in the table above, and the cause is set to Other by hand, so the text has
        // to come from SystemText().
        autre.errnum = EXDEV;
        autre.cause = SaveFileFailure::Other;
        EXPECT_EQ(TexteCauseEchecEnregistrement(autre), autre.SystemText());
        EXPECT_FALSE(TexteEchecEnregistrement(autre).contains(QStringLiteral("Unknown")));
        // A path of 16,000 characters gives way in its middle: the file's folder, its end and the cause
        // stay in sight.
        SaveFileError long_;
        // The path has 6 + 16000 + 4 = 16010 characters, while the whole sentence must fit in 300,
        // so nearly all of the middle has to go.
        long_.path = QStringLiteral("/data/") + QString(16000, u'a') + QStringLiteral(".xml");
        long_.errnum = ENAMETOOLONG;
        long_.cause = SaveFileFailureOf(ENAMETOOLONG);
        const QString texte = TexteEchecEnregistrement(long_);
        EXPECT_LE(texte.size(), 300);
        EXPECT_TRUE(texte.startsWith(QStringLiteral("/data/aaa")));
        EXPECT_TRUE(texte.contains(QStringLiteral("aaa.xml")));
        EXPECT_TRUE(texte.endsWith(TexteCauseEchecEnregistrement(long_) + u'.'));
    }
}

TEST(EchecEnregistrement, AFailedSettingsSaveTellsTheUserWhy)
{
    // The whole road: the data module's save fails under a file-size limit, and what the final save
    // shows names the file and the cause in the user's language.
    for (int langue : {1, LangueAnglais}) {
        MessagesDeLaLangue messages(langue);
        TempHome home;
        // Asking for the path also creates the data folder in the temporary home, so the old file
        // can be written there.
        const QString fichier = GetCheminDonneesUtilisateur(QStringLiteral("session.xml"));
        // These 11 bytes are written before the limit applies and serve as the earlier save that
        // must not be lost.
        WriteAll(fichier, QByteArray("<quilmo_2/>"));
        TSession s;
        TDataModuleQuilmo dm;
        // Starts as true so that the false expected below can only come from SaveXml.
        bool ok = true;
        {
            // The limit of 16 bytes is too small for the settings. It lasts only for this block,
            // so the checks and the next round run without it.
            FileSizeLimit limite(16);
            ok = dm.SaveXml(&s);
        }
        EXPECT_FALSE(ok);
        // Fatal, because first() on an empty list is not allowed. Exactly one entry also means
        // that the failure is not reported twice.
        ASSERT_EQ(dm.Erreurs().size(), 1);
        const QString texte = dm.Erreurs().first();
        EXPECT_TRUE(texte.contains(fichier)) << texte.toStdString();
        EXPECT_TRUE(texte.contains(langue == 1 ? QStringLiteral("fichier trop gros") : QStringLiteral("file too large")))
            << texte.toStdString();
        EXPECT_FALSE(texte.contains(QStringLiteral("Unknown"), Qt::CaseInsensitive)) << texte.toStdString();
        // The failed save must leave the old content whole, neither cut short nor partly
        // overwritten.
        EXPECT_EQ(ReadAll(fichier), QByteArray("<quilmo_2/>"));
    }
}
