/*
 * Edits the options and accessories of terminals in two tabs: default values by family, and
 * terminal cards beside a panel that changes the selected ones. The values live in the models
 * FOptions and FPanneau; the page draws rows from them, and its handlers write edits back before
 * anything is redrawn. Default rows are saved at each edit, panel rows wait for Modify. Each
 * selection change rebuilds the panel's model from the project, then its widgets. Cards hold plain
 * pointers to terminals and grids plain pointers to models, so cards are emptied before they are
 * refilled.
 */
#include "selection/TfrmOptionsTerminaux.h"

#include "catalogue/TBaseArticle.h"
#include "editing/ElementsEdition.h"
#include "model/MessagesTraduits.h"
#include "model/TBatiment.h"
#include "model/TLignesDesignation.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TUnite.h"
#include "model/u_global.h"
#include "platform/NumberFormat.h"
#include "platform/TDateTime.h"
#include "shell/ControlesPage.h"
#include "shell/CouleursQuilmo.h"
#include "shell/Dialogues.h"
#include "shell/IRouteur.h"
#include "shell/RegistrePages.h"
#include "selection/NomPropre.h"
#include "shell/TexteElide.h"
#include "translation/TTranslation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>

#include <functional>

TfrmOptionsTerminaux* frmOptionsTerminaux = nullptr;

namespace
{
constexpr int HauteurLigne = 45;
// Default tab: the family column and the three-column grids fill the page's 990 pixels beside the
// project tree with its margins of 10.
constexpr int LargeurFamilles = 150;
constexpr int CelluleDefaut = 240;
// 990 less two margins of 10 and the family column's 150 leaves 820. Three cells of 240 take 720
// and the content's left margin 10, which leaves 90 for a vertical scroll bar.
constexpr int LargeurGrillesDefaut = 820;
constexpr int CellulePanneau = 225; // two columns in the panel
// Terminal cards: the size at the right of the title line, at its own width, the flow under it.
// The card list leaves the panel the room of its two columns of cells.
constexpr int LargeurListeCartes = 470;
constexpr int LargeurDebitCarte = 140;

// The active look is no state of the button: whoever changes the tab or family must set the sheet
// again on each button concerned, the one left as well as the one entered.
QString StyleBouton(bool actif, int points = 11)
{
    return QStringLiteral("QPushButton { background: %1; color: %2; border: "
                          "none; font: bold %3pt 'Arial'; padding: 4px 5px; }")
        .arg(actif ? CouleursQuilmo::Accent.name() : CouleursQuilmo::AccentClair.name(),
             actif ? QStringLiteral("white") : CouleursQuilmo::Secondaire.name(), QString::number(points));
}

// The panel's sub-tab strip stays within the page's width.
QString StyleSousOnglet(bool actif)
{
    return StyleBouton(actif, 9);
}

QPushButton* BoutonOnglet(QWidget* parent, const QString& nom, const QString& texte)
{
    auto* b = new QPushButton(texte, parent);
    b->setObjectName(nom);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(StyleBouton(false));
    return b;
}

// A push button does not wrap its text: the family names are broken at spaces to fit the column.
QString CoupeEnLignes(const QString& texte, const QFontMetrics& fm, int largeur)
{
    QStringList lignes;
    for (const QString& mot : texte.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The first word starts a line without being measured, and a word wider than the column
        // keeps a line to itself, uncut. With room for "Diffuseurs à" but not for the next word,
        // that word opens the second line.
        if (!lignes.isEmpty() && fm.horizontalAdvance(lignes.last() + QLatin1Char(' ') + mot) <= largeur)
            lignes.last() += QLatin1Char(' ') + mot;
        else
            lignes << mot;
    }
    return lignes.join(QLatin1Char('\n'));
}

QLabel* Texte(QWidget* parent, const QString& nom, const QString& texte, int points = 10, bool gras = false)
{
    return TexteNomme(parent, nom, texte, points, gras, CouleursQuilmo::Texte);
}

// A card reacting to a click anywhere on it.
class TCarteUnite : public QFrame
{
public:
    TCarteUnite(QWidget* parent, std::function<void()> clic) : QFrame(parent), FClic(std::move(clic)) {}

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // The release must fall inside the card, so pressing on it and dragging off cancels the
        // click.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && FClic)
            FClic();
    }

private:
    std::function<void()> FClic;
};

// Gives the suffix of object names such as btPlenum or cbPlenum, while TexteGenre gives the text
// shown; the two are not interchangeable. The filter leaves the switch for the last return, so the
// function returns a value on every path.
QString NomGenre(TGenreAccessoire g)
{
    switch (g) {
    case TGenreAccessoire::Plenum:
        return QStringLiteral("Plenum");
    case TGenreAccessoire::Registre:
        return QStringLiteral("Registre");
    case TGenreAccessoire::Montage:
        return QStringLiteral("Montage");
    case TGenreAccessoire::Filtre:
        break;
    }
    return QStringLiteral("Filtre");
}

QString TexteGenre(TGenreAccessoire g)
{
    switch (g) {
    case TGenreAccessoire::Plenum:
        return QStringLiteral("Choix du Plénum");
    case TGenreAccessoire::Registre:
        return QStringLiteral("Choix du Registre");
    case TGenreAccessoire::Montage:
        return QStringLiteral("Choix du Montage");
    case TGenreAccessoire::Filtre:
        break;
    }
    return QStringLiteral("Choix du Filtre");
}
} // namespace

