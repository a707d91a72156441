/*
 * Builds and drives the page where box-shaped zones are sized, added to the current room,
 * selected, moved and deleted in a top and a front view. Mouse and key input goes to FPlacement,
 * and its answer decides whether the page repaints or redraws. The selection lives in the globals
 * InterditCourant and NumInterditSelectionne: selecting a zone writes its sizes into the three
 * fields, while entering or editing a field drops the selection. InitForm must run on each entry,
 * since it clears the old selection, sets the button tags and draws the scene for the current
 * room.
 */
#include "editing/TfrmSaisieInterdits.h"

#include "editing/ElementsEdition.h"
#include "editing/PicturesPlacement.h"
#include "editing/TVueScene2D.h"
#include "model/MessagesTraduits.h"
#include "model/TInterdit.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/u_global.h"
#include "model/u_scenes2DQuilmo.h"
#include "model/u_units.h"
#include "platform/NumberFormat.h"
#include "platform/TDateTime.h"
#include "shell/CouleursQuilmo.h"
#include "shell/IRouteur.h"
#include "shell/NumberEdit.h"
#include "shell/RegistrePages.h"
#include "shell/TImageBouton.h"
#include "translation/TTranslation.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// Set by the constructor and cleared by the destructor, so it is null while no page exists.
TfrmSaisieInterdits* frmSaisieInterdits = nullptr;

namespace {

// Used both for the frame around a view and for SetTailleCadre, so the drawing and its frame keep
// the same size.
const QSize TAILLE_VUE(430, 350);
// Top left corner of the views inside the fixed page. Titles, arrows and the bottom band are
// placed from its y: the views end at 147 + 350 = 497, the lower arrows start at 503 and the band
// at 532.
const QPoint ORIGINE_SCENE(68, 147);

// Buttons other than right and middle, side buttons included, count as the left one.
TBouton2D Bouton2D(Qt::MouseButton b)
{
    return b == Qt::RightButton ? TBouton2D::Droit : b == Qt::MiddleButton ? TBouton2D::Milieu : TBouton2D::Gauche;
}

int UniteLongueur()
{
    // Lets the labels be filled even when no session is open.
    return SessionCourante ? SessionCourante->UniteLongueur() : 1;
}

} // namespace

