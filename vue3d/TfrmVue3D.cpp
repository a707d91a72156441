/*
 * Drives the 3D page of the current room: it builds the tool column, loads the model, has the jets
 * computed on a worker and shows the result. InitForm loads the room and calls CalculeJets, whose
 * completion builds the scene and puts back the saved camera. A season change recomputes the jets
 * and a temperature toggle does not, but both end in RafraichitScene, which refills the scene
 * already built. Page and worker share one model, so actions that would load or recompute it first
 * ask FTravail whether a computation is running. The OpenGL view is made at the first entry or
 * action; where it cannot be, a message takes its place and Refuse turns the drawing actions away.
 */
#include "vue3d/TfrmVue3D.h"

#include "airflow/RechercheVr.h"
#include "airflow/TGraphique.h"
#include "model/MessagesTraduits.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSysteme.h"
#include "model/TUnite.h"
#include "platform/SceneView.h"
#include "platform/TextWrap.h"
#include "shell/CouleursQuilmo.h"
#include "shell/Dialogues.h"
#include "shell/IRouteur.h"
#include "shell/RegistrePages.h"
#include "vue3d/SceneTextures.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainterPath>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

QUILMO_PAGE(10, TfrmVue3D)

TfrmVue3D* frmVue3D = nullptr;

namespace {

// Small drawn pictures of the page's buttons.
enum class Dessin { Ete, Hiver, Vue, Temperature, Copier, VR, Retour };

// Pictures are drawn in code on a transparent 40 x 40 pixmap, so they need no image file. The face
// argument counts for Dessin::Vue alone; outside 1 to 6 the cube is drawn with no face filled.
QIcon Icone(Dessin d, int face = 0)
{
    QPixmap pm(40, 40);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor gris = CouleursQuilmo::Texte;
    switch (d) {
    case Dessin::Ete:
        p.setPen(QPen(QColor(0xF2, 0xA0, 0x1F), 2.5));
        // Each ray is the same stroke, from 11 to 17 units off the centre, turned by 45 degrees
        // times k. The save and restore pair keeps the turns from adding up.
        for (int k = 0; k < 8; ++k) {
            p.save();
            p.translate(20, 20);
            p.rotate(45 * k);
            p.drawLine(0, 11, 0, 17);
            p.restore();
        }
        p.setBrush(QColor(0xF2, 0xBA, 0x1F));
        p.drawEllipse(QPointF(20, 20), 8, 8);
        break;
    case Dessin::Hiver:
        p.setPen(QPen(QColor(0x27, 0x6F, 0xC8), 2.5));
        // Three strokes through the centre, 60 degrees apart, give the six arms; the short lines
        // put a barb at both ends of each stroke.
        for (int k = 0; k < 3; ++k) {
            p.save();
            p.translate(20, 20);
            p.rotate(60 * k);
            p.drawLine(0, -16, 0, 16);
            p.drawLine(-4, -12, 0, -8);
            p.drawLine(4, -12, 0, -8);
            p.drawLine(-4, 12, 0, 8);
            p.drawLine(4, 12, 0, 8);
            p.restore();
        }
        break;
    case Dessin::Vue: {
        // A cube in three-quarter view with the face of the view filled.
        const QPointF a(8, 14), b(26, 14), c(26, 32), e(8, 32), o(14, 8);
        // The depth offset o - a is (6, -6), so b (26, 14) gives b2 (32, 8) and c (26, 32) gives
        // c2 (32, 26).
        const QPointF b2 = b + (o - a), c2 = c + (o - a), e2 = e + (o - a);
        Q_UNUSED(e2);
        QPolygonF avant({a, b, c, e}), dessus({a, o, b2, b}), droite({b, b2, c2, c});
        // Indexed by the view number: 1 left, 2 front, 3 bottom, 4 right, 5 back, 6 top; entry 0
        // is empty. The order must match the numbers in the vues table of ConstruitPage, or a
        // button shows the wrong face.
        QPolygonF faces[7] = {{}, QPolygonF({o, a, e, e + (o - a)}), avant, QPolygonF({e, c, c2, e + (o - a)}),
                              droite, QPolygonF({o, b2, c2, e + (o - a)}), dessus};
        p.setPen(QPen(gris, 1.5));
        // The face is filled before the outlines, so the edges of the three visible sides stay
        // drawn over it even when the filled face is a hidden one, such as the back.
        if (face >= 1 && face <= 6) {
            p.setBrush(CouleursQuilmo::Accent);
            p.drawPolygon(faces[face]);
        }
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(avant);
        p.drawPolygon(dessus);
        p.drawPolygon(droite);
        break;
    }
    case Dessin::Temperature: {
        // The y axis points down: the gradient starts blue at y = 34, in the bulb, and ends red at
        // y = 6, near the top of the tube.
        QLinearGradient g(0, 34, 0, 6);
        g.setColorAt(0, QColor(0x27, 0x6F, 0xC8));
        g.setColorAt(1, QColor(0xD8, 0x3A, 0x1E));
        p.setPen(QPen(gris, 1.5));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(16, 4, 8, 26), 4, 4);
        p.drawEllipse(QPointF(20, 32), 6, 6);
        break;
    }
    case Dessin::Copier:
        p.setPen(QPen(gris, 2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8, 6, 18, 22));
        p.drawRect(QRectF(14, 12, 18, 22));
        break;
    case Dessin::VR: {
        p.setPen(QPen(gris, 2));
        for (int k = 0; k < 3; ++k) {
            QPainterPath w;
            w.moveTo(6, 12 + 8 * k);
            w.cubicTo(14, 6 + 8 * k, 22, 18 + 8 * k, 34, 12 + 8 * k);
            p.drawPath(w);
        }
        break;
    }
    case Dessin::Retour:
        p.setPen(QPen(gris, 3));
        p.drawLine(10, 20, 32, 20);
        p.drawLine(10, 20, 18, 12);
        p.drawLine(10, 20, 18, 28);
        break;
    }
    return QIcon(pm);
}

