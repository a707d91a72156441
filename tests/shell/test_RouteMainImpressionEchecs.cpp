// The print panel on the real window when the report fails: a picture that cannot be saved, then a
// merge that fails on a piece of the report damaged while it runs (the data sheets, all damaged, are
// only left out). Each time the error is said in the user's words with the
// reason under it, the controls come back, and no file is left (an earlier report stays). The panel
// in English is grabbed for a look (QUILMO_SHOTS).

#include "GestesRoute.h"

#include "editing/TfrmOuvrir.h"
#include "model/MessagesTraduits.h"
#include "model/TDataModuleQuilmo.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TSysteme.h"
#include "model/u_global.h"
#include "platform/DesktopOpen.h"
#include "shell/PanneauImprimer.h"
#include "shell/THoteModal.h"
#include "shell/TImageBouton.h"
#include "translation/TTranslation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace
{

// Pictures of the size asked: a large one cannot be saved under a small file size limit.
class ImagesTaille : public IFabriqueImages
{
public:
    explicit ImagesTaille(int cote) : FCote(cote) {}
    QImage ImageNumerotee(const TProjet&, const TLocal&) override { return Image(); }
    QImage ImageVue(const TProjet&, const TLocal&, int, VueRapport) override { return Image(); }

private:
    QImage Image() const
    {
        QImage i(FCote, FCote, QImage::Format_RGB32);
        i.fill(Qt::darkGreen);
        return i;
    }
    int FCote;
};

// The demo resource folder copied, with every data sheet damaged.
bool CopieRessourceAbimee(const QString& cible)
{
    const QDir source(QStringLiteral(QUILMO_SOURCE_DIR "Ressource"));
    QDirIterator it(source.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString rel = source.relativeFilePath(f);
        const QString dest = QDir(cible).filePath(rel);
        if (!QDir().mkpath(QFileInfo(dest).absolutePath()))
            return false;
        if (rel.startsWith("Pdf/") && rel.endsWith(".pdf")) {
            QFile abime(dest);
            if (!abime.open(QIODevice::WriteOnly) || abime.write("%PDF-1.4\nnot a page\n") <= 0)
                return false;
        } else if (!QFile::copy(f, dest)) {
            return false;
        }
    }
    return true;
}

} // namespace

