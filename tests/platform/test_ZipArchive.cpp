/*
 * Packs small files into zip archives inside a temporary folder, then checks what the archives
 * hold and what a refused write leaves behind. Inputs are made with Ecrit and packed with
 * EcritArchiveZip; the result is judged through EntreesArchiveZip and LitEntreeArchiveZip, or byte
 * for byte through Lit. Both tests also list the folder, hidden entries included, because a
 * working file left beside the archive counts as a failure.
 */
#include "platform/ZipArchive.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace
{
// A failed open ends only this helper, not the test that called it. The file is closed on return,
// so the next reader sees its whole content.
void Ecrit(const QString& chemin, const QByteArray& contenu)
{
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenu);
}

QByteArray Lit(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(ZipArchive, HoldsEachFileUnderItsBareNameAndReadsBack)
{
    QTemporaryDir d;
    QDir().mkpath(d.path() + "/donnees/sous");
    // 8 bytes repeated 5000 times make 40000, so the archive must stay under 4000 bytes.
    const QByteArray gros = QByteArray("<projet>").repeated(5000);
    Ecrit(d.path() + "/donnees/session.xml", "<quilmo_2/>");
    Ecrit(d.path() + "/donnees/sous/0123.xml", gros);
    const QString archive = d.path() + "/backup.zip";
    QString erreur;
    ASSERT_TRUE(EcritArchiveZip(archive, {d.path() + "/donnees/session.xml", d.path() + "/donnees/sous/0123.xml"}, &erreur))
        << erreur.toStdString();
    EXPECT_EQ(EntreesArchiveZip(archive), (QStringList{"session.xml", "0123.xml"}));
    EXPECT_EQ(LitEntreeArchiveZip(archive, "session.xml"), "<quilmo_2/>");
    EXPECT_EQ(LitEntreeArchiveZip(archive, "0123.xml"), gros);
    // Deflated: much smaller than what it holds.
    EXPECT_LT(QFileInfo(archive).size(), gros.size() / 10);
    EXPECT_EQ(QDir(d.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"backup.zip"}) << "no temporary file left";
}

TEST(ZipArchive, AFailureLeavesThePreviousArchiveWholeAndNoTemporaryFile)
{
    QTemporaryDir d;
    const QString archive = d.path() + "/backup.zip";
    Ecrit(d.path() + "/a.xml", "<a/>");
    ASSERT_TRUE(EcritArchiveZip(archive, {d.path() + "/a.xml"}));
    const QByteArray avant = Lit(archive);
    struct Cas
    {
        const char* nom;
        QStringList fichiers;
    };
    // The first case puts a valid file ahead of the missing one.
    const Cas cas[] = {
        {"a file that does not exist", {d.path() + "/a.xml", d.path() + "/absent.xml"}},
        {"a folder instead of a file", {d.path()}},
    };
    for (const Cas& c : cas) {
        QString erreur;
        EXPECT_FALSE(EcritArchiveZip(archive, c.fichiers, &erreur)) << c.nom;
        EXPECT_FALSE(erreur.isEmpty()) << c.nom;
        EXPECT_EQ(Lit(archive), avant) << c.nom;
        EXPECT_EQ(QDir(d.path()).entryList({"*.zip*", ".*zip*"}, QDir::Files | QDir::Hidden), QStringList{"backup.zip"}) << c.nom;
    }
    // A folder that cannot be written: refused, said.
    QString erreur;
    EXPECT_FALSE(EcritArchiveZip("/nonexistent/quilmo/backup.zip", {d.path() + "/a.xml"}, &erreur));
    EXPECT_FALSE(erreur.isEmpty());
}
} // namespace
