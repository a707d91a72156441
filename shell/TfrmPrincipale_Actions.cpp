// The action menu of the project tree and the modal panels (delete, rename, move).
#include "shell/TfrmPrincipale.h"

#include "model/MessagesTraduits.h"
#include "model/TBatiment.h"
#include "model/TInterdit.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TUnite.h"
#include "model/u_global.h"
#include "shell/ControlesPage.h"
#include "shell/CouleursQuilmo.h"
#include "shell/THoteModal.h"
#include "shell/TImageBouton.h"
#include "shell/TPageBase.h"
#include "shell/TexteElide.h"
#include "translation/TTranslation.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{
// Each tree node carries two values: its kind under RoleTag and the address of its model object,
// held as an integer, under RoleObjet.
constexpr int RoleTag = Qt::UserRole;
constexpr int RoleObjet = Qt::UserRole + 1;

// A null node gives 0, below the lowest kind (tnProjet = 1), so callers can compare the result
// with a kind without testing the node first, even for the parent of a top-level node.
int TagDe(const QTreeWidgetItem* n)
{
    return n ? n->data(0, RoleTag).toInt() : 0;
}

// The stored address is cast without a check, so the caller must test the tag first: tnBatiment
// goes with TBatiment, tnLocal with TLocal, tnTerminal with TUnite. Another pairing would read the
// object as the wrong type.
template <typename T>
T* ObjetDe(const QTreeWidgetItem* n)
{
    return n ? reinterpret_cast<T*>(n->data(0, RoleObjet).value<quintptr>()) : nullptr;
}

// A box with a shadow, the look of the menu and of every panel.
QWidget* Panneau(QWidget* parent, const char* nom, int largeur)
{
    auto* p = new QWidget(parent);
    p->setObjectName(QString::fromLatin1(nom));
    p->setAttribute(Qt::WA_StyledBackground);
    // The rule is bound to the box's object name so that the white background and round corners do
    // not spread to the widgets inside it.
    p->setStyleSheet(QStringLiteral("#%1 { background: white; border-radius: 6px; }").arg(QString::fromLatin1(nom)));
    auto* ombre = new QGraphicsDropShadowEffect(p);
    ombre->setBlurRadius(18);
    ombre->setOffset(0, 3);
    ombre->setColor(QColor(0, 0, 0, 90));
    p->setGraphicsEffect(ombre);
    // A width of 0 leaves the box free to follow its contents, as the menu does; the three panels
    // pass a fixed width.
    if (largeur > 0)
        p->setFixedWidth(largeur);
    p->hide();
    return p;
}

// Wrapping label shared by the menu title and the panels; an empty style means the standard text
// colour.
QLabel* Texte(QWidget* parent, const char* nom, const QString& texte, const QString& style = QString())
{
    auto* l = new QLabel(texte, parent);
    l->setObjectName(QString::fromLatin1(nom));
    l->setWordWrap(true);
    l->setStyleSheet(style.isEmpty() ? QStringLiteral("color: %1;").arg(CouleursQuilmo::Texte.name()) : style);
    return l;
}

// The accent look marks the button that carries out the action and the plain look marks Annuler.
// Both draw a border on focus, which shows which button the keyboard would press.
QPushButton* Bouton(QWidget* parent, const char* nom, const QString& texte, bool accent)
{
    auto* b = new QPushButton(texte, parent);
    b->setObjectName(QString::fromLatin1(nom));
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumWidth(110);
    b->setStyleSheet(accent ? QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 4px; "
                                             "padding: 7px 16px; } QPushButton:focus { border: 2px solid %2; }")
                                  .arg(CouleursQuilmo::Accent.name(), CouleursQuilmo::Texte.name())
                            : QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 4px; "
                                             "padding: 7px 16px; } QPushButton:focus { border: 2px solid %2; }")
                                  .arg(CouleursQuilmo::Fond.name(), CouleursQuilmo::Texte.name()));
    return b;
}

QString TitreStyle()
{
    return QStringLiteral("font-size: 13pt; font-weight: bold; color: %1;").arg(CouleursQuilmo::Accent.name());
}

// One entry of the action menu: a label whose Tag tells the handler what to do; the hover
// highlight is the accent with white text.
QLabel* Entree(QWidget* groupe, const char* nom, const char* texte, int tag)
{
    auto* e = new QLabel(QString::fromUtf8(texte), groupe);
    e->setObjectName(QString::fromLatin1(nom));
    // The tag selects a variant within an action; which action it belongs to is set separately by
    // ConstruitPanneaux in the "Action" property.
    SetTag(e, tag);
    e->setAttribute(Qt::WA_Hover);
    e->setCursor(Qt::PointingHandCursor);
    e->setFixedHeight(27);
    e->setContentsMargins(10, 0, 10, 0);
    e->setStyleSheet(QStringLiteral("QLabel { color: rgb(90,90,90); } QLabel:hover { background: %1; color: white; }"
                                    "QLabel:disabled { color: %2; }")
                         .arg(CouleursQuilmo::Accent.name(), CouleursQuilmo::Inactif.name()));
    // The group must already have its layout here. The order of these calls is the order on
    // screen, and InitPopupForms relies on it when it shows the first entries of a group.
    groupe->layout()->addWidget(e);
    return e;
}

