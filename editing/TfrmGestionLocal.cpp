/*
 * Shows one room: its summary, its sound table, a card for each terminal, and a panel that changes
 * the selected terminals. InitForm hands LocalCourant to AfficheLocal, which empties the page,
 * writes the summary and fills FCartes with the contents of all the cards. The card widgets are
 * made only as they scroll into view, and FConstruites holds them by rank, null for those not
 * made. A selection goes from a card to FCartes, then AfficheModificationsPossibles works out
 * afresh in FModif what the panel offers. After a change is applied the room is shown again from
 * the start.
 */
#include "editing/TfrmGestionLocal.h"

#include "catalogue/TBaseTech.h"
#include "catalogue/u_nextPage.h"
#include "editing/ElementsEdition.h"
#include "model/MessagesTraduits.h"
#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TSysteme.h"
#include "model/TUnite.h"
#include "model/u_global.h"
#include "model/u_units.h"
#include "platform/FileRoutines.h"
#include "platform/TDateTime.h"
#include "shell/ControlesPage.h"
#include "shell/CouleursQuilmo.h"
#include "shell/Dialogues.h"
#include "shell/IRouteur.h"
#include "shell/NumberEdit.h"
#include "shell/RegistrePages.h"
#include "shell/TImageBouton.h"
#include "selection/NomPropre.h"
#include "shell/TexteElide.h"
#include "translation/TTranslation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

// The page built last; its destructor clears this only while it still points to that page.
TfrmGestionLocal* frmGestionLocal = nullptr;

namespace {

constexpr int kHauteurCarte = 65; // the least: three rows
// The information area of a card: from x 85, 5 px inside the card.
constexpr int kXInfoCarte = 85;
constexpr int kMargeInfoCarte = 5;

// Sizes are in pixels, not points, because the cards are laid out in pixels.
QFont PoliceCarte(bool gras, int pixels)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    f.setBold(gras);
    return f;
}

// A card's texts measured in the fonts they are shown in: its figures Arial 11, the size bold 12.
TDispositionCarte Disposition(const TCarteUnite& d, int largeurInfo)
{
    // Built at the first call and kept, since HauteurCartes comes here for each card of the room.
    static const QFontMetrics figures(PoliceCarte(false, 11));
    static const QFontMetrics taille(PoliceCarte(true, 12));
    // The flag picks the font of the size text. These fonts must stay those ConstruitCarte gives
    // the labels, or the measured widths no longer fit the texts shown.
    return DisposeCarte(d, largeurInfo, [](const QString& t, bool gras) {
        return (gras ? taille : figures).horizontalAdvance(t);
    });
}

int LargeurInfo(int largeurCarte)
{
    // A card 600 wide leaves 600 - 85 - 5 = 510 for its texts; below 90 the result stays at 0
    // instead of turning negative.
    return std::max(0, largeurCarte - kXInfoCarte - kMargeInfoCarte);
}
// The slot panel: its frame 84 px high, room around it for the frame's shadow.
constexpr int kMargeInfoAk = 8;
// 84 for the frame and 8 below it for the shadow: 92 in all, the height the panel opens to.
constexpr int kHauteurInfoAk = 84 + kMargeInfoAk;
constexpr int kDureeInfoAk = 150;

// The frame of a card: white, its stroke telling the selection, red when the line is no longer valid.
class TRectCarte : public QWidget
{
public:
    using QWidget::QWidget;
    // Setting one of these colours repaints nothing by itself: call update() afterwards, as
    // CarteClick does.
    QColor fond = CouleursQuilmo::Blanc;
    QColor trait = CouleursQuilmo::Inactif;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(trait, 1.5));
        p.setBrush(fond);
        // Drawn 1 px inside the widget, or the outer half of the 1.5 px stroke would be cut off.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
    }
};

// A soft shadow around a frame lying pMarge inside it, painted rather than a graphics effect: the
// panel it belongs to already fades through one, and effects do not nest.
class TOmbre : public QWidget
{
public:
    // Lets the mouse through, since it is there to be seen and nothing else.
    TOmbre(QWidget* parent, int marge) : QWidget(parent), FMarge(marge) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // The frame has the margin on its left, right and bottom but touches the top; the shift of
        // 2 px makes the shadow fall downwards.
        const QRectF cadre = QRectF(rect()).adjusted(FMarge, 0, -FMarge, -FMarge).translated(0, 2);
        for (int i = FMarge; i >= 1; --i) {
            // The layers go from the widest to the narrowest, each nearly transparent: with a
            // margin of 8 the alpha is 60 / 8 = 7. They pile up towards the frame, so the shadow
            // darkens there and fades outwards.
            p.setBrush(QColor(0, 0, 0, 60 / FMarge));
            p.drawRoundedRect(cadre.adjusted(-i, -i / 2.0, i, i), 4 + i, 4 + i);
        }
    }

private:
    int FMarge;
};

QLabel* Texte(QWidget* parent, const QString& nom, int x, int y, int w, int h)
{
    auto* l = new QLabel(parent);
    l->setObjectName(nom);
    l->setGeometry(x, y, w, h);
    // The click has to reach the card below, whose mouseReleaseEvent handles it.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

// A row of the modification panel: its label and its control, collapsed when hidden.
QWidget* Rangee(QWidget* parent, const QString& nom, QLabel*& label, const QString& nomLabel, QWidget* controle)
{
    auto* ly = new QWidget(parent);
    ly->setObjectName(nom);
    auto* h = new QHBoxLayout(ly);
    h->setContentsMargins(0, 10, 0, 0);
    label = new QLabel(ly);
    label->setObjectName(nomLabel);
    label->setMinimumWidth(150);
    h->addWidget(label);
    // The controls are created without a parent; from here on the row owns them. The label goes
    // back to the caller through the reference, for InitForm to write its text.
    controle->setParent(ly);
    controle->setFixedHeight(22);
    h->addWidget(controle, 1);
    return ly;
}

QString AvecUnite(const QString& id, const QString& unite)
{
    // The identifier "L" with the unit "mm" gives "L (mm)".
    return QStringLiteral("%1 (%2)").arg(id, unite);
}

} // namespace

// A terminal's card: a click anywhere on it toggles its terminal's selection.
class TCarteWidget : public QWidget
{
public:
    TCarteWidget(QWidget* parent, TUnite* u) : QWidget(parent), unite(u) { setCursor(Qt::PointingHandCursor); }
    // Not owned. ClearCardsListeUnites sets it to null before it frees the card, and the handlers
    // test it before use.
    TUnite* unite;
    QCheckBox* cb = nullptr;
    TRectCarte* cadre = nullptr;
    QWidget* info = nullptr;
    QLabel* nom = nullptr;
    std::array<QLabel*, NB_TEXTES_CARTE> textes{};
    std::array<QWidget*, NB_TEXTES_CARTE> plus{}; // more-info pictures, after Ak, Vk and Lt
    // A copy of the card's contents, kept so that Place can lay the texts out again at another
    // width.
    TCarteUnite donnees;
    // Set by the page; the card itself knows nothing of selections.
    std::function<void(TCarteWidget*)> clic;

    // Every text at its place for a card w pixels wide and h high; only the name gives way.
    void Place(int w, int h)
    {
        resize(w, h);
        cadre->resize(w, h);
        cb->resize(cb->width(), h);
        // Sized before the call to Disposition, which takes this width as the room it may fill.
        info->resize(LargeurInfo(w), h - 2 * kMargeInfoCarte);
        const TDispositionCarte d = Disposition(donnees, info->width());
        // However narrow the card, the name keeps a width of at least 1.
        nom->resize(std::max(1, d.largeurNom), HAUTEUR_LIGNE_CARTE);
        for (int t = 0; t < NB_TEXTES_CARTE; ++t) {
            const QRect& r = d.textes[static_cast<size_t>(t)];
            textes[static_cast<size_t>(t)]->setGeometry(r);
            // QRect::right() is the last pixel inside, so one more is the first free one: a text
            // at x 100 and 50 wide ends at 149 and its picture starts at 150.
            if (QWidget* p = plus[static_cast<size_t>(t)])
                p->setGeometry(r.right() + 1, r.y() + 2, 14, 14);
        }
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Counts on release and only inside the card, so a press can be cancelled by dragging out
        // of it.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && clic)
            clic(this);
    }
};