// The object name is more than a label: CreeVue looks at it to decide which button stays enabled
// when there is no view.
QToolButton* Bouton(QWidget* parent, const QString& nom, const QString& texte, const QIcon& icone)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(nom);
    b->setText(texte);
    b->setIcon(icone);
    b->setIconSize(QSize(32, 32));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumWidth(64);
    return b;
}

} // namespace

// One store for the whole process, made at the first call. It outlives the page: img2d3dClick
// writes to it and AfficheScene3D reads from it.
CamerasVue3D& TfrmVue3D::Cameras()
{
    static CamerasVue3D cameras;
    return cameras;
}

TfrmVue3D::TfrmVue3D() : TPageBase(QStringLiteral("frmVue3D"))
{
    frmVue3D = this;
    // Must come before the event filter is installed, because eventFilter reads FlyWainting
    // without a null check.
    ConstruitPage();
    FTicker = new QTimer(this);
    FTicker->setInterval(16);  // the display's 60 frames per second
    connect(FTicker, &QTimer::timeout, this, &TfrmVue3D::Tick);
    lyParent()->installEventFilter(this);
    // The pages are made at start-up: the scene's pictures are checked now, and the ones that
    // cannot be read are reported once, when the page is first shown.
    if (SystemeCourant)
        SceneTextures::Check(SystemeCourant->PathRessource());
}

TfrmVue3D::~TfrmVue3D()
{
    // Comes first: the worker uses the model and its completion uses the page's widgets, so both
    // must be over before anything below is taken apart.
    FTravail.Attends();
    // The root may live on in the main window: its view must not draw the scene that goes with us.
    if (FVue)
        FVue->SetScene(nullptr);
    FTicker->stop();
    // During a computation the waiting layer is a child of the main window's background, not of
    // the page. It would then not be deleted with the page, so it is deleted here.
    if (FlyWainting && FlyWainting->parent() != lyParent())
        delete FlyWainting;
    // The global is cleared only when it points to the page's own model, which is freed with the
    // page. A model set by the shell is left in place.
    if (GraphiqueCourant == FModelePropre.get())
        GraphiqueCourant = nullptr;
    if (frmVue3D == this)
        frmVue3D = nullptr;
}

// The global is read again at each call, so a model set by the shell is taken up at once. The page
// makes its own only when there is none, and publishes it in the same global.
TGraphique& TfrmVue3D::Modele()
{
    if (!GraphiqueCourant) {
        FModelePropre = std::make_unique<TGraphique>();
        GraphiqueCourant = FModelePropre.get();
    }
    return *GraphiqueCourant;
}