// Gives labels a click, which QLabel has no signal for. One instance serves all the entries of the
// menu and hands the label released to the callback, which reads its properties to know what to
// run.
class TFiltreClic : public QObject
{
public:
    TFiltreClic(QObject* parent, std::function<void(QLabel*)> f) : QObject(parent), FF(std::move(f)) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonRelease) {
            auto* l = qobject_cast<QLabel*>(o);
            // The filter sees the event before the label does, so a greyed entry has to be refused
            // here; its event is passed on instead of being consumed.
            if (l && l->isEnabled()) {
                FF(l);
                return true;
            }
        }
        return false;
    }

private:
    std::function<void(QLabel*)> FF;
};

// One row of the menu tables. The meaning of tag depends on action: for add and delete, 1 is a
// building, 2 a room and 3 a terminal; for the duplications of a building or a room, 1 is the full
// copy and 2 the reduced one. Rename, move and duplicate terminal ignore it.
struct TDefEntree
{
    const char* nom;
    const char* texte;
    int tag;
    int action; // 0 add, 1 rename, 2 duplicate building, 3 delete, 4 move, 5 duplicate room, 6 duplicate terminal
};

// Rows appear in this order. "Ajouter un bâtiment" must stay first, because InitPopupForms shows
// just the first row of this table when no node is selected. Names must differ across the three
// tables, since CliqueEntreeMenu searches the whole menu by name.
const TDefEntree kEntreesBatiment[] = {
    {"lbAjouterBatiment", "Ajouter un bâtiment", 1, 0},
    {"lbRenommerBatiment", "Renommer le bâtiment...", 1, 1},
    {"lbDupliquerBatiment", "Dupliquer le bâtiment complet", 1, 2},
    {"lbDupliquerBatimentSansTerminaux", "Dupliquer le bâtiment sans les terminaux", 2, 2},
    {"lbSupprimerBatiment", "Supprimer le bâtiment", 1, 3},
    {"lbAjouterLocalBatiment", "Ajouter un local", 2, 0},
};
// "Ajouter un local" has the same tag and action as its twin in the building table; AjouterClick
// finds the building from the parent of the room's node.
const TDefEntree kEntreesLocal[] = {
    {"lbAjouterLocal", "Ajouter un local", 2, 0},
    {"lbDeplacerLocal", "Déplacer le local dans un autre bâtiment", 1, 4},
    {"lbDupliquerLocal", "Dupliquer le local complet", 1, 5},
    {"lbDupliquerDescriptionLocal", "Dupliquer la description du local", 2, 5},
    {"lbSupprimerLocal", "Supprimer le local", 2, 3},
    {"lbAjouterTerminalLocal", "Ajouter un terminal", 3, 0},
};
const TDefEntree kEntreesTerminal[] = {
    {"lbAjouterTerminal", "Ajouter un terminal", 3, 0},
    {"lbDupliquerTerminal", "Dupliquer le terminal", 1, 6},
    {"lbSupprimerTerminal", "Supprimer le terminal", 3, 3},
};
} // namespace

