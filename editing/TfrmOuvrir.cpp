/*
 * Builds the page where projects are opened: a folder tree on the left, a grid of project cards on
 * the right, and hidden panels for the folder menu and its confirmations. The data work goes to
 * the navigator, whose NodeEnCours is the selection that the tree, the cards and the menu share.
 * An operation typically closes its panel, saves if folders changed, refills the tree with
 * RemplitArbre, then calls SelectionneNoeud, which refreshes the menu entries and the cards. Cards
 * and move-list rows are made in batches on scrolling, so FNbCartes and FRangsDossiers must match
 * what the layouts hold.
 */
#include "editing/TfrmOuvrir.h"

#include "editing/ElementsEdition.h"
#include "editing/FolderTreeModel.h"
#include "model/FolderTree.h"
#include "model/MessagesTraduits.h"
#include "model/TDataModuleQuilmo.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "platform/Base64.h"
#include "platform/FileRoutines.h"
#include "shell/ChoixFichier.h"
#include "shell/CouleursQuilmo.h"
#include "shell/Dialogues.h"
#include "shell/IRouteur.h"
#include "shell/RegistrePages.h"
#include "shell/THoteModal.h"
#include "shell/TImageBouton.h"
#include "shell/TexteElide.h"
#include "translation/TTranslation.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTreeView>
#include <QVBoxLayout>

// Points at the page built last. The constructor sets it and the destructor clears it, so it is
// null before the first page exists.
TfrmOuvrir* frmOuvrir = nullptr;

namespace {

// Size of a card, its margin included. The column count is the view's width divided by this one:
// 800 pixels give 4 columns and leave 68 unused. HauteurGrille and CartesJusquA are not passed
// these sizes, so check them against any change made here.
constexpr int kLargeurCarte = 183;
constexpr int kHauteurCarte = 205;
const char* const kNoeud = "noeud";

// Makes a hidden white panel of fixed width whose height follows its contents. The panels are not
// in the page's own layout: they stay hidden until the modal host, or a plain show() when there is
// no host, brings them up.
QWidget* Panneau(QWidget* parent, const QString& nom, int largeur)
{
    auto* p = new QFrame(parent);
    p->setObjectName(nom);
    p->setFixedWidth(largeur);
    p->setAttribute(Qt::WA_StyledBackground);
    // The "#name" selector limits the border and background to the panel itself. A rule without a
    // selector would cascade to every label and button inside it.
    p->setStyleSheet(QStringLiteral("#%1 { background: white; border: 1px solid %2; }").arg(nom, CouleursQuilmo::Inactif.name()));
    p->hide();
    return p;
}

QFrame* Ligne(QWidget* parent, const QString& nom)
{
    auto* l = new QFrame(parent);
    l->setObjectName(nom);
    l->setFrameShape(QFrame::HLine);
    l->setStyleSheet(QStringLiteral("color: %1;").arg(CouleursQuilmo::Inactif.name()));
    return l;
}

// Lays out again the parts of a hidden panel whose entries were shown or hidden, innermost first:
// a hidden widget's layout waits for it to be shown, so the panel would take the size of its
// parts at the previous opening.
void RevoitMiseEnPage(QWidget* panneau)
{
    // A parent comes before its children: from the end, every part after its own parts.
    const QList<QWidget*> parties = panneau->findChildren<QWidget*>();
    for (auto it = parties.crbegin(); it != parties.crend(); ++it)
        if (QLayout* ly = (*it)->layout()) {
            // invalidate() drops the cached sizes and activate() recomputes them at once instead
            // of waiting for the next event, so a parent handled later reads up-to-date sizes from
            // its children.
            ly->invalidate();
            ly->activate();
        }
    // findChildren does not return the panel itself, so its own layout is redone separately, and
    // last, once all its parts are right.
    if (QLayout* ly = panneau->layout()) {
        ly->invalidate();
        ly->activate();
    }
}

} // namespace

// Only creates and connects widgets. The navigator is not called here, so the tree and the grid
// stay empty until InitForm or another operation fills them.
TfrmOuvrir::TfrmOuvrir() : TPageBase(QStringLiteral("frmOuvrir"))
{
    frmOuvrir = this;
    auto* h = new QHBoxLayout(lyParent());
    h->setContentsMargins(20, 16, 20, 16);
    h->setSpacing(20);

    // Left: folder tree.
    auto* gauche = new QWidget(lyParent());
    gauche->setObjectName(QStringLiteral("lyGauche"));
    gauche->setFixedWidth(320);
    auto* g = new QVBoxLayout(gauche);
    g->setContentsMargins(0, 0, 0, 0);
    auto* entete = new QHBoxLayout();
    entete->addWidget(TexteNomme(gauche, QStringLiteral("lbTitre"), QStringLiteral("Projets Quilmo"), 16, true,
                                 CouleursQuilmo::Accent));
    entete->addStretch(1);
    auto* imgImport = ImageNommee(gauche, QStringLiteral("imgImport"), TPictoEdition::Importer, 28, 0.6,
                                  CouleursQuilmo::Texte);
    imgImport->setToolTip(QStringLiteral("Importer un projet Quilmo 3D"));
    connect(imgImport, &TImageBouton::clicked, this, &TfrmOuvrir::ImgImporterClick);
    entete->addWidget(imgImport);
    FimgDeplacer = ImageNommee(gauche, QStringLiteral("imgDeplacer"), TPictoEdition::Dossier, 28, 0.6,
                               CouleursQuilmo::Texte);
    FimgDeplacer->setToolTip(QStringLiteral("Gestion des dossiers"));
    connect(FimgDeplacer, &TImageBouton::clicked, this, &TfrmOuvrir::AfficheMenuDossiers);
    entete->addWidget(FimgDeplacer);
    g->addLayout(entete);
    FtreeProjets = new QTreeView(gauche);
    FtreeProjets->setObjectName(QStringLiteral("treeProjets"));
    FtreeProjets->setHeaderHidden(true);
    FtreeProjets->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every row is one line of the same font and icon: a hundred thousand rows are laid out and
    // scrolled without asking each its height.
    FtreeProjets->setUniformRowHeights(true);
    FModeleArbre = new FolderTreeModel(FtreeProjets);
    FtreeProjets->setModel(FModeleArbre);
    // A project's name the tree cuts shows whole in its tool tip.
    FtreeProjets->setItemDelegate(new TDelegueNomGarde(FtreeProjets));
    FtreeProjets->setIconSize(QSize(18, 18));
    FtreeProjets->setStyleSheet(QStringLiteral("QTreeView { border: 1px solid %1; font: 11pt 'Arial'; color: %2; }"
                                               " QTreeView::item:selected { background: %3; color: %2; }")
                                    .arg(CouleursQuilmo::Inactif.name(), CouleursQuilmo::Texte.name(),
                                         CouleursQuilmo::AccentClair.name()));
    g->addWidget(FtreeProjets, 1);
    // Follows a row chosen by the user. While FRemplissage is set the change comes from the code
    // itself, in RemplitArbre or SelectionneNoeud, and is ignored: otherwise the view could
    // overwrite the navigator's node during a refill, and the cards would be built twice.
    auto choisi = [this](const QModelIndex& courant) {
        if (FRemplissage || !courant.isValid())
            return;
        Navigateur().SetNodeEnCours(FModeleArbre->NoeudDe(courant));
        AfficheEntreesMenuDossiers();
        RafraichitListeProjets();
    };
    // The selection model exists only once setModel has run, so this connection must come after
    // it. Giving the view another model would replace the selection model and lose the connection.
    connect(FtreeProjets->selectionModel(), &QItemSelectionModel::currentChanged, this, choisi);
    h->addWidget(gauche);

    // Right: cards.
    FVertScrollBox = new QScrollArea(lyParent());
    FVertScrollBox->setObjectName(QStringLiteral("VertScrollBox"));
    FVertScrollBox->setWidgetResizable(true);
    FVertScrollBox->setFrameShape(QFrame::NoFrame);
    // Made without a parent because setWidget, below, hands it over to the scroll area.
    FlyListeProjets = new QWidget();
    FlyListeProjets->setObjectName(QStringLiteral("lyListeProjets"));
    FGrille = new QGridLayout(FlyListeProjets);
    FGrille->setContentsMargins(0, 0, 0, 0);
    FGrille->setSpacing(0);
    FGrille->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FVertScrollBox->setWidget(FlyListeProjets);
    // Ten thousand projects in a folder: their cards are made as they come into view.
    connect(FVertScrollBox->verticalScrollBar(), &QScrollBar::valueChanged, this, &TfrmOuvrir::AjouteCartesVisibles);
    // A taller or wider view shows more cards without any scrolling, so eventFilter watches the
    // viewport's resizes as well.
    FVertScrollBox->viewport()->installEventFilter(this);
    h->addWidget(FVertScrollBox, 1);

    ConstruitPanneaux();
}

