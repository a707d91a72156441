/*
 * Builds the main window, creates the program's global objects at its first show and frees them at
 * its end, and routes the user from page to page. Pages are kept by number in FPages; showing one
 * moves its content widget into FlyForms, and ReleaseParents gives it back before another is shown
 * or a page is deleted. AfficheForm is the centre: it settles pending room dimensions, saves, sets
 * the header from the page table, then starts the new page. FPageEnCours and FPagesPrecedentes
 * hold the place and the way back. FCanClose, set by the start-up and the download, tells
 * closeEvent whether closing is allowed.
 */
#include "shell/TfrmPrincipale.h"

#include "shell/TexteElide.h"

#include "catalogue/TBaseTech.h"
#include "catalogue/u_nextPage.h"
#include "catalogue/u_selectionSimple.h"
#include "model/EchecEnregistrement.h"
#include "model/MessagesTraduits.h"
#include "model/TBatiment.h"
#include "model/TDataModuleQuilmo.h"
#include "model/TInterdit.h"
#include "model/TLignesKmat.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSelection.h"
#include "model/TSession.h"
#include "model/TSysteme.h"
#include "model/TUnite.h"
#include "model/VerificationMaj.h"
#include "model/u_global.h"
#include "shell/Configuration.h"
#include "shell/CouleursQuilmo.h"
#include "shell/Dialogues.h"
#include "shell/RegistrePages.h"
#include "shell/THoteModal.h"
#include "shell/TImageBouton.h"
#include "shell/TPageBase.h"
#include "shell/TablePages.h"
#include "shell/TVerificationMaj.h"
#include "shell/TfrmChargement.h"
#include "shell/TfrmDownload.h"
#include "shell/TfrmChangements.h"
#include "shell/TfrmAide.h"
#include "platform/DesktopOpen.h"
#include "platform/FileRoutines.h"
#include "platform/NumberFormat.h"
#include "translation/LocaleOrvan.h"
#include "translation/TTranslation.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

TfrmPrincipale* frmPrincipale = nullptr;
QElapsedTimer DemarrageProcessus;

namespace
{
constexpr int kHauteurEntete = 64;
constexpr int kTailleBouton = 30;

// Clicks on a label (the tree panel's title) and on the logo.
class TLabelCliquable : public QLabel
{
public:
    using QLabel::QLabel;
    // Both handlers are empty until set, so they are tested before each call. A double click also
    // brings two releases, so a label with both set would get clic twice as well.
    std::function<void()> clic;
    std::function<void()> doubleClic;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        QLabel::mouseReleaseEvent(e);
        if (clic)
            clic();
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        QLabel::mouseDoubleClickEvent(e);
        if (doubleClic)
            doubleClic();
    }
};
} // namespace

TfrmPrincipale::TfrmPrincipale(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmPrincipale"));
    // This build is the client version: the catalogue offers only what is sold to clients.
    ModeExecution = 2;
    Erreur.clear();
    setWindowTitle(Caption());
    setWindowIcon(QIcon(Pictogramme(TPictogramme::Logo, 64, CouleursQuilmo::Accent, 1.0)));
    resize(1280, 800);
    ConstruitFenetre();
    // The loading page exists before the first show, as the other start-up windows do.
    FfrmChargement = new TfrmChargement(this);
    // Page 0 is in the map but not in FOrdreCreation. That is why CreePages skips it,
    // FichesATraduire adds it by name and the destructor deletes it apart from the others.
    FPages[0] = FfrmChargement;
    RouteurCourant = this;
    FenetrePrincipale = this;
    // Installed on the application, so eventFilter sees the events of every widget of the
    // interface thread, dialogs included, and has to sort out those that concern this window.
    qApp->installEventFilter(this);
}

// The order matters: the event filter goes first so that no event reaches a half-destroyed window,
// the loader thread is waited for, then the pages go, and the global objects only after them.
TfrmPrincipale::~TfrmPrincipale()
{
    qApp->removeEventFilter(this);
    if (FfrmChargement)
        FfrmChargement->AttendFinChargement();
    // Every page takes its content back before the pages go.
    ReleaseParents();
    // Closed first, because the download panel deleted next may be what the overlay is showing.
    FHote->Ferme();
    // These three windows were created without a parent, so Qt does not delete them with the main
    // window.
    delete FfrmDownload;
    delete FfrmChangements;
    delete FfrmAide;
    // Last created, first deleted. The map still holds the dead pointers until it is cleared
    // below, so nothing may look up a page in between.
    for (auto it = FOrdreCreation.rbegin(); it != FOrdreCreation.rend(); ++it)
        delete *it;
    FOrdreCreation.clear();
    FPages.clear();
    delete FfrmChargement;
    FfrmChargement = nullptr;
    LibereObjetsGlobaux();
    // Cleared only if they still point here: another window may have taken the role in the
    // meantime.
    if (RouteurCourant == this)
        RouteurCourant = nullptr;
    if (FenetrePrincipale == this)
        FenetrePrincipale = nullptr;
}

QString TfrmPrincipale::Caption()
{
    return TexteCaptionPrincipale();
}

// ---------------------------------------------------------------------------------------------
// Construction

