// The shipped translation tables damaged at random (fixed seeds) and read by the real loader, then
// used and written back as the translation window does: nothing escapes, a table that cannot be
// used is named, and a save never deletes a file that could not be read.

#include "common/Mutations.h"
#include "common/TestEnv.h"
#include "platform/TextFile.h"
#include "translation/TTranslation.h"
#include "translation/TranslationCsv.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

const QString kDemoTraduction = QStringLiteral(QUILMO_SOURCE_DIR "Ressource/Traduction/");

bool Nomme(const QStringList& erreurs, const QString& fichier)
{
    for (const QString& e : erreurs)
        if (e.contains(fichier))
            return true;
    return false;
}

} // namespace

TEST(RobustesseTraduction, DamagedTablesLoadWithoutEscapingAndAreNamedWhenIgnored)
{
    const QStringList fichiers{QStringLiteral("Messages.csv"), QStringLiteral("Controls.csv"),
                               QStringLiteral("Library.csv")};
    // the shipped messages; the fixture's controls and library (none are shipped)
    QTemporaryDir source;
    const QString tables = source.path() + QStringLiteral("/");
    CopieDossier(kDemoTraduction, tables, {QStringLiteral("Messages.csv")});
    CopieDossier(FixturePath(QStringLiteral("translation/tables/")), tables,
                 {QStringLiteral("Controls.csv"), QStringLiteral("Library.csv")});
    TTranslation intact;
    intact.LoadCsv(tables);
    ASSERT_GT(intact.Messages.Count(), 0);
    ASSERT_GT(intact.Controls.Count(), 0);
    ASSERT_TRUE(intact.ErreursChargement().isEmpty());

    for (uint32_t graine = 1; graine <= 60; ++graine) {
        SCOPED_TRACE(::testing::Message() << "seed " << graine);
        Mutateur m(graine);
        QTemporaryDir dossier;
        const QString chemin = dossier.path() + QStringLiteral("/");
        QByteArray abime;
        const QString nom = CopieEtAbimeUnFichier(m, tables, chemin, fichiers, 2, &abime);

        TTranslation t;
        QStringList affiches;
        t.SetAfficheMessage([&](const QString& s) { affiches << s; });
        EXPECT_NO_THROW(t.LoadCsv(chemin));
        EXPECT_EQ(affiches, t.ErreursChargement());
        // the intact table is read whole; the damaged one is read or named
        const bool messages = nom == QStringLiteral("Messages.csv");
        EXPECT_EQ((messages ? t.Controls : t.Messages).Count(), (messages ? intact.Controls : intact.Messages).Count());
        const TObjectList<TTranslationLigne>& abimee = messages ? t.Messages : t.Controls;
        const int largeur = TranslationCsvWidth(ParseTranslationCsv(DecodeText(abime, TextEncoding::Utf8)));
        const bool ignore = largeur != 0 && largeur != (messages ? 18 : 19);
        EXPECT_EQ(Nomme(t.ErreursChargement(), nom), ignore) << t.ErreursChargement().join('\n').toStdString();
        if (ignore) {
            EXPECT_TRUE(abimee.IsEmpty());
        }

        for (int langue : {-5, 0, 1, 2, 17, 18, 2147483647}) {
            t.TranslateLesMessages(langue);
            bool ok = false;
            t.TranslateControl(QStringLiteral("frmPrincipale.btn.Text"), ok);
            t.TranslateMessage(QStringLiteral("lb_nouveauprojet"));
        }

        // written back: a table that was read comes back the same, an ignored file is kept
        ASSERT_TRUE(t.SaveCsv());
        if (ignore) {
            EXPECT_EQ(LitOctets(chemin + nom), abime);
        }
        TTranslation relu;
        relu.LoadCsv(chemin);
        EXPECT_EQ(relu.Messages.Count(), t.Messages.Count());
        EXPECT_EQ(relu.Controls.Count(), t.Controls.Count());
    }
}

// Library.csv holds folders, one a line: damage there never touches the two tables.
TEST(RobustesseTraduction, DamagedLibraryLeavesTheTablesAlone)
{
    for (uint32_t graine = 1; graine <= 20; ++graine) {
        Mutateur m(graine);
        QTemporaryDir dossier;
        const QString chemin = dossier.path() + QStringLiteral("/");
        CopieDossier(kDemoTraduction, chemin);
        EcritOctets(chemin + QStringLiteral("Library.csv"), m.MuteCsv(LitOctets(chemin + QStringLiteral("Library.csv"))));
        TTranslation t;
        t.LoadCsv(chemin);
        TTranslation intact;
        intact.LoadCsv(kDemoTraduction);
        EXPECT_EQ(t.Messages.Count(), intact.Messages.Count()) << graine;
        EXPECT_EQ(t.Controls.Count(), intact.Controls.Count()) << graine;
    }
}