// Clears the global pointer only if it still designates this page: if a newer page has registered
// itself meanwhile, its pointer is left alone.
TfrmOuvrir::~TfrmOuvrir()
{
    if (frmOuvrir == this)
        frmOuvrir = nullptr;
}

// Creates the navigator at the first call, not in the constructor. The folder tree is chosen at
// that moment and kept: a router that appears later does not replace it. Without a router, a
// static empty tree stands in, shared by all the pages created that way.
TNavigateurProjets& TfrmOuvrir::Navigateur()
{
    if (!FNavigateur) {
        static FolderTree arbreSansFenetre;
        FNavigateur = std::make_unique<TNavigateurProjets>(RouteurCourant ? RouteurCourant->ArbreDossiers()
                                                                          : arbreSansFenetre,
                                                           SessionCourante, DataModuleQuilmo);
    }
    return *FNavigateur;
}

// ---------------------------------------------------------------------------------------------
// Panels (direct children of the form, so their texts keep the form's keys wherever they are shown)

void TfrmOuvrir::ConstruitPanneaux()
{
    // Folder menu.
    FlyMenu = Panneau(this, QStringLiteral("lyMenu"), 280);
    auto* m = new QVBoxLayout(FlyMenu);
    m->setContentsMargins(10, 8, 10, 8);
    m->addWidget(TexteNomme(FlyMenu, QStringLiteral("lbTitreDeplacer"), QStringLiteral("Déplacer vers..."), 12, true,
                            CouleursQuilmo::Accent));
    FvsbDossiers = new QScrollArea(FlyMenu);
    FvsbDossiers->setObjectName(QStringLiteral("vsbDossiers"));
    FvsbDossiers->setFrameShape(QFrame::NoFrame);
    FvsbDossiers->setWidgetResizable(true);
    FvsbDossiers->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FlyListeDossiers = new QWidget();
    FlyListeDossiers->setObjectName(QStringLiteral("lyListeDossiers"));
    FListeDossiersLayout = new QVBoxLayout(FlyListeDossiers);
    FListeDossiersLayout->setContentsMargins(0, 0, 0, 0);
    FListeDossiersLayout->setSpacing(5);
    FvsbDossiers->setWidget(FlyListeDossiers);
    // Ten thousand folders: the move list's rows are made as they come into view.
    connect(FvsbDossiers->verticalScrollBar(), &QScrollBar::valueChanged, this, &TfrmOuvrir::AjouteRangsDossiers);
    m->addWidget(FvsbDossiers);
    // Its entries are shown or hidden according to the selection, so the height of this part
    // changes between two openings of the menu.
    FlyBottom = new QWidget(FlyMenu);
    FlyBottom->setObjectName(QStringLiteral("lyBottom"));
    auto* b = new QVBoxLayout(FlyBottom);
    b->setContentsMargins(0, 5, 0, 5);
    FlnSeparator1 = Ligne(FlyBottom, QStringLiteral("lnSeparator1"));
    b->addWidget(FlnSeparator1);
    // Builds one menu entry and stores its row in the member passed by reference, so that
    // AfficheEntreesMenuDossiers can show or hide it. The hover handler copies the two pointers:
    // nothing in it refers to this function's locals once the function has returned.
    auto Entree = [&](QWidget*& ly, const QString& nomLy, const QString& nomLb, const QString& texte,
                      void (TfrmOuvrir::*action)()) {
        ly = new QWidget(FlyBottom);
        ly->setObjectName(nomLy);
        ly->setAttribute(Qt::WA_StyledBackground);
        auto* l = new QHBoxLayout(ly);
        l->setContentsMargins(10, 2, 10, 2);
        auto* lb = TexteCliquable(ly, nomLb, texte, 11, false, CouleursQuilmo::Texte);
        l->addWidget(lb);
        connect(lb, &TTexteCliquable::clicked, this, action);
        // Hover: amber background under the entry, white text.
        connect(lb, &TTexteCliquable::survol, ly, [ly, lb](bool dessus) {
            // The background is a style sheet on the row and the text colour a palette entry on
            // the label, so leaving has to undo both: an empty sheet and the usual text colour.
            ly->setStyleSheet(dessus ? QStringLiteral("background: %1;").arg(CouleursQuilmo::Accent.name()) : QString());
            QPalette pal = lb->palette();
            pal.setColor(QPalette::WindowText, dessus ? Qt::white : CouleursQuilmo::Texte);
            lb->setPalette(pal);
        });
        b->addWidget(ly);
    };
    Entree(FlyPopupCreer, QStringLiteral("lyPopupCreer"), QStringLiteral("lbCreer"), QStringLiteral("Créer un dossier..."),
           &TfrmOuvrir::AfficheNouveauDossier);
    Entree(FlyPopupRenommer, QStringLiteral("lyPopupRenommer"), QStringLiteral("lbRenommer"),
           QStringLiteral("Renommer le dossier..."), &TfrmOuvrir::AfficheRenommerDossier);
    Entree(FlyPopupSupprimer, QStringLiteral("lyPopupSupprimer"), QStringLiteral("lbSupprimer"),
           QStringLiteral("Supprimer le dossier..."), &TfrmOuvrir::AfficheSupprimerDossier);
    FlnSeparator2 = Ligne(FlyBottom, QStringLiteral("lnSeparator2"));
    b->addWidget(FlnSeparator2);
    Entree(FlyPopupDupliquer, QStringLiteral("lyPopupDupliquer"), QStringLiteral("lbDupliquer"),
           QStringLiteral("Dupliquer le projet"), &TfrmOuvrir::DupliqueProjet);
    m->addWidget(FlyBottom);

    auto Titre = [](QWidget* p, const QString& nom, const QString& texte) {
        return TexteNomme(p, nom, texte, 14, true, CouleursQuilmo::Accent);
    };
    auto Boutons = [](QWidget* p, QPushButton* oui, QPushButton* non) {
        auto* l = new QHBoxLayout();
        l->addStretch(1);
        l->addWidget(oui);
        l->addWidget(non);
        // Confirmations default to No: Enter answers the focused cancel button.
        non->setDefault(true);
        oui->setAutoDefault(false);
        return l;
    };

    // New folder.
    FlyNouveauDossier = Panneau(this, QStringLiteral("lyNouveauDossier"), 420);
    auto* n = new QVBoxLayout(FlyNouveauDossier);
    n->setContentsMargins(20, 16, 20, 16);
    n->addWidget(Titre(FlyNouveauDossier, QStringLiteral("lbNouveauDossierTitre"),
                       QStringLiteral("Création du nouveau dossier")));
    FedNomDossier = EditNomme(FlyNouveauDossier, QStringLiteral("edNomDossier"), QStringLiteral("Nouveau dossier"));
    n->addWidget(FedNomDossier);
    n->addWidget(TexteNomme(FlyNouveauDossier, QStringLiteral("lbImbriquer"), QStringLiteral("Imbriquer le dossier sous :"),
                            10, false, CouleursQuilmo::Texte));
    FcbDossiers = new QComboBox(FlyNouveauDossier);
    FcbDossiers->setObjectName(QStringLiteral("cbDossiers"));
    n->addWidget(FcbDossiers);
    auto* btValider = BoutonAmbre(FlyNouveauDossier, QStringLiteral("btValider"), QStringLiteral("Valider"));
    auto* btAnnuler = BoutonGris(FlyNouveauDossier, QStringLiteral("btAnnuler"), QStringLiteral("Annuler"));
    n->addLayout(Boutons(FlyNouveauDossier, btValider, btAnnuler));
    // Undoes the default that Boutons gives to the cancel button: in this panel Enter validates
    // the name, and eventFilter takes care of it.
    btValider->setDefault(false);
    btAnnuler->setDefault(false);
    connect(btValider, &QPushButton::clicked, this, &TfrmOuvrir::ValideNouveauDossier);
    connect(btAnnuler, &QPushButton::clicked, this, &TfrmOuvrir::FermeMenuDossiers);
    FedNomDossier->installEventFilter(this);

    // Rename.
    FlyRenommer = Panneau(this, QStringLiteral("lyRenommer"), 420);
    auto* r = new QVBoxLayout(FlyRenommer);
    r->setContentsMargins(20, 16, 20, 16);
    r->addWidget(Titre(FlyRenommer, QStringLiteral("lbRenommerTitre"), QStringLiteral("Renommer un dossier")));
    r->addWidget(TexteNomme(FlyRenommer, QStringLiteral("lbNouveauNom"), QStringLiteral("Nouveau nom du dossier :"), 10,
                            false, CouleursQuilmo::Texte));
    FedNouveauNom = EditNomme(FlyRenommer, QStringLiteral("edNouveauNom"));
    r->addWidget(FedNouveauNom);
    auto* btRV = BoutonAmbre(FlyRenommer, QStringLiteral("btRenommerValider"), QStringLiteral("Valider"));
    auto* btRA = BoutonGris(FlyRenommer, QStringLiteral("btRenommerAnnuler"), QStringLiteral("Annuler"));
    r->addLayout(Boutons(FlyRenommer, btRV, btRA));
    // As in the new folder panel, Enter in the field validates, so the cancel button must not be
    // the default.
    btRA->setDefault(false);
    connect(btRV, &QPushButton::clicked, this, &TfrmOuvrir::ValideRenommer);
    connect(btRA, &QPushButton::clicked, this, &TfrmOuvrir::FermeMenuDossiers);
    FedNouveauNom->installEventFilter(this);

    // Delete a folder.
    FlySupprimer = Panneau(this, QStringLiteral("lySupprimer"), 460);
    auto* s = new QVBoxLayout(FlySupprimer);
    s->setContentsMargins(20, 16, 20, 16);
    s->addWidget(Titre(FlySupprimer, QStringLiteral("lbSupprimerTitre"), QStringLiteral("Supprimer un dossier")));
    FlbTexteSupprimer = TexteNomme(FlySupprimer, QStringLiteral("lbTexteSupprimer"), QString(), 11, false,
                                   CouleursQuilmo::Texte);
    FlbTexteSupprimer->setWordWrap(true);
    s->addWidget(FlbTexteSupprimer);
    s->addWidget(TexteNomme(FlySupprimer, QStringLiteral("lbSousTexteSupprimer"),
                            QStringLiteral("(Les sous-dossiers et projets seront également supprimés)"), 9, false,
                            CouleursQuilmo::Secondaire));
    auto* btSO = BoutonAmbre(FlySupprimer, QStringLiteral("btSupprimerOui"), QStringLiteral("Oui"));
    FbtSupprimerAnnuler = BoutonGris(FlySupprimer, QStringLiteral("btSupprimerAnnuler"), QStringLiteral("Annuler"));
    s->addLayout(Boutons(FlySupprimer, btSO, FbtSupprimerAnnuler));
    connect(btSO, &QPushButton::clicked, this, &TfrmOuvrir::ValideSupprimerDossier);
    connect(FbtSupprimerAnnuler, &QPushButton::clicked, this, &TfrmOuvrir::FermeMenuDossiers);

    // Delete a project.
    FlySupprimerProjet = Panneau(this, QStringLiteral("lySupprimerProjet"), 460);
    auto* sp = new QVBoxLayout(FlySupprimerProjet);
    sp->setContentsMargins(20, 16, 20, 16);
    // Created empty: AfficheSupprimerProjet writes the title with the project's name at each
    // opening.
    FlbSupprimerProjetTitre = Titre(FlySupprimerProjet, QStringLiteral("lbSupprimerProjetTitre"), QString());
    // The project's name, long or not, is read whole or cut where the tool tip gives it.
    FlbSupprimerProjetTitre->setWordWrap(true);
    sp->addWidget(FlbSupprimerProjetTitre);
    sp->addWidget(TexteNomme(FlySupprimerProjet, QStringLiteral("lbTexteSupprimerProjet"),
                             QStringLiteral("Le projet sera supprimé définitivement. Continuer ?"), 11, false,
                             CouleursQuilmo::Texte));
    // This button also carries the number of the project to delete, in its "projet" property, from
    // the opening of the panel to the click.
    FbtSupprimerProjetOui = BoutonAmbre(FlySupprimerProjet, QStringLiteral("btSupprimerProjetOui"), QStringLiteral("Oui"));
    FbtSupprimerProjetAnnuler =
        BoutonGris(FlySupprimerProjet, QStringLiteral("btSupprimerProjetAnnuler"), QStringLiteral("Annuler"));
    sp->addLayout(Boutons(FlySupprimerProjet, FbtSupprimerProjetOui, FbtSupprimerProjetAnnuler));
    connect(FbtSupprimerProjetOui, &QPushButton::clicked, this, &TfrmOuvrir::btSupprimerProjetOuiClick);
    connect(FbtSupprimerProjetAnnuler, &QPushButton::clicked, this, &TfrmOuvrir::FermeMenuDossiers);
}

