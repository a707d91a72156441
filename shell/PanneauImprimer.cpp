/*
 * Lets the user choose what goes into a PDF report, then builds it step by step without freezing
 * the window. Ouvre fills the tree from the current project; Imprime copies the choices, checks
 * the destination and creates FAssemblage, which exists only while a report is under way.
 * EtapeSuivante then runs one step per turn of the event loop until Fin takes the results, frees
 * FAssemblage and gives the window back. The tree's check boxes and each room's Imprimer flag are
 * kept equal, and the two-way link with the "print all" box relies on blocked signals.
 */
#include "shell/PanneauImprimer.h"

#include "model/ArgumentsRapport.h"
#include "model/MessagesTraduits.h"
#include "model/NotificationProjetOuvert.h"
#include "model/TBatiment.h"
#include "model/TDataModuleQuilmo.h"
#include "model/TInterdit.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSysteme.h"
#include "model/TUnite.h"
#include "model/u_global.h"
#include "platform/DesktopOpen.h"
#include "platform/FileRoutines.h"
#include "platform/NumberFormat.h"
#include "shell/CouleursQuilmo.h"
#include "shell/Dialogues.h"
#include "shell/IRouteur.h"
#include "shell/RegistrePages.h"
#include "shell/THoteModal.h"
#include "shell/TablePages.h"
#include "translation/TTranslation.h"
#include "vue3d/CapturesVue3D.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The print tree's nodes as the main window fills them: kind in UserRole, object in UserRole + 1.
constexpr int RoleTag = Qt::UserRole;
constexpr int RoleObjet = Qt::UserRole + 1;
// Kind value of a room's node; nodes of another kind are skipped by LocalDuNoeud.
constexpr int TagLocal = 4;

// A QPointer empties itself when the modal host destroys the panel with its other children, so
// Instance then builds a new one instead of returning a dead address.
QPointer<PanneauImprimer>& Panneau()
{
    static QPointer<PanneauImprimer> p;
    return p;
}

// Gives the room of a node, or null for a null node or one of another kind. The kind is tested
// before the cast because the same role holds the addresses of other objects, and reading a
// building as a room would be undefined behaviour.
TLocal* LocalDuNoeud(const QTreeWidgetItem* n)
{
    if (!n || n->data(0, RoleTag).toInt() != TagLocal)
        return nullptr;
    return reinterpret_cast<TLocal*>(n->data(0, RoleObjet).value<quintptr>());
}

QCheckBox* Case(QWidget* parent, const char* nom, const QString& texte)
{
    auto* c = new QCheckBox(texte, parent);
    c->setObjectName(QString::fromLatin1(nom));
    return c;
}

// Exists only to run the registrations during static initialisation, before any page asks for
// them. The lambdas look the panel up when they are called, since neither router nor panel need
// exist yet.
const bool enregistre = [] {
    EnregistreActionEntete(bePdf, [] {
        if (PanneauImprimer* p = PanneauImprimer::Instance())
            p->Ouvre();
    });
    // Made with the pages, so that its texts are translated and harvested like theirs.
    EnregistreCreationPanneau([] { PanneauImprimer::Instance(); });
    // Uses Existant rather than Instance: opening a project resets a panel already made, but does
    // not create one.
    EnregistreSurProjetOuvert([](TProjet*) {
        if (PanneauImprimer* p = PanneauImprimer::Existant())
            p->Reinitialise();
    });
    return true;
}();

} // namespace

// A replaceable factory, called by Imprime the first time a report needs pictures. The resource
// path is read at that moment, not at start-up, when SystemeCourant may still be null.
std::function<std::unique_ptr<IFabriqueImages>()> PanneauImprimer::FabriqueImages = []() -> std::unique_ptr<IFabriqueImages> {
    auto captures = std::make_shared<CapturesVue3D>();
    if (SystemeCourant)
        captures->PathRessource = SystemeCourant->PathRessource();
    return std::make_unique<FabriqueImagesVue3D>(captures);
};