TEST(RouteMain, ThePrintPanelGivesTheControlsBackWhenAPictureCannotBeSavedOrTheMergeFails)
{
    QTemporaryDir ressource;
    ASSERT_TRUE(CopieRessourceAbimee(ressource.path()));
    VisionneuseRemplacee visionneuse;
    const QStringList& ouverts = visionneuse.ouverts;
    int cote = 3000;
    ImagesRemplacees images([&cote] { return std::make_unique<ImagesTaille>(cote); });

    FenetreDemarree f(ressource.path() + "/");
    ASSERT_TRUE(f.Demarre());
    TfrmPrincipale& w = *f.W;
    ChoisitLaFrance(w);
    TProjet* exemple = OuvreExemple(w);
    ASSERT_NE(exemple, nullptr);

    Dans<TImageBouton>(w, "imgPdf")->click();
    PanneauImprimer* p = PanneauImprimer::Existant();
    ASSERT_NE(p, nullptr);
    auto* imprimer = Dans<QPushButton>(*p, "btImprimerOui");
    auto* annuler = Dans<QPushButton>(*p, "btImprimerAnnuler");
    auto* arreter = Dans<QPushButton>(*p, "btArreterImpression");
    auto* nom = Dans<QLineEdit>(*p, "edNomFichierPdf");
    auto* arbre = Dans<QTreeWidget>(*p, "treeImpression");
    auto* barre = Dans<QProgressBar>(*p, "ProgressBarImprimer");
    nom->setText("Mon rapport");
    const QString rapport = f.Donnees("Mon rapport.pdf");
    {
        QFile ancien(rapport);
        ASSERT_TRUE(ancien.open(QIODevice::WriteOnly));
        ancien.write("an earlier report");
    }

    const QSize taille = p->size();
    const struct
    {
        const char* nom;
        int cote;
        long long limite; // bytes a file may hold; 0: none
        const char* raison;
        bool pieceAbimee = false; // the first piece of the report damaged once made
    } cas[] = {{"a picture that cannot be saved", 3000, 4 << 20, "could not be saved"},
               {"a damaged piece of the report", 72, 0, ".pdf", true}};
    for (const auto& c : cas) {
        cote = c.cote;
        f.Dlg.Efface();
        QSignalSpy fini(p, &PanneauImprimer::RapportTermine);
        {
            std::unique_ptr<FileSizeLimit> limite;
            if (c.limite > 0)
                limite = std::make_unique<FileSizeLimit>(c.limite);
            imprimer->click();
            bool abimee = false;
            ASSERT_TRUE(AttendQue(
                [&] {
                    // between two steps, a piece is whole
                    const QStringList pieces = PiecesEnCours(f);
                    if (c.pieceAbimee && !abimee && !pieces.isEmpty()) {
                        QFile piece(pieces.first());
                        abimee = piece.open(QIODevice::WriteOnly) && piece.write("%PDF-1.4\nnot a page\n") > 0;
                    }
                    return !fini.isEmpty();
                },
                60000))
                << c.nom;
            EXPECT_EQ(abimee, c.pieceAbimee) << c.nom;
        }
        EXPECT_EQ(fini.takeFirst().at(0).toInt(), static_cast<int>(AssemblageRapport::Etat::Echec)) << c.nom;
        ASSERT_EQ(f.Dlg.Demandes().size(), 1) << c.nom;
        EXPECT_EQ(f.Dlg.Demandes().first().type, TTypeMessage::Erreur) << c.nom;
        EXPECT_TRUE(f.Dlg.Demandes().first().texte.startsWith(MessagesTraduits::lb_rapportnonecrit)) << c.nom;
        EXPECT_TRUE(f.Dlg.Demandes().first().details.contains(c.raison)) << c.nom << ": "
                                                                          << f.Dlg.Demandes().first().details.toStdString();
        // the controls back, the panel open, the window free
        EXPECT_TRUE(p->isVisible()) << c.nom;
        EXPECT_FALSE(p->EnCours()) << c.nom;
        EXPECT_TRUE(imprimer->isVisible()) << c.nom;
        EXPECT_TRUE(annuler->isVisible()) << c.nom;
        EXPECT_FALSE(arreter->isVisible()) << c.nom;
        EXPECT_FALSE(barre->isVisible()) << c.nom;
        EXPECT_TRUE(nom->isEnabled()) << c.nom;
        EXPECT_TRUE(arbre->isEnabled()) << c.nom;
        EXPECT_TRUE(w.CanClose()) << c.nom;
        EXPECT_FALSE(w.HoteModal()->Verrouille()) << c.nom;
        // no empty band where the bar was, still in the middle
        EXPECT_EQ(p->size(), taille) << c.nom;
        EXPECT_LE((p->geometry().center() - w.HoteModal()->rect().center()).manhattanLength(), 2) << c.nom;
        // nothing left, the earlier report as it was, nothing opened
        EXPECT_TRUE(Restes(f).isEmpty()) << c.nom << ": " << Restes(f).join(' ').toStdString();
        QFile ancien(rapport);
        ASSERT_TRUE(ancien.open(QIODevice::ReadOnly));
        EXPECT_EQ(ancien.readAll(), QByteArray("an earlier report")) << c.nom;
        EXPECT_TRUE(ouverts.isEmpty()) << c.nom;
    }

    // The panel in English, to look at.
    const int langue = SystemeCourant->CurrentLanguage();
    TranslationCourante->TranslateLesMessages(2);
    TranslationCourante->TranslateLesControls(2);
    EXPECT_EQ(imprimer->text(), "Print");
    EXPECT_EQ(arreter->text(), "Stop");
    if (const QByteArray d = qgetenv("QUILMO_SHOTS"); !d.isEmpty())
        w.grab().save(QDir(QString::fromLocal8Bit(d)).filePath("panneau_imprimer_en.png"));
    TranslationCourante->TranslateLesMessages(langue);
    TranslationCourante->TranslateLesControls(langue);
    annuler->click();
    EXPECT_FALSE(p->isVisible());
}