void TfrmPrincipale::ConstruitFenetre()
{
    FlyFond = new QWidget(this);
    FlyFond->setObjectName(QStringLiteral("lyFond"));
    FlyFond->setAutoFillBackground(true);
    QPalette pal = FlyFond->palette();
    pal.setColor(QPalette::Window, CouleursQuilmo::Fond);
    pal.setColor(QPalette::WindowText, CouleursQuilmo::Texte);
    FlyFond->setPalette(pal);
    setCentralWidget(FlyFond);
    // This layout must exist before ConstruitEntete runs, as the header adds itself through
    // FlyFond->layout().
    auto* l = new QVBoxLayout(FlyFond);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    ConstruitEntete();

    auto* lyMiddle = new QWidget(FlyFond);
    lyMiddle->setObjectName(QStringLiteral("lyMiddle"));
    auto* lm = new QHBoxLayout(lyMiddle);
    lm->setContentsMargins(0, 0, 0, 0);
    lm->setSpacing(0);
    l->addWidget(lyMiddle, 1);
    // ConstruitArbre makes FlyTree without a parent; adding it to the layout on the next line
    // gives it one.
    ConstruitArbre();
    lm->addWidget(FlyTree);
    FlyForms = new QWidget(lyMiddle);
    FlyForms->setObjectName(QStringLiteral("lyForms"));
    auto* lf = new QVBoxLayout(FlyForms);
    lf->setContentsMargins(0, 0, 0, 0);
    lm->addWidget(FlyForms, 1);

    // Needed before the download panel is connected below, since FHote is the context object of
    // that connection and is used inside it.
    FHote = new THoteModal(FlyFond);
    ConstruitPanneaux();

    FtimerMaj = new QTimer(this);
    FtimerMaj->setObjectName(QStringLiteral("timerMaj"));
    FtimerMaj->setInterval(1000);
    // One shot, a second after the timer is started. It is left stopped here, so building the
    // window does not look for an update.
    FtimerMaj->setSingleShot(true);
    FtimerMaj->stop();
    FVerificationMaj = new TVerificationMaj(this);
    connect(FtimerMaj, &QTimer::timeout, FVerificationMaj, [this] { FVerificationMaj->VerificationMaj(true); });
    connect(FVerificationMaj, &TVerificationMaj::TelechargementDemande, this,
            [this](const QUrl& adresse, const TDescripteurMaj& d) { TelechargeInstallateur(adresse, d.FNomTelechargement); });
    // Forms of their own, not children of this window: their controls are translated under their own
    // names, not the main window's.
    FfrmDownload = new TfrmDownload();
    FfrmDownload->hide();
    // The panel writes the same flag that closeEvent reads, so a running transfer blocks the
    // closing of the whole window.
    FfrmDownload->SetCanClose = [this](bool v) { FCanClose = v; };
    FfrmDownload->LanceInstallation = [this](const QString& f) { QuitteApresInstallation(f); };
    connect(FfrmDownload, &TfrmDownload::FermetureDemandee, FHote, [this] {
        // Undoes the lock that TelechargeInstallateur put on the overlay, before closing it.
        FHote->SetVerrouille(false);
        FHote->Ferme();
    });
    FfrmChangements = new TfrmChangements();
    FfrmAide = new TfrmAide();
    FfrmAide->hide();
    EnregistreActionEntete(beAide, [this] {
        // The page is looked up at each click, so a single registration serves them all. The menu
        // is searched under lyParent and not under the page, because a page on show has its
        // content moved into FlyForms.
        const TPageBase* page = Page(FPageEnCours);
        const QWidget* menu = page ? page->lyParent()->findChild<QWidget*>(QStringLiteral("lyMenuActions")) : nullptr;
        FfrmAide->AfficheAide(FPageEnCours, FlyFond, menu && menu->isVisible());
    });
    // Needs the header buttons and the tree, so it comes after both are built. The window starts
    // with all of them hidden.
    ResetEntete();
}

// Switches the language without leaving the page. The system's language is set first, then
// messages and controls are translated, and only then are the texts built by code made again.
// Before the first show there is no SystemeCourant and nothing happens.
void TfrmPrincipale::ChangeLangue(int pPays, int pLangue)
{
    if (!SystemeCourant)
        return;
    SystemeCourant->SetCurrentCountry(pPays);
    SystemeCourant->SetCurrentLanguage(pLangue);
    if (TranslationCourante) {
        TranslationCourante->TranslateLesMessages(pLangue);
        TranslationCourante->TranslateLesControls(pLangue);
    }
    // The tree's fixed node texts and the product index are in the language they were made in.
    if (ProjetCourant)
        AfficheProjetDansTree(ProjetCourant);
    delete ProduitsNextPageCourants;
    ProduitsNextPageCourants = new TProduitsNextPage(pLangue, SystemeCourant->PathRessource());
    // InitForm is called directly and not through AfficheForm, so nothing is saved and the way
    // back is unchanged.
    if (TPageBase* p = Page(FPageEnCours))
        p->InitForm();
}

void TfrmPrincipale::AfficheNotesDeVersion()
{
    FfrmChangements->FormShow();
    // Window-modal without a nested event loop: loading goes on behind it.
    FfrmChangements->open();
}

// One transfer at a time: a request made while one runs is dropped.
void TfrmPrincipale::TelechargeInstallateur(const QUrl& adresse, const QString& nomFichier)
{
    if (FfrmDownload->EnCours())
        return;
    // A name and a folder of ours: the server's name never says where a file goes.
    const QString destination = CheminInstallateur(GetCheminDonneesUtilisateur(QString()), nomFichier);
    // The destination's folder may not exist yet, for example on a first download.
    QDir().mkpath(QFileInfo(destination).absolutePath());
    // This order is needed: FormShow reads the destination, and the overlay is shown and locked
    // before the transfer starts, so the user cannot dismiss the panel from under it.
    FfrmDownload->InitialisationDownload(adresse.toString(), destination);
    FfrmDownload->FormShow();
    FHote->OverlayShow(FfrmDownload);
    FHote->SetVerrouille(true);
    FfrmDownload->DownloadFichier();
}

