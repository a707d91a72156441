// The paged drivers: the one algorithm with its parameter sets, driven by a fake piece that writes a
// one-page PDF naming its page number and items; then the real drivers on the demo project.

#include "RapportFixture.h"

#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "model/TUnite.h"
#include "platform/NumberFormat.h"
#include "platform/PdfCm.h"
#include "reports/CadrePiece.h"
#include "reports/ReportDrivers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// Stands in for a real page maker and logs how the driver calls it. pages and tailles grow on
// every call, the failing one included, while faites lists only the files that were completely
// written.
struct FausseFabrique
{
    explicit FausseFabrique(QString pDossier) : dossier(std::move(pDossier)) {}
    QString dossier;
    QStringList faites;
    QList<int> pages;
    QList<int> tailles;
    int echecA = -1; // the piece that fails, 0-based

    TPieceFaite operator()(int numPage, int debut, int nombre)
    {
        // Read before the append below, so the first piece is number 0, the same base as echecA.
        const int k = static_cast<int>(pages.size());
        pages << numPage;
        tailles << nombre;
        // Fails before a file is opened, so this piece leaves nothing on disk and only the earlier
        // ones remain for the driver to clear.
        if (k == echecA)
            return {{}, QStringLiteral("piece %1 failed").arg(k)};
        const QString nom = NomFichierPiece(dossier, QStringLiteral("~tempFausse_%d_%s"), {k});
        PdfDocument doc;
        if (!doc.BeginDocument(nom))
            return {{}, doc.Erreur()};
        InitPageA4(doc, 1);
        // The text lets a test recognise the piece after a merge. The last item is inclusive: a
        // start of 5 with 5 items prints items5-9.
        DrawTextBoxCm(doc, 12, PdfCouleur::Noir, false, 2, 2, 19, 3,
                      QStringLiteral("piece%1 page%2 items%3-%4").arg(k).arg(numPage).arg(debut).arg(debut + nombre - 1),
                      AlignGauche);
        if (!doc.EndDocument())
            return {{}, doc.Erreur()};
        faites << nom;
        return {nom, {}};
    }
};

// Leak check: counts the ~temp PDFs lying directly in the folder, a pattern that the fake's own
// file names match too.
int FichiersTemporaires(const QString& dossier)
{
    return static_cast<int>(QDir(dossier).entryList({QStringLiteral("~temp*.pdf")}, QDir::Files).size());
}

} // namespace

// Each case gives an item count and expects the sizes of the pieces asked for, the movement of the
// page counter and the name of the resulting file. The counts sit around the page limits, such as
// 5, 6 and 11 families for pages of 5.
TEST(ReportDrivers, OnePagedAlgorithmThreeParameterSets)
{
    RapportEnv env(1);
    const struct
    {
        const char* nom;
        int items;
        TParametresPagination parametres;
        // The length of this list is also the expected page count: 45 positions give 22, 22 and 1,
        // so three pages, and no items give an empty list.
        QList<int> tailles;
        const char* prefixeFusion; // "" when a single piece comes back unmerged
    } cas[] = {
        {"6 families", 6, PaginationFamilles, {5, 1}, "~tempLocal_7Unites_"},
        {"11 families", 11, PaginationFamilles, {5, 5, 1}, "~tempLocal_7Unites_"},
        {"5 families", 5, PaginationFamilles, {5}, ""},
        {"35 summary entries", 35, PaginationSommaire, {35}, ""},
        {"36 summary entries", 36, PaginationSommaire, {35, 1}, "~tempSommaire_"},
        {"71 summary entries", 71, PaginationSommaire, {35, 35, 1}, "~tempSommaire_"},
        {"5 pictures", 5, PaginationScreenshots, {2, 2, 1}, "~tempLocal_7Screenshots_"},
        {"6 pictures", 6, PaginationScreenshots, {2, 2, 2}, "~tempLocal_7Screenshots_"},
        {"45 positions", 45, PaginationPositions, {22, 22, 1}, "~tempLocal_7Positions_"},
        {"nothing", 0, PaginationFamilles, {}, ""},
    };
    for (const auto& c : cas) {
        FausseFabrique f(env.DossierPieces());
        int compteur = 5;
        // std::ref makes the driver call f itself; with a copy, the logs read below would stay
        // empty.
        const TResultatSection r = ImprimeSectionPaginee(env.DossierPieces(), c.items, c.parametres, 7, &compteur, std::ref(f));
        ASSERT_TRUE(r.Ok()) << c.nom << ": " << r.Erreur.toStdString();
        EXPECT_EQ(f.tailles, c.tailles) << c.nom;
        const int n = static_cast<int>(c.tailles.size());
        // A numbered section takes one number per piece: 11 families starting at 5 use 5, 6 and 7
        // and leave the counter at 8. The other sections must not touch it.
        if (c.parametres.Numerote) {
            EXPECT_EQ(compteur, 5 + n) << c.nom;
            for (int k = 0; k < n; ++k)
                EXPECT_EQ(f.pages[k], 5 + k) << c.nom;
        } else {
            EXPECT_EQ(compteur, 5) << c.nom;
        }
        // No items is a success without a file, so there is nothing to open or delete.
        if (n == 0) {
            EXPECT_TRUE(r.Vide()) << c.nom;
            continue;
        }
        EXPECT_EQ(PagesPdf(r.NomFichier), n) << c.nom;
        if (n == 1) {
            // A lone piece is returned under its own name, without a merge, and it is then up to
            // the caller to delete it.
            EXPECT_EQ(r.NomFichier, f.faites.first()) << c.nom;
            QFile::remove(r.NomFichier);
            continue;
        }
        EXPECT_TRUE(QFileInfo(r.NomFichier).fileName().startsWith(QLatin1String(c.prefixeFusion))) << c.nom;
        // pages in the order made, the pieces gone
        for (int k = 0; k < n; ++k) {
            // PDF pages count from 1 and pieces from 0. The space after the number keeps piece1
            // from matching piece10.
            EXPECT_TRUE(TextePdf(r.NomFichier, k + 1).contains(QStringLiteral("piece%1 ").arg(k))) << c.nom << " " << k;
            EXPECT_FALSE(QFileInfo::exists(f.faites[k])) << c.nom;
        }
        QFile::remove(r.NomFichier);
    }
    // The loop has removed each result itself, so a file still here would be a piece the driver
    // forgot.
    EXPECT_EQ(FichiersTemporaires(env.DossierPieces()), 0);
}

