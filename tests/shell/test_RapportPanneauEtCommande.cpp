// The example's report printed from the print panel of the window and written by the report command
// give the same pages: the command opens the project as the browser does. A report written from the
// panel is told as a success, with its place and a button to its folder, and with a note when pictures
// it asked for could not be drawn.

#include "GestesRoute.h"

#include "reports/RapportFixture.h"

#include "common/FichesHostiles.h"
#include "model/MessagesTraduits.h"
#include "model/TSysteme.h"
#include "platform/DesktopOpen.h"
#include "platform/NumberFormat.h"
#include "shell/Dialogues.h"
#include "shell/PanneauImprimer.h"
#include "shell/RapportLigneCommande.h"
#include "shell/TImageBouton.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace
{

// A page's text without its dates (the cover's day and time of printing).
QString SansDate(QString texte)
{
    static const QRegularExpression date(QStringLiteral("\\d{1,2}/\\d{1,2}/\\d{2,4}( \\d{1,2}:\\d{2}(:\\d{2})?)?"));
    return texte.replace(date, QStringLiteral("<date>"));
}

// Pictures drawn, or null as where no OpenGL context renders, as the test says between reports: the
// panel keeps its maker from one report to the next.
class ImagesCommutables : public IFabriqueImages
{
public:
    explicit ImagesCommutables(std::shared_ptr<bool> nulles) : FNulles(std::move(nulles)) {}
    QImage ImageNumerotee(const TProjet& p, const TLocal& l) override
    {
        return *FNulles ? QImage() : FDessinees.ImageNumerotee(p, l);
    }
    QImage ImageVue(const TProjet& p, const TLocal& l, int s, VueRapport v) override
    {
        return *FNulles ? QImage() : FDessinees.ImageVue(p, l, s, v);
    }

private:
    std::shared_ptr<bool> FNulles;
    ImagesUnies FDessinees;
};

// QUILMO_SHOTS: the box that ends a report from the panel, in French, English and German, as
// <prefix>_<code>.png.
void PhotographieLaFin(FenetreDemarree& f, const char* prefixe, const std::function<bool()>& imprime)
{
    const QByteArray dossier = qgetenv("QUILMO_SHOTS");
    if (dossier.isEmpty())
        return;
    TfrmPrincipale& w = *f.W;
    for (const auto& [langue, code] : {std::pair{1, "fr"}, std::pair{2, "en"}, std::pair{3, "de"}}) {
        w.ChangeLangue(1, langue);
        ASSERT_TRUE(imprime()) << code;
        ASSERT_FALSE(f.Dlg.Demandes().isEmpty()) << code;
        auto boite = BoiteMessage(f.Dlg.Demandes().first(), &w);
        boite->show();
        QTest::qWait(50);
        const QString nom = QStringLiteral("%1_%2.png").arg(QLatin1String(prefixe), QLatin1String(code));
        boite->grab().save(QDir(QString::fromLocal8Bit(dossier)).filePath(nom));
    }
    w.ChangeLangue(1, 1);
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

TEST(RouteMain, AWrittenReportIsASuccessThatSaysWhereItIsAndOpensItsFolder)
{
    ImagesRemplacees images([] { return std::make_unique<ImagesUnies>(); });
    QStringList ouverts;
    bool lecteur = false;
    bool gestionnaire = false;
    ReplaceDesktopOpener([&](const QUrl& u) {
        ouverts << u.toLocalFile();
        // the PDF viewer and the file manager as told
        return QFileInfo(u.toLocalFile()).isDir() ? gestionnaire : lecteur;
    });
    // Put back however the test ends: the next test of this process must not meet this one.
    struct Remise
    {
        ~Remise() { ReplaceDesktopOpener(nullptr); }
    } remise;
    FenetreDemarree f;
    ASSERT_TRUE(f.Demarre());
    TfrmPrincipale& w = *f.W;
    ChoisitLaFrance(w);
    ASSERT_NE(OuvreExemple(w), nullptr);
    const struct
    {
        bool lecteur;
        bool gestionnaire;
        TBoutonMessage reponse;
        const char* nom;
    } cas[] = {{false, true, mbAction, "sans lecteur"},
               {true, true, mbOK, "avec lecteur"},
               {true, false, mbAction, "sans gestionnaire"}};
    for (const auto& c : cas) {
        lecteur = c.lecteur;
        gestionnaire = c.gestionnaire;
        ouverts.clear();
        f.Dlg.Efface();
        f.Dlg.Repond({c.reponse});
        Dans<TImageBouton>(w, "imgPdf")->click();
        PanneauImprimer* p = PanneauImprimer::Existant();
        ASSERT_NE(p, nullptr);
        for (const char* vue : {"checkAvant", "checkTroisQuart"})
            Dans<QCheckBox>(*p, vue)->setChecked(false);
        Dans<QCheckBox>(*p, "cbDocsTech")->setChecked(false);
        Dans<QLineEdit>(*p, "edNomFichierPdf")->setText(QString::fromUtf8(c.nom));
        QSignalSpy fini(p, &PanneauImprimer::RapportTermine);
        Dans<QPushButton>(*p, "btImprimerOui")->click();
        ASSERT_TRUE(AttendQue([&] { return !fini.isEmpty(); }, 120000)) << c.nom;
        const QString fichier = f.Donnees(QString::fromUtf8(c.nom) + ".pdf");
        ASSERT_TRUE(QFileInfo::exists(fichier)) << c.nom;

        const bool dossierEchoue = c.reponse == mbAction && !c.gestionnaire;
        ASSERT_EQ(f.Dlg.Demandes().size(), dossierEchoue ? 2 : 1) << c.nom;
        const TDemandeMessage& d = f.Dlg.Demandes().first();
        EXPECT_EQ(d.type, TTypeMessage::Information) << c.nom;
        EXPECT_TRUE(d.texte.startsWith(Format(MessagesTraduits::lb_rapportecrit, {QDir::toNativeSeparators(fichier)})))
            << d.texte.toStdString();
        EXPECT_EQ(d.texte.contains(MessagesTraduits::lb_rapportnonouvert), !c.lecteur) << d.texte.toStdString();
        EXPECT_TRUE(d.details.isEmpty()) << c.nom;
        EXPECT_EQ(d.action, MessagesTraduits::lb_ouvrirdossier);
        // the viewer asked for the report, then the folder only when its button was pressed
        QStringList attendus{fichier};
        if (c.reponse == mbAction)
            attendus << QFileInfo(fichier).absolutePath();
        EXPECT_EQ(ouverts, attendus) << c.nom;
        // a folder the file manager did not show is named in an error
        if (dossierEchoue) {
            const TDemandeMessage& e = f.Dlg.Demandes().last();
            EXPECT_EQ(e.type, TTypeMessage::Erreur) << c.nom;
            EXPECT_EQ(e.texte, Format(MessagesTraduits::lb_dossiernonouvert,
                                      {QDir::toNativeSeparators(QFileInfo(fichier).absolutePath())}));
        }

        // QUILMO_SHOTS: the message as the user sees it
        if (const QByteArray dossier = qgetenv("QUILMO_SHOTS"); !dossier.isEmpty()) {
            auto boite = BoiteMessage(d, &w);
            boite->show();
            QTest::qWait(50);
            boite->grab().save(QDir(QString::fromLocal8Bit(dossier)).filePath(QStringLiteral("rapport_ecrit_%1.png").arg(c.lecteur)));
        }
    }
}

TEST(RouteMain, AReportWithoutThePicturesItAskedForSaysSoInItsSuccess)
{
    VisionneuseRemplacee visionneuse;
    auto nulles = std::make_shared<bool>(false);
    ImagesRemplacees images([nulles] { return std::make_unique<ImagesCommutables>(nulles); });
    FenetreDemarree f;
    ASSERT_TRUE(f.Demarre());
    TfrmPrincipale& w = *f.W;
    ChoisitLaFrance(w);
    ASSERT_NE(OuvreExemple(w), nullptr);
    const QString note = MessagesTraduits::lb_rapportsansimages3d;
    ASSERT_TRUE(note.contains(QStringLiteral("OpenGL"))) << note.toStdString();
    const struct
    {
        const char* nom;
        bool nulles;
        bool vues;
        bool note;
    } cas[] = {{"sans OpenGL avec vues", true, true, true},
               // the room pages' numbered picture is asked for all the same
               {"sans OpenGL sans vues", true, false, true},
               {"avec images", false, true, false}};
    for (const auto& c : cas) {
        *nulles = c.nulles;
        ASSERT_TRUE(ImprimeDuPanneau(f, QString::fromUtf8(c.nom), c.vues, false)) << c.nom;
        const QString fichier = f.Donnees(QString::fromUtf8(c.nom) + ".pdf");
        EXPECT_TRUE(QFileInfo::exists(fichier)) << c.nom;
        ASSERT_EQ(f.Dlg.Demandes().size(), 1) << c.nom;
        const TDemandeMessage& d = f.Dlg.Demandes().first();
        EXPECT_EQ(d.type, TTypeMessage::Information) << c.nom;
        EXPECT_TRUE(d.texte.startsWith(Format(MessagesTraduits::lb_rapportecrit, {QDir::toNativeSeparators(fichier)})))
            << d.texte.toStdString();
        EXPECT_EQ(d.texte.contains(note), c.note) << c.nom << ": " << d.texte.toStdString();
    }

    // the box with its note, to look at
    *nulles = true;
    PhotographieLaFin(f, "rapport_sans_images", [&] { return ImprimeDuPanneau(f, QStringLiteral("apercu"), true, false); });
}

// A data sheet that does not read (its page tree loops) is left out of a report written from the panel,
// which says so in its success and names the sheet; the other sheets close the report.
TEST(RouteMain, AReportWithoutADataSheetThatDoesNotReadNamesItInItsSuccess)
{
    VisionneuseRemplacee visionneuse;
    ImagesRemplacees images([] { return std::make_unique<ImagesUnies>(); });
    FenetreDemarree f;
    ASSERT_TRUE(f.Demarre());
    TfrmPrincipale& w = *f.W;
    ChoisitLaFrance(w);
    ASSERT_NE(OuvreExemple(w), nullptr);
    // the catalogue's sheets, but the one of a family of the example, in three languages
    QTemporaryDir dossier;
    const QString pdf = dossier.path() + QStringLiteral("/Pdf/");
    const QString livrees = SystemeCourant->PathPdf();
    ASSERT_TRUE(QDir().mkpath(pdf));
    for (const QString& nom : QDir(livrees).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(livrees + nom, pdf + nom));
    for (const char* langue : {"FR", "EN", "DE"}) {
        QFile::remove(pdf + "ASP" + langue + ".pdf");
        ASSERT_TRUE(fiches_hostiles::EcritFicheObjets(pdf + "ASP" + langue + ".pdf", 1, true, true));
    }
    SystemeCourant->SetPathPdf(pdf);
    struct Remise
    {
        QString chemin;
        ~Remise() { SystemeCourant->SetPathPdf(chemin); }
    } remise{livrees};

    ASSERT_TRUE(ImprimeDuPanneau(f, QStringLiteral("fiches"), false, true));
    const QString fichier = f.Donnees(QStringLiteral("fiches.pdf"));
    ASSERT_EQ(f.Dlg.Demandes().size(), 1);
    const TDemandeMessage& d = f.Dlg.Demandes().first();
    EXPECT_EQ(d.type, TTypeMessage::Information);
    EXPECT_TRUE(d.texte.startsWith(Format(MessagesTraduits::lb_rapportecrit, {QDir::toNativeSeparators(fichier)})))
        << d.texte.toStdString();
    EXPECT_TRUE(d.texte.endsWith(MessagesTraduits::lb_rapportfichesecartees + u'\n' +
                                 QDir::toNativeSeparators(pdf + "ASPFR.pdf")))
        << d.texte.toStdString();
    const QString texte = TextePdf(fichier);
    EXPECT_FALSE(texte.contains(QStringLiteral("Fiche technique - ASP"))) << "the sheet left out";
    EXPECT_TRUE(texte.contains(QStringLiteral("Fiche technique - VTX"))) << "the other sheets";

    // the box with the sheet named, to look at
    PhotographieLaFin(f, "rapport_fiches_ecartees", [&] { return ImprimeDuPanneau(f, QStringLiteral("apercu"), false, true); });
}