// Serves the cards' viewport and the two name fields. Escape closes the panels and Enter validates
// the field it comes from; both are handled when the key is released and go no further. Enter
// released on another watched object is swallowed without doing anything.
bool TfrmOuvrir::eventFilter(QObject* o, QEvent* e)
{
    // Does not return: the resize still goes on to the base class.
    if (e->type() == QEvent::Resize && FVertScrollBox && o == FVertScrollBox->viewport())
        AjouteCartesVisibles();
    if (e->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Escape) {
            FermeMenuDossiers();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (o == FedNomDossier)
                ValideNouveauDossier();
            else if (o == FedNouveauNom)
                ValideRenommer();
            return true;
        }
    }
    return TPageBase::eventFilter(o, e);
}

// ---------------------------------------------------------------------------------------------
// Tree

void TfrmOuvrir::InitForm()
{
    // The node to show is asked for first but selected last, because IndexDe can find its row only
    // after the tree has been refilled. With a null node there is no selection, and the grid stays
    // empty, without even the new project card.
    FolderNode* n = Navigateur().PrepareEntree();
    RemplitArbre();
    SelectionneNoeud(n);
}

// Takes in a folder tree that has just been loaded: projects are placed in it first, then the rows
// are built from it. The current node is dropped, so no pointer from before the loading is used.
// No card is made here; that waits for a selection, such as the one InitForm makes.
void TfrmOuvrir::ArborescenceChargee()
{
    Navigateur().PlaceProjets();
    Navigateur().SetNodeEnCours(nullptr);
    RemplitArbre();
}

