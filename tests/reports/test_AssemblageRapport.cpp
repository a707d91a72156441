// The report put together from the demo project with pictures of a fake maker: the pages in order with
// their numbers, the summary, the pictures asked, the data sheets; then a cancel at every step and the
// failures, each leaving no temporary file and an earlier report as it was.

// qpdf: no PointerHolder, std::shared_ptr only.
#define POINTERHOLDER_TRANSITION 4

#include "RapportFixture.h"

#include "common/FichesHostiles.h"
#include "common/QStringLisible.h"

#include "airflow/RechercheVr.h"
#include "airflow/TGraphique.h"
#include "catalogue/TBaseArticle.h"
#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "model/TUnite.h"
#include "model/u_global.h"
#include "platform/PdfCm.h"
#include "reports/AssemblageRapport.h"
#include "reports/CadrePiece.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>

#include <optional>
#include <stdexcept>

#include <sys/file.h>

namespace {

// Both picture methods go through Image, which logs each request as text in the order received.
// Tests compare that log to learn which pictures were asked for, and can make the maker return
// null pictures or throw.
class FaussesImages : public IFabriqueImages
{
public:
    QStringList appels;
    bool sansImage = false;
    // Compared with the number of requests already logged: 0 throws at the first, 3 at the fourth,
    // and -1 matches none.
    int exceptionA = -1; // the call that throws, 0-based

    QImage ImageNumerotee(const TProjet&, const TLocal& l) override
    {
        return Image(QStringLiteral("num %1").arg(l.NomLocal()));
    }
    QImage ImageVue(const TProjet&, const TLocal& l, int saison, VueRapport vue) override
    {
        return Image(QStringLiteral("vue %1 %2 %3").arg(l.NomLocal()).arg(saison).arg(static_cast<int>(vue)));
    }

private:
    QImage Image(const QString& appel)
    {
        // Thrown before logging, so the failing request is not in appels.
        if (static_cast<int>(appels.size()) == exceptionA)
            throw std::runtime_error("the 3D page failed");
        appels << appel;
        // A null picture comes after logging, so the request still counts.
        if (sansImage)
            return {};
        QImage i(72, 40, QImage::Format_RGB32);
        i.fill(Qt::darkCyan);
        return i;
    }
};

// One text of the report's document information ("/Creator", "/Title"); "" when it has none.
QString InfoDocumentRapport(const QString& fichier, const char* cle)
{
    // qpdf throws on a file it cannot open or parse, which fails the test. A key that is absent or
    // is not a string gives an empty text.
    QPDF pdf;
    pdf.processFile(QFile::encodeName(fichier).constData());
    QPDFObjectHandle v = pdf.getTrailer().getKey("/Info").getKey(cle);
    return v.isString() ? QString::fromStdString(v.getUTF8Value()) : QString();
}

// Both indices are 0-based: (1, 0) is the first room of the second building. The pointer is into
// the given project and must not outlive it.
TLocal* Local(TProjet& p, int batiment, int local)
{
    return p.ListeBatiments().Items(batiment)->ListeLocaux().Items(local);
}

// A one-page PDF standing for a catalogue data sheet.
void EcritFicheAssemblage(const QString& chemin, const QString& texte)
{
    PdfDocument doc;
    ASSERT_TRUE(doc.BeginDocument(chemin)) << doc.Erreur().toStdString();
    InitPageA4(doc, 1);
    DrawTextBoxCm(doc, 14, PdfCouleur::Noir, false, 2, 2, 19, 3, texte, AlignGauche);
    ASSERT_TRUE(doc.EndDocument());
}

// "Etude" of the first room of each of the first two buildings, with their pictures and data sheets.
TChoixImpression ChoixEtude(TProjet& p)
{
    // The views and the data sheets keep the defaults of TChoixImpression, which the cancel test's
    // count of steps relies on.
    TChoixImpression choix;
    choix.NomFichier = QStringLiteral("Etude");
    choix.Locaux << Local(p, 0, 0) << Local(p, 1, 0);
    return choix;
}

struct Contexte
{
    // Must stay ahead of fiches, whose initial value reads env.home: members are built in order of
    // declaration.
    RapportEnv env{1};
    QString fiches = env.home.Path() + "Fiches/";
    Contexte()
    {
        QDir().mkpath(fiches);
        env.systeme.SetPathPdf(fiches);
        // sheets for families 1 and 4 only, in French
        for (int fam : {1, 4})
            EcritFicheAssemblage(fiches + BaseTechCourante->GetArticleByIdFam(fam)->AbregeLogiciel + "FR.pdf",
                       QStringLiteral("FICHE%1").arg(fam));
    }
};

} // namespace