TfrmSaisieInterdits::TfrmSaisieInterdits() : TPageBase(QStringLiteral("frmSaisieInterdits"))
{
    frmSaisieInterdits = this;
    auto* racine = new QVBoxLayout(lyParent());
    racine->setContentsMargins(5, 5, 5, 5);
    FlyPrincipal = new QWidget(lyParent());
    FlyPrincipal->setObjectName(QStringLiteral("lyPrincipal"));
    // The size is fixed because the children below are placed by absolute coordinates. The scene
    // reaches x = 68 + 900 = 968 and the bottom band y = 532 + 100 = 632, so both fit.
    FlyPrincipal->setFixedSize(980, 640);
    racine->addWidget(FlyPrincipal, 0, Qt::AlignLeft | Qt::AlignTop);
    racine->addStretch(1);
    QWidget* p = FlyPrincipal;

    auto* bandeau = new QWidget(p);
    bandeau->setObjectName(QStringLiteral("lySousMenu"));
    bandeau->setGeometry(0, 0, 980, 90);
    auto* h = new QHBoxLayout(bandeau);
    h->setContentsMargins(10, 0, 10, 0);
    h->setSpacing(14);
    auto* titres = new QVBoxLayout();
    titres->addWidget(TexteNomme(bandeau, QStringLiteral("Label8"), QStringLiteral("Saisie des interdits"), 14, true,
                                 CouleursQuilmo::Accent));
    titres->addWidget(TexteNomme(bandeau, QStringLiteral("Label7"), QStringLiteral("Dimension de l'objet"), 10, false,
                                 CouleursQuilmo::Texte));
    h->addLayout(titres);
    struct Champ
    {
        const char* ed;
        const char* lb;
        const char* texte;
        const char* cadre;
    };
    // The order is a contract: index 0 is length, 1 height, 2 width (labelled as depth).
    // TEditionInterdits::Regle, FChamps, FCadres, AfficheSelection and AjouterInterdit all count
    // on it, so moving a row here means changing them too.
    const Champ kChamps[3] = {{"edLongueur", "lbLongueur", "Longueur", "rectLongueur"},
                              {"edHauteur", "lbHauteur", "Hauteur", "rectHauteur"},
                              {"edLargeur", "lbProfondeur", "Profondeur", "rectLargeur"}};
    for (int i = 0; i < 3; ++i) {
        auto* col = new QVBoxLayout();
        col->setSpacing(2);
        col->addWidget(TexteNomme(bandeau, QString::fromLatin1(kChamps[i].lb), QString::fromLatin1(kChamps[i].texte), 9,
                                  false, CouleursQuilmo::Texte));
        // The red frame of a refused size sits around its field.
        auto* cadre = new QFrame(bandeau);
        cadre->setObjectName(QString::fromLatin1(kChamps[i].cadre));
        cadre->setFixedSize(104, 30);
        cadre->setStyleSheet(QStringLiteral("QFrame#%1 { border: 2px solid #FF0000; }").arg(cadre->objectName()));
        // Holder for a field and its frame, which overlap and so cannot both sit in the column
        // layout. The field is inset by the 2 pixel border: 2 + 100 + 2 = 104 wide, 2 + 26 + 2 =
        // 30 high.
        auto* porte = new QWidget(bandeau);
        porte->setFixedSize(104, 30);
        auto* ed = new NumberEdit(porte, TEditionInterdits::Regle(i));
        ed->setObjectName(QString::fromLatin1(kChamps[i].ed));
        ed->setProperty("Tag", i + 1);
        ed->setGeometry(2, 2, 100, 26);
        ed->installEventFilter(this);
        cadre->setParent(porte);
        cadre->move(0, 0);
        // The frame is raised above the field, so without this it would take the clicks meant for
        // the text.
        cadre->setAttribute(Qt::WA_TransparentForMouseEvents);
        cadre->raise();
        // A metre cube to start with: an empty field would show as refused before anything is typed.
        ed->setText(Format(QStringLiteral("%.2f"), {1.0}));
        // An edited size is the next zone's, even when the field never took the focus (a text
        // dropped on it): no zone stays selected beside a text that is not its size.
        connect(ed, &QLineEdit::textEdited, this, [this, i] {
            // textEdited comes from user edits only. The setText calls in InitForm and
            // AfficheSelection do not reach this handler, otherwise showing a zone's sizes would
            // deselect it at once.
            FCadres[i]->hide();
            // Skipped when nothing is selected, because OublieSelection rebuilds the whole scene
            // and would do so at every key.
            if (InterditCourant || NumInterditSelectionne >= 0)
                OublieSelection();
        });
        FChamps[i] = ed;
        FCadres[i] = cadre;
        col->addWidget(porte);
        h->addLayout(col);
    }
    auto* imgAjouter = new TImageBouton(bandeau);
    imgAjouter->setObjectName(QStringLiteral("imgAjouter"));
    imgAjouter->SetImage(ImagePlacement(TImagePlacement::Ajouter, 34));
    imgAjouter->setToolTip(QStringLiteral("Ajouter l'interdit"));
    auto* imgSupprimer = new TImageBouton(bandeau);
    imgSupprimer->setObjectName(QStringLiteral("imgSupprimer"));
    imgSupprimer->SetImage(ImagePlacement(TImagePlacement::Supprimer, 34));
    imgSupprimer->setToolTip(QStringLiteral("Supprimer l'interdit sélectionné"));
    for (TImageBouton* b : {imgAjouter, imgSupprimer}) {
        b->setFixedSize(40, 40);
        connect(b, &TImageBouton::clicked, this, [this, b] {
            // The tag is read at the click, not at construction. InitForm sets it to 1 or 2;
            // before that it reads as 0 and the click does nothing.
            const int tag = b->property("Tag").toInt();
            if (tag == 1)
                AjouterInterdit();
            else if (tag == 2)
                SupprimerInterdit();
        });
        h->addWidget(b, 0, Qt::AlignBottom);
    }
    h->addStretch(1);
    auto* boite = new QFrame(bandeau);
    boite->setObjectName(QStringLiteral("lyDimensionLocal"));
    boite->setStyleSheet(QStringLiteral("QFrame#lyDimensionLocal { border: 1px solid #C0C0C0; border-radius: 4px; }"));
    auto* vb = new QVBoxLayout(boite);
    vb->setContentsMargins(8, 4, 8, 4);
    vb->setSpacing(1);
    vb->addWidget(TexteNomme(boite, QStringLiteral("edTitreDimensionLocal"), QStringLiteral("Dimension du local :"), 9,
                             true, CouleursQuilmo::Texte));
    for (const char* nom : {"edLongueurLocal", "edHauteurLocal", "edProfondeurLocal"})
        vb->addWidget(TexteNomme(boite, QString::fromLatin1(nom), QString(), 9, false, CouleursQuilmo::Texte));
    h->addWidget(boite);

    auto* scene = new QWidget(p);
    scene->setObjectName(QStringLiteral("lySceneQuilmo"));
    scene->setGeometry(QRect(ORIGINE_SCENE, QSize(900, 350)));
    // Makes one framed view and wires its mouse signals. The lambda itself may capture by
    // reference as it is used only within the constructor; the handlers outlive it and so capture
    // v by value. Vue().Tag tells FPlacement which view an event came from.
    auto cadreVue = [&](const char* nomRect, const char* nomVue, int vue, int x) {
        auto* r = new QFrame(scene);
        r->setObjectName(QString::fromLatin1(nomRect));
        r->setGeometry(QRect(QPoint(x, 0), TAILLE_VUE));
        auto* v = new TVueScene2D(QString::fromLatin1(nomVue), vue, r);
        v->SetSource(FPlacement.Vue(vue));
        v->SetTailleCadre(TAILLE_VUE);
        connect(v, &TVueScene2D::Presse, this,
                [this, v](QPointF pt, Qt::MouseButton b, Qt::KeyboardModifiers) { PressionVue(v, pt, b); });
        connect(v, &TVueScene2D::Deplace, this, [this, v](QPointF pt, Qt::MouseButtons) {
            // A move only repaints, which keeps a drag light; release and leave go through
            // DrawScene2D, which also refreshes the size fields.
            if (FPlacement.layoutMouseMove(v->Vue().Tag, pt))
                Repeint();
        });
        connect(v, &TVueScene2D::Relache, this, [this, v](QPointF pt, Qt::MouseButton b) {
            if (FPlacement.layoutMouseUp(v->Vue().Tag, pt, Bouton2D(b)))
                DrawScene2D();
        });
        connect(v, &TVueScene2D::Quitte, this, [this, v] {
            if (FPlacement.layoutMouseLeave(v->Vue().Tag))
                DrawScene2D();
        });
        return v;
    };
    FVueDessus = cadreVue("rectDessus", "lyDessus", VUE_DESSUS, 0);
    // The first view ends at 430, which leaves a gap of 40 for the vertical arrow of this one: on
    // the page the arrow spans 508 to 530, between 498 and 538.
    FVueFace = cadreVue("rectFace", "lyFace", VUE_FACE, 470);
    for (auto [nom, texte, x] : {std::tuple{"lbVueDeDessus", "VUE DE DESSUS", 68},
                                 std::tuple{"lbVueDeFace", "VUE DE FACE", 538}}) {
        auto* l = TexteNomme(p, QString::fromLatin1(nom), QString::fromLatin1(texte), 11, true, CouleursQuilmo::Texte);
        l->setGeometry(x, ORIGINE_SCENE.y() - 28, 300, 24);
    }
    struct Axe
    {
        const char* nom;
        TImagePlacement img;
        QPoint pos;
    };
    const int yb = ORIGINE_SCENE.y() + 356;
    // Both arrows of a pair share one position. AfficheAxesOrigine hides them all and then shows
    // one of each pair, so a new arrow needs its name in that list as well.
    const Axe kAxes[] = {
        {"imgX", TImagePlacement::FlecheDroite, {68 + 180, yb}},
        {"imgXInverse", TImagePlacement::FlecheGauche, {68 + 180, yb}},
        {"imgX2", TImagePlacement::FlecheDroite, {68 + 650, yb}},
        {"imgXInverse2", TImagePlacement::FlecheGauche, {68 + 650, yb}},
        {"imgY", TImagePlacement::FlecheHaut, {40, ORIGINE_SCENE.y() + 150}},
        {"imgYInverse", TImagePlacement::FlecheBas, {40, ORIGINE_SCENE.y() + 150}},
        {"imgZ", TImagePlacement::FlecheHaut, {68 + 440, ORIGINE_SCENE.y() + 150}},
        {"imgZInverse", TImagePlacement::FlecheBas, {68 + 440, ORIGINE_SCENE.y() + 150}},
    };
    for (const Axe& a : kAxes) {
        auto* l = new QLabel(p);
        l->setObjectName(QString::fromLatin1(a.nom));
        l->setPixmap(ImagePlacement(a.img, 22));
        l->setGeometry(QRect(a.pos, QSize(22, 22)));
    }

    auto* bas = new QWidget(p);
    bas->setObjectName(QStringLiteral("lyBas"));
    bas->setGeometry(68, ORIGINE_SCENE.y() + 385, 900, 100);
    auto* hb = new QHBoxLayout(bas);
    hb->setContentsMargins(0, 0, 0, 0);
    auto* vpos = new QVBoxLayout();
    vpos->addWidget(TexteNomme(bas, QStringLiteral("lbTitreReperage"), QStringLiteral("Repérage de l'interdit dans la pièce :"),
                               10, true, CouleursQuilmo::Texte));
    vpos->addWidget(TexteNomme(bas, QStringLiteral("lbPositionInterdit"), QString(), 9, false, CouleursQuilmo::Texte));
    vpos->addStretch(1);
    hb->addLayout(vpos, 1);
    auto* imgValider = new TImageBouton(bas);
    imgValider->setObjectName(QStringLiteral("imgValider"));
    imgValider->SetImage(ImagePlacement(TImagePlacement::Valider, 40));
    imgValider->setProperty("Tag", 1);
    auto* imgCancel = new TImageBouton(QStringLiteral("imgCancel"), TPictogramme::Retour, 40, bas);
    imgCancel->setProperty("Tag", 2);
    imgCancel->hide();
    for (TImageBouton* b : {imgValider, imgCancel}) {
        b->setFixedSize(50, 50);
        // Both buttons only go back. Additions are made in the scene as they happen, so leaving
        // has nothing to store.
        connect(b, &TImageBouton::clicked, this, [] {
            if (RouteurCourant)
                RouteurCourant->GoBack();
        });
        hb->addWidget(b, 0, Qt::AlignTop);
    }
}