// Builds the menu and the three panels once, hidden, as children of FHote, which must therefore
// exist already. Later calls fill and show these same widgets, so whatever one use changes has to
// be reset by the next.
void TfrmPrincipale::ConstruitPanneaux()
{
    // Action menu
    // As wide as its longest entry shown, 300 at least: some languages' entries need more.
    FlyMenu = Panneau(FHote, "lyMenu", 0);
    FlyMenu->setMinimumWidth(300);
    auto* lm = new QVBoxLayout(FlyMenu);
    lm->setContentsMargins(0, 8, 0, 8);
    lm->setSpacing(0);
    auto* titre = Texte(FlyMenu, "lbTitreDeplacer", QStringLiteral("Actions..."), TitreStyle());
    titre->setContentsMargins(10, 0, 10, 6);
    lm->addWidget(titre);
    // The window owns this filter, shared by all the entries. "Action" picks the handler and the
    // tag is passed on where the handler has variants.
    auto* filtre = new TFiltreClic(this, [this](QLabel* l) {
        const int tag = Tag(l);
        const int action = l->property("Action").toInt();
        switch (action) {
        case 0: AjouterClick(tag); break;
        case 1: RenommerClick(); break;
        case 2: DupliquerBatimentClick(tag); break;
        case 3: SupprimerClick(tag); break;
        case 4: DeplacerClick(); break;
        case 5: DupliquerLocalClick(tag); break;
        case 6: DupliquerTerminalClick(); break;
        default: break;
        }
    });
    // Makes one hidden group per kind of node; InitPopupForms later shows the group that suits the
    // selection.
    auto groupe = [&](const char* nom, const auto& entrees) {
        auto* g = new QWidget(FlyMenu);
        g->setObjectName(QString::fromLatin1(nom));
        auto* lg = new QVBoxLayout(g);
        lg->setContentsMargins(0, 0, 0, 0);
        lg->setSpacing(0);
        for (const TDefEntree& d : entrees) {
            QLabel* e = Entree(g, d.nom, d.texte, d.tag);
            // Besides routing the click, this property tells entries from the menu's title label,
            // which EntreesMenuVisibles has to leave out.
            e->setProperty("Action", d.action);
            e->installEventFilter(filtre);
        }
        lm->addWidget(g);
        g->hide();
        return g;
    };
    groupe("lyActionsBatiment", kEntreesBatiment);
    groupe("lyActionsLocal", kEntreesLocal);
    groupe("lyActionsTerminal", kEntreesTerminal);

    // Delete confirmation
    FlySupprimer = Panneau(FHote, "lySupprimer", 460);
    auto* ls = new QVBoxLayout(FlySupprimer);
    ls->setContentsMargins(24, 20, 24, 20);
    ls->setSpacing(10);
    FlbSupprTitre = Texte(FlySupprimer, "lbSupprTitre", QString(), TitreStyle());
    FlbSupprDescription = Texte(FlySupprimer, "lbSupprDescription", QString());
    FlbSupprSousTitre = Texte(FlySupprimer, "lbSupprSousTitre", QString(),
                              QStringLiteral("color: %1; font-style: italic;").arg(CouleursQuilmo::Secondaire.name()));
    // Texts set at run time from messages: not harvested as form texts.
    for (QLabel* l : {FlbSupprTitre, FlbSupprDescription, FlbSupprSousTitre})
        l->setProperty("NePasTraduire", true);
    ls->addWidget(FlbSupprTitre);
    ls->addWidget(FlbSupprDescription);
    ls->addWidget(FlbSupprSousTitre);
    auto* lbs = new QHBoxLayout();
    lbs->addStretch(1);
    FbtSupprimerAnnuler = Bouton(FlySupprimer, "btSupprimerAnnuler", QStringLiteral("Annuler"), false);
    FbtSupprimerOui = Bouton(FlySupprimer, "btSupprimerOui", QStringLiteral("Oui"), true);
    lbs->addWidget(FbtSupprimerAnnuler);
    lbs->addWidget(FbtSupprimerOui);
    ls->addLayout(lbs);
    connect(FbtSupprimerOui, &QPushButton::clicked, this, [this] { btSupprimerOuiClick(); });
    // Annuler just closes the host; the object waiting in FASupprimer is dropped by the Fermeture
    // handler connected at the end of this method.
    connect(FbtSupprimerAnnuler, &QPushButton::clicked, this, [this] { FermeMenuActions(); });

    // Rename a building
    FlyRenommer = Panneau(FHote, "lyRenommer", 420);
    auto* lr = new QVBoxLayout(FlyRenommer);
    lr->setContentsMargins(24, 20, 24, 20);
    lr->setSpacing(10);
    lr->addWidget(Texte(FlyRenommer, "lbRenommerTitre", QStringLiteral("Renommer un bâtiment"), TitreStyle()));
    lr->addWidget(Texte(FlyRenommer, "lbRenommerDescription", QStringLiteral("Nouveau nom du bâtiment :")));
    FedNouveauNom = new QLineEdit(FlyRenommer);
    FedNouveauNom->setObjectName(QStringLiteral("edNouveauNom"));
    // Return, Enter and Escape typed in this field are handled by eventFilterRenommer.
    FedNouveauNom->installEventFilter(this);
    lr->addWidget(FedNouveauNom);
    auto* lbr = new QHBoxLayout();
    lbr->addStretch(1);
    auto* btRenommerAnnuler = Bouton(FlyRenommer, "btRenommerAnnuler", QStringLiteral("Annuler"), false);
    FbtRenommerValider = Bouton(FlyRenommer, "btRenommerValider", QStringLiteral("Valider"), true);
    lbr->addWidget(btRenommerAnnuler);
    lbr->addWidget(FbtRenommerValider);
    lr->addLayout(lbr);
    connect(FbtRenommerValider, &QPushButton::clicked, this, [this] { btRenommerValiderClick(); });
    connect(btRenommerAnnuler, &QPushButton::clicked, this, [this] { FermeMenuActions(); });

    // Move a room
    FlyDeplacer = Panneau(FHote, "lyDeplacer", 460);
    auto* ld = new QVBoxLayout(FlyDeplacer);
    ld->setContentsMargins(24, 20, 24, 20);
    ld->setSpacing(10);
    ld->addWidget(Texte(FlyDeplacer, "lbDeplacerTitre", QStringLiteral("Déplacer le local"), TitreStyle()));
    ld->addWidget(Texte(FlyDeplacer, "lbDeplacerDescription",
                        QStringLiteral("Veuillez indiquer le bâtiment dans lequel vous voulez déplacer le local :")));
    FcbBatiments = new QComboBox(FlyDeplacer);
    FcbBatiments->setObjectName(QStringLiteral("cbBatiments"));
    ld->addWidget(FcbBatiments);
    auto* lbd = new QHBoxLayout();
    lbd->addStretch(1);
    FbtDeplacerAnnuler = Bouton(FlyDeplacer, "btDeplacerAnnuler", QStringLiteral("Annuler"), false);
    FbtDeplacerValider = Bouton(FlyDeplacer, "btDeplacerValider", QStringLiteral("Valider"), true);
    lbd->addWidget(FbtDeplacerAnnuler);
    lbd->addWidget(FbtDeplacerValider);
    ld->addLayout(lbd);
    connect(FbtDeplacerValider, &QPushButton::clicked, this, [this] { btDeplacerValiderClick(); });
    connect(FbtDeplacerAnnuler, &QPushButton::clicked, this, [this] { FermeMenuActions(); });
    // Clearing on the host's signal covers each way of closing, not just the buttons. It also
    // means that a target must be attached after the panel is shown, if showing it can close what
    // was there before.
    connect(FHote, &THoteModal::Fermeture, this, [this] {
        // Nothing stays attached to a closed panel.
        FASupprimer = std::monostate{};
        FBatimentARenommer = nullptr;
        FLocalADeplacer = nullptr;
    });
}