void TfrmPrincipale::QuitteApresInstallation(const QString& installateur)
{
    // No installer runs by itself here: the user is shown the file, and the program ends once the
    // desktop has taken its folder. Where it did not, the user is told where the file is and the
    // program goes on. The panel rests meanwhile, so that a second click does not ask twice.
    if (!FfrmDownload->isEnabled())
        return;
    FfrmDownload->setEnabled(false);
    const QString dossier = QFileInfo(installateur).absolutePath();
    OpenWithDesktopOutcome(QUrl::fromLocalFile(dossier), this, [this, installateur, dossier](DesktopOpenOutcome issue) {
        // Enabled again whatever the outcome. If the folder did not open, closing is still
        // refused, and the panel's buttons are the way to try again or to choose "Later".
        FfrmDownload->setEnabled(true);
        if (issue == DesktopOpenOutcome::Failed) {
            AfficheAvertissement(Format(MessagesTraduits::lb_dossiernonouvert, {QDir::toNativeSeparators(dossier)}) +
                                 QStringLiteral("\n\n") +
                                 Format(MessagesTraduits::lb_installateurenregistre, {QDir::toNativeSeparators(installateur)}));
            return;
        }
        if (issue == DesktopOpenOutcome::StillRunning) {
            // Whether the folder will show is not known: the program stays, the panel says where the
            // installer is, and "Later" leaves. Nothing quits when the opener ends after all.
            FfrmDownload->MontreOuvertureEnCours();
            return;
        }
        // Saved here because the closing that follows skips MessagePourQuitter, which saves on the
        // ordinary way out.
        SauvegardeFinale();
        // Both flags are set before close(), which runs closeEvent at once. This one makes it
        // accept without a question.
        FQuitteSansQuestion = true;
        FCanClose = true;
        close();
    });
}

