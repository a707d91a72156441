/*
 * Runs the built program as a separate process with --recolte-controles and checks the
 * Controls.csv it writes, its exit code and its standard error. Recolte starts the process on a
 * chosen resource folder, EcritTable prepares the table found there, and LitTable with ParCle turn
 * a table into rows looked up by key. The tests compare the result with the table given as input,
 * then with the keys a started window holds in memory. An input table has to be complete on disk
 * before Recolte is called, as the child reads it from there.
 */
#include "FenetreDemarree.h"
#include "common/TestEnv.h"
#include "platform/SingleInstance.h"
#include "platform/TextFile.h"
#include "translation/TTranslation.h"
#include "translation/TranslationCsv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace
{

// A code of -1 means that the program did not start, ran out of time or crashed. The tests expect
// 0, 1 or 2, so such a run cannot pass for a refusal.
struct Sortie
{
    int code = -1;
    QString erreurs;
};

// Runs the program's harvest with `ressource` as its resource folder.
Sortie Recolte(const QString& ressource, const QStringList& arguments)
{
    QProcess p;
    // The environment is read at each call, so variables the test has set by then reach the child.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUILMO3D_RESSOURCE", ressource);
    // Whatever platform the caller has, the harvest shows nothing.
    env.remove("QT_QPA_PLATFORM");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QUILMO_BINARY_DIR "quilmo3d"), arguments);
    // The limit is two minutes. After it the child is killed and waited for, so that no running
    // process is left when p is destroyed.
    if (!p.waitForStarted() || !p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    // exitCode() means something only after a normal exit, hence the test of the status first.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAllStandardError())};
}

QList<QStringList> LitTable(const QString& chemin)
{
    QFile f(chemin);
    // A file that cannot be opened gives an empty list, which callers catch by checking the size.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return ParseTranslationCsv(DecodeText(f.readAll(), TextEncoding::Utf8));
}

bool EcritTable(const QString& chemin, const QList<QStringList>& rows)
{
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    // write() returns -1 on failure, and 0 bytes count as failure too. Leaving the function closes
    // the file, so its content is flushed before the child starts.
    return f.open(QIODevice::WriteOnly) && f.write(FormatTranslationCsv(rows)) > 0;
}

QHash<QString, QStringList> ParCle(const QList<QStringList>& rows)
{
    QHash<QString, QStringList> r;
    // Row 0 is the heading and is skipped. When a key occurs twice, the later row wins.
    for (qsizetype i = 1; i < rows.size(); ++i)
        if (!rows[i].isEmpty())
            r.insert(rows[i][0], rows[i]);
    return r;
}

} // namespace

TEST(RecolteControles, WritesEveryFormsKeysWithTheStoredTranslations)
{
    TempHome home;
    QTemporaryDir ressource;
    // A copy of the shipped table, with one translation changed (so it must come from this file)
    // and one key that no form has.
    QList<QStringList> table = LitTable(QStringLiteral(QUILMO_SOURCE_DIR "Ressource/Traduction/Controls.csv"));
    // Stops here if the shipped table was not read, since table[0] is used further down.
    ASSERT_GT(table.size(), 10);
    for (QStringList& row : table)
        if (row.value(0) == "frmPrincipale.imgHome.Hint")
            row[3] = "Home (copy)";
    QStringList perime{"frmVue3D.lbProvisoire.Text", "Page en construction", "Page en construction", "Coming soon"};
    // The added row is padded to the width of the heading, because a table of the wrong width is
    // refused: with 19 columns, 15 empty fields follow these four.
    while (perime.size() < table[0].size())
        perime << QString();
    table << perime;
    ASSERT_TRUE(EcritTable(ressource.path() + "/Traduction/Controls.csv", table));

    // The program's lock held meanwhile: the harvest takes none.
    SingleInstanceGuard verrou(QStringLiteral("Quilmo3D"));
    // The guard stays held until the end of the test, so it covers the whole run of the child.
    ASSERT_EQ(verrou.TryAcquire(), SingleInstanceGuard::Result::Acquired);

    // Neither level of this path exists yet, so the harvest has to create both.
    const QString dossier = ressource.path() + "/sortie/neuf";
    const Sortie s = Recolte(ressource.path(), {"--recolte-controles", dossier});
    ASSERT_EQ(s.code, 0) << s.erreurs.toStdString();
    const QList<QStringList> ecrit = LitTable(dossier + "/Controls.csv");
    ASSERT_FALSE(ecrit.isEmpty());
    EXPECT_EQ(ecrit[0].value(0), "Id");
    EXPECT_EQ(ecrit[0].value(1), "Native");
    // Id and Native, then 17 columns of translations, numbered 2 to 18.
    EXPECT_EQ(ecrit[0].size(), 19);
    // Only the controls table is written.
    EXPECT_FALSE(QFile::exists(dossier + "/Messages.csv"));
    EXPECT_FALSE(QFile::exists(dossier + "/Library.csv"));

    // lu is what the harvest was given and cles what it wrote.
    const QHash<QString, QStringList> lu = ParCle(table);
    const QHash<QString, QStringList> cles = ParCle(ecrit);
    // Controls of the main window, the loading page and two pages keep their texts.
    const struct { const char* cle; const char* fr; const char* en; } connus[] = {
        {"frmPrincipale.imgHome.Hint", "Retourner à l'accueil", "Home (copy)"},
        {"frmChargement.btQuitter.Text", "Quitter", "Quit"},
        {"frmLocal.lbNomLocal.Text", "Nom du local", "Room name"},
        {"frmPrincipale.lbAjouterBatiment.Text", "Ajouter un bâtiment", "Add a building"},
    };
    for (const auto& c : connus) {
        ASSERT_TRUE(cles.contains(c.cle)) << c.cle;
        EXPECT_EQ(cles[c.cle].value(2), QString::fromUtf8(c.fr)) << c.cle;
        EXPECT_EQ(cles[c.cle].value(3), QString::fromUtf8(c.en)) << c.cle;
    }
    // The outdated key was in the input, yet it has no control, so it must not be carried over.
    EXPECT_FALSE(cles.contains("frmVue3D.lbProvisoire.Text"));
    // Every page of the table is there, and no editor key.
    for (const char* forme : {"frmNouveauOuvrir", "frmProjet", "frmOuvrir", "frmLocal", "frmVue3D", "frmGestionProjet"}) {
        bool present = false;
        // The dot ends the form's name, so a longer name that begins the same way does not count.
        for (auto it = cles.begin(); it != cles.end(); ++it)
            present = present || it.key().startsWith(QString::fromLatin1(forme) + '.');
        EXPECT_TRUE(present) << forme;
    }
    for (auto it = cles.begin(); it != cles.end(); ++it) {
        EXPECT_FALSE(it.key().startsWith("frmTranslation.")) << it.key().toStdString();
        // A key kept from the file keeps all of its translations.
        if (!lu.contains(it.key()))
            continue;
        // Comparison starts at column 2, the first translation. value() gives an empty string past
        // the end of a row, so a short row compares as blanks.
        for (int c = 2; c < 19; ++c)
            EXPECT_EQ(it.value().value(c), lu[it.key()].value(c)) << it.key().toStdString() << " column " << c;
    }
    verrou.Release();
}