// Rebuilds the rows from the navigator's tree and opens every branch. It selects nothing itself:
// callers that want a current row call SelectionneNoeud afterwards.
void TfrmOuvrir::RemplitArbre()
{
    // Keeps the selection handler quiet while rows disappear and come back, since the view may
    // change its current row by itself during the refill.
    FRemplissage = true;
    // Painted once and shared by every row: a hundred thousand folders painted each their own.
    const QIcon dossier(PictoEdition(TPictoEdition::Dossier, 18, CouleursQuilmo::Accent));
    const QIcon projet(PictoEdition(TPictoEdition::Puce, 18, CouleursQuilmo::Texte));
    FModeleArbre->Remplit(Navigateur().Arbre(), dossier, projet);
    // Every row with rows below it opened, as expandAll does; expandAll also keeps a persistent
    // index for every row without any, which a hundred thousand projects make slow and heavy.
    for (const QModelIndex& i : FModeleArbre->RangsParents())
        FtreeProjets->setExpanded(i, true);
    FRemplissage = false;
}

// Makes a node current for the navigator, the tree, the menu and the cards together. A node with
// no row, null included, leaves the tree's current row as it is, but the menu and the cards still
// follow the navigator.
void TfrmOuvrir::SelectionneNoeud(FolderNode* pNoeud)
{
    Navigateur().SetNodeEnCours(pNoeud);
    // Without this flag setCurrentIndex would run the selection handler, and the cards would be
    // built there and again at the end of this method.
    FRemplissage = true;
    const QModelIndex i = FModeleArbre->IndexDe(pNoeud);
    if (i.isValid()) {
        FtreeProjets->setCurrentIndex(i);
        FtreeProjets->scrollTo(i);
    }
    FRemplissage = false;
    AfficheEntreesMenuDossiers();
    RafraichitListeProjets();
}

// ---------------------------------------------------------------------------------------------
// Cards

void TfrmOuvrir::ClearLayoutListeProjets()
{
    // takeAt gives up the item without destroying it or its widget, so both are dealt with here.
    // This can run during a card's own click, through OuvrirProjet and SelectionneNoeud, and the
    // widget goes to RetireCarte instead of being deleted on the spot. Taking the last item each
    // time leaves the others in place.
    while (FGrille->count() > 0) {
        QLayoutItem* item = FGrille->takeAt(FGrille->count() - 1);
        RetireCarte(item->widget());
        delete item;
    }
    // Zero also stops AjouteCartesVisibles, which a scroll or a resize may call before the grid
    // has its first card again.
    FNbCartes = 0;
}

// Rebuilds the grid for the current node: old cards out, project list read again, new project
// card, then the first batch of project cards. Painting is suspended throughout, so the empty grid
// is not seen.
void TfrmOuvrir::RafraichitListeProjets()
{
    FlyListeProjets->setUpdatesEnabled(false);
    ClearLayoutListeProjets();
    FProjetsDossier.clear();
    // Value kept when no card is to be highlighted. ProjetsDuDossier can replace it with the
    // number of the project whose card stands out.
    FSurligne = -1;
    if (FolderNode* sel = Navigateur().NodeEnCours()) {
        FProjetsDossier = Navigateur().ProjetsDuDossier(sel, &FSurligne);
        AjouteCarteNouveauProjet();
    }
    // Must come before the batch below, which measures from the scroll position. If the position
    // really changes, the signal already runs AjouteCartesVisibles from here, and the explicit
    // call then finds nothing left to add.
    FVertScrollBox->verticalScrollBar()->setValue(0);
    AjouteCartesVisibles();
    // Needed even though AjouteCartesVisibles sets the height too: it returns early when no card
    // is missing. In an empty folder the new project card is the only one, and without this line
    // the grid would keep the height of the previous folder.
    FlyListeProjets->setMinimumHeight(
        TNavigateurProjets::HauteurGrille(FNbCartes, FVertScrollBox->viewport()->width()));
    FlyListeProjets->setUpdatesEnabled(true);
}

// Adds the missing cards down to one full view below what is visible. Each batch raises the grid's
// minimum height, hence the scroll range, and the next scroll asks for more. Without that extra
// view the scroll bar would stop at the last card made.
void TfrmOuvrir::AjouteCartesVisibles()
{
    // FNbCartes includes the new project card, so it is one more than the number of project cards.
    // With 3 projects, 4 cards means all are made, and 4 > 3 returns here. Zero means that no
    // folder is shown.
    if (FNbCartes == 0 || FNbCartes > FProjetsDossier.size())
        return;
    const QWidget* vue = FVertScrollBox->viewport();
    // The list's size plus one, for the new project card, is the upper limit. At the top of a view
    // 600 pixels high, cards are wanted down to 1200 pixels; scrolled by 300, down to 1500.
    const int voulues = std::min(static_cast<int>(FProjetsDossier.size()) + 1,
                                 TNavigateurProjets::CartesJusquA(
                                     FVertScrollBox->verticalScrollBar()->value() + 2 * vue->height(), vue->width()));
    if (FNbCartes >= voulues)
        return;
    // RafraichitListeProjets may already have suspended painting, so the state found here is
    // restored at the end instead of being forced to true, which would show a half-built grid.
    const bool actif = FlyListeProjets->updatesEnabled();
    FlyListeProjets->setUpdatesEnabled(false);
    // Project 0 goes to place 1, after the new project card: with FNbCartes at 1, at(0) is placed
    // at index 1. The loop ends only because AjouteCarteProjet increments FNbCartes on both of its
    // paths.
    while (FNbCartes < voulues)
        AjouteCarteProjet(FProjetsDossier.at(FNbCartes - 1), FSurligne, FNbCartes);
    FlyListeProjets->setMinimumHeight(TNavigateurProjets::HauteurGrille(FNbCartes, vue->width()));
    FlyListeProjets->setUpdatesEnabled(actif);
}

