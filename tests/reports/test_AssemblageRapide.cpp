// The quick-selection report: the blank terminal of the quick selection takes the product of the
// grid's chosen row before its family page is drawn; the report holds that page and the product's data
// sheet, nothing else. Without a usable row the blank terminal is not printed and the user is told why.

#include "RapportFixture.h"

#include "catalogue/TBaseDiffuseur.h"
#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "model/TSelection.h"
#include "model/TUnite.h"
#include "model/u_global.h"
#include "platform/PdfCm.h"
#include "reports/AssemblageRapport.h"
#include "reports/CadrePiece.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Counts the requests and answers with null pictures. The quick report must not ask for one, so
// the count has to stay at 0.
class SansImages : public IFabriqueImages
{
public:
    int appels = 0;
    QImage ImageNumerotee(const TProjet&, const TLocal&) override
    {
        ++appels;
        return {};
    }
    QImage ImageVue(const TProjet&, const TLocal&, int, VueRapport) override
    {
        ++appels;
        return {};
    }
};

// Makes a one-page sheet whose text can be searched for in the merged report. A failed assertion
// here returns to the caller, which goes on.
void EcritFiche(const QString& chemin, const QString& texte)
{
    PdfDocument doc;
    ASSERT_TRUE(doc.BeginDocument(chemin)) << doc.Erreur().toStdString();
    InitPageA4(doc, 1);
    DrawTextBoxCm(doc, 14, PdfCouleur::Noir, false, 2, 2, 19, 3, texte, AlignGauche);
    ASSERT_TRUE(doc.EndDocument());
}

// The project a quick selection starts with: one building, one room, one blank terminal.
struct ProjetRapide
{
    // Each object is built with its parent and then added to that parent's list. The two raw
    // pointers are shortcuts into this tree for the test's choices and checks.
    std::unique_ptr<TProjet> projet = std::make_unique<TProjet>(nullptr);
    TLocal* local = nullptr;
    TUnite* unite = nullptr;
    ProjetRapide()
    {
        auto* b = new TBatiment(projet.get());
        projet->ListeBatiments().Add(b);
        local = new TLocal(b);
        b->ListeLocaux().Add(local);
        unite = new TUnite(local);
        local->ListeUnites().Add(unite);
    }
};

// Restores the shared selection whatever the test leaves in it.
struct SelectionSauvee
{
    // Copied when the guard is built, so the guard has to be declared before the test changes
    // SelectionCourante.
    TSelection avant = SelectionCourante;
    ~SelectionSauvee() { SelectionCourante = avant; }
};

} // namespace

TEST(AssemblageRapide, TheChosenProductIsPrintedWithItsSheetOnly)
{
    RapportEnv env{1};
    const QString fiches = env.home.Path() + "Fiches/";
    QDir().mkpath(fiches);
    env.systeme.SetPathPdf(fiches);
    // The sheet of family 1 is a decoy: the chosen product is of family 4, so FICHE4 must be in
    // the report and FICHE1 must not.
    for (int fam : {1, 4})
        EcritFiche(fiches + BaseTechCourante->GetArticleByIdFam(fam)->AbregeLogiciel + "FR.pdf",
                   QStringLiteral("FICHE%1").arg(fam));
    const auto* article = dynamic_cast<const TBaseDiffuseur*>(BaseTechCourante->GetArticleByIdFam(4));
    ASSERT_TRUE(article && article->lignes.Count() > 0);
    const TBaseTerminalLigne* catalogue = article->lignes.Items(0);
    // The grid row holds its line through a shared pointer, so it gets a copy, while the
    // catalogue's own line stays at hand for the size check below.
    auto copie = std::make_shared<TBaseTerminalLigne>();
    copie->CopyFrom(catalogue);

    struct Cas
    {
        const char* nom;
        bool article, ligne;
        bool ecrit;
    };
    // Two rows are unusable in different ways: one has neither article nor line, the other has an
    // article but no line. Both must end with the same message.
    const Cas cas[] = {
        {"a row chosen", true, true, true},
        {"no row chosen", false, false, false},
        {"a row without its line", true, false, false},
    };
    for (const Cas& c : cas) {
        // Declared inside the loop, so the selection is put back after each case, even when an
        // assertion leaves the test early.
        SelectionSauvee garde;
        SelectionCourante = TSelection();
        SelectionCourante.FPhoto = QStringLiteral("photo4.jpg");
        SelectionCourante.FHypotheses.pDebit = 345.0;
        SelectionCourante.FLigneGrille = {c.article ? article : nullptr,
                                          c.ligne ? copie : std::shared_ptr<const TBaseTerminalLigne>(), false};
        // A new project for each case: the terminal starts without a family, and the refused cases
        // check that it still has -1.
        ProjetRapide p;
        TChoixImpression choix;
        choix.NomFichier = QStringLiteral("Selection");
        choix.Locaux << p.local;
        choix.ModeSelectionRapide = true;
        SansImages images;
        AssemblageRapport a(*p.projet, choix, images);
        const AssemblageRapport::Etat etat = a.Execute();
        EXPECT_EQ(images.appels, 0) << c.nom;
        EXPECT_TRUE(env.RestesRapport().isEmpty()) << c.nom << ": " << env.RestesRapport().join(", ").toStdString();
        if (!c.ecrit) {
            EXPECT_EQ(etat, AssemblageRapport::Etat::Echec) << c.nom;
            EXPECT_EQ(a.Erreur(), Msg("lb_rapiderapport_aucunproduit")) << c.nom;
            // This proves something only because the successful case removes its file at the end;
            // all the cases use the same report name.
            EXPECT_FALSE(QFileInfo::exists(a.Fichier())) << c.nom;
            EXPECT_EQ(p.unite->IdFam(), -1) << c.nom;
            continue;
        }
        ASSERT_EQ(etat, AssemblageRapport::Etat::Termine) << c.nom << ": " << a.Erreur().toStdString();
        GardePourInspection(a.Fichier(), QStringLiteral("assemblage_rapide.pdf"));
        // The family, the photo and the 345 flow must have reached the terminal itself, as the
        // family page is drawn from it.
        EXPECT_EQ(p.unite->IdFam(), 4);
        EXPECT_EQ(p.unite->Photo(), QStringLiteral("photo4.jpg"));
        EXPECT_DOUBLE_EQ(p.unite->Hypotheses().pDebit, 345.0);
        // the family page, then the product's own sheet: no cover, room, positions or picture page
        ASSERT_EQ(PagesPdf(a.Fichier()), 2);
        const QString page = TextePdf(a.Fichier(), 1);
        EXPECT_TRUE(page.contains("P.1")) << page.toStdString();
        EXPECT_TRUE(MotsDansLOrdre(page, GetLibelleFamille(4))) << page.toStdString();
        EXPECT_TRUE(page.contains("345")) << page.toStdString();
        // The printed size to look for is D_mm when it is above 0, otherwise L_mm.
        const int cote = catalogue->D_mm > 0 ? catalogue->D_mm : catalogue->L_mm;
        EXPECT_TRUE(page.contains(QStringLiteral("%1 mm").arg(cote))) << page.toStdString();
        // Page 2 must be the chosen family's sheet; the decoy is then searched for in the whole
        // report.
        EXPECT_TRUE(TextePdf(a.Fichier(), 2).contains("FICHE4"));
        EXPECT_FALSE(TextePdf(a.Fichier()).contains("FICHE1"));
        QFile::remove(a.Fichier());
    }
}