TEST(AssemblageRapport, PagesNumbersSummaryPicturesAndSheets)
{
    Contexte ctx;
    const QString couverture = QStringLiteral("Groupe scolaire des Tilleuls");
    const QString A = QString::fromUtf8("Bâtiment des classes");
    struct Cas
    {
        const char* nom;
        QList<QPair<int, int>> locaux;
        // Run once the rooms are in the choice, so it can alter the project, the options or both;
        // an empty one leaves the defaults.
        std::function<void(TProjet&, TChoixImpression&)> change;
        QStringList pages;    // a text each page holds, in order
        QStringList sommaire; // "B name" or "L name page"
        // With the default views, a room with terminals asks for 5: its numbered picture and 4
        // views. With no view chosen, the numbered picture remains, so two rooms ask for 2.
        int images;           // pictures asked of the maker
        QString fichier;      // the report's file name
        QString texte = {};   // held somewhere in the report
    };
    // Value-initialised, so no view is chosen. Each room then has three numbered pages, which is
    // why the second of two rooms starts at page 4.
    const ChoixVues aucune{};
    const Cas cas[] = {
        {"one room, default views, sheets", {{0, 0}}, {},
         {couverture, "P.1", "P.2", "P.3", "P.4", "P.5", "FICHE1"},
         {"B " + A, "L Salle de classe 1 1"}, 5, "Etude.pdf"},
        {"two rooms in two buildings", {{0, 0}, {1, 0}}, [&](TProjet&, TChoixImpression& c) { c.Vues = aucune; },
         {couverture, A, "P.1", "P.2", "P.3", "P.4", "P.5", "P.6", "FICHE1", "FICHE4"},
         {"B " + A, "L Salle de classe 1 1", "B Gymnase", "L Salle de sport 4"}, 2, "Etude.pdf"},
        {"two rooms of one building", {{0, 0}, {0, 1}},
         [&](TProjet&, TChoixImpression& c) {
             // Both rooms belong to one building, so the summary names it once, with the rooms at
             // pages 1 and 4. Two rooms bring a summary page after the cover; the cases with a
             // single room have none.
             c.Vues = aucune;
             c.DocsTech = false;
         },
         {couverture, A, "P.1", "P.2", "P.3", "P.4", "P.5", "P.6"},
         {"B " + A, "L Salle de classe 1 1", QString::fromUtf8("L Réfectoire 4")}, 2, "Etude.pdf"},
        {"a room without terminals, then one with", {{0, 1}, {0, 0}},
         [&](TProjet& p, TChoixImpression& c) {
             // The emptied room takes one page and asks for no picture, so the next room starts at
             // page 2. The 5 pictures expected are those of that second room alone.
             Local(p, 0, 1)->ListeUnites().Clear();
             c.DocsTech = false;
         },
         {couverture, A, "P.1", "P.2", "P.3", "P.4", "P.5", "P.6"},
         {"B " + A, QString::fromUtf8("L Réfectoire 1"), "L Salle de classe 1 2"}, 5, "Etude.pdf"},
        {"no picture comes back, sheets asked but none", {{0, 1}}, {}, {couverture, "P.1", "P.2", "P.3"},
         {"B " + A, QString::fromUtf8("L Réfectoire 1")}, 5, "Etude.pdf"},
        {"a name with markup, the top view", {{0, 0}},
         [&](TProjet& p, TChoixImpression& c) {
             // Angle brackets and an ampersand would vanish or change if the name were read as
             // markup; the caption must show them as typed.
             Local(p, 0, 0)->SetNomLocal(QStringLiteral("<RDC> Hall & co"));
             c.Vues = aucune;
             // One view is drawn for both seasons: with the numbered picture that makes 3
             // requests, and the two views share page P.4.
             c.Vues[static_cast<int>(VueRapport::Dessus)] = true;
             c.DocsTech = false;
         },
         {couverture, "P.1", "P.2", "P.3", "P.4"},
         {"B " + A, "L <RDC> Hall & co 1"}, 3, "Etude.pdf", "<RDC> Hall & co, " + Msg("lb_facedessus")},
        {"quick selection: families and sheets only", {{0, 0}, {1, 0}},
         [&](TProjet&, TChoixImpression& c) { c.ModeSelectionRapide = true; },
         {"P.1", "P.2", "FICHE1", "FICHE4"}, {}, 0, "Etude.pdf"},
        {"a dotted name", {{0, 0}},
         [&](TProjet&, TChoixImpression& c) {
             // The dot inside the name must survive: only the final ".pdf" counts as an extension
             // here.
             c.NomFichier = QStringLiteral("Projet 1.2.pdf");
             c.Vues = aucune;
             c.DocsTech = false;
         },
         {couverture, "P.1", "P.2", "P.3"}, {"B " + A, "L Salle de classe 1 1"}, 1, "Projet 1.2.pdf"},
    };
    for (const Cas& c : cas) {
        // Reloaded for each case because change may rename a room or empty its terminals.
        auto projet = ctx.env.ProjetDemo();
        TChoixImpression choix;
        // Typed with another extension, yet the report expected by the cases that keep it is
        // "Etude.pdf".
        choix.NomFichier = QStringLiteral("Etude.final");
        for (const auto& [b, l] : c.locaux)
            choix.Locaux << Local(*projet, b, l);
        if (c.change)
            c.change(*projet, choix);
        FaussesImages images;
        // Null pictures are switched on by the start of the case's name, so renaming that case
        // changes what it tests.
        images.sansImage = QString::fromLatin1(c.nom).startsWith("no picture comes back");
        TLocal* courant = Local(*projet, 1, 0);
        // The report has to leave this global as it found it; the check after the run compares it
        // with the same room.
        LocalCourant = courant;
        QStringList etapes;
        int derniere = -1;
        // Progress must rise strictly and stay within the total. Starting from -1 lets the first
        // call report 0 steps done.
        bool monte = true;
        AssemblageRapport a(*projet, choix, images, [&](int faites, int total, const QString& etape) {
            monte = monte && faites > derniere && faites <= total;
            derniere = faites;
            etapes << etape;
        });
        ASSERT_EQ(a.Execute(), AssemblageRapport::Etat::Termine) << c.nom << ": " << a.Erreur().toStdString();
        const QString rapport = a.Fichier();
        EXPECT_EQ(QFileInfo(rapport).fileName(), c.fichier) << c.nom;
        GardePourInspection(rapport, QStringLiteral("assemblage_%1.pdf").arg(QString::fromLatin1(c.nom).left(10)));
        ASSERT_EQ(PagesPdf(rapport), c.pages.size()) << c.nom;
        // Index of the first numbered page, so the pages before it are the cover and any summary.
        // It is 2 for two rooms, 1 for one room and 0 in quick selection, where no page is checked
        // for a missing number.
        const qsizetype premiere = c.pages.indexOf("P.1");
        for (int p = 0; p < c.pages.size(); ++p) {
            const QString texte = TextePdf(rapport, p + 1);
            EXPECT_TRUE(texte.contains(c.pages[p])) << c.nom << " page " << p + 1 << ": " << c.pages[p].toStdString();
            // the cover and the summary carry no page number
            if (p < premiere) {
                EXPECT_FALSE(texte.contains("P.")) << c.nom << " page " << p + 1;
            }
        }
        if (!c.texte.isEmpty()) {
            EXPECT_TRUE(TextePdf(rapport).contains(c.texte)) << c.nom << ": " << c.texte.toStdString();
        }
        EXPECT_EQ(InfoDocumentRapport(rapport, "/Creator"), "Quilmo 3D") << c.nom;
        EXPECT_EQ(InfoDocumentRapport(rapport, "/Title"), Msg("lb_titrerapport") + " - " + projet->NomProjet()) << c.nom;
        // Flattens the summary to text: an entry with a building becomes a "B" line, any other an
        // "L" line with the room's name and its first page.
        QStringList sommaire;
        for (const TInfoSommaireLocal& i : a.Sommaire())
            sommaire << (i.FBatiment ? "B " + i.FBatiment->NomBatiment()
                                     : QStringLiteral("L %1 %2").arg(i.FLocal->NomLocal()).arg(i.FNumPage));
        EXPECT_EQ(sommaire, c.sommaire) << c.nom;
        EXPECT_EQ(images.appels.size(), c.images) << c.nom << ": " << images.appels.join(", ").toStdString();
        // every picture asked that came back null is counted, for the panel's note
        EXPECT_EQ(a.ImagesManquantes(), images.sansImage ? c.images : 0) << c.nom;
        EXPECT_TRUE(ctx.env.RestesRapport().isEmpty()) << c.nom << ": " << ctx.env.RestesRapport().join(", ").toStdString();
        EXPECT_EQ(LocalCourant, courant) << c.nom;
        EXPECT_TRUE(monte) << c.nom;
        // One call for each step, plus a last one whose text is empty.
        EXPECT_EQ(etapes.size(), a.EtapesTotal() + 1) << c.nom;
        EXPECT_TRUE(etapes.last().isEmpty()) << c.nom;
        // the catalogue's sheets are merged, never deleted
        EXPECT_EQ(QDir(ctx.fiches).entryList(QDir::Files).size(), 2) << c.nom;
        // Most cases share one report name, so a file left here could let a later case pass
        // without writing its own.
        QFile::remove(rapport);
    }
    // The rooms went with their projects; the global must not go on pointing at one.
    LocalCourant = nullptr;
}