void TfrmOuvrir::resizeEvent(QResizeEvent* e)
{
    // The cards are then rebuilt instead of moved, because each one got its row and column from
    // the width at the time it was made. This also brings the list back to the top.
    TPageBase::resizeEvent(e);
    // Cards flow row by row: the number of columns follows the width.
    if (isVisible() && FNbCartes > 0)
        RafraichitListeProjets();
}

void TfrmOuvrir::AjouteCarteNouveauProjet()
{
    // At least one column: a view of 150 pixels would give 0, and the division and remainder that
    // place the card would fail.
    const int colonnes = std::max(1, FVertScrollBox->viewport()->width() / kLargeurCarte);
    auto* card = new QWidget(FlyListeProjets);
    card->setObjectName(QStringLiteral("cardNew"));
    card->setFixedSize(kLargeurCarte, kHauteurCarte);
    auto* rect = new QFrame(card);
    rect->setObjectName(QStringLiteral("rectNew"));
    // The frame sits 10 pixels inside the card on each side. The grid has no spacing of its own,
    // so this inset makes the 20 pixels seen between two neighbouring frames.
    rect->setGeometry(10, 10, kLargeurCarte - 20, kHauteurCarte - 20);
    rect->setStyleSheet(QStringLiteral("#rectNew { background: white; border: 1px solid %1; }")
                            .arg(CouleursQuilmo::Inactif.name()));
    // The effect fades the frame alone: the label and the picture are children of the card, not of
    // the frame, and keep their own opacity.
    auto* op = new QGraphicsOpacityEffect(rect);
    op->setOpacity(0.6);
    rect->setGraphicsEffect(op);
    auto* lb = TexteNomme(card, QStringLiteral("lbNomProjetNew"), MessagesTraduits::lb_nouveauprojet, 13, true,
                          CouleursQuilmo::Accent);
    lb->setGeometry(25, 25, kLargeurCarte - 50, 25);
    auto* img = ImageNommee(card, QStringLiteral("imgFondDefautNew"), TPictoEdition::Nouveau, 65, 0.7,
                            CouleursQuilmo::Accent);
    img->setGeometry((kLargeurCarte - 65) / 2, 80, 65, 65);
    connect(img, &TImageBouton::clicked, this, &TfrmOuvrir::imgNewClick);
    // Hover of the picture: the frame rises from 0.6 to 0.9.
    auto anime = [op](double vers) {
        // Starts from the present opacity, not from a fixed value, so leaving during the rise goes
        // back down without a jump. The animation belongs to the effect and deletes itself when it
        // stops.
        auto* a = new QPropertyAnimation(op, "opacity", op);
        a->setDuration(200);
        a->setStartValue(op->opacity());
        a->setEndValue(vers);
        a->start(QAbstractAnimation::DeleteWhenStopped);
    };
    // Only overrides a virtual method and declares no signal or slot, so it can be a local type
    // without Q_OBJECT. It returns false so that the picture still receives the events for its own
    // hover, and it is owned by the picture.
    struct Survol : QObject
    {
        std::function<void(double)> f;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Enter)
                f(0.9);
            else if (e->type() == QEvent::Leave)
                f(0.6);
            return false;
        }
    };
    auto* survol = new Survol;
    survol->setParent(img);
    survol->f = anime;
    img->installEventFilter(survol);
    // The grid has just been cleared when this runs, so FNbCartes is 0 and the card lands in the
    // first row and column. The project cards count on this place being taken.
    FGrille->addWidget(card, FNbCartes / colonnes, FNbCartes % colonnes);
    ++FNbCartes;
}