// Builds all the widgets except the view itself: FRectangleViewPort gets an empty layout that
// CreeVue fills later with the view or the message.
void TfrmVue3D::ConstruitPage()
{
    auto* racine = new QHBoxLayout(lyParent());
    racine->setContentsMargins(0, 0, 0, 0);
    racine->setSpacing(0);

    // The user's tools (the debug tools are left out).
    auto* TabControl1 = new QWidget(lyParent());
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->setFixedWidth(170);
    TabControl1->setStyleSheet(QStringLiteral("#TabControl1 { background: %1; }").arg(CouleursQuilmo::Fond.name()));
    auto* outils = new QVBoxLayout(TabControl1);
    outils->setContentsMargins(8, 8, 8, 8);

    auto* img2d3d = Bouton(TabControl1, QStringLiteral("img2d3d"), QStringLiteral("Revenir à la saisie"),
                           Icone(Dessin::Retour));
    // The caption under the picture: beside it, the column is too narrow for most languages.
    img2d3d->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(img2d3d, &QToolButton::clicked, this, &TfrmVue3D::img2d3dClick);
    outils->addWidget(img2d3d);

    auto* saisons = new QHBoxLayout();
    FImageEte = Bouton(TabControl1, QStringLiteral("ImageEte"), QStringLiteral("Eté"), Icone(Dessin::Ete));
    FImageHiver = Bouton(TabControl1, QStringLiteral("ImageHiver"), QStringLiteral("Hiver"), Icone(Dessin::Hiver));
    // The two buttons are in no exclusive group: a click toggles only the one clicked. SetControls
    // then sets both from the model's season.
    for (QToolButton* b : {FImageEte, FImageHiver}) {
        b->setCheckable(true);
        saisons->addWidget(b);
    }
    connect(FImageEte, &QToolButton::clicked, this, &TfrmVue3D::ImageEteClick);
    connect(FImageHiver, &QToolButton::clicked, this, &TfrmVue3D::ImageHiverClick);
    outils->addLayout(saisons);

    struct V
    {
        const char* nom;
        const char* texte;
        int vue;
    };
    const V vues[] = {{"ImageFront", "Avant", 2}, {"ImageBack", "Arrière", 5}, {"ImageLeft", "Gauche", 1},
                      {"ImageRight", "Droite", 4}, {"ImageTop", "Dessus", 6},  {"ImageBottom", "Dessous", 3}};
    auto* grille = new QGridLayout();
    for (int k = 0; k < 6; ++k) {
        auto* b = Bouton(TabControl1, QString::fromLatin1(vues[k].nom), QString::fromUtf8(vues[k].texte),
                         Icone(Dessin::Vue, vues[k].vue));
        // Copied to a local because the lambda outlives both the loop and the vues table.
        const int vue = vues[k].vue;
        connect(b, &QToolButton::clicked, this, [this, vue] { ChangeVueSurAxe(vue); });
        // Two buttons a row: k = 3, the right view, goes to row 1, column 1.
        grille->addWidget(b, k / 2, k % 2);
    }
    outils->addLayout(grille);

    auto* divers = new QVBoxLayout();
    FImageTemperature = Bouton(TabControl1, QStringLiteral("ImageTemperature"), QStringLiteral("Température"),
                               Icone(Dessin::Temperature));
    FImageTemperature->setCheckable(true);
    connect(FImageTemperature, &QToolButton::clicked, this, &TfrmVue3D::ImageTemperatureClick);
    auto* copier = Bouton(TabControl1, QStringLiteral("ImageCopier"), QStringLiteral("Copier"), Icone(Dessin::Copier));
    connect(copier, &QToolButton::clicked, this, &TfrmVue3D::ImageCopierClick);
    // One a line, caption beside the picture: two side by side leave a caption too little room.
    for (QToolButton* b : {FImageTemperature, copier}) {
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        divers->addWidget(b);
    }
    outils->addLayout(divers);

    auto* vr = Bouton(TabControl1, QStringLiteral("ImageVR"), QString(), Icone(Dessin::VR));
    connect(vr, &QToolButton::clicked, this, &TfrmVue3D::ImageVRClick);
    FLabelVR = new QLabel(QStringLiteral("VR"), TabControl1);
    FLabelVR->setObjectName(QStringLiteral("LabelVR"));
    FLabelVR->setWordWrap(true);
    // The caption under its picture, across the column: beside it, one long word ("residual
    // velocity" in German or Finnish) did not fit.
    FLabelVR->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    outils->addWidget(vr, 0, Qt::AlignHCenter);
    outils->addWidget(FLabelVR);
    FlbVr = new QLabel(TabControl1);
    FlbVr->setObjectName(QStringLiteral("lbVr"));
    FlbVr->setWordWrap(true);
    outils->addWidget(FlbVr);
    outils->addStretch(1);
    racine->addWidget(TabControl1);

    FRectangleViewPort = new QWidget(lyParent());
    FRectangleViewPort->setObjectName(QStringLiteral("RectangleViewPort"));
    auto* lv = new QVBoxLayout(FRectangleViewPort);
    lv->setContentsMargins(0, 0, 0, 0);
    racine->addWidget(FRectangleViewPort, 1);

    // The waiting layer, shown over the whole main window during a computation.
    FlyWainting = new QWidget(lyParent());
    FlyWainting->setObjectName(QStringLiteral("lyWainting"));
    FlyWainting->hide();
    auto* rect = new QWidget(FlyWainting);
    rect->setObjectName(QStringLiteral("rectWaiting"));
    rect->setAttribute(Qt::WA_StyledBackground);
    // An alpha of 153 out of 255 is 60 % black, so the page stays visible under the layer.
    rect->setStyleSheet(QStringLiteral("#rectWaiting { background: rgba(0, 0, 0, 153); }"));
    auto* la = new QVBoxLayout(FlyWainting);
    la->setContentsMargins(0, 0, 0, 0);
    la->addWidget(rect);
    auto* lr = new QVBoxLayout(rect);
    lr->addStretch(1);
    FText1 = new QLabel(QStringLiteral("Calcul en cours..."), rect);
    FText1->setObjectName(QStringLiteral("Text1"));
    FText1->setAlignment(Qt::AlignCenter);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(25);
    FText1->setFont(f);
    FText1->setStyleSheet(QStringLiteral("color: white;"));
    lr->addWidget(FText1);
    FAniWainting = new QProgressBar(rect);
    FAniWainting->setObjectName(QStringLiteral("AniWainting"));
    // Equal bounds of 0 make Qt show a busy indicator, as CalculeJets reports no progress.
    FAniWainting->setRange(0, 0);
    FAniWainting->setTextVisible(false);
    FAniWainting->setFixedSize(160, 8);
    lr->addWidget(FAniWainting, 0, Qt::AlignHCenter);
    FProgressBarVR = new QProgressBar(rect);
    FProgressBarVR->setObjectName(QStringLiteral("ProgressBarVR"));
    FProgressBarVR->setRange(0, 100);
    FProgressBarVR->setFixedHeight(50);
    FProgressBarVR->hide();
    lr->addWidget(FProgressBarVR);
    lr->addStretch(1);
}

