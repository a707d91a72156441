// The help overlay: which picture a page shows in which language, over the whole window, and a
// click that takes it away.
#include "GestesRoute.h"

#include "common/TestEnv.h"
#include "editing/TfrmOuvrir.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TSysteme.h"
#include "model/u_global.h"
#include "shell/TImageBouton.h"
#include "shell/TPageBase.h"
#include "shell/TfrmAide.h"

#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <functional>

#include <gtest/gtest.h>

namespace
{

// The rows pin the name FichierAide builds from a page number, whether the action menu is shown
// and a language number. Page 8 in language 1 appears twice because the menu alone changes its
// answer: FrmSaisieTerminaux_FR.png without it, FrmSelectionSimple_Terminal_FR.png with it.
TEST(Aide, PictureNamePerPageMenuAndLanguage)
{
    const struct
    {
        int page;
        bool menu;
        // In these rows 1 gives the _FR picture, while 2, 3, 7 and 8 fall to _EN.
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
    // A folder of the test's own, so the one picture saved below is all the overlay can find.
    QTemporaryDir d;
    TSysteme systeme;
    // SystemeCourant is a global pointer: the local object stands in for the test, and the former
    // one is put back at the end.
    TSysteme* ancien = SystemeCourant;
    SystemeCourant = &systeme;
    systeme.SetPathAide(d.path() + "/");
    systeme.SetCurrentLanguage(1);
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // The name has to be the one page 7 gives in language 1, or the AfficheAide(7) call below
    // would find no picture.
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
    // While shown, the overlay's root is a child of the window it covers, so its geometry is in
    // that window's coordinates and can be compared with rect().
    EXPECT_EQ(aide.lyParent()->parentWidget(), &fond);
    EXPECT_EQ(aide.lyParent()->geometry(), fond.rect());
    auto* img = aide.lyParent()->findChild<QLabel*>("imgAide");
    ASSERT_NE(img, nullptr);
    EXPECT_FALSE(img->pixmap().isNull());

    QTest::mouseClick(img, Qt::LeftButton);
    // Polled for up to two seconds with events running, so a removal that finishes after the click
    // has returned still counts.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !aide.Affichee(); }, 2000));
    EXPECT_EQ(aide.lyParent()->parentWidget(), &aide);
    SystemeCourant = ancien;
}

// Depth first, a node before its children, so the topmost match of the first branch wins; null
// when no node has this kind.
QTreeWidgetItem* PremierNoeud(QTreeWidget* t, int tag)
{
    // A std::function rather than auto, since the lambda calls itself by name.
    std::function<QTreeWidgetItem*(QTreeWidgetItem*)> f = [&](QTreeWidgetItem* n) -> QTreeWidgetItem* {
        if (n->data(0, Qt::UserRole).toInt() == tag)
            return n;
        for (int i = 0; i < n->childCount(); ++i)
            if (QTreeWidgetItem* r = f(n->child(i)))
                return r;
        return nullptr;
    };
    for (int i = 0; i < t->topLevelItemCount(); ++i)
        if (QTreeWidgetItem* r = f(t->topLevelItem(i)))
            return r;
    return nullptr;
}

// Brought to the same pixel format as Attendue, so that comparing the two images compares their
// pixels.
QImage Affichee(const QLabel* img)
{
    return img->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
}

// The comparison is exact, so the scaling here must stay the same as the overlay's: aspect ratio
// kept, smooth transformation.
QImage Attendue(const QString& nom, QSize taille)
{
    return QPixmap(QStringLiteral(QUILMO_SOURCE_DIR "Ressource/Help/") + nom)
        .scaled(taille, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The shipped pictures, from the header's button of the real window: the placement page with a
// terminal selected shows the terminal's picture, not the page's; the project page has none.
TEST(Aide, ShippedPicturesFromTheHeaderButton)
{
    FenetreDemarree f;
    ASSERT_TRUE(f.Demarre());
    TfrmPrincipale& w = *f.W;
    // Set before the import, because the fixture starts with No as its answer to dialogs.
    f.Dlg.SetParDefaut(mbYes);
    TProjet* exemple = OuvreExemple(w);
    ASSERT_NE(exemple, nullptr);

    // The header's button and the overlay's label share the name imgAide; the type and the root
    // searched tell them apart.
    auto* bouton = w.findChild<TImageBouton*>(QStringLiteral("imgAide"));
    ASSERT_NE(bouton, nullptr);
    TfrmAide* aide = w.frmAide();
    auto* img = aide->lyParent()->findChild<QLabel*>(QStringLiteral("imgAide"));
    ASSERT_NE(img, nullptr);

    // The tree's signals stay on, unlike in Action, because the selection itself has to bring up
    // page 8.
    w.treeProjet()->setCurrentItem(PremierNoeud(w.treeProjet(), tnTerminal));
    QCoreApplication::processEvents();
    ASSERT_EQ(w.PageEnCours(), 8);
    auto* menu = w.Page(8)->lyParent()->findChild<QWidget*>(QStringLiteral("lyMenuActions"));
    ASSERT_TRUE(menu && menu->isVisible());
    ASSERT_TRUE(bouton->isVisible());
    bouton->click();
    ASSERT_TRUE(aide->Affichee());
    // Read while the overlay is shown: once closed, its root's parent is the TfrmAide again. The
    // pointer also gives the size for the later comparisons.
    QWidget* fond = aide->lyParent()->parentWidget();
    ASSERT_NE(fond, nullptr);
    EXPECT_EQ(fond->objectName(), "lyFond");
    EXPECT_EQ(aide->lyParent()->geometry(), fond->rect()) << "the whole window";
    const QImage vue = Affichee(img);
    const QString suffixe = SystemeCourant->CurrentLanguage() == 1 ? QStringLiteral("_FR") : QStringLiteral("_EN");
    EXPECT_EQ(vue, Attendue(QStringLiteral("FrmSelectionSimple_Terminal%1.png").arg(suffixe), fond->size()));
    EXPECT_NE(vue, Attendue(QStringLiteral("FrmSaisieTerminaux%1.png").arg(suffixe), fond->size()));
    QTest::mouseClick(img, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !aide->Affichee(); }, 2000));
    EXPECT_EQ(aide->lyParent()->parentWidget(), aide);

    // No terminal selected: the page's own picture.
    w.treeProjet()->setCurrentItem(PremierNoeud(w.treeProjet(), tnTerminaux));
    // The group node keeps page 8 but hides the menu, so the menu is what separates this picture
    // from the previous one.
    QCoreApplication::processEvents();
    ASSERT_EQ(w.PageEnCours(), 8);
    ASSERT_FALSE(menu->isVisible());
    bouton->click();
    ASSERT_TRUE(aide->Affichee());
    EXPECT_EQ(Affichee(img), Attendue(QStringLiteral("FrmSaisieTerminaux%1.png").arg(suffixe), fond->size()));
    QTest::mouseClick(img, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !aide->Affichee(); }, 2000));

