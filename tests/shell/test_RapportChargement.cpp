// The start-up report: one dialog, readable, notes apart from errors.
#include "GestesRoute.h"

#include "catalogue/BaseTechLoadReport.h"
#include "catalogue/TBaseTech.h"
#include "model/MessagesTraduits.h"
#include "shell/RapportChargement.h"
#include "shell/TfrmChargement.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

namespace
{

TEST(RapportChargement, ErrorsByFileWithLineAndColumnNotesApart)
{
    // The report object is filled by hand, so the wording can be checked without loading a
    // catalogue.
    BaseTechLoadReport r;
    r.Add(BaseTechProblemKind::MissingFile, "BaseTech_Filtres.csv");
    r.Add(BaseTechProblemKind::NotANumber, "BaseTech_Terminaux.csv", 6, 78, "abc");
    r.Add(BaseTechProblemKind::MissingLabelFile, "BaseTech_Carac_Lib_RO.csv");
    for (int i = 0; i < 7; ++i)
        r.Add(BaseTechProblemKind::ShortRow, "BaseTech_Terminaux_Dim.csv", 10 + i);
    TRapportChargement rapport;
    // The 5 caps the rows listed for one file: of the seven short rows, numbered 10 to 16, five
    // are written out and the last line stands for the other two as "+2".
    rapport.AjouteBaseTech(r, 5);
    const QStringList erreurs = rapport.TexteErreurs().split('\n');
    const QString notes = rapport.TexteNotes();
    // A heading, the missing file, the number with its column counted from 1, five short rows, the rest counted.
    ASSERT_EQ(erreurs.size(), 1 + 1 + 1 + 5 + 1) << rapport.TexteErreurs().toStdString();
    EXPECT_TRUE(erreurs[1].contains("BaseTech_Filtres.csv"));
    // An empty message makes contains() true for whatever text, so the English words are looked
    // for when no translation is loaded.
    EXPECT_TRUE(erreurs[1].contains(MessagesTraduits::lb_fichiermanquant.isEmpty() ? "Missing file"
                                                                                   : MessagesTraduits::lb_fichiermanquant));
    EXPECT_TRUE(erreurs[2].contains("BaseTech_Terminaux.csv, ")) << erreurs[2].toStdString();
    // The space before and the comma after keep 6 from matching inside a longer number such as 16.
    EXPECT_TRUE(erreurs[2].contains(" 6,")) << erreurs[2].toStdString();
    EXPECT_TRUE(erreurs[2].contains(" 79:")) << erreurs[2].toStdString();
    EXPECT_TRUE(erreurs[2].endsWith("(abc)"));
    EXPECT_TRUE(erreurs.last().contains("BaseTech_Terminaux_Dim.csv")) << erreurs.last().toStdString();
    EXPECT_TRUE(erreurs.last().contains("+2"));
    EXPECT_FALSE(rapport.TexteErreurs().contains("Carac_Lib_RO"));
    EXPECT_TRUE(notes.contains("BaseTech_Carac_Lib_RO.csv"));

    TRapportChargement vide;
    BaseTechLoadReport seulementNotes;
    seulementNotes.Add(BaseTechProblemKind::MissingLabelFile, "BaseTech_Option_Lib_CS.csv");
    // With a note alone the two flags must differ, since it is AErreurs that tells a real problem
    // from a remark.
    vide.AjouteBaseTech(seulementNotes);
    EXPECT_FALSE(vide.AErreurs());
    EXPECT_TRUE(vide.ANotes());
}

TEST(RapportChargement, ADamagedCatalogueIsReportedOnceAndTheUserMayGoOn)
{
    QTemporaryDir d;
    const QString ressource = d.path() + "/Ressource/";
    ASSERT_TRUE(CopieRessource(ressource));
    // This loss counts as an error and the next one as a note, so both parts of the report are
    // filled.
    ASSERT_TRUE(QFile::remove(ressource + "BaseTech/BaseTech_Terminaux_Dim.csv"));
    ASSERT_TRUE(QFile::remove(ressource + "BaseTech/BaseTech_Carac_Lib_RO.csv"));
    FenetreDemarree f(ressource);
    // The answer is set before start-up, so it is there whenever the question comes.
    f.Dlg.Repond({mbNo});
    ASSERT_TRUE(f.Demarre());
    ASSERT_TRUE(AttendQue([&] { return !f.Dlg.Demandes().isEmpty(); }, 5000));
    // A second dialog would need time to appear; without this pause the count of one would prove
    // little.
    QTest::qWait(50);
    ASSERT_EQ(f.Dlg.Demandes().size(), 1) << "one dialog for the whole report";
    const TDemandeMessage& q = f.Dlg.Demandes()[0];
    EXPECT_EQ(q.boutons, mbYes | mbNo);
    EXPECT_EQ(q.defaut, mbNo) << "going on is the default";
    EXPECT_EQ(q.texte, MessagesTraduits::lb_quitterapreschargement);
    EXPECT_TRUE(q.details.contains("BaseTech_Terminaux_Dim.csv")) << q.details.toStdString();
    // The missing language is a note, after the errors.
    const int note = q.details.indexOf("BaseTech_Carac_Lib_RO.csv");
    // indexOf gives -1 for a missing name. As the error's file was just found, a greater position
    // also proves that the note is present.
    EXPECT_GT(note, q.details.indexOf("BaseTech_Terminaux_Dim.csv"));
    EXPECT_GT(note, q.details.indexOf(MessagesTraduits::lb_remarqueschargement));
    // No: the program goes on with what loaded.
    EXPECT_EQ(f.W->PageEnCours(), 1);
    EXPECT_TRUE(f.W->CanClose());
    // One missing file must not empty the catalogue: the articles read from the others stay
    // usable.
    EXPECT_GT(BaseTechCourante->articles.Count(), 0);
}

TEST(RapportChargement, OnlyALanguageWithoutLabelsAsksNothing)
{
    QTemporaryDir d;
    const QString ressource = d.path() + "/Ressource/";
    ASSERT_TRUE(CopieRessource(ressource));
    ASSERT_TRUE(QFile::remove(ressource + "BaseTech/BaseTech_Option_Lib_CS.csv"));
    FenetreDemarree f(ressource);
    ASSERT_TRUE(f.Demarre());
    // Nothing signals that a dialog will not come, so the test waits a fixed time before it looks.
    QTest::qWait(50);
    EXPECT_TRUE(f.Dlg.Demandes().isEmpty());
    EXPECT_TRUE(BaseTechCourante->IsLoadComplete());
    // Page 0 is the loading page, and it still holds the note after start-up although no dialog
    // showed it.
    auto* chargement = dynamic_cast<TfrmChargement*>(f.W->Page(0));
    ASSERT_NE(chargement, nullptr);
    EXPECT_TRUE(chargement->RapportNotes().contains("BaseTech_Option_Lib_CS.csv"));
}

} // namespace