bool TfrmVue3D::TickerActif() const
{
    return FTicker->isActive();
}

// Brings the timer in line with the page's state. It may be called at any moment and acts only on
// a change, so a running timer is not restarted and its interval not cut short.
void TfrmVue3D::MetAJourTicker()
{
    // Only while the view is seen and no computation holds the model.
    const bool actif = FVue && lyParent()->isVisible() && !FTravail.EnCours() && FGraph.isTwisted;
    if (actif && !FTicker->isActive())
        FTicker->start();
    else if (!actif && FTicker->isActive())
        FTicker->stop();
}

void TfrmVue3D::Tick()
{
    // The state may have changed since the timer was started. The same conditions make
    // MetAJourTicker stop it, so the ticks end here.
    if (!FVue || !lyParent()->isVisible() || FTravail.EnCours()) {
        MetAJourTicker();
        return;
    }
    // Repaint only when a halo moved.
    if (FGraph.ProcessHaloFrame())
        FVue->update();
}

bool TfrmVue3D::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees the event before the widget has handled it. The zero-delay shot lets the
    // show or hide finish, so that isVisible gives the settled answer.
    if (watched == lyParent() && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        QTimer::singleShot(0, this, &TfrmVue3D::MetAJourTicker);
    // No layout manages the layer inside its parent, so it must follow each resize by hand or it
    // would leave part of the window uncovered.
    if (watched == FlyWainting->parentWidget() && event->type() == QEvent::Resize && FlyWainting->isVisible())
        FlyWainting->setGeometry(FlyWainting->parentWidget()->rect());
    return TPageBase::eventFilter(watched, event);
}