TfrmOptionsTerminaux::TfrmOptionsTerminaux() : TPageBase(QStringLiteral("frmOptionsTerminaux"))
{
    frmOptionsTerminaux = this;
    // The index in the array equals the kind's number, which ModifierSelectionClick relies on to
    // find a view from its kind. This has to come before the tabs are built, since their object
    // names, sub-tab numbers and panel grids are derived from the kind.
    for (int g = 0; g < NbGenresAccessoire; ++g)
        FVuesAccessoires[static_cast<size_t>(g)].genre = static_cast<TGenreAccessoire>(g);
    FLignesDesignation = std::make_unique<TLignesDesignation>();
    auto* racine = new QVBoxLayout(lyParent());
    racine->setContentsMargins(10, 10, 10, 10);
    lyParent()->setStyleSheet(QStringLiteral("#lyParent { background: rgba(255,255,255,153); }"));
    auto* onglets = new QHBoxLayout();
    FbtOptionsParDefaut =
        BoutonOnglet(lyParent(), QStringLiteral("btOptionsParDefaut"), QStringLiteral("Options par défaut"));
    FbtListeTerminaux =
        BoutonOnglet(lyParent(), QStringLiteral("btListeTerminaux"), QStringLiteral("Options par terminaux"));
    connect(FbtOptionsParDefaut, &QPushButton::clicked, this, [this] { AfficheTab(1); });
    connect(FbtListeTerminaux, &QPushButton::clicked, this, [this] { AfficheTab(2); });
    onglets->addWidget(FbtOptionsParDefaut);
    onglets->addWidget(FbtListeTerminaux);
    onglets->addStretch(1);
    racine->addLayout(onglets);
    FtcOptions = new QStackedWidget(lyParent());
    FtcOptions->setObjectName(QStringLiteral("tcOptions"));
    FtbOptionsParDefaut = new QWidget(FtcOptions);
    FtbOptionsParDefaut->setObjectName(QStringLiteral("tbOptionsParDefaut"));
    FtbListeDesTerminaux = new QWidget(FtcOptions);
    FtbListeDesTerminaux->setObjectName(QStringLiteral("tbListeDesTerminaux"));
    FtcOptions->addWidget(FtbOptionsParDefaut);
    FtcOptions->addWidget(FtbListeDesTerminaux);
    racine->addWidget(FtcOptions, 1);
    ConstruitOngletDefaut(FtbOptionsParDefaut);
    ConstruitOngletTerminaux(FtbListeDesTerminaux);
}

TfrmOptionsTerminaux::~TfrmOptionsTerminaux()
{
    // The test spares the pointer of another instance, should one have been constructed since and
    // taken the global over.
    if (frmOptionsTerminaux == this)
        frmOptionsTerminaux = nullptr;
}

QStringList TfrmOptionsTerminaux::ErreursChargement() const
{
    return FLignesDesignation ? FLignesDesignation->Erreurs() : QStringList();
}

void TfrmOptionsTerminaux::ConstruitOngletDefaut(QWidget* tab)
{
    auto* h = new QHBoxLayout(tab);
    h->setContentsMargins(0, 8, 0, 0);
    h->setSpacing(0);
    FlyFamilles = new QWidget(tab);
    FlyFamilles->setObjectName(QStringLiteral("lyFamilles"));
    FlyFamillesLayout = new QVBoxLayout(FlyFamilles);
    FlyFamillesLayout->setContentsMargins(0, 0, 0, 0);
    FlyFamillesLayout->setSpacing(10);
    // The stretch stays last: AfficheBoutonsFamilles inserts its buttons at 0, 1, 2 and so on,
    // before it, which keeps them packed at the top of the column.
    FlyFamillesLayout->addStretch(1);
    auto* scrollFamilles = new QScrollArea(tab);
    scrollFamilles->setObjectName(QStringLiteral("sbFamilles"));
    scrollFamilles->setWidget(FlyFamilles);
    scrollFamilles->setWidgetResizable(true);
    scrollFamilles->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollFamilles->setFixedWidth(LargeurFamilles);
    scrollFamilles->setFrameShape(QFrame::NoFrame);
    h->addWidget(scrollFamilles);
    auto* scroll = new QScrollArea(tab);
    scroll->setObjectName(QStringLiteral("sbOptions"));
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setFixedWidth(LargeurGrillesDefaut);
    auto* contenu = new QWidget(scroll);
    contenu->setObjectName(QStringLiteral("lyContenuOptions"));
    auto* v = new QVBoxLayout(contenu);
    v->setContentsMargins(10, 0, 0, 0);
    v->addWidget(Texte(contenu, QStringLiteral("Label1"), QStringLiteral("Options d'un terminal"), 12, true));
    // The view keeps the address of a model held by FOptions, so FOptions must live as long as the
    // view and the model must not be replaced by another object.
    FKmat.modele = &FOptions.Kmat();
    FKmat.conteneur = new QWidget(contenu);
    FKmat.conteneur->setObjectName(QStringLiteral("lyKmat"));
    FKmat.largeurCellule = CelluleDefaut;
    FKmat.colonnes = 3;
    // This flag makes LigneChangee save at once. The panel's grids do not set it, so their edits
    // stay in the model until Modify.
    FKmat.parDefaut = true;
    v->addWidget(FKmat.conteneur);
    FLabel6 = Texte(contenu, QStringLiteral("Label6"), QStringLiteral("Options d'un accessoire"), 12, true);
    FLabel6->hide();
    v->addWidget(FLabel6);
    FAccessoires.modele = &FOptions.Accessoires();
    FAccessoires.conteneur = new QWidget(contenu);
    FAccessoires.conteneur->setObjectName(QStringLiteral("lyAccessoires"));
    FAccessoires.largeurCellule = CelluleDefaut;
    FAccessoires.colonnes = 3;
    FAccessoires.parDefaut = true;
    // Keeps SynchroniseGrille from making widgets for these rows. The model behind them is still
    // built, reloaded and passed along when the options are saved, so it must not be dropped as
    // unused.
    FAccessoires.jamaisMontree = true;
    FAccessoires.conteneur->hide();
    v->addWidget(FAccessoires.conteneur);
    v->addStretch(1);
    scroll->setWidget(contenu);
    h->addWidget(scroll);
    h->addStretch(1);
}