// Quick selection has a fixed name whatever the project. Otherwise the project's name is trimmed,
// made valid as a file name, then bounded with ".pdf" taken into account; a missing project or a
// blank name gives an empty proposal.
QString NomRapportPropose(const TProjet* pProjet, bool pModeSelectionRapide)
{
    if (pModeSelectionRapide)
        return MessagesTraduits::lb_selection;
    if (!pProjet || pProjet->NomProjet().trimmed().isEmpty())
        return {};
    return NomFichierBorne(NomFichierValide(pProjet->NomProjet().trimmed()), QStringLiteral(".pdf"));
}

// Puts the reason before the path, so that a very long path cannot hide it. For example
// "/home/a/r.pdf: Disk full" becomes "Disk full", then "/home/a/r.pdf" on the next line, both
// under the general sentence.
QString TexteRapportNonEcrit(const QString& pErreur)
{
    // A reason read past a path of thousands of characters is no reason given.
    constexpr int kCaracteresChemin = kCaracteresCheminMessage;
    QString raison = pErreur;
    // The last ": " is taken because a folder name may contain one too: "/a: b/r.pdf: Disk full"
    // must split after r.pdf.
    const qsizetype deuxPoints = pErreur.lastIndexOf(QStringLiteral(": "));
    // Only a text that starts with a slash is taken as "path: reason". Without a separator
    // deuxPoints is -1 and the whole text is kept as the reason.
    if (pErreur.startsWith(u'/') && deuxPoints > 0) {
        const QString chemin = QDir::toNativeSeparators(pErreur.left(deuxPoints));
        raison = pErreur.mid(deuxPoints + 2) + u'\n' + CheminCoupeAuMilieu(chemin, kCaracteresChemin);
    } else {
        // Path and reason cannot be told apart here, so the whole text is cut in its middle, with
        // twice the room a path alone gets.
        raison = CheminCoupeAuMilieu(pErreur, 2 * kCaracteresChemin);
    }
    if (raison.isEmpty())
        return MessagesTraduits::lb_rapportnonecrit;
    return MessagesTraduits::lb_rapportnonecrit + QStringLiteral("\n\n") + raison;
}

PanneauImprimer* PanneauImprimer::Existant()
{
    return Panneau();
}

// Creates the panel on first use. It stays null as long as there is no router or no modal host, so
// callers test the result.
PanneauImprimer* PanneauImprimer::Instance()
{
    if (!Panneau() && RouteurCourant && RouteurCourant->HoteModal()) {
        Panneau() = new PanneauImprimer(RouteurCourant->HoteModal());
        // An explicit hide keeps the new child from appearing together with its parent when that
        // one is shown.
        Panneau()->hide();
    }
    return Panneau();
}

