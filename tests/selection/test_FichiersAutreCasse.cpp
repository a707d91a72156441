// The catalogue's files named in another casing than the tables give them (as copied from a
// case-blind disk): every reader finds the file that is there, and keeps its real name.
#include "SelectionFixture.h"

#include "common/Construit.h"
#include "catalogue/u_nextPage.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSysteme.h"
#include "model/u_global.h"
#include "reports/AssemblageRapport.h"
#include "selection/TSelectionSimpleModele.h"
#include "selection/TfrmSelectionEtendue.h"
#include "shell/RegistrePages.h"
#include "shell/TablePages.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace selection_fixture;

namespace {

// The five-byte version header and a line break are all the PDFs need, since the test compares
// paths and never opens one. ASSERT_TRUE returns from the function it stands in, so a failed open
// is reported here without stopping the test body.
void Ecrit(const QString& chemin)
{
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << chemin.toStdString();
    f.write("%PDF-1.4\n");
}

void Image(const QString& chemin, const char* format)
{
    QImage i(8, 6, QImage::Format_RGB32);
    // The picture is a real one that decodes, because the last part of the test checks that a
    // label's pixmap is not null.
    i.fill(Qt::gray);
    ASSERT_TRUE(i.save(chemin, format)) << chemin.toStdString();
}

TEST(FichiersAutreCasse, SheetSchemeAndPhotoFoundWhateverTheirCasing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The trailing slash matters: file names are appended directly to this prefix and to the
    // folders built from it.
    const QString r = dir.path() + QLatin1Char('/');
    for (const char* d : {"Pdf", "Photo", "Schemas"})
        QDir(r).mkpath(QString::fromLatin1(d));
    Ecrit(r + "Pdf/qd4fr.PDF");
    Ecrit(r + "Pdf/Qd4En.pdf");
    Image(r + "Photo/DP.QD4.JPG", "JPG");
    Image(r + "Schemas/S2D2G.PNG", "PNG");
    {
        // The block closes the index, and so flushes it to disk, before TProduitsNextPage reads
        // the folder.
        QFile index(r + "csv_from_nextpage_FR.csv");
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        // The index names dp.qd4.png while the folder holds DP.QD4.JPG, so the card's photo has to
        // be found across a different extension as well as a different casing.
        index.write("NomProduit;CodeLang;FMID;FMName;FID;FName;PID;PName;AbregeLogiciel;DicoID_132\n"
                    "Q;FR;100;Plafonniers;110;Carres;1001;Q;QD4;dp.qd4.png\n");
    }
    const TProduitsNextPage produits(1, r);

    CatalogueFentes cat;
    TBaseDiffuseur* qd4 = Diffuseur(cat.base, 10);
    qd4->AbregeLogiciel = QStringLiteral("QD4");
    // Same number as the PID column of the index row, which ties this article to its photo.
    qd4->IdNextPage = 1001;

    TSysteme systeme;
    systeme.SetPathPdf(r + "Pdf/");
    systeme.SetPathImageCatalogueQuilmo(r + "Photo/");
    systeme.SetPathImageFicheDim(r + "Schemas/");
    // FicheTechniqueFamille receives just a family id, so the system and the base reach it through
    // these globals. Both are put back at the end because they point at locals of this test.
    TSysteme* ancienSysteme = SystemeCourant;
    TBaseTech* ancienneBase = BaseTechCourante;
    SystemeCourant = &systeme;
    BaseTechCourante = &cat.base;

    // Changes the language of the shared system, so a sheet must be asked for right after its
    // language is set.
    auto fiche = [&](int langue) {
        systeme.SetCurrentLanguage(langue);
        return FicheTechniqueFamille(10);
    };
    auto carte = [&](bool chemin) {
        TSourcesSelectionSimple s;
        s.base = &cat.base;
        s.index = &produits;
        s.dossierPhotos = r + "Photo/";
        s.dossierPdf = r + "Pdf/";
        const TCarteSelection c = TSelectionSimpleModele(s).AfficheResultat({10});
        return chemin ? c.cheminPhoto : c.photo;
    };
    // The slot scheme is chosen last: the page is opened on the pictures' folder, then a line is
    // chosen, then a setting.
    auto schema = [&] {
        TSelection sel;
        sel.FListeIdFam = {40};
        sel.FMode = 2;
        sel.FHypotheses.pDebit = 600.0;
        sel.FHypotheses.pLongueur_mm = 2000.0;
        Distribution dist;
        TSelectionEtendue page(sel, cat.base, dist);
        page.Ouvre(ContexteEntrees(), systeme.PathImageFicheDim());
        page.ChoisitLigne(0);
        page.ChoisitReglage(2);
        return page.Fentes().Schema();
    };
    struct Cas
    {
        const char* nom;
        // The lookup is stored and run by the loop, so a case's language is set when its turn
        // comes, not while the table is built.
        std::function<QString()> trouve;
        QString attendu;
    };
    // Dutch falls back on the English sheet and Belgian French on the French one, but German gives
    // an empty path although an English sheet exists.
    const Cas cas[] = {
        {"report's French sheet", [&] { return fiche(1); }, r + "Pdf/qd4fr.PDF"},
        {"report's English sheet for Dutch", [&] { return fiche(4); }, r + "Pdf/Qd4En.pdf"},
        {"report's German sheet, not there", [&] { return fiche(3); }, QString()},
        {"report's French sheet for Belgian French", [&] { return fiche(8); }, r + "Pdf/qd4fr.PDF"},
        {"card photo path", [&] { return carte(true); }, r + "Photo/DP.QD4.JPG"},
        {"card photo name handed on", [&] { return carte(false); }, QStringLiteral("DP.QD4.JPG")},
        {"slot scheme picture", schema, r + "Schemas/S2D2G.PNG"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(c.trouve().toStdString(), c.attendu.toStdString()) << c.nom;

    // The extended selection's header shows a photo named in another casing than the file (a
    // terminal saved before the file was renamed).
    TProjet projet;
    TLocal* local = Construit::LocalSeul(projet);
    local->SetHauteur_Native(3);
    LocalCourant = local;
    SelectionCourante = TSelection();
    SelectionCourante.FListeIdFam = {10};
    SelectionCourante.FMode = 2;
    SelectionCourante.FPositionnement = 2;
    SelectionCourante.FHypotheses.pDebit = 300.0;
    std::unique_ptr<TPageBase> page(RegistrePages::Pages().at(11).fabrique());
    auto* imgUnite = page->findChild<QLabel*>(QStringLiteral("imgUnite"));
    ASSERT_NE(imgUnite, nullptr);
    // One page serves the three names. The absent photo comes last, so it also checks that
    // InitForm clears the picture left by the two names before it.
    for (const char* photo : {"dp.qd4.jpg", "DP.QD4.JPG", "absente.jpg"}) {
        SelectionCourante.FPhoto = QString::fromLatin1(photo);
        page->InitForm();
        EXPECT_EQ(imgUnite->pixmap().isNull(), QByteArray(photo) == "absente.jpg") << photo;
    }

    // The page goes first, while the premises, selection, system and base it was working with are
    // still in place.
    page.reset();
    LocalCourant = nullptr;
    SelectionCourante = TSelection();
    SystemeCourant = ancienSysteme;
    BaseTechCourante = ancienneBase;
}

} // namespace
