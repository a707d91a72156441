/*
 * Builds and runs the page where the terminals of the current room are placed in a top and a front
 * view, under a band showing flows, the selected terminal or the octave table. Mouse, marker and
 * key events go to FPlacement, whose answer decides whether Repeint and the band refreshes run.
 * The selection lives in the globals UniteCourante and NumUniteSelectionnee, and FUniteActions is
 * the terminal the action buttons work on. Widgets are found again by object name, so they must be
 * built before PlaceNormal runs. InitForm then resets zoom, guides and button tags before the
 * scene is built.
 */
#include "editing/TfrmSaisieTerminaux.h"

#include "catalogue/TBaseTech.h"
#include "editing/ElementsEdition.h"
#include "editing/PicturesPlacement.h"
#include "editing/TBandeauPlacement.h"
#include "editing/TVueScene2D.h"
#include "model/MessagesTraduits.h"
#include "model/TInterdit.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSelection.h"
#include "model/TSession.h"
#include "model/TSysteme.h"
#include "model/TUnite.h"
#include "model/u_global.h"
#include "model/u_scenes2DQuilmo.h"
#include "model/u_units.h"
#include "platform/NumberFormat.h"
#include "platform/TDateTime.h"
#include "selection/NomPropre.h"
#include "shell/CouleursQuilmo.h"
#include "shell/IRouteur.h"
#include "shell/RegistrePages.h"
#include "shell/TexteElide.h"
#include "shell/TImageBouton.h"
#include "translation/TTranslation.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>

#include <functional>
#include <QVBoxLayout>

// Set by the constructor and reset by the destructor, so it is null while no page exists.
TfrmSaisieTerminaux* frmSaisieTerminaux = nullptr;

namespace {

// Both sizes keep nearly the same proportions (430 x 640 / 350 is about 786), so the drawing fills
// the zoomed frame as it does the normal one. Whichever is in force goes to the view widget and to
// the placement's Taille together.
const QSize TAILLE_NORMALE(430, 350);
const QSize TAILLE_ZOOM(786, 640);
constexpr int DUREE_ZOOM_MS = 200;
// Half of DUREE_ZOOM_MS, so the old drawing has faded out by the middle of the frame's growth,
// well before the scene is rebuilt at the new scale.
constexpr int DUREE_FONDU_MS = 100;
// Where the drawing area starts in lyPrincipal: the band above, the view titles between.
const QPoint ORIGINE_SCENE(74, 185);
// A pair of abscissas held in a QPoint: x() is the left of the top frame and y() the left of the
// front frame, not a height.
const QPoint X_VUES(0, static_cast<int>(X_CADRE_FACE)); // x of the two frames in lySceneQuilmo
// Octave bands in Hz. The numbers are also part of the label names (lbF63, lbDb63, lb63), which
// AffichageMenuActionsUnite rebuilds from this table to find the labels.
const int BANDES[8] = {63, 125, 250, 500, 1000, 2000, 4000, 8000};

struct PlaceVue
{
    // Object name looked up under lyPrincipal. Its ending, Dessus or Face, tells ZoomAvant which
    // entries belong to the zoomed view, and the prefix lbPosition marks those it moves without
    // showing.
    const char* nom;
    QPoint normal;
    QPoint zoom;
};
// Places in lyPrincipal of each view's labels and buttons, normal and with their view zoomed.
const PlaceVue kPlaces[] = {
    {"lbVueDeDessus", {110, 152}, {230, 5}},      {"lbPositionDessus", {74, 572}, {230, 612}},
    {"imgCubeDessus", {472, 148}, {790, 5}},      {"imgZoomActuelDessus", {74, 148}, {50, 5}},
    {"lbVueDeFace", {580, 152}, {390, 5}},        {"lbPositionFace", {545, 572}, {390, 612}},
    {"imgCubeFace", {942, 148}, {930, 5}},        {"imgZoomActuelFace", {544, 148}, {190, 5}},
};
// Below the 660 pixel height of lyPrincipal, so a label moved there is clipped out of sight while
// its visibility flag stays as it was.
constexpr int Y_HORS_VUE = 800;

QLabel* Leg(QWidget* p, const char* nom, const QString& texte, int points = 9, bool gras = false,
            const QColor& c = CouleursQuilmo::Texte)
{
    return TexteNomme(p, QString::fromLatin1(nom), texte, points, gras, c);
}

// A display field, not an input: read-only and out of the focus chain, so it does not take the
// keys that ActionFromKeyboard handles for the page.
QLineEdit* Champ(QWidget* p, const char* nom, int largeur)
{
    auto* e = EditNomme(p, QString::fromLatin1(nom));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setFixedWidth(largeur);
    e->setAlignment(Qt::AlignRight);
    return e;
}

// Writes the colour out in both cases, so a field that was red goes back to black when the flow is
// within bounds again.
void Gras(QLineEdit* e, bool rouge)
{
    QFont f = e->font();
    f.setBold(rouge);
    e->setFont(f);
    e->setStyleSheet(rouge ? QStringLiteral("color: #FF0000;") : QStringLiteral("color: #000000;"));
}

// Any button other than right or middle counts as the left one, the extra side buttons of a mouse
// included.
TBouton2D Bouton2D(Qt::MouseButton b)
{
    return b == Qt::RightButton ? TBouton2D::Droit : b == Qt::MiddleButton ? TBouton2D::Milieu : TBouton2D::Gauche;
}

// An axis track marker: a small handle dragged along its axis; the points go out in the page's
// frame (only their differences count).
class TMarqueur : public QWidget
{
public:
    // The handle is 40 pixels long along its axis and 14 across. PlaceMarqueurs centres it with
    // LONGUEUR_MARQUEUR, so the two lengths have to agree or the handle sits off its position.
    TMarqueur(QWidget* parent, const QString& nom, int tag, bool vertical) : QWidget(parent), FVertical(vertical)
    {
        setObjectName(nom);
        setProperty("Tag", tag);
        setFixedSize(vertical ? QSize(14, 40) : QSize(40, 14));
        setCursor(vertical ? Qt::SizeVerCursor : Qt::SizeHorCursor);
    }
    // Filled in by ConstruitDessin once the marker exists. The mouse handlers test them first,
    // because calling an empty std::function throws.
    std::function<void(QPointF)> Presse, Deplace;
    std::function<void()> Relache;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(CouleursQuilmo::Accent);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
        p.setPen(QPen(Qt::white, 1.5));
        const QPointF c = QRectF(rect()).center();
        if (FVertical)
            p.drawLine(c - QPointF(0, 12), c + QPointF(0, 12));
        else
            p.drawLine(c - QPointF(12, 0), c + QPointF(12, 0));
    }
    // The point is mapped to the parent because the handle itself moves during the drag: in its
    // own coordinates the pointer would seem to stand still or jump back after each move, and the
    // differences would be wrong.
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && Presse)
            Presse(mapToParent(e->position()));
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        // A move event carries no single button, so the held ones are tested. Qt keeps sending
        // moves to the pressed widget, so the drag goes on when the pointer leaves the small
        // handle.
        if ((e->buttons() & Qt::LeftButton) && Deplace)
            Deplace(mapToParent(e->position()));
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && Relache)
            Relache();
    }

private:
    bool FVertical;
};

} // namespace

// The order matters: PlaceNormal looks up widgets of both the band and the drawing by name,
// several without a null test, so both builders run first. The fixed 980 x 660 size is the frame
// in which the positions of this page are written.
TfrmSaisieTerminaux::TfrmSaisieTerminaux() : TPageBase(QStringLiteral("frmSaisieTerminaux"))
{
    frmSaisieTerminaux = this;
    auto* racine = new QVBoxLayout(lyParent());
    racine->setContentsMargins(5, 5, 5, 5);
    FlyPrincipal = new QWidget(lyParent());
    FlyPrincipal->setObjectName(QStringLiteral("lyPrincipal"));
    FlyPrincipal->setFixedSize(980, 660);
    racine->addWidget(FlyPrincipal, 0, Qt::AlignLeft | Qt::AlignTop);
    racine->addStretch(1);

    auto* bandeau = new QWidget(FlyPrincipal);
    bandeau->setObjectName(QStringLiteral("lySousMenu"));
    bandeau->setGeometry(0, 0, 980, 120);
    ConstruitBandeau(bandeau);
    ConstruitDessin(FlyPrincipal);
    PlaceNormal();
}

TfrmSaisieTerminaux::~TfrmSaisieTerminaux()
{
    // Compared first, so that destroying this page does not clear the pointer if another instance
    // has taken it over since.
    if (frmSaisieTerminaux == this)
        frmSaisieTerminaux = nullptr;
}