// The order matters: widgets are made with their French texts, then translated, then connected,
// and only then put in their starting state.
PanneauImprimer::PanneauImprimer(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("lyImprimer"));
    setProperty(ProprieteFormeProprietaire, QStringLiteral("frmPrincipale"));
    // A plain child widget shows what lies beneath it; filling the background and setting its
    // Window colour together make the panel opaque white.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, CouleursQuilmo::Blanc);
    setPalette(pal);
    setFrameShape(QFrame::Box);
    setMinimumWidth(460);

    auto* v = new QVBoxLayout(this);
    auto* titre = new QLabel(QString::fromUtf8("Génération du PDF"), this);
    titre->setObjectName(QStringLiteral("lbTitreImprimer"));
    titre->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold; color: %1;").arg(CouleursQuilmo::Accent.name()));
    v->addWidget(titre);

    auto* lbNom = new QLabel(QStringLiteral("Nom du fichier PDF :"), this);
    lbNom->setObjectName(QStringLiteral("lbNomFichierPdf"));
    v->addWidget(lbNom);
    FedNomFichierPdf = new QLineEdit(this);
    FedNomFichierPdf->setObjectName(QStringLiteral("edNomFichierPdf"));
    v->addWidget(FedNomFichierPdf);

    FLayout5 = new QWidget(this);
    FLayout5->setObjectName(QStringLiteral("Layout5"));
    auto* v5 = new QVBoxLayout(FLayout5);
    v5->setContentsMargins(0, 0, 0, 0);
    FcbImprimerTout = Case(FLayout5, "cbImprimerTout", QStringLiteral("Imprimer tout le projet"));
    v5->addWidget(FcbImprimerTout);
    FtreeImpression = new QTreeWidget(FLayout5);
    FtreeImpression->setObjectName(QStringLiteral("treeImpression"));
    FtreeImpression->setHeaderHidden(true);
    FtreeImpression->setMinimumHeight(160);
    v5->addWidget(FtreeImpression);
    v->addWidget(FLayout5);

    FcbDocsTech = Case(this, "cbDocsTech", QString::fromUtf8("Imprimer les docs techniques des unités"));
    FcbImprimerVr = Case(this, "cbImprimerVr", QString::fromUtf8("Visualiser la Vr dans toutes les pièces sélectionnées"));
    FcheckBasseQualite = Case(this, "checkBasseQualite", QStringLiteral("Faible qualité des images"));
    FcheckBasseQualite->hide();
    v->addWidget(FcbDocsTech);
    v->addWidget(FcbImprimerVr);

    FlyScreenshots = new QWidget(this);
    FlyScreenshots->setObjectName(QStringLiteral("lyScreenshots"));
    auto* vs = new QVBoxLayout(FlyScreenshots);
    vs->setContentsMargins(0, 0, 0, 0);
    auto* lbVues = new QLabel(QStringLiteral("Insertion de vue 3D"), FlyScreenshots);
    lbVues->setObjectName(QStringLiteral("lbTitreScreenshots"));
    vs->addWidget(lbVues);
    auto* grille = new QHBoxLayout;
    // Same order as VueRapport: the index of a box in FVues is used as the index in
    // TChoixImpression::Vues and compared with the enumerators in InitCheckboxScreenshots. A view
    // added to one must be added at the same place in the other, and the table needs at least
    // NombreVuesRapport rows.
    const struct
    {
        const char* nom;
        const char* texte;
    } vues[] = {{"checkAvant", "Vue \"Avant\""},   {"checkArriere", "Vue \"Arrière\""}, {"checkDessus", "Vue \"Dessus\""},
                {"checkDessous", "Vue \"Dessous\""}, {"checkGauche", "Vue \"Gauche\""},  {"checkDroite", "Vue \"Droite\""},
                {"checkTroisQuart", "Vue \"Trois-quart\""}};
    auto* col1 = new QVBoxLayout;
    auto* col2 = new QVBoxLayout;
    // The first four views go to the left column and the others to the right, whose stretch keeps
    // them level with the top.
    for (int i = 0; i < NombreVuesRapport; ++i) {
        FVues << Case(FlyScreenshots, vues[i].nom, QString::fromUtf8(vues[i].texte));
        (i < 4 ? col1 : col2)->addWidget(FVues.last());
    }
    col2->addStretch(1);
    grille->addLayout(col1);
    grille->addLayout(col2);
    vs->addLayout(grille);
    v->addWidget(FlyScreenshots);

    FlbCalculDeVr = new QLabel(QStringLiteral("Calcul des Vr en cours..."), this);
    FlbCalculDeVr->setObjectName(QStringLiteral("lbCalculDeVr"));
    v->addWidget(FlbCalculDeVr);
    auto* barre = new QHBoxLayout;
    FAniIndicatorWaiting = new QProgressBar(this);
    FAniIndicatorWaiting->setObjectName(QStringLiteral("AniIndicatorWaiting"));
    // Equal bounds of 0 make Qt draw a moving busy bar instead of a percentage.
    FAniIndicatorWaiting->setRange(0, 0);
    FAniIndicatorWaiting->setMaximumWidth(40);
    FAniIndicatorWaiting->setTextVisible(false);
    FProgressBarImprimer = new QProgressBar(this);
    FProgressBarImprimer->setObjectName(QStringLiteral("ProgressBarImprimer"));
    FProgressBarImprimer->setTextVisible(true);
    // Stops the report under way; the panel's Cancel is hidden meanwhile, as Print is.
    FbtArreterImpression = new QPushButton(QStringLiteral("Arrêter"), this);
    FbtArreterImpression->setObjectName(QStringLiteral("btArreterImpression"));
    barre->addWidget(FAniIndicatorWaiting);
    barre->addWidget(FProgressBarImprimer, 1);
    barre->addWidget(FbtArreterImpression);
    v->addLayout(barre);

    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    FbtImprimerOui = new QPushButton(QStringLiteral("Imprimer"), this);
    FbtImprimerOui->setObjectName(QStringLiteral("btImprimerOui"));
    FbtImprimerAnnuler = new QPushButton(QStringLiteral("Annuler"), this);
    FbtImprimerAnnuler->setObjectName(QStringLiteral("btImprimerAnnuler"));
    boutons->addWidget(FbtImprimerOui);
    boutons->addWidget(FbtImprimerAnnuler);
    v->addLayout(boutons);

    // Done once the children exist and before the connections, so that no text set here reaches
    // the handlers.
    if (TranslationCourante)
        TranslationCourante->SetTextesDesComponents(this, QStringLiteral("frmPrincipale"));

    // The "print all" box writes to the tree and the tree writes back to the box. Each handler
    // blocks the signals of the widget it changes, otherwise they would call one another.
    connect(FcbImprimerTout, &QCheckBox::toggled, this, [this](bool c) { CocheTout(c); });
    connect(FtreeImpression, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* n, int) { SynchroniseImprimerTout(n); });
    connect(FedNomFichierPdf, &QLineEdit::textChanged, this, [this] { MajBoutonImprimer(); });
    connect(FbtImprimerOui, &QPushButton::clicked, this, [this] { Imprime(); });
    connect(FbtImprimerAnnuler, &QPushButton::clicked, this, [this] { Annule(); });
    // Only asks the assembly to stop. It is freed in Fin, once Etape reports that nothing is left
    // to do.
    connect(FbtArreterImpression, &QPushButton::clicked, this, [this] {
        if (FAssemblage)
            FAssemblage->Annule();
    });
    Reinitialise();
    MetEnCours(false);
}