TfrmSaisieInterdits::~TfrmSaisieInterdits()
{
    // Another instance may have taken the global since; it must not be cleared for that one.
    if (frmSaisieInterdits == this)
        frmSaisieInterdits = nullptr;
}

void TfrmSaisieInterdits::CacheCadres()
{
    for (QFrame* c : FCadres)
        c->hide();
}

// Shows, for each axis, the arrow that matches the sign of the room's origin, zero counting as
// positive. An origin of (0, -2, 1) gives the inverse X arrows, the plain Y arrow and the inverse
// Z arrow. The findChild results are used unchecked, so the names must match those given in the
// constructor.
void TfrmSaisieInterdits::AfficheAxesOrigine()
{
    for (const char* nom : {"imgX", "imgX2", "imgY", "imgZ", "imgXInverse", "imgXInverse2", "imgYInverse", "imgZInverse"})
        FlyPrincipal->findChild<QWidget*>(QString::fromLatin1(nom))->hide();
    // With no room there is no origin to show, and all the arrows stay hidden.
    if (!LocalCourant)
        return;
    const TPoint3DQuilmo& o = LocalCourant->Origine();
    auto montre = [this](const char* nom) { FlyPrincipal->findChild<QWidget*>(QString::fromLatin1(nom))->show(); };
    montre(o.X >= 0 ? "imgXInverse" : "imgX");
    montre(o.X >= 0 ? "imgXInverse2" : "imgX2");
    montre(o.Y >= 0 ? "imgYInverse" : "imgY");
    montre(o.Z >= 0 ? "imgZInverse" : "imgZ");
}

