// The form-text translation on real widgets: which property each key names, and that what the
// user typed into a field survives a change of language.
#include "shell/NumberEdit.h"
#include "translation/TTranslation.h"
#include "translation/TraductionQt.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>

namespace
{

struct Page
{
    QWidget fiche;
    QLabel* lbLongueur;
    QLineEdit* edNomLocal;
    QTextEdit* edCommentaires;
    QPlainTextEdit* edNotes;
    QSpinBox* edNombre;
    QDoubleSpinBox* edHauteur;
    QPushButton* btValider;
    QCheckBox* checkOption;

    Page()
    {
        fiche.setObjectName("frmLocal");
        auto* lyParent = new QWidget(&fiche);
        lyParent->setObjectName("lyParent");
        auto* layout = new QVBoxLayout(lyParent);
        lbLongueur = new QLabel("Longueur", lyParent);
        lbLongueur->setObjectName("lbLongueur");
        lbLongueur->setToolTip("Longueur du local");
        edNomLocal = new QLineEdit(lyParent);
        edNomLocal->setObjectName("edNomLocal");
        edNomLocal->setText("Bureau 1");
        edNomLocal->setPlaceholderText("Nom du local");
        edNomLocal->setToolTip("Saisir le nom");
        edCommentaires = new QTextEdit(lyParent);
        edCommentaires->setObjectName("edCommentaires");
        edCommentaires->setPlaceholderText("Commentaires");
        edNotes = new QPlainTextEdit(lyParent);
        edNotes->setObjectName("edNotes");
        edNotes->setPlaceholderText("Notes");
        edNombre = new QSpinBox(lyParent);
        edNombre->setObjectName("edNombre");
        edHauteur = new QDoubleSpinBox(lyParent);
        edHauteur->setObjectName("edHauteur");
        edHauteur->setToolTip("Hauteur");
        btValider = new QPushButton("Valider", lyParent);
        btValider->setObjectName("btValider");
        checkOption = new QCheckBox("Option", lyParent);
        checkOption->setObjectName("checkOption");
        for (QWidget* w : std::initializer_list<QWidget*>{lbLongueur, edNomLocal, edCommentaires, edNotes, edNombre,
                                                         edHauteur, btValider, checkOption})
            layout->addWidget(w);
    }
};

// English texts for every key of the page, derived from the key itself so that any key that is
// harvested gets a visible translation.
void TraduitTout(TTranslation& t)
{
    for (TTranslationLigne* l : t.Controls)
        l->tabtexte[LangueAnglais] = "EN " + l->id;
}

TEST(TranslationWidgets, TypedTextIsNeitherHarvestedNorOverwritten)
{
    Page p;
    TTranslation t;
    t.SetFichesApplication([&] { return QList<QObject*>{&p.fiche}; });
    t.GetTextesDesFiches();
    t.SynchroniseControls();

    QStringList cles;
    for (const TTranslationLigne* l : t.Controls)
        cles << l->id;
    // Fields the user types into give no "Text" key; their prompt and tool tip do.
    for (const char* absente : {"frmLocal.edNomLocal.Text", "frmLocal.edCommentaires.Text", "frmLocal.edNotes.Text",
                                "frmLocal.edNombre.Text", "frmLocal.edHauteur.Text"})
        EXPECT_FALSE(cles.contains(absente)) << absente;
    for (const char* presente :
         {"frmLocal.lbLongueur.Text", "frmLocal.lbLongueur.Hint", "frmLocal.edNomLocal.TextPrompt",
          "frmLocal.edNomLocal.Hint", "frmLocal.edCommentaires.TextPrompt", "frmLocal.edNotes.TextPrompt",
          "frmLocal.edHauteur.Hint", "frmLocal.btValider.Text", "frmLocal.checkOption.Text", "frmLocal.lyParent.Hint"})
        EXPECT_TRUE(cles.contains(presente)) << presente;
    // Qt's own inner editor of a spin box is no component of the form.
    for (const QString& cle : cles)
        EXPECT_FALSE(cle.contains(".qt_")) << cle.toStdString();

    TraduitTout(t);
    p.edNomLocal->setText("Salle 12 (saisie)");
    p.edCommentaires->setPlainText("Remarque saisie");
    p.edNombre->setValue(7);
    t.TranslateLesControls(LangueAnglais);

    EXPECT_EQ(p.lbLongueur->text(), "EN frmLocal.lbLongueur.Text");
    EXPECT_EQ(p.lbLongueur->toolTip(), "EN frmLocal.lbLongueur.Hint");
    EXPECT_EQ(p.btValider->text(), "EN frmLocal.btValider.Text");
    EXPECT_EQ(p.checkOption->text(), "EN frmLocal.checkOption.Text");
    EXPECT_EQ(p.edNomLocal->placeholderText(), "EN frmLocal.edNomLocal.TextPrompt");
    EXPECT_EQ(p.edNomLocal->toolTip(), "EN frmLocal.edNomLocal.Hint");
    EXPECT_EQ(p.edCommentaires->placeholderText(), "EN frmLocal.edCommentaires.TextPrompt");
    EXPECT_EQ(p.edNotes->placeholderText(), "EN frmLocal.edNotes.TextPrompt");
    EXPECT_EQ(p.edHauteur->toolTip(), "EN frmLocal.edHauteur.Hint");
    // What the user typed stays.
    EXPECT_EQ(p.edNomLocal->text(), "Salle 12 (saisie)");
    EXPECT_EQ(p.edCommentaires->toPlainText(), "Remarque saisie");
    EXPECT_EQ(p.edNombre->value(), 7);
}

TEST(TranslationWidgets, PropertiesOfRealWidgets)
{
    Page p;
    struct Cas
    {
        QObject* objet;
        const char* nom;
        const char* attendu;
    };
    const Cas cas[] = {
        {p.lbLongueur, "Text", "text"},
        {p.lbLongueur, "TextPrompt", nullptr},
        {p.lbLongueur, "Hint", "toolTip"},
        {p.edNomLocal, "Text", nullptr},
        {p.edNomLocal, "TextPrompt", "placeholderText"},
        {p.edNombre, "Text", nullptr},
        {p.btValider, "Text", "text"},
        {p.btValider, "Caption", nullptr},
    };
    for (const auto& c : cas) {
        const char* r = GetInfoProprieteComposant(c.objet, c.nom);
        if (c.attendu)
            EXPECT_STREQ(r, c.attendu) << c.objet->objectName().toStdString() << "." << c.nom;
        else
            EXPECT_EQ(r, nullptr) << c.objet->objectName().toStdString() << "." << c.nom;
    }
}

// A label that shows a picture has an empty text; applying that empty text again must not wipe
// the picture.
TEST(TranslationWidgets, PictureOfALabelSurvivesTheTranslation)
{
    QWidget fiche;
    fiche.setObjectName("frmProjet");
    auto* imgVisuel = new QLabel(&fiche);
    imgVisuel->setObjectName("imgVisuel");
    QPixmap image(8, 4);
    image.fill(Qt::red);
    imgVisuel->setPixmap(image);
    auto* lbTitre = new QLabel("Projet", &fiche);
    lbTitre->setObjectName("lbTitre");

    TTranslation t;
    t.SetFichesApplication([&] { return QList<QObject*>{&fiche}; });
    t.GetTextesDesFiches();
    t.SynchroniseControls();
    TraduitTout(t);
    for (int langue : {LangueAnglais, 1, 3}) {
        t.TranslateLesControls(langue);
        EXPECT_EQ(imgVisuel->pixmap().size(), QSize(8, 4)) << langue;
    }
    EXPECT_EQ(lbTitre->text(), "EN frmProjet.lbTitre.Text");
}

// A property the widget only reports (a progress bar's text) is no text of the form.
TEST(TranslationWidgets, ReadOnlyTextIsNoKey)
{
    QWidget fiche;
    fiche.setObjectName("frmChargement");
    auto* pbChargement = new QProgressBar(&fiche);
    pbChargement->setObjectName("pbChargement");
    pbChargement->setToolTip("Chargement");
    EXPECT_EQ(GetInfoProprieteComposant(pbChargement, "Text"), nullptr);
    EXPECT_STREQ(GetInfoProprieteComposant(pbChargement, "Hint"), "toolTip");

    TTranslation t;
    t.SetFichesApplication([&] { return QList<QObject*>{&fiche}; });
    t.GetTextesDesFiches();
    QStringList cles;
    for (const TTranslationLigne* l : t.Controls)
        cles << l->id;
    EXPECT_EQ(cles, QStringList{"frmChargement.pbChargement.Hint"});
}

// The main window shows a page by taking the page's root into its page area. The page's texts keep
// their own keys there and follow every change of language, wherever the root sits.
TEST(TranslationWidgets, PageShownInTheMainWindowIsTranslatedAgain)
{
    QWidget principale;
    principale.setObjectName("frmPrincipale");
    auto* lyPage = new QWidget(&principale);
    lyPage->setObjectName("lyPage");
    auto* lbAccueil = new QLabel("Accueil", lyPage);
    lbAccueil->setObjectName("lbAccueil");
    Page p;
    QWidget* lyParent = p.fiche.findChild<QWidget*>("lyParent");
    ASSERT_NE(lyParent, nullptr);

    TTranslation t;
    t.SetFichesApplication([&] { return QList<QObject*>{&principale, &p.fiche}; });
    t.GetTextesDesFiches();
    t.SynchroniseControls();
    for (TTranslationLigne* l : t.Controls) {
        l->tabtexte[LangueAnglais] = "EN " + l->id;
        l->tabtexte[3] = "DE " + l->id;
    }
    t.TranslateLesControls(LangueAnglais);
    ASSERT_EQ(p.lbLongueur->text(), "EN frmLocal.lbLongueur.Text");

    // The page is shown: its root now lies in the main window.
    lyParent->setParent(lyPage);
    t.TranslateLesControls(3);
    EXPECT_EQ(p.lbLongueur->text(), "DE frmLocal.lbLongueur.Text");
    EXPECT_EQ(p.btValider->text(), "DE frmLocal.btValider.Text");
    EXPECT_EQ(p.edNomLocal->placeholderText(), "DE frmLocal.edNomLocal.TextPrompt");
    EXPECT_EQ(lbAccueil->text(), "DE frmPrincipale.lbAccueil.Text");

    // Harvested there, the page's texts still have the page's keys.
    TTranslation relu;
    relu.SetFichesApplication([&] { return QList<QObject*>{&principale, &p.fiche}; });
    relu.GetTextesDesFiches();
    QStringList cles;
    for (const TTranslationLigne* l : relu.Controls)
        cles << l->id;
    EXPECT_TRUE(cles.contains("frmLocal.lbLongueur.Text"));
    EXPECT_TRUE(cles.contains("frmPrincipale.lbAccueil.Text"));
    for (const QString& cle : cles) {
        if (cle.startsWith("frmPrincipale.")) {
            EXPECT_TRUE(cle.startsWith("frmPrincipale.lyPage.") || cle.startsWith("frmPrincipale.lbAccueil."))
                << cle.toStdString();
        }
    }

    // Given back to its page, it still follows the language.
    lyParent->setParent(&p.fiche);
    t.TranslateLesControls(LangueAnglais);
    EXPECT_EQ(p.lbLongueur->text(), "EN frmLocal.lbLongueur.Text");
}

// Qt's own texts (standard buttons, "Show Details...") follow the language, Canadian and Belgian
// French included; a language Qt has no file for leaves Qt's English.
TEST(TraductionQt, StandardButtonsSpeakTheLanguage)
{
    const QString dossier = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFileInfo::exists(dossier + QStringLiteral("/qtbase_fr.qm")))
        GTEST_SKIP() << "Qt's French translation qtbase_fr.qm is not installed in " << dossier.toStdString()
                     << " (Debian package qt6-translations-l10n, scripts/install-deps.sh)";
    const struct
    {
        int langue;
        bool charge;
        const char* annuler;
        const char* details;
    } cas[] = {
        {1, true, "Annuler", "Montrer les détails..."},
        {2, true, "Cancel", "Show Details..."},
        {7, true, "Annuler", "Montrer les détails..."}, // Canadian French, not Catalan
        {2, true, "Cancel", "Show Details..."},
        {8, true, "Annuler", "Montrer les détails..."}, // Belgian French
        {11, false, "Cancel", "Show Details..."},       // Norwegian Bokmål: no Qt file for it
        {1, true, "Annuler", "Montrer les détails..."},
        {99, false, "Cancel", "Show Details..."}, // damaged settings
    };
    for (const auto& c : cas) {
        EXPECT_EQ(ChargeTraductionQt(c.langue), c.charge) << c.langue;
        QDialogButtonBox boutons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        EXPECT_EQ(boutons.button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8(c.annuler)) << c.langue;
        QMessageBox boite;
        boite.setDetailedText(QStringLiteral("détail"));
        QStringList textes;
        for (QAbstractButton* b : boite.buttons())
            textes << b->text();
        EXPECT_TRUE(textes.contains(QString::fromUtf8(c.details))) << c.langue << " " << textes.join('|').toStdString();
    }
    ChargeTraductionQt(LangueAnglais);
}

} // namespace