// Covers a panel destroyed in the middle of a report. The assembly goes first, while the pictures
// it refers to and the widgets its progress callback uses are still alive; then the window gets
// back its earlier right to close, which would otherwise stay refused.
PanneauImprimer::~PanneauImprimer()
{
    if (FAssemblage) {
        FAssemblage.reset();
        if (RouteurCourant)
            RouteurCourant->SetCanClose(FAncienCanClose);
    }
}

// Returns to the defaults of a new project. A report under way keeps its settings, so nothing
// happens then.
void PanneauImprimer::Reinitialise()
{
    if (EnCours())
        return;
    FedNomFichierPdf->clear();
    {
        // Without the block, checking the box would run CocheTout on a tree that Ouvre has not
        // refilled yet, and so write to rooms of the previous project that may no longer exist.
        const QSignalBlocker b(FcbImprimerTout);
        FcbImprimerTout->setChecked(true);
    }
    InitCheckboxScreenshots();
    FcbDocsTech->setChecked(true);
    FcbImprimerVr->setChecked(false);
    FcheckBasseQualite->setChecked(false);
}

// By default the front and three-quarter views are checked and the others cleared.
void PanneauImprimer::InitCheckboxScreenshots()
{
    for (int i = 0; i < FVues.size(); ++i)
        FVues[i]->setChecked(i == static_cast<int>(VueRapport::Avant) || i == static_cast<int>(VueRapport::TroisQuart));
}