void TfrmSaisieInterdits::InitForm()
{
    CacheCadres();
    // Sizes typed before a change of the length unit keep their length.
    TEditionInterdits::Textes textes;
    // SuitUnite works on this copy; the fields are compared with it afterwards to see which texts
    // changed.
    for (int i = 0; i < TEditionInterdits::NombreChamps; ++i)
        textes[i] = FChamps[i]->text();
    FEdition.SuitUnite(textes);
    for (int i = 0; i < TEditionInterdits::NombreChamps; ++i) {
        // The rule goes in before the text, so a converted size is never judged by the rule of the
        // former unit.
        FChamps[i]->SetRule(TEditionInterdits::Regle(i));
        // An unchanged text is left alone: setText would move the cursor and clear the undo
        // history.
        if (FChamps[i]->text() != textes[i])
            FChamps[i]->setText(textes[i]);
    }
    const int u = UniteLongueur();
    auto texte = [this](const char* nom, const QString& t) {
        FlyPrincipal->findChild<QLabel*>(QString::fromLatin1(nom))->setText(t);
    };
    const QString unite = LibelleLongueur(u);
    if (LocalCourant) {
        texte("edLongueurLocal", Format(QStringLiteral("%s = %.2f %s"), {MessagesTraduits::lb_longueur, LocalCourant->Longueur(), unite}));
        texte("edHauteurLocal", Format(QStringLiteral("%s = %.2f %s"), {MessagesTraduits::lb_hauteur, LocalCourant->Hauteur(), unite}));
        texte("edProfondeurLocal", Format(QStringLiteral("%s = %.2f %s"), {MessagesTraduits::lb_largeur, LocalCourant->Largeur(), unite}));
    }
    texte("lbLongueur", Format(QStringLiteral("%s (%s)"), {MessagesTraduits::lb_LongueurInterdits, unite}));
    texte("lbHauteur", Format(QStringLiteral("%s (%s)"), {MessagesTraduits::lb_EpaisseurInterdits, unite}));
    texte("lbProfondeur", Format(QStringLiteral("%s (%s)"), {MessagesTraduits::lb_LargeurInterdits, unite}));
    // The selection is global and outlives a visit to the page, so it may name a zone of another
    // room. It has to be cleared before InitScene2D, whose last step shows whatever is selected.
    InterditCourant = nullptr;
    NumInterditSelectionne = -1;
    FPlacement.EffaceGardeDoubleClic();
    FPlacement.CacheCadres();
    FlyPrincipal->findChild<QWidget*>(QStringLiteral("imgAjouter"))->setProperty("Tag", 1);
    FlyPrincipal->findChild<QWidget*>(QStringLiteral("imgSupprimer"))->setProperty("Tag", 2);
    // Undoes CacheImgValider, which may have hidden the button during an earlier visit.
    FlyPrincipal->findChild<QWidget*>(QStringLiteral("imgValider"))->show();
    if (RouteurCourant && LocalCourant)
        RouteurCourant->UpdateProjetDansTree(LocalCourant, 6);
    AfficheAxesOrigine();
    InitScene2D();
}