// Brings the menu back to a known state for the node selected now, and hides the panels. The panel
// openers call it too, so FNoeudMenu may change during that call: they read their object from the
// node beforehand.
void TfrmPrincipale::InitPopupForms()
{
    QWidget* groupes[] = {FlyMenu->findChild<QWidget*>(QStringLiteral("lyActionsBatiment")),
                          FlyMenu->findChild<QWidget*>(QStringLiteral("lyActionsLocal")),
                          FlyMenu->findChild<QWidget*>(QStringLiteral("lyActionsTerminal"))};
    for (QWidget* g : groupes) {
        g->hide();
        for (QLabel* e : g->findChildren<QLabel*>()) {
            e->hide();
            // Undoes the greying of the move entry left by an earlier opening.
            e->setEnabled(true);
        }
    }
    FNoeudMenu = NoeudSelectionne();
    const int tag = TagDe(FNoeudMenu);
    // Shows the first `combien` entries of a group in creation order: with 1, the building group
    // offers "Ajouter un bâtiment" alone.
    auto montre = [](QWidget* g, int combien) {
        g->show();
        const auto entrees = g->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
        for (int i = 0; i < entrees.size() && i < combien; ++i)
            entrees[i]->show();
    };
    if (!FNoeudMenu)
        montre(groupes[0], 1);
    else if (tag == tnBatiment)
        montre(groupes[0], 6);
    else if (tag == tnLocal) {
        montre(groupes[1], 6);
        auto* deplacer = groupes[1]->findChild<QLabel*>(QStringLiteral("lbDeplacerLocal"));
        // Moving needs a second building to go to, so with a single building the entry stays
        // visible but greyed.
        deplacer->setEnabled(ProjetCourant && ProjetCourant->ListeBatiments().Count() > 1);
    } else if (tag == tnTerminal)
        montre(groupes[2], 3);
    // Measured after the entries are shown or hidden, because the layout leaves hidden ones out of
    // the size.
    FlyMenu->adjustSize();
    for (QWidget* p : {FlySupprimer, FlyRenommer, FlyDeplacer})
        p->hide();
}

void TfrmPrincipale::ActualiseBoutonActions()
{
    const QTreeWidgetItem* n = NoeudSelectionne();
    const int tag = TagDe(n);
    // These are the cases for which InitPopupForms shows a group; a kind of node added there must
    // be added here too, or its menu cannot be opened.
    FimgActions->setVisible(!n || tag == tnBatiment || tag == tnLocal || tag == tnTerminal);
}

// The entries are prepared first so that the menu has its final size when the host shows it. The
// position is the button's lower left corner moved 5 pixels left, in FlyFond's coordinates: a
// button at (200, 40) that is 30 high gives (195, 70).
void TfrmPrincipale::AfficheMenuActions()
{
    InitPopupForms();
    const QPoint pos = FimgActions->mapTo(FlyFond, QPoint(-5, FimgActions->height()));
    FHote->MontreSansVoile(FlyMenu, pos);
}

// Closes whatever the host shows, so it serves the Annuler buttons of the panels as well as the
// menu.
void TfrmPrincipale::FermeMenuActions()
{
    FHote->Ferme();
}

QList<QPair<QString, bool>> TfrmPrincipale::EntreesMenuVisibles() const
{
    QList<QPair<QString, bool>> r;
    // isHidden tells whether a widget was explicitly hidden, so the answer does not depend on the
    // main window being on screen, as isVisible would.
    if (FlyMenu->isHidden())
        return r;
    // An entry counts when neither it nor its group is hidden: entries of a group that is not
    // offered may lack a hidden state of their own.
    for (QLabel* e : FlyMenu->findChildren<QLabel*>())
        if (e->property("Action").isValid() && !e->isHidden() && !e->parentWidget()->isHidden())
            r.append({e->objectName(), e->isEnabled()});
    return r;
}