// Reopening during a report only shows the running panel again, without touching the name, the
// tree or the choices. Otherwise the panel is brought in line with the current project before it
// is shown.
void PanneauImprimer::Ouvre()
{
    if (EnCours()) {
        if (RouteurCourant && RouteurCourant->HoteModal())
            RouteurCourant->HoteModal()->OverlayShow(this);
        return;
    }
    // Comes before the quick-selection settings below, because it enables the controls that these
    // may then disable.
    MetEnCours(false);
    // On the first opening FProjet is null and the constructor's defaults stand. For the same
    // project, the name and options left by the user are kept; for another one they are reset,
    // which empties the name so that a new one is proposed.
    if (FProjet != ProjetCourant && FProjet)
        Reinitialise();
    FProjet = ProjetCourant;
    if (FedNomFichierPdf->text().isEmpty())
        FedNomFichierPdf->setText(NomRapportPropose(ProjetCourant, ModeSelectionRapide));
    {
        // Filling the tree would otherwise send itemChanged for the nodes as they are set up, and
        // SynchroniseImprimerTout would count a half-filled tree.
        const QSignalBlocker b(FtreeImpression);
        FtreeImpression->clear();
        if (RouteurCourant)
            RouteurCourant->AfficheProjetDansTree(FtreeImpression, ProjetCourant);
    }
    {
        // The box follows the tree here, not the reverse. With 3 rooms checked out of 5 it is
        // cleared; unblocked, that change could run CocheTout(false) and uncheck those 3 as well.
        const QSignalBlocker b(FcbImprimerTout);
        FcbImprimerTout->setChecked(ProjetCourant && CompteLocauxCoches() == ProjetCourant->CombienDeLocauxDansLeProjet());
    }
    // In quick selection there is no choice of rooms or 3D views, and the Vr box is hidden; Choix
    // also ignores that box, which may still be checked.
    FLayout5->setEnabled(!ModeSelectionRapide);
    FlyScreenshots->setEnabled(!ModeSelectionRapide);
    FcbImprimerVr->setVisible(!ModeSelectionRapide);
    MajBoutonImprimer();
    if (RouteurCourant && RouteurCourant->HoteModal())
        RouteurCourant->HoteModal()->OverlayShow(this);
    // A key pressed as soon as the panel opens then reaches Cancel rather than starting a report.
    FbtImprimerAnnuler->setFocus();
}

// Lists the room nodes depth first, in the order displayed. Choix keeps this order for the rooms
// it passes to the report.
QList<QTreeWidgetItem*> PanneauImprimer::NoeudsLocaux() const
{
    QList<QTreeWidgetItem*> liste;
    // Held in a std::function so that the lambda can call itself through its captured name.
    std::function<void(QTreeWidgetItem*)> parcours = [&](QTreeWidgetItem* n) {
        if (LocalDuNoeud(n))
            liste << n;
        for (int i = 0; i < n->childCount(); ++i)
            parcours(n->child(i));
    };
    for (int i = 0; i < FtreeImpression->topLevelItemCount(); ++i)
        parcours(FtreeImpression->topLevelItem(i));
    return liste;
}

// Adds 1 for each room fully checked; a partially checked state counts as 0.
int PanneauImprimer::CompteLocauxCoches() const
{
    int n = 0;
    for (QTreeWidgetItem* i : NoeudsLocaux())
        n += i->checkState(0) == Qt::Checked;
    return n;
}

int PanneauImprimer::CompteVuesCochees() const
{
    int n = 0;
    for (const QCheckBox* c : FVues)
        n += c->isChecked();
    return n;
}

// Gives the same state to each node and to its room's Imprimer. The block avoids a call to
// SynchroniseImprimerTout per node, where the first change would already alter the box being
// applied.
void PanneauImprimer::CocheTout(bool pCoche)
{
    const QSignalBlocker b(FtreeImpression);
    for (QTreeWidgetItem* n : NoeudsLocaux()) {
        n->setCheckState(0, pCoche ? Qt::Checked : Qt::Unchecked);
        LocalDuNoeud(n)->SetImprimer(pCoche);
    }
}