// A data sheet of the catalogue that does not read (its page tree loops) no longer stops the report: it
// is left out and named for the caller, the other sheets close the report; with every sheet left out
// the report is written without any.
TEST(AssemblageRapport, ADataSheetThatDoesNotReadIsLeftOutAndNamed)
{
    Contexte ctx;
    const QString fiche1 = ctx.fiches + BaseTechCourante->GetArticleByIdFam(1)->AbregeLogiciel + "FR.pdf";
    const QString fiche4 = ctx.fiches + BaseTechCourante->GetArticleByIdFam(4)->AbregeLogiciel + "FR.pdf";
    // Overwrites the readable sheet that Contexte made for family 1, so it is damaged in both
    // cases.
    ASSERT_TRUE(fiches_hostiles::EcritFicheObjets(fiche1, 1, true, true));
    const struct
    {
        const char* nom;
        bool boucle4;
        QStringList ecartees;
        QStringList fiches; // in the report
    } cas[] = {
        {"one sheet loops", false, {fiche1}, {"FICHE4"}},
        {"both loop", true, {fiche1, fiche4}, {}},
    };
    for (const auto& c : cas) {
        // The damage to the second sheet stays on disk, so the case that needs it readable has to
        // run first.
        if (c.boucle4) {
            ASSERT_TRUE(fiches_hostiles::EcritFicheObjets(fiche4, 1, true, true));
        }
        auto projet = ctx.env.ProjetDemo();
        TChoixImpression choix;
        choix.NomFichier = QStringLiteral("Etude");
        // No views, so each of the two rooms takes three pages and no picture page shifts the
        // sheets.
        choix.Vues = {};
        choix.Locaux << Local(*projet, 0, 0) << Local(*projet, 1, 0);
        FaussesImages images;
        AssemblageRapport a(*projet, choix, images);
        ASSERT_EQ(a.Execute(), AssemblageRapport::Etat::Termine) << c.nom << ": " << a.Erreur().toStdString();
        // The rejected sheets are reported by full path, in family order.
        EXPECT_EQ(a.FichesEcartees(), c.ecartees) << c.nom;
        // cover, summary, six numbered pages, then the sheets that read
        ASSERT_EQ(PagesPdf(a.Fichier()), 8 + c.fiches.size()) << c.nom;
        // The first 8 pages are fixed, so sheets start at page 9. With one damaged sheet, FICHE4
        // is page 9 of 9; with both damaged, the loop checks nothing and the report stops at 8.
        for (int i = 0; i < c.fiches.size(); ++i)
            EXPECT_TRUE(TextePdf(a.Fichier(), 9 + i).contains(c.fiches[i])) << c.nom;
        EXPECT_FALSE(TextePdf(a.Fichier()).contains("FICHE1")) << c.nom;
        EXPECT_TRUE(ctx.env.RestesRapport().isEmpty()) << c.nom;
        // Leaving a sheet out must not delete it from the catalogue's folder.
        EXPECT_TRUE(QFileInfo::exists(fiche1)) << c.nom;
        QFile::remove(a.Fichier());
    }
}