// Builds the band from left to right: add and listening buttons, target flows, placed flows, the
// changing middle part, then the 3D button. The object names are a contract with InitForm and the
// Affichage methods, which find the widgets through them; renaming one here means renaming it
// there.
void TfrmSaisieTerminaux::ConstruitBandeau(QWidget* b)
{
    auto* h = new QHBoxLayout(b);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(10);

    auto* colPose = new QVBoxLayout();
    colPose->setSpacing(4);
    auto* imgPose = new TImageBouton(b);
    imgPose->setObjectName(QStringLiteral("imgPose"));
    imgPose->SetImage(ImagePlacement(TImagePlacement::Pose, 45, QStringLiteral("+")));
    imgPose->setToolTip(QStringLiteral("Ajouter un terminal"));
    // Same picture and same action as imgPose; InitForm shows one of the two according to the
    // language.
    auto* imgPoseEn = new TImageBouton(b);
    imgPoseEn->setObjectName(QStringLiteral("imgPoseEn"));
    imgPoseEn->SetImage(ImagePlacement(TImagePlacement::Pose, 45, QStringLiteral("+")));
    imgPoseEn->setToolTip(QStringLiteral("Ajouter un terminal"));
    auto* imgOreille = new TImageBouton(b);
    imgOreille->setObjectName(QStringLiteral("imgOreille"));
    imgOreille->SetImage(ImagePlacement(TImagePlacement::Oreille, 40));
    imgOreille->setToolTip(QStringLiteral("Afficher la pression acoustique au point d'écoute"));
    for (TImageBouton* i : {imgPose, imgPoseEn}) {
        i->setFixedSize(50, 50);
        // The scene is built again once AfficheForm returns, so the views and the band reflect the
        // room as it is then. Without a router nothing is opened and nothing is redrawn.
        connect(i, &TImageBouton::clicked, this, [this] {
            if (!RouteurCourant)
                return;
            RouteurCourant->AfficheForm(9, false);
            InitScene2D();
        });
        colPose->addWidget(i);
    }
    imgOreille->setFixedSize(50, 45);
    connect(imgOreille, &TImageBouton::clicked, this, [this] { imgOreilleClick(); });
    colPose->addWidget(imgOreille);
    h->addLayout(colPose);

    // Target and placed flows, one column each.
    auto colonne = [&](const char* nomLayout, const char* titre, const char* const noms[3], const char* const legendes[3]) {
        auto* w = new QWidget(b);
        w->setObjectName(QString::fromLatin1(nomLayout));
        w->setFixedWidth(150);
        auto* g = new QGridLayout(w);
        g->setContentsMargins(0, 4, 0, 4);
        g->setVerticalSpacing(3);
        // Left empty here: InitForm writes the title together with the flow unit of the session,
        // which can differ from one display of the page to the next.
        auto* t = Leg(w, titre, QString(), 9, true, CouleursQuilmo::Accent);
        t->setWordWrap(true);
        g->addWidget(t, 0, 0, 1, 2);
        const char* textes[3] = {"Extraction", "Transfert", "Soufflage"};
        for (int i = 0; i < 3; ++i) {
            g->addWidget(Leg(w, legendes[i], QString::fromLatin1(textes[i])), i + 1, 0);
            g->addWidget(Champ(w, noms[i], 60), i + 1, 1);
        }
        h->addWidget(w);
    };
    const char* const defaut[3] = {"edDebitDefautExtr", "edDebitDefautTrans", "edDebitDefautSouf"};
    const char* const legDefaut[3] = {"lbDefautExtraction", "lbDefautTransfert", "lbDefautSoufflage"};
    colonne("Layout5", "lbDebitDefaut", defaut, legDefaut);
    const char* const pose[3] = {"edDebitPoseExtr", "edDebitPoseTrans", "edDebitPoseSouf"};
    const char* const legPose[3] = {"lbDebitExtraction", "lbDebitTransfert", "lbDebitSoufflage"};
    colonne("Layout11", "lbDebitPose", pose, legPose);

    // The middle: the selected terminal, the octave table or the way to the terminal list.
    auto* milieu = new QWidget(b);
    milieu->setObjectName(QStringLiteral("Layout1"));
    milieu->setFixedWidth(470);
    // The three panels below share cell (0, 0) and so lie on top of one another.
    // AffichageMenuActionsUnite decides which one is shown; a new panel has to be hidden there
    // too, or it would cover the others.
    auto* pile = new QGridLayout(milieu);
    pile->setContentsMargins(0, 0, 0, 0);
    h->addWidget(milieu);

    auto* actions = new QWidget(milieu);
    actions->setObjectName(QStringLiteral("lyMenuActions"));
    pile->addWidget(actions, 0, 0);
    auto* ga = new QGridLayout(actions);
    ga->setContentsMargins(0, 2, 0, 2);
    ga->setVerticalSpacing(2);
    auto* edNom = Champ(actions, "edNomUnite", 300);
    edNom->setAlignment(Qt::AlignLeft);
    edNom->setStyleSheet(QStringLiteral("font-weight: bold; border: none; background: transparent;"));
    ga->addWidget(edNom, 0, 0, 1, 3);
    ga->addWidget(Leg(actions, "lbDimensions", QStringLiteral("Dimensions"), 9, true), 1, 0, 1, 3);
    auto taille = [&](const char* ly, const char* lb, const char* texte, const char* ed, int col, int largeur = 97) {
        // Caption and field get a common container so that a size can be hidden whole through its
        // ly name when the terminal's shape has no use for it. The caption goes through fromUtf8
        // because of the accent in "Diamètre".
        auto* w = new QWidget(actions);
        w->setObjectName(QString::fromLatin1(ly));
        w->setFixedWidth(largeur);
        auto* v = new QVBoxLayout(w);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(0);
        v->addWidget(Leg(w, lb, QString::fromUtf8(texte), 8));
        v->addWidget(Champ(w, ed, 90));
        ga->addWidget(w, 2, col);
    };
    taille("lyL", "lbL", "Longueur", "edLongueur", 0);
    taille("lyH", "lbH", "Hauteur", "edHauteur", 1);
    // Its caption is also a slot diffuser's number of slots, longer in some languages.
    taille("lyD", "lbD", "Diamètre", "edDiametre", 2, 104);
    ga->addWidget(Leg(actions, "lbDebit", QString()), 3, 0, 1, 3);
    ga->addWidget(Leg(actions, "lbPose", QString()), 4, 0, 1, 3);
    auto* imgs = new QGridLayout();
    imgs->setSpacing(4);
    // Index 0 is a filler that lets the index equal the action number, 1 to 6, in this table, in
    // kHints and in FActions. An empty hint means no tooltip.
    const TImagePlacement kImages[7] = {TImagePlacement::Pose,     TImagePlacement::Supprimer,
                                        TImagePlacement::Dupliquer, TImagePlacement::RotationH,
                                        TImagePlacement::RotationV, TImagePlacement::InverseLH,
                                        TImagePlacement::Options};
    const char* kHints[7] = {"", "Supprimer l'unité sélectionnée", "Dupliquer l'unité sélectionnée", "", "",
                             "Inverser L et H de l'unité sélectionnée", "Gérer les options de l'unité sélectionnée"};
    for (int t = 1; t <= 6; ++t) {
        auto* img = new TImageBouton(actions);
        img->setObjectName(QStringLiteral("imgActionUnite0%1").arg(t));
        img->SetImage(ImagePlacement(kImages[t], 30));
        img->SetOpaciteRepos(0.6);
        img->setFixedSize(40, 33);
        if (*kHints[t])
            img->setToolTip(QString::fromUtf8(kHints[t]));
        // The action number is read from "Tag" at the click, not captured. InitForm sets that
        // property; before then it reads as 0, which ActionsUniteClick refuses.
        connect(img, &TImageBouton::clicked, this, [this, img] { ActionsUniteClick(img->property("Tag").toInt()); });
        FActions[t] = img;
        // Two rows of three: action 5, for instance, goes to row (5 - 1) / 3 = 1, column (5 - 1) %
        // 3 = 1.
        imgs->addWidget(img, (t - 1) / 3, (t - 1) % 3);
    }
    ga->addLayout(imgs, 0, 3, 5, 1, Qt::AlignTop);

    auto* oreille = new QWidget(milieu);
    oreille->setObjectName(QStringLiteral("lyOreille"));
    pile->addWidget(oreille, 0, 0);
    auto* go = new QGridLayout(oreille);
    go->setContentsMargins(0, 2, 0, 2);
    go->setHorizontalSpacing(6);
    go->setVerticalSpacing(2);
    go->addWidget(Leg(oreille, "lbTitrePressionAcoustique", QStringLiteral("Pression acoustique au point d'écoute (Lp)"),
                      9, true),
                  0, 0, 1, 10);
    go->addWidget(Leg(oreille, "lbFrequence", QStringLiteral("f [Hz]"), 8, true), 1, 0);
    go->addWidget(Leg(oreille, "lbUniteDb", QStringLiteral("dB"), 8, true), 3, 0);
    go->addWidget(Leg(oreille, "lbUniteDbA", QStringLiteral("dB(A)"), 8, true), 4, 0);
    // Eight octave columns, then i = 8 for the global one. Row 1 holds the headings, row 3 the dB
    // and row 4 the dB(A); row 2 is left for the separator. Column 0 holds the captions, hence the
    // i + 1.
    for (int i = 0; i < 9; ++i) {
        const QString suffixe = i < 8 ? QString::number(BANDES[i]) : QStringLiteral("Global");
        auto* tete = TexteNomme(oreille, QStringLiteral("lbF%1").arg(suffixe), i < 8 ? suffixe : QStringLiteral("Global"),
                                8, true, CouleursQuilmo::Texte);
        go->addWidget(tete, 1, i + 1, Qt::AlignRight);
        go->addWidget(TexteNomme(oreille, QStringLiteral("lbDb%1").arg(suffixe), QString(), 8, false, Qt::black), 3,
                      i + 1, Qt::AlignRight);
        go->addWidget(TexteNomme(oreille, QStringLiteral("lb%1").arg(suffixe), QString(), 8, false, Qt::black), 4,
                      i + 1, Qt::AlignRight);
    }
    auto* sep = new QFrame(oreille);
    sep->setObjectName(QStringLiteral("lnOreille"));
    sep->setFrameShape(QFrame::HLine);
    sep->setStyleSheet(QStringLiteral("color: #C0C0C0;"));
    go->addWidget(sep, 2, 0, 1, 10);

    auto* options = new QWidget(milieu);
    options->setObjectName(QStringLiteral("lyOptionsDesTerminaux"));
    pile->addWidget(options, 0, 0);
    auto* vo = new QVBoxLayout(options);
    auto* bt = new QPushButton(options);
    bt->setObjectName(QStringLiteral("btOptionsDesTerminaux"));
    bt->setFixedSize(350, 70);
    bt->setCursor(Qt::PointingHandCursor);
    bt->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 4px;"
                                     " text-align: left; padding-left: 12px; }")
                          .arg(CouleursQuilmo::Accent.name()));
    auto* vb = new QVBoxLayout(bt);
    vb->addWidget(TexteNomme(bt, QStringLiteral("lbOptionsDesTerminaux"), QStringLiteral("Liste des terminaux"), 11, true,
                             Qt::white));
    auto* det = TexteNomme(bt, QStringLiteral("lbOptionsDesTerminauxDetail"),
                           QStringLiteral("Permet de sélectionner plusieurs unités afin de modifier leurs dimensions ou "
                                          "leur débit, par exemple"),
                           8, false, Qt::white);
    det->setWordWrap(true);
    vb->addWidget(det);
    // The labels cover most of the button, so they let the mouse through: clicks and hovering
    // reach the button beneath them.
    for (QLabel* l : {det, bt->findChild<QLabel*>(QStringLiteral("lbOptionsDesTerminaux"))})
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(bt, &QPushButton::clicked, this, [] {
        if (!RouteurCourant)
            return;
        RouteurCourant->AfficheForm(14, false);
        if (LocalCourant)
            RouteurCourant->UpdateProjetDansTree(LocalCourant, 4);
    });
    vo->addWidget(bt, 0, Qt::AlignCenter);

    h->addStretch(1);
    auto* col3d = new QVBoxLayout();
    col3d->setSpacing(0);
    auto* img2d3d = new TImageBouton(b);
    img2d3d->setObjectName(QStringLiteral("img2d3d"));
    img2d3d->SetPictogramme(TPictogramme::Cad, 80, CouleursQuilmo::Accent);
    img2d3d->setFixedSize(95, 90);
    img2d3d->setToolTip(QStringLiteral("Vue 3D"));
    connect(img2d3d, &TImageBouton::clicked, this, [] {
        if (RouteurCourant)
            RouteurCourant->AfficheForm(10, false);
    });
    col3d->addWidget(img2d3d, 0, Qt::AlignHCenter);
    auto* text6 = Leg(b, "Text6", QStringLiteral("Afficher les jets d'air"), 8);
    text6->setAlignment(Qt::AlignHCenter);
    col3d->addWidget(text6);
    h->addLayout(col3d);
}