// Sends a real mouse release through TFiltreClic, so the same route runs as for the user.
// sendEvent is synchronous: the handler has finished on return. An unknown, hidden or greyed entry
// does nothing.
void TfrmPrincipale::CliqueEntreeMenu(const QString& nom)
{
    auto* e = FlyMenu->findChild<QLabel*>(nom);
    if (!e || e->isHidden() || !e->isEnabled())
        return;
    QMouseEvent clic(QEvent::MouseButtonRelease, QPointF(2, 2), e->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(e, &clic);
}

// ---------------------------------------------------------------------------------------------
// Entries

void TfrmPrincipale::AjouterClick(int tag)
{
    if (!ProjetCourant) {
        FermeMenuActions();
        return;
    }
    switch (tag) {
    case 1: {
        // The new building is the node highlighted: its page shows it, as a new room's does.
        auto* b = new TBatiment(ProjetCourant);
        ProjetCourant->ListeBatiments().Add(b);
        // The tree is rebuilt before the new building is selected, since its node does not exist
        // until then.
        AfficheProjetDansTree(ProjetCourant);
        UpdateProjetDansTree(b, -1);
        FermeMenuActions();
        MontreBatiment(b);
        break;
    }
    case 2: {
        // The menu may have been opened on a building or on one of its rooms; in the second case
        // the new room becomes a sibling of the one clicked. The owner is read here, before the
        // rebuild of the tree, while FNoeudMenu still stands for the node clicked.
        TBatiment* owner = nullptr;
        if (TagDe(FNoeudMenu) == tnBatiment)
            owner = ObjetDe<TBatiment>(FNoeudMenu);
        else if (FNoeudMenu && TagDe(FNoeudMenu->parent()) == tnBatiment)
            owner = ObjetDe<TBatiment>(FNoeudMenu->parent());
        if (!owner) {
            FermeMenuActions();
            return;
        }
        auto* l = new TLocal(owner);
        owner->ListeLocaux().Add(l);
        // The building is made current together with its room, so that page 7 opens on a matching
        // pair.
        BatimentCourant = owner;
        ChangementDeLocal(l);
        AfficheProjetDansTree(ProjetCourant);
        UpdateProjetDansTree(l, -1);
        FermeMenuActions();
        AfficheForm(7, false);
        break;
    }
    case 3: {
        // The terminal goes into the room of the node clicked, which becomes current.
        TLocal* l = nullptr;
        // On a terminal's node, the room is that terminal's parent in the model. Unlike the two
        // cases above, nothing is created here: the current room is set and page 9 is shown.
        if (TagDe(FNoeudMenu) == tnLocal)
            l = ObjetDe<TLocal>(FNoeudMenu);
        else if (TagDe(FNoeudMenu) == tnTerminal)
            l = ObjetDe<TUnite>(FNoeudMenu)->Pere();
        // Skipped when the room is already current, so that the change of room is not run again
        // for nothing.
        if (l && l != LocalCourant) {
            BatimentCourant = l->Pere();
            ChangementDeLocal(l);
        }
        FermeMenuActions();
        if (!LocalCourant)
            return;
        // Page 8's scene is rebuilt for the room just made current, before page 9 is shown; Page
        // gives null if page 8 has not been created.
        if (TPageBase* p = Page(8))
            p->InitScene2D();
        AfficheForm(9, false);
        break;
    }
    default: FermeMenuActions(); break;
    }
}

// Adds a copy of the clicked building to the same project, then shows it. Tag 1 copies the
// terminals too, tag 2 leaves them out.
void TfrmPrincipale::DupliquerBatimentClick(int tag)
{
    // The source is read from the node before the tree is rebuilt; a node of another kind gives
    // null and the menu closes with no change.
    auto* source = TagDe(FNoeudMenu) == tnBatiment ? ObjetDe<TBatiment>(FNoeudMenu) : nullptr;
    if (!source || !ProjetCourant) {
        FermeMenuActions();
        return;
    }
    auto* copie = new TBatiment(ProjetCourant);
    ProjetCourant->ListeBatiments().Add(copie);
    copie->Assign(source, true, tag == 1);
    AfficheProjetDansTree(ProjetCourant);
    UpdateProjetDansTree(copie, -1);
    FermeMenuActions();
    MontreBatiment(copie);
}

// The copy joins the building of its source and becomes the current room. Tag 1 copies the whole
// room, tag 2 its description alone.
void TfrmPrincipale::DupliquerLocalClick(int tag)
{
    auto* source = TagDe(FNoeudMenu) == tnLocal ? ObjetDe<TLocal>(FNoeudMenu) : nullptr;
    if (!source || !source->Pere()) {
        FermeMenuActions();
        return;
    }
    auto* copie = new TLocal(source->Pere());
    source->Pere()->ListeLocaux().Add(copie);
    copie->Assign(source, tag == 1);
    AfficheProjetDansTree(ProjetCourant);
    UpdateProjetDansTree(copie, -1);
    BatimentCourant = copie->Pere();
    ChangementDeLocal(copie);
    FermeMenuActions();
    AfficheForm(7, false);
}

// The copy stays in the room of its source and becomes the selected terminal. No page change
// follows, so the scene and the page shown have to be brought up to date here.
void TfrmPrincipale::DupliquerTerminalClick()
{
    auto* source = TagDe(FNoeudMenu) == tnTerminal ? ObjetDe<TUnite>(FNoeudMenu) : nullptr;
    if (!source || !source->Pere()) {
        FermeMenuActions();
        return;
    }
    TLocal* local = source->Pere();
    auto* copie = new TUnite(local);
    local->ListeUnites().Add(copie);
    copie->Assign(source, false);
    AfficheProjetDansTree(ProjetCourant);
    UpdateProjetDansTree(copie, 0);
    // The pointer and the number describe the same selection and must change together; the
    // deletion code resets them to null and -1 as a pair.
    UniteCourante = copie;
    NumUniteSelectionnee = copie->NumUnite();
    if (TPageBase* p = Page(8)) {
        p->InitScene2D();
        p->DrawScene2D();
    }
    FermeMenuActions();
    SignaleObjetsModifies();
}

// The building is taken from the node before InitPopupForms reads the selection again. A node of
// another kind leaves everything as it is.
void TfrmPrincipale::RenommerClick()
{
    auto* b = TagDe(FNoeudMenu) == tnBatiment ? ObjetDe<TBatiment>(FNoeudMenu) : nullptr;
    if (!b)
        return;
    InitPopupForms();
    FBatimentARenommer = b;
    FedNouveauNom->setText(b->NomBatiment());
    FHote->OverlayShow(FlyRenommer);
    // Set a second time because the Fermeture handler clears it, should the host close the menu in
    // order to show the panel; without a target, Valider would do nothing.
    FBatimentARenommer = b;
    FedNouveauNom->setFocus();
    // With the old name selected, typing replaces it at once.
    FedNouveauNom->selectAll();
}

// Runs for the Valider button and for Return or Enter in the field. A name that is empty once
// trimmed is refused and the panel stays open.
void TfrmPrincipale::btRenommerValiderClick()
{
    const QString nom = FedNouveauNom->text().trimmed();
    TBatiment* b = FBatimentARenommer;
    if (nom.isEmpty() || !b || !ProjetCourant)
        return;
    b->SetNomBatiment(nom);
    // The name is given first so that this building is counted too: 1 means it alone bears the
    // name, 2 that another one does. With "A" and "B" in the project, renaming "B" to "A" counts 2
    // and gives "A (2)".
    if (ProjetCourant->CombienDeBatimentsAvecLeMemeNom(b->NomBatiment()) == 2)
        b->SetNomBatiment(QStringLiteral("%1 (2)").arg(b->NomBatiment()));
    UpdateProjetDansTree(b, -1);
    FermeMenuActions();
    SignaleObjetsModifies();
}

// Fills the list with the buildings the room could go to and opens the panel. The count is tested
// again here, although the menu greys the entry when there is a single building.
void TfrmPrincipale::DeplacerClick()
{
    auto* l = TagDe(FNoeudMenu) == tnLocal ? ObjetDe<TLocal>(FNoeudMenu) : nullptr;
    if (!l || !ProjetCourant || ProjetCourant->ListeBatiments().Count() < 2)
        return;
    InitPopupForms();
    FcbBatiments->clear();
    // The room's own building is left out, so two buildings give one choice. Each item carries the
    // building's address, which keeps the choice exact even if two buildings have the same name.
    for (TBatiment* b : ProjetCourant->ListeBatiments())
        if (b != l->Pere())
            FcbBatiments->addItem(b->NomBatiment(), QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(b)));
    FcbBatiments->setCurrentIndex(FcbBatiments->count() > 0 ? 0 : -1);
    FHote->OverlayShow(FlyDeplacer);
    // Attached after the panel is shown, because the Fermeture handler resets this pointer.
    FLocalADeplacer = l;
    FbtDeplacerAnnuler->setFocus();
}

