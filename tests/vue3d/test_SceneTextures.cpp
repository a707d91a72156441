/*
 * Checks that the scene's pictures can be found and loaded, and that failures are collected for
 * the user without repeats. Load and Check note the names that fail, and TakeUnreported hands over
 * those not yet handed over. This record outlives a single call, so each test starts with Reset.
 */
#include "vue3d/SceneTextures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

TEST(SceneTextures, TheShippedResourceFolderHasEveryPictureWithItsExactName)
{
    SceneTextures::Reset();
    const QString folder = QStringLiteral(QUILMO_SOURCE_DIR) + QStringLiteral("Ressource/");
    // Exact case: a file system that ignores case would hide a wrong name, so compare the listing.
    const QStringList files = QDir(folder).entryList(QDir::Files);
    for (const QString& name : SceneTextures::Names())
        EXPECT_TRUE(files.contains(name)) << name.toStdString();
    EXPECT_TRUE(SceneTextures::Check(folder).isEmpty());
    EXPECT_TRUE(SceneTextures::TakeUnreported().isEmpty());
    // The palettes are horizontal ramps: both ends differ.
    const QImage froid = SceneTextures::Load(folder, QStringLiteral("paletteFroid.png"));
    ASSERT_FALSE(froid.isNull());
    EXPECT_NE(froid.pixelColor(0, froid.height() / 2), froid.pixelColor(froid.width() - 1, froid.height() / 2));
    // The cold ramp starts more blue than red, and the hot one ends more red than blue.
    EXPECT_GT(froid.pixelColor(0, 0).blue(), froid.pixelColor(0, 0).red());
    const QImage chaud = SceneTextures::Load(folder, QStringLiteral("paletteChaud.png"));
    EXPECT_GT(chaud.pixelColor(chaud.width() - 1, 0).red(), chaud.pixelColor(chaud.width() - 1, 0).blue());
}

TEST(SceneTextures, AMissingOrDamagedPictureIsReportedOnceAndHasAFallbackColour)
{
    SceneTextures::Reset();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + "/";
    QFile damaged(folder + "Grille.png");
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a picture");
    damaged.close();
    EXPECT_TRUE(SceneTextures::Load(folder, QStringLiteral("Grille.png")).isNull());
    // The second failure must not add a second report, so the list below holds the name once.
    EXPECT_TRUE(SceneTextures::Load(folder, QStringLiteral("Grille.png")).isNull());
    EXPECT_EQ(SceneTextures::TakeUnreported(), QStringList{QStringLiteral("Grille.png")});
    EXPECT_TRUE(SceneTextures::TakeUnreported().isEmpty());
    // Check still returns every failing name, damaged or absent, including the one already handed
    // over; only TakeUnreported leaves it out.
    const QStringList missing = SceneTextures::Check(folder);
    EXPECT_EQ(missing.size(), SceneTextures::Names().size());
    // Grille.png was handed out already; the others once now.
    EXPECT_EQ(SceneTextures::TakeUnreported().size(), SceneTextures::Names().size() - 1);
    EXPECT_NE(SceneTextures::FallbackColor(QStringLiteral("paletteFroid.png")),
              SceneTextures::FallbackColor(QStringLiteral("paletteChaud.png")));
    // Clears the failures recorded here so that they don't reach a later test.
    SceneTextures::Reset();
}