// Has the scene set up afresh, then draws it. DrawScene2D alone is enough when the existing scene
// can be kept.
void TfrmSaisieInterdits::InitScene2D()
{
    FPlacement.InitScene2D();
    DrawScene2D();
}

// Refreshes both views and the position text without touching the size fields or the selection,
// which makes it fit for each step of a drag.
void TfrmSaisieInterdits::Repeint()
{
    FVueDessus->Peindre();
    FVueFace->Peindre();
    QString texte = FPlacement.PositionInterdit();
    // The position text separates its lines with carriage returns; the label needs line feeds to
    // break them.
    FlyPrincipal->findChild<QLabel*>(QStringLiteral("lbPositionInterdit"))->setText(texte.replace(QLatin1Char('\r'), QLatin1Char('\n')));
}

void TfrmSaisieInterdits::DrawScene2D()
{
    // With no scene yet there is nothing to redraw, so it is set up instead. Calling this class's
    // own InitScene2D here would recurse, since that one calls back into DrawScene2D.
    if (!Scene2DCourante)
        FPlacement.InitScene2D();
    else
        FPlacement.DrawScene2D();
    Repeint();
    AfficheSelection();
}

// Brings labels, frames and fields in line with the selection. It also hides the red frames, so a
// refusal is shown only until the next redraw or selection.
void TfrmSaisieInterdits::AfficheSelection()
{
    const bool selection = InterditCourant || NumInterditSelectionne >= 0;
    FlyPrincipal->findChild<QLabel*>(QStringLiteral("lbPositionInterdit"))->setVisible(selection);
    FlyPrincipal->findChild<QLabel*>(QStringLiteral("lbTitreReperage"))->setVisible(selection);
    CacheCadres();
    // The pointer wins over the number; the number is looked up in the current room only when no
    // pointer is set.
    TInterdit* z = InterditCourant ? InterditCourant
                   : LocalCourant && NumInterditSelectionne >= 0
                       ? LocalCourant->GetInterditWithNumInterdit(NumInterditSelectionne)
                       : nullptr;
    // Without a zone the fields keep their text. OublieSelection relies on this: it runs while the
    // user is typing, and the sizes for the next zone must survive it.
    if (!z)
        return;
    FChamps[0]->setText(Format(QStringLiteral("%.2f"), {z->Longueur()}));
    FChamps[1]->setText(Format(QStringLiteral("%.2f"), {z->Hauteur()}));
    FChamps[2]->setText(Format(QStringLiteral("%.2f"), {z->Largeur()}));
}