// 11 families need three pieces and the second one fails. The first is already on disk and must be
// deleted, and the third is never requested: the counter goes from 3 to 5, not 6.
TEST(ReportDrivers, AFailedPieceIsReportedAndLeavesNothingBehind)
{
    RapportEnv env(1);
    FausseFabrique f(env.DossierPieces());
    f.echecA = 1;
    int compteur = 3;
    const TResultatSection r = ImprimeSectionPaginee(env.DossierPieces(), 11, PaginationFamilles, 2, &compteur, std::ref(f));
    EXPECT_FALSE(r.Ok());
    // A failure must not look like an empty section, or a caller would silently drop those pages
    // from the report.
    EXPECT_FALSE(r.Vide());
    EXPECT_EQ(r.Erreur, "piece 1 failed");
    EXPECT_EQ(compteur, 5); // the failed piece took its number too
    EXPECT_EQ(FichiersTemporaires(env.DossierPieces()), 0);
}

// Four pictures make two pieces, both produced without an error, so the failure can only come from
// joining them.
TEST(ReportDrivers, AMergeThatFailsIsAnErrorNotAnEmptySection)
{
    RapportEnv env(1);
    FausseFabrique f(env.DossierPieces());
    int compteur = 1;
    // the second piece comes back damaged: the merge cannot read it
    auto fabrique = [&](int p, int d, int n) {
        TPieceFaite fait = f(p, d, n);
        // f has already logged the current call, so a size of 2 means the second piece. The QFile
        // closes at the end of this block, which puts the damaged content on disk before the
        // driver reads it.
        if (f.pages.size() == 2) {
            QFile abime(fait.Fichier);
            abime.open(QIODevice::WriteOnly | QIODevice::Truncate);
            abime.write("%PDF-1.4 not really");
        }
        return fait;
    };
    const TResultatSection r = ImprimeSectionPaginee(env.DossierPieces(), 4, PaginationScreenshots, 1, &compteur, fabrique);
    EXPECT_FALSE(r.Ok());
    EXPECT_FALSE(r.Vide());
    EXPECT_TRUE(r.NomFichier.isEmpty());
    // The message has to name the file that could not be read.
    EXPECT_TRUE(r.Erreur.contains(QFileInfo(f.faites[1]).fileName())) << r.Erreur.toStdString();
    EXPECT_EQ(compteur, 3);
    // The section driver deletes its pieces even when the merge fails, unlike MergePdfRapport,
    // which keeps its sources in that case.
    EXPECT_EQ(FichiersTemporaires(env.DossierPieces()), 0);
}