void TfrmPrincipale::ConstruitEntete()
{
    auto* lyHeader = new QWidget(FlyFond);
    lyHeader->setObjectName(QStringLiteral("lyHeader"));
    lyHeader->setFixedHeight(kHauteurEntete);
    lyHeader->setAutoFillBackground(true);
    QPalette pal = lyHeader->palette();
    pal.setColor(QPalette::Window, CouleursQuilmo::Blanc);
    lyHeader->setPalette(pal);
    static_cast<QVBoxLayout*>(FlyFond->layout())->addWidget(lyHeader);
    auto* lh = new QHBoxLayout(lyHeader);
    lh->setContentsMargins(0, 0, 16, 0);
    lh->setSpacing(8);

    // Buttons at fixed X positions, as the page table places them.
    FlyHeaderLeft = new QWidget(lyHeader);
    FlyHeaderLeft->setObjectName(QStringLiteral("lyHeaderLeft"));
    // Wide enough for the last button, placed at x = 292. The buttons are in no layout, so hiding
    // one does not shift the others.
    FlyHeaderLeft->setFixedWidth(350);
    lh->addWidget(FlyHeaderLeft);
    struct Bouton
    {
        // The address of the window's own field: the loop below creates the button and stores it
        // there, so a new button needs only a new row.
        TImageBouton** champ;
        const char* nom;
        TPictogramme picto;
        const char* hint;
        int x;
    };
    const Bouton boutons[] = {
        {&FimgHome, "imgHome", TPictogramme::Accueil, "Retourner à l'accueil", 16},
        {&FimgParams, "imgParams", TPictogramme::Parametres, "Paramètres", 72},
        {&FimgPdf, "imgPdf", TPictogramme::Pdf, "Exporter le projet au format PDF", 127},
        {&FimgExport, "imgExport", TPictogramme::Mail, "Envoyer le projet actuel par mail", 182},
        {&FimgQuote, "imgQuote", TPictogramme::Devis, "Envoyer le projet à Velmora", 237},
        {&FimgCad, "imgCad", TPictogramme::Cad, "Ouvrir le lien vers la Orvan CAD Library", 292},
    };
    for (const Bouton& b : boutons) {
        auto* bt = new TImageBouton(QString::fromLatin1(b.nom), b.picto, kTailleBouton, FlyHeaderLeft);
        bt->setToolTip(QString::fromUtf8(b.hint));
        bt->SetElargissement(1.2);
        bt->resize(bt->sizeHint());
        // Centred in height by hand: a button 36 pixels high in the 64-pixel header is placed at y
        // = 14.
        bt->move(b.x, (kHauteurEntete - bt->height()) / 2);
        *b.champ = bt;
    }
    connect(FimgHome, &TImageBouton::clicked, this, [this] { imgHomeClick(); });
    connect(FimgParams, &TImageBouton::clicked, this, [this] {
        // Without this test, a click while the settings are shown would enter them again and could
        // put page 6 on its own way back.
        if (FPageEnCours != 6)
            AfficheForm(6, false);
    });
    // The action is looked up at click time, not when the button is connected, so it can be
    // registered or replaced later. A button with no action does nothing.
    auto action = [](int bouton) {
        return [bouton] {
            if (const auto& f = ActionEntete(bouton))
                f();
        };
    };
    connect(FimgPdf, &TImageBouton::clicked, this, action(bePdf));
    connect(FimgExport, &TImageBouton::clicked, this, action(beExport));
    connect(FimgQuote, &TImageBouton::clicked, this, action(beQuote));
    connect(FimgCad, &TImageBouton::clicked, this, [this] {
        const QUrl adresse(QString::fromLatin1(kAdresseCad));
        // The user hears of it only on failure, with the address in the message so that it can be
        // opened by hand.
        OpenWithDesktop(adresse, this, [adresse](bool ouverte) {
            if (!ouverte)
                AfficheErreur(Format(MessagesTraduits::lb_adressenonouverte, {adresse.toDisplayString()}));
        });
    });

    auto* imgTitre = new QLabel(lyHeader);
    imgTitre->setObjectName(QStringLiteral("imgTitre"));
    imgTitre->setTextFormat(Qt::RichText);
    // The program's name is a picture in the header: no text to translate.
    imgTitre->setProperty("text", QVariant());
    imgTitre->setPixmap([] {
        const qreal r = qGuiApp->devicePixelRatio();
        // Drawn in real pixels to stay sharp: at a screen ratio of 2 the buffer is 520 by 80,
        // while the drawing below still uses the 260 by 40 coordinates.
        QPixmap pm(QSize(260, 40) * r);
        pm.setDevicePixelRatio(r);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.drawPixmap(0, 4, Pictogramme(TPictogramme::Logo, 32, CouleursQuilmo::Accent));
        QFont f = p.font();
        f.setPixelSize(22);
        f.setBold(true);
        p.setFont(f);
        p.setPen(CouleursQuilmo::Texte);
        p.drawText(QRect(42, 0, 220, 40), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Quilmo 3D"));
        return pm;
    }());
    lh->addStretch(1);
    lh->addWidget(imgTitre);
    lh->addStretch(1);

    auto* Layout16 = new QWidget(lyHeader);
    Layout16->setObjectName(QStringLiteral("Layout16"));
    auto* l16 = new QHBoxLayout(Layout16);
    l16->setContentsMargins(0, 0, 0, 0);
    FimgAide = new TImageBouton(QStringLiteral("imgAide"), TPictogramme::Aide, kTailleBouton, Layout16);
    FimgAide->setToolTip(QStringLiteral("Afficher l'aide pour la fenêtre en cours"));
    FimgAide->SetElargissement(1.2);
    l16->addWidget(FimgAide);
    connect(FimgAide, &TImageBouton::clicked, this, action(beAide));
    lh->addWidget(Layout16);

    auto* logo = new TLabelCliquable(lyHeader);
    logo->setObjectName(QStringLiteral("imgLogo"));
    logo->setPixmap(Pictogramme(TPictogramme::Logo, 40, CouleursQuilmo::Secondaire));
    logo->setToolTip(QString::fromLatin1(kAdresseSiteFabricant));
    logo->doubleClic = [this] {
        // Toggles the window border.
        setWindowFlag(Qt::FramelessWindowHint, !(windowFlags() & Qt::FramelessWindowHint));
        // Qt hides a window when its flags change, so it must be shown again. This brings another
        // showEvent, which the first-show flag there turns into nothing.
        show();
    };
    FimgLogo = logo;
    lh->addWidget(logo);
}

void TfrmPrincipale::ConstruitArbre()
{
    FlyTree = new QWidget();
    FlyTree->setObjectName(QStringLiteral("lyTree"));
    FlyTree->setFixedWidth(290);
    FlyTree->setAutoFillBackground(true);
    QPalette pal = FlyTree->palette();
    pal.setColor(QPalette::Window, CouleursQuilmo::Blanc);
    FlyTree->setPalette(pal);
    auto* l = new QVBoxLayout(FlyTree);
    l->setContentsMargins(8, 8, 8, 8);
    auto* lyTitre = new QWidget(FlyTree);
    lyTitre->setObjectName(QStringLiteral("lyTitre"));
    auto* lt = new QHBoxLayout(lyTitre);
    lt->setContentsMargins(4, 0, 0, 0);
    auto* titre = new TLabelCliquable(QStringLiteral("Projet Quilmo"), lyTitre);
    titre->setObjectName(QStringLiteral("lbTitre"));
    titre->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold; color: %1;").arg(CouleursQuilmo::Accent.name()));
    titre->setCursor(Qt::PointingHandCursor);
    // The title leads to page 2; the test keeps a click from entering the page again when it is
    // already shown.
    titre->clic = [this] {
        if (FPageEnCours != 2)
            AfficheForm(2, false);
    };
    FlbTitre = titre;
    lt->addWidget(titre, 1);
    FimgActions = new TImageBouton(QStringLiteral("imgActions"), TPictogramme::Actions, 24, lyTitre);
    FimgActions->SetOpaciteRepos(0.6);
    // Hidden, it keeps its place: the title does not move from node to node.
    QSizePolicy place = FimgActions->sizePolicy();
    place.setRetainSizeWhenHidden(true);
    FimgActions->setSizePolicy(place);
    connect(FimgActions, &TImageBouton::clicked, this, [this] { AfficheMenuActions(); });
    lt->addWidget(FimgActions);
    l->addWidget(lyTitre);

    FtreeProjet = new QTreeWidget(FlyTree);
    // A terminal's family name keeps its product's own name when cut.
    FtreeProjet->setItemDelegate(new TDelegueNomGarde(FtreeProjet));
    FtreeProjet->setObjectName(QStringLiteral("treeProjet"));
    FtreeProjet->setHeaderHidden(true);
    FtreeProjet->setFrameShape(QFrame::NoFrame);
    FtreeProjet->setIndentation(14);
    FtreeProjet->setStyleSheet(QStringLiteral("QTreeWidget { color: %1; } QTreeWidget::item:selected { background: %2; color: %1; }")
                                   .arg(CouleursQuilmo::Texte.name(), CouleursQuilmo::AccentClair.name()));
    connect(FtreeProjet, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* courant, QTreeWidgetItem*) {
        // FSelectionParProgramme marks a selection made by the code, which must not change the
        // page. A null item comes when the tree is emptied.
        if (FSelectionParProgramme || !courant)
            return;
        // Remembers that this node has been dealt with, because the same mouse click also raises
        // itemClicked. With A current, a click on B is handled here and skipped there; a second
        // click on B raises only itemClicked and is handled there.
        FNoeudDejaTraite = courant;
        treeProjetAfterSelectNode(courant);
    });
    connect(FtreeProjet, &QTreeWidget::itemSelectionChanged, this, [this] { ActualiseBoutonActions(); });
    // Current item and selection are two separate states in Qt and can change one without the
    // other, so both signals update the button.
    connect(FtreeProjet, &QTreeWidget::currentItemChanged, this, [this] { ActualiseBoutonActions(); });
    // A click on the node that is already current selects it again (its page may not be shown).
    connect(FtreeProjet, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        const bool dejaTraite = item == FNoeudDejaTraite;
        // The mark serves for one click only, so the next click on the same node goes through.
        FNoeudDejaTraite = nullptr;
        if (!FSelectionParProgramme && item && !dejaTraite)
            treeProjetAfterSelectNode(item);
    });
    l->addWidget(FtreeProjet, 1);
    FlyTree->hide();
}

