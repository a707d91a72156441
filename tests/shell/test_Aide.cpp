// The help overlay: which picture a page shows in which language, over the whole window, and a
// click that takes it away.
#include "common/TestEnv.h"
#include "model/TSysteme.h"
#include "shell/TfrmAide.h"

#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

TEST(Aide, PictureNamePerPageMenuAndLanguage)
{
    const struct
    {
        int page;
        bool menu;
        int langue;
        const char* nom;
    } cas[] = {
        {1, false, 1, "FrmNouveauOuvrir_FR.png"},     {7, false, 2, "FrmLocal_EN.png"},
        {8, false, 1, "FrmSaisieTerminaux_FR.png"},   {8, true, 1, "FrmSelectionSimple_Terminal_FR.png"},
        {14, false, 8, "FrmGestionLocal_EN.png"},     {16, false, 7, "FrmSaisieInterdits_EN.png"},
        {11, false, 3, "FrmSelectionEtendue_EN.png"}, {12, false, 1, ""},
        {6, false, 1, ""},                            {0, false, 1, ""},
    };
    for (const auto& c : cas)
        EXPECT_EQ(FichierAide(c.page, c.menu, c.langue), QString::fromLatin1(c.nom)) << c.page << " " << c.langue;
}

TEST(Aide, TheOverlayCoversTheWindowAndAClickRemovesIt)
{
    QTemporaryDir d;
    TSysteme systeme;
    TSysteme* ancien = SystemeCourant;
    SystemeCourant = &systeme;
    systeme.SetPathAide(d.path() + "/");
    systeme.SetCurrentLanguage(1);
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(d.path() + "/FrmLocal_FR.png"));

    QWidget fond;
    fond.resize(800, 600);
    fond.show();
    TfrmAide aide;
    EXPECT_FALSE(aide.AfficheAide(12, &fond)) << "no picture for page 12";
    EXPECT_FALSE(aide.AfficheAide(2, &fond)) << "a missing picture shows nothing";
    EXPECT_FALSE(aide.Affichee());
    ASSERT_TRUE(aide.AfficheAide(7, &fond));
    EXPECT_TRUE(aide.Affichee());
    EXPECT_EQ(aide.lyParent()->parentWidget(), &fond);
    EXPECT_EQ(aide.lyParent()->geometry(), fond.rect());
    auto* img = aide.lyParent()->findChild<QLabel*>("imgAide");
    ASSERT_NE(img, nullptr);
    EXPECT_FALSE(img->pixmap().isNull());

    QTest::mouseClick(img, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !aide.Affichee(); }, 2000));
    EXPECT_EQ(aide.lyParent()->parentWidget(), &aide);
    SystemeCourant = ancien;
}

} // namespace