// Moves the room itself, without copying it, so pointers to it such as LocalCourant stay valid. A
// refused move returns with the panel still open.
void TfrmPrincipale::btDeplacerValiderClick()
{
    const int i = FcbBatiments->currentIndex();
    TLocal* l = FLocalADeplacer;
    if (i < 0 || !l || !ProjetCourant)
        return;
    auto* cible = reinterpret_cast<TBatiment*>(FcbBatiments->itemData(i).value<quintptr>());
    // The target must still be a building of the project.
    if (ProjetCourant->ListeBatiments().IndexOf(cible) < 0 || !l->Pere() || cible == l->Pere())
        return;
    // Extract gives up the list's ownership and hands it over, where Remove would destroy the
    // room. From here until the Add below, `pris` keeps the room alive; null means the list did
    // not hold it.
    std::unique_ptr<TLocal> pris = l->Pere()->ListeLocaux().Extract(l);
    if (!pris)
        return;
    cible->ListeLocaux().Add(std::move(pris));
    // The list and the parent pointer must agree: the deletion code finds a room's list through
    // Pere.
    l->SetPere(cible);
    // If the moved room is the current one, the current building has to follow it, or the two
    // would no longer match.
    if (LocalCourant == l)
        BatimentCourant = cible;
    AfficheProjetDansTree(ProjetCourant);
    UpdateProjetDansTree(l, -1);
    FermeMenuActions();
    SignaleObjetsModifies();
}

// Deletes nothing: it prepares the question and the object it is about. The entry's tag must agree
// with the kind of the node, for example 2 with tnLocal; any other pairing returns without opening
// the panel.
void TfrmPrincipale::SupprimerClick(int tag)
{
    const int t = TagDe(FNoeudMenu);
    QString nom, description, sousTitre;
    TObjetASupprimer objet;
    using namespace MessagesTraduits;
    if (tag == 1 && t == tnBatiment) {
        auto* b = ObjetDe<TBatiment>(FNoeudMenu);
        nom = b->NomBatiment();
        description = Ponctue(lb_confirmationsupprimerbatiment, u'?');
        sousTitre = QStringLiteral("(%1)").arg(lb_supprimeregalementbatiment);
        objet = b;
    } else if (tag == 2 && t == tnLocal) {
        auto* l = ObjetDe<TLocal>(FNoeudMenu);
        nom = l->NomLocal();
        description = Ponctue(lb_confirmationsupprimerlocal, u'?');
        sousTitre = QStringLiteral("(%1)").arg(lb_supprimeregalementlocal);
        objet = l;
    } else if (tag == 3 && t == tnTerminal) {
        auto* u = ObjetDe<TUnite>(FNoeudMenu);
        // A terminal is named in the title by the label of its family.
        nom = GetLibelleFamille(u->IdFam());
        description = Ponctue(lb_confirmationsupprimerterminal, u'?');
        sousTitre = QStringLiteral("(%1)").arg(lb_supprimeregalementterminal);
        objet = u;
    } else {
        return;
    }
    DemandeSuppressionNommant(lb_supprimer, nom, description, sousTitre, objet);
}