// Carries a node's check to its room, then recounts. A node that is not a room changes no flag but
// still leads to the recount.
void PanneauImprimer::SynchroniseImprimerTout(QTreeWidgetItem* pNoeud)
{
    if (TLocal* l = LocalDuNoeud(pNoeud))
        l->SetImprimer(pNoeud->checkState(0) == Qt::Checked);
    // With 5 rooms, unchecking one leaves 4, so the box is cleared. Unblocked, its toggled signal
    // would call CocheTout(false) and uncheck the other 4.
    const QSignalBlocker b(FcbImprimerTout);
    FcbImprimerTout->setChecked(ProjetCourant && CompteLocauxCoches() == ProjetCourant->CombienDeLocauxDansLeProjet());
}

// Print is available only when the typed name gives a report path, the same test that Imprime uses
// before checking the destination.
void PanneauImprimer::MajBoutonImprimer()
{
    FbtImprimerOui->setEnabled(!CheminRapport(FedNomFichierPdf->text()).isEmpty());
}

// Copies the choices by value, so the assembly does not read the widgets during the report. The
// rooms stay pointers and must outlive it.
TChoixImpression PanneauImprimer::Choix() const
{
    TChoixImpression c;
    c.NomFichier = FedNomFichierPdf->text();
    for (QTreeWidgetItem* n : NoeudsLocaux())
        if (n->checkState(0) == Qt::Checked)
            c.Locaux << LocalDuNoeud(n);
    for (int i = 0; i < FVues.size(); ++i)
        c.Vues[i] = FVues[i]->isChecked();
    c.DocsTech = FcbDocsTech->isChecked();
    // The box is hidden in quick selection but can keep a check made before, hence the second
    // condition.
    c.Vr = FcbImprimerVr->isChecked() && !ModeSelectionRapide;
    c.BasseQualite = FcheckBasseQualite->isChecked();
    c.ModeSelectionRapide = ModeSelectionRapide;
    return c;
}

// Switches between choosing and printing: inputs are enabled or disabled, Print and Cancel give
// way to Stop and the progress row, and the modal host is locked or unlocked with them.
void PanneauImprimer::MetEnCours(bool pEnCours)
{
    // The casts give the list a single pointer type; with mixed widget types the compiler could
    // not deduce it.
    for (QWidget* w : {static_cast<QWidget*>(FedNomFichierPdf), static_cast<QWidget*>(FcbImprimerTout),
                       static_cast<QWidget*>(FtreeImpression), static_cast<QWidget*>(FcbDocsTech),
                       static_cast<QWidget*>(FcbImprimerVr)})
        w->setEnabled(!pEnCours);
    for (QCheckBox* c : FVues)
        c->setEnabled(!pEnCours);
    FbtImprimerOui->setVisible(!pEnCours);
    FbtImprimerAnnuler->setVisible(!pEnCours);
    FbtArreterImpression->setVisible(pEnCours);
    FProgressBarImprimer->setVisible(pEnCours);
    FAniIndicatorWaiting->setVisible(pEnCours);
    // Hidden in both states; the progress callback shows it when the next step is a Vr search.
    FlbCalculDeVr->setVisible(false);
    if (RouteurCourant && RouteurCourant->HoteModal())
        RouteurCourant->HoteModal()->SetVerrouille(pEnCours);
    // The bar's row came or went: the panel takes its size again, still centred, with no empty band.
    // (the layout's minimum still holds the row until it is made again)
    layout()->activate();
    adjustSize();
    // Only a visible panel is centred again, its size having just changed under the user's eyes.
    if (QWidget* hote = parentWidget(); hote && isVisible())
        move((hote->width() - width()) / 2, (hote->height() - height()) / 2);
}