// Sets the buttons from the model and the scene, where 1 is summer and 2 is winter. The handlers
// listen to clicked, which setChecked does not emit, so this starts no computation.
void TfrmVue3D::SetControls()
{
    const int saison = Modele().CurrentSaison;
    FImageEte->setChecked(saison == 1);
    FImageHiver->setChecked(saison == 2);
    FImageTemperature->setChecked(FGraph.isDegradeTemperature);
}

// Shows the layer in one of two forms: text with a busy indicator for the jets, or a progress bar
// for the residual-velocity search. Each call must be matched by CacheAttente.
void TfrmVue3D::AfficheAttente(bool avecBarre)
{
    QWidget* fond = RouteurCourant && RouteurCourant->lyFond() ? RouteurCourant->lyFond() : window();
    // The layer moves to the main window's background so that it covers more than the page. The
    // test keeps the move and the filter to the calls where the parent really changes; setParent
    // also hides the layer, hence the show at the end.
    if (FlyWainting->parentWidget() != fond) {
        FlyWainting->setParent(fond);
        fond->installEventFilter(this);
    }
    FlyWainting->setGeometry(fond->rect());
    FText1->setVisible(!avecBarre);
    FAniWainting->setVisible(!avecBarre);
    FProgressBarVR->setVisible(avecBarre);
    if (avecBarre) {
        // Margins of 30 % of the main window's width on each side.
        const int marge = int(window()->width() * 0.3);
        // In a window 1000 pixels wide the margins are 300 each, which leaves 400 for the bar. The
        // bar keeps its value from the last search, so it is set back to 5 here.
        FProgressBarVR->parentWidget()->layout()->setContentsMargins(marge, 0, marge, 0);
        FProgressBarVR->setValue(5);
    }
    FlyWainting->show();
    FlyWainting->raise();
}

// Takes the layer off the screen and gives it back to the page, with the resize filter removed
// from the main window. When the layer is already at home no filter is removed: the one on
// lyParent also drives the halo timer.
void TfrmVue3D::CacheAttente()
{
    FlyWainting->hide();
    FProgressBarVR->hide();
    if (FlyWainting->parentWidget() != lyParent()) {
        if (FlyWainting->parentWidget())
            FlyWainting->parentWidget()->removeEventFilter(this);
        FlyWainting->setParent(lyParent());
        FlyWainting->hide();
    }
}

// Computes the jets of the model's current season on the worker, then runs the completion, which
// touches widgets. The caller sets the season and shows the waiting layer beforehand.
void TfrmVue3D::CalculeJets(std::function<void()> completion)
{
    TGraphique& m = Modele();
    const int saison = m.CurrentSaison;
    // No halo frame may run while the worker holds the model. MetAJourTicker starts the timer
    // again after the computation, if the page is still seen.
    FTicker->stop();
    const bool lance = FTravail.Lance(
        m, [saison](TGraphique& g) { g.CalculeJetsDairs(saison); },
        [this, saison, completion](const QString& erreur) {
            // Puts back the season this computation was started for, whatever the worker left in
            // the model, before the completion sets the buttons from it.
            Modele().CurrentSaison = saison;
            CacheAttente();
            // The scene is built from what the model holds, also after an error.
            completion();
            if (!erreur.isEmpty())
                AfficheErreur(MessagesTraduits::lb_erreurinattendue, erreur);
            // Once the computation has let go of the model.
            QTimer::singleShot(0, this, &TfrmVue3D::MetAJourTicker);
            Q_EMIT SceneAffichee();
        });
    // The caller has already put up the layer, so a launch that was refused must take it down
    // here.
    if (!lance) {
        CacheAttente();
        FLabelVR->setText(MessagesTraduits::lb_rechercherVr);
    }
}