// ---------------------------------------------------------------------------------------------
// First show, global objects, pages

void TfrmPrincipale::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A window gets this event again after being hidden or when its border is toggled; the
    // start-up must run only once.
    if (!FPremierAffichage)
        return;
    // Cleared before the work below, which can show message boxes or maximise the window and so
    // bring the event back.
    FPremierAffichage = false;
    QElapsedTimer t;
    t.start();
    setWindowTitle(Caption());
    // Closing is refused while the program loads; otherwise the objects could be freed under the
    // load.
    FCanClose = false;
    InitialiseObjetsGlobaux();
    AjouteEtapeDemarrage(QStringLiteral("global objects"), t.nsecsElapsed() / 1e6);
    FHote->Ferme();
    // Without the resource folder nothing can be loaded: say which folder was looked for, and end.
    if (!QDir(SystemeCourant->PathRessource()).exists()) {
        // No load will follow to allow closing again, so it is allowed here. closeEvent then finds
        // no page 1 and accepts without saving.
        FCanClose = true;
        AfficheErreur(QStringLiteral("Le dossier des ressources du programme est introuvable. Le programme doit "
                                     "être installé à nouveau.\nThe program's resource folder cannot be found. "
                                     "The program must be installed again."),
                      SystemeCourant->PathRessource());
        // Left to the event loop, because exit() has no effect while the loop is not running yet,
        // and the first show can come before it.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(1); });
        return;
    }
    // Showing page 0 calls its InitForm, and with it the whole loading starts.
    AfficheForm(0, false);
    PlaceFenetre();
    if (AfficherNotesDeVersion)
        AfficheNotesDeVersion();
}

// The order follows the needs: the locale gives the country and language, the paths are set before
// the resource folder is read, and the language is known before the product index is made.
void TfrmPrincipale::InitialiseObjetsGlobaux()
{
    // Set first, so that LibereObjetsGlobaux frees the objects even when the resource folder is
    // missing and the method returns early.
    FObjetsGlobauxCrees = true;
    FPageEnCours = -1;
    NumUniteSelectionnee = -1;
    NumInterditSelectionne = -1;
    FPagesPrecedentes.clear();
    SessionCourante = new TSession();
    ProjetCourant = nullptr;
    BatimentCourant = nullptr;
    LocalCourant = nullptr;
    UniteCourante = nullptr;
    InterditCourant = nullptr;
    ModeSelectionRapide = false;
    DimensionsLocalModifiees = false;
    AfficherOreille = false;
    LocaleOrvanCourante = new TLocaleOrvan();
    SystemeCourant = new TSysteme();
    SystemeCourant->InitChemins(QCoreApplication::applicationDirPath());
    SystemeCourant->SetCurrentCountry(LocaleOrvanCourante->GetPaysOrvan());
    SystemeCourant->SetCurrentLanguage(LocaleOrvanCourante->GetLangueOrvan());
    TranslationCourante = new TTranslation();
    // Passed as a function and not as a list: the pages do not exist yet, and those created later
    // are found when it is called.
    TranslationCourante->SetFichesApplication([this] { return FichesATraduire(); });
    TranslationCourante->SetCaptionPrincipale([this](const QString& c) { setWindowTitle(c); });
    TranslationCourante->SetAfficheMessage([](const QString& m) { AfficheAvertissement(m); });
    SelectionSimpleCourante = new TSelectionSimple();
    ApplicationsVentilCourantes = new TApplicationsVentil();
    MappingTableNextPageCourante = new TNextPageNewMappingTable();
    // What follows reads from the resource folder. showEvent makes the same test and ends the
    // program with a message.
    if (!QDir(SystemeCourant->PathRessource()).exists())
        return;
    ProduitsNextPageCourants = new TProduitsNextPage(SystemeCourant->CurrentLanguage(), SystemeCourant->PathRessource());
    LignesKmatCourantes = new TLignesKmat(SystemeCourant->PathRessource());
    ListeNoireOptionsParDefaut =
        LitListeNoireOptionsParDefaut(SystemeCourant->PathRessource() + QStringLiteral("blackListeOptionsParDefaut.csv"));
}

void TfrmPrincipale::LibereObjetsGlobaux()
{
    // A window that was never shown created none of these objects, and must not free those of
    // another window.
    if (!FObjetsGlobauxCrees)
        return;
    FObjetsGlobauxCrees = false;
    delete BaseTechCourante;
    BaseTechCourante = nullptr;
    // The chosen row points into the catalogue just freed; the next window starts with no selection.
    SelectionCourante = TSelection();
    FPagesPrecedentes.clear();
    // A quick-selection project is nobody else's: freed here, once, and no pointer keeps it for
    // the next window of the process. An ordinary one goes with the session.
    TProjet* rapide = ModeSelectionRapide ? ProjetCourant : nullptr;
    // The two pointers may name the same project. In that case this delete is skipped and the next
    // one frees it, once.
    if (ProjetTemporaire != rapide)
        delete ProjetTemporaire;
    delete rapide;
    ProjetTemporaire = nullptr;
    ProjetCourant = nullptr;
    ModeSelectionRapide = false;
    delete SessionCourante;
    SessionCourante = nullptr;
    // These four are only forgotten, not deleted, so that no later window of the process finds a
    // stale pointer.
    BatimentCourant = nullptr;
    LocalCourant = nullptr;
    UniteCourante = nullptr;
    InterditCourant = nullptr;
    delete LocaleOrvanCourante;
    LocaleOrvanCourante = nullptr;
    delete SystemeCourant;
    SystemeCourant = nullptr;
    delete MappingTableNextPageCourante;
    MappingTableNextPageCourante = nullptr;
    delete ProduitsNextPageCourants;
    ProduitsNextPageCourants = nullptr;
    delete SelectionSimpleCourante;
    SelectionSimpleCourante = nullptr;
    delete ApplicationsVentilCourantes;
    ApplicationsVentilCourantes = nullptr;
    delete LignesKmatCourantes;
    LignesKmatCourantes = nullptr;
    ListeNoireOptionsParDefaut.clear();
    delete DataModuleQuilmo;
    DataModuleQuilmo = nullptr;
    // The translations live to the very end, so a late message still has its text.
    delete TranslationCourante;
    TranslationCourante = nullptr;
}