TEST(AssemblageRapport, PicturesWinterThenSummerInViewOrder)
{
    Contexte ctx;
    auto projet = ctx.env.ProjetDemo();
    TChoixImpression choix;
    choix.NomFichier = QStringLiteral("Vues");
    choix.Locaux << Local(*projet, 0, 0);
    // Views 0, 2, 5 and 6 are on. The gaps show that the unchosen ones are skipped and that the
    // numbers passed to the maker are positions in this array.
    choix.Vues = ChoixVues{true, false, true, false, false, true, true};
    choix.DocsTech = false;
    FaussesImages images;
    QStringList etapes;
    AssemblageRapport a(*projet, choix, images, [&](int, int, const QString& e) { etapes << e; });
    ASSERT_EQ(a.Execute(), AssemblageRapport::Etat::Termine) << a.Erreur().toStdString();
    const QString s = "Salle de classe 1";
    // the bar names each piece: the room, and the view for a picture
    ASSERT_EQ(etapes.size(), 1 + 4 + 8 + 1 + 2);
    // Of the 16 calls, 0 is the numbered picture, 1 to 3 the room, family and positions pages, 4
    // to 11 the eight views, 12 the picture pages, 13 the cover, 14 the merge and 15 the closing
    // call.
    EXPECT_EQ(etapes[0], QString::fromUtf8("Image numérotée : ") + s);
    EXPECT_EQ(etapes[4], QStringLiteral("Vue 3D : %1, %2").arg(s, Msg("lb_faceavant")));
    EXPECT_EQ(etapes[13], Msg("lb_etaperapport_couverture"));
    EXPECT_EQ(etapes[14], Msg("lb_etaperapport_fusion"));
    EXPECT_TRUE(etapes[15].isEmpty());
    // Each entry reads room, season, view. All the views of season 2 come before those of season
    // 1, in rising view order within a season.
    EXPECT_EQ(images.appels, QStringList({"num " + s, "vue " + s + " 2 0", "vue " + s + " 2 2", "vue " + s + " 2 5",
                                          "vue " + s + " 2 6", "vue " + s + " 1 0", "vue " + s + " 1 2",
                                          "vue " + s + " 1 5", "vue " + s + " 1 6"}));
    // eight pictures, two a page, after the room, family and positions pages
    EXPECT_EQ(PagesPdf(a.Fichier()), 1 + 3 + 4);
    // The cover has no number, so page 8 of the file carries P.7.
    EXPECT_TRUE(TextePdf(a.Fichier(), 8).contains("P.7"));
}

