// The example's report printed from the print panel of the window and written by the report command
// give the same pages: the command opens the project as the browser does.

#include "GestesRoute.h"

#include "reports/RapportFixture.h"

#include "shell/PanneauImprimer.h"
#include "shell/RapportLigneCommande.h"
#include "shell/TImageBouton.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

// A page's text without its dates (the cover's day and time of printing).
QString SansDate(QString texte)
{
    static const QRegularExpression date(QStringLiteral("\\d{1,2}/\\d{1,2}/\\d{2,4}( \\d{1,2}:\\d{2}(:\\d{2})?)?"));
    return texte.replace(date, QStringLiteral("<date>"));
}

} // namespace

TEST(RouteMain, ThePrintPanelAndTheReportCommandPrintTheSamePages)
{
    VisionneuseRemplacee visionneuse;
    ImagesRemplacees images([] { return std::make_unique<ImagesUnies>(); });
    FenetreDemarree f;
    ASSERT_TRUE(f.Demarre());
    TfrmPrincipale& w = *f.W;
    ChoisitLaFrance(w);
    ASSERT_NE(OuvreExemple(w), nullptr);

    // From the panel: no view, no data sheet.
    Dans<TImageBouton>(w, "imgPdf")->click();
    PanneauImprimer* p = PanneauImprimer::Existant();
    ASSERT_NE(p, nullptr);
    for (const char* vue : {"checkAvant", "checkArriere", "checkDessus", "checkDessous", "checkGauche", "checkDroite",
                            "checkTroisQuart"})
        Dans<QCheckBox>(*p, vue)->setChecked(false);
    Dans<QCheckBox>(*p, "cbDocsTech")->setChecked(false);
    Dans<QLineEdit>(*p, "edNomFichierPdf")->setText(QStringLiteral("panneau"));
    QSignalSpy fini(p, &PanneauImprimer::RapportTermine);
    Dans<QPushButton>(*p, "btImprimerOui")->click();
    ASSERT_TRUE(AttendQue([&] { return !fini.isEmpty(); }, 120000));
    ASSERT_EQ(fini.takeFirst().at(0).toInt(), static_cast<int>(AssemblageRapport::Etat::Termine));
    const QString panneau = f.Donnees("panneau.pdf");
    ASSERT_TRUE(QFileInfo::exists(panneau));

    // From the command line, in the same language, from the same file.
    QTemporaryDir sorties;
    const QString commande = QDir(sorties.path()).filePath("commande.pdf");
    QStringList dit;
    RapportLigneCommande cli([&dit](const QString& ligne) { dit << ligne; });
    cli.FabriqueImages = [] { return RapportLigneCommande::Images{std::make_unique<ImagesUnies>(), {}}; };
    ASSERT_EQ(cli.Execute({"--rapport", QStringLiteral(QUILMO_SOURCE_DIR "examples/projet_exemple.qm3d"), "--sortie", commande,
                           "--langue", "fr", "--vues", "aucune", "--sans-docs"}),
              0)
        << dit.join(u'\n').toStdString();

    const int pages = PagesPdf(panneau);
    ASSERT_GE(pages, 10);
    ASSERT_EQ(PagesPdf(commande), pages);
    for (int page = 1; page <= pages; ++page)
        EXPECT_EQ(SansDate(TextePdf(commande, page)), SansDate(TextePdf(panneau, page))) << "page " << page;
}

