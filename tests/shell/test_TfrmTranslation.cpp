/*
 * Drives the translation window through its widgets, found by object name, and checks the result
 * in the grid, in the TTranslation the window was built on and in Messages.csv on disk. Both tests
 * write a small table into a temporary folder, load it, then act on the window and close it. A
 * recording dialogue object supplies the Yes or No and keeps the requests for checking. The first
 * test is one sequence: its steps work on the rows and filter left by earlier ones, so they cannot
 * be reordered.
 */
#include "common/TestEnv.h"
#include "shell/Dialogues.h"
#include "shell/TfrmTranslation.h"
#include "translation/TranslationCsv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace
{

QStringList Entete()
{
    QStringList e{"Id"};
    // Starts at 1, so entry 0 of CodesLangues is left out; the header has 1 + NbLangues cells.
    for (int l = 1; l <= NbLangues; ++l)
        e << CodesLangues[static_cast<size_t>(l)];
    return e;
}

bool EcritTraduction(const QString& chemin, const QByteArray& contenu)
{
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    // A failed write returns -1 and a short one a smaller count, so both give false.
    return f.open(QIODevice::WriteOnly) && f.write(contenu) == contenu.size();
}

QStringList IdsDuFichier(const QString& chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList ids;
    const QList<QStringList> rows = ParseTranslationCsv(QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF)));
    // Row 0 is the header. A file that cannot be opened gives the same empty list as one holding
    // just its header.
    for (qsizetype i = 1; i < rows.size(); ++i)
        ids << rows[i].value(0);
    return ids;
}

} // namespace

TEST(TfrmTranslation, FilterDelScanAndACloseThatCannotWrite)
{
    QTemporaryDir dir;
    ASSERT_TRUE(EcritTraduction(dir.path() + "/Messages.csv",
                      FormatTranslationCsv({Entete(), {"lb_un", "Un", "One"}, {"lb_deux", "Deux", "Two"},
                                            {"lb_trois", "Trois", "Three"}})));
    TTranslation t;
    t.LoadCsv(dir.path() + "/");
    DialoguesEnregistres dlg(mbYes);
    TfrmTranslation f(t);
    f.show();
    auto* grille = f.findChild<QTableView*>("sgMessage");
    ASSERT_NE(grille, nullptr);
    ASSERT_EQ(grille->model()->rowCount(), 3);

    // Typing filters the grid.
    QTest::keyClicks(f.findChild<QLineEdit*>("EditSearchMessage"), "DEUX");
    // Enter there adds no row.
    QTest::keyClick(f.findChild<QLineEdit*>("EditSearchMessage"), Qt::Key_Return);
    // The filter hides rows in the view and leaves the model alone: still 3 rows, with only
    // lb_deux showing, matched despite the capitals.
    EXPECT_EQ(grille->model()->rowCount(), 3);
    EXPECT_TRUE(grille->isRowHidden(0));
    EXPECT_FALSE(grille->isRowHidden(1));
    EXPECT_TRUE(grille->isRowHidden(2));

    // Del with one row selected.
    grille->selectRow(1);
    f.findChild<QPushButton*>("Button6")->click();
    EXPECT_EQ(grille->model()->rowCount(), 2);
    EXPECT_EQ(t.Messages.Count(), 2);

    // The scan lists the ids our code uses without a row; the transfer gives them one.
    QTemporaryDir src;
    ASSERT_TRUE(EcritTraduction(src.path() + "/a.cpp", "f(MessagesTraduits::lb_un, MessagesTraduits::lb_quatre);"));
    // Stands in for the folder choice; src is captured by reference and must outlive the click.
    f.ChoisitDossier = [&src] { return src.path(); };
    f.findChild<QPushButton*>("Button2")->click();
    auto* liste = f.findChild<QListWidget*>("ListBox");
    ASSERT_EQ(liste->count(), 1);
    EXPECT_EQ(liste->item(0)->text(), "lb_quatre");
    // The source names lb_un, so row 0 turns green; lb_trois, now row 1 after the deletion, is not
    // named and turns red.
    EXPECT_EQ(grille->model()->index(0, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0x00, 0x80, 0x00));
    EXPECT_EQ(grille->model()->index(1, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0xFF, 0x00, 0x00));
    f.findChild<QPushButton*>("Button3")->click();
    f.findChild<QPushButton*>("Button4")->click();
    EXPECT_EQ(grille->model()->rowCount(), 3);

    // Closing with Yes while the files cannot be written: said, and the window stays with its edits.
    dlg.Efface();
    {
        // The limit lasts for this block only, so the later click on the same button can write.
        FileSizeLimit limite(16);
        f.findChild<QPushButton*>("Button1")->click();
    }
    ASSERT_EQ(dlg.Demandes().size(), 2);
    EXPECT_EQ(dlg.Demandes()[0].type, TTypeMessage::Confirmation);
    EXPECT_EQ(dlg.Demandes()[1].type, TTypeMessage::Erreur);
    EXPECT_FALSE(dlg.Demandes()[1].details.isEmpty());
    EXPECT_TRUE(f.isVisible());
    // lb_deux is gone from memory but still on disk: the failed save left the old file whole.
    EXPECT_EQ(IdsDuFichier(dir.path() + "/Messages.csv"), QStringList({"lb_un", "lb_deux", "lb_trois"}));

    // Once it can: written, the hidden rows too, and closed.
    f.findChild<QPushButton*>("Button1")->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(IdsDuFichier(dir.path() + "/Messages.csv"), QStringList({"lb_un", "lb_trois", "lb_quatre"}));
}

TEST(TfrmTranslation, CloseWithNoWritesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(EcritTraduction(dir.path() + "/Messages.csv", FormatTranslationCsv({Entete(), {"lb_un", "Un", "One"}})));
    TTranslation t;
    t.LoadCsv(dir.path() + "/");
    DialoguesEnregistres dlg(mbNo);
    TfrmTranslation f(t);
    f.show();
    f.findChild<QPushButton*>("Button5")->click();
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    // One request only: the question. A second would mean a save was tried and failed.
    ASSERT_EQ(dlg.Demandes().size(), 1);
    EXPECT_EQ(IdsDuFichier(dir.path() + "/Messages.csv"), QStringList({"lb_un"}));
}