// Creates the two views with their frames, the four markers, then titles, zoom buttons, arrows and
// letters. Except for what sits in a frame or in lyPositionUnite, these are children of
// lyPrincipal, so their positions are in its coordinates. PlaceNormal gives the frames, titles and
// zoom buttons their place afterwards.
void TfrmSaisieTerminaux::ConstruitDessin(QWidget* p)
{
    auto* dessin = new QWidget(p);
    dessin->setObjectName(QStringLiteral("lyDessin"));
    dessin->setGeometry(0, 125, 980, 535);
    dessin->lower();

    FlySceneQuilmo = new QWidget(p);
    FlySceneQuilmo->setObjectName(QStringLiteral("lySceneQuilmo"));
    auto cadre = [&](const char* nomRect, const char* nomVue, int vue, TVueScene2D*& pVue) {
        auto* r = new QFrame(FlySceneQuilmo);
        r->setObjectName(QString::fromLatin1(nomRect));
        pVue = new TVueScene2D(QString::fromLatin1(nomVue), vue, r);
        // The widget draws the view object held by FPlacement, so what the placement changes there
        // appears at the next Peindre without being copied over.
        pVue->SetSource(FPlacement.Vue(vue));
        pVue->SetTailleCadre(TAILLE_NORMALE);
        // Captured by value in the slots below, so one set of handlers serves both views and still
        // knows which one sent the event.
        TVueScene2D* v = pVue;
        connect(v, &TVueScene2D::Presse, this,
                [this, v](QPointF pt, Qt::MouseButton b, Qt::KeyboardModifiers) { PressionVue(v, pt, b); });
        connect(v, &TVueScene2D::Deplace, this, [this, v](QPointF pt, Qt::MouseButtons) { DeplacementVue(v, pt); });
        connect(v, &TVueScene2D::Relache, this,
                [this, v](QPointF pt, Qt::MouseButton b) { RelachementVue(v, pt, b); });
        connect(v, &TVueScene2D::Quitte, this, [this, v] { SortieVue(v); });
        connect(v, &TVueScene2D::DoubleClic, this, [this, v](QPointF pt) { DoubleClicVue(v, pt); });
        return r;
    };
    FrectDessus = cadre("rectDessus", "lyDessus", VUE_DESSUS, FVueDessus);
    FrectFace = cadre("rectFace", "lyFace", VUE_FACE, FVueFace);

    // Markers beside the views: Tag 1 and 2 the top view, 3 and 4 the front view.
    const char* kMarqueurs[5] = {"", "ImgTrackVDessus", "ImgTrackHDessus", "ImgTrackVFace", "ImgTrackHFace"};
    for (int tag = 1; tag <= 4; ++tag) {
        // Odd tags are vertical handles, even ones horizontal. They are children of lyPrincipal
        // rather than of a frame, because they stand outside the frames and would be clipped
        // there.
        auto* m = new TMarqueur(p, QString::fromLatin1(kMarqueurs[tag]), tag, tag % 2 == 1);
        // Guides are allowed again before the placement is asked, so that the repaint of this very
        // press can already show them.
        m->Presse = [this, tag](QPointF pt) {
            FGuidesMasques = false;
            if (FPlacement.TrackMouseDown(tag, pt))
                Repeint();
        };
        m->Deplace = [this](QPointF pt) {
            if (FPlacement.TrackUniteMouseMove(pt)) {
                Repeint();
                AffichageMenuActionsUnite();
            }
        };
        // The track is closed whatever the last move gave, and the repaint is unconditional, so
        // nothing of the drag stays on screen.
        m->Relache = [this] {
            FPlacement.TrackMouseUp();
            Repeint();
            AffichageMenuActionsUnite();
        };
        m->hide();
        FMarqueurs[tag] = m;
    }

    // Titles, position labels, zoom switches and cubes carry their view in "Tag".
    auto vueDe = [](const char* nom) { return QByteArray(nom).contains("Dessus") ? VUE_DESSUS : VUE_FACE; };
    // The view comes from the name: one containing "Dessus" gets VUE_DESSUS, any other VUE_FACE. A
    // name added to these lists must follow that pattern, since the clicks trust the resulting
    // "Tag".
    for (const char* nom : {"lbVueDeDessus", "lbVueDeFace", "lbPositionDessus", "lbPositionFace"}) {
        const bool titre = QByteArray(nom).startsWith("lbVue");
        auto* l = new TTexteCliquable(p);
        l->setObjectName(QString::fromLatin1(nom));
        l->setText(titre ? (vueDe(nom) == VUE_DESSUS ? QStringLiteral("VUE DE DESSUS") : QStringLiteral("VUE DE FACE"))
                         : QStringLiteral("pos"));
        l->setStyleSheet(titre ? QStringLiteral("color: %1; font-weight: bold; font-size: 11pt;").arg(CouleursQuilmo::Texte.name())
                               : QStringLiteral("color: %1;").arg(CouleursQuilmo::Secondaire.name()));
        l->setCursor(Qt::PointingHandCursor);
        l->setProperty("Tag", vueDe(nom));
        l->setMinimumWidth(titre ? 200 : 380);
        connect(l, &TTexteCliquable::clicked, this, [this, l] { ModeZoomClick(l->property("Tag").toInt()); });
    }
    for (const char* nom : {"imgCubeDessus", "imgCubeFace"}) {
        auto* i = new TImageBouton(p);
        i->setObjectName(QString::fromLatin1(nom));
        i->SetImage(ImagePlacement(TImagePlacement::Cube, 28));
        i->setFixedSize(30, 30);
        i->setProperty("Tag", vueDe(nom));
        // The cube goes through ModeZoomOutClick and so can only zoom out, whereas the title and
        // the zoom button switch both ways.
        connect(i, &TImageBouton::clicked, this, [this, i] { ModeZoomOutClick(i->property("Tag").toInt()); });
    }
    for (const char* nom : {"imgZoomActuelDessus", "imgZoomActuelFace"}) {
        auto* i = new TImageBouton(p);
        i->setObjectName(QString::fromLatin1(nom));
        i->setFixedSize(30, 30);
        i->setProperty("Tag", vueDe(nom));
        connect(i, &TImageBouton::clicked, this, [this, i] { ZoomClick(i->property("Tag").toInt()); });
    }
    for (auto [nom, img, hint] : {std::tuple{"imgZoomPlus", TImagePlacement::ZoomPlus, "Zoom +"},
                                  std::tuple{"imgZoomMoins", TImagePlacement::ZoomMoins, "Zoom -"}}) {
        auto* i = new TImageBouton(p);
        i->setObjectName(QString::fromLatin1(nom));
        i->SetImage(ImagePlacement(img, 28));
        i->setToolTip(QString::fromLatin1(hint));
        i->hide();
    }

    // Axes beside the views: which way the distances from the origin corner grow.
    struct Axe
    {
        const char* nom;
        TImagePlacement img;
        QPoint pos;
    };
    // Opposite arrows share one place, and AfficheAxesOrigine shows one of each pair. Offsets are
    // from the corner of the drawing area at (74, 185): y = 185 + 356 is 6 pixels under a frame
    // 350 high, and x = 74 + 440 falls 10 pixels right of the top frame, which is 430 wide.
    const Axe kAxes[] = {
        {"imgX", TImagePlacement::FlecheDroite, {74 + 180, 185 + 356}},
        {"imgXInverse", TImagePlacement::FlecheGauche, {74 + 180, 185 + 356}},
        {"imgX2", TImagePlacement::FlecheDroite, {74 + 650, 185 + 356}},
        {"imgXInverse2", TImagePlacement::FlecheGauche, {74 + 650, 185 + 356}},
        {"imgY", TImagePlacement::FlecheHaut, {48, 185 + 150}},
        {"imgYInverse", TImagePlacement::FlecheBas, {48, 185 + 150}},
        {"imgZ", TImagePlacement::FlecheHaut, {74 + 440, 185 + 150}},
        {"imgZInverse", TImagePlacement::FlecheBas, {74 + 440, 185 + 150}},
    };
    for (const Axe& a : kAxes) {
        auto* l = new QLabel(p);
        l->setObjectName(QString::fromLatin1(a.nom));
        l->setPixmap(ImagePlacement(a.img, 22));
        l->setGeometry(QRect(a.pos, QSize(22, 22)));
    }
    struct Lettre
    {
        const char* nom;
        const char* texte;
        QPoint pos;
    };
    const Lettre kLettres[] = {{"Label3", "X", {74 + 206, 185 + 358}},
                               {"Label4", "X", {74 + 676, 185 + 358}},
                               {"Label5", "Z", {74 + 442, 185 + 128}},
                               {"Label6", "Y", {50, 185 + 128}}};
    for (const Lettre& t : kLettres) {
        auto* l = Leg(p, t.nom, QString::fromLatin1(t.texte), 9, true);
        l->setGeometry(QRect(t.pos, QSize(20, 20)));
    }
    for (const char* nom : {"Line1", "Line2", "Line3", "Line4"}) {
        auto* l = new QFrame(p);
        l->setObjectName(QString::fromLatin1(nom));
        l->setStyleSheet(QStringLiteral("background: #C0C0C0;"));
    }
    p->findChild<QFrame*>(QStringLiteral("Line1"))->setGeometry(74, 185 + 380, 430, 1);
    p->findChild<QFrame*>(QStringLiteral("Line2"))->setGeometry(544, 185 + 380, 430, 1);
    p->findChild<QFrame*>(QStringLiteral("Line3"))->setGeometry(74 + 450, 185, 1, 350);
    p->findChild<QFrame*>(QStringLiteral("Line4"))->setGeometry(70, 185, 1, 350);

    // The three labels have the same stretch factor, so the line divides its width evenly between
    // them. The distance caption is right-aligned to meet its value in the middle.
    auto* pos = new QWidget(p);
    pos->setObjectName(QStringLiteral("lyPositionUnite"));
    pos->setGeometry(115, 600, 790, 40);
    auto* hp = new QHBoxLayout(pos);
    hp->setContentsMargins(0, 0, 0, 0);
    auto* lbDistanceUnite = Leg(pos, "lbDistanceUnite", QString(), 9, false, CouleursQuilmo::Secondaire);
    lbDistanceUnite->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    hp->addWidget(lbDistanceUnite, 1);
    hp->addWidget(Leg(pos, "lbDistance", QString()), 1);
    auto* proche = Leg(pos, "lbUniteLaPlusProche", QString(), 11, false, CouleursQuilmo::Secondaire);
    proche->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    hp->addWidget(proche, 1);

    auto* niveau = Leg(p, "lbNiveauGlobalLocal", QString(), 14, true, Qt::black);
    niveau->setGeometry(780, 125, 190, 24);
    niveau->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* vr = Leg(p, "lbVr", QString());
    vr->setGeometry(74, 125, 300, 20);
    vr->hide();
}