// Checks, creates and starts the report, then locks the panel. A refusal or a failed start returns
// before the lock, so the panel stays usable with the user's choices intact.
void PanneauImprimer::Imprime()
{
    if (EnCours() || !ProjetCourant)
        return;
    // The report's name in the data folder may be a link: never followed over the project, the
    // settings, another file of that folder or the resource folder (the data sheets it merges).
    // The report is written where the check found it would land, and a link made there while the
    // report runs is replaced, not followed: what was checked is what is written.
    TChoixImpression choix = Choix();
    if (const QString chemin = CheminRapport(FedNomFichierPdf->text()); !chemin.isEmpty()) {
        // An empty Id means the destination is accepted. The call also fills choix.Destination, so
        // it must come before choix is handed to the assembly.
        const TMessageCli refus =
            RefusSortieRapport(chemin, CheminFichierProjet(ProjetCourant),
                               GetCheminDonneesUtilisateur(QStringLiteral("session.xml")), DossiersDonneesProgramme(),
                               SystemeCourant ? SystemeCourant->PathRessource() : QString(), chemin,
                               &choix.Destination);
        if (!refus.Id.isEmpty()) {
            AfficheErreur(refus.Texte());
            return;
        }
    }
    // Made once and kept for later reports. The assembly receives it by reference, so it must not
    // be replaced while one is running.
    if (!FImages)
        FImages = FabriqueImages();
    FAssemblage = std::make_unique<AssemblageRapport>(
        *ProjetCourant, choix, *FImages, [this](int faites, int total, const QString& etape) {
            // The maximum is at least 1, because a total of 0 would give the range 0 to 0 and turn
            // the bar into a busy indicator.
            FProgressBarImprimer->setRange(0, std::max(total, 1));
            FProgressBarImprimer->setValue(faites);
            FProgressBarImprimer->setFormat(etape);
            // FAssemblage is tested because it is still null if progress is reported while the
            // object is being constructed.
            FlbCalculDeVr->setVisible(FAssemblage && FAssemblage->EtapeSuivanteVr());
        });
    // State and error are copied before the assembly is freed. A start that ends in another state
    // than Echec closes quietly, with no error box.
    if (!FAssemblage->Demarre()) {
        const auto etat = FAssemblage->EtatCourant();
        const QString erreur = FAssemblage->Erreur();
        FAssemblage.reset();
        if (etat == AssemblageRapport::Etat::Echec)
            AfficheErreur(erreur);
        return;
    }
    if (RouteurCourant) {
        // The earlier value is kept rather than assumed true, since other work may already forbid
        // closing; Fin and the destructor restore it.
        FAncienCanClose = RouteurCourant->CanClose();
        RouteurCourant->SetCanClose(false);
    }
    MetEnCours(true);
    FbtArreterImpression->setFocus();
    // Each step is posted with a zero delay, so that painting and a click on Stop are handled
    // between two steps. With the panel as context, a pending call is dropped if the panel is
    // destroyed.
    QTimer::singleShot(0, this, [this] { EtapeSuivante(); });
}

// Closes the panel only when no report is running; during one, Stop is the way out.
void PanneauImprimer::Annule()
{
    if (FAssemblage)
        return;
    if (RouteurCourant && RouteurCourant->HoteModal())
        RouteurCourant->HoteModal()->Ferme();
}

// Runs one step and posts the next while Etape returns true. The first test covers a posted call
// that arrives after the assembly has been freed.
void PanneauImprimer::EtapeSuivante()
{
    if (!FAssemblage)
        return;
    if (FAssemblage->Etape())
        QTimer::singleShot(0, this, [this] { EtapeSuivante(); });
    else
        Fin();
}

void PanneauImprimer::RendCourantLocalVr(TLocal* pLocal)
{
    // The room whose residual velocity was searched last stays the current one, also after a
    // cancel: its velocities are the ones the 3D page then shows.
    if (!pLocal || pLocal == LocalCourant || !ProjetCourant)
        return;
    // Dimensions typed for the room left are answered for that room.
    if (RouteurCourant)
        RouteurCourant->ConfirmeDimensionsLocal();
    LocalCourant = pLocal;
    BatimentCourant = pLocal->Pere();
    // A selected unit belongs to one room. If that is not the new current room, the pointer and
    // its number are cleared together so that they never disagree; the InterditCourant pair is
    // treated the same way.
    if (UniteCourante && UniteCourante->Pere() != pLocal) {
        UniteCourante = nullptr;
        NumUniteSelectionnee = -1;
    }
    if (InterditCourant && InterditCourant->Pere() != pLocal) {
        InterditCourant = nullptr;
        NumInterditSelectionne = -1;
    }
    // The question about typed dimensions was settled above for the room left, so the new room
    // starts without one pending.
    DimensionsLocalModifiees = false;
    RazDrapeauEtPoint3D(CameraVue3DSauvegardee);
    if (!RouteurCourant)
        return;
    RouteurCourant->UpdateProjetDansTree(pLocal, 4);
    // A page of the room shown under the panel shows the new current room, never the old one.
    const int page = RouteurCourant->PageEnCours();
    // Passing true shows the page again without adding an entry to the page history.
    if (page == 7 || page == 8 || page == 14 || page == 16)
        RouteurCourant->AfficheForm(page, true);
}