void TfrmPrincipale::DemandeSuppression(const QString& titre, const QString& description, const QString& sousTitre,
                                        const TObjetASupprimer& objet)
{
    InitPopupForms();
    FlbSupprTitre->setText(titre);
    // The title label is shared with DemandeSuppressionNommant, so the full text and tooltip of an
    // earlier title are cleared; otherwise they could stay on this one.
    FlbSupprTitre->setProperty(ProprieteTexteComplet, QVariant());
    FlbSupprTitre->setToolTip(QString());
    MontreSuppression(description, sousTitre, objet);
}

void TfrmPrincipale::DemandeSuppressionNommant(const QString& debut, const QString& nom, const QString& description,
                                               const QString& sousTitre, const TObjetASupprimer& objet)
{
    InitPopupForms();
    // The title has the panel's fixed width less its side margins: 460 - 24 - 24 = 412 pixels.
    const QMargins marges = FlySupprimer->layout()->contentsMargins();
    TitreNommant(FlbSupprTitre, debut, nom, FlySupprimer->width() - marges.left() - marges.right(), 3);
    MontreSuppression(description, sousTitre, objet);
}

// Common end of both kinds of request. The caller has run InitPopupForms and set the title before.
void TfrmPrincipale::MontreSuppression(const QString& description, const QString& sousTitre,
                                       const TObjetASupprimer& objet)
{
    // Asking about a room makes its building current at once, and this remains if the user
    // cancels.
    if (auto* l = std::get_if<TLocal*>(&objet); l && *l)
        BatimentCourant = (*l)->Pere();
    FlbSupprDescription->setText(description);
    FlbSupprSousTitre->setText(sousTitre);
    FlbSupprSousTitre->setVisible(!sousTitre.isEmpty());
    FHote->OverlayShow(FlySupprimer);
    // Attached after the panel is shown, since the Fermeture handler empties it.
    FASupprimer = objet;
    // Cancel is the default: a hasty Enter never deletes.
    FbtSupprimerAnnuler->setDefault(true);
    FbtSupprimerOui->setDefault(false);
    FbtSupprimerAnnuler->setFocus();
}

namespace
{
// Clears every current pointer into what is about to be freed.
void OublieLocal(TLocal* l)
{
    if (LocalCourant == l) {
        LocalCourant = nullptr;
        DimensionsLocalModifiees = false;
    }
    if (UniteCourante && UniteCourante->Pere() == l) {
        UniteCourante = nullptr;
        NumUniteSelectionnee = -1;
    }
    if (InterditCourant && InterditCourant->Pere() == l) {
        InterditCourant = nullptr;
        NumInterditSelectionne = -1;
    }
}

// Goes through the rooms while the building still holds them, so it too must run before the
// removal.
void OublieBatiment(TBatiment* b)
{
    for (TLocal* l : b->ListeLocaux())
        OublieLocal(l);
    if (BatimentCourant == b)
        BatimentCourant = nullptr;
}
} // namespace