// Runs the real drivers one after another on a single counter, which goes 4, 4, 5, 8: the room
// page prints its number without using it up, whereas family and picture pages each take one.
TEST(ReportDrivers, RoomSectionsOfTheDemoProject)
{
    RapportEnv env(2);
    auto projet = env.ProjetDemo();
    TLocal& classe = *projet->ListeBatiments().Items(0)->ListeLocaux().Items(0);

    // room page: counter unchanged, picture deleted
    const QString image = env.home.Path() + "numeros.png";
    // A real file is needed here, since the room page is expected to delete it once used.
    QImage(70, 40, QImage::Format_RGB32).save(image);
    int compteur = 4;
    TResultatSection r = PrintLocalTms(env.DossierPieces(), classe, compteur, image);
    ASSERT_TRUE(r.Ok()) << r.Erreur.toStdString();
    EXPECT_EQ(compteur, 4);
    EXPECT_FALSE(QFileInfo::exists(image));
    EXPECT_TRUE(TextePdf(r.NomFichier).contains("P.4"));

    // family pages: one page for two families
    r = PrintUniteLocalTMS(env.DossierPieces(), classe, compteur);
    ASSERT_TRUE(r.Ok()) << r.Erreur.toStdString();
    EXPECT_EQ(compteur, 5);
    EXPECT_EQ(PagesPdf(r.NomFichier), 1);
    EXPECT_TRUE(TextePdf(r.NomFichier).contains("P.4"));

    // five pictures: three pages, the last with one
    const TScreenshot s{"View", 2, QString()};
    // The same picture five times is enough, because only the count decides the paging.
    const QList<const TScreenshot*> vues{&s, &s, &s, &s, &s};
    r = PrintScreenshotsTMS(env.DossierPieces(), classe, compteur, vues);
    ASSERT_TRUE(r.Ok()) << r.Erreur.toStdString();
    EXPECT_EQ(compteur, 8);
    EXPECT_EQ(PagesPdf(r.NomFichier), 3);
    EXPECT_TRUE(QFileInfo(r.NomFichier).fileName().startsWith(QStringLiteral("~tempLocal_%1Screenshots_").arg(classe.NumLocal())));
    // The family page moved the counter to 5, so these three pages carry P.5, P.6 and P.7.
    for (int p = 1; p <= 3; ++p)
        EXPECT_TRUE(TextePdf(r.NomFichier, p).contains(QStringLiteral("P.%1").arg(4 + p)));

    // a room without terminals: no family or picture section, counter unchanged
    TLocal vide(projet->ListeBatiments().Items(0));
    compteur = 9;
    EXPECT_TRUE(PrintUniteLocalTMS(env.DossierPieces(), vide, compteur).Vide());
    // The pictures are passed again, yet the section is empty: it is the lack of terminals that
    // decides, not the list.
    EXPECT_TRUE(PrintScreenshotsTMS(env.DossierPieces(), vide, compteur, vues).Vide());
    EXPECT_EQ(compteur, 9);
    // The room page itself is still printed for such a room, here with no picture name.
    r = PrintLocalTms(env.DossierPieces(), vide, compteur, QString());
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(PagesPdf(r.NomFichier), 1);
}

TEST(ReportDrivers, CoverAndSummaryOfTheProject)
{
    RapportEnv env(1);
    auto projet = env.ProjetDemo();
    TResultatSection r = PrintProjetTMS(env.DossierPieces(), *projet);
    ASSERT_TRUE(r.Ok());
    EXPECT_TRUE(QFileInfo(r.NomFichier).fileName().startsWith("~tempCouv_"));
    EXPECT_TRUE(PrintSommaireTMS(env.DossierPieces(), *projet, {}).Vide());
    QList<TInfoSommaireLocal> infos;
    // 36 entries is one more than a summary page holds, so the last one falls alone on page 2,
    // which must show 36 and not 35.
    for (int i = 0; i < 36; ++i)
        infos.append({i + 1, nullptr, projet->ListeBatiments().Items(0)->ListeLocaux().Items(0)});
    QList<const TInfoSommaireLocal*> liste;
    // Iterating by reference matters, since the address stored must be that of the element in
    // infos and not of a loop copy.
    for (const auto& i : infos)
        liste << &i;
    r = PrintSommaireTMS(env.DossierPieces(), *projet, liste);
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(PagesPdf(r.NomFichier), 2);
    EXPECT_TRUE(TextePdf(r.NomFichier, 2).contains("36"));
    EXPECT_FALSE(TextePdf(r.NomFichier, 2).contains("35"));
}