// A number field's tooltip tells its own state ("whole number", or why it refused the text): the
// tables neither harvest it nor put an old state's text over it on a change of language.
TEST(TranslationWidgets, NumberFieldTooltipIsItsOwn)
{
    QWidget fiche;
    fiche.setObjectName("frmSelectionEtendue");
    auto* edLignes = new NumberEdit(&fiche, NumberRule{true, NumberBound::NonNegative, 0});
    edLignes->setObjectName("edLignesPlafond");
    const QString propre = edLignes->toolTip();
    ASSERT_FALSE(propre.isEmpty());
    auto* lbLignes = new QLabel("Lignes", &fiche);
    lbLignes->setObjectName("lbLignes");
    lbLignes->setToolTip("Rangées");

    TTranslation t;
    t.SetFichesApplication([&] { return QList<QObject*>{&fiche}; });
    t.GetTextesDesFiches();
    QStringList cles;
    for (const TTranslationLigne* l : t.Controls)
        cles << l->id;
    EXPECT_FALSE(cles.contains("frmSelectionEtendue.edLignesPlafond.Hint")) << cles.join(' ').toStdString();
    EXPECT_TRUE(cles.contains("frmSelectionEtendue.lbLignes.Hint"));

    // A table that still carries a row for it (an older harvest) leaves it alone.
    auto ancienne = std::make_unique<TTranslationLigne>();
    ancienne->id = "frmSelectionEtendue.edLignesPlafond.Hint";
    ancienne->textefiche = "Not a number: the previous value is kept.";
    t.Controls.Add(std::move(ancienne));
    TraduitTout(t);
    t.TranslateLesControls(LangueAnglais);
    EXPECT_EQ(edLignes->toolTip(), propre);
    EXPECT_EQ(lbLignes->toolTip(), "EN frmSelectionEtendue.lbLignes.Hint");
}