// Deletes the attached object, whatever its kind, in a fixed order: save, clear the current
// pointers, remove, rebuild scenes and tree, then choose the page. Objects are looked up in their
// owner's list first, so one that is no longer there is not removed.
void TfrmPrincipale::btSupprimerOuiClick()
{
    // Copied and emptied at once, so that a second click finds nothing to delete and the closing
    // of the panel does not affect the work under way.
    const TObjetASupprimer objet = FASupprimer;
    FASupprimer = std::monostate{};
    if (std::holds_alternative<std::monostate>(objet) || !ProjetCourant)
        return;
    // The project as it was before the deletion is on disk, whatever happens next; once the
    // deletion is done, the project without the object, so that a crash does not bring it back.
    EnregistreModifications();
    // The guard also runs on the early returns below, so each way out from here ends with this
    // save.
    const auto apres = qScopeGuard([this] { EnregistreModifications(); });
    bool liste = false;
    // What the page shown stood for is gone: show its owner's page instead.
    int pageOrpheline = -1;
    if (auto* pb = std::get_if<TBatiment*>(&objet)) {
        TBatiment* b = *pb;
        if (ProjetCourant->ListeBatiments().IndexOf(b) < 0)
            return;
        // Worked out before OublieBatiment, which clears the very pointers compared here.
        const bool montre = BatimentCourant == b || (LocalCourant && LocalCourant->Pere() == b);
        OublieBatiment(b);
        ProjetCourant->ListeBatiments().Remove(b);
        if (montre && (FPageEnCours == 13 || FPageEnCours == 14 || FPageEnCours == 7 || FPageEnCours == 8 ||
                       FPageEnCours == 16 || FPageEnCours == 10))
            pageOrpheline = 12;
    } else if (auto* pl = std::get_if<TLocal*>(&objet)) {
        TLocal* l = *pl;
        // The parent is read while the room still exists; it is needed afterwards as the current
        // building.
        TBatiment* b = l->Pere();
        if (!b || b->ListeLocaux().IndexOf(l) < 0)
            return;
        const bool montre = LocalCourant == l;
        OublieLocal(l);
        b->ListeLocaux().Remove(l);
        BatimentCourant = b;
        // Pages 13 and 14 are not in this list, unlike for a building: the room's building still
        // exists, and RafraichitApresSuppression deals with them. Deleting the current room from
        // page 8 leads to page 13, from page 12 it changes no page.
        if (montre && (FPageEnCours == 7 || FPageEnCours == 8 || FPageEnCours == 16 || FPageEnCours == 10))
            pageOrpheline = 13;
    } else if (auto* pu = std::get_if<TUnite*>(&objet)) {
        TUnite* u = *pu;
        // Taken from its own room's list, whichever room is current.
        if (TLocal* l = u->Pere(); l && l->ListeUnites().IndexOf(u) >= 0)
            l->ListeUnites().Remove(u);
        // Cleared for any terminal deleted, the current one or not, so page 8's scene is rebuilt
        // without a selection.
        UniteCourante = nullptr;
        NumUniteSelectionnee = -1;
        if (TPageBase* p = Page(8))
            p->InitScene2D();
    } else if (auto* pi = std::get_if<TInterdit*>(&objet)) {
        TInterdit* z = *pi;
        if (TLocal* l = z->Pere(); l && l->ListeInterdits().IndexOf(z) >= 0)
            l->ListeInterdits().Remove(z);
        InterditCourant = nullptr;
        NumInterditSelectionne = -1;
        if (TPageBase* p = Page(16))
            p->InitScene2D();
    } else if (auto* plu = std::get_if<QList<TUnite*>>(&objet)) {
        // Remembered for RafraichitApresSuppression, where page 14 stays open after a list of
        // terminals is deleted.
        liste = true;
        for (TUnite* u : *plu)
            if (TLocal* l = u->Pere(); l && l->ListeUnites().IndexOf(u) >= 0)
                l->ListeUnites().Remove(u);
        UniteCourante = nullptr;
        NumUniteSelectionnee = -1;
        // The placement page's scene and its terminal panel may hold some of them.
        if (TPageBase* p = Page(8))
            p->InitScene2D();
    }
    if (std::holds_alternative<TBatiment*>(objet) || std::holds_alternative<TLocal*>(objet)) {
        // The 2D scenes may show the room that is gone: rebuilt from LocalCourant (maybe none).
        for (int n : {8, 16})
            if (TPageBase* p = Page(n))
                p->InitScene2D();
    }
    // Needed for every kind of object: nodes hold plain addresses, and those of what was just
    // removed must not be read again.
    AfficheProjetDansTree(ProjetCourant);
    if (pageOrpheline == 12) {
        UpdateProjetDansTree(ProjetCourant, 1);
        FermeMenuActions();
        AfficheForm(12, true);
        return;
    }
    if (pageOrpheline == 13) {
        if (BatimentCourant)
            UpdateProjetDansTree(BatimentCourant, -1);
        FermeMenuActions();
        AfficheForm(13, true);
        return;
    }
    RafraichitApresSuppression(liste);
    FermeMenuActions();
}

// Refreshes the page that stays open, after the tree was rebuilt and lost its selection. It is not
// called when the page was orphaned. Pages without a case here need nothing beyond the new tree.
void TfrmPrincipale::RafraichitApresSuppression(bool listeDUnites)
{
    switch (FPageEnCours) {
    case 8:
        if (LocalCourant)
            UpdateProjetDansTree(LocalCourant, 8);
        MontreNoeudCourant();
        break;
    case 12:
        UpdateProjetDansTree(ProjetCourant, 1);
        if (TPageBase* p = Page(12))
            p->AfficheProjet(ProjetCourant);
        break;
    case 13:
        if (BatimentCourant) {
            UpdateProjetDansTree(BatimentCourant, -1);
            if (TPageBase* p = Page(13))
                p->AfficheBatiment(BatimentCourant);
        } else {
            AfficheForm(12, true);
        }
        break;
    case 14:
        // After a list of terminals, the room still exists and page 14 is shown again. Otherwise
        // it gives way to the building's page 13, or to page 12 when no building is current.
        if (listeDUnites && LocalCourant) {
            UpdateProjetDansTree(LocalCourant, 4);
            AfficheForm(14, true);
        } else if (BatimentCourant) {
            UpdateProjetDansTree(BatimentCourant, -1);
            AfficheForm(13, true);
        } else {
            AfficheForm(12, true);
        }
        break;
    case 16:
        if (LocalCourant)
            UpdateProjetDansTree(LocalCourant, 6);
        break;
    case 19:
        UpdateProjetDansTree(ProjetCourant, 10);
        AfficheForm(19, true);
        break;
    default: break;
    }
}

void TfrmPrincipale::MontreBatiment(TBatiment* b)
{
    if (!b)
        return;
    // Set before the page is shown, so that page 13 opens with this building as the current one.
    BatimentCourant = b;
    AfficheForm(13, false);
}

void TfrmPrincipale::SignaleObjetsModifies()
{
    // Page gives null when no page is shown yet (FPageEnCours is -1), and nothing is told then.
    if (TPageBase* p = Page(FPageEnCours))
        p->ObjetsModifies();
}

// Keyboard of the rename field: Return and Enter validate, Escape closes the panel. True stops
// these keys here; all other events return false and go on to the field, so typing works as usual.
bool TfrmPrincipale::eventFilterRenommer(QObject* o, QEvent* e)
{
    if (o == FedNouveauNom && e->type() == QEvent::KeyRelease) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            btRenommerValiderClick();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            FermeMenuActions();
            return true;
        }
    }
    return false;
}