TfrmGestionLocal::TfrmGestionLocal() : TPageBase(QStringLiteral("frmGestionLocal"))
{
    frmGestionLocal = this;
    QWidget* P = lyParent();
    auto* racine = new QVBoxLayout(P);
    racine->setContentsMargins(24, 12, 24, 12);
    racine->setSpacing(6);

    // Title and room buttons.
    auto* haut = new QHBoxLayout();
    FlbNomLocal = NomNomme(P, QStringLiteral("lbNomLocal"), 14, true, CouleursQuilmo::Accent);
    haut->addWidget(FlbNomLocal);
    haut->addSpacing(12);
    const struct
    {
        const char* nom;
        const char* hint;
        int tag;
        std::function<void()> action;
    } boutons[] = {
        {"imgDupliquer", "Dupliquer le local", 0, [this] { imgDupliquerClick(); }},
        {"imgSupprimer", "Supprimer le local", 0, [this] { imgSupprimerClick(); }},
        {"imgMoveUp", "Déplacer le local vers le haut", 1, [this] { DeplaceLocal(1); }},
        {"imgMoveDown", "Déplacer le local vers le bas", 2, [this] { DeplaceLocal(2); }},
        {"imgInfo", "Gérer le local", 1, [this] { AfficheFormSelonTag(1); }},
        {"imgInterdits", "Gérer les interdits du local", 2, [this] { AfficheFormSelonTag(2); }},
        {"imgTerminaux", "", 0, [this] { AfficheFormSelonTag(0); }},
    };
    // The table's order is the order on screen. The actions capture the page and bring their own
    // number, so they do not read the tag set on the picture.
    for (const auto& b : boutons) {
        const QString nom = QString::fromLatin1(b.nom);
        TImageBouton* img = nullptr;
        if (nom == QLatin1String("imgDupliquer"))
            img = ImageNommee(P, nom, TPictogramme::Dupliquer, 24, 0.7, CouleursQuilmo::Texte);
        else if (nom == QLatin1String("imgSupprimer"))
            img = ImageNommee(P, nom, TPictogramme::Supprimer, 24, 0.7, CouleursQuilmo::Texte);
        else
            img = ImageNommee(P, nom,
                              nom == QLatin1String("imgMoveUp")     ? TPictoEdition::Monter
                              : nom == QLatin1String("imgMoveDown") ? TPictoEdition::Descendre
                              : nom == QLatin1String("imgInfo")     ? TPictoEdition::Local
                              : nom == QLatin1String("imgInterdits") ? TPictoEdition::Interdit
                                                                     : TPictoEdition::Terminal,
                              24, 0.7, CouleursQuilmo::Texte);
        img->setToolTip(QString::fromUtf8(b.hint));
        SetTag(img, b.tag);
        connect(img, &QAbstractButton::clicked, this, b.action);
        img->setVisible(nom != QLatin1String("imgTerminaux"));
        haut->addWidget(img);
    }
    haut->addStretch(1);
    {
        auto* bt = new QWidget(P);
        bt->setObjectName(QStringLiteral("btSaisieDesTerminaux"));
        auto* v = new QVBoxLayout(bt);
        v->setContentsMargins(8, 2, 8, 2);
        v->setSpacing(0);
        auto* t1 = TexteCliquable(bt, QStringLiteral("lbSaisieDesTerminaux"), QStringLiteral("Saisie des terminaux"), 11, true,
                                  CouleursQuilmo::Accent);
        auto* t2 = TexteCliquable(bt, QStringLiteral("lbSaisieDesTerminauxInfo"),
                                  QStringLiteral("Permet de revenir à l'écran de saisie des terminaux"), 9, false,
                                  CouleursQuilmo::Secondaire);
        v->addWidget(t1);
        v->addWidget(t2);
        // The box around the two texts is a plain widget without a click signal, so each text is
        // connected by itself.
        for (auto* t : {t1, t2})
            connect(t, &TTexteCliquable::clicked, this, &TfrmGestionLocal::btSaisieDesTerminauxClick);
        bt->setCursor(Qt::PointingHandCursor);
        haut->addWidget(bt);
    }
    racine->addLayout(haut);

    FlbDescription = TexteNomme(P, QStringLiteral("lbDescription"), QString(), 10, false, CouleursQuilmo::Texte);
    FlbDimensions = TexteNomme(P, QStringLiteral("lbDimensions"), QString(), 10, false, CouleursQuilmo::Texte);
    racine->addWidget(FlbDescription);
    racine->addWidget(FlbDimensions);

    // Summary (two columns) and sound table.
    auto* milieu = new QHBoxLayout();
    auto* grille = new QGridLayout();
    grille->setHorizontalSpacing(24);
    grille->setVerticalSpacing(2);
    // Numbered from 1, as the lines of TResumeLocal::infos are.
    for (int i = 1; i <= 12; ++i) {
        FlbInfo[i] = TexteNomme(P, NomControle(QStringLiteral("lbInfo"), i), QString(), 9, false, CouleursQuilmo::Texte);
        FlbInfo[i]->setTextInteractionFlags(Qt::NoTextInteraction);
        // A long translated line goes on to a second line rather than widening the window: its
        // figures are never cut.
        FlbInfo[i]->setWordWrap(true);
        FlbInfo[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        FlbInfo[i]->setMinimumWidth(120);
    }
    // Flows on the left; temperatures, powers and acoustics on the right.
    const int gauche[] = {1, 9, 4, 5, 6, 7};
    const int droite[] = {3, 8, 10, 11, 12, 2};
    for (int r = 0; r < 6; ++r) {
        grille->addWidget(FlbInfo[gauche[r]], r, 0);
        grille->addWidget(FlbInfo[droite[r]], r, 1);
    }
    milieu->addLayout(grille, 1);

    auto* lyOreille = new QWidget(P);
    lyOreille->setObjectName(QStringLiteral("lyOreille"));
    auto* vo = new QVBoxLayout(lyOreille);
    vo->setContentsMargins(0, 0, 0, 0);
    vo->setSpacing(1);
    FlbTitrePression = TexteNomme(lyOreille, QStringLiteral("lbTitrePressionAcoustique"),
                                  QStringLiteral("Pression acoustique au point d'écoute (Lp)"), 9, true, CouleursQuilmo::Texte);
    vo->addWidget(FlbTitrePression);
    // Builds a row of the sound table. Without `valeurs` it is the header and shows the
    // frequencies themselves; with it the labels start empty and are stored for
    // AfficheNiveauAcoustique to fill. The frequency ends the object name: "lbDb" and "63" give
    // "lbDb63".
    auto rangeeSon = [&](const QString& nom, const QString& titre, const QString& prefixe, std::array<QLabel*, 8>* valeurs,
                         QLabel** global, const QString& nomGlobal) {
        auto* ly = new QWidget(lyOreille);
        ly->setObjectName(nom);
        auto* h = new QHBoxLayout(ly);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(0);
        auto* c = new QLabel(titre, ly);
        c->setObjectName(nom + QStringLiteral("Titre"));
        c->setFixedWidth(40);
        h->addWidget(c);
        static const char* freq[] = {"63", "125", "250", "500", "1000", "2000", "4000", "8000"};
        for (int b = 0; b < 8; ++b) {
            auto* l = new QLabel(valeurs ? QString() : QString::fromLatin1(freq[b]), ly);
            if (valeurs) {
                l->setObjectName(prefixe + QString::fromLatin1(freq[b]));
                (*valeurs)[b] = l;
            } else
                l->setObjectName(nom + QStringLiteral("F") + QString::fromLatin1(freq[b]));
            // Each row has a layout of its own, so fixed widths are what lines the columns up: 40
            // for the title, 8 times 34, then 56, which makes 368.
            l->setFixedWidth(34);
            l->setAlignment(Qt::AlignCenter);
            h->addWidget(l);
        }
        auto* g = new QLabel(global ? QString() : QStringLiteral("Global"), ly);
        g->setObjectName(nomGlobal);
        // the widest header of the table in some languages ("Gesamt")
        g->setFixedWidth(56);
        g->setAlignment(Qt::AlignCenter);
        if (global)
            *global = g;
        h->addWidget(g);
        vo->addWidget(ly);
        // Rows and lines are gathered here so that the table can be hidden as a whole; its title
        // is not among them and stays.
        FTableSon.push_back(ly);
    };
    auto ligne = [&](const QString& nom) {
        auto* l = new QFrame(lyOreille);
        l->setObjectName(nom);
        l->setFrameShape(QFrame::HLine);
        l->setStyleSheet(QStringLiteral("color: #C0C0C0;"));
        vo->addWidget(l);
        FTableSon.push_back(l);
    };
    rangeeSon(QStringLiteral("Layout19"), QStringLiteral("f [Hz]"), QString(), nullptr, nullptr, QStringLiteral("lbFGlobal"));
    ligne(QStringLiteral("Line11"));
    rangeeSon(QStringLiteral("Layout17"), QStringLiteral("dB"), QStringLiteral("lbDb"), &FlbDb, &FlbDbGlobal,
              QStringLiteral("lbDbGlobal"));
    ligne(QStringLiteral("Line12"));
    rangeeSon(QStringLiteral("Layout26"), QStringLiteral("dB(A)"), QStringLiteral("lb"), &FlbDbA, &FlbGlobal,
              QStringLiteral("lbGlobal"));
    milieu->addWidget(lyOreille, 0, Qt::AlignTop);
    racine->addLayout(milieu);
    racine->addSpacing(6);

    // Terminal cards and the modification panel.
    auto* bas = new QHBoxLayout();
    FlyListeTerminaux = new QWidget(P);
    FlyListeTerminaux->setObjectName(QStringLiteral("lyListeTerminaux"));
    auto* vl = new QVBoxLayout(FlyListeTerminaux);
    vl->setContentsMargins(0, 0, 0, 0);
    FsbListeUnites = new QScrollArea(FlyListeTerminaux);
    FsbListeUnites->setObjectName(QStringLiteral("sbListeUnites"));
    FsbListeUnites->setFrameShape(QFrame::NoFrame);
    FsbListeUnites->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list takes the width of the view and at least its own minimum height. Its resize events
    // are what makes PlaceCartes follow the window.
    FsbListeUnites->setWidgetResizable(true);
    // The cards are placed by hand at k x 70: a layout per card costs several times their painting.
    FlyListeUnites = new QWidget();
    FlyListeUnites->setObjectName(QStringLiteral("lyListeUnites"));
    FsbListeUnites->setWidget(FlyListeUnites);
    // Two sizes matter. When the list itself is resized, the cards made so far are laid out again;
    // when the view onto it is resized, more cards may have come into sight and must be made.
    FlyListeUnites->installEventFilter(this);
    FsbListeUnites->viewport()->installEventFilter(this);
    connect(FsbListeUnites->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &TfrmGestionLocal::ConstruitCartesVisibles);
    vl->addWidget(FsbListeUnites, 1);

    auto* lySel = new QWidget(FlyListeTerminaux);
    lySel->setObjectName(QStringLiteral("lySelectionnerTous"));
    auto* hs = new QHBoxLayout(lySel);
    hs->setContentsMargins(10, 4, 0, 0);
    FcbSelectionnerTous = new QCheckBox(lySel);
    FcbSelectionnerTous->setObjectName(QStringLiteral("cbSelectionnerTous"));
    // The box toggles itself on a click: put back, then the row's own handler decides.
    connect(FcbSelectionnerTous, &QCheckBox::clicked, this, [this] {
        // An unticked box arrives here ticked by the click. It is put back to unticked, and
        // SelectionnerTousClick then reads that and ticks it. Without this line the handler would
        // undo the click. setChecked sends no clicked signal, so this does not run again.
        FcbSelectionnerTous->setChecked(!FcbSelectionnerTous->isChecked());
        SelectionnerTousClick();
    });
    hs->addWidget(FcbSelectionnerTous);
    auto* tousTexte = TexteCliquable(lySel, QStringLiteral("lbSelectionnerTous"), QStringLiteral("Sélectionner toutes les unités"),
                                     10, false, CouleursQuilmo::Texte);
    connect(tousTexte, &TTexteCliquable::clicked, this, &TfrmGestionLocal::SelectionnerTousClick);
    hs->addWidget(tousTexte);
    hs->addSpacing(30);
    // Shown only while at least one terminal is selected, see AfficheModificationsPossibles.
    FlySupprimer = new QWidget(lySel);
    FlySupprimer->setObjectName(QStringLiteral("lySupprimer"));
    auto* hsup = new QHBoxLayout(FlySupprimer);
    hsup->setContentsMargins(0, 0, 0, 0);
    auto* imgSup = ImageNommee(FlySupprimer, QStringLiteral("imgSupprimerSelection"), TPictogramme::Supprimer, 18, 0.7,
                               CouleursQuilmo::Invalide);
    connect(imgSup, &QAbstractButton::clicked, this, &TfrmGestionLocal::SupprimerSelectionClick);
    hsup->addWidget(imgSup);
    auto* supTexte = TexteCliquable(FlySupprimer, QStringLiteral("lbSupprimerSelection"),
                                    QStringLiteral("Supprimer les unités sélectionnées"), 10, false, CouleursQuilmo::Texte);
    connect(supTexte, &TTexteCliquable::clicked, this, &TfrmGestionLocal::SupprimerSelectionClick);
    hsup->addWidget(supTexte);
    hs->addWidget(FlySupprimer);
    hs->addStretch(1);
    vl->addWidget(lySel);
    bas->addWidget(FlyListeTerminaux, 1);

    // Modification panel.
    auto* lyMod = new QWidget(P);
    lyMod->setObjectName(QStringLiteral("lyModificationsPossibles"));
    lyMod->setFixedWidth(330);
    auto* vm = new QVBoxLayout(lyMod);
    vm->setContentsMargins(12, 0, 0, 0);
    auto* hc = new QHBoxLayout();
    hc->addWidget(TexteNomme(lyMod, QStringLiteral("Label3"), QStringLiteral("Unité(s) sélectionnée(s) :"), 10, true,
                             CouleursQuilmo::Texte));
    FlbNbUnitesSelectionnees = TexteNomme(lyMod, QStringLiteral("lbNbUnitesSelectionnees"), QStringLiteral("0"), 10, true,
                                          CouleursQuilmo::Accent);
    hc->addWidget(FlbNbUnitesSelectionnees);
    hc->addStretch(1);
    vm->addLayout(hc);
    FlyModifications = new QWidget(lyMod);
    FlyModifications->setObjectName(QStringLiteral("lyModifications"));
    auto* effet = new QGraphicsOpacityEffect(FlyModifications);
    // Starts unseen, as nothing is selected yet.
    effet->setOpacity(0);
    FlyModifications->setGraphicsEffect(effet);
    // Disabled as well, because a widget at opacity 0 still takes clicks and the keyboard.
    FlyModifications->setEnabled(false);
    auto* vmod = new QVBoxLayout(FlyModifications);
    vmod->setContentsMargins(0, 0, 0, 0);
    vmod->setSpacing(0);
    const NumberRule regle{false, NumberBound::Positive, 2};
    // The rule depends on the session's units, so InitForm sets it again each time the page is
    // entered.
    FedDebit = new NumberEdit(nullptr, TModificationUnites::RegleDebit(TUnitesSaisie::De(SessionCourante)));
    FedDebit->setObjectName(QStringLiteral("edDebit"));
    // An empty field must be acceptable, since AfficheModificationsPossibles clears it at each
    // change of the selection.
    FedDebit->SetVideAccepte(true);
    vmod->addWidget(Rangee(FlyModifications, QStringLiteral("lyDebit"), FlbDebit, QStringLiteral("lbDebit"), FedDebit));
    // Same order as RangeeTaille: diameter, L, H, then L and H together. The row number also
    // indexes the sizes FModif offers, so the two must stay in step.
    const char* noms[NOMBRE_RANGEES_TAILLE][3] = {{"lyDiametre", "lbDiametre", "cbDiametre"},
                                                  {"lyL", "lbL", "cbL"},
                                                  {"lyH", "lbH", "cbH"},
                                                  {"lyLH", "lbLH", "cbLH"}};
    for (int r = 0; r < NOMBRE_RANGEES_TAILLE; ++r) {
        FcbTailles[r] = new QComboBox();
        FcbTailles[r]->setObjectName(QString::fromLatin1(noms[r][2]));
        FlyTailles[r] = Rangee(FlyModifications, QString::fromLatin1(noms[r][0]), FlbTailles[r],
                               QString::fromLatin1(noms[r][1]), FcbTailles[r]);
        vmod->addWidget(FlyTailles[r]);
    }
    FlbTailles[static_cast<int>(RangeeTaille::LH)]->setText(QStringLiteral("Nouveau L et H (mm)"));
    FedLLineaire = new NumberEdit(nullptr, regle);
    FedLLineaire->setObjectName(QStringLiteral("edLLineaire"));
    FedLLineaire->SetVideAccepte(true);
    FlyLLineaire = Rangee(FlyModifications, QStringLiteral("lyLLineaire"), FlbLLineaire, QStringLiteral("lbLLineaire"),
                          FedLLineaire);
    vmod->addWidget(FlyLLineaire);
    vmod->addSpacing(12);
    auto* lyModifier = new QWidget(FlyModifications);
    lyModifier->setObjectName(QStringLiteral("lyModifier"));
    auto* hm = new QHBoxLayout(lyModifier);
    hm->setContentsMargins(0, 0, 0, 0);
    auto* image2 = ImageNommee(lyModifier, QStringLiteral("Image2"), TPictogramme::Valider, 20, 0.8, CouleursQuilmo::Accent);
    connect(image2, &QAbstractButton::clicked, this, &TfrmGestionLocal::ModifierSelectionClick);
    hm->addWidget(image2);
    auto* label5 = TexteCliquable(lyModifier, QStringLiteral("Label5"), QStringLiteral("Modifier"), 11, true,
                                  CouleursQuilmo::Accent);
    connect(label5, &TTexteCliquable::clicked, this, &TfrmGestionLocal::ModifierSelectionClick);
    hm->addWidget(label5);
    hm->addStretch(1);
    vmod->addWidget(lyModifier);
    vm->addWidget(FlyModifications);
    vm->addStretch(1);
    bas->addWidget(lyMod, 0);
    racine->addLayout(bas, 1);

    // The hidden picture the slot cards copy.
    auto* imgMoreInfo = new QLabel(P);
    imgMoreInfo->setObjectName(QStringLiteral("imgMoreInfo"));
    imgMoreInfo->setPixmap(Pictogramme(TPictogramme::Aide, 14, CouleursQuilmo::Accent));
    imgMoreInfo->hide();

    // Slot-group panel over the list.
    FlyInfoAk = new QWidget(FlyListeTerminaux);
    FlyInfoAk->setObjectName(QStringLiteral("lyInfoAk"));
    FlyInfoAk->setAutoFillBackground(false);
    // The panel fades as a whole; its frame carries the shadow (one effect per widget).
    auto* opacite = new QGraphicsOpacityEffect(FlyInfoAk);
    opacite->setOpacity(0);
    FlyInfoAk->setGraphicsEffect(opacite);
    auto* ombre = new TOmbre(FlyInfoAk, kMargeInfoAk);
    ombre->setObjectName(QStringLiteral("ombreInfoAk"));
    auto* fond = new TRectCarte(FlyInfoAk);
    fond->setObjectName(QStringLiteral("rectInfoAk"));
    fond->trait = CouleursQuilmo::Accent;
    FanimOpaciteInfoAk = new QPropertyAnimation(opacite, "opacity", FlyInfoAk);
    FanimOpaciteInfoAk->setObjectName(QStringLiteral("animOpacityInfoAkVkLt"));
    FanimOpaciteInfoAk->setDuration(kDureeInfoAk);
    // Serves both directions: a fade that ended at 0 closes the panel for good, while one that
    // ended at 1 leaves it open.
    connect(FanimOpaciteInfoAk, &QPropertyAnimation::finished, this, [this, opacite] {
        if (opacite->opacity() <= 0.0)
            FermeInfoAk();
    });
    // Animates the whole rectangle, of which AnimeInfoAk changes the height alone.
    FanimHauteurInfoAk = new QPropertyAnimation(FlyInfoAk, "geometry", FlyInfoAk);
    FanimHauteurInfoAk->setObjectName(QStringLiteral("animHeightInfoAkVkLt"));
    FanimHauteurInfoAk->setDuration(kDureeInfoAk);
    FimgFentesUnite = new QLabel(FlyInfoAk);
    FimgFentesUnite->setObjectName(QStringLiteral("imgFentesUnite"));
    FimgFentesUnite->setGeometry(kMargeInfoAk + 6, 4, 90, 76);
    FimgFentesUnite->setScaledContents(true);
    static const char* figures[] = {"Ak", "Vk", "Lt", "Tm"};
    QFont petite(QStringLiteral("Arial"));
    petite.setPixelSize(11);
    for (int g = 0; g < 3; ++g)
        for (int f = 0; f < 4; ++f) {
            auto* l = new QLabel(FlyInfoAk);
            l->setObjectName(QStringLiteral("lbInfo%1%2").arg(g + 1).arg(QString::fromLatin1(figures[f])));
            l->setFont(petite);
            l->setGeometry(kMargeInfoAk + 104 + g * 160, 4 + f * 19, 156, 18);
            FlbGroupes[g][f] = l;
        }
    // Room for the drawing and three groups: 104 + 480 + 16 = 600. The width is set again at each
    // opening.
    FlyInfoAk->resize(104 + 3 * 160 + 2 * kMargeInfoAk, kHauteurInfoAk);
    fond->setGeometry(kMargeInfoAk, 0, FlyInfoAk->width() - 2 * kMargeInfoAk, 84);
    ombre->setGeometry(0, 0, FlyInfoAk->width(), kHauteurInfoAk);
    // For the Leave event, on which the panel closes.
    FlyInfoAk->installEventFilter(this);
    FlyInfoAk->hide();
}

TfrmGestionLocal::~TfrmGestionLocal()
{
    if (frmGestionLocal == this)
        frmGestionLocal = nullptr;
}

void TfrmGestionLocal::InitForm()
{
    UniteCourante = nullptr;
    FermeInfoAk();
    // Read at each entry, as the labels and the flow's rule have to match the units the session
    // uses now.
    const TUnitesSaisie u = TUnitesSaisie::De(SessionCourante);
    FlbDebit->setText(AvecUnite(MessagesTraduits::lb_nouveaudebit, LibelleDebit(u.debit)));
    FedDebit->SetRule(TModificationUnites::RegleDebit(u));
    const QString pl = LibellePetiteLongueur(u.petiteLongueur);
    FlbTailles[static_cast<int>(RangeeTaille::Diametre)]->setText(AvecUnite(MessagesTraduits::lb_nouveaudiametre, pl));
    FlbTailles[static_cast<int>(RangeeTaille::L)]->setText(AvecUnite(MessagesTraduits::lb_nouveauL, pl));
    FlbTailles[static_cast<int>(RangeeTaille::H)]->setText(AvecUnite(MessagesTraduits::lb_nouveauH, pl));
    FlbTailles[static_cast<int>(RangeeTaille::LH)]->setText(AvecUnite(MessagesTraduits::lb_nouveauLH, pl));
    FlbLLineaire->setText(AvecUnite(MessagesTraduits::lb_nouveauLLineaire, pl));
    AfficheLocal(LocalCourant);
    // Raised around this call alone, so that AnimeModifications sets the panel's state at once
    // instead of fading. The call comes after AfficheLocal, which sets the FLocal it reads.
    FEntreePage = true;
    AfficheModificationsPossibles();
    FEntreePage = false;
}

void TfrmGestionLocal::ObjetsModifies()
{
    // The room or its terminals may no longer be the same, so everything is read again from
    // LocalCourant.
    InitForm();
}

// The pointer is passed by value, and this matters: ModifierSelectionClick passes FLocal itself,
// which the first line below sets to null.
void TfrmGestionLocal::AfficheLocal(TLocal* pLocal)
{
    ClearCardsListeUnites();
    // After the clearing, which would otherwise undo it. Without a room the page stops here, its
    // list empty and its title and summary as they were.
    FLocal = pLocal;
    if (!pLocal)
        return;
    const TResumeLocal r = ResumeLocal(*pLocal, TUnitesAffichage::De(SessionCourante));
    FlbNomLocal->SetNom(r.nom);
    FlbDescription->setText(r.description);
    FlbDimensions->setText(r.dimensions);
    for (int i = 1; i <= 12; ++i)
        FlbInfo[i]->setText(ValeursInsecables(r.infos[i]));
    AfficheNiveauAcoustique(r);
    AfficheCartesUnites(pLocal);
}

void TfrmGestionLocal::AfficheNiveauAcoustique(const TResumeLocal& r)
{
    for (int b = 0; b < 8; ++b) {
        FlbDb[b]->setText(r.db[b]);
        FlbDbA[b]->setText(r.dbA[b]);
    }
    // The dB row shows no overall figure; the dB(A) row has one.
    FlbDbGlobal->clear();
    FlbGlobal->setText(r.global);
    QPalette p = FlbGlobal->palette();
    // Red when the summary says that the overall level is above the NR limit, black otherwise.
    // Both are set, as the label keeps its palette from one room to the next.
    p.setColor(QPalette::WindowText, r.globalAuDessusNr ? QColor::fromRgba(0xFFFF0000) : QColor::fromRgba(0xFF000000));
    FlbGlobal->setPalette(p);
    // Without sound data the table disappears, and its title, in italics, says that there is none.
    for (QWidget* w : FTableSon)
        w->setVisible(r.acoustiqueDisponible);
    QFont f = FlbTitrePression->font();
    f.setItalic(!r.acoustiqueDisponible);
    FlbTitrePression->setFont(f);
    FlbTitrePression->setText(r.acoustiqueDisponible ? MessagesTraduits::lb_acousticDisponible
                                                     : MessagesTraduits::lb_acousticIndisponible);
}

void TfrmGestionLocal::ClearCardsListeUnites()
{
    // First of all, as the panel shows figures of a card that is about to go.
    FermeInfoAk();
    const QList<TCarteWidget*> cartes = FlyListeUnites->findChildren<TCarteWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // Freed at once, last first: no handler of a card ever clears the list, and a name looked up
    // afterwards must never find a card that is gone.
    for (auto it = cartes.rbegin(); it != cartes.rend(); ++it) {
        (*it)->unite = nullptr;
        delete *it;
    }
    // Emptied before the height is reset below: a resize of the list runs PlaceCartes, which would
    // follow these pointers to freed cards.
    FConstruites.clear();
    FlyListeUnites->setMinimumHeight(0);
    // The page is left or filled again: the room, its terminals and the selected ones may be freed
    // before it shows again, so nothing of them is kept.
    FCartes.Vide();
    // Null arguments drop the selection held there, with its pointers to terminals. Whoever shows
    // a room afterwards has to call AfficheModificationsPossibles to fill it again.
    FModif.Rafraichit(nullptr, nullptr, TUnitesSaisie{});
    FLocal = nullptr;
}

QPixmap TfrmGestionLocal::Photo(const QString& pAbrege)
{
    // Not put in the cache, so the picture is looked for again once the catalogue and the system
    // are there.
    if (pAbrege.isEmpty() || !ProduitsNextPageCourants || !SystemeCourant)
        return {};
    if (auto it = FPhotos.constFind(pAbrege); it != FPhotos.constEnd())
        return *it;
    QPixmap p;
    // The catalogue's names keep the maker's case ("DP.QD4_Quadra.jpg"), not always the files'.
    const QString chemin = CheminPhotoCatalogue(ProduitsNextPageCourants->findPhoto(pAbrege));
    // Fitted into 45 x 45 with its proportions kept: a picture of 90 x 60 becomes 45 x 30.
    if (!chemin.isEmpty() && p.load(chemin))
        p = p.scaled(45, 45, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // A picture not found is stored too, as a null pixmap, so that other cards of the same product
    // do not search the disk again.
    FPhotos.insert(pAbrege, p);
    return p;
}

void TfrmGestionLocal::AfficheCartesUnites(TLocal* pLocal)
{
    if (!pLocal)
        return;
    // The project the room belongs to; the current one counts only for a room without a building.
    const TProjet* projet = pLocal->Pere() ? pLocal->Pere()->Pere() : ProjetCourant;
    // Stands in when there is no project at all, since Remplit takes a reference.
    static const TProjet sansProjet(nullptr);
    FCartes.Remplit(projet ? *projet : sansProjet, *pLocal, BaseTechCourante, TUnitesAffichage::De(SessionCourante));
    // Hides the row that selects all and deletes as well, as it lies in the same widget.
    FlyListeTerminaux->setVisible(pLocal->ListeUnites().Count() > 0);
    // One empty slot per card; the widgets come later, as they are needed.
    FConstruites.assign(FCartes.Cartes().size(), nullptr);
    // Must precede PasCartes, as the step between two cards goes with their height. The width is
    // the list's less 5, and at least 200 while the list has no real size yet.
    FHauteurCarte = HauteurCartes(std::max(200, FlyListeUnites->width() - 5));
    // The list has its whole height at once, so the scroll bar tells where the unmade cards lie.
    FlyListeUnites->setMinimumHeight(static_cast<int>(FConstruites.size()) * PasCartes());
    ConstruitCartesVisibles();
}

// One height for all the cards, that of the card needing the most rows, so that the rank alone
// gives a card's place. At least three rows are counted, and the result is not less than 65.
int TfrmGestionLocal::HauteurCartes(int pLargeur) const
{
    int lignes = 3;
    for (const TCarteUnite& c : FCartes.Cartes())
        lignes = std::max(lignes, Disposition(c, LargeurInfo(pLargeur)).lignes);
    return std::max(kHauteurCarte, lignes * HAUTEUR_LIGNE_CARTE + 2 * kMargeInfoCarte + 1);
}

void TfrmGestionLocal::ConstruitCartesVisibles()
{
    const int n = static_cast<int>(FConstruites.size());
    // Also keeps the clamps below valid: with no card their upper bound would be -1, below the
    // lower one.
    if (n == 0)
        return;
    const int pas = PasCartes();
    const int haut = FsbListeUnites->verticalScrollBar()->value();
    // Counts as at least one card high, for a view that has not been laid out yet.
    const int hauteur = std::max(FsbListeUnites->viewport()->height(), pas);
    // With a step of 70, a scroll of 350 and a view 280 high, the first card is 350 / 70 = 5 and
    // the last is 630 / 70 + 1 = 10, so cards 5 to 10 are made.
    const int premier = std::clamp(haut / pas, 0, n - 1);
    // One card beyond the bottom edge, so that a small scroll shows it already made.
    const int dernier = std::clamp((haut + hauteur) / pas + 1, 0, n - 1);
    const auto& cartes = FCartes.Cartes();
    // Cards already made are left alone and stay when they scroll out of sight, so scrolling back
    // costs nothing.
    for (int k = premier; k <= dernier; ++k)
        if (!FConstruites[static_cast<size_t>(k)])
            ConstruitCarte(cartes[static_cast<size_t>(k)], k);
}

void TfrmGestionLocal::PlaceCartes()
{
    const int w = std::max(200, FlyListeUnites->width() - 5);
    const int hauteur = HauteurCartes(w);
    const bool autreHauteur = hauteur != FHauteurCarte;
    // Stored before the minimum height changes, as that can resize the list and come back here;
    // for the same width that second pass finds the height settled and goes no further.
    FHauteurCarte = hauteur;
    if (autreHauteur)
        FlyListeUnites->setMinimumHeight(static_cast<int>(FConstruites.size()) * PasCartes());
    // Slots still empty are skipped: ConstruitCarte uses the width and height of the moment when
    // their turn comes.
    for (size_t k = 0; k < FConstruites.size(); ++k)
        if (TCarteWidget* c = FConstruites[k]; c && c->unite) {
            c->move(0, static_cast<int>(k) * PasCartes());
            c->Place(w, FHauteurCarte);
        }
    // Another height puts other ranks in sight, some of them perhaps not made yet.
    if (autreHauteur)
        ConstruitCartesVisibles();
}

void TfrmGestionLocal::ConstruitCarte(const TCarteUnite& d, int pIndex)
{
    // Named and placed by its rank in the room, whichever cards were made before it.
    const int k = pIndex;
    const int largeur = std::max(200, FlyListeUnites->width() - 5);
    auto* carte = new TCarteWidget(FlyListeUnites, d.unite);
    carte->setObjectName(NomControle(QStringLiteral("lyCardUnite"), k));
    // Kept before Place is called at the end, since Place lays the card out from this copy.
    carte->donnees = d;
    carte->setGeometry(0, k * PasCartes(), largeur, FHauteurCarte);
    carte->setFont(PoliceCarte(false, 11));
    carte->clic = [this](TCarteWidget* c) { CarteClick(c); };

    carte->cadre = new TRectCarte(carte);
    carte->cadre->setObjectName(NomControle(QStringLiteral("rectUnite"), k));
    // The frame covers the whole card; if it took the mouse, no click would reach the card.
    carte->cadre->setAttribute(Qt::WA_TransparentForMouseEvents);
    carte->cadre->fond = d.ligneValide ? CouleursQuilmo::Blanc : CouleursQuilmo::Invalide;
    carte->cadre->trait = d.selectionnee ? CouleursQuilmo::Accent : CouleursQuilmo::Inactif;

    carte->cb = new QCheckBox(carte);
    carte->cb->setObjectName(NomControle(QStringLiteral("cbSelectUnite"), k));
    // The box does not toggle itself: the click goes through to the card, and CarteClick sets
    // both.
    carte->cb->setAttribute(Qt::WA_TransparentForMouseEvents);
    carte->cb->setFocusPolicy(Qt::NoFocus);
    // Taken from the contents in FCartes, so a card first made after a "select all" comes up
    // ticked.
    carte->cb->setChecked(d.selectionnee);
    carte->cb->setGeometry(10, 0, 25, FHauteurCarte);

    auto* img = Texte(carte, NomControle(QStringLiteral("imgCard"), k), 35, 10, 45, 45);
    img->setAlignment(Qt::AlignCenter);
    // No picture is looked for when the family is unknown; its place stays empty.
    if (d.familleConnue)
        img->setPixmap(Photo(d.abrege));

    carte->info = new QWidget(carte);
    carte->info->setObjectName(NomControle(QStringLiteral("lyInfoUnite"), k));
    carte->info->move(kXInfoCarte, kMargeInfoCarte);
    QWidget* I = carte->info;
    // The title row holds the name; the other texts flow in rows of their own widths (DisposeCarte).
    auto* titre = new QWidget(I);
    titre->setObjectName(NomControle(QStringLiteral("lyInfoTitre"), k));
    // Much wider than a card, its parent cutting it off: the visible width of the name is that of
    // its own label, which Place sets.
    titre->setGeometry(0, 0, 2000, HAUTEUR_LIGNE_CARTE);
    carte->nom = Texte(titre, NomControle(QStringLiteral("lbNomUnite"), k), 0, 0, 1, HAUTEUR_LIGNE_CARTE);
    carte->nom->setFont(PoliceCarte(true, 15));
    {
        QPalette p = carte->nom->palette();
        p.setColor(QPalette::WindowText, CouleursQuilmo::Accent);
        carte->nom->setPalette(p);
    }
    // The tool tip of a name cut must show: the name takes the mouse's hover, its clicks go on.
    carte->nom->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    // The values are references into `d`, so this table must not outlive the call.
    const struct
    {
        TTexteCarte texte;
        const char* nom;
        const QString& valeur;
    } textes[] = {{TTexteCarte::Dimensions, "lbDimUnite", d.dimensions}, {TTexteCarte::Debit, "lbInfoDebit", d.debit},
                  {TTexteCarte::Pose, "lbInfoPose", d.pose},             {TTexteCarte::Lw, "lbInfoLw", d.lw},
                  {TTexteCarte::Pdc, "lbInfoPdc", d.pdc},                {TTexteCarte::Ak, "lbInfoAk", d.ak},
                  {TTexteCarte::Vk, "lbInfoVk", d.vk},                   {TTexteCarte::Lt, "lbInfoLt", d.lt},
                  {TTexteCarte::Tm, "lbInfoTm", d.tm}};
    for (const auto& t : textes) {
        const size_t i = static_cast<size_t>(t.texte);
        // No size yet: Place gives each text its rectangle below.
        QLabel* l = Texte(I, NomControle(QString::fromLatin1(t.nom), k), 0, 0, 0, HAUTEUR_LIGNE_CARTE);
        // The one bold text of the rows, as Disposition measures it.
        if (t.texte == TTexteCarte::Dimensions)
            l->setFont(PoliceCarte(true, 12));
        l->setText(t.valeur);
        carte->textes[i] = l;
        // Drops the six letters "lbInfo": "lbInfoAk" leaves "Ak", and the picture is named
        // "imgCardMoreInfoAk" with the card's number.
        const QString suffixe = QString::fromLatin1(t.nom).mid(6);
        // Only these three figures get a picture, and only when the terminal has more to show; the
        // other slots of `plus` stay null, which Place tests for.
        if (d.plusInfos && (t.texte == TTexteCarte::Ak || t.texte == TTexteCarte::Vk || t.texte == TTexteCarte::Lt)) {
            auto* plus = new TImageBouton(I);
            plus->setObjectName(NomControle(QStringLiteral("imgCardMoreInfo") + suffixe, k));
            plus->SetImage(Pictogramme(TPictogramme::Aide, 14, CouleursQuilmo::Accent));
            plus->setToolTip(MessagesTraduits::lb_cliquerpourafficher);
            plus->setCursor(Qt::PointingHandCursor);
            SetTag(plus, pIndex);
            // The rank is captured, not the contents: InfoAkVkLtClick asks FCartes for the groups
            // at the time of the click.
            connect(plus, &QAbstractButton::clicked, this, [this, plus, pIndex] { InfoAkVkLtClick(plus, pIndex); });
            carte->plus[i] = plus;
        }
    }
    // Needs the frame, the box, the information area, the name and every text to exist, hence its
    // place after the loop.
    carte->Place(largeur, FHauteurCarte);
    // After Place, which has given the name its width.
    AfficheTexteElide(carte->nom, d.titre, d.unite ? NomPropreFamille(d.unite->IdFam()) : QString());
    FConstruites[static_cast<size_t>(k)] = carte;
    // A child added to a parent already on screen stays hidden until it is shown.
    carte->show();
}

void TfrmGestionLocal::CarteClick(TCarteWidget* c)
{
    if (!c || !c->unite || !c->cb)
        return;
    // The box ignores the mouse, so it still has the old state and the new one is its opposite.
    const bool s = !c->cb->isChecked();
    c->cb->setChecked(s);
    // The card's place in FConstruites is its rank in FCartes, which has to learn of the
    // selection. A card not found there writes to its terminal directly.
    const auto it = std::find(FConstruites.begin(), FConstruites.end(), c);
    if (it != FConstruites.end())
        FCartes.Selectionne(static_cast<int>(it - FConstruites.begin()), s);
    else
        c->unite->SetSelected(s);
    c->cadre->trait = s ? CouleursQuilmo::Accent : CouleursQuilmo::Inactif;
    c->cadre->update();
    // The number selected, the sizes offered and the "select all" box all depend on this one
    // click.
    AfficheModificationsPossibles();
}

void TfrmGestionLocal::SelectionnerTousClick()
{
    // Both ways in arrive with the box in its old state: the text does not touch it, and the box's
    // own handler has put it back.
    const bool s = !FcbSelectionnerTous->isChecked();
    FcbSelectionnerTous->setChecked(s);
    // Cards not made yet take the state when they are.
    FCartes.SelectionneTout(s);
    for (TCarteWidget* c : FConstruites) {
        if (!c || !c->unite || !c->cb)
            continue;
        c->cb->setChecked(s);
        c->cadre->trait = s ? CouleursQuilmo::Accent : CouleursQuilmo::Inactif;
        c->cadre->update();
    }
    // Also sets the box again from the real selection, so it ends unticked in a room without
    // terminals.
    AfficheModificationsPossibles();
}

void TfrmGestionLocal::AnimeModifications(bool pVisible)
{
    // At once, not at the end of the fade, so that a panel on its way out takes no more input.
    FlyModifications->setEnabled(pVisible);
    auto* effet = qobject_cast<QGraphicsOpacityEffect*>(FlyModifications->graphicsEffect());
    const double cible = pVisible ? 1.0 : 0.0;
    // What shows, not what was last asked: a fade cut short or lost leaves no blank panel behind.
    const double actuelle = effet ? effet->opacity() : 1.0;
    // Nothing to do only when the state asked for, the opacity shown and the absence of a running
    // fade all agree.
    if (FModificationsVisibles == pVisible && actuelle == cible && !FanimModifications)
        return;
    FModificationsVisibles = pVisible;
    if (FanimModifications)
        FanimModifications->stop();
    // While the page itself fades in, the panel takes its state at once: an opacity effect inside
    // the page's own is not drawn, and the page's fade shows it anyway.
    if (FEntreePage || lyParent()->graphicsEffect() || !lyParent()->isVisible()) {
        PoseOpaciteModifications(cible);
        return;
    }
    // The effect was removed while the panel was opaque. The new one starts at the opacity shown,
    // so that the fade begins without a jump.
    if (!effet) {
        effet = new QGraphicsOpacityEffect(FlyModifications);
        effet->setOpacity(actuelle);
        FlyModifications->setGraphicsEffect(effet);
    }
    auto* anim = new QPropertyAnimation(effet, "opacity", FlyModifications);
    anim->setObjectName(QStringLiteral("AnimLayoutModifications"));
    // A fade cut short at 0.4 goes on from 0.4 in the other direction.
    anim->setStartValue(actuelle);
    anim->setEndValue(cible);
    anim->setDuration(pVisible ? 200 : 100);
    // Ends through the same method as the immediate case, so an opaque panel loses its effect here
    // too.
    connect(anim, &QPropertyAnimation::finished, this, [this, cible] { PoseOpaciteModifications(cible); });
    FanimModifications = anim;
    // The animation deletes itself when it ends or is stopped, so each fade creates a new one.
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

void TfrmGestionLocal::PoseOpaciteModifications(double pOpacite)
{
    // Opaque: no effect at all, which would keep redirecting every repaint of the panel.
    if (pOpacite >= 1.0) {
        FlyModifications->setGraphicsEffect(nullptr);
        return;
    }
    auto* effet = qobject_cast<QGraphicsOpacityEffect*>(FlyModifications->graphicsEffect());
    // Missing when the panel was opaque until now.
    if (!effet) {
        effet = new QGraphicsOpacityEffect(FlyModifications);
        FlyModifications->setGraphicsEffect(effet);
    }
    effet->setOpacity(pOpacite);
}

void TfrmGestionLocal::AfficheModificationsPossibles()
{
    // First, as everything below is read from its result. A null room is passed on as it is.
    FModif.Rafraichit(FLocal, BaseTechCourante, TUnitesSaisie::De(SessionCourante));
    const TModificationsPossibles& P = FModif.Possibles();
    FlbNbUnitesSelectionnees->setText(QString::number(P.nombre));
    // Ticked when all the terminals are selected and there is at least one. This sends no clicked
    // signal, so the selection is not changed in return.
    FcbSelectionnerTous->setChecked(FLocal && P.tousSelectionnes && P.nombre > 0);
    // Entries, refusals and choices belonged to the former selection and must not be applied to
    // the new one.
    FedDebit->clear();
    FedLLineaire->clear();
    FedDebit->SetRefusal(QString());
    FedLLineaire->SetRefusal(QString());
    for (QComboBox* cb : FcbTailles)
        cb->clear();
    FlySupprimer->setVisible(P.nombre > 0);
    AnimeModifications(P.nombre > 0);
    // The panel is fading out: its rows keep their visibility, so that it does not change shape on
    // the way.
    if (P.nombre == 0)
        return;
    for (int r = 0; r < NOMBRE_RANGEES_TAILLE; ++r) {
        FlyTailles[r]->setVisible(P.tailles[r].visible);
        if (P.tailles[r].visible) {
            FcbTailles[r]->addItems(P.tailles[r].textes);
            // Adding items to an empty box selects the first one. Back to none, so that a size
            // changes only when the user picks one.
            FcbTailles[r]->setCurrentIndex(-1);
        }
    }
    FlyLLineaire->setVisible(P.longueurLineaire);
}

void TfrmGestionLocal::ModifierSelectionClick()
{
    if (FModif.Possibles().nombre == 0)
        return;
    TDemandeModification d;
    d.debit = FedDebit->text();
    // isVisible is false when the page itself is not on screen; what FModif allows then decides
    // whether the field is read.
    d.longueurLineaire = FlyLLineaire->isVisible() || FModif.Possibles().longueurLineaire ? FedLLineaire->text() : QString();
    // A row that is not offered, or where nothing was picked, leaves its text empty.
    for (int r = 0; r < NOMBRE_RANGEES_TAILLE; ++r)
        if (FModif.Possibles().tailles[r].visible && FcbTailles[r]->currentIndex() >= 0)
            d.tailles[r] = FcbTailles[r]->currentText();
    // Everything is checked and applied in there, with one status as the answer. Of the cases
    // below, only Appliquee goes on past the switch; the others return with the page left as it
    // is.
    const TResultatModification res =
        FModif.Modifie(d, FLocal, BaseTechCourante, TUnitesSaisie::De(SessionCourante), Now());
    switch (res.statut) {
    case StatutModification::Rien:
        return;
    case StatutModification::SaisieRefusee:
        // Each reason goes to its own field, flow or linear length. The entries are not cleared,
        // so the user can correct them.
        for (const auto& [champ, raison] : res.refus)
            (champ == ChampModification::Debit ? FedDebit : FedLLineaire)->SetRefusal(raison);
        return;
    case StatutModification::Refusee:
        AfficheAvertissementSansAttendre(MessagesTraduits::lb_certainproduitnerepondentplus);
        return;
    case StatutModification::RienDemande:
        AfficheInformation(MessagesTraduits::lb_aucunemodificationdemandee);
        return;
    case StatutModification::Appliquee:
        break;
    }
    // Placed flows and sound changed with the terminals: the whole room is shown again.
    AfficheLocal(FLocal);
    // Needed after AfficheLocal, which has emptied FModif along with the cards: the panel is
    // filled again from the selection the terminals now have.
    AfficheModificationsPossibles();
    AfficheInformation(MessagesTraduits::lb_modificationseffectuees);
}

void TfrmGestionLocal::SupprimerSelectionClick()
{
    const auto& unites = FModif.Possibles().unites;
    if (unites.empty() || !RouteurCourant)
        return;
    // The router gets a copy of the list, so refreshing FModif afterwards does not change what was
    // asked. Nothing is deleted here.
    RouteurCourant->DemandeSuppression(MessagesTraduits::lb_supprimerUnitésSelectionnées,
                                       Ponctue(MessagesTraduits::lb_confirmationsupprimerterminaux, u'?'),
                                       QStringLiteral("(%1)").arg(MessagesTraduits::lb_supprimeregalementterminaux),
                                       QList<TUnite*>(unites.begin(), unites.end()));
}

void TfrmGestionLocal::InfoAkVkLtClick(QWidget* pSender, int pIndex)
{
    if (!pSender || !FLocal)
        return;
    // No groups for this rank: no panel opens.
    const std::optional<TGroupesFentes> g = FCartes.GroupesFentes(pIndex);
    if (!g)
        return;
    QPixmap schema;
    if (SystemeCourant && !g->schema.isEmpty()) {
        const QString chemin = TrouveFichierSansCasse(SystemeCourant->PathImageFicheDim(), g->schema);
        if (!chemin.isEmpty())
            schema.load(chemin);
    }
    FimgFentesUnite->setPixmap(schema);
    // A drawing that is not named, not found or not readable leaves a null pixmap, and the label
    // gives up its place.
    FimgFentesUnite->setVisible(!schema.isNull());
    // Without a drawing the figures start at the left edge.
    const int x0 = kMargeInfoAk + (schema.isNull() ? 8 : 104);
    // The panel has labels for three groups; those beyond the groups present are emptied and
    // hidden.
    for (int i = 0; i < 3; ++i) {
        const bool montre = i < static_cast<int>(g->groupes.size());
        const QString* textes[4] = {nullptr, nullptr, nullptr, nullptr};
        if (montre) {
            const TGroupeFentes& gr = g->groupes[static_cast<size_t>(i)];
            textes[0] = &gr.ak;
            textes[1] = &gr.vk;
            textes[2] = &gr.lt;
            textes[3] = &gr.tm;
        }
        for (int f = 0; f < 4; ++f) {
            // With a drawing the columns start at x 112, without one at 16. The labels serve every
            // card, so they are moved each time.
            FlbGroupes[i][f]->move(x0 + i * 160, FlbGroupes[i][f]->y());
            FlbGroupes[i][f]->setVisible(montre);
            FlbGroupes[i][f]->setText(montre ? *textes[f] : QString());
        }
    }
    // Two groups beside a drawing take 112 + 320 + 8 = 440, and without a drawing 16 + 320 + 8 =
    // 344.
    const int largeur = x0 + 160 * static_cast<int>(g->groupes.size()) + kMargeInfoAk;
    const QPoint p = pSender->mapTo(FlyListeTerminaux, QPoint(0, 0));
    // Level with the picture clicked, but raised when the 92 px would not fit: in a list 400 high,
    // a click at 350 opens the panel at 308.
    const int y = std::max(0, std::min(p.y(), FlyListeTerminaux->height() - kHauteurInfoAk));
    // Beside the card's figures, drawn back into the list when the list is narrow.
    const int x = std::max(0, std::min(260, FlyListeTerminaux->width() - largeur - 20));
    // Frame and shadow have no layout, so they are given the new width by hand.
    FlyInfoAk->findChild<QWidget*>(QStringLiteral("rectInfoAk"))
        ->setGeometry(kMargeInfoAk, 0, largeur - 2 * kMargeInfoAk, 84);
    FlyInfoAk->findChild<QWidget*>(QStringLiteral("ombreInfoAk"))->setGeometry(0, 0, largeur, kHauteurInfoAk);
    // A second click while open rewrites it in place and opens it again from there.
    const bool ouvert = FlyInfoAk->isVisible();
    // Closed, it starts with no height; already open, it keeps its height, so that the second
    // click does not fold it first.
    if (!ouvert)
        FlyInfoAk->setGeometry(x, y, largeur, 0);
    FlyInfoAk->show();
    FlyInfoAk->raise();
    AnimeInfoAk(true, QRect(x, y, largeur, ouvert ? FlyInfoAk->height() : 0));
}

void TfrmGestionLocal::AnimeInfoAk(bool pOuvre, const QRect& pDepart)
{
    // The constructor gives the panel this effect and nothing here replaces it, so it is not
    // tested for null.
    auto* opacite = static_cast<QGraphicsOpacityEffect*>(FlyInfoAk->graphicsEffect());
    FanimOpaciteInfoAk->stop();
    FanimHauteurInfoAk->stop();
    // From the opacity shown, so that closing in the middle of an opening does not flash.
    FanimOpaciteInfoAk->setStartValue(opacite->opacity());
    FanimOpaciteInfoAk->setEndValue(pOuvre ? 1.0 : 0.0);
    // Opens downwards from the picture clicked, closes back up to it.
    FanimHauteurInfoAk->setStartValue(pDepart);
    // The corner and the width stay those of the start; the height goes to 92 or to 0.
    FanimHauteurInfoAk->setEndValue(QRect(pDepart.topLeft(), QSize(pDepart.width(), pOuvre ? kHauteurInfoAk : 0)));
    FanimOpaciteInfoAk->start();
    FanimHauteurInfoAk->start();
}

void TfrmGestionLocal::lyInfoAkMouseLeave()
{
    // Starts the closing; when the fade reaches 0, the handler set in the constructor calls
    // FermeInfoAk to hide the panel.
    if (FlyInfoAk->isVisible())
        AnimeInfoAk(false, FlyInfoAk->geometry());
}

// Closes at once, without animation, and may be called on a closed panel. Both animations are
// stopped first, or they would go on changing the panel just reset.
void TfrmGestionLocal::FermeInfoAk()
{
    FanimOpaciteInfoAk->stop();
    FanimHauteurInfoAk->stop();
    static_cast<QGraphicsOpacityEffect*>(FlyInfoAk->graphicsEffect())->setOpacity(0);
    FlyInfoAk->resize(FlyInfoAk->width(), 0);
    FlyInfoAk->hide();
}

bool TfrmGestionLocal::eventFilter(QObject* o, QEvent* e)
{
    if (o == FlyListeUnites && e->type() == QEvent::Resize)
        PlaceCartes();
    else if (e->type() == QEvent::Resize && FsbListeUnites && o == FsbListeUnites->viewport())
        ConstruitCartesVisibles();
    else if (o == FlyInfoAk && e->type() == QEvent::Leave)
        lyInfoAkMouseLeave();
    // The events are watched, not swallowed: the widgets still handle them as usual.
    return TPageBase::eventFilter(o, e);
}

void TfrmGestionLocal::imgDupliquerClick()
{
    // The building comes from the room shown, not from the global; without a room or a building
    // nothing happens.
    TBatiment* b = FLocal ? FLocal->Pere() : nullptr;
    if (!b)
        return;
    auto* copie = new TLocal(b);
    b->ListeLocaux().Add(copie);
    // Filled after joining the list, with the room shown as its model.
    copie->Assign(FLocal, true);
    // The copied room stays the one shown.
    LocalCourant = FLocal;
    if (RouteurCourant) {
        RouteurCourant->AfficheProjetDansTree(ProjetCourant);
        RouteurCourant->UpdateProjetDansTree(FLocal, 4);
    }
    // The date goes to the project that holds the room, reached through its building.
    if (TProjet* p = b->Pere())
        p->SetDateModification(Now());
}

void TfrmGestionLocal::imgSupprimerClick()
{
    TBatiment* b = FLocal ? FLocal->Pere() : nullptr;
    if (!b)
        return;
    if (TProjet* p = b->Pere())
        p->SetDateModification(Now());
    // Asks for the deletion and leaves the room in its list; the page still shows it when this
    // returns.
    if (RouteurCourant)
        RouteurCourant->DemandeSuppressionNommant(
            MessagesTraduits::lb_supprimer, FLocal->NomLocal(), Ponctue(MessagesTraduits::lb_confirmationsupprimerlocal, u'?'),
            QStringLiteral("(%1)").arg(MessagesTraduits::lb_supprimeregalementlocal), FLocal);
}

void TfrmGestionLocal::DeplaceLocal(int pTag)
{
    TBatiment* b = FLocal ? FLocal->Pere() : nullptr;
    if (!b)
        return;
    auto& liste = b->ListeLocaux();
    const int i = liste.IndexOf(FLocal);
    // Of three rooms, the second one (i = 1) goes to 0 with tag 1 and to 2 with tag 2. The ends
    // are refused below: j = -1 above the first, j = 3 under the last. Any other tag gives -1.
    const int j = pTag == 1 ? i - 1 : (pTag == 2 ? i + 1 : -1);
    if (i >= 0 && j >= 0 && j < liste.Count()) {
        liste.Move(i, j);
        if (RouteurCourant) {
            RouteurCourant->AfficheProjetDansTree(ProjetCourant);
            // The tree is rebuilt first, then updated at the room that moved.
            RouteurCourant->UpdateProjetDansTree(FLocal, 4);
        }
    }
    if (TProjet* p = b->Pere())
        p->SetDateModification(Now());
}

void TfrmGestionLocal::AfficheFormSelonTag(int pTag)
{
    // Tags other than 1 and 2 open nothing.
    if (!FLocal || (pTag != 1 && pTag != 2))
        return;
    // Set before the page changes, as AfficheForm is given a page number and no room.
    LocalCourant = FLocal;
    if (RouteurCourant)
        RouteurCourant->AfficheForm(pTag == 1 ? 7 : 16, false);
}

void TfrmGestionLocal::btSaisieDesTerminauxClick()
{
    if (!FLocal)
        return;
    // The room shown becomes the current one, so that page 8 opens on it.
    LocalCourant = FLocal;
    if (RouteurCourant) {
        RouteurCourant->AfficheForm(8, false);
        RouteurCourant->UpdateProjetDansTree(FLocal, 8);
    }
}

// Registers the class as page 14.
QUILMO_PAGE(14, TfrmGestionLocal)