// The report's name in the data folder made a link to the open project's file, to the settings or
// to a data sheet of the resource folder: Print refuses it in the user's words, nothing starts, and
// the file it leads to stays as it was.
TEST(RouteMain, ThePrintPanelRefusesANameThatLeadsToTheProjectTheSettingsOrADataSheet)
{
    // A resource folder of its own: a failing run writes over a copy, never over the shipped one.
    QTemporaryDir ressource;
    ASSERT_TRUE(ressource.isValid());
    ASSERT_TRUE(CopieRessource(ressource.path()));
    const QString fiche = QDir(ressource.path()).filePath("Pdf/ASPEN.pdf");
    FenetreDemarree f(ressource.path() + "/");
    ASSERT_TRUE(f.Demarre());
    TfrmPrincipale& w = *f.W;
    ChoisitLaFrance(w);
    TProjet* exemple = OuvreExemple(w);
    ASSERT_NE(exemple, nullptr);
    Dans<TImageBouton>(w, "imgPdf")->click();
    PanneauImprimer* p = PanneauImprimer::Existant();
    ASSERT_NE(p, nullptr);
    auto* imprimer = Dans<QPushButton>(*p, "btImprimerOui");
    Dans<QLineEdit>(*p, "edNomFichierPdf")->setText("Piege");
    const QString piege = f.Donnees("Piege.pdf");
    const QString projet = CheminFichierProjet(exemple);
    const QString session = f.Donnees("session.xml");
    for (const QString& fichier : {projet, session}) {
        if (!QFileInfo::exists(fichier)) {
            QFile nouveau(fichier);
            ASSERT_TRUE(nouveau.open(QIODevice::WriteOnly));
            nouveau.write("<quilmo_2/>");
        }
    }
    const struct
    {
        QString cible;
        const char* raison;
    } cas[] = {{projet, "il mène au projet"},
               {session, "il mène aux paramètres"},
               {fiche, "dans le dossier des ressources du programme"}};
    for (const auto& c : cas) {
        QFile::remove(piege);
        ASSERT_TRUE(QFile::link(c.cible, piege));
        // Leaving the project page for the panel writes the project and the list in the background:
        // the content compared is the one those writes leave.
        DataModuleQuilmo->AttendEnregistrements();
        QFile avant(c.cible);
        ASSERT_TRUE(avant.open(QIODevice::ReadOnly));
        const QByteArray contenu = avant.readAll();
        avant.close();
        f.Dlg.Efface();
        QSignalSpy fini(p, &PanneauImprimer::RapportTermine);
        imprimer->click();
        EXPECT_FALSE(p->EnCours()) << c.raison;
        ASSERT_EQ(f.Dlg.Demandes().size(), 1) << c.raison;
        EXPECT_EQ(f.Dlg.Demandes().first().type, TTypeMessage::Erreur);
        // our own words, whole: what the name leads to and why it is not written
        const QString texte = f.Dlg.Demandes().first().texte;
        EXPECT_TRUE(texte.contains(c.raison)) << texte.toStdString();
        EXPECT_TRUE(texte.contains(QDir::toNativeSeparators(piege))) << texte.toStdString();
        EXPECT_TRUE(texte.contains(QDir::toNativeSeparators(c.cible))) << texte.toStdString();
        EXPECT_TRUE(fini.isEmpty());
        EXPECT_TRUE(QFileInfo(piege).isSymLink());
        ASSERT_TRUE(avant.open(QIODevice::ReadOnly));
        EXPECT_EQ(avant.readAll(), contenu) << c.raison;
        EXPECT_TRUE(Restes(f).isEmpty());
        EXPECT_TRUE(p->isVisible());
        EXPECT_TRUE(imprimer->isVisible());
    }
    // The box in French, English and German, to look at.
    if (const QByteArray d = qgetenv("QUILMO_SHOTS"); !d.isEmpty()) {
        const int langue = SystemeCourant->CurrentLanguage();
        for (const int l : {1, 2, 3}) {
            TranslationCourante->TranslateLesMessages(l);
            f.Dlg.Efface();
            imprimer->click();
            ASSERT_EQ(f.Dlg.Demandes().size(), 1);
            const std::unique_ptr<QMessageBox> boite = BoiteMessage(f.Dlg.Demandes().first(), &w);
            boite->show();
            boite->grab().save(QDir(QString::fromLocal8Bit(d)).filePath(QStringLiteral("refus_lien_%1.png").arg(l)));
        }
        TranslationCourante->TranslateLesMessages(langue);
    }
    Dans<QPushButton>(*p, "btImprimerAnnuler")->click();
}