    // The project page offers no help, and a stray click shows nothing.
    w.treeProjet()->setCurrentItem(PremierNoeud(w.treeProjet(), tnProjet));
    QCoreApplication::processEvents();
    ASSERT_EQ(w.PageEnCours(), 12);
    EXPECT_FALSE(bouton->isVisible());
    // Called from code, as the mouse could not reach a hidden button.
    bouton->click();
    EXPECT_FALSE(aide->Affichee());
    EXPECT_EQ(aide->lyParent()->parentWidget(), aide);
}

// Every page with a help button has its picture in both languages, at the window's proportions.
TEST(Aide, EveryPictureIsShipped)
{
    const QString dossier = QStringLiteral(QUILMO_SOURCE_DIR "Ressource/Help/");
    // 21 pages, two menu states and two languages make 84 combinations; those with an empty name
    // have no help and are skipped.
    for (int page = 0; page <= 20; ++page)
        for (bool menu : {false, true})
            for (int langue : {1, 2}) {
                const QString nom = FichierAide(page, menu, langue);
                if (nom.isEmpty())
                    continue;
                // A QImage is null when its file is missing or cannot be read, so both cases stop
                // the test here with the name.
                const QImage image(dossier + nom);
                ASSERT_FALSE(image.isNull()) << nom.toStdString();
                // 16:10 checked by cross-multiplying, which avoids rounding: 1280 by 800 gives
                // 12800 on both sides.
                EXPECT_EQ(image.width() * 10, image.height() * 16) << nom.toStdString();
            }
}

} // namespace