void TfrmOptionsTerminaux::ConstruitOngletTerminaux(QWidget* tab)
{
    auto* h0 = new QVBoxLayout(tab);
    h0->setContentsMargins(0, 8, 0, 0);
    FlyListeTerminaux = new QWidget(tab);
    FlyListeTerminaux->setObjectName(QStringLiteral("lyListeTerminaux"));
    h0->addWidget(FlyListeTerminaux);
    auto* h = new QHBoxLayout(FlyListeTerminaux);
    h->setContentsMargins(0, 0, 0, 0);
    // Left: the cards, select-all and delete.
    auto* gauche = new QVBoxLayout();
    auto* scroll = new QScrollArea(FlyListeTerminaux);
    scroll->setObjectName(QStringLiteral("sbListeUnites"));
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    FlyListeUnites = new QWidget(scroll);
    FlyListeUnites->setObjectName(QStringLiteral("lyListeUnites"));
    FlyListeUnitesLayout = new QVBoxLayout(FlyListeUnites);
    FlyListeUnitesLayout->setContentsMargins(0, 0, 8, 0);
    FlyListeUnitesLayout->setSpacing(5);
    // As for the families, the cards are inserted before this stretch, at the index they have in
    // FCartes.
    FlyListeUnitesLayout->addStretch(1);
    scroll->setWidget(FlyListeUnites);
    gauche->addWidget(scroll, 1);
    auto* lySelectionnerTous = new TCarteUnite(FlyListeTerminaux, [this] { SelectionnerTousClick(); });
    lySelectionnerTous->setObjectName(QStringLiteral("lySelectionnerTous"));
    lySelectionnerTous->setCursor(Qt::PointingHandCursor);
    auto* hs = new QHBoxLayout(lySelectionnerTous);
    FcbSelectionnerTous = new QCheckBox(lySelectionnerTous);
    FcbSelectionnerTous->setObjectName(QStringLiteral("cbSelectionnerTous"));
    // The box lets the mouse through to the row, whose handler ticks it and passes the state on to
    // the cards. A box taking the click itself would change its own mark and leave the terminals
    // as they were.
    FcbSelectionnerTous->setAttribute(Qt::WA_TransparentForMouseEvents);
    hs->addWidget(FcbSelectionnerTous);
    hs->addWidget(Texte(lySelectionnerTous, QStringLiteral("lbSelectionnerTous"),
                        QStringLiteral("Sélectionner toutes les unités")));
    hs->addStretch(1);
    gauche->addWidget(lySelectionnerTous);
    FlySupprimer = BoutonGris(FlyListeTerminaux, QStringLiteral("lySupprimer"),
                              QStringLiteral("Supprimer les unités sélectionnées"));
    connect(FlySupprimer, &QPushButton::clicked, this, [this] { SupprimerSelectionClick(); });
    // Hidden, the button keeps its room: select-all stays under the mouse when the button comes,
    // so that a second click there unticks instead of deleting.
    QSizePolicy garde = FlySupprimer->sizePolicy();
    garde.setRetainSizeWhenHidden(true);
    FlySupprimer->setSizePolicy(garde);
    FlySupprimer->hide();
    gauche->addWidget(FlySupprimer);
    auto* wGauche = new QWidget(FlyListeTerminaux);
    // Fixed here, while the right side takes what is left. Long family names are therefore cut
    // inside the cards instead of widening this column.
    wGauche->setFixedWidth(LargeurListeCartes);
    wGauche->setLayout(gauche);
    h->addWidget(wGauche);

    // Right: the counter and the panel.
    auto* lyModificationsPossibles = new QWidget(FlyListeTerminaux);
    lyModificationsPossibles->setObjectName(QStringLiteral("lyModificationsPossibles"));
    auto* d = new QVBoxLayout(lyModificationsPossibles);
    auto* compteur = new QHBoxLayout();
    compteur->addWidget(Texte(lyModificationsPossibles, QStringLiteral("lbUnitesSelectionnees"),
                              QStringLiteral("Unité(s) sélectionnée(s) :"), 11, true));
    FlbNbUnitesSelectionnees =
        Texte(lyModificationsPossibles, QStringLiteral("lbNbUnitesSelectionnees"), QStringLiteral("0"), 11, true);
    compteur->addWidget(FlbNbUnitesSelectionnees);
    compteur->addStretch(1);
    d->addLayout(compteur);
    FlyModifications = new QWidget(lyModificationsPossibles);
    FlyModifications->setObjectName(QStringLiteral("lyModifications"));
    FlyModifications->hide();
    auto* m = new QVBoxLayout(FlyModifications);
    m->setContentsMargins(0, 0, 0, 0);
    auto* strip = new QHBoxLayout();
    strip->setSpacing(2);
    FbtOptions = BoutonOnglet(FlyModifications, QStringLiteral("btOptions"), QStringLiteral("Choix des Options"));
    FbtOptions->setStyleSheet(StyleSousOnglet(false));
    connect(FbtOptions, &QPushButton::clicked, this, [this] { OngletsClick(1); });
    strip->addWidget(FbtOptions);
    for (TVueAccessoire& va : FVuesAccessoires) {
        va.bouton = BoutonOnglet(FlyModifications, QStringLiteral("bt") + NomGenre(va.genre), TexteGenre(va.genre));
        va.bouton->setStyleSheet(StyleSousOnglet(false));
        const int t = OngletDuGenre(va.genre);
        connect(va.bouton, &QPushButton::clicked, this, [this, t] { OngletsClick(t); });
        strip->addWidget(va.bouton);
    }
    strip->addStretch(1);
    m->addLayout(strip);
    // The options grid and each kind's title and grid share one vertical layout. MontrePanneau
    // shows those of the current sub-tab and hides the rest, and hidden widgets take no room
    // there, so the content starts right under the strip in each case.
    FSelection.modele = &FPanneau.Selection();
    FSelection.conteneur = new QWidget(FlyModifications);
    FSelection.conteneur->setObjectName(QStringLiteral("lyOptions"));
    FSelection.largeurCellule = CellulePanneau;
    FSelection.colonnes = 2;
    m->addWidget(FSelection.conteneur);
    for (TVueAccessoire& va : FVuesAccessoires) {
        const QString n = NomGenre(va.genre);
        va.titre = new QWidget(FlyModifications);
        va.titre->setObjectName(QStringLiteral("lyTitre") + n);
        auto* ht = new QHBoxLayout(va.titre);
        ht->setContentsMargins(0, 0, 0, 0);
        va.check = new QCheckBox(va.titre);
        va.check->setObjectName(QStringLiteral("check") + n);
        va.cb = new QComboBox(va.titre);
        va.cb->setObjectName(QStringLiteral("cb") + n);
        va.cb->setMinimumWidth(250);
        // Sized by the panel, not by its longest item: a long name would push the panel off the page.
        va.cb->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        ht->addWidget(va.check);
        ht->addWidget(va.cb, 1);
        // The handlers keep the address of the view, so the elements of FVuesAccessoires must stay
        // where they are as long as these widgets exist.
        TVueAccessoire* pva = &va;
        // toggled also fires when code ticks the box, whereas activated comes from the user's
        // choice alone. That is why the refreshing code blocks the check box before setting it:
        // otherwise a redraw would be taken for an edit and written to the model.
        connect(va.check, &QCheckBox::toggled, this, [this, pva](bool c) { AccessoireCoche(*pva, c); });
        connect(va.cb, &QComboBox::activated, this, [this, pva](int i) { AccessoireChoisi(*pva, i); });
        m->addWidget(va.titre);
        va.grille.modele = &FPanneau.Accessoire(va.genre).Options;
        va.grille.conteneur = new QWidget(FlyModifications);
        va.grille.conteneur->setObjectName(QStringLiteral("lyOptions") + n);
        va.grille.largeurCellule = CellulePanneau;
        va.grille.colonnes = 2;
        m->addWidget(va.grille.conteneur);
    }
    m->addStretch(1);
    FlyModifier = BoutonAmbre(FlyModifications, QStringLiteral("lyModifier"), QStringLiteral("Modifier"));
    connect(FlyModifier, &QPushButton::clicked, this, [this] { ModifierSelectionClick(); });
    m->addWidget(FlyModifier, 0, Qt::AlignRight);
    d->addWidget(FlyModifications, 1);
    // The panel takes the page's rest and never widens the window, whatever a language or a
    // selection puts in it.
    lyModificationsPossibles->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    h->addWidget(lyModificationsPossibles, 1);
}