TEST(AssemblageRapport, ACancelAtEveryStepLeavesNoFileAndTheEarlierReport)
{
    Contexte ctx;
    auto projet = ctx.env.ProjetDemo();
    const TChoixImpression choix = ChoixEtude(*projet);
    const QString rapport = CheminRapport(choix.NomFichier);
    ASSERT_FALSE(rapport.isEmpty());
    {
        // Plain text, not a PDF: any write by the report, even a partial one, would change what is
        // read back.
        QFile f(rapport);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier report");
    }
    int total = 0;
    {
        // This assembly is started only to learn how many steps there are, then dropped.
        FaussesImages images;
        AssemblageRapport a(*projet, choix, images);
        ASSERT_TRUE(a.Demarre());
        total = a.EtapesTotal();
    }
    // two rooms with pictures: numbered picture, room, families, positions, 4 views and their pages each
    ASSERT_EQ(total, 2 * 9 + 3);
    // For each k, k steps succeed and the cancel meets the next one: k = 0 cancels right after the
    // start, and k = 20 just before the last of the 21 steps.
    for (int k = 0; k < total; ++k) {
        FaussesImages images;
        // The callback holds this by reference, so setting it later is seen the next time the
        // assembly asks.
        bool annule = false;
        AssemblageRapport a(*projet, choix, images, {}, [&] { return annule; });
        ASSERT_TRUE(a.Demarre());
        for (int i = 0; i < k; ++i)
            ASSERT_TRUE(a.Etape()) << k << ": " << a.Erreur().toStdString();
        annule = true;
        EXPECT_FALSE(a.Etape()) << k;
        EXPECT_EQ(a.EtatCourant(), AssemblageRapport::Etat::Annule) << k;
        // The cancelled step is not counted as done.
        EXPECT_EQ(a.EtapesFaites(), k);
        EXPECT_TRUE(ctx.env.RestesRapport().isEmpty()) << k << ": " << ctx.env.RestesRapport().join(", ").toStdString();
        QFile f(rapport);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "earlier report") << k;
    }
    // an assembly dropped half-way cleans up as well
    {
        // Six of the 21 steps are run, then the scope ends without a cancel or an end, so the
        // cleaning has to come from the destructor.
        FaussesImages images;
        AssemblageRapport a(*projet, choix, images);
        ASSERT_TRUE(a.Demarre());
        for (int i = 0; i < 6; ++i)
            a.Etape();
    }
    EXPECT_TRUE(ctx.env.RestesRapport().isEmpty()) << ctx.env.RestesRapport().join(", ").toStdString();
}