// Holds until the next InitForm, which shows the button again.
void TfrmSaisieInterdits::CacheImgValider()
{
    FlyPrincipal->findChild<QWidget*>(QStringLiteral("imgValider"))->hide();
}

void TfrmSaisieInterdits::AjouterInterdit()
{
    if (!LocalCourant)
        return;
    // A size that does not read adds nothing: the field already shows why.
    double v[3] = {};
    // All three sizes must read before anything is added, so one bad field leaves the scene as it
    // was.
    for (int i = 0; i < 3; ++i) {
        const NumberReading lu = FChamps[i]->Reading();
        if (!lu.Accepted())
            return;
        v[i] = lu.value;
    }
    // The call takes length, width, height, while the fields run length, height, width. Fields
    // showing 2.00, 0.50 and 1.20 are passed as 2.00, 1.20, 0.50.
    const TAjoutInterdit2D r = FPlacement.AjouterInterdit(v[0], v[2], v[1]);
    FCadres[0]->setVisible(r.RefusLongueur);
    FCadres[1]->setVisible(r.RefusHauteur);
    FCadres[2]->setVisible(r.RefusLargeur);
    // Returning before DrawScene2D keeps the red frames just shown, because AfficheSelection would
    // hide them.
    if (!r.Ajoute)
        return;
    DrawScene2D();
}

void TfrmSaisieInterdits::SupprimerInterdit()
{
    // Works from the pointer only: a zone known just by its number is not offered for deletion.
    if (!InterditCourant || !RouteurCourant)
        return;
    // The router receives the question and the zone; this method neither removes the zone nor
    // clears the selection itself.
    RouteurCourant->DemandeSuppression(
        QStringLiteral("%1 %2").arg(MessagesTraduits::lb_supprimer, EntreGuillemets(MessagesTraduits::lb_interdit)),
        Ponctue(MessagesTraduits::lb_confirmationsupprimerinterdit, u'?'), QString(),
        InterditCourant);
    if (ProjetCourant)
        ProjetCourant->SetDateModification(Now());
}

// Clearing the focus also hands the keyboard to the zone, since ActionFromKeyboard leaves every
// key to an editable field that has it. The press is then passed on, and the page refreshes only
// if FPlacement reports a change.
void TfrmSaisieInterdits::PressionVue(TVueScene2D* pVue, const QPointF& pPoint, Qt::MouseButton pBouton)
{
    // The fields leave the focus: they describe the selected zone now.
    if (QWidget* f = QApplication::focusWidget(); f && FlyPrincipal->isAncestorOf(f))
        f->clearFocus();
    if (!FPlacement.layoutMouseDown(pVue->Vue().Tag, pPoint, Bouton2D(pBouton)))
        return;
    Repeint();
    AfficheSelection();
}

// Returns true when the key was used here, false to let it go on. A read-only field with the focus
// does not hold keys back.
bool TfrmSaisieInterdits::ActionFromKeyboard(int key, Qt::KeyboardModifiers shift)
{
    // While a text field has the focus, every key is the field's.
    if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget()); e && !e->isReadOnly())
        return false;
    switch (FPlacement.ActionInterditFromKeyboard(key, shift)) {
    case TActionClavier2D::Faite:
        Repeint();
        return true;
    // Takes the same path as the delete button, question included. The key counts as used even if
    // no zone could be deleted.
    case TActionClavier2D::Supprimer:
        SupprimerInterdit();
        return true;
    case TActionClavier2D::Aucune: break;
    }
    return false;
}

bool TfrmSaisieInterdits::eventFilter(QObject* o, QEvent* e)
{
    // Focusing a size field: the fields describe the next zone, none is selected.
    if (e->type() == QEvent::FocusIn)
        for (NumberEdit* c : FChamps)
            if (o == c) {
                OublieSelection();
                break;
            }
    // The event is only observed: it goes on to the base class, so the field still takes the focus
    // normally.
    return TPageBase::eventFilter(o, e);
}

// Both globals must be cleared together, as either one alone counts as a selection in
// AfficheSelection. The scene is then set up again so that no zone is drawn from the old
// selection.
void TfrmSaisieInterdits::OublieSelection()
{
    InterditCourant = nullptr;
    NumInterditSelectionne = -1;
    InitScene2D();
}

QUILMO_PAGE(16, TfrmSaisieInterdits)