// ---- Rows ----------------------------------------------------------------------------------------

void TfrmOptionsTerminaux::SynchroniseGrille(TVueGrille& vue)
{
    // Brings a grid in line with its model in four steps: widgets for newly shown rows, content of
    // the shown rows, removal of rows the model dropped, then placement. vue.lignes is indexed by
    // a row's Numero and not by its position in the model, so a row keeps its widgets when the
    // rows before it change.
    const TGrilleOptions& g = *vue.modele;
    const TPrefixesGrille& p = g.Prefixes();
    for (int i = 0; i < g.Count(); ++i) {
        const TLigneOption& l = *g.Ligne(i);
        // Numero 7 in an empty vector gives 8 entries, and the gaps hold a null ly, which is why
        // other methods test it. Growing comes before the reference below is taken, as it may move
        // the entries.
        if (static_cast<int>(vue.lignes.size()) <= l.Numero)
            vue.lignes.resize(static_cast<size_t>(l.Numero) + 1);
        TControlesLigne& c = vue.lignes[static_cast<size_t>(l.Numero)];
        // A row gets its widgets when first shown: other families' rows and the accessory rows,
        // which the tab never shows, cost nothing at the end of loading.
        if (!c.ly && l.Visible && !vue.jamaisMontree) {
            const int n = l.Numero;
            c.ly = new QWidget(vue.conteneur);
            c.ly->setObjectName(NomControle(p.ligne, n));
            auto* h = new QHBoxLayout(c.ly);
            h->setContentsMargins(5, 3, 5, 3);
            h->setSpacing(2);
            c.check = new QCheckBox(c.ly);
            c.check->setObjectName(NomControle(p.coche, n));
            c.check->setFixedWidth(25);
            h->addWidget(c.check);
            auto* zone = new QWidget(c.ly);
            zone->setObjectName(NomControle(p.zone, n));
            auto* v = new QVBoxLayout(zone);
            v->setContentsMargins(0, 0, 0, 0);
            v->setSpacing(0);
            c.lb = new QLabel(zone);
            c.lb->setObjectName(NomControle(p.libelle, n));
            c.lb->setAlignment(Qt::AlignCenter);
            c.lb->setStyleSheet(QStringLiteral("font: 9pt 'Arial'; color: %1;").arg(CouleursQuilmo::Texte.name()));
            c.cb = new QComboBox(zone);
            c.cb->setObjectName(NomControle(p.combo, n));
            c.cb->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            v->addWidget(c.lb);
            v->addWidget(c.cb);
            h->addWidget(zone, 1);
            // The handlers carry the view and the row's number instead of a pointer to the row:
            // the model may be rebuilt while the widgets live on, and LigneChangee looks the row
            // up again at each edit.
            TVueGrille* pv = &vue;
            connect(c.check, &QCheckBox::toggled, this, [this, pv, n] { LigneChangee(*pv, n); });
            connect(c.cb, &QComboBox::activated, this, [this, pv, n] { LigneChangee(*pv, n); });
        }
        // A hidden row is brought up to date when it is shown again.
        if (l.Visible)
            MontreLigne(vue, l);
    }
    // Widgets of rows the model no longer holds.
    for (size_t n = 0; n < vue.lignes.size(); ++n)
        if (vue.lignes[n].ly && !g.LigneParNumero(static_cast<int>(n))) {
            // The entry is emptied along with its widgets, so a later row with the same number
            // gets new ones instead of pointers to those removed.
            RetireCarte(vue.lignes[n].ly);
            vue.lignes[n] = {};
        }
    // Comes last because placement measures the items the combos now hold and skips rows without
    // widgets.
    PlaceLignes(vue);
}

// Copies one row from the model to its widgets and does nothing when the row has none. Callers can
// thus run over a whole model, accessory rows and families not shown yet included.
void TfrmOptionsTerminaux::MontreLigne(TVueGrille& vue, const TLigneOption& l)
{
    if (l.Numero >= static_cast<int>(vue.lignes.size()))
        return;
    TControlesLigne& c = vue.lignes[static_cast<size_t>(l.Numero)];
    if (!c.ly)
        return;
    // Set by code: no handler runs, and the combo keeps "no selection" where the
    // model has none (a combo selects its first item by itself).
    const QSignalBlocker b1(c.check);
    const QSignalBlocker b2(c.cb);
    c.check->setChecked(l.Coche);
    c.check->setEnabled(l.Active);
    if (c.lb->text() != l.Libelle)
        c.lb->setText(l.Libelle);
    // Counts first, then texts: the list is refilled when one of them differs, and left alone
    // otherwise.
    bool memes = c.cb->count() == static_cast<int>(l.Items.size());
    for (int i = 0; memes && i < c.cb->count(); ++i)
        memes = c.cb->itemText(i) == l.Items[static_cast<size_t>(i)].Texte;
    if (!memes) {
        c.cb->clear();
        for (const TItemOption& it : l.Items)
            c.cb->addItem(it.Texte);
    }
    // The selection follows the items, because clearing the list loses the index and the first
    // item added to an empty combo becomes current. A Selection of -1 shows the combo with nothing
    // chosen.
    if (c.cb->currentIndex() != l.Selection)
        c.cb->setCurrentIndex(l.Selection);
}