// While the report runs, its pieces, pictures and merged sheets are in a locked folder of its own in the
// system's temporary folder, never in the data folder, which gets the report alone; another report
// running meanwhile has its own; the folder goes at the report's end.
TEST(AssemblageRapport, ThePiecesLiveInTheReportsOwnFolderUntilItsEnd)
{
    Contexte ctx;
    auto projet = ctx.env.ProjetDemo();
    const TChoixImpression choix = ChoixEtude(*projet);
    const QDir donnees(ctx.env.DossierDonnees());
    // Taken before the start, as the reference for each look at the data folder during the run.
    const QStringList avant = donnees.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    FaussesImages images;
    AssemblageRapport a(*projet, choix, images);
    // The folder exists only between the start and the end: its name is empty here and again once
    // the report is done.
    EXPECT_TRUE(a.Dossier().isEmpty());
    ASSERT_TRUE(a.Demarre());
    const QString dossier = a.Dossier();
    ASSERT_FALSE(dossier.isEmpty());
    // One path ends with a slash and the other does not, so both are cleaned before they are
    // compared.
    EXPECT_EQ(QDir::cleanPath(QFileInfo(dossier).absolutePath()), QDir::cleanPath(ctx.env.DossierTemporaire()));
    FaussesImages autresImages;
    // Same project and same report name, so only the working folders can keep the two apart. Held
    // by pointer so that it can be destroyed while the first is still running.
    auto autre = std::make_unique<AssemblageRapport>(*projet, choix, autresImages);
    ASSERT_TRUE(autre->Demarre());
    EXPECT_NE(autre->Dossier(), dossier);
    // Kept apart, since the assembly that knows the path is about to go.
    const QString dossierAutre = autre->Dossier();
    autre.reset();
    EXPECT_FALSE(QFileInfo::exists(dossierAutre));
    EXPECT_TRUE(QFileInfo::exists(dossier));
    int pieces = 0;
    // The body runs only while steps remain, so the data folder must still look as it did before
    // the start. The state checked after the loop tells a finished report from a failed one.
    while (a.Etape()) {
        EXPECT_EQ(donnees.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), avant) << a.EtapesFaites();
        // The highest count seen is kept, as the pieces are gone once the report ends.
        pieces = std::max(pieces, static_cast<int>(QDir(dossier).entryList({QStringLiteral("~temp*")}, QDir::Files).size()));
    }
    ASSERT_EQ(a.EtatCourant(), AssemblageRapport::Etat::Termine) << a.Erreur().toStdString();
    EXPECT_GE(pieces, 6);
    EXPECT_EQ(QFileInfo(a.Fichier()).absolutePath() + '/', ctx.env.DossierDonnees());
    // The data folder may gain exactly one entry, the report itself.
    QStringList apres = avant;
    apres << QFileInfo(a.Fichier()).fileName();
    apres.sort();
    EXPECT_EQ(donnees.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name), apres);
    EXPECT_TRUE(a.Dossier().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dossier));
    EXPECT_TRUE(ctx.env.RestesRapport().isEmpty()) << ctx.env.RestesRapport().join(", ").toStdString();
}