// The report is written where Print found its name would land. A link made at the report's name while
// the report runs, to a data sheet it merges, is replaced by the report, and the sheet stays as it
// was; a name that was a link to a place of the user's own when Print checked it still has the report
// written there, the link kept.
TEST(RouteMain, ThePrintPanelWritesWhereItCheckedTheNameLeads)
{
    QTemporaryDir ressource;
    ASSERT_TRUE(ressource.isValid());
    ASSERT_TRUE(CopieRessource(ressource.path()));
    const QString fiche = QDir(ressource.path()).filePath("Pdf/ASPFR.pdf");
    QFile f0(fiche);
    ASSERT_TRUE(f0.open(QIODevice::ReadOnly));
    const QByteArray contenuFiche = f0.readAll();
    f0.close();
    VisionneuseRemplacee visionneuse;
    ImagesRemplacees images([] { return std::make_unique<ImagesUnies>(); });
    FenetreDemarree f(ressource.path() + "/");
    ASSERT_TRUE(f.Demarre());
    TfrmPrincipale& w = *f.W;
    ChoisitLaFrance(w);
    ASSERT_NE(OuvreExemple(w), nullptr);
    QTemporaryDir ailleurs;
    ASSERT_TRUE(ailleurs.isValid());
    const QString chezLui = QDir(ailleurs.path()).filePath("rapport.pdf");

    const QString course = f.Donnees("Course.pdf");
    bool lie = false;
    ASSERT_TRUE(ImprimeDuPanneau(f, "Course", false, true, [&] { lie = QFile::link(fiche, course); }));
    ASSERT_TRUE(lie);
    EXPECT_FALSE(QFileInfo(course).isSymLink());
    EXPECT_GT(QFileInfo(course).size(), contenuFiche.size());
    ASSERT_TRUE(f0.open(QIODevice::ReadOnly));
    EXPECT_EQ(f0.readAll(), contenuFiche) << "the data sheet was written over";
    f0.close();

    const QString lien = f.Donnees("ChezLui.pdf");
    ASSERT_TRUE(QFile::link(chezLui, lien));
    ASSERT_TRUE(ImprimeDuPanneau(f, "ChezLui", false, true));
    EXPECT_TRUE(QFileInfo(lien).isSymLink());
    EXPECT_GT(QFileInfo(chezLui).size(), 0);
    ASSERT_FALSE(f.Dlg.Demandes().isEmpty());
    EXPECT_TRUE(f.Dlg.Demandes().first().texte.contains(QDir::toNativeSeparators(chezLui)))
        << f.Dlg.Demandes().first().texte.toStdString();
}