// Whether this process can draw with OpenGL is asked at the first entry, not when the pages are
// created: the question makes a context, which start-up should not pay for.
void TfrmVue3D::CreeVue()
{
    // One of the two pointers is set after the first full pass and stays set, so the view is
    // created, or found unavailable, once in the life of the page.
    if (FVue || FlbIndisponible)
        return;
    auto* lv = static_cast<QVBoxLayout*>(FRectangleViewPort->layout());
    const QString indisponible = SceneView::Unavailable();
    // The wait for the OpenGL probe lets events run: one of them may have entered the page meanwhile.
    if (FVue || FlbIndisponible)
        return;
    if (!indisponible.isEmpty()) {
        // Making the view here would crash or draw nothing: a message stands in its place, and only
        // the way back stays usable.
        qWarning("3D view not available: %s", qPrintable(indisponible));
        FlbIndisponible = new QLabel(MessagesTraduits::lb_vue3dindisponible, FRectangleViewPort);
        FlbIndisponible->setObjectName(QStringLiteral("lbVue3DIndisponible"));
        FlbIndisponible->setAlignment(Qt::AlignCenter);
        FlbIndisponible->setWordWrap(true);
        FlbIndisponible->setMargin(40);
        lv->addWidget(FlbIndisponible);
        // Made after its parent was shown: it shows itself.
        FlbIndisponible->show();
        // Buttons are told apart by object name, so renaming img2d3d would also disable the way
        // back.
        if (auto* outils = lyParent()->findChild<QWidget*>(QStringLiteral("TabControl1")))
            for (QToolButton* b : outils->findChildren<QToolButton*>())
                b->setEnabled(b->objectName() == QLatin1String("img2d3d"));
    } else {
        FVue = new SceneView(FRectangleViewPort);
        FVue->setObjectName(QStringLiteral("Viewport3D"));
        // The view draws a scene that belongs to the page; the destructor takes it away again
        // before the page's members go.
        FVue->SetScene(&FScene);
        lv->addWidget(FVue);
        FVue->show();

        connect(FVue, &SceneView::MouseDown, this, [this](QPointF p, Qt::MouseButton b) {
            if (b == Qt::LeftButton)
                FDrag.Down(p.x(), p.y());
        });
        connect(FVue, &SceneView::MouseMove, this, [this](QPointF p, Qt::MouseButtons buttons) {
            // The button state is checked as well as the drag, and there is no camera rig before
            // the first CreateScene3D.
            if (!(buttons & Qt::LeftButton) || !FDrag.IsDragging() || !FGraph.DummyCam)
                return;
            // The drag turns the camera rig, not the room: the current angles go in and the new
            // ones come back, so successive moves add up.
            FGraph.DummyCam->RotationDeg = FDrag.Move(p.x(), p.y(), FGraph.DummyCam->RotationDeg);
            FVue->update();
        });
        connect(FVue, &SceneView::MouseUp, this, [this](QPointF, Qt::MouseButton) { FDrag.Up(); });
        connect(FVue, &SceneView::Wheel, this, [this](int delta) {
            if (!FGraph.camera)
                return;
            // Zooming changes only the camera's distance along z; the angles set by dragging are
            // kept.
            FGraph.camera->Position.setZ(float(FDrag.Wheel(FGraph.camera->Position.z(), delta)));
            FVue->update();
        });
    }
}

// Without a view nothing of the page may run: each action says why instead.
bool TfrmVue3D::Refuse()
{
    // An action may come before the first InitForm, so the view is tried here too before refusing.
    CreeVue();
    if (FVue)
        return false;
    AfficheAvertissement(MessagesTraduits::lb_vue3dindisponible);
    return true;
}

// Runs at each entry: reloads the model from the project and the room, then computes the jets. The
// scene is built only in the completion, when the worker has finished.
void TfrmVue3D::InitForm()
{
    // The worker holds the model, so an entry during a computation must not reload it.
    if (FTravail.EnCours())
        return;
    CreeVue();
    if (!FVue) {
        // Translated by now; nothing is computed for a scene that cannot be seen.
        FlbIndisponible->setText(MessagesTraduits::lb_vue3dindisponible);
        return;
    }
    FLabelVR->setText(MessagesTraduits::lb_rechercherVr);
    FProgressBarVR->hide();
    FlbVr->clear();
    TGraphique& m = Modele();
    // Without a project or a room the model gets a new empty room, so the one loaded before is not
    // shown again.
    if (ProjetCourant && LocalCourant)
        m.LoadFromScene2DQuilmo(*ProjetCourant, *LocalCourant);
    else
        m.local = std::make_unique<TGraphiqueLocal>(&m);
    FGraph.SetModele(&m);
    AfficheAttente(false);
    CalculeJets([this] { AfficheScene3D(); });
}