TEST(AssemblageRapport, WhatStopsOrRefusesTheReport)
{
    Contexte ctx;
    const QString dossier = ctx.env.DossierDonnees();
    auto projet = ctx.env.ProjetDemo();
    const QString earlier = CheminRapport(QStringLiteral("Etude"));
    // Written again before each case, so that damage done by one case does not carry over to the
    // next. An assertion failing in here leaves only the lambda.
    auto ecritAncien = [&] {
        QFile f(earlier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier report");
    };
    struct Cas
    {
        const char* nom;
        QString nomFichier;
        bool avecLocaux;
        int exceptionA;
        bool verrouille;
        // Rien is not a failure: with no room chosen the assembly stops without an error text,
        // while each Echec must give one.
        AssemblageRapport::Etat attendu;
        QString erreur; // "" any
        bool sansDossier = false; // the system's temporary folder is a file: no folder for the pieces
    };
    const Cas cas[] = {
        {"empty name", QString(), true, -1, false, AssemblageRapport::Etat::Echec, Msg("lb_nomrapportvide")},
        {"only an extension", QStringLiteral(".pdf"), true, -1, false, AssemblageRapport::Etat::Echec,
         Msg("lb_nomrapportvide")},
        {"no room checked", QStringLiteral("Etude"), false, -1, false, AssemblageRapport::Etat::Rien, QString()},
        {"file in use", QStringLiteral("Etude"), true, -1, true, AssemblageRapport::Etat::Echec,
         Msg("lb_fichierencoursdutilisation")},
        {"the 3D page throws at the first picture", QStringLiteral("Etude"), true, 0, false,
         AssemblageRapport::Etat::Echec, QStringLiteral("the 3D page failed")},
        {"the 3D page throws at a view", QStringLiteral("Etude"), true, 3, false, AssemblageRapport::Etat::Echec,
         QStringLiteral("the 3D page failed")},
        {"no folder for the pieces", QStringLiteral("Etude"), true, -1, false, AssemblageRapport::Etat::Echec, QString(),
         true},
    };
    for (const Cas& c : cas) {
        ecritAncien();
        // a viewer holding the file
        QFile visionneuse(earlier);
        // Opened in every case but locked in only one, so a reader without a lock must not change
        // the other outcomes.
        ASSERT_TRUE(visionneuse.open(QIODevice::ReadOnly));
        if (c.verrouille) {
            // A flock lock belongs to the open file, not to the process, so the report's own
            // attempt conflicts with it even inside this one process. It ends when visionneuse
            // closes at the end of the case.
            ASSERT_EQ(::flock(visionneuse.handle(), LOCK_EX | LOCK_NB), 0);
        }
        TChoixImpression choix;
        choix.NomFichier = c.nomFichier;
        if (c.avecLocaux)
            choix.Locaux << Local(*projet, 0, 0) << Local(*projet, 0, 1);
        FaussesImages images;
        images.exceptionA = c.exceptionA;
        // (a missing one is replaced by "/tmp"; a file stops even the superuser)
        const QString fichier = ctx.env.home.Path() + "fichier";
        // Optional, so that TMPDIR changes in one case only, yet stays changed until that case's
        // assembly has run and been checked.
        std::optional<ScopedEnv> sansDossier;
        if (c.sansDossier) {
            QFile f(fichier);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            sansDossier.emplace("TMPDIR", QFile::encodeName(fichier));
        }
        AssemblageRapport a(*projet, choix, images);
        // Execute must turn the maker's exception into Echec with the exception's text instead of
        // letting it out.
        EXPECT_EQ(a.Execute(), c.attendu) << c.nom;
        EXPECT_EQ(a.Erreur().isEmpty(), c.attendu != AssemblageRapport::Etat::Echec) << c.nom;
        if (c.sansDossier) {
            // The message must begin with the path that could not be used.
            EXPECT_TRUE(a.Erreur().startsWith(fichier + ": ")) << a.Erreur().toStdString();
        }
        if (!c.erreur.isEmpty()) {
            EXPECT_EQ(a.Erreur(), c.erreur) << c.nom;
        }
        EXPECT_TRUE(a.Dossier().isEmpty()) << c.nom;
        EXPECT_TRUE(ctx.env.RestesRapport().isEmpty()) << c.nom << ": " << ctx.env.RestesRapport().join(", ").toStdString();
        // Reading works in the locked case too, since flock only stops those who ask for the lock.
        QFile f(earlier);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "earlier report") << c.nom;
        // no hidden ".pdf" file from a name that is only an extension
        EXPECT_FALSE(QFileInfo::exists(QDir(dossier).filePath(".pdf"))) << c.nom;
    }
}