// Gives null for any tag that is neither view; ZoomAvant relies on this to ignore such a request.
TVueScene2D* TfrmSaisieTerminaux::VueDeTag(int pVue) const
{
    return pVue == VUE_DESSUS ? FVueDessus : pVue == VUE_FACE ? FVueFace : nullptr;
}

// Puts both views back side by side at normal size. It leaves ZoomActif to the caller and does not
// rebuild the scene: InitForm and ZoomArriere call InitScene2D afterwards, because the scale has
// changed.
void TfrmSaisieTerminaux::PlaceNormal()
{
    // Cleared before anything else because AfficheAxesOrigine, called below, shows no arrow while
    // a view counts as zoomed.
    FVueZoomee = 0;
    // The scene widget clips its children: at 900 wide it leaves room for a front frame starting
    // at 470 at most (900 - 430).
    FlySceneQuilmo->setGeometry(QRect(ORIGINE_SCENE, QSize(900, 350)));
    FrectDessus->setGeometry(QRect(QPoint(X_VUES.x(), 0), TAILLE_NORMALE));
    FrectFace->setGeometry(QRect(QPoint(X_VUES.y(), 0), TAILLE_NORMALE));
    FrectDessus->show();
    FrectFace->show();
    FVueDessus->SetTailleCadre(TAILLE_NORMALE);
    FVueFace->SetTailleCadre(TAILLE_NORMALE);
    // Kept in step with the widgets' size set just above. With the two different, mouse points and
    // drawing would not be on the same scale.
    FPlacement.Vue(VUE_DESSUS)->Taille = TAILLE_NORMALE;
    FPlacement.Vue(VUE_FACE)->Taille = TAILLE_NORMALE;
    for (const PlaceVue& pl : kPlaces)
        if (auto* w = FlyPrincipal->findChild<QWidget*>(QString::fromLatin1(pl.nom))) {
            w->move(pl.normal);
            w->show();
            w->raise();
        }
    for (const char* nom : {"Label3", "Label4", "Label5", "Label6", "Line1", "Line2", "Line3", "Line4", "imgX2",
                            "lbNiveauGlobalLocal", "Layout1"})
        if (auto* w = FlyPrincipal->findChild<QWidget*>(QString::fromLatin1(nom)))
            w->show();
    for (const char* nom : {"imgZoomActuelDessus", "imgZoomActuelFace"})
        FlyPrincipal->findChild<TImageBouton*>(QString::fromLatin1(nom))
            ->SetImage(ImagePlacement(TImagePlacement::ZoomPlus, 28));
    // Has to follow the loops above, which show imgX2 whatever the origin is; this call hides all
    // eight arrows and brings back the right ones.
    AfficheAxesOrigine();
    // isVisibleTo rather than isVisible: the page itself may not be on screen yet, and isVisible
    // would then be false even with a terminal selected. The loop over kPlaces has shown both
    // position labels, so they are hidden again here when nothing is selected.
    const bool selection = FlyPrincipal->findChild<QWidget*>(QStringLiteral("lyMenuActions"))->isVisibleTo(FlyPrincipal);
    for (const char* nom : {"lbPositionDessus", "lbPositionFace"})
        FlyPrincipal->findChild<QWidget*>(QString::fromLatin1(nom))->setVisible(selection);
}