// Builds the card of one project and places it at the given index. Widget names and click handlers
// use the project's number, not its pointer: OuvrirProjet and AfficheSupprimerProjet look the
// number up again, so a click on a project that has left the session does nothing.
void TfrmOuvrir::AjouteCarteProjet(TProjet* p, int pSurligne, int index)
{
    const int n = p->NumProjet();
    auto nom = [n](const char* prefixe) { return TNavigateurProjets::NomPartie(QString::fromLatin1(prefixe), n); };
    const int colonnes = std::max(1, FVertScrollBox->viewport()->width() / kLargeurCarte);
    auto* card = new QWidget(FlyListeProjets);
    card->setObjectName(nom("card"));
    card->setProperty("Tag", n);
    card->setFixedSize(kLargeurCarte, kHauteurCarte);
    const bool surligne = n == pSurligne;
    auto* rect = new QFrame(card);
    rect->setObjectName(nom("rect"));
    rect->setGeometry(10, 10, kLargeurCarte - 20, kHauteurCarte - 20);
    rect->setStyleSheet(QStringLiteral("#%1 { background: rgba(255,255,255,204); border: %2px solid %3; }")
                            .arg(rect->objectName())
                            .arg(surligne ? 3 : 1)
                            .arg(surligne ? CouleursQuilmo::Accent.name() : CouleursQuilmo::Inactif.name()));
    if (surligne) {
        auto* glow = new QGraphicsDropShadowEffect(rect);
        glow->setColor(CouleursQuilmo::Accent);
        glow->setBlurRadius(18);
        glow->setOffset(0, 0);
        rect->setGraphicsEffect(glow);
    }
    auto* v = new QVBoxLayout(rect);
    v->setContentsMargins(0, 5, 0, 0);
    v->setSpacing(0);

    auto* top = new QWidget(rect);
    top->setObjectName(nom("lyCardTop"));
    top->setFixedHeight(25);
    auto* th = new QHBoxLayout(top);
    th->setContentsMargins(5, 0, 5, 0);
    auto* lbNom = TexteNomme(top, nom("lbNomProjet"), QString(), 12, true, CouleursQuilmo::Accent);
    lbNom->setProperty("Tag", n);
    // A long name is cut after a word and shown whole in its tool tip.
    AfficheTexteElide(lbNom, p->NomProjet());
    th->addWidget(lbNom, 1);
    auto* imgSuppr = ImageNommee(top, nom("imgSuppr"), TPictoEdition::Croix, 20, 0.6, CouleursQuilmo::Secondaire);
    imgSuppr->setProperty("Tag", n);
    connect(imgSuppr, &TImageBouton::clicked, this, [this, n] { AfficheSupprimerProjet(n); });
    th->addWidget(imgSuppr);
    v->addWidget(top);

    // This card keeps only its name, its cross and the explanation: no picture or button that
    // would open the project. Since it returns early, it must place the card and count it itself,
    // as the end of the method does.
    if (TNavigateurProjets::FichierManquant(p)) {
        // Nothing to open: the card says why, and its cross removes the entry.
        auto* manquant = TexteNomme(rect, nom("lbFichierManquant"), MessagesTraduits::lb_fichierprojetmanquant, 10,
                                    true, CouleursQuilmo::Invalide);
        manquant->setWordWrap(true);
        manquant->setAlignment(Qt::AlignCenter);
        manquant->setToolTip(CheminFichierProjet(p));
        v->addStretch(1);
        v->addWidget(manquant);
        v->addStretch(1);
        v->setContentsMargins(10, 5, 10, 10);
        FGrille->addWidget(card, index / colonnes, index % colonnes);
        ++FNbCartes;
        return;
    }

    QPixmap image;
    if (!p->Visuel().isEmpty()) {
        const QImage decode = Base64VersBitmap(p->Visuel());
        // Fitted inside 133 by 83 with its proportions kept: a picture of 400 by 200 becomes 133
        // by 66.
        if (!decode.isNull())
            image = QPixmap::fromImage(decode).scaled(133, 83, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    // A picture that does not decode shows the default one; the project keeps its data.
    if (image.isNull())
        image = PictoEdition(TPictoEdition::ProjetDefaut, 80, CouleursQuilmo::Inactif);
    auto* img = new TImageBouton(rect);
    img->setObjectName(nom("imgFondDefaut"));
    img->SetImage(image);
    img->SetOpaciteRepos(0.8);
    img->setProperty("Tag", n);
    img->setFixedHeight(56);
    connect(img, &TImageBouton::clicked, this, [this, n] { OuvrirProjet(n); });
    v->addWidget(img);

    // The label over its date: a card is too narrow for both on one line.
    auto Dates = [&](const char* ly, const char* lbTexte, const char* lbDate, const QString& libelle, TDateTime d) {
        auto* row = new QWidget(rect);
        row->setObjectName(nom(ly));
        auto* rv = new QVBoxLayout(row);
        rv->setContentsMargins(5, 0, 5, 0);
        rv->setSpacing(0);
        rv->addWidget(TexteNomme(row, nom(lbTexte), Ponctue(libelle, u':'), 7, false,
                                 CouleursQuilmo::Secondaire));
        rv->addWidget(TexteNomme(row, nom(lbDate), DateTimeToQt(d).toString(MessagesTraduits::lb_formatdatetime), 8,
                                 false, CouleursQuilmo::Texte));
        v->addWidget(row);
    };
    Dates("lyDateCreation", "lbTextDateCreation", "lbDateCreation", MessagesTraduits::lb_datedecreation,
          p->DateCreation());
    Dates("lyDateModification", "lbTextDateModification", "lbDateModification", MessagesTraduits::lb_datemodification,
          p->DateModification());
    v->addStretch(1);

    auto* bottom = new QWidget(rect);
    bottom->setObjectName(nom("lyBottom"));
    auto* bh = new QHBoxLayout(bottom);
    bh->setContentsMargins(0, 0, 0, 0);
    auto* bt = new QFrame(bottom);
    bt->setObjectName(nom("btBottom"));
    bt->setFixedHeight(30);
    bt->setStyleSheet(QStringLiteral("#%1 { background: %2; border: none; }")
                          .arg(bt->objectName(), CouleursQuilmo::Accent.name()));
    auto* btl = new QHBoxLayout(bt);
    btl->setContentsMargins(5, 0, 5, 0);
    auto* lbOuvrir = TexteCliquable(bt, nom("lbOuvrir"), MessagesTraduits::lb_ouvrir, 12, false, Qt::white);
    lbOuvrir->setAlignment(Qt::AlignCenter);
    lbOuvrir->setProperty("Tag", n);
    connect(lbOuvrir, &TTexteCliquable::clicked, this, [this, n] { OuvrirProjet(n); });
    btl->addWidget(lbOuvrir);
    bh->addWidget(bt);
    v->addWidget(bottom);
    v->setContentsMargins(10, 5, 10, 10);

    // With 4 columns, index 6 gives row 1, column 2.
    FGrille->addWidget(card, index / colonnes, index % colonnes);
    ++FNbCartes;
}

// ---------------------------------------------------------------------------------------------
// Operations

void TfrmOuvrir::Signale(const TCompteRendu& cr)
{
    // An empty message means there is nothing to tell. A report may carry a message even when the
    // operation succeeded, so callers decide on the result itself and not on this text.
    if (!cr.message.isEmpty())
        AfficheAvertissement(cr.message, cr.details);
}

void TfrmOuvrir::imgNewClick()
{
    TCompteRendu cr;
    TProjet* p = Navigateur().NouveauProjet(&cr);
    if (!p)
        return;
    Signale(cr);
    // The new project has no row until the tree is refilled, so its node is selected only at the
    // end.
    RemplitArbre();
    if (RouteurCourant)
        RouteurCourant->AfficheForm(2, false);
    SelectionneNoeud(Navigateur().NoeudDuProjet(p));
}

void TfrmOuvrir::OuvrirProjet(int pNumero)
{
    TProjet* p = SessionCourante ? SessionCourante->GetProjetParTag(pNumero) : nullptr;
    if (!p)
        return;
    const TCompteRendu cr = Navigateur().OuvreProjet(p);
    Signale(cr);
    // Success is read from ProjetCourant, not from the report, which may only hold a warning.
    // Choosing the project that is already current passes this test too and leads back to the
    // editing form.
    if (ProjetCourant != p)
        return;
    // The tree has not been refilled, so its rows still hold. Selecting the node again rebuilds
    // the cards and computes the highlighted one afresh.
    SelectionneNoeud(Navigateur().NodeEnCours());
    if (RouteurCourant)
        RouteurCourant->AfficheForm(2, false);
}

// Works on the navigator's current node, so it needs no argument. The menu closes whether or not a
// copy was made; the tree is refilled only if there is one.
void TfrmOuvrir::DupliqueProjet()
{
    TCompteRendu cr;
    TProjet* copie = Navigateur().DupliqueProjet(&cr);
    FermeMenuDossiers();
    if (!copie)
        return;
    Signale(cr);
    RemplitArbre();
    SelectionneNoeud(Navigateur().NodeEnCours());
    if (RouteurCourant)
        RouteurCourant->AfficheProjetDansTree(ProjetCourant);
}

void TfrmOuvrir::AfficheSupprimerProjet(int pNumero)
{
    // Cleared before the lookup: if the project is not found, the Yes button does not keep the
    // number from an earlier opening.
    FbtSupprimerProjetOui->setProperty("projet", QVariant());
    TProjet* p = SessionCourante ? SessionCourante->GetProjetParTag(pNumero) : nullptr;
    if (!p)
        return;
    FbtSupprimerProjetOui->setProperty("projet", pNumero);
    const QMargins marges = FlySupprimerProjet->layout()->contentsMargins();
    // The title gets the panel's width less its side margins: 460 - 20 - 20 = 420 pixels.
    TitreNommant(FlbSupprimerProjetTitre, MessagesTraduits::lb_supprimer, p->NomProjet(),
                 FlySupprimerProjet->width() - marges.left() - marges.right(), 3);
    if (RouteurCourant)
        RouteurCourant->HoteModal()->OverlayShow(FlySupprimerProjet);
    else
        FlySupprimerProjet->show();
    // The focus goes to Cancel, so a key pressed without thinking does not delete the project.
    FbtSupprimerProjetAnnuler->setFocus();
}

void TfrmOuvrir::btSupprimerProjetOuiClick()
{
    // The number is read and looked up before the property is cleared. Clearing it then makes the
    // answer count once: a second click finds no project.
    const QVariant v = FbtSupprimerProjetOui->property("projet");
    TProjet* p = v.isValid() && SessionCourante ? SessionCourante->GetProjetParTag(v.toInt()) : nullptr;
    FbtSupprimerProjetOui->setProperty("projet", QVariant());
    FermeMenuDossiers();
    if (!p)
        return;
    // Compared before the deletion, because p must no longer be relied on once SupprimeProjet has
    // run.
    const bool etaitCourant = p == ProjetCourant;
    TCompteRendu cr;
    Navigateur().SupprimeProjet(p, &cr);
    Signale(cr);
    if (etaitCourant && RouteurCourant)
        RouteurCourant->AfficheProjetDansTree(nullptr);
    // The deleted project's node may have been the current one, so the node to show is asked for
    // again from PrepareEntree instead of reusing the selection.
    InitForm();
}

void TfrmOuvrir::ImgImporterClick()
{
    QFileDialog dlg(this, MessagesTraduits::lb_importerprojet);
    dlg.setObjectName(QStringLiteral("ImportDialog"));
    dlg.setNameFilter(QStringLiteral("Projet Quilmo 3D (*.qm3d)"));
    dlg.setDefaultSuffix(QStringLiteral("qm3d"));
    dlg.setFileMode(QFileDialog::ExistingFile);
    // An empty name means that the dialog was cancelled. The import itself is a separate method
    // that takes a path, so it does not depend on the dialog.
    const QString fichier = ChoisitFichier(dlg);
    if (!fichier.isEmpty())
        ImporteProjet(fichier);
}

void TfrmOuvrir::ImporteProjet(const QString& pFichier)
{
    // Noted before the import, which may change the current project. The router's project tree is
    // emptied afterwards only if a project was open before.
    TProjet* courantAvant = ProjetCourant;
    TCompteRendu cr;
    TProjet* p = Navigateur().ImporteProjet(pFichier, &cr);
    // Reported before the null test, so a failed import also gives its reason.
    Signale(cr);
    if (!p)
        return;
    RemplitArbre();
    SelectionneNoeud(Navigateur().NodeEnCours());
    if (courantAvant && RouteurCourant)
        RouteurCourant->AfficheProjetDansTree(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Folder menu and panels

void TfrmOuvrir::AfficheEntreesMenuDossiers()
{
    FolderNode* sel = Navigateur().NodeEnCours();
    // No selection counts as 0, which hides creation and the first separator. A folder offers
    // renaming and deletion; a project offers duplication, with the second separator above it.
    const int kind = sel ? sel->Tag : 0;
    FlyPopupCreer->setVisible(kind != 0);
    FlyPopupRenommer->setVisible(kind == TagDossier);
    FlyPopupSupprimer->setVisible(kind == TagDossier);
    FlyPopupDupliquer->setVisible(kind == TagProjet);
    FlnSeparator1->setVisible(kind != 0);
    FlnSeparator2->setVisible(kind == TagProjet);
    FlyPopupRenommer->setEnabled(sel != nullptr);
    FlyPopupSupprimer->setEnabled(sel != nullptr);
}

// Rebuilds the move list for the current node at each opening, sizes the menu to what is left
// visible, then shows it under its button.
void TfrmOuvrir::AfficheMenuDossiers()
{
    FolderNode* sel = Navigateur().NodeEnCours();
    // Rows of the move list.
    while (QLayoutItem* it = FListeDossiersLayout->takeAt(0)) {
        RetireCarte(it->widget());
        delete it;
    }
    // Kept in a member because AjouteRangsDossiers goes on reading it at each scroll. The list and
    // the counter must both be reset before the scroll bar goes back to 0, since that move can
    // already start making rows.
    FDestinations = Navigateur().DestinationsDeplacement(sel);
    FRangsDossiers = 0;
    FvsbDossiers->verticalScrollBar()->setValue(0);
    AjouteRangsDossiers();
    if (FDestinations.isEmpty()) {
        auto* lb = TexteNomme(FlyListeDossiers, QStringLiteral("lbPasDeDossier"), MessagesTraduits::lb_pasdedossier, 11,
                              false, CouleursQuilmo::Inactif);
        lb->setFixedHeight(50);
        FListeDossiersLayout->addWidget(lb);
    }
    const int rangs = static_cast<int>(FDestinations.size());
    // Each row takes 27 pixels: 5 rows give 135, 7 give 189, and from 8 on the list stays at 200
    // and scrolls. The minimum of 50 is the height of the label shown when there is no
    // destination; a single row also gets 50.
    FvsbDossiers->setFixedHeight(rangs > 7 ? 200 : std::max(50, rangs * 27));
    AfficheEntreesMenuDossiers();
    // Must precede adjustSize: entries have just been shown or hidden in a panel that may itself
    // be hidden, and the old sizes would still be used.
    RevoitMiseEnPage(FlyMenu);
    FlyMenu->adjustSize();
    if (RouteurCourant && RouteurCourant->HoteModal()) {
        THoteModal* hote = RouteurCourant->HoteModal();
        // Point just under the button and 5 pixels to its left, in the coordinates of the host's
        // parent. mapTo requires that parent to be an ancestor of the button.
        const QPoint p = FimgDeplacer->mapTo(hote->parentWidget(), QPoint(-5, FimgDeplacer->height()));
        hote->MontreSansVoile(FlyMenu, p);
    } else {
        FlyMenu->show();
    }
}

// Makes the move list's rows down to about two list heights below the scroll position, continuing
// from FRangsDossiers. The new rows lengthen the content, so scrolling can go further and call
// this again.
void TfrmOuvrir::AjouteRangsDossiers()
{
    // Rows of 22 and 5 between them; never fewer than the list's own height shows.
    constexpr int kPasRang = 27;
    // With a viewport of 200 or less, at the top: 2 x 200 = 400, then 400 / 27 + 1 = 15 rows,
    // however many folders there are. Scrolled by 200, it is 600, hence 23 rows. The floor of 200
    // covers a list that has not yet been given its real height.
    const int bas = FvsbDossiers->verticalScrollBar()->value() + 2 * std::max(200, FvsbDossiers->viewport()->height());
    const int voulus = std::min(static_cast<int>(FDestinations.size()), bas / kPasRang + 1);
    if (FRangsDossiers >= voulus)
        return;
    FlyListeDossiers->setUpdatesEnabled(false);
    for (; FRangsDossiers < voulus; ++FRangsDossiers) {
        const TDossiers& d = FDestinations.at(FRangsDossiers);
        auto* lb = TexteCliquable(FlyListeDossiers, QStringLiteral("lbDossier%1").arg(FRangsDossiers, 2, 10, QLatin1Char('0')),
                                  QString(), 11, false, CouleursQuilmo::Texte);
        lb->setFixedHeight(22);
        lb->setContentsMargins(10, 0, 0, 0);
        // A long name is cut after a word to the list's width, whole in its tool tip: no row
        // scrolls sideways.
        AfficheTexteElide(lb, d.Nom);
        lb->setAttribute(Qt::WA_StyledBackground);
        // Copied out of the list for the click handler, which lives as long as the row: d refers
        // to an element of FDestinations, which is replaced at the next opening.
        FolderNode* destination = d.Objet;
        connect(lb, &TTexteCliquable::clicked, this, [this, destination] { Deplace(destination); });
        // The row alone: its tool tip keeps the usual look.
        connect(lb, &TTexteCliquable::survol, lb, [lb](bool dessus) {
            lb->setStyleSheet(dessus ? QStringLiteral("TTexteCliquable { background: %1; color: white; }")
                                           .arg(CouleursQuilmo::Accent.name())
                                     : QString());
        });
        FListeDossiersLayout->addWidget(lb);
    }
    FlyListeDossiers->setUpdatesEnabled(true);
}

void TfrmOuvrir::EnregistreDossiers()
{
    // Confirmed folder work outlives a crash, and the project list on disk agrees with it.
    if (RouteurCourant)
        RouteurCourant->EnregistreArborescenceEtSession();
}

// Closes whichever panel is open; cancel buttons, Escape and the confirmed operations all come
// here. The host is closed first, then each panel is hidden, which also covers those shown
// directly when there is no host.
void TfrmOuvrir::FermeMenuDossiers()
{
    if (RouteurCourant && RouteurCourant->HoteModal())
        RouteurCourant->HoteModal()->Ferme();
    for (QWidget* w : {FlyMenu, FlyNouveauDossier, FlyRenommer, FlySupprimer, FlySupprimerProjet})
        w->hide();
}

// Moves the node that is current at the time of the click. A null result means that nothing moved:
// the menu closes, but nothing is saved or rebuilt.
void TfrmOuvrir::Deplace(FolderNode* pDestination)
{
    FolderNode* n = Navigateur().Deplace(Navigateur().NodeEnCours(), pDestination);
    FermeMenuDossiers();
    if (!n)
        return;
    EnregistreDossiers();
    RemplitArbre();
    SelectionneNoeud(n);
}

void TfrmOuvrir::AfficheNouveauDossier()
{
    FlyMenu->hide();
    FcbDossiers->clear();
    FolderNode* sel = Navigateur().NodeEnCours();
    FolderNode* prechoix = TNavigateurProjets::DossierDe(sel);
    int index = 0;
    for (const TDossiers& d : Navigateur().GetListeDossiers()) {
        // The folder's address travels as an integer in the entry's data, and ValideNouveauDossier
        // turns it back into a pointer. It holds only while that folder exists, which is why the
        // list is filled again at each opening.
        FcbDossiers->addItem(d.Nom, QVariant::fromValue(reinterpret_cast<quintptr>(d.Objet)));
        // The entry just added is the last one, hence count() - 1. If no entry matches, the index
        // stays at 0 and the first one is proposed.
        if (d.Objet && d.Objet == prechoix)
            index = FcbDossiers->count() - 1;
    }
    FcbDossiers->setCurrentIndex(index);
    FedNomDossier->clear();
    if (RouteurCourant && RouteurCourant->HoteModal())
        RouteurCourant->HoteModal()->OverlayShow(FlyNouveauDossier);
    else
        FlyNouveauDossier->show();
    FedNomDossier->setFocus();
}

void TfrmOuvrir::ValideNouveauDossier()
{
    // A name made only of spaces becomes empty: nothing is created and the panel stays open for
    // another try.
    const QString nom = FedNomDossier->text().trimmed();
    if (nom.isEmpty())
        return;
    // An entry without a folder, or a list without entries, gives 0 here, hence a null parent.
    auto* parent = reinterpret_cast<FolderNode*>(FcbDossiers->currentData().value<quintptr>());
    FolderNode* n = Navigateur().CreeDossier(nom, TagDossier, parent);
    FermeMenuDossiers();
    EnregistreDossiers();
    RemplitArbre();
    SelectionneNoeud(n);
}

void TfrmOuvrir::AfficheRenommerDossier()
{
    FolderNode* sel = Navigateur().NodeEnCours();
    // Checked here as well as in the menu, which hides the entry for other nodes: sel is read just
    // below to fill the field.
    if (!sel || sel->Tag != TagDossier)
        return;
    FlyMenu->hide();
    FedNouveauNom->setText(sel->Text);
    if (RouteurCourant && RouteurCourant->HoteModal())
        RouteurCourant->HoteModal()->OverlayShow(FlyRenommer);
    else
        FlyRenommer->show();
    FedNouveauNom->setFocus();
}

void TfrmOuvrir::ValideRenommer()
{
    FolderNode* sel = Navigateur().NodeEnCours();
    const QString nom = FedNouveauNom->text().trimmed();
    if (nom.isEmpty() || !sel)
        return;
    // The node is changed in place, so the tree must be saved and its rows rebuilt for the new
    // name to last and to show. The pointer designates the node, not a row, and can still be
    // selected after the refill.
    sel->Text = nom;
    FermeMenuDossiers();
    EnregistreDossiers();
    RemplitArbre();
    SelectionneNoeud(sel);
}

void TfrmOuvrir::AfficheSupprimerDossier()
{
    FolderNode* sel = Navigateur().NodeEnCours();
    if (!sel || sel->Tag != TagDossier)
        return;
    FlyMenu->hide();
    const QMargins marges = FlySupprimer->layout()->contentsMargins();
    // Within the panel's border.
    TitreNommant(FlbTexteSupprimer, Ponctue(MessagesTraduits::lb_voulezvoussupprimer, u':'), sel->Text,
                 FlySupprimer->contentsRect().width() - marges.left() - marges.right(), 3);
    if (RouteurCourant && RouteurCourant->HoteModal())
        RouteurCourant->HoteModal()->OverlayShow(FlySupprimer);
    else
        FlySupprimer->show();
    // As for a project, the focus goes to the cancel button so that Enter does not confirm the
    // deletion.
    FbtSupprimerAnnuler->setFocus();
}

void TfrmOuvrir::ValideSupprimerDossier()
{
    // Noted before the deletion, which can take the current project away with the folder. Only the
    // change from a project to none empties the router's project tree; a current project kept
    // elsewhere stays displayed.
    TProjet* avant = ProjetCourant;
    const bool ok = Navigateur().SupprimeDossier(Navigateur().NodeEnCours());
    FermeMenuDossiers();
    // On a refusal the panel is already closed and nothing is saved or rebuilt.
    if (!ok)
        return;
    EnregistreDossiers();
    if (avant && !ProjetCourant && RouteurCourant)
        RouteurCourant->AfficheProjetDansTree(nullptr);
    RemplitArbre();
    // The deleted node must not be used again, so the selection is the one the navigator holds
    // after the deletion.
    SelectionneNoeud(Navigateur().NodeEnCours());
}

QUILMO_PAGE(3, TfrmOuvrir)