namespace
{
// The width a row needs to show its longest item whole in its combo, with its check box and margins.
int LargeurLigneNecessaire(const TfrmOptionsTerminaux::TControlesLigne& c)
{
    int texte = 0;
    for (int i = 0; i < c.cb->count(); ++i)
        texte = std::max(texte, c.cb->fontMetrics().horizontalAdvance(c.cb->itemText(i)));
    // The style is asked for the combo's full width, since the frame and arrow around the text
    // depend on it. To that come the margins of 5 and 5, the check box of 25 and the spacing of 2,
    // so 37 pixels more.
    QStyleOptionComboBox opt;
    opt.initFrom(c.cb);
    const QSize contenu(texte + 2, c.cb->fontMetrics().height());
    const int combo = c.cb->style()->sizeFromContents(QStyle::CT_ComboBox, &opt, contenu, c.cb).width();
    const QMargins marges = c.ly->layout()->contentsMargins();
    return marges.left() + marges.right() + c.check->width() + c.ly->layout()->spacing() + combo;
}
} // namespace

void TfrmOptionsTerminaux::PlaceLignes(TVueGrille& vue)
{
    const TGrilleOptions& g = *vue.modele;
    // As many columns as the grid's width holds with every shown item whole (a shade's number and
    // name), at most the grid's own.
    int besoin = 0;
    for (int i = 0; i < g.Count(); ++i) {
        const TLigneOption& l = *g.Ligne(i);
        // Indexed without a bounds test: SynchroniseGrille has just sized the vector for each row
        // of the model, and this method counts on being called from there.
        const TControlesLigne& c = vue.lignes[static_cast<size_t>(l.Numero)];
        if (c.ly && l.Visible)
            besoin = std::max(besoin, LargeurLigneNecessaire(c));
    }
    const int largeur = vue.colonnes * vue.largeurCellule;
    int colonnes = vue.colonnes;
    // With 3 columns of 240 the width is 720. A row needing 300 does not fit 240, so two columns
    // of 360 are used; one needing 800 ends in a single column of 720, where the loop stops
    // whatever the need.
    while (colonnes > 1 && largeur / colonnes < besoin)
        --colonnes;
    const int cellule = largeur / colonnes;
    int k = 0;
    for (int i = 0; i < g.Count(); ++i) {
        const TLigneOption& l = *g.Ligne(i);
        QWidget* w = vue.lignes[static_cast<size_t>(l.Numero)].ly;
        if (!w)
            continue;
        if (!l.Visible) {
            w->hide();
            continue;
        }
        w->setGeometry((k % colonnes) * cellule, (k / colonnes) * HauteurLigne, cellule, HauteurLigne);
        w->show();
        ++k;
    }
    // The container has no layout and its rows are placed by hand, so its height has to be set
    // here for the layout around it to leave enough room.
    vue.conteneur->setFixedHeight(g.Hauteur(largeur, cellule, HauteurLigne));
    vue.conteneur->setMinimumWidth(largeur);
}

// Runs after an edit of either the check box or the combo and copies both, whichever changed. A
// number the model no longer knows is ignored.
void TfrmOptionsTerminaux::LigneChangee(TVueGrille& vue, int numero)
{
    TLigneOption* l = vue.modele->LigneParNumero(numero);
    if (!l || numero >= static_cast<int>(vue.lignes.size()))
        return;
    const TControlesLigne& c = vue.lignes[static_cast<size_t>(numero)];
    l->Coche = c.check->isChecked();
    l->Selection = c.cb->currentIndex();
    // The panel's rows are read by Modify; the default rows are saved at once.
    if (vue.parDefaut)
        cbOptionChange();
}

// Hands both default models to the project's lists, not just the edited row, and stamps the date.
// The widgets are then refreshed through MontreLigne, which blocks their signals, so the refresh
// does not come back here as a new edit. Without a current project the edit stays in the model.
void TfrmOptionsTerminaux::cbOptionChange()
{
    if (!ProjetCourant)
        return;
    FOptions.Enregistre(ProjetCourant->ListeOptionsTerminal(), ProjetCourant->ListeOptionsAccessoire());
    ProjetCourant->SetDateModification(Now());
    // A row without selection got its first item.
    for (TVueGrille* v : {&FKmat, &FAccessoires})
        for (int i = 0; i < v->modele->Count(); ++i)
            MontreLigne(*v, *v->modele->Ligne(i));
}

// ---- Default tab ---------------------------------------------------------------------------------

void TfrmOptionsTerminaux::AfficheToutesLesOptions()
{
    // The first display builds the rows, their widgets and the family buttons, and ends with the
    // first family selected. Later displays skip all that and keep the buttons and the chosen
    // family.
    if (!FOptions.OptionsDejaAffichees()) {
        TSourcesOptions s;
        s.designation = FLignesDesignation.get();
        FOptions.Construit(s);
        SynchroniseGrille(FKmat);
        SynchroniseGrille(FAccessoires);
        AfficheBoutonsFamilles();
        return;
    }
    if (!ProjetCourant)
        return;
    // New values go into existing rows, so refreshing their content is enough: no widget is
    // created and nothing is placed again. Rows without widgets are passed over and read the model
    // when they are first shown.
    FOptions.Recharge(*ProjetCourant);
    for (TVueGrille* v : {&FKmat, &FAccessoires})
        for (int i = 0; i < v->modele->Count(); ++i)
            MontreLigne(*v, *v->modele->Ligne(i));
}

// Writes the same two models as cbOptionChange, but to the session's lists instead of the
// project's, and leaves the project's modification date alone. The rows are refreshed afterwards,
// as saving can change a selection.
void TfrmOptionsTerminaux::SaveOptionsParDefaut()
{
    if (!SessionCourante)
        return;
    FOptions.Enregistre(SessionCourante->ListeOptionsTerminal(), SessionCourante->ListeOptionsAccessoire());
    for (TVueGrille* v : {&FKmat, &FAccessoires})
        for (int i = 0; i < v->modele->Count(); ++i)
            MontreLigne(*v, *v->modele->Ligne(i));
}

