#include "shell/VerificationAjustement.h"

#include "model/TProjet.h"
#include "model/TSession.h"
#include "shell/TexteElide.h"

#include "FenetreDemarree.h"
#include "platform/TextFile.h"
#include "translation/TranslationCsv.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFrame>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QHeaderView>
#include <QTableWidget>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QToolButton>

namespace
{

TEST(VerificationAjustement, MeasuresEachCaptionAgainstItsWidget)
{
    struct Cas
    {
        const char* nom;
        // "QLabel", "wrap" (word-wrapped label), "QPushButton", "QCheckBox", "QProgressBar", "QToolButton",
        // "QComboBox", "items" (a combo whose current item is short, the text its other item), "lecture"
        // (a read-only field)
        const char* classe;
        const char* texte;
        int largeur;
        int hauteur;
        bool deborde;
    };
    const Cas cas[] = {
        {"lbCourt", "QLabel", "Nom", 200, 30, false},
        {"lbLong", "QLabel", "Vitesse résiduelle dans la zone d'occupation", 60, 30, true},
        {"lbDeuxLignes", "QLabel", "Débit\nsoufflé", 200, 12, true},
        {"lbDeuxLignesHaut", "QLabel", "Débit\nsoufflé", 200, 60, false},
        {"lbEnroule", "wrap", "Le local est plus petit que ses marges autour de la zone d'occupation", 100, 20, true},
        {"lbEnrouleHaut", "wrap", "Le local est plus petit que ses marges autour de la zone d'occupation", 100, 300,
         false},
        {"lbMotTropLong", "wrap", "Raumluftgeschwindigkeitsmessungsergebnis", 60, 300, true},
        {"btCourt", "QPushButton", "OK", 50, 30, false},
        {"btLong", "QPushButton", "Enregistrer le projet sous un autre nom", 60, 30, true},
        {"btLarge", "QPushButton", "&Enregistrer", 200, 30, false},
        {"chkLong", "QCheckBox", "Imprimer le rapport complet", 50, 30, true},
        {"chkLarge", "QCheckBox", "Imprimer", 200, 30, false},
        {"tbLong", "QToolButton", "Calculer les jets", 30, 30, true},
        // A progress bar writes its step over itself.
        {"pbLong", "QProgressBar", "Fiches techniques des terminaux", 60, 24, true},
        {"pbLarge", "QProgressBar", "Vues 3D", 300, 24, false},
        // A combo box clips its current item.
        {"cbLong", "QComboBox", "Peinture poudre RAL au choix", 90, 24, true},
        {"cbLarge", "QComboBox", "Brut", 200, 24, false},
        // Any item may become the current one.
        {"cbAutreItem", "items", "Peinture poudre RAL au choix", 90, 24, true},
        {"cbAutreItemLarge", "items", "Peinture poudre RAL au choix", 300, 24, false},
        // A read-only field shows a text as a label does, and clips it.
        {"edLong", "lecture", "Nawiewnik szczelinowy z regulacją szczelin Fentor", 150, 24, true},
        {"edLarge", "lecture", "Fentor", 200, 24, false},
    };
    QWidget racine;
    racine.setObjectName(QStringLiteral("frmEssai"));
    racine.resize(900, 700);
    for (const Cas& c : cas) {
        const QString texte = QString::fromUtf8(c.texte);
        QWidget* w = nullptr;
        const QByteArray classe(c.classe);
        if (classe == "QLabel" || classe == "wrap") {
            auto* l = new QLabel(texte, &racine);
            l->setWordWrap(classe == "wrap");
            w = l;
        } else if (classe == "QPushButton") {
            w = new QPushButton(texte, &racine);
        } else if (classe == "QCheckBox") {
            w = new QCheckBox(texte, &racine);
        } else if (classe == "QComboBox" || classe == "items") {
            auto* c = new QComboBox(&racine);
            if (classe == "items")
                c->addItem(QStringLiteral("Brut"));
            c->addItem(texte);
            w = c;
        } else if (classe == "lecture") {
            auto* e = new QLineEdit(texte, &racine);
            e->setReadOnly(true);
            w = e;
        } else if (classe == "QProgressBar") {
            auto* p = new QProgressBar(&racine);
            p->setRange(0, 4);
            p->setValue(1);
            p->setFormat(texte);
            w = p;
        } else {
            auto* t = new QToolButton(&racine);
            t->setText(texte);
            t->setToolButtonStyle(Qt::ToolButtonTextOnly);
            w = t;
        }
        w->setObjectName(QString::fromLatin1(c.nom));
        w->setGeometry(0, 0, c.largeur, c.hauteur);
    }
    // Wide enough itself, but its panel shows only 80 pixels of it.
    auto* panneau = new QWidget(&racine);
    panneau->setGeometry(0, 400, 80, 40);
    auto* coupe = new QLabel(QStringLiteral("Débit soufflé total"), panneau);
    coupe->setObjectName(QStringLiteral("lbCoupe"));
    coupe->setGeometry(0, 0, 300, 30);
    // Never measured: hidden, a picture, an icon-only tool button.
    auto* cache = new QLabel(QStringLiteral("Un texte caché bien trop long"), &racine);
    cache->setGeometry(0, 0, 10, 10);
    auto* image = new QLabel(&racine);
    QPixmap p(400, 400);
    p.fill(Qt::red);
    image->setPixmap(p);
    image->setGeometry(0, 0, 10, 10);
    auto* icone = new QToolButton(&racine);
    icone->setText(QStringLiteral("Un texte que l'icône remplace"));
    icone->setGeometry(0, 0, 10, 10);
    // The last card of a list, cut by the list and by the bottom of the screen: the user scrolls to it.
    auto* liste = new QScrollArea(&racine);
    liste->setGeometry(400, 600, 200, 100);
    auto* contenu = new QWidget;
    contenu->resize(180, 400);
    auto* derniere = new QLabel(QStringLiteral("L=800 mm"), contenu);
    derniere->setObjectName(QStringLiteral("lbDerniereCarte"));
    derniere->setGeometry(0, 90, 180, 18);
    liste->setWidget(contenu);
    racine.show();
    cache->hide();

    QStringList attendus, trouves;
    for (const Cas& c : cas)
        if (c.deborde)
            attendus << QStringLiteral("frmEssai.%1.Text").arg(c.nom);
    attendus << QStringLiteral("frmEssai.lbCoupe.Text");
    for (const TMalAjuste& m : ControlesMalAjustes(&racine, racine.size())) {
        trouves << m.cle;
        EXPECT_TRUE(m.besoin.width() > m.place.width() || m.besoin.height() > m.place.height()) << m.Ligne(0).toStdString();
    }
    EXPECT_EQ(trouves, attendus);
}

// Grids and lists, sideways: a header section narrower than its caption, columns wider than their
// grid's view (it scrolls sideways and cuts a column at its edge), and a row of a list wider than the
// list are misfits; a grid whose columns and captions fit is not.
TEST(VerificationAjustement, GridsAndListsCutNothingSideways)
{
    QWidget racine;
    racine.setObjectName(QStringLiteral("frmEssai"));
    racine.resize(900, 500);
    auto grille = [&racine](const char* nom, const QStringList& entetes, const QList<int>& largeurs, const QRect& g) {
        auto* t = new QTableWidget(3, int(entetes.size()), &racine);
        t->setObjectName(QString::fromLatin1(nom));
        t->setHorizontalHeaderLabels(entetes);
        t->horizontalHeader()->setMinimumHeight(40);
        for (int c = 0; c < largeurs.size(); ++c)
            t->setColumnWidth(c, largeurs[c]);
        t->setGeometry(g);
        return t;
    };
    grille("sgEtroite", {QStringLiteral("Perte de charge\n(Pa)"), QStringLiteral("D")}, {40, 60}, QRect(0, 0, 300, 150));
    grille("sgLarge", {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, {150, 150, 150},
           QRect(0, 160, 300, 150));
    grille("sgJuste", {QStringLiteral("Débit\n(m³/h)"), QStringLiteral("L")}, {100, 60}, QRect(320, 0, 300, 150));
    auto* liste = new QScrollArea(&racine);
    liste->setGeometry(320, 200, 200, 80);
    auto* contenu = new QWidget;
    contenu->resize(400, 60);
    auto* rang = new QLabel(QStringLiteral("Dossier des études de ventilation du bâtiment nord"), contenu);
    rang->setObjectName(QStringLiteral("lbRang"));
    rang->setGeometry(0, 0, 380, 20);
    liste->setWidget(contenu);
    racine.show();

    QStringList trouves;
    for (const TMalAjuste& m : ControlesMalAjustes(&racine, racine.size())) {
        trouves << m.cle;
        EXPECT_TRUE(m.besoin.width() > m.place.width() || m.besoin.height() > m.place.height()) << m.Ligne(0).toStdString();
    }
    EXPECT_EQ(trouves, QStringList({QStringLiteral("frmEssai.sgEtroite.col0"), QStringLiteral("frmEssai.sgLarge.columns"),
                                    QStringLiteral("frmEssai.lbRang.Text")}));
}

TEST(VerificationAjustement, ANameCutOnPurposeFitsAndShowsWholeInItsTip)
{
    QWidget racine;
    racine.setObjectName(QStringLiteral("frmEssai"));
    racine.resize(900, 100);
    auto* nom = new QLabel(&racine);
    nom->setObjectName(QStringLiteral("lbNom"));
    nom->setGeometry(0, 0, 80, 30);
    const QString long_ = QStringLiteral("Groupe scolaire des Tilleuls, bâtiment B");
    AfficheTexteElide(nom, long_);
    racine.show();
    EXPECT_TRUE(nom->text().endsWith(QChar(0x2026))) << nom->text().toStdString();
    EXPECT_EQ(nom->toolTip(), long_);
    EXPECT_TRUE(ControlesMalAjustes(&racine).isEmpty());

    nom->resize(800, 30);
    EXPECT_EQ(nom->text(), long_);
    EXPECT_TRUE(nom->toolTip().isEmpty());

    // Any other text put there later is measured as usual.
    nom->resize(80, 30);
    nom->setText(long_);
    ASSERT_EQ(ControlesMalAjustes(&racine).size(), 1);
}

// A text cut to its label is admitted only as a name cut after a word, whole in its tool tip; a
// cut value (a digit or a unit), a cut without that tip, or a name cut inside a word is a misfit.
TEST(VerificationAjustement, ACutTextIsAMisfitUnlessANameCutAfterAWordWithItsTip)
{
    const QString p = QStringLiteral("\u2026");
    struct Cas
    {
        const char* vu;      // as shown, "…" standing for the ellipsis
        const char* complet; // the whole text; empty: unknown
        const char* bulle;   // tool tip
        bool nom;
        TJugementCoupe attendu;
    };
    const Cas cas[] = {
        {"Perte de charge=12 Pa", "", "", false, TJugementCoupe::PasCoupe},
        {"Exemple - Groupe scolaire", "Exemple - Groupe scolaire", "", true, TJugementCoupe::PasCoupe},
        {"Perte de ch…", "", "", false, TJugementCoupe::SansInfobulle},
        {"Perte de ch…", "Perte de charge=12 Pa", "", false, TJugementCoupe::SansInfobulle},
        {"Perte de ch…", "Perte de charge=12 Pa", "Perte de charge=12 Pa", false, TJugementCoupe::Valeur},
        {"Lt (W/S)=2,35/2,…", "", "Lt (W/S)=2,35/2,40 m", false, TJugementCoupe::Valeur},
        {"Débit (m…", "Débit (m³/h)", "Débit (m³/h)", false, TJugementCoupe::Valeur},
        {"Sélectionnez…", "Sélectionnez toutes les unités", "Sélectionnez toutes les unités", false,
         TJugementCoupe::Admise},
        {"Exemple - Gr", "Exemple - Groupe scolaire", "Exemple - Groupe scolaire", true, TJugementCoupe::MotCoupe},
        {"Exemple - Gr…", "Exemple - Groupe scolaire", "Exemple - Groupe scolaire", true, TJugementCoupe::MotCoupe},
        {"Exemple - Groupe…", "Exemple - Groupe scolaire", "", true, TJugementCoupe::SansInfobulle},
        {"Exemple - Groupe…", "Exemple - Groupe scolaire", "Exemple - Groupe scolaire", true, TJugementCoupe::Admise},
        {"Salle…", "Salle 102, 2e étage", "Salle 102, 2e étage", true, TJugementCoupe::Admise},
        {"Vierwege-…", "Vierwege-Deckenluftdurchlass", "Vierwege-Deckenluftdurchlass", true, TJugementCoupe::Admise},
        {"Vierwege-Decke…", "Vierwege-Deckenluftdurchlass", "Vierwege-Deckenluftdurchlass", true,
         TJugementCoupe::MotCoupe},
        // The generic part cut around the product's own name.
        {"Diffuseur plafonnier… Quadra", "Diffuseur plafonnier 4 voies Quadra", "Diffuseur plafonnier 4 voies Quadra",
         true, TJugementCoupe::Admise},
        {"… Quadra", "Diffuseur plafonnier 4 voies Quadra", "Diffuseur plafonnier 4 voies Quadra", true,
         TJugementCoupe::Admise},
        {"Grille… Lumen…", "Grille murale Lumen double", "Grille murale Lumen double", true, TJugementCoupe::Admise},
        {"Diffuseur plafon… Quadra", "Diffuseur plafonnier 4 voies Quadra", "Diffuseur plafonnier 4 voies Quadra",
         true, TJugementCoupe::MotCoupe},
        {"Diffuseur… Quad", "Diffuseur plafonnier 4 voies Quadra", "Diffuseur plafonnier 4 voies Quadra", true,
         TJugementCoupe::MotCoupe},
        {"Quadra… Diffuseur", "Diffuseur plafonnier 4 voies Quadra", "Diffuseur plafonnier 4 voies Quadra", true,
         TJugementCoupe::MotCoupe}, // out of order
        {"…", "Diffuseur Quadra", "Diffuseur Quadra", true, TJugementCoupe::MotCoupe},
        // A title naming something keeps its closing quote after the cut (no-break spaces inside
        // French quotes).
        {"Supprimer «\u00a0Exemple - Groupe…\u00a0»", "Supprimer «\u00a0Exemple - Groupe scolaire\u00a0»",
         "Supprimer «\u00a0Exemple - Groupe scolaire\u00a0»", true, TJugementCoupe::Admise},
        {"Delete \"Exemple - Groupe…\"", "Delete \"Exemple - Groupe scolaire\"", "Delete \"Exemple - Groupe scolaire\"",
         true, TJugementCoupe::Admise},
        {"Delete \"Exemple - Gr…\"", "Delete \"Exemple - Groupe scolaire\"", "Delete \"Exemple - Groupe scolaire\"",
         true, TJugementCoupe::MotCoupe},
        // Ideographs: a line may break between any two, so each ends a word.
        {"Delete \"北京国际…\"", "Delete \"北京国际机场\"", "Delete \"北京国际机场\"", true, TJugementCoupe::Admise},
        {"…国际机场", "北京国际机场", "北京国际机场", true, TJugementCoupe::Admise},
    };
    for (const Cas& c : cas) {
        const QString vu = QString::fromUtf8(c.vu);
        EXPECT_EQ(JugeCoupe(vu, QString::fromUtf8(c.complet), QString::fromUtf8(c.bulle), c.nom), c.attendu)
            << c.vu << " | " << c.complet;
    }
    // Digits and units, a unit only where no letter touches it.
    for (const char* valeur : {"12", "m³/h", "Débit (l/s)", "Lw=- dB(A)", "19,00°C", "50 %", "Pa"})
        EXPECT_TRUE(ContientValeur(QString::fromUtf8(valeur))) << valeur;
    for (const char* texte : {"Paris", "Pose : plafond", "Sélectionner toutes les unités", "Mmmh"})
        EXPECT_FALSE(ContientValeur(QString::fromUtf8(texte))) << texte;

    // On labels: the texts a page cut itself are found; a name cut by AfficheTexteElide is not.
    QWidget racine;
    racine.setObjectName(QStringLiteral("frmEssai"));
    racine.resize(900, 200);
    auto* pdc = new QLabel(QStringLiteral("Perte de ch") + p, &racine);
    pdc->setObjectName(QStringLiteral("lbInfoPdc00"));
    pdc->setGeometry(0, 0, 200, 20);
    auto* nom = new QLabel(&racine);
    nom->setObjectName(QStringLiteral("lbNomProjet"));
    nom->setGeometry(0, 40, 90, 20);
    AfficheTexteElide(nom, QStringLiteral("Exemple - Groupe scolaire des Tilleuls, extension 2027"));
    racine.show();
    ASSERT_TRUE(nom->text().endsWith(p)) << nom->text().toStdString();
    QStringList cles;
    for (const TMalAjuste& m : ControlesMalAjustes(&racine, racine.size())) {
        cles << m.cle;
        EXPECT_GT(m.besoin.width(), m.place.width()) << m.Ligne(0).toStdString();
    }
    EXPECT_EQ(cles, QStringList{QStringLiteral("frmEssai.lbInfoPdc00.Text")});
}

// A name cut on purpose fits only where its tool tip shows: the mouse must find the label (a frame
// transparent to the mouse, or a widget laid over the label, hides it), or a parent with the whole
// text as its own tip. A card of a list scrolled out of view counts as once scrolled to it.
TEST(VerificationAjustement, ACutNameFitsOnlyWhereTheMouseReachesItsTip)
{
    const QString nom = QStringLiteral("Diffuseur à fentes réglables Fentor");
    struct Cas
    {
        const char* nom;
        bool transparent; // its frame lets the mouse through to the card
        bool couvert;     // a sibling lies over the label
        bool bulleCarte;  // the card under the frame gives the whole name
        bool attendu;     // a misfit
    };
    const Cas cas[] = {
        {"lbLibre", false, false, false, false},
        {"lbTransparent", true, false, false, true},
        {"lbCouvert", false, true, false, true},
        {"lbCarteBulle", true, false, true, false},
    };
    QWidget racine;
    racine.setObjectName(QStringLiteral("frmEssai"));
    racine.resize(900, 400);
    int y = 0;
    for (const Cas& c : cas) {
        auto* carte = new QWidget(&racine);
        carte->setGeometry(0, y, 300, 40);
        y += 50;
        if (c.bulleCarte)
            carte->setToolTip(nom);
        auto* cadre = new QFrame(carte);
        cadre->setGeometry(carte->rect());
        cadre->setAttribute(Qt::WA_TransparentForMouseEvents, c.transparent);
        auto* l = new QLabel(cadre);
        l->setObjectName(QString::fromLatin1(c.nom));
        l->setGeometry(5, 5, 110, 20);
        AfficheTexteElide(l, nom, QStringLiteral("Fentor"));
        if (c.couvert)
            (new QWidget(cadre))->setGeometry(0, 0, 200, 40);
    }
    // In a list, far below what it shows.
    auto* liste = new QScrollArea(&racine);
    liste->setGeometry(400, 0, 200, 100);
    auto* contenu = new QWidget;
    contenu->resize(180, 800);
    auto* bas = new QLabel(contenu);
    bas->setObjectName(QStringLiteral("lbBasDeListe"));
    bas->setGeometry(0, 700, 110, 20);
    AfficheTexteElide(bas, nom, QStringLiteral("Fentor"));
    liste->setWidget(contenu);
    // A read-only field cut on purpose, and one whose tip only a widget over it would give.
    auto* champ = new QLineEdit(&racine);
    champ->setObjectName(QStringLiteral("edNom"));
    champ->setReadOnly(true);
    champ->setGeometry(0, 300, 130, 24);
    AfficheTexteElide(champ, nom, QStringLiteral("Fentor"));
    auto* champCouvert = new QLineEdit(&racine);
    champCouvert->setObjectName(QStringLiteral("edNomCouvert"));
    champCouvert->setReadOnly(true);
    champCouvert->setGeometry(200, 300, 130, 24);
    AfficheTexteElide(champCouvert, nom, QStringLiteral("Fentor"));
    (new QWidget(&racine))->setGeometry(200, 290, 140, 40);
    racine.show();
    for (QWidget* w : racine.findChildren<QWidget*>()) {
        if (!w->objectName().startsWith(QLatin1String("lb")) && !w->objectName().startsWith(QLatin1String("ed")))
            continue;
        ASSERT_FALSE(w->toolTip().isEmpty()) << "cut: " << w->objectName().toStdString();
    }

    QStringList attendus, trouves;
    for (const Cas& c : cas)
        if (c.attendu)
            attendus << QStringLiteral("frmEssai.%1.Text").arg(c.nom);
    attendus << QStringLiteral("frmEssai.edNomCouvert.Text");
    for (const TMalAjuste& m : ControlesMalAjustes(&racine, racine.size()))
        trouves << m.cle;
    trouves.sort();
    attendus.sort();
    EXPECT_EQ(trouves, attendus);
}

// The project's name over the tree, in a panel of fixed width: a long name is cut on purpose.
TEST(VerificationAjustement, TheProjectTitleOverTheTreeNeverOverflows)
{
    FenetreDemarree f;
    ASSERT_TRUE(f.Demarre());
    auto* projet = new TProjet(SessionCourante);
    const QString nom = QStringLiteral("Exemple - Groupe scolaire des Tilleuls, extension 2027");
    projet->SetNomProjet(nom);
    SessionCourante->ListeProjets().Add(projet);
    ProjetCourant = projet;
    f.W->AfficheProjetDansTree(projet);
    f.W->AfficheForm(2, false);
    QTest::qWait(50);
    auto* titre = f.W->findChild<QLabel*>(QStringLiteral("lbTitre"));
    ASSERT_NE(titre, nullptr);
    ASSERT_TRUE(titre->isVisible());
    EXPECT_EQ(titre->toolTip(), nom);
    for (const TMalAjuste& m : ControlesMalAjustes(f.W.get()))
        EXPECT_NE(m.cle, QStringLiteral("frmPrincipale.lbTitre.Text")) << m.Ligne(2).toStdString();
    f.W->AfficheForm(1, false);
}

// The whole walk, on a copy of the demo resource folder whose tables give texts of each state the
// walk reaches a text far too long in Polish only: the walk finds them there and not in French.
TEST(VerificationAjustement, WalksThePagesInTheLanguageAsked)
{
    QTemporaryDir copie;
    const QString source = QStringLiteral(QUILMO_SOURCE_DIR "Ressource");
    QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString cible = copie.path() + f.mid(source.size());
        QDir().mkpath(QFileInfo(cible).path());
        ASSERT_TRUE(QFile::copy(f, cible)) << f.toStdString();
    }
    // Labels of the home page (with its mode buttons and at a first start, with the country chooser),
    // of a page with the example room, of the print panel idle and printing, of the tree's action
    // menu and of a panel it opens, of the placement page with a terminal selected, of the no-go
    // page with a zone selected, of the room page with its cards, of the mail panel and of the
    // download panel; and the message boxes: the print's failure and success, the update question
    // and the quit question, and the download's failure.
    struct Marque
    {
        QString cle;
        const char* page;
    };
    const QList<Marque> marques = {{"frmNouveauOuvrir.lbButton1.Text", "page 1;"},
                                   {"frmNouveauOuvrir.lbChooseCountry.Text", "page 1;"},
                                   {"frmLocal.lbNomLocal.Text", "page 7;"},
                                   {"frmPrincipale.lbTitreImprimer.Text", "page 2;"},
                                   {"frmPrincipale.btArreterImpression.Text", "page 2;"},
                                   {"frmPrincipale.lbDeplacerLocal.Text", "page 14;"},
                                   {"frmPrincipale.lbRenommerTitre.Text", "page 13;"},
                                   {"frmSaisieInterdits.lbTitreReperage.Text", "page 16;"},
                                   // the room page with the cards of the room its tree node opens
                                   {"frmGestionLocal.lbSelectionnerTous.Text", "page 14;"},
                                   // the mail panel, and the download panel once the installer came
                                   {"frmPrincipale.lbPartagerParMailTitre.Text", "page 2;"},
                                   {"frmDownload.lbTermine.Text", "page 2;"}};
    // The box's line, whatever its key; the caption of sizes over the selected terminal.
    const QList<Marque> messages = {{"lb_fichierencoursdutilisation", "page 2;"},
                                    {"lb_voulezvousvraimentquitter", "page 1;"},
                                    {"lb_Dimensions", "page 8;frmSaisieTerminaux.lbDimensions.Text;"},
                                    // a report written whole without its pictures, the update question, a
                                    // download that failed
                                    {"lb_rapportecrit", "page 2;"},
                                    {"lb_rapportsansimages3d", "page 2;"},
                                    {"lb_nouvelleversion", "page 2;"},
                                    {"lb_telechargementechoue", "page 2;frmDownload.lbStatus.Text;"}};
    const QString trop = QString(300, u'W');
    // Each message its own letter: its line is told from the others by the text alone.
    auto tropMessage = [](int i) { return QString(300, QChar(u'M' + i)); };
    auto marque = [&](const QString& fichier, const QList<Marque>& liste, int colonnePl, bool unParTexte) {
        QFile lu(fichier);
        ASSERT_TRUE(lu.open(QIODevice::ReadOnly));
        QList<QStringList> lignes = ParseTranslationCsv(DecodeText(lu.readAll(), TextEncoding::Utf8));
        lu.close();
        int marquees = 0;
        for (QStringList& l : lignes)
            for (int i = 0; i < liste.size(); ++i)
                if (l.size() > colonnePl && l[0] == liste[i].cle) {
                    ASSERT_FALSE(l[1].isEmpty()) << liste[i].cle.toStdString();
                    l[colonnePl] = unParTexte ? tropMessage(i) : trop;
                    ++marquees;
                }
        ASSERT_EQ(marquees, liste.size()) << "a text is missing from " << fichier.toStdString();
        QFile ecrit(fichier);
        ASSERT_TRUE(ecrit.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ecrit.write(FormatTranslationCsv(lignes));
    };
    // Controls: key, design text, then the languages; messages: key, then the languages.
    marque(copie.path() + QStringLiteral("/Traduction/Controls.csv"), marques, 2 + 13, false);
    marque(copie.path() + QStringLiteral("/Traduction/Messages.csv"), messages, 1 + 13, true);
    if (HasFatalFailure())
        return;

    TempHome maison;
    ScopedEnv ressource("QUILMO3D_RESSOURCE", (copie.path() + u'/').toUtf8());
    const QString exemple = QStringLiteral(QUILMO_SOURCE_DIR "examples/projet_exemple.qm3d");
    QStringList misfits;
    QString erreur;
    ASSERT_TRUE(VerifieAjustement(14, exemple, misfits, erreur)) << erreur.toStdString();
    for (const Marque& m : marques) {
        const QStringList polonais = misfits.filter(QStringLiteral(";") + m.cle + u';');
        EXPECT_EQ(polonais.size(), 1) << m.cle.toStdString();
        if (polonais.size() != 1)
            continue;
        EXPECT_TRUE(polonais.first().startsWith(QLatin1String(m.page))) << polonais.first().toStdString();
        EXPECT_TRUE(polonais.first().endsWith(trop));
    }
    for (int i = 0; i < messages.size(); ++i)
        EXPECT_FALSE(misfits
                         .filter(QRegularExpression(u'^' + QRegularExpression::escape(QLatin1String(messages[i].page)) +
                                                    QStringLiteral(".*") + tropMessage(i)))
                         .isEmpty())
            << messages[i].cle.toStdString();
    ASSERT_TRUE(VerifieAjustement(1, QString(), misfits, erreur)) << erreur.toStdString();
    for (const Marque& m : marques)
        EXPECT_TRUE(misfits.filter(QStringLiteral(";") + m.cle + u';').isEmpty()) << m.cle.toStdString();
    for (const QString& m : misfits) {
        EXPECT_FALSE(m.contains(trop)) << m.toStdString();
        for (int i = 0; i < messages.size(); ++i)
            EXPECT_FALSE(m.contains(tropMessage(i))) << m.toStdString();
    }

    // A project that does not import stops the walk with the reason.
    EXPECT_FALSE(VerifieAjustement(1, copie.path() + QStringLiteral("/absent.qm3d"), misfits, erreur));
    EXPECT_TRUE(erreur.contains(QStringLiteral("absent.qm3d"))) << erreur.toStdString();
}

TEST(VerificationAjustement, CommandLineWritesTheListOrSaysWhy)
{
    QTemporaryDir sortie;
    TempHome maison;
    const QString programme = QStringLiteral(QUILMO_BINARY_DIR "quilmo3d");
    QProcess p;
    p.start(programme, {QStringLiteral("--verifie-ajustement"), sortie.path(), QStringLiteral("xx")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(p.readAllStandardError().contains("unknown language xx"));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUILMO3D_RESSOURCE"), QStringLiteral(QUILMO_SOURCE_DIR "Ressource/"));
    p.setProcessEnvironment(env);
    p.start(programme, {QStringLiteral("--verifie-ajustement"), sortie.path(), QStringLiteral("en"),
                        QStringLiteral(QUILMO_SOURCE_DIR "examples/projet_exemple.qm3d")});
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(QFileInfo::exists(sortie.path() + QStringLiteral("/misfits-EN.txt")));
}

} // namespace
