#include "model/u_global.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

QString EcritListe(const QTemporaryDir& d, const QByteArray& contenu)
{
    const QString chemin = d.filePath(QStringLiteral("blackListeOptionsParDefaut.csv"));
    QFile f(chemin);
    if (f.open(QIODevice::WriteOnly))
        f.write(contenu);
    return chemin;
}

} // namespace

TEST(ListeNoireOptions, EveryLineAnEntryAsItStands)
{
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    // With a byte-order mark, Windows line ends, spaces around and blank lines: nothing trimmed,
    // nothing left out (stored files rely on a blank making an entry match nothing).
    const QString chemin = EcritListe(d, "\xEF\xBB\xBF  Plénum  \r\n\r\n   \r\nRAL 9010\r\nVolet");
    EXPECT_EQ(LitListeNoireOptionsParDefaut(chemin),
              (QStringList{QStringLiteral("  Plénum  "), QString(), QStringLiteral("   "), QStringLiteral("RAL 9010"),
                           QStringLiteral("Volet")}));
}

TEST(ListeNoireOptions, MissingOrEmptyFileGivesAnEmptyList)
{
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    EXPECT_TRUE(LitListeNoireOptionsParDefaut(d.filePath(QStringLiteral("absent.csv"))).isEmpty());
    EXPECT_TRUE(LitListeNoireOptionsParDefaut(EcritListe(d, "")).isEmpty());
}