// Hides the eight arrows, then shows four: two for X, one for Y, one for Z. None stays without a
// room or while a view is zoomed.
void TfrmSaisieTerminaux::AfficheAxesOrigine()
{
    for (const char* nom : {"imgX", "imgX2", "imgY", "imgZ", "imgXInverse", "imgXInverse2", "imgYInverse", "imgZInverse"})
        FlyPrincipal->findChild<QWidget*>(QString::fromLatin1(nom))->hide();
    if (!LocalCourant || FVueZoomee)
        return;
    const TPoint3DQuilmo& o = LocalCourant->Origine();
    auto montre = [this](const char* nom) { FlyPrincipal->findChild<QWidget*>(QString::fromLatin1(nom))->show(); };
    // Zero counts as positive. With an origin at X = 0 or 2 the left arrows show, with X = -2 the
    // right ones; both views share the X axis, hence the pairs.
    if (o.X >= 0) {
        montre("imgXInverse");
        montre("imgXInverse2");
    } else {
        montre("imgX");
        montre("imgX2");
    }
    montre(o.Y >= 0 ? "imgYInverse" : "imgY");
    montre(o.Z >= 0 ? "imgZInverse" : "imgZ");
}

// Brings the page back to a known state at each display: captions in the current units, no zoom,
// no animation, no guides, no forbidden zone selected. The scene is built last, since it depends
// on the sizes restored by PlaceNormal.
void TfrmSaisieTerminaux::InitForm()
{
    const int langue = SystemeCourant ? SystemeCourant->CurrentLanguage() : 1;
    // Without a current system the language counts as 1. Languages 1, 7 and 8 get imgPose, the
    // others imgPoseEn.
    const bool francais = langue == 1 || langue == 7 || langue == 8;
    FlyPrincipal->findChild<QWidget*>(QStringLiteral("imgPose"))->setVisible(francais);
    FlyPrincipal->findChild<QWidget*>(QStringLiteral("imgPoseEn"))->setVisible(!francais);

    const int uDebit = SessionCourante ? SessionCourante->UniteDebit() : UNITE_DEBIT_NATIVE;
    const int uPetite = SessionCourante ? SessionCourante->UnitePetiteLongueur() : 1;
    auto legende = [this](const char* nom, const QString& texte) {
        FlyPrincipal->findChild<QLabel*>(QString::fromLatin1(nom))->setText(texte);
    };
    legende("lbDebitPose", Format(QStringLiteral("%s (%s)"), {MessagesTraduits::lb_DebitPose, LibelleDebit(uDebit)}));
    legende("lbDebitDefaut", Format(QStringLiteral("%s (%s)"), {MessagesTraduits::lb_DebitDefaut, LibelleDebit(uDebit)}));
    legende("lbDimensions",
            Format(QStringLiteral("%s (%s)"), {MessagesTraduits::lb_Dimensions, LibellePetiteLongueur(uPetite)}));

    ZoomActif = false;
    // Stopping an animation midway does not emit finished, so the closing step of a zoom is not
    // run. PlaceNormal below does the landing in its stead, and the opacities are set by hand
    // because a cut fade leaves a view half transparent.
    if (FAnimZoom)
        FAnimZoom->stop();
    if (FAnimFondu)
        FAnimFondu->stop();
    FVueDessus->SetOpacite(1.0);
    FVueFace->SetOpacite(1.0);
    PlaceNormal();
    // A double click's release went to the options page: it must not undo the next drag.
    FPlacement.EffaceGardeDoubleClic();
    FPlacement.CacheCadres();
    // Guides left from an earlier drag stay off until the next press in a view or on a marker, or
    // the next key.
    FGuidesMasques = true;
    FlyPrincipal->findChild<QLabel*>(QStringLiteral("lbUniteLaPlusProche"))->clear();
    // Pointer and number are cleared together, so that no forbidden zone stays selected while
    // terminals are being edited.
    InterditCourant = nullptr;
    NumInterditSelectionne = -1;
    // Gives the buttons the action numbers their click slots read. Index 0 of FActions is not
    // used.
    for (int t = 1; t <= 6; ++t)
        FActions[t]->setProperty("Tag", t);
    // Turning is done from the terminal's own settings; these two stay out of the page.
    FActions[3]->hide();
    FActions[4]->hide();
    InitScene2D();
}

// Full rebuild, for when the room, a terminal or the view size has changed. Repeint comes after
// the placement has its new scene, and the band after that, as it reads Scene2DCourante for the
// position texts.
void TfrmSaisieTerminaux::InitScene2D()
{
    FPlacement.InitScene2D();
    Repeint();
    AffichageMenuActionsUnite();
    AffichageInformationLocal();
}

// Lighter than InitScene2D when a scene already exists: it is redrawn, not rebuilt. Without one,
// it is built first.
void TfrmSaisieTerminaux::DrawScene2D()
{
    if (!Scene2DCourante)
        FPlacement.InitScene2D();
    else
        FPlacement.DrawScene2D();
    Repeint();
    AffichageMenuActionsUnite();
    AffichageInformationLocal();
}