// Builds the scene anew after a load. The picture size is set first because CreateScene3D fits the
// camera to it; 800 x 600 stands in while the view has no size.
void TfrmVue3D::AfficheScene3D()
{
    SetControls();
    FGraph.ViewportPixels = FVue->PixelSize().isEmpty() ? QSize(800, 600) : FVue->PixelSize();
    FGraph.CreateScene3D(FScene);
    // Must follow CreateScene3D, which ends on the fitted front view and would overwrite the saved
    // camera. A room with nothing saved keeps that front view.
    if (const auto cam = Cameras().Lit(ProjetCourant, LocalCourant)) {
        FGraph.camera->Position.setZ(float(cam->Z));
        FGraph.DummyCam->RotationDeg.setX(float(cam->RotX));
        FGraph.DummyCam->RotationDeg.setY(float(cam->RotY));
    }
    FVue->update();
    SignaleImagesManquantes();
}

void TfrmVue3D::SignaleImagesManquantes()
{
    const QStringList manquantes = SceneTextures::TakeUnreported();
    if (!manquantes.isEmpty())
        AfficheAvertissement(MessagesTraduits::lb_imagesvue3dillisibles, manquantes.join(QLatin1Char('\n')));
}

// Refills the meshes of the scene in place, which holds only while terminals and jets are the
// same. After a load AfficheScene3D is needed instead.
void TfrmVue3D::RafraichitScene()
{
    FGraph.UpdateSceneJetDairs();
    FVue->update();
}

void TfrmVue3D::ChangeSaison(int saison)
{
    if (Refuse())
        return;
    TGraphique& m = Modele();
    // The click has already toggled the button. Clicking summer when it is the current season
    // would leave it unchecked; SetControls checks it again.
    if (FTravail.EnCours() || m.CurrentSaison == saison) {
        SetControls();
        return;
    }
    // The displayed residual velocity was found for the other season, so it is cleared.
    FlbVr->clear();
    FLabelVR->setText(MessagesTraduits::lb_rechercherVr);
    // Set before CalculeJets, which reads the season to compute from the model.
    m.CurrentSaison = saison;
    AfficheAttente(false);
    CalculeJets([this] {
        RafraichitScene();
        SetControls();
    });
}

void TfrmVue3D::ChangeVueSurAxe(int vue)
{
    if (Refuse())
        return;
    if (!FGraph.camera)
        return;
    // The view may have been resized since the scene was built, and the camera fit works on this
    // size.
    FGraph.ViewportPixels = FVue->PixelSize();
    FGraph.SetCamera(vue);
    // A fade-in with a short zoom.
    if (FAnimationVue)
        FAnimationVue->stop();
    // An animation stopped early does not emit finished, so it leaves opacity and scale midway.
    // The new one takes both over and sets them to 1 when it ends.
    auto* anim = new QVariantAnimation(this);
    anim->setDuration(500);
    anim->setStartValue(0.0);
    anim->setEndValue(1.0);
    connect(anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        const float t = v.toFloat();
        // At half time t is 0.5: the scene is half opaque and the room is scaled by 1.05. The
        // scale reaches 1.1 at the end, then finished sets it back to 1.
        FScene.Root().Opacity = t;
        if (FGraph.dummy)
            FGraph.dummy->Scale = QVector3D(1, 1, 1) * (1.0f + 0.1f * t);
        FVue->update();
    });
    connect(anim, &QVariantAnimation::finished, this, [this] {
        FScene.Root().Opacity = 1;
        if (FGraph.dummy)
            FGraph.dummy->Scale = QVector3D(1, 1, 1);
        FVue->update();
    });
    FAnimationVue = anim;
    // The animation deletes itself once stopped, and the QPointer in FAnimationVue then becomes
    // null, so the next view change does not touch a dead object.
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