void TfrmOptionsTerminaux::AfficheBoutonsFamilles()
{
    // The buttons of an earlier call go first, since the new ones take the same object names and
    // the same places in the layout.
    for (QPushButton* b : FBoutonsFamilles)
        RetireCarte(b);
    FBoutonsFamilles.clear();
    int i = 0;
    for (const TFamilleOptions& f : FOptions.Familles()) {
        auto* b = BoutonOnglet(FlyFamilles, NomControle(QStringLiteral("btFamille"), i), f.nom);
        b->setFixedHeight(50);
        // Applies the style sheet's bold font now. Measured before that, the names would be broken
        // for the widget's default font.
        b->ensurePolished();
        // 150 less 10 for the button's side padding and 20 in reserve leaves 120 pixels for a
        // line. The tool tip keeps the name unbroken.
        b->setText(CoupeEnLignes(f.nom, b->fontMetrics(), LargeurFamilles - 2 * 5 - 20));
        b->setToolTip(f.nom);
        // The family's id travels with the button, so FamilleClick can find the active button by
        // id and the first family can be opened without going back to the model.
        SetTag(b, f.id);
        const int id = f.id;
        connect(b, &QPushButton::clicked, this, [this, id] { FamilleClick(id); });
        FlyFamillesLayout->insertWidget(i, b);
        FBoutonsFamilles.push_back(b);
        ++i;
    }
    if (!FBoutonsFamilles.empty())
        FamilleClick(Tag(FBoutonsFamilles.front()));
}

void TfrmOptionsTerminaux::FamilleClick(int famille)
{
    for (QPushButton* b : FBoutonsFamilles)
        b->setStyleSheet(StyleBouton(Tag(b) == famille));
    // The buttons have been recoloured by now; without a real family the rows stay as they are.
    if (famille <= 0)
        return;
    // The model is told first, because the two synchronisations read from it which rows are
    // visible and create the widgets this family shows for the first time.
    FOptions.FamilleClick(famille);
    SynchroniseGrille(FKmat);
    SynchroniseGrille(FAccessoires);
    FAccessoires.conteneur->hide();
    FLabel6->hide();
}

// ---- Tabs ----------------------------------------------------------------------------------------

void TfrmOptionsTerminaux::InitForm()
{
    FPanneau.AfficheOnglet(-1);
    // Decides which tab this visit offers: 2 shows the terminals' button alone, any other value
    // the default options' button alone. The user therefore cannot cross to the other tab during
    // the visit.
    const int t = OngletInitialOptions(ProjetCourant);
    FbtListeTerminaux->setVisible(t == 2);
    FbtOptionsParDefaut->setVisible(t != 2);
    AfficheTab(t);
}

void TfrmOptionsTerminaux::AfficheTab(int t)
{
    // -1 is treated like 1, the default options. Each entry refreshes the tab's content, so what
    // changed elsewhere in the meantime is picked up. Another number would leave the stack where
    // it is, with neither button marked.
    FbtOptionsParDefaut->setStyleSheet(StyleBouton(t == 1 || t == -1));
    FbtListeTerminaux->setStyleSheet(StyleBouton(t == 2));
    if (t == 1 || t == -1) {
        FtcOptions->setCurrentWidget(FtbOptionsParDefaut);
        AfficheToutesLesOptions();
    } else if (t == 2) {
        FtcOptions->setCurrentWidget(FtbListeDesTerminaux);
        AfficheListeTerminaux();
    }
}

// ---- Terminals -----------------------------------------------------------------------------------

void TfrmOptionsTerminaux::ClearCardsListeUnites()
{
    // Widgets and entries go together: an entry left behind would keep a pointer to a removed card
    // and to a terminal that may be deleted next.
    for (TCarte& c : FCartes)
        RetireCarte(c.carte);
    FCartes.clear();
    // Left or filled again: the selected terminals may be deleted before the panel is built anew.
    FPanneau.Construit(nullptr);
}

void TfrmOptionsTerminaux::AfficheListeTerminaux()
{
    // The order matters: the old cards go, the new ones are filled, then the panel is computed.
    // The selection outlasts this because it is kept in the terminals, from which both the new
    // cards and the panel read it.
    ClearCardsListeUnites();
    AfficheCartesUnites();
    AfficheModificationsPossibles();
}

void TfrmOptionsTerminaux::AfficheCartesUnites()
{
    // Without terminals the whole tab content is hidden, select-all, delete and panel included.
    FlyListeTerminaux->setVisible(ProjetCourant && ProjetCourant->CombienDeTerminauxDansLeProjet() > 0);
    if (!ProjetCourant)
        return;
    for (TBatiment* b : ProjetCourant->ListeBatiments())
        for (TLocal* l : b->ListeLocaux())
            for (TUnite* u : l->ListeUnites()) {
                // The card's number is at once its index in FCartes, its place in the layout, the
                // suffix of its object names and the argument of its click. It runs on across
                // buildings and rooms, so cards have to be appended in the order they are
                // numbered.
                const int n = static_cast<int>(FCartes.size());
                auto* carte = new TCarteUnite(FlyListeUnites, [this, n] { CarteClick(n); });
                carte->setObjectName(NomControle(QStringLiteral("lyCardUnite"), n));
                carte->setFixedHeight(46);
                carte->setCursor(Qt::PointingHandCursor);
                auto* hc = new QHBoxLayout(carte);
                hc->setContentsMargins(0, 0, 0, 0);
                auto* rect = new QFrame(carte);
                rect->setObjectName(NomControle(QStringLiteral("rectUnite"), n));
                hc->addWidget(rect);
                auto* h = new QHBoxLayout(rect);
                h->setContentsMargins(10, 2, 5, 2);
                auto* check = new QCheckBox(rect);
                check->setObjectName(NomControle(QStringLiteral("cbSelectUnite"), n));
                check->setFixedWidth(25);
                // A click anywhere, the box's too, goes on to the card; the texts keep the mouse's
                // hover, so that a cut name shows whole in its tool tip.
                check->setAttribute(Qt::WA_TransparentForMouseEvents);
                check->setChecked(u->Selected());
                h->addWidget(check);
                auto* info = new QWidget(rect);
                info->setObjectName(NomControle(QStringLiteral("lyInfoUnite"), n));
                auto* v = new QVBoxLayout(info);
                v->setContentsMargins(5, 0, 0, 0);
                v->setSpacing(0);
                // Title line: the family name takes what the size leaves; both are cut, never spill.
                auto* titre = new QHBoxLayout();
                titre->setSpacing(0);
                auto* nom = TexteNomme(info, NomControle(QStringLiteral("lbNomUnite"), n), QString(), 12, true,
                                       CouleursQuilmo::Accent);
                nom->setFixedHeight(18);
                // The name claims no width of its own: a long one would otherwise push the size
                // out of the card. AfficheTexteElide then fits it, with the family's proper name
                // passed along.
                nom->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
                titre->addWidget(nom, 1);
                auto* dim = TexteNomme(info, NomControle(QStringLiteral("lbDimUnite"), n), QString(), 8, true,
                                       CouleursQuilmo::Texte);
                dim->setContentsMargins(5, 0, 0, 0);
                titre->addWidget(dim);
                v->addLayout(titre);
                AfficheTexteElide(nom, GetLibelleFamille(u->IdFam()), NomPropreFamille(u->IdFam()));
                // The size is a value: shown whole, at its own width; the name gives way.
                dim->setText(TexteDimensionsCarte(*u));
                // The font must be applied before the hint is read, otherwise the fixed width
                // would be that of another font and the size could be cut.
                dim->ensurePolished();
                dim->setFixedSize(dim->sizeHint().width(), 18);
                // Second line: the flow, a value too, whole on the rest of the line.
                auto* ligne2 = new QHBoxLayout();
                auto* debit = TexteNomme(info, NomControle(QStringLiteral("lbInfoDebit"), n), TexteDebitCarte(*u), 8,
                                         false, CouleursQuilmo::Texte);
                ligne2->addWidget(debit, 1);
                v->addLayout(ligne2);
                debit->setMinimumWidth(LargeurDebitCarte);
                debit->setFixedHeight(18);
                debit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
                h->addWidget(info, 1);
                FlyListeUnitesLayout->insertWidget(n, carte);
                FCartes.push_back({carte, rect, check, u});
                // Comes after the entry is added, since the colouring reads it by number.
                ColoreCarte(n);
            }
    // 51 is a card's height of 46 and the spacing of 5, so ten cards ask for 510 pixels and the
    // scroll area scrolls instead of squeezing them.
    FlyListeUnites->setMinimumHeight(static_cast<int>(FCartes.size()) * 51);
}