// Redraws both views from the placement's state, then moves the markers and rewrites the labels
// that depend on it. It computes no placement itself, so it can be called after any change.
void TfrmSaisieTerminaux::Repeint()
{
    const TGuides2D& g = FPlacement.Guides();
    for (TVueScene2D* v : {FVueDessus, FVueFace}) {
        v->Peindre();
        // Guides appear in the single view the placement names in g.Vue, and not at all while
        // FGuidesMasques holds.
        const bool guides = g.Visible && !FGuidesMasques && g.Vue == v->Vue().Tag;
        v->SetGuides(guides, g.YHorizontale, g.XVerticale, g.HorizontaleAlignee, g.VerticaleAlignee);
    }
    PlaceMarqueurs();
    auto* proche = FlyPrincipal->findChild<QLabel*>(QStringLiteral("lbUniteLaPlusProche"));
    // The replacement is made on a copy, so the placement's own text keeps its carriage returns;
    // the label needs line feeds to break the line.
    proche->setText(QString(FPlacement.UniteLaPlusProche()).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    const TLibellesSelection2D& l = FPlacement.LibellesSelection();
    FlyPrincipal->findChild<QLabel*>(QStringLiteral("lbPositionDessus"))->setText(l.PositionDessus);
    FlyPrincipal->findChild<QLabel*>(QStringLiteral("lbPositionFace"))->setText(l.PositionFace);
}

// Sets the handles beside their frames, at the positions the placement gives in frame coordinates.
// They are moved even when hidden, so they are in the right place once shown.
void TfrmSaisieTerminaux::PlaceMarqueurs()
{
    for (auto [vue, cadre] : {std::pair{VUE_DESSUS, FrectDessus}, std::pair{VUE_FACE, FrectFace}}) {
        const TMarqueurs2D& m = FPlacement.Marqueurs(vue);
        // A zoomed view has no room for its markers, and their scale is the normal view's: hidden.
        const bool visible = m.Visible && !ZoomActif && cadre->isVisibleTo(FlyPrincipal) &&
                             (UniteCourante || NumUniteSelectionnee >= 0);
        QWidget* vertical = FMarqueurs[vue == VUE_DESSUS ? 1 : 3];
        QWidget* horizontal = FMarqueurs[vue == VUE_DESSUS ? 2 : 4];
        // The markers belong to lyPrincipal, not to the frame, so the frame's corner is first
        // converted to that parent's coordinates.
        const QPoint o = cadre->mapTo(FlyPrincipal, QPoint(0, 0));
        // The vertical handle is 14 wide and starts 21 left of the frame, which leaves a 7 pixel
        // gap. Taking half of LONGUEUR_MARQUEUR away puts its middle, not its top, on YVertical.
        vertical->move(o.x() - 21, qRound(o.y() + m.YVertical - LONGUEUR_MARQUEUR / 2));
        horizontal->move(qRound(o.x() + m.XHorizontal - LONGUEUR_MARQUEUR / 2), o.y() + cadre->height() + 16);
        for (QWidget* w : {vertical, horizontal}) {
            w->setVisible(visible);
            w->raise();
        }
    }
}

// Hides the guides at once without redrawing the scene. The flag keeps the following Repeint calls
// from bringing them back, until a press or a key clears it.
void TfrmSaisieTerminaux::CacheGuidesAlignement()
{
    FGuidesMasques = true;
    for (TVueScene2D* v : {FVueDessus, FVueFace})
        v->SetGuides(false, 0, 0, false, false);
}

// The pointer wins; the number serves when the selection is known by number alone. Gives null
// without a room or with a number below 0. The terminal returned still belongs to the room.
TUnite* TfrmSaisieTerminaux::UniteMontree() const
{
    if (UniteCourante)
        return UniteCourante;
    return LocalCourant && NumUniteSelectionnee >= 0 ? LocalCourant->GetUniteWithNumUnite(NumUniteSelectionnee)
                                                     : nullptr;
}

// Refreshes the band from the selection: everything optional is hidden first, then the one middle
// panel that applies is filled and shown. It also sets the target of the action buttons, so it
// must run after any change of selection.
void TfrmSaisieTerminaux::AffichageMenuActionsUnite()
{
    auto* menu = FlyPrincipal->findChild<QWidget*>(QStringLiteral("lyMenuActions"));
    auto* oreille = FlyPrincipal->findChild<QWidget*>(QStringLiteral("lyOreille"));
    auto* options = FlyPrincipal->findChild<QWidget*>(QStringLiteral("lyOptionsDesTerminaux"));
    // Cleared before the early return further down, so the buttons have no target unless a
    // terminal is really shown in the band.
    FUniteActions = nullptr;
    oreille->hide();
    options->hide();
    const bool selection = UniteCourante || NumUniteSelectionnee >= 0;
    menu->setVisible(selection);
    // In normal view both position labels follow the selection. With a view zoomed, only that
    // view's label may appear, as the other one belongs to a hidden frame.
    for (const char* nom : {"lbPositionDessus", "lbPositionFace"})
        FlyPrincipal->findChild<QWidget*>(QString::fromLatin1(nom))->setVisible(selection && (!FVueZoomee || QByteArray(nom).contains(FVueZoomee == VUE_DESSUS ? "Dessus" : "Face")));
    // This line sits between y = 600 and 640, where a zoomed frame 640 high would lie over it.
    FlyPrincipal->findChild<QWidget*>(QStringLiteral("lyPositionUnite"))->setVisible(!ZoomActif);
    auto* lbDistanceUnite = FlyPrincipal->findChild<QLabel*>(QStringLiteral("lbDistanceUnite"));
    auto* lbDistance = FlyPrincipal->findChild<QLabel*>(QStringLiteral("lbDistance"));
    lbDistanceUnite->setText(Format(QStringLiteral("%s :"), {MessagesTraduits::lb_distancedelunite}));
    lbDistanceUnite->hide();
    lbDistance->hide();

    TUnite* u = selection ? UniteMontree() : nullptr;
    // Fetched once for the global level and the octave table, so both show figures from the same
    // state of the room. Without a room an empty spectrum stands in.
    const TBaseSpectreOctave spectre =
        LocalCourant ? LocalCourant->NiveauAcoustiqueAuPointDEcoute_dB() : TBaseSpectreOctave{};
    const TNiveauBandeau niveau = TBandeauPlacement::Niveau(LocalCourant, spectre);
    auto* lbNiveau = FlyPrincipal->findChild<QLabel*>(QStringLiteral("lbNiveauGlobalLocal"));
    lbNiveau->setText(niveau.Texte);
    lbNiveau->setStyleSheet(QStringLiteral("color: %1;").arg(niveau.Rouge ? QStringLiteral("#FF0000") : QStringLiteral("#000000")));
    FlyPrincipal->findChild<QLabel*>(QStringLiteral("lbVr"))->clear();

    if (Scene2DCourante && selection) {
        FlyPrincipal->findChild<QLabel*>(QStringLiteral("lbPositionDessus"))
            ->setText(Scene2DCourante->LibellesSelection.PositionDessus);
        FlyPrincipal->findChild<QLabel*>(QStringLiteral("lbPositionFace"))
            ->setText(Scene2DCourante->LibellesSelection.PositionFace);
    }

    // One decision for the three panels, made from the room, the listening switch and the terminal
    // shown. For the terminal case the menu is already visible, from the selection test above.
    const TMilieuBandeau milieu = TBandeauPlacement::Milieu(LocalCourant, AfficherOreille, u);
    if (milieu == TMilieuBandeau::Oreille && LocalCourant) {
        const int uL = SessionCourante ? SessionCourante->UniteLongueur() : 1;
        // The same caption and value serve for the listening point here; the text set above is
        // overwritten and the pair, hidden until now, is shown.
        lbDistanceUnite->setText(Format(QStringLiteral("%s (%s) :"),
                                        {MessagesTraduits::lb_positiondupointdecoute, LibelleLongueur(uL)}));
        lbDistanceUnite->show();
        lbDistance->setText(TBandeauPlacement::PositionOreille(*LocalCourant));
        lbDistance->show();
        menu->hide();
        oreille->show();
        const TOctavesBandeau o = TBandeauPlacement::Octaves(LocalCourant, spectre);
        for (int i = 0; i < 8; ++i) {
            oreille->findChild<QLabel*>(QStringLiteral("lbDb%1").arg(BANDES[i]))->setText(o.Db[i]);
            oreille->findChild<QLabel*>(QStringLiteral("lb%1").arg(BANDES[i]))->setText(o.DbA[i]);
        }
        oreille->findChild<QLabel*>(QStringLiteral("lbDbGlobal"))->clear();
        auto* global = oreille->findChild<QLabel*>(QStringLiteral("lbGlobal"));
        global->setText(o.Global);
        global->setStyleSheet(QStringLiteral("color: %1;").arg(niveau.Rouge ? QStringLiteral("#FF0000") : QStringLiteral("#000000")));
        // When no levels are available only the title remains, and it carries the explanation
        // given in o.Titre. The separator is a plain QFrame, not a QLabel, so this loop misses it
        // and it is handled separately.
        for (QLabel* l : oreille->findChildren<QLabel*>())
            if (l->objectName() != QStringLiteral("lbTitrePressionAcoustique"))
                l->setVisible(o.Disponible);
        oreille->findChild<QWidget*>(QStringLiteral("lnOreille"))->setVisible(o.Disponible);
        auto* titre = oreille->findChild<QLabel*>(QStringLiteral("lbTitrePressionAcoustique"));
        titre->setText(o.Titre);
        QFont f = titre->font();
        f.setItalic(o.TitreItalique);
        titre->setFont(f);
    } else if (milieu == TMilieuBandeau::ListeTerminaux) {
        options->show();
    }
    if (milieu != TMilieuBandeau::Unite || !u)
        return;

    const TUniteBandeau d = TBandeauPlacement::Unite(*u, BaseTechCourante);
    auto* edNom = FlyPrincipal->findChild<QLineEdit*>(QStringLiteral("edNomUnite"));
    // A long family name gives way around its product's own name, as on the cards.
    AfficheTexteElide(edNom, d.NomFamille, NomPropreFamille(u->IdFam()));
    auto* lyL = FlyPrincipal->findChild<QWidget*>(QStringLiteral("lyL"));
    auto* lyH = FlyPrincipal->findChild<QWidget*>(QStringLiteral("lyH"));
    auto* lyD = FlyPrincipal->findChild<QWidget*>(QStringLiteral("lyD"));
    // A circular terminal shows its diameter alone, a rectangular one length and height alone; any
    // other shape shows all three.
    lyL->setVisible(d.Forme != TFormeDimensions::Circulaire);
    lyH->setVisible(d.Forme != TFormeDimensions::Circulaire);
    lyD->setVisible(d.Forme != TFormeDimensions::Rectangulaire);
    if (!d.LibelleD.isEmpty())
        FlyPrincipal->findChild<QLabel*>(QStringLiteral("lbD"))->setText(d.LibelleD);
    FlyPrincipal->findChild<QLineEdit*>(QStringLiteral("edLongueur"))->setText(d.Longueur);
    FlyPrincipal->findChild<QLineEdit*>(QStringLiteral("edHauteur"))->setText(d.Hauteur);
    FlyPrincipal->findChild<QLineEdit*>(QStringLiteral("edDiametre"))->setText(d.Diametre);
    FlyPrincipal->findChild<QLabel*>(QStringLiteral("lbDebit"))->setText(d.Debit);
    if (!d.Pose.isEmpty())
        FlyPrincipal->findChild<QLabel*>(QStringLiteral("lbPose"))->setText(d.Pose);
    // Set last, once the band shows this terminal, so that the buttons act on what the user can
    // read.
    FUniteActions = u;
}

// The two name tables and the arrays of TDebitsBandeau share one order: extraction, transfer,
// supply. Only the placed flows can turn red; the targets are plain text.
void TfrmSaisieTerminaux::AffichageInformationLocal()
{
    const TDebitsBandeau d = TBandeauPlacement::Debits(LocalCourant);
    const char* pose[3] = {"edDebitPoseExtr", "edDebitPoseTrans", "edDebitPoseSouf"};
    const char* defaut[3] = {"edDebitDefautExtr", "edDebitDefautTrans", "edDebitDefautSouf"};
    for (int i = 0; i < 3; ++i) {
        auto* ePose = FlyPrincipal->findChild<QLineEdit*>(QString::fromLatin1(pose[i]));
        ePose->setText(d.Pose[i]);
        Gras(ePose, d.PoseEnRouge[i]);
        FlyPrincipal->findChild<QLineEdit*>(QString::fromLatin1(defaut[i]))->setText(d.Defaut[i]);
    }
}

// Stamps the project with the current time; does nothing without a project.
void TfrmSaisieTerminaux::Modifie()
{
    if (ProjetCourant)
        ProjetCourant->SetDateModification(Now());
}

// Common entry for the buttons, the double click (6) and the delete key (1). The last two set
// FUniteActions themselves before calling, because the band may not be showing the terminal.
void TfrmSaisieTerminaux::ActionsUniteClick(int pTag)
{
    // A local copy is needed: InitScene2D goes through AffichageMenuActionsUnite, which clears
    // FUniteActions and may set it to another terminal.
    TUnite* u = FUniteActions;
    if (pTag < 1 || pTag > 6 || !TBandeauPlacement::ActionPossible(u, BaseTechCourante))
        return;
    switch (pTag) {
    case 1:
        // This only asks: the terminal is handed to the router with the texts of the question, and
        // nothing is removed here.
        if (RouteurCourant)
            RouteurCourant->DemandeSuppression(
                QStringLiteral("%1 %2").arg(MessagesTraduits::lb_supprimer,
                                            EntreGuillemets(TBandeauPlacement::NomFamille(*u, BaseTechCourante))),
                Ponctue(MessagesTraduits::lb_confirmationsupprimerterminal, u'?'),
                Format(QStringLiteral("(%s)"), {MessagesTraduits::lb_supprimeregalementterminal}), u);
        break;
    case 2: {
        // A refused copy leaves by return, so neither the selection nor the project's modification
        // date changes.
        TUnite* copie = TBandeauPlacement::Duplique(*u);
        if (!copie)
            return;
        if (RouteurCourant) {
            RouteurCourant->AfficheProjetDansTree(ProjetCourant);
            RouteurCourant->UpdateProjetDansTree(copie, -1);
            RouteurCourant->MontreNoeudCourant();
        }
        // Pointer and number move to the copy together, before the rebuild, so the new scene and
        // the band come up with the copy selected and not its model.
        UniteCourante = copie;
        NumUniteSelectionnee = copie->NumUnite();
        InitScene2D();
        break;
    }
    case 3: u->RotationHorizontale(); InitScene2D(); break;
    case 4: u->RotationVerticale(); InitScene2D(); break;
    case 5: u->InverseLEtH(); InitScene2D(); break;
    case 6: {
        TBandeauPlacement::PrepareOptions(*u, SelectionCourante);
        // Both fields are saved after PrepareOptions has run, held at -1 while page 11 is opened,
        // then put back. Saving them earlier would restore values from before the preparation.
        const int mode = SelectionCourante.FMode, positionnement = SelectionCourante.FPositionnement;
        SelectionCourante.FMode = -1;
        SelectionCourante.FPositionnement = -1;
        if (RouteurCourant)
            RouteurCourant->AfficheForm(11, false);
        SelectionCourante.FMode = mode;
        SelectionCourante.FPositionnement = positionnement;
        break;
    }
    default: break;
    }
    Modifie();
}

// Switches the listening display and drops the selection. Pointer and number both go, since
// UniteMontree falls back on the number and would otherwise still find a terminal for the band.
void TfrmSaisieTerminaux::imgOreilleClick()
{
    AfficherOreille = !AfficherOreille;
    NumUniteSelectionnee = -1;
    UniteCourante = nullptr;
    if (RouteurCourant && LocalCourant)
        RouteurCourant->UpdateProjetDansTree(LocalCourant, 8);
    InitScene2D();
}

// ---- Zoom -------------------------------------------------------------------------------------

void TfrmSaisieTerminaux::TermineZoom()
{
    // A click during the animation first lands the one under way, fades included.
    if (FAnimZoom && FAnimZoom->state() == QAbstractAnimation::Running)
        FAnimZoom->setCurrentTime(FAnimZoom->duration());
    // Has to come second: landing the zoom emits finished, whose slot starts a new fade at once.
    // Ending the fades first would leave that new one running into the next zoom.
    if (FAnimFondu && FAnimFondu->state() == QAbstractAnimation::Running)
        FAnimFondu->setCurrentTime(FAnimFondu->duration());
}

// Animates the view's "opacite" property, one fade at a time for both views. A fade cut short
// leaves the opacity where it was; callers pass the current opacity as start, so there is no
// visible jump.
void TfrmSaisieTerminaux::FonduVue(TVueScene2D* pVue, double pDe, double pA)
{
    if (FAnimFondu)
        FAnimFondu->stop();
    auto* a = new QPropertyAnimation(pVue, "opacite", this);
    a->setObjectName(pVue == FVueDessus ? QStringLiteral("FloatAnimationOpaciteDessus")
                                        : QStringLiteral("FloatAnimationOpaciteFace"));
    a->setDuration(DUREE_FONDU_MS);
    a->setStartValue(pDe);
    a->setEndValue(pA);
    FAnimFondu = a;
    a->start(QAbstractAnimation::DeleteWhenStopped);
}

// Grows or shrinks a frame from where it stands to pFin, in the coordinates of its parent. pFinie
// runs when the end is reached, including when TermineZoom jumps there, but not after a stop
// midway.
void TfrmSaisieTerminaux::AnimeCadre(QFrame* pCadre, const QRect& pFin, std::function<void()> pFinie)
{
    auto* a = new QPropertyAnimation(pCadre, "geometry", this);
    a->setDuration(DUREE_ZOOM_MS);
    a->setEasingCurve(QEasingCurve::InOutSine);
    a->setStartValue(pCadre->geometry());
    a->setEndValue(pFin);
    connect(a, &QPropertyAnimation::finished, this, std::move(pFinie));
    FAnimZoom = a;
    a->start(QAbstractAnimation::DeleteWhenStopped);
}

// Enlarges one view over the whole page. The caller has already set ZoomActif. Everything around
// the views is hidden now, the frame grows, and the scene is rebuilt at the new scale when the
// animation ends.
void TfrmSaisieTerminaux::ZoomAvant(int pVue)
{
    TVueScene2D* v = VueDeTag(pVue);
    if (!v)
        return;
    TermineZoom();
    FVueZoomee = pVue;
    const bool dessus = pVue == VUE_DESSUS;
    for (const char* nom : {"Label3", "Label4", "Label5", "Label6", "Line1", "Line2", "Line3", "Line4", "imgX", "imgX2",
                            "imgY", "imgZ", "imgXInverse", "imgXInverse2", "imgYInverse", "imgZInverse", "lbVueDeDessus",
                            "lbVueDeFace", "imgCubeDessus", "imgCubeFace", "imgZoomActuelDessus", "imgZoomActuelFace",
                            "lbNiveauGlobalLocal", "Layout1"})
        FlyPrincipal->findChild<QWidget*>(QString::fromLatin1(nom))->hide();
    // Moved out of sight rather than hidden: their visibility follows the selection and
    // AffichageMenuActionsUnite may show them again during the animation. The end of the zoom
    // gives them their new place.
    for (const char* nom : {"lbPositionDessus", "lbPositionFace"}) {
        auto* w = FlyPrincipal->findChild<QWidget*>(QString::fromLatin1(nom));
        w->move(w->x(), Y_HORS_VUE);
    }
    // Slot 0 holds no marker, since tags start at 1, hence the null test.
    for (QWidget* m : FMarqueurs)
        if (m)
            m->hide();
    // The zoomed frame covers the band and the other view; it grows from where it stands.
    QFrame* cadre = dessus ? FrectDessus : FrectFace;
    // Read before the scene widget moves to (0, 0). The frames are its children and would jump
    // with it; adding the old origin keeps them still on screen, so the top frame goes from (0, 0)
    // to (74, 185).
    const QPoint origine = FlySceneQuilmo->pos();
    FlySceneQuilmo->setGeometry(0, 0, FlyPrincipal->width(), FlyPrincipal->height());
    FlySceneQuilmo->raise();
    for (QFrame* f : {FrectDessus, FrectFace})
        f->move(f->pos() + origine);
    (dessus ? FrectFace : FrectDessus)->hide();
    const QPoint place = ORIGINE_SCENE + QPoint(dessus ? -32 : 105, -190);
    // The -190 aims 5 pixels above the page and is brought back to 0. The top view thus lands at
    // (42, 0) and the front view at (179, 0), whose right edge, 179 + 786 = 965, still fits in the
    // 980 width.
    const QRect fin(QPoint(std::max(0, place.x()), std::max(0, place.y())), TAILLE_ZOOM);
    // The old drawing fades out while the frame grows; the new one, at its new scale, fades in.
    FonduVue(v, v->Opacite(), 0.0);
    // Runs at the end of the growth. Widget size and placement size are changed first, because
    // InitScene2D builds the scene for them; the fade-in comes last, so the drawing at the old
    // scale is not seen again.
    AnimeCadre(cadre, fin, [this, v, pVue, dessus] {
        v->SetTailleCadre(TAILLE_ZOOM);
        FPlacement.Vue(pVue)->Taille = TAILLE_ZOOM;
        const QString suffixe = dessus ? QStringLiteral("Dessus") : QStringLiteral("Face");
        // Takes the entries of the zoomed view by the ending of their name and raises them, as the
        // scene widget now covers the page. Position labels are not shown here: InitScene2D below
        // decides that from the selection.
        for (const PlaceVue& pl : kPlaces)
            if (QString::fromLatin1(pl.nom).endsWith(suffixe)) {
                auto* w = FlyPrincipal->findChild<QWidget*>(QString::fromLatin1(pl.nom));
                w->move(pl.zoom);
                w->raise();
                if (!QString::fromLatin1(pl.nom).startsWith(QStringLiteral("lbPosition")))
                    w->show();
            }
        FlyPrincipal->findChild<TImageBouton*>(QStringLiteral("imgZoomActuel") + suffixe)
            ->SetImage(ImagePlacement(TImagePlacement::ZoomMoins, 28));
        InitScene2D();
        FonduVue(v, v->Opacite(), 1.0);
    });
}

// The way back: the frame shrinks to its normal place, then PlaceNormal restores the rest. Any tag
// other than VUE_FACE is taken as the top view.
void TfrmSaisieTerminaux::ZoomArriere(int pVue)
{
    TermineZoom();
    QFrame* cadre = pVue == VUE_FACE ? FrectFace : FrectDessus;
    // No animation when nothing is zoomed or when the frame asked for is the hidden one, for
    // example the front view while the top view is enlarged: the normal layout is restored
    // directly.
    if (!FVueZoomee || !cadre->isVisibleTo(FlyPrincipal)) {
        PlaceNormal();
        InitScene2D();
        return;
    }
    for (const char* nom : {"imgCubeDessus", "imgCubeFace", "imgZoomActuelDessus", "imgZoomActuelFace", "lbVueDeDessus",
                            "lbVueDeFace"})
        FlyPrincipal->findChild<QWidget*>(QString::fromLatin1(nom))->hide();
    for (const char* nom : {"lbPositionDessus", "lbPositionFace"}) {
        auto* w = FlyPrincipal->findChild<QWidget*>(QString::fromLatin1(nom));
        w->move(w->x(), Y_HORS_VUE);
    }
    // The scene widget still covers the page from (0, 0), so the target includes ORIGINE_SCENE.
    // When PlaceNormal then moves the scene back to that origin and the frame to its place inside,
    // the frame does not shift on screen.
    const QRect fin(ORIGINE_SCENE + QPoint(cadre == FrectDessus ? X_VUES.x() : X_VUES.y(), 0), TAILLE_NORMALE);
    TVueScene2D* v = cadre == FrectDessus ? FVueDessus : FVueFace;
    FonduVue(v, v->Opacite(), 0.0);
    // PlaceNormal brings back the second view and the normal sizes, so it must come before the
    // scene is rebuilt; the shrunken view then fades in.
    AnimeCadre(cadre, fin, [this, v] {
        PlaceNormal();
        InitScene2D();
        FonduVue(v, v->Opacite(), 1.0);
    });
}

// Used by titles and position labels. A missing "Tag" reads as 0 and is ignored.
void TfrmSaisieTerminaux::ModeZoomClick(int pVue)
{
    if (pVue <= 0)
        return;
    // A title or position label clicked while zoomed zooms out.
    if (ZoomActif) {
        ZoomActif = false;
        ZoomArriere(pVue);
        return;
    }
    // The flag changes before the animation starts, because PlaceMarqueurs and
    // AffichageMenuActionsUnite read it in any refresh on the way.
    ZoomActif = true;
    ZoomAvant(pVue);
}

// The zoom button's switch. Its picture is changed by the zoom itself, to minus at the end of the
// growth and back to plus in PlaceNormal.
void TfrmSaisieTerminaux::ZoomClick(int pVue)
{
    if (pVue <= 0)
        return;
    ZoomActif = !ZoomActif;
    if (ZoomActif)
        ZoomAvant(pVue);
    else
        ZoomArriere(pVue);
}

// Only ever leaves the zoom: with both views at normal size a click on a cube does nothing.
void TfrmSaisieTerminaux::ModeZoomOutClick(int pVue)
{
    if (pVue <= 0 || !ZoomActif)
        return;
    ZoomActif = false;
    ZoomArriere(pVue);
}

// ---- Mouse and keys ---------------------------------------------------------------------------

void TfrmSaisieTerminaux::PressionVue(TVueScene2D* pVue, const QPointF& pPoint, Qt::MouseButton pBouton)
{
    // A press begins a new gesture, so the guides may show again, even if the placement then finds
    // nothing to do with the press.
    FGuidesMasques = false;
    if (!FPlacement.layoutMouseDown(pVue->Vue().Tag, pPoint, Bouton2D(pBouton)))
        return;
    // Keeps the project tree on the terminal just selected; a press that leaves no current
    // terminal does not touch the tree.
    if (UniteCourante && RouteurCourant)
        RouteurCourant->UpdateProjetDansTree(UniteCourante, -1);
    Repeint();
    AffichageMenuActionsUnite();
}

void TfrmSaisieTerminaux::DeplacementVue(TVueScene2D* pVue, const QPointF& pPoint)
{
    // Read before the placement handles the move, so the choice below rests on whether a drag was
    // under way when the event came in.
    const bool glisse = ShapeEnDeplacement != nullptr;
    if (!FPlacement.layoutMouseMove(pVue->Vue().Tag, pPoint))
        return;
    if (glisse) {
        Repeint();
        // The level at the listening point follows the terminal at each step, not only at the drop.
        AffichageMenuActionsUnite();
        AffichageInformationLocal();
        return;
    }
    // Only the approach glow and the nearest terminal's name change: this view alone.
    pVue->Peindre();
    auto* proche = FlyPrincipal->findChild<QLabel*>(QStringLiteral("lbUniteLaPlusProche"));
    proche->setText(QString(FPlacement.UniteLaPlusProche()).replace(QLatin1Char('\r'), QLatin1Char('\n')));
}

// The end of a drag refreshes the flows as well as the band, unlike a press. Nothing is redrawn
// when the placement did not take the release.
void TfrmSaisieTerminaux::RelachementVue(TVueScene2D* pVue, const QPointF& pPoint, Qt::MouseButton pBouton)
{
    if (!FPlacement.layoutMouseUp(pVue->Vue().Tag, pPoint, Bouton2D(pBouton)))
        return;
    Repeint();
    AffichageMenuActionsUnite();
    AffichageInformationLocal();
}

// The placement decides whether leaving the view changes anything; if not, the views and the band
// are left alone.
void TfrmSaisieTerminaux::SortieVue(TVueScene2D* pVue)
{
    if (!FPlacement.layoutMouseLeave(pVue->Vue().Tag))
        return;
    Repeint();
    AffichageMenuActionsUnite();
}

void TfrmSaisieTerminaux::DoubleClicVue(TVueScene2D* pVue, const QPointF& pPoint)
{
    // A negative number means that no terminal lies under the pointer. Otherwise the options open
    // through ActionsUniteClick, with the same checks as its button.
    const int num = FPlacement.layoutDblClick(pVue->Vue().Tag, pPoint);
    TUnite* u = num >= 0 && LocalCourant ? LocalCourant->GetUniteWithNumUnite(num) : nullptr;
    if (!u)
        return;
    FUniteActions = u;
    ActionsUniteClick(6);
}

bool TfrmSaisieTerminaux::ActionFromKeyboard(int key, Qt::KeyboardModifiers shift)
{
    // A text field with the focus keeps its keys.
    if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget()); e && !e->isReadOnly())
        return false;
    // Keys can move a terminal as the mouse does, so the guides are allowed again before the key
    // is handled.
    FGuidesMasques = false;
    switch (FPlacement.ActionUniteFromKeyboard(key, shift)) {
    case TActionClavier2D::Faite:
        Repeint();
        AffichageMenuActionsUnite();
        AffichageInformationLocal();
        return true;
    case TActionClavier2D::Supprimer:
        // The target is looked up again because FUniteActions is null whenever the band shows
        // something other than a terminal. The key is reported as handled even if the action is
        // then refused.
        FUniteActions = UniteMontree();
        ActionsUniteClick(1);
        return true;
    case TActionClavier2D::Aucune: break;
    }
    return false;
}

QUILMO_PAGE(8, TfrmSaisieTerminaux)