TEST(RecolteControles, RefusesWithAReasonAndWritesNothing)
{
    TempHome home;
    QTemporaryDir ressource;
    // The folder exists but holds no table, so the table itself is what the first case lacks.
    QDir().mkpath(ressource.path() + "/Traduction");
    const QString dossier = ressource.path() + "/sortie";
    // Code 1 tells of a table that cannot be used, code 2 of a command given without its folder.
    const struct { QStringList arguments; int code; const char* raison; } cas[] = {
        {{"--recolte-controles", dossier}, 1, "Controls.csv"}, // no installed table to merge with
        {{"--recolte-controles"}, 2, "folder"},
    };
    for (const auto& c : cas) {
        const Sortie s = Recolte(ressource.path(), c.arguments);
        EXPECT_EQ(s.code, c.code) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(s.erreurs.contains(c.raison)) << s.erreurs.toStdString();
        EXPECT_FALSE(QFile::exists(dossier + "/Controls.csv"));
    }
    // A table of the wrong width is no table to merge with either.
    ASSERT_TRUE(EcritTable(ressource.path() + "/Traduction/Controls.csv", {{"Id", "FR"}, {"a.b.Text", "x"}}));
    // The table now exists and parses, but has 2 columns, so the reason must speak of columns
    // instead of a missing file.
    const Sortie s = Recolte(ressource.path(), {"--recolte-controles", dossier});
    EXPECT_EQ(s.code, 1);
    EXPECT_TRUE(s.erreurs.contains("columns")) << s.erreurs.toStdString();
    EXPECT_FALSE(QFile::exists(dossier + "/Controls.csv"));
}

TEST(RecolteControles, HarvestsTheKeysTheProgramHarvestsAtStartUp)
{
    QSet<QString> auDemarrage;
    {
        // The inner block closes the window before the harvest starts. The ids are kept in a set
        // outside it, so they outlive the window.
        FenetreDemarree f;
        ASSERT_TRUE(f.Demarre());
        ASSERT_NE(TranslationCourante, nullptr);
        for (const TTranslationLigne* l : TranslationCourante->Controls)
            auDemarrage.insert(l->id);
    }
    ASSERT_FALSE(auDemarrage.isEmpty());
    TempHome home;
    QTemporaryDir sortie;
    const Sortie s = Recolte(QStringLiteral(QUILMO_SOURCE_DIR "Ressource/"), {"--recolte-controles", sortie.path()});
    ASSERT_EQ(s.code, 0) << s.erreurs.toStdString();
    // The list has a name because begin() and end() below must come from the same object; two
    // calls to keys() would give two lists.
    const QList<QString> cles = ParCle(LitTable(sortie.path() + "/Controls.csv")).keys();
    const QSet<QString> recoltees(cles.begin(), cles.end());
    // Two differences instead of one equality: a failure shows which keys are extra and which are
    // lacking.
    EXPECT_EQ(recoltees - auDemarrage, QSet<QString>());
    EXPECT_EQ(auDemarrage - recoltees, QSet<QString>());
}