// Ends a report whether it was completed, failed or cancelled. What is needed is copied first,
// because the assembly is freed before the panel is unlocked and the pages are refreshed.
void PanneauImprimer::Fin()
{
    const auto etat = FAssemblage->EtatCourant();
    const QString fichier = FAssemblage->Fichier();
    const QString erreur = FAssemblage->Erreur();
    TLocal* localVr = FAssemblage->DernierLocalVr();
    const bool sansImages = FAssemblage->ImagesManquantes() > 0;
    QStringList fichesEcartees;
    for (const QString& f : FAssemblage->FichesEcartees())
        fichesEcartees << QDir::toNativeSeparators(f);
    FAssemblage.reset();
    MetEnCours(false);
    if (RouteurCourant)
        RouteurCourant->SetCanClose(FAncienCanClose);
    // Called for every outcome, after the panel is unlocked and the right to close restored; it
    // does nothing when no room was searched.
    RendCourantLocalVr(localVr);
    if (etat == AssemblageRapport::Etat::Termine) {
        // Only a completed report closes the panel. After a failure or a cancel it stays open with
        // its choices, ready for another try.
        if (RouteurCourant && RouteurCourant->HoteModal())
            RouteurCourant->HoteModal()->Ferme();
        // The report is written: where it is comes first; pictures it goes without and a viewer that
        // did not open it are notes.
        OpenWithDesktop(QUrl::fromLocalFile(fichier), this, [this, fichier, sansImages, fichesEcartees](bool ouvert) {
            // Built once the desktop has answered, so that one message can hold the path and all
            // the notes. File name and lists are captured by value because Fin may have returned
            // by then.
            TDemandeMessage d{TTypeMessage::Information, mbOK, mbOK,
                              Format(MessagesTraduits::lb_rapportecrit, {QDir::toNativeSeparators(fichier)}), {},
                              MessagesTraduits::lb_ouvrirdossier};
            if (sansImages)
                d.texte += QStringLiteral("\n\n") + MessagesTraduits::lb_rapportsansimages3d;
            if (!fichesEcartees.isEmpty())
                d.texte += QStringLiteral("\n\n") + MessagesTraduits::lb_rapportfichesecartees + u'\n' +
                           fichesEcartees.join(u'\n');
            if (!ouvert)
                d.texte += QStringLiteral("\n\n") + MessagesTraduits::lb_rapportnonouvert;
            // mbAction is the extra button that opens the folder; any other answer ends here.
            if (MessageDlg(d) != mbAction)
                return;
            const QString dossier = QFileInfo(fichier).absolutePath();
            OpenWithDesktop(QUrl::fromLocalFile(dossier), this, [dossier](bool montre) {
                if (!montre)
                    AfficheErreur(Format(MessagesTraduits::lb_dossiernonouvert, {QDir::toNativeSeparators(dossier)}));
            });
        });
    } else if (etat == AssemblageRapport::Etat::Echec) {
        // The reason comes from the file or PDF layer: under our own words, the whole in the details.
        AfficheErreur(TexteRapportNonEcrit(erreur), erreur);
    }
    // Sent for each report that was started, cancelled ones included, but not when Demarre refused
    // to start. The assembly is already freed, so listeners get the state and the file name as
    // copies.
    Q_EMIT RapportTermine(static_cast<int>(etat), fichier);
}