TEST(AssemblageRapport, TheReportsNameFromTheTypedOne)
{
    RapportEnv env(1);
    const struct
    {
        // An ending such as ".final" or ".pdf" gives way to ".pdf". Characters such as / : < > |
        // become one underscore each: "Lyon <RDC>|" gives "Lyon _RDC__.pdf". A name that is empty,
        // blank or only an extension is refused.
        const char* saisi;
        const char* fichier; // "" refused
    } cas[] = {
        {"Etude.final", "Etude.pdf"},      {"Etude", "Etude.pdf"},       {"Projet 1.2.pdf", "Projet 1.2.pdf"},
        {"a/b:c", "a_b_c.pdf"},            {".pdf", ""},                 {"", ""},
        {"   ", ""},                       {"Lyon <RDC>|", "Lyon _RDC__.pdf"},
    };
    for (const auto& c : cas) {
        const QString chemin = CheminRapport(QString::fromUtf8(c.saisi));
        // A refused name gives an empty path, compared here with the table's empty text, so one
        // check serves both outcomes.
        EXPECT_EQ(chemin.isEmpty() ? QString() : QFileInfo(chemin).fileName(), QString::fromUtf8(c.fichier)) << c.saisi;
        if (!chemin.isEmpty()) {
            EXPECT_EQ(QFileInfo(chemin).absolutePath() + "/", env.DossierDonnees()) << c.saisi;
        }
    }
}

TEST(AssemblageRapport, TheResidualVelocityOnAModelOfItsOwn)
{
    Contexte ctx;
    auto projet = ctx.env.ProjetDemo();
    TLocal& salle = *Local(*projet, 0, 0);
    TLocal& autre = *Local(*projet, 1, 0);
    // Flag off and both values at -1: whatever is found there afterwards was put there by the
    // report.
    salle.SetImprimerVr(false);
    salle.SetVrHiver(-1);
    salle.SetVrEte(-1);
    // A room other than the printed one, to show that the calculation leaves the current room
    // alone.
    LocalCourant = &autre;
    TChoixImpression choix;
    choix.NomFichier = QStringLiteral("Vr");
    choix.Locaux << &salle;
    choix.Vr = true;
    choix.Vues = ChoixVues{};
    choix.DocsTech = false;
    FaussesImages images;
    AssemblageRapport a(*projet, choix, images);
    ASSERT_EQ(a.Execute(), AssemblageRapport::Etat::Termine) << a.Erreur().toStdString();
    // Asking for the velocity in the choice also turns on the room's own print flag.
    EXPECT_TRUE(salle.ImprimerVr());
    // what the search gives on a copy of the room is what the report stored
    auto copie = ctx.env.ProjetDemo();
    // The witness starts from the same -1 values in a second copy of the project, so the report's
    // results cannot leak into it.
    TLocal& temoin = *Local(*copie, 0, 0);
    temoin.SetVrHiver(-1);
    temoin.SetVrEte(-1);
    TGraphique modele(CreeSourceJetsCatalogue(BaseTechCourante));
    CalcVrPourImpressionLocal(modele, *copie, temoin);
    EXPECT_EQ(salle.VrHiver(), temoin.VrHiver());
    EXPECT_EQ(salle.VrEte(), temoin.VrEte());
    EXPECT_EQ(salle.VrHiverIncorrecte(), temoin.VrHiverIncorrecte());
    EXPECT_EQ(salle.VrEteIncorrecte(), temoin.VrEteIncorrecte());
    // Without this, the comparisons above would also hold if neither side had calculated anything.
    EXPECT_TRUE(salle.VrHiver() != -1 || salle.VrEte() != -1);
    EXPECT_EQ(LocalCourant, &autre);
    // The flag must be down again once the report is finished.
    EXPECT_FALSE(ImpressionVrEnCours);
    // The room belongs to this test's project, which is about to be destroyed.
    LocalCourant = nullptr;
}