// Creates the pages in the order of the page table, which is also their order of translation and,
// reversed, of deletion. Numbers already present are skipped, so a second call creates none twice.
// A number with no factory, or whose factory gives null, stays absent, and Page then returns null
// for it.
void TfrmPrincipale::CreePages()
{
    const auto& registre = RegistrePages::Pages();
    for (const TDescriptionPage& d : TablePages) {
        if (d.numero == 0 || FPages.count(d.numero))
            continue;
        auto it = registre.find(d.numero);
        if (it == registre.end())
            continue;
        TPageBase* page = it->second.fabrique();
        if (!page)
            continue;
        FPages[d.numero] = page;
        FOrdreCreation.append(page);
    }
    // Only reported in the log: the pages created above stay in use.
    for (const QString& c : RegistrePages::Conflits())
        qWarning("Two pages registered for one number: %s", qPrintable(c));
    RegistrePages::CreePanneaux();
}

QList<QObject*> TfrmPrincipale::FichesATraduire() const
{
    // The list holds plain QObject pointers, hence the const_cast in this const method. The null
    // tests allow a call while some windows do not exist yet.
    QList<QObject*> r{const_cast<TfrmPrincipale*>(this)};
    if (FfrmChargement)
        r << FfrmChargement;
    if (FfrmDownload)
        r << FfrmDownload;
    if (FfrmChangements)
        r << FfrmChangements;
    if (FfrmAide)
        r << FfrmAide;
    for (TPageBase* p : FOrdreCreation)
        r << p;
    return r;
}

TPageBase* TfrmPrincipale::Page(int numero) const
{
    // Uses find and not the [] operator, which would add a null entry for an unknown number;
    // ReleaseParents follows each pointer in the map without a test.
    auto it = FPages.find(numero);
    return it == FPages.end() ? nullptr : it->second;
}

// Takes ownership of the page and deletes the one it replaces. Page 0 is refused, as the loading
// page is held by its own pointer too.
void TfrmPrincipale::InstallePage(int numero, TPageBase* page)
{
    if (!page || numero <= 0)
        return;
    // The old page must have its content back before it is deleted, or that content would stay
    // behind in FlyForms.
    ReleaseParents();
    if (TPageBase* ancienne = Page(numero)) {
        FOrdreCreation.removeAll(ancienne);
        delete ancienne;
    }
    FPages[numero] = page;
    FOrdreCreation.append(page);
    // The page on show is gone, so none counts as current until the next AfficheForm.
    if (FPageEnCours == numero)
        FPageEnCours = -1;
}

void TfrmPrincipale::SetClientWidth(int v)
{
    // Zero or a negative width, such as a value never saved, leaves the window as it is.
    if (v > 0)
        resize(v, height());
}

void TfrmPrincipale::SetClientHeight(int v)
{
    if (v > 0)
        resize(width(), v);
}

void TfrmPrincipale::PlaceFenetre()
{
    QScreen* ecran = screen();
    if (!ecran)
        return;
    const QRect dispo = ecran->availableGeometry();
    // The frame counts the title bar and borders, which resize() does not. On an available area of
    // 1366 by 728, a frame 830 high is too tall and the window is maximised.
    const QRect cadre = frameGeometry();
    if (cadre.width() > dispo.width() || cadre.height() > dispo.height()) {
        showMaximized();
        return;
    }
    // Only a window partly outside is moved. On 1920 by 1040, a frame of 1280 by 830 goes to x =
    // 320, y = 105.
    if (!dispo.contains(cadre))
        move(dispo.x() + (dispo.width() - cadre.width()) / 2, dispo.y() + (dispo.height() - cadre.height()) / 2);
}

// ---------------------------------------------------------------------------------------------
// Router

void TfrmPrincipale::ConfirmeDimensionsLocal()
{
    // New dimensions of the current room wait for the user's consent. Refused, they are not
    // applied; accepted, page 11 also clears its installation height.
    if (DimensionsLocalModifiees && LocalCourant) {
        if (DemandeOuiNon(MessagesTraduits::lb_modifierdimensionlocal)) {
            AppliqueNouvellesDimensionsLocal(LocalCourant);
            if (TPageBase* p = Page(11))
                p->ViderHauteurPose();
        }
    }
    // Cleared whatever the answer, so the same change is not asked about again on the next page.
    DimensionsLocalModifiees = false;
}

// Gives each page back the content widget that AfficheForm lent to FlyForms. Pages that still hold
// their own are left alone, so calling it twice does no harm. Each page needs a layout to receive
// its content.
void TfrmPrincipale::ReleaseParents()
{
    for (auto& [numero, page] : FPages) {
        QWidget* ly = page->lyParent();
        if (ly->parentWidget() != page) {
            ly->hide();
            ly->setParent(page);
            page->layout()->addWidget(ly);
            // Changing the parent leaves a widget hidden; without this it would stay hidden inside
            // its page.
            ly->show();
        }
    }
}