void TfrmVue3D::ImageTemperatureClick()
{
    if (Refuse())
        return;
    if (FTravail.EnCours())
        return;
    // Only a display flag changes, so the jets are not computed again: the scene is refilled from
    // those the model already holds.
    FGraph.isDegradeTemperature = !FGraph.isDegradeTemperature;
    SetControls();
    RafraichitScene();
}

void TfrmVue3D::ImageCopierClick()
{
    if (Refuse())
        return;
    QClipboard* presse = QGuiApplication::clipboard();
    if (!presse)
        return;
    presse->setImage(FVue->grabFramebuffer());
    AfficheInformation(MessagesTraduits::lb_copiedanslepressepapier);
}

void TfrmVue3D::ImageVRClick()
{
    if (Refuse())
        return;
    if (FTravail.EnCours() || !LocalCourant)
        return;
    FlbVr->clear();
    FLabelVR->setText(MessagesTraduits::lb_Calcul_VR);
    AfficheAttente(true);
    // Room and season are read here, on the GUI thread, so the worker does not look at the page or
    // the globals. Only the pointer is copied: the room must stay alive until the search ends.
    TLocal* local = LocalCourant;
    const int saison = Modele().CurrentSaison;
    // Shared by both lambdas: the worker writes the result and the completion reads it afterwards.
    // If the search fails before assigning it, the completion formats a default result.
    auto resultat = std::make_shared<TResultatRechercheVr>();
    // The queued updates may run after the bar is gone; the QPointer is then null and they do
    // nothing.
    QPointer<QProgressBar> barre = FProgressBarVR;
    FTicker->stop();
    const bool lance = FTravail.Lance(
        Modele(),
        [local, saison, resultat, barre](TGraphique& g) {
            TSondeVrGraphique sonde(g, saison);
            TOptionsRechercheVr options;
            options.Progression = [barre](int v) {
                // Progress is reported from the worker, and widgets may be touched only on the GUI
                // thread, so the update is posted to the application's queue. QProgressBar ignores
                // values above its maximum: a 104 is cut to 100 instead of being lost.
                QMetaObject::invokeMethod(
                    qApp, [barre, v] { if (barre) barre->setValue(std::min(v, 100)); }, Qt::QueuedConnection);
            };
            *resultat = RechercheVr(sonde, *local, saison, options);
        },
        [this, resultat, saison](const QString& erreur) {
            Modele().CurrentSaison = saison;
            CacheAttente();
            FLabelVR->setText(MessagesTraduits::lb_rechercherVr);
            FlbVr->setText(KeepUnitsWithNumbers(TexteResultatVr(*resultat)));
            // The search worked on the displayed model itself, so the scene is refilled from what
            // it left there.
            RafraichitScene();
            if (!erreur.isEmpty())
                AfficheErreur(MessagesTraduits::lb_erreurinattendue, erreur);
            // Once the computation has let go of the model.
            QTimer::singleShot(0, this, &TfrmVue3D::MetAJourTicker);
            Q_EMIT SceneAffichee();
        });
    // A refused launch must undo what was shown before it: the layer and the caption of a search
    // in progress.
    if (!lance) {
        CacheAttente();
        FLabelVR->setText(MessagesTraduits::lb_rechercherVr);
    }
}

void TfrmVue3D::img2d3dClick()
{
    // Leaving is refused during a computation, so the room is not handed to the placement page
    // while the worker uses it.
    if (FTravail.EnCours())
        return;
    // Both are null if no scene was ever built, as when the view is unavailable; the camera saved
    // earlier for the room is then kept. The distance and the two angles saved are those
    // AfficheScene3D puts back.
    if (FGraph.camera && FGraph.DummyCam)
        Cameras().Sauve(ProjetCourant, LocalCourant,
                        {FGraph.camera->Position.z(), FGraph.DummyCam->RotationDeg.x(), FGraph.DummyCam->RotationDeg.y()});
    UniteCourante = nullptr;
    if (RouteurCourant) {
        if (LocalCourant)
            RouteurCourant->UpdateProjetDansTree(LocalCourant, 8);
        // Page 8 is opened after the tree has been updated for the room; without a router the
        // click only saves the camera and clears the current terminal.
        RouteurCourant->AfficheForm(8, false);
        RouteurCourant->MontreNoeudCourant();
    }
}