void TfrmOptionsTerminaux::ColoreCarte(int numero)
{
    // Background and border say two separate things: the fill whether CarteInvalide reports the
    // terminal, the border whether it is selected. Neither follows the terminal by itself, so
    // whoever changes the selection calls this again.
    const TCarte& c = FCartes[static_cast<size_t>(numero)];
    const QColor fond = CarteInvalide(*c.unite) ? CouleursQuilmo::Invalide : CouleursQuilmo::Blanc;
    const QColor bord = c.unite->Selected() ? CouleursQuilmo::Accent : CouleursQuilmo::Inactif;
    // Selecting by object name limits the border and background to this frame; a bare rule would
    // pass to the labels and the check box inside it.
    c.rect->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; }")
                              .arg(c.rect->objectName(), fond.name(), bord.name()));
}

void TfrmOptionsTerminaux::CarteClick(int numero)
{
    if (numero < 0 || numero >= static_cast<int>(FCartes.size()))
        return;
    TCarte& c = FCartes[static_cast<size_t>(numero)];
    // The box does not receive the mouse, so it is flipped here, and the terminal then takes its
    // state. The flag must be set before the panel is rebuilt, which counts the selected
    // terminals.
    c.check->setChecked(!c.check->isChecked());
    c.unite->SetSelected(c.check->isChecked());
    ColoreCarte(numero);
    AfficheModificationsPossibles();
}

void TfrmOptionsTerminaux::SelectionnerTousClick()
{
    // The row's box still shows the old state: unticked means that all are to be selected. With 3
    // of 5 cards ticked it is normally unticked, and the click selects the other 2.
    const bool tous = !FcbSelectionnerTous->isChecked();
    FcbSelectionnerTous->setChecked(tous);
    for (size_t i = 0; i < FCartes.size(); ++i) {
        FCartes[i].check->setChecked(tous);
        FCartes[i].unite->SetSelected(tous);
        ColoreCarte(static_cast<int>(i));
    }
    // Called once after the loop rather than for each card, as it rebuilds the whole panel.
    AfficheModificationsPossibles();
}

void TfrmOptionsTerminaux::AfficheModificationsPossibles()
{
    TSourcesOptions s;
    s.designation = FLignesDesignation.get();
    FPanneau.Construit(ProjetCourant, s);
    const int n = FPanneau.NombreSelectionnes();
    FlbNbUnitesSelectionnees->setText(QString::number(n));
    // The box follows the cards: ticking the last one by hand ticks it, unticking one clears it.
    // No handler is connected to this box, so setting it starts nothing.
    FcbSelectionnerTous->setChecked(FPanneau.TousSelectionnes());
    FlySupprimer->setVisible(n > 0);
    FonduPanneau(n > 0);
    // With nothing selected the widgets keep their last content while the panel fades out, rather
    // than emptying before the user's eyes.
    if (n == 0)
        return;
    SynchroniseGrille(FSelection);
    for (TVueAccessoire& va : FVuesAccessoires) {
        const TAccessoirePanneau& acc = FPanneau.Accessoire(va.genre);
        {
            // Filling the combo and setting the box must not look like edits: an unblocked toggle
            // would reach AccessoireCoche and write to the model being displayed. The block ends
            // with these braces, before the grid is synchronised.
            const QSignalBlocker b1(va.cb);
            const QSignalBlocker b2(va.check);
            va.cb->clear();
            for (const TBaseArticle* a : acc.Articles)
                va.cb->addItem(a->nom);
            // Set once the articles are in, because the first one added would be current by
            // itself. The index follows the order of acc.Articles.
            va.cb->setCurrentIndex(acc.Selection);
            va.check->setChecked(acc.Coche);
        }
        MontreChoixAccessoire(va);
        SynchroniseGrille(va.grille);
    }
    MontrePanneau();
}