void TfrmPrincipale::ResetEntete()
{
    for (TImageBouton* b : {FimgHome, FimgParams, FimgPdf, FimgAide, FimgExport, FimgQuote, FimgCad})
        b->hide();
    // Back to its usual place, since AppliqueEntete moves it on page 1.
    FimgParams->move(72, FimgParams->y());
    FlyTree->hide();
}

void TfrmPrincipale::AppliqueEntete(int page)
{
    const TDescriptionPage* d = DescriptionPage(page);
    if (!d)
        return;
    const struct
    {
        TImageBouton* bouton;
        int drapeau;
    } boutons[] = {{FimgHome, beHome}, {FimgParams, beParams}, {FimgPdf, bePdf}, {FimgExport, beExport},
                   {FimgQuote, beQuote}, {FimgCad, beCad}, {FimgAide, beAide}};
    // Each button has one bit in the page's flags: beHome | beAide shows those two and hides the
    // other five.
    for (const auto& b : boutons)
        b.bouton->setVisible(d->boutons & b.drapeau);
    // On page 1 the settings button takes the x of the home button; ResetEntete puts it back to 72
    // on the next change of page.
    if (page == 1)
        FimgParams->move(16, FimgParams->y());
    // A negative xCad means that the page does not place this button.
    if (d->xCad >= 0)
        FimgCad->move(d->xCad, FimgCad->y());
    FlyTree->setVisible(d->arbre);
}

void TfrmPrincipale::EnregistreModifications()
{
    if (!DataModuleQuilmo || !SessionCourante)
        return;
    // A failure may be reported after the window is gone; the weak pointer then keeps the message
    // from being shown.
    QPointer<TfrmPrincipale> fenetre(this);
    // A quick-selection project, or one no longer in the session's list, is not written, so a
    // project just removed does not come back on disk.
    if (ProjetCourant && !ModeSelectionRapide && SessionCourante->ListeProjets().IndexOf(ProjetCourant) >= 0)
        DataModuleQuilmo->SaveXmlProjetSiModifie(ProjetCourant, [fenetre](const SaveFileError& e) {
            if (fenetre)
                AfficheErreur(MessagesTraduits::lb_projetnonenregistre, TexteEchecEnregistrement(e));
        });
    // The browser's names and dates and the settings go with the project, and the folder tree with
    // them, so that the two files always agree. Not while loading, and not before the first run's
    // country is chosen (the module checks the file whose absence asks for it).
    if (FPageEnCours <= 0)
        return;
    EnregistreArborescenceEtSession();
}

void TfrmPrincipale::EnregistreArborescenceEtSession()
{
    if (!DataModuleQuilmo || !SessionCourante)
        return;
    QPointer<TfrmPrincipale> fenetre(this);
    // Two files, two failure reports: one can fail while the other is written, and the user is
    // told which.
    DataModuleQuilmo->EnregistreArborescenceEtSession(
        FArbreDossiers, SessionCourante,
        [fenetre](const SaveFileError& e) {
            if (fenetre)
                AfficheAvertissement(MessagesTraduits::lb_arborescencenonenregistree, TexteEchecEnregistrement(e));
        },
        [fenetre](const SaveFileError& e) {
            if (fenetre)
                AfficheAvertissement(MessagesTraduits::lb_parametresnonenregistres, TexteEchecEnregistrement(e));
        });
}

// Moves to page pForm; pBack is true when returning, so that the page being left is not stacked.
// Going from page 2 to a page whose row has empile set adds 2 to FPagesPrecedentes and makes the
// new number current.
void TfrmPrincipale::AfficheForm(int pForm, bool pBack)
{
    // A number that names no page changes nothing (the page area would be left empty with no way out).
    if (pForm >= 0 && !DescriptionPage(pForm)) {
#ifndef NDEBUG
        qWarning("AfficheForm: no page numbered %d", pForm);
#endif
        return;
    }
    // Asked before the save below, so that accepted dimensions are part of what is written.
    ConfirmeDimensionsLocal();
    // What the page left changed reaches the disk now, not only at the end of the run.
    EnregistreModifications();
    if (FPageEnCours == 19 || FPageEnCours == 14)
        if (TPageBase* p = Page(FPageEnCours))
            p->ClearCardsListeUnites();
    AfficherOreille = false;
    // Empties FlyForms before the new content goes in; otherwise two pages would share the area.
    ReleaseParents();
    ResetEntete();
    // A negative number only empties the page area and the header; FPageEnCours and the way back
    // keep their values.
    if (pForm < 0)
        return;
    TPageBase* page = Page(pForm);
    if (!page) {
        // Loading has not created it yet: nothing to show.
        return;
    }
    AppliqueEntete(pForm);
    const TDescriptionPage* d = DescriptionPage(pForm);
    // It is the row of the page being entered, not of the one being left, that decides whether the
    // way back grows.
    if (!pBack && d->empile)
        FPagesPrecedentes.append(FPageEnCours);
    // Set before InitForm, so that code run from there already sees the new page as the current
    // one.
    FPageEnCours = pForm;
    QWidget* ly = page->lyParent();
    ly->setParent(FlyForms);
    FlyForms->layout()->addWidget(ly);
    ly->show();
    // Runs at each display, also when coming back, so a page must be able to refresh itself here
    // more than once.
    page->InitForm();
    page->FonduEntree();
}

void TfrmPrincipale::MasqueAide()
{
    // Holds until the next AfficheForm, which sets the button again from the page table.
    FimgAide->hide();
}

namespace
{
// A room's page while no room is current, or the building page while no building is: what it
// showed was deleted, or let go by the project's page, and it would show nothing.
bool PageSansObjetCourant(int pPage)
{
    // Pages not listed here can be shown without a current room or building, as far as GoBack is
    // concerned.
    switch (pPage) {
    case 7: case 8: case 10: case 14: case 16: return !LocalCourant;
    case 13: return !BatimentCourant;
    default: return false;
    }
}
} // namespace