// Assembles a complete report the way a caller must: print the rooms first, noting their page
// numbers, then build the summary from those notes, put the cover in front and merge.
TEST(ReportDrivers, WholeDemoReportInOrder)
{
    for (int langue : {1, 2}) {
        RapportEnv env(langue);
        auto projet = env.ProjetDemo();
        QStringList fichiers;
        QList<TInfoSommaireLocal> infos;
        infos.reserve(16);
        int compteur = 1;
        int pagesAttendues = 2; // cover and summary
        for (TBatiment* b : projet->ListeBatiments()) {
            infos.append({0, b, nullptr});
            for (TLocal* l : b->ListeLocaux()) {
                // The number is noted before the counter moves, so the summary points to the room
                // page and not to its families.
                infos.append({compteur, nullptr, l});
                TResultatSection r = PrintLocalTms(env.DossierPieces(), *l, compteur, QString());
                ASSERT_TRUE(r.Ok()) << r.Erreur.toStdString();
                fichiers << r.NomFichier;
                // PrintLocalTms leaves the counter alone, so it is advanced here; otherwise the
                // first family page would repeat the room's number.
                ++compteur;
                const int avant = compteur;
                r = PrintUniteLocalTMS(env.DossierPieces(), *l, compteur);
                ASSERT_TRUE(r.Ok()) << r.Erreur.toStdString();
                fichiers << r.NomFichier;
                // One room page plus the numbers its families used: a counter going from 2 to 4
                // adds three pages.
                pagesAttendues += 1 + (compteur - avant);
            }
        }
        // Pointers are collected only once infos is complete, because an append may move its
        // elements.
        QList<const TInfoSommaireLocal*> liste;
        for (const TInfoSommaireLocal& i : infos)
            liste << &i;
        // The summary goes in front first and the cover second, which leaves the cover as page 1.
        fichiers.prepend(PrintSommaireTMS(env.DossierPieces(), *projet, liste).NomFichier);
        fichiers.prepend(PrintProjetTMS(env.DossierPieces(), *projet).NomFichier);
        const QString rapport = env.home.Path() + "rapport.pdf";
        const TResultatSection r = MergePdfRapport(fichiers, rapport, true);
        ASSERT_TRUE(r.Ok()) << r.Erreur.toStdString();
        GardePourInspection(rapport, QStringLiteral("rapport_demo_%1.pdf").arg(langue));
        EXPECT_EQ(PagesPdf(rapport), pagesAttendues);
        // The merge was asked to delete its sources, so no piece may remain in the folder.
        EXPECT_EQ(FichiersTemporaires(env.DossierPieces()), 0);
        // cover, summary, then each room page followed by its families, numbered without gaps
        EXPECT_TRUE(TextePdf(rapport, 1).contains("Groupe scolaire des Tilleuls"));
        EXPECT_FALSE(TextePdf(rapport, 2).contains("P."));
        // The cover and the summary take no number, so sheet 3 carries P.1, hence p - 2.
        for (int p = 3; p <= pagesAttendues; ++p)
            EXPECT_TRUE(TextePdf(rapport, p).contains(QStringLiteral("P.%1").arg(p - 2))) << p;
    }
}

TEST(ReportDrivers, TheReportMergeNeverDeletesTheCatalogueDataSheets)
{
    RapportEnv env(1);
    const QString fiches = env.home.Path() + "Fiches/";
    ASSERT_TRUE(QDir().mkpath(fiches));
    // The data sheet folder is made known before the merge, which is expected to spare the sheet
    // lying in it.
    env.systeme.SetPathPdf(fiches);
    FausseFabrique f(env.DossierPieces());
    // a report piece and a data sheet of the catalogue, merged with deletion
    const QString piece = f(1, 0, 1).Fichier;
    const QString fiche = fiches + "Fiche_Quadra.pdf";
    ASSERT_TRUE(QFile::copy(f(2, 0, 1).Fichier, fiche));
    const QString rapport = env.home.Path() + "rapport.pdf";
    // Both files are passed with deletion on: the piece must go and the sheet must stay.
    const TResultatSection r = MergePdfRapport({piece, fiche}, rapport, true);
    ASSERT_TRUE(r.Ok()) << r.Erreur.toStdString();
    EXPECT_EQ(PagesPdf(rapport), 2);
    EXPECT_FALSE(QFileInfo::exists(piece));
    EXPECT_TRUE(QFileInfo::exists(fiche));
    // a merge that fails keeps every source and says why
    const TResultatSection echec = MergePdfRapport({f(3, 0, 1).Fichier}, env.home.Path() + "absent/r.pdf", true);
    EXPECT_FALSE(echec.Ok());
    EXPECT_FALSE(echec.Vide());
    EXPECT_TRUE(QFileInfo::exists(f.faites.last()));
}