void TfrmOptionsTerminaux::FonduPanneau(bool montrer)
{
    // Called at each selection change, but a fade starts only when the panel has to appear or go:
    // passing from 2 to 3 terminals leaves it still.
    if (montrer == FPanneauMontre)
        return;
    FPanneauMontre = montrer;
    double depart = montrer ? 0.0 : 1.0;
    // A fade still running is taken over at its present opacity. Deselecting at 0.4 fades from 0.4
    // to 0 instead of jumping to 1 first. The opacity is read before the new effect is installed,
    // since that deletes the old one; an animation stopped midway does not emit finished, so an
    // interrupted hide no longer hides the panel.
    if (FFonduPanneau) {
        if (auto* e = qobject_cast<QGraphicsOpacityEffect*>(FlyModifications->graphicsEffect()))
            depart = e->opacity();
        FFonduPanneau->stop();
    }
    auto* effet = new QGraphicsOpacityEffect(FlyModifications);
    effet->setOpacity(depart);
    FlyModifications->setGraphicsEffect(effet);
    // Shown before the fade in, so that it can be seen, but hidden after the fade out, in the
    // finished handler.
    if (montrer)
        FlyModifications->show();
    auto* anim = new QPropertyAnimation(effet, "opacity", FlyModifications);
    anim->setDuration(montrer ? 200 : 100);
    anim->setStartValue(depart);
    anim->setEndValue(montrer ? 1.0 : 0.0);
    // Opaque, the effect goes (it would redirect every repaint of the panel's grids).
    connect(anim, &QPropertyAnimation::finished, FlyModifications, [this, montrer] {
        FlyModifications->setGraphicsEffect(nullptr);
        if (!montrer)
            FlyModifications->hide();
    });
    FFonduPanneau = anim;
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

void TfrmOptionsTerminaux::MontrePanneau()
{
    // Sets each visibility from two facts of the model: the sub-tabs it offers decide the buttons,
    // and its current one decides the content. Nothing is remembered here, so the method can be
    // called after any change of the panel.
    const std::vector<int> offerts = FPanneau.OngletsOfferts();
    auto offert = [&](int t) { return std::find(offerts.begin(), offerts.end(), t) != offerts.end(); };
    const int t = FPanneau.Onglet();
    FbtOptions->setVisible(offert(1));
    FbtOptions->setStyleSheet(StyleSousOnglet(t == 1));
    FSelection.conteneur->setVisible(t == 1);
    for (TVueAccessoire& va : FVuesAccessoires) {
        const int tg = OngletDuGenre(va.genre);
        va.bouton->setVisible(offert(tg));
        va.bouton->setStyleSheet(StyleSousOnglet(t == tg));
        va.titre->setVisible(t == tg);
        va.grille.conteneur->setVisible(t == tg);
    }
}

void TfrmOptionsTerminaux::OngletsClick(int t)
{
    if (t <= 0)
        return;
    // The number goes to the model, and MontrePanneau reads the current sub-tab back from there,
    // so the page shows what the model holds and not what was clicked.
    FPanneau.AfficheOnglet(t);
    MontrePanneau();
}

// Mirror of AccessoireCoche: the model takes the choice and settles the tick, which is then copied
// to the box. Unblocked, that tick would call AccessoireCoche and change the model a second time.
// The options grid follows last, as its rows can depend on the article.
void TfrmOptionsTerminaux::AccessoireChoisi(TVueAccessoire& vue, int index)
{
    FPanneau.ChoisitAccessoire(vue.genre, index);
    {
        const QSignalBlocker b(vue.check);
        vue.check->setChecked(FPanneau.Accessoire(vue.genre).Coche);
    }
    MontreChoixAccessoire(vue);
    SynchroniseGrille(vue.grille);
}

// Here the tick is the edit and the article follows from the model, -1 leaving the combo without a
// choice.
void TfrmOptionsTerminaux::AccessoireCoche(TVueAccessoire& vue, bool coche)
{
    FPanneau.CocheAccessoire(vue.genre, coche);
    {
        const QSignalBlocker b(vue.cb);
        vue.cb->setCurrentIndex(FPanneau.Accessoire(vue.genre).Selection);
    }
    MontreChoixAccessoire(vue);
    SynchroniseGrille(vue.grille);
}

void TfrmOptionsTerminaux::MontreChoixAccessoire(TVueAccessoire& vue)
{
    // Ticked with nothing chosen, the empty combo asks for a choice.
    vue.cb->setPlaceholderText(FPanneau.Accessoire(vue.genre).CocheSansArticle()
                                   ? MessagesTraduits::lb_choisiraccessoire
                                   : QString());
}

// Fait alone leaves the switch and reaches the date, the new cards and the confirmation; the other
// outcomes return with the date and the cards untouched.
void TfrmOptionsTerminaux::ModifierSelectionClick()
{
    switch (FPanneau.Modifie()) {
    case TPanneauModification::Resultat::Rien:
        return;
    case TPanneauModification::Resultat::Refuse:
        AfficheAvertissementSansAttendre(MessagesTraduits::lb_certainproduitnerepondentplus);
        return;
    case TPanneauModification::Resultat::SansArticle:
        // The kind's number serves as the index of its view, as laid down in the constructor.
        if (const TAccessoirePanneau* acc = FPanneau.AccessoireSansArticle()) {
            // The kind named as its sub-tab says, and that sub-tab shown, its combo waiting.
            const TVueAccessoire& vue = FVuesAccessoires[static_cast<size_t>(acc->genre)];
            OngletsClick(OngletDuGenre(acc->genre));
            AfficheAvertissement(Format(MessagesTraduits::lb_accessoiresansarticle, {vue.bouton->text()}));
        }
        return;
    case TPanneauModification::Resultat::Fait:
        break;
    }
    if (ProjetCourant)
        ProjetCourant->SetDateModification(Now());
    // Changed terminals may have another size, flow or validity, so the cards are made anew before
    // the message appears and the list behind it is already up to date.
    AfficheListeTerminaux();
    AfficheInformation(MessagesTraduits::lb_modificationseffectuees);
}

void TfrmOptionsTerminaux::SupprimerSelectionClick()
{
    if (FPanneau.NombreSelectionnes() == 0 || !RouteurCourant)
        return;
    // A separate list of the selected terminals, so the request does not depend on the panel,
    // whose own list is rebuilt with the cards. This method removes nothing itself: it hands the
    // router the texts and the terminals, and without a router nothing happens.
    QList<TUnite*> liste(FPanneau.Unites().begin(), FPanneau.Unites().end());
    RouteurCourant->DemandeSuppression(MessagesTraduits::lb_supprimerUnitésSelectionnées,
                                       Ponctue(MessagesTraduits::lb_confirmationsupprimerterminaux, u'?'),
                                       QStringLiteral("(%1)").arg(MessagesTraduits::lb_supprimeregalementterminaux),
                                       liste);
}

QUILMO_PAGE(19, TfrmOptionsTerminaux)