// Takes pages off the stack until one can be shown. With 2 then 8 stacked and no current room, 8
// is dropped, 2 is shown and the stack ends empty.
void TfrmPrincipale::GoBack()
{
    if (FPageEnCours == 1)
        return;
    // Nothing to go back to (loading, or the stack emptied by a fault): home is the way out.
    int cible = 1;
    while (!FPagesPrecedentes.isEmpty()) {
        cible = FPagesPrecedentes.takeLast();
        // The test on zero keeps the loading page out: it is in the map, but going back to it
        // would start the loading again.
        if (Page(cible) && cible > 0 && !PageSansObjetCourant(cible))
            break;
        // Back to home after each refused page, so that a stack used up without a match leads
        // there.
        cible = 1;
    }
    AfficheForm(cible, true);
}

void TfrmPrincipale::imgHomeClick()
{
    if (FPageEnCours == 1)
        return;
    if (ProjetCourant && !ModeSelectionRapide && DataModuleQuilmo) {
        // Saved without asking whether it changed, unlike the save in AfficheForm. A failure is
        // shown, but the user still goes home.
        if (!DataModuleQuilmo->SaveXmlProjet(ProjetCourant))
            AfficheErreur(MessagesTraduits::lb_projetnonenregistre, DataModuleQuilmo->Erreurs().join('\n'));
    }
    AfficheForm(1, false);
}

// The reverse of AppliqueEntete: gathers the bits of the buttons on show.
int TfrmPrincipale::BoutonsEnteteVisibles() const
{
    int r = 0;
    const struct
    {
        TImageBouton* bouton;
        int drapeau;
    } boutons[] = {{FimgHome, beHome}, {FimgParams, beParams}, {FimgPdf, bePdf}, {FimgExport, beExport},
                   {FimgQuote, beQuote}, {FimgCad, beCad}, {FimgAide, beAide}};
    // isHidden tells what was asked of the button itself; isVisible would be false for all of them
    // while the window is not on screen.
    for (const auto& b : boutons)
        if (!b.bouton->isHidden())
            r |= b.drapeau;
    return r;
}

int TfrmPrincipale::XImgParams() const
{
    return FimgParams->x();
}

int TfrmPrincipale::XImgCad() const
{
    return FimgCad->x();
}

bool TfrmPrincipale::ArbreVisible() const
{
    return !FlyTree->isHidden();
}

bool TfrmPrincipale::eventFilter(QObject* o, QEvent* e)
{
    // The renaming in progress sees the event first; what it takes goes no further.
    if (eventFilterRenommer(o, e))
        return true;
    // Keys of the whole window go to the placement and zone pages first.
    // Seen once per key: at the widget that has the focus (an ignored key then climbs to the parents).
    QWidget* cibleTouches = QApplication::focusWidget() ? QApplication::focusWidget() : static_cast<QWidget*>(this);
    // The window test leaves out keys typed in dialogs, and an open overlay keeps its keys away
    // from the page beneath.
    if ((e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) && o == cibleTouches &&
        cibleTouches->window() == this && !FHote->EstOuvert()) {
        auto* k = static_cast<QKeyEvent*>(e);
        TPageBase* page = (FPageEnCours == 8 || FPageEnCours == 16) ? Page(FPageEnCours) : nullptr;
        // A key the page has used is swallowed here, so the focused widget does not act on it too.
        if (page && e->type() == QEvent::KeyPress && page->ActionFromKeyboard(k->key(), k->modifiers()))
            return true;
        // Qt gives the modifiers as they are after the release, so the guides stay while Ctrl or
        // Shift is still held. The release itself is passed on.
        if (page && FPageEnCours == 8 && e->type() == QEvent::KeyRelease && k->modifiers() == Qt::NoModifier)
            page->CacheGuidesAlignement();
    }
    return QMainWindow::eventFilter(o, e);
}

// ---------------------------------------------------------------------------------------------
// Closing

void TfrmPrincipale::closeEvent(QCloseEvent* event)
{
    // Tested before FCanClose: the decision to quit is made and the saving done, so nothing may
    // hold the window back.
    if (FQuitteSansQuestion) {
        event->accept();
        return;
    }
    // False while loading and during a download until the user has chosen; the request is then
    // dropped without a message.
    if (!FCanClose) {
        event->ignore();
        return;
    }
    if (!FPages.count(1)) {
        // Nothing was loaded (no resource folder): nothing to save.
        event->accept();
        return;
    }
    if (MessagePourQuitter())
        event->accept();
    else
        event->ignore();
}

bool TfrmPrincipale::MessagePourQuitter()
{
    // Asked before the question about leaving, so that accepted dimensions are in the final save.
    // They stay applied even if the user then decides not to leave.
    ConfirmeDimensionsLocal();
    // "No" and "Cancel" both keep the program open.
    if (DemandeOuiNonAnnuler(MessagesTraduits::lb_voulezvousvraimentquitter) != mbYes)
        return false;
    SauvegardeFinale();
    return true;
}

void TfrmPrincipale::SetInitialDirToDialog(QFileDialog* pDialog)
{
    if (!pDialog)
        return;
    // The folder is made at the first dialog and remembered. If it could not be made, the text
    // stays empty, the dialog keeps its own folder, and the next call tries again.
    if (FDossierInitialDialogues.isEmpty())
        FDossierInitialDialogues = CreeDossierDocumentsQuilmo();
    if (!FDossierInitialDialogues.isEmpty())
        pDialog->setDirectory(FDossierInitialDialogues);
}

void TfrmPrincipale::SetDossierDialogues(const QString& dossier)
{
    // An empty folder, as from a dialog that gave no choice, does not wipe the one remembered.
    if (!dossier.isEmpty())
        FDossierInitialDialogues = dossier;
}
