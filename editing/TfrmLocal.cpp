/*
 * Edits the current room: its name, type, dimensions, comfort, airflows and temperatures on the
 * left, its origin corner and the way to the forbidden zones on the right. InitForm fills the page
 * from LocalCourant, has FEdition memorise that state, then raises FBranche, the flag that lets
 * the combos and origin buttons reach their handlers; while it is down, changes made by code are
 * not taken for the user's. Typed text goes to LocalChangeEdit and a chosen type or absorption to
 * LocalChangeCombo; both save through FEdition.Enregistre, then have MarqueRefus mark the refused
 * fields. The origin corner is written straight to the room by changePositionOrigine.
 */
#include "editing/TfrmLocal.h"

#include "catalogue/u_selectionSimple.h"
#include "editing/ElementsEdition.h"
#include "model/MessagesTraduits.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TUnite.h"
#include "model/u_global.h"
#include "model/TLocal_Unites.h"
#include "model/u_units.h"
#include "model/uf_utilit_selection.h"
#include "platform/ComboObjets.h"
#include "platform/NumberFormat.h"
#include "platform/NumberRoutines.h"
#include "shell/CouleursQuilmo.h"
#include "shell/IRouteur.h"
#include "shell/NumberEdit.h"
#include "shell/RegistrePages.h"
#include "shell/TImageBouton.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmLocal* frmLocal = nullptr;

namespace {

using C = ControleLocal;

// One room type: the number its combo item carries, the translated name shown in the combo, and
// the fixed legend written under its tile.
struct TypeLocal
{
    int type;
    // A pointer, not a copy: InitComboTypeLocal reads the text at each opening of the page and so
    // takes whatever it holds by then.
    QString* message;
    const char* legende;
};

// The tile loop in the constructor counts these 13 entries by hand, so a type added here needs
// that count changed too. The numbers are also what FindApplication receives.
const TypeLocal kTypes[] = {
    {1, &MessagesTraduits::lb_aeroportgare, "Aéroport - Gare"},
    {2, &MessagesTraduits::lb_amphiteatre, "Amphi-théâtre"},
    {3, &MessagesTraduits::lb_bureaux, "Bureaux"},
    {4, &MessagesTraduits::lb_chambredhopital, "Chambre d'hôpital"},
    {5, &MessagesTraduits::lb_chambredhotes, "Chambre d'hôtel"},
    {6, &MessagesTraduits::lb_commercesdeproximites, "Commerces de proximités"},
    {7, &MessagesTraduits::lb_grandessurfaces, "Grandes surfaces"},
    {8, &MessagesTraduits::lb_piscines, "Piscines"},
    {9, &MessagesTraduits::lb_restaurant, "Restaurant"},
    {10, &MessagesTraduits::lb_salledattente, "Salle d'attente"},
    {11, &MessagesTraduits::lb_salledeclasse, "Salle de classe"},
    {12, &MessagesTraduits::lb_salledereunion, "Salle de réunion"},
    {13, &MessagesTraduits::lb_salledesport, "Salle de sport"},
};

// Presets as exact decimals so a stored 0.15 matches its item.
struct Preset
{
    QString* message;
    // The number 6 stands for the custom entry and is tested as such in the code; its value of 0
    // is no real absorption.
    int index;
    double valeur;
};
// The custom entry is in the first row though its number is 6, so entries have to be looked up by
// number or value, not by row.
const Preset kSabine[] = {
    {&MessagesTraduits::lb_personnalise, 6, 0},
    {&MessagesTraduits::lb_localtressourd, 1, 0.45},
    {&MessagesTraduits::lb_localsourd, 2, 0.25},
    {&MessagesTraduits::lb_localmoyen, 3, 0.15},
    {&MessagesTraduits::lb_localreverberant, 4, 0.10},
    {&MessagesTraduits::lb_localtresreverberant, 5, 0.05},
};

// Corners: signs of X, Y, Z for rbPos1..8.
const int kCoins[9][3] = {{0, 0, 0}, {-1, -1, 1}, {-1, 1, 1}, {1, 1, 1}, {1, -1, 1},
                          {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}};
// In the same order as kCoins. Corners are numbered from 1 like the radio buttons, so entry 0 is
// padding in both tables. The four names in Pl go with a Z sign of 1, the four in So with -1.
const char* const kImagesCoins[9] = {"",           "lyImgGaAvPl", "lyImgGaArPl", "lyImgDrArPl", "lyImgDrAvPl",
                                     "lyImgGaAvSo", "lyImgGaArSo", "lyImgDrArSo", "lyImgDrAvSo"};

// The origin box: one oblique drawing of the room with a radio button on each of its eight
// corners; the corner pictures sit under the buttons, so hiding some never moves the others.
constexpr int kLargeurPiece = 236;
constexpr int kHauteurPiece = 190;

QPointF PointCoin(int sx, int sy, int sz)
{
    // Pixel y grows downwards, hence the negative y of depth and height. The corners fall between
    // x 22 and 218 and y 16 and 160, so a 30 pixel disc centred on one spans at most x 7 to 233
    // and y 1 to 175, inside the 236 by 190 picture. Changing a vector means checking these bounds
    // again.
    const QPointF o(22, 160), dx(140, 0), dy(56, -44), dz(0, -100);
    // A positive sign adds the whole edge, anything else adds nothing: corner 3, signs (1, 1, 1),
    // lands on x = 22 + 140 + 56 = 218 and y = 160 - 44 - 100 = 16.
    return o + dx * (sx > 0 ? 1 : 0) + dy * (sy > 0 ? 1 : 0) + dz * (sz > 0 ? 1 : 0);
}

QPointF PointCoin(int coin)
{
    return PointCoin(kCoins[coin][0], kCoins[coin][1], kCoins[coin][2]);
}

QPixmap DessinPiece()
{
    QPixmap pix(kLargeurPiece, kHauteurPiece);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    // The floor tinted, so floor and ceiling corners read apart.
    QColor sol = CouleursQuilmo::Accent;
    sol.setAlpha(50);
    p.setPen(Qt::NoPen);
    p.setBrush(sol);
    // The corners are taken in turn round the floor; left to right on both rows, they would draw a
    // crossed shape.
    p.drawPolygon(QPolygonF({PointCoin(-1, -1, -1), PointCoin(1, -1, -1), PointCoin(1, 1, -1), PointCoin(-1, 1, -1)}));
    p.setBrush(Qt::NoBrush);
    const QPen plein(CouleursQuilmo::Secondaire, 1.5);
    QPen cache(CouleursQuilmo::Secondaire, 1.2, Qt::DashLine);
    // Each of the four pairs of signs draws one edge along each axis, which makes the twelve edges
    // of the box.
    for (int a : {-1, 1})
        for (int b : {-1, 1}) {
            // The three edges of the left, back, floor corner are behind the room.
            p.setPen(a == 1 && b == -1 ? cache : plein);
            // The meaning of a and b shifts with the edge: the signs of Y and Z here, of X and Z
            // for the next one, of X and Y for the last. Each dashed test therefore differs, yet
            // all three pick the edge that touches corner (-1, 1, -1).
            p.drawLine(PointCoin(-1, a, b), PointCoin(1, a, b));
            p.setPen(a == -1 && b == -1 ? cache : plein);
            p.drawLine(PointCoin(a, -1, b), PointCoin(a, 1, b));
            p.setPen(a == -1 && b == 1 ? cache : plein);
            p.drawLine(PointCoin(a, b, -1), PointCoin(a, b, 1));
        }
    return pix;
}

// The mark of the origin corner, a disc under its radio button.
QPixmap DessinCoin()
{
    QPixmap pix(30, 30);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    QColor c = CouleursQuilmo::Accent;
    c.setAlpha(150);
    p.setPen(QPen(CouleursQuilmo::Accent, 2));
    p.setBrush(c);
    // The inset leaves room for the pen: 2 pixels wide and centred on the outline, it reaches 1
    // pixel beyond the ellipse, still within the 30 pixel picture.
    p.drawEllipse(QRectF(2, 2, 26, 26));
    return pix;
}

} // namespace

TfrmLocal::TfrmLocal() : TPageBase(QStringLiteral("frmLocal"))
{
    frmLocal = this;
    auto* racine = new QVBoxLayout(lyParent());
    racine->setContentsMargins(16, 12, 16, 12);
    auto* corps = new QHBoxLayout();
    racine->addLayout(corps, 1);
    auto* g = new QGridLayout();
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(6);
    corps->addLayout(g, 3);

    // Makes the field of one control: a NumberEdit when TEditionLocal::Regle has a rule for it, a
    // plain line edit otherwise. The two save by different paths, the first through numberEdited,
    // the second through the key release caught in eventFilter.
    auto Edit = [&](C c, const QString& nom, int largeur = 110) {
        QLineEdit* e = nullptr;
        NumberRule regle;
        if (TEditionLocal::Regle(c, regle)) {
            auto* n = new NumberEdit(lyParent(), regle);
            n->setObjectName(nom);
            connect(n, &NumberEdit::numberEdited, this, [this, n] { LocalChangeEdit(n); });
            e = n;
        } else {
            e = EditNomme(lyParent(), nom);
        }
        // The minimum is capped at 80 so that wide fields can still shrink: one of 110 ranges from
        // 80 to 110, one of 400 from 80 to 400.
        e->setMinimumWidth(std::min(largeur, 80));
        e->setMaximumWidth(largeur);
        e->installEventFilter(this);
        // Text, SetText, InitForm and MarqueRefus all reach the fields through this map, so a
        // field made outside Edit would be neither read nor marked.
        FEdits[c] = e;
        return e;
    };
    auto Leg = [&](const QString& nom, const QString& texte, int id = 0) {
        auto* l = TexteNomme(lyParent(), nom, texte, 10, false, CouleursQuilmo::Texte);
        // A long legend (Russian temperatures) takes two lines rather than widening the window.
        l->setWordWrap(true);
        // A non-zero id marks a legend whose text AfficheLegendes rewrites with its unit; those
        // are created empty. The ids, 1 to 11, must agree with the indexes used there.
        if (id)
            FLegendes[id] = l;
        return l;
    };
    auto Section = [&](const QString& nom, const QString& texte) {
        return TexteNomme(lyParent(), nom, texte, 13, true, CouleursQuilmo::Accent);
    };
    // The row under construction: the widget added with r++ is the last of its row, and those
    // before it share that row.
    int r = 0;
    g->addWidget(Section(QStringLiteral("lbLocal"), QStringLiteral("Local")), r++, 0, 1, 4);
    g->addWidget(Leg(QStringLiteral("lbNomLocal"), QStringLiteral("Nom du local")), r, 0);
    g->addWidget(Edit(C::edNomLocal, QStringLiteral("edNomLocal"), 400), r++, 1, 1, 3);
    g->addWidget(Leg(QStringLiteral("lbTypeLocal"), QStringLiteral("Type de local")), r, 0);
    auto* edType = Edit(C::edTypeLocal, QStringLiteral("edTypeLocal"), 400);
    // Not typed into: a click opens the tiles (see eventFilter), and LocalChangeCombo copies the
    // chosen name here.
    edType->setReadOnly(true);
    edType->setPlaceholderText(QStringLiteral("Sélection du type de local"));
    edType->setCursor(Qt::PointingHandCursor);
    g->addWidget(edType, r++, 1, 1, 3);
    FcbTypeLocal = new QComboBox(lyParent());
    FcbTypeLocal->setObjectName(QStringLiteral("cbTypeLocal"));
    FcbTypeLocal->hide(); // the tiles and the edit in front stand for it
    connect(FcbTypeLocal, &QComboBox::currentIndexChanged, this, [this] {
        // InitForm empties and refills this combo, which moves its index as well; FBranche is down
        // then, so nothing is saved.
        if (FBranche)
            LocalChangeCombo();
    });

    g->addWidget(Section(QStringLiteral("lbDimensions"), QStringLiteral("Dimensions")), r++, 0, 1, 4);
    g->addWidget(Leg(QStringLiteral("lbLongueur"), QString(), 1), r, 0);
    g->addWidget(Edit(C::edLongueur, QStringLiteral("edLongueur")), r, 1);
    g->addWidget(Leg(QStringLiteral("lbLargeur"), QString(), 2), r, 2);
    g->addWidget(Edit(C::edLargeur, QStringLiteral("edLargeur")), r++, 3);
    g->addWidget(Leg(QStringLiteral("lbHauteur"), QString(), 3), r, 0);
    g->addWidget(Edit(C::edHauteur, QStringLiteral("edHauteur")), r++, 1);

    g->addWidget(Section(QStringLiteral("lbConfort"), QStringLiteral("Confort et acoustique")), r++, 0, 1, 4);
    g->addWidget(Leg(QStringLiteral("lbVt"), QString(), 4), r, 0);
    g->addWidget(Edit(C::edVt, QStringLiteral("edVt")), r, 1);
    auto* lbNr = Leg(QStringLiteral("lbNr"), QStringLiteral("Niveau de pression acoustique max. reco. en dB(A)"));
    lbNr->setWordWrap(true);
    g->addWidget(lbNr, r, 2);
    g->addWidget(Edit(C::edNr, QStringLiteral("edNr")), r++, 3);
    g->addWidget(Leg(QStringLiteral("lbSabine"), QStringLiteral("Coef. Sabine")), r, 0);
    FcbSabine = new QComboBox(lyParent());
    FcbSabine->setObjectName(QStringLiteral("cbSabine"));
    g->addWidget(FcbSabine, r, 1, 1, 2);
    g->addWidget(Edit(C::edSabine, QStringLiteral("edSabine")), r++, 3);
    connect(FcbSabine, &QComboBox::currentIndexChanged, this, [this] {
        if (FBranche)
            LocalChangeCombo();
    });

    g->addWidget(Section(QStringLiteral("lbDebits"), QStringLiteral("Débits")), r++, 0, 1, 4);
    g->addWidget(Leg(QStringLiteral("lbDebitSoufflage"), QString(), 5), r, 0);
    g->addWidget(Edit(C::edDebitSoufflage, QStringLiteral("edDebitSoufflage")), r, 1);
    g->addWidget(Leg(QStringLiteral("lbDebitExtraction"), QString(), 6), r, 2);
    g->addWidget(Edit(C::edDebitExtraction, QStringLiteral("edDebitExtraction")), r++, 3);
    g->addWidget(Leg(QStringLiteral("lbDebitTransfert"), QString(), 7), r, 0);
    g->addWidget(Edit(C::edDebitTransfert, QStringLiteral("edDebitTransfert")), r++, 1);

    g->addWidget(Section(QStringLiteral("lbTemperatures"), QStringLiteral("Températures")), r++, 0, 1, 4);
    g->addWidget(Leg(QStringLiteral("lbTemperatureInterieure"), QString(), 8), r, 0);
    g->addWidget(Edit(C::edTemperatureInterieureHiver, QStringLiteral("edTemperatureInterieureHiver")), r, 1);
    g->addWidget(Leg(QStringLiteral("lbTemperatureInterieureEte"), QString(), 9), r, 2);
    g->addWidget(Edit(C::edTemperatureInterieureEte, QStringLiteral("edTemperatureInterieureEte")), r++, 3);
    g->addWidget(Leg(QStringLiteral("lbTemperatureSoufflage"), QString(), 10), r, 0);
    g->addWidget(Edit(C::edTemperatureSoufflageHiver, QStringLiteral("edTemperatureSoufflageHiver")), r, 1);
    g->addWidget(Leg(QStringLiteral("lbTemperatureSoufflageEte"), QString(), 11), r, 2);
    g->addWidget(Edit(C::edTemperatureSoufflageEte, QStringLiteral("edTemperatureSoufflageEte")), r++, 3);
    // The empty row after the last one takes the spare height and keeps the fields packed at the
    // top.
    g->setRowStretch(r, 1);

    // Right: origin corner and forbidden zones.
    auto* droite = new QVBoxLayout();
    corps->addSpacing(16);
    corps->addLayout(droite, 2);
    auto* lyChangerOrigine = new QWidget(lyParent());
    lyChangerOrigine->setObjectName(QStringLiteral("lyChangerOrigine"));
    auto* o = new QGridLayout(lyChangerOrigine);
    o->setContentsMargins(0, 0, 0, 0);
    o->addWidget(TexteNomme(lyChangerOrigine, QStringLiteral("lbChangerOrigine"), QStringLiteral("Changer d'origine"), 13,
                            true, CouleursQuilmo::Accent),
                 0, 0, 1, 4);
    auto* image16 = new QLabel(lyChangerOrigine);
    image16->setObjectName(QStringLiteral("Image16"));
    image16->setPixmap(DessinPiece());
    image16->setFixedSize(kLargeurPiece, kHauteurPiece);
    o->addWidget(image16, 1, 0, 1, 4, Qt::AlignHCenter);
    auto* groupe = new QButtonGroup(this);
    groupe->setObjectName(QStringLiteral("positionOrigine"));
    for (int i = 1; i <= 8; ++i) {
        const QPoint centre = PointCoin(i).toPoint();
        // Disc and button are children of the drawing, so PointCoin's coordinates serve them
        // directly. Qt stacks children in order of creation: the disc has to be made before its
        // button to lie beneath it.
        auto* coin = new QLabel(image16);
        coin->setObjectName(QString::fromLatin1(kImagesCoins[i]));
        coin->setPixmap(DessinCoin());
        coin->setFixedSize(30, 30);
        coin->move(centre - QPoint(15, 15));
        FCoins[i] = coin;
        FrbPos[i] = new QRadioButton(image16);
        FrbPos[i]->setObjectName(QStringLiteral("rbPos%1").arg(i));
        // Sized before being moved, because the centring uses the button's own width and height.
        FrbPos[i]->resize(FrbPos[i]->sizeHint());
        FrbPos[i]->move(centre - QPoint(FrbPos[i]->width() / 2, FrbPos[i]->height() / 2));
        groupe->addButton(FrbPos[i], i);
        connect(FrbPos[i], &QRadioButton::toggled, this, [this](bool on) {
            // A change of corner toggles two buttons, the one released and the one chosen; testing
            // on keeps a single call, made for the chosen one.
            if (on && FBranche)
                changePositionOrigine();
        });
    }
    droite->addWidget(lyChangerOrigine);
    auto* layout3 = new QWidget(lyParent());
    layout3->setObjectName(QStringLiteral("Layout3"));
    auto* l3 = new QHBoxLayout(layout3);
    auto* img15 = ImageNommee(layout3, QStringLiteral("Image15"), TPictoEdition::Interdit, 40, 0.7,
                              CouleursQuilmo::Accent);
    l3->addWidget(img15);
    auto* t3 = new QVBoxLayout();
    t3->addWidget(TexteNomme(layout3, QStringLiteral("lbInterdits"), QStringLiteral("Intégration des interdits"), 12, true,
                             CouleursQuilmo::Texte));
    t3->addWidget(TexteNomme(layout3, QStringLiteral("lbInterditsExemples"),
                             QStringLiteral("(poutres, poteaux, escaliers, etc.)"), 9, false, CouleursQuilmo::Secondaire));
    l3->addLayout(t3);
    l3->addStretch(1);
    connect(img15, &TImageBouton::clicked, this, [] {
        if (RouteurCourant)
            RouteurCourant->AfficheForm(16, false);
    });
    droite->addWidget(layout3);
    droite->addStretch(1);

    auto* pied = new QHBoxLayout();
    pied->addStretch(1);
    auto* imgValider = ImageNommee(lyParent(), QStringLiteral("imgValider"), TPictogramme::Valider, 40, 0.7,
                                   CouleursQuilmo::Accent);
    imgValider->setToolTip(QStringLiteral("Étape suivante : placement des terminaux"));
    pied->addWidget(imgValider);
    racine->addLayout(pied);
    connect(imgValider, &TImageBouton::clicked, this, [] {
        // InitForm may have made the room's last terminal current; both are reset before page 8 is
        // asked for, so none is selected or current at that point.
        NumUniteSelectionnee = -1;
        UniteCourante = nullptr;
        if (!RouteurCourant)
            return;
        RouteurCourant->AfficheForm(8, false);
        if (LocalCourant)
            RouteurCourant->UpdateProjetDansTree(LocalCourant, 8);
    });

    // The type tiles, over the page.
    FlyCallout = new QWidget(lyParent());
    FlyCallout->setObjectName(QStringLiteral("lyCallout"));
    FlyCallout->hide();
    // Once shown it covers the whole page, so a click beside the tiles lands on it and eventFilter
    // can close it.
    FlyCallout->installEventFilter(this);
    auto* rect = new QFrame(FlyCallout);
    rect->setObjectName(QStringLiteral("rectCallout"));
    rect->setStyleSheet(QStringLiteral("#rectCallout { background: %1; border-radius: 6px; }").arg(CouleursQuilmo::Accent.name()));
    auto* grille = new QGridLayout(rect);
    grille->setObjectName(QStringLiteral("GridLayout1"));
    grille->setSpacing(4);
    for (int i = 0; i < 13; ++i) {
        const TypeLocal& t = kTypes[i];
        auto* tuile = new QWidget(rect);
        tuile->setFixedSize(66 + 30, 76);
        auto* tl = new QVBoxLayout(tuile);
        tl->setContentsMargins(2, 2, 2, 2);
        auto* img = ImageNommee(tuile, QStringLiteral("Image%1").arg(t.type), TPictoEdition::Local, 36, 0.7, Qt::white);
        img->setProperty("Tag", t.type);
        auto* lb = TexteCliquable(tuile, QStringLiteral("Label%1").arg(t.type), QString::fromUtf8(t.legende), 8, false,
                                  Qt::white);
        lb->setProperty("Tag", t.type);
        lb->setAlignment(Qt::AlignCenter);
        lb->setWordWrap(true);
        tl->addWidget(img, 0, Qt::AlignHCenter);
        tl->addWidget(lb);
        const int tag = t.type;
        // Picture and legend lead to the same handler, so the tile answers on either.
        connect(img, &TImageBouton::clicked, this, [this, tag] { SelectionTypeLocalClick(tag); });
        connect(lb, &TTexteCliquable::clicked, this, [this, tag] { SelectionTypeLocalClick(tag); });
        // Five tiles to a row: the last, i = 12, goes to row 2, column 2.
        grille->addWidget(tuile, i / 5, i % 5);
    }
}

TfrmLocal::~TfrmLocal()
{
    if (frmLocal == this)
        frmLocal = nullptr;
}

// ---------------------------------------------------------------------------------------------

QString TfrmLocal::Text(ControleLocal pControle) const
{
    // A control that has no field reads as an empty text, and SetText ignores it likewise.
    auto it = FEdits.find(pControle);
    return it == FEdits.end() ? QString() : it->second->text();
}

void TfrmLocal::SetText(ControleLocal pControle, const QString& pTexte)
{
    auto it = FEdits.find(pControle);
    if (it != FEdits.end())
        it->second->setText(pTexte);
}

void TfrmLocal::SelectionneTypeLocal(int pIndex)
{
    // pIndex is the number carried by the item, 1 to 13 as in kTypes, not its row in the combo.
    SelectionneComboParIndex(FcbTypeLocal, pIndex);
}

int TfrmLocal::IndexTypeLocal() const
{
    return GetIndexComboObjet(FcbTypeLocal);
}

QString TfrmLocal::TexteTypeLocal() const
{
    return FcbTypeLocal->currentText();
}

void TfrmLocal::SelectionneSabine(double pValeur)
{
    SelectionneComboParValeur(FcbSabine, pValeur);
}

int TfrmLocal::IndexEtValeurSabine(double& pValeur) const
{
    QVariant v;
    const int i = GetIndexEtValeurComboObjet(FcbSabine, v);
    // Written in each case: a QVariant left empty converts to 0, which is also the value of the
    // custom entry.
    pValeur = v.toDouble();
    return i;
}

void TfrmLocal::InitComboTypeLocal()
{
    // The choice is read before the combo is emptied and put back once the items are made again
    // with the present texts.
    const int index = GetIndexComboObjet(FcbTypeLocal);
    ViderComboObjets(FcbTypeLocal);
    for (const TypeLocal& t : kTypes)
        AddComboItem(FcbTypeLocal, *t.message, TObjetCombo(t.type));
    SelectionneComboParIndex(FcbTypeLocal, index);
}

void TfrmLocal::InitComboSabine()
{
    QVariant v;
    GetIndexEtValeurComboObjet(FcbSabine, v);
    double valeur = v.toDouble();
    // An empty value and the custom entry both read as 0; the list then starts on 0.15, the medium
    // preset.
    if (valeur == 0)
        valeur = 0.15;
    ViderComboObjets(FcbSabine);
    for (const Preset& p : kSabine)
        AddComboItem(FcbSabine, *p.message, p.index == 6 ? TObjetCombo(6, 0) : TObjetCombo(p.index, p.valeur));
    SelectionneComboParValeur(FcbSabine, valeur);
}

void TfrmLocal::AfficheLegendes()
{
    // Without a session the legends fall back on unit codes 1, 1, 1 and, for airflow, 2.
    const int ut = SessionCourante ? SessionCourante->UniteTemperature() : 1;
    const int ul = SessionCourante ? SessionCourante->UniteLongueur() : 1;
    const int uv = SessionCourante ? SessionCourante->UniteVitesse() : 1;
    const int ud = SessionCourante ? SessionCourante->UniteDebit() : 2;
    // Puts the unit in brackets after the name: "Largeur" and "m" give "Largeur (m)".
    auto cap = [](const QString& m, const QString& u) { return QStringLiteral("%1 (%2)").arg(m, u); };
    FLegendes[1]->setText(cap(MessagesTraduits::lb_longueur, LibelleLongueur(ul)));
    FLegendes[2]->setText(cap(MessagesTraduits::lb_largeur, LibelleLongueur(ul)));
    FLegendes[3]->setText(cap(MessagesTraduits::lb_hauteur, LibelleLongueur(ul)));
    FLegendes[4]->setText(cap(MessagesTraduits::lb_vt, LibelleVitesse(uv)));
    FLegendes[5]->setText(cap(MessagesTraduits::lb_debitsoufflage, LibelleDebit(ud)));
    FLegendes[6]->setText(cap(MessagesTraduits::lb_debitextraction, LibelleDebit(ud)));
    FLegendes[7]->setText(cap(MessagesTraduits::lb_debittransfert, LibelleDebit(ud)));
    FLegendes[8]->setText(cap(MessagesTraduits::lb_TemperatureInterieureHiver, LibelleTemperature(ut)));
    FLegendes[9]->setText(cap(MessagesTraduits::lb_TemperatureInterieureEte, LibelleTemperature(ut)));
    FLegendes[10]->setText(cap(MessagesTraduits::lb_TemperatureSoufflageHiver, LibelleTemperature(ut)));
    FLegendes[11]->setText(cap(MessagesTraduits::lb_TemperatureSoufflageEte, LibelleTemperature(ut)));
}

void TfrmLocal::InitForm()
{
    // Down while the page is filled and raised on the last line. With no current room the return
    // comes first, so the combos and origin buttons stay without effect.
    FBranche = false;
    // Both combos need their items before the room's type and absorption can be selected in them.
    InitComboTypeLocal();
    InitComboSabine();
    AfficheLegendes();
    FlyCallout->hide();
    // The ranges are in the display units, which the settings may have changed since.
    for (const auto& [c, w] : FEdits) {
        NumberRule regle;
        if (auto* n = qobject_cast<NumberEdit*>(w); n && TEditionLocal::Regle(c, regle))
            n->SetRule(regle);
    }
    if (!LocalCourant)
        return;
    LocalCourant->AfficheLocal(this);
    // Opening the page changes nothing in the room; only a room that never had an origin corner
    // gets the one of its negative signs, as the first save would give it.
    const TPoint3DQuilmo o = LocalCourant->Origine();
    if (o.X == 0 && o.Y == 0 && o.Z == 0 && LocalCourant->ListeUnites().IsEmpty() &&
        LocalCourant->ListeInterdits().IsEmpty())
        LocalCourant->ReplaceOrigine(LocalCourant->Longueur_Native(), LocalCourant->Largeur_Native(),
                                     LocalCourant->Hauteur_Native());
    // Comes once the fields hold the room's values and its origin is settled, and before the user
    // can type, so that what is memorised is the room as it was opened.
    FEdition.Memorise(LocalCourant, this);
    MarqueRefus();
    AfficheRadioOrigine();
    AfficheCoinOrigine();
    if (!LocalCourant->ListeUnites().IsEmpty())
        UniteCourante = LocalCourant->ListeUnites().Last();
    if (RouteurCourant)
        RouteurCourant->UpdateProjetDansTree(LocalCourant, -1);
    FBranche = true;
}

bool TfrmLocal::eventFilter(QObject* o, QEvent* e)
{
    // A release on the cover itself, outside the tiles, closes it without choosing; returning true
    // stops the event there.
    if (o == FlyCallout && e->type() == QEvent::MouseButtonRelease) {
        FlyCallout->hide();
        return true;
    }
    if (o == FEdits[C::edTypeLocal] && e->type() == QEvent::MouseButtonRelease) {
        FlyCallout->setGeometry(lyParent()->rect());
        auto* rect = FlyCallout->findChild<QWidget*>(QStringLiteral("rectCallout"));
        // The tile frame is in no layout of its parent, so it has to be given its size here.
        rect->adjustSize();
        // Four pixels below the type field. The cover fills lyParent from its top left corner, so
        // a point in the page's coordinates is also right for the frame inside it.
        const QPoint p = FEdits[C::edTypeLocal]->mapTo(lyParent(), QPoint(0, FEdits[C::edTypeLocal]->height() + 4));
        rect->move(p);
        FlyCallout->show();
        FlyCallout->raise();
        return true;
    }
    // Signalled when a number field gets the focus, before its text can change.
    if (e->type() == QEvent::FocusIn && qobject_cast<NumberEdit*>(o))
        FEdition.DebutSaisie(LocalCourant);
    // Number fields write back when their text is edited (NumberEdit::numberEdited).
    if (e->type() == QEvent::KeyRelease && !qobject_cast<NumberEdit*>(o))
        for (const auto& [c, w] : FEdits)
            if (w == o && c != C::edTypeLocal) {
                // Acting on the release rather than the press matters: by then the field's text
                // includes the key just typed. The type field is left out, as its text comes from
                // the combo.
                LocalChangeEdit(o);
                break;
            }
    return TPageBase::eventFilter(o, e);
}

void TfrmLocal::LocalChangeEdit(QObject* pSender)
{
    if (!LocalCourant)
        return;
    // A custom absorption typed and refused leaves the preset chosen.
    auto* sabine = qobject_cast<NumberEdit*>(FEdits[C::edSabine]);
    if (pSender == sabine && !sabine->Refused()) {
        // Without this, moving the combo would run LocalChangeCombo, which can put the type's own
        // Vt and Nr over the user's figures and rewrites the absorption being typed.
        FBranche = false;
        const double v = StrToFloatSecurise(FEdits[C::edSabine]->text());
        bool trouve = false;
        for (int i = 0; i < FcbSabine->count(); ++i) {
            const TObjetCombo ob = FcbSabine->itemData(i).value<TObjetCombo>();
            // Typing 0.15 selects the medium preset; 0.17 matches none and falls to the custom
            // entry below. That entry is skipped here, otherwise a typed 0 would match its
            // placeholder value.
            if (ob.Index != 6 && qAbs(ob.Value.toDouble() - v) < 1e-9) {
                FcbSabine->setCurrentIndex(i);
                trouve = true;
                break;
            }
        }
        if (!trouve)
            SelectionneComboParIndex(FcbSabine, 6);
        FBranche = true;
    }
    const bool dimension = pSender == FEdits[C::edLongueur] || pSender == FEdits[C::edLargeur] ||
                           pSender == FEdits[C::edHauteur];
    // A room holding terminals or zones keeps its dimensions until the question asked when the
    // user leaves the page.
    if (dimension && (!LocalCourant->ListeUnites().IsEmpty() || !LocalCourant->ListeInterdits().IsEmpty()))
        DimensionsLocalModifiees = FEdition.DimensionsEnAttente(LocalCourant, this);
    // Follows the waiting dimensions' test above, and is given the page rather than the sender.
    FEdition.Enregistre(LocalCourant, this);
    MarqueRefus();
    // Discs and buttons are read again from the room, in case the save has changed its origin.
    AfficheCoinOrigine();
    AfficheRadioOrigine();
}

void TfrmLocal::MarqueRefus()
{
    if (!LocalCourant)
        return;
    // Each number field is set at each call: one missing from the map gets an empty refusal, so a
    // mark left by an earlier value does not outlast its correction.
    const std::map<ControleLocal, QString> refus = FEdition.Refus(LocalCourant, this);
    for (const auto& [c, w] : FEdits)
        if (auto* n = qobject_cast<NumberEdit*>(w)) {
            auto it = refus.find(c);
            n->SetRefusal(it == refus.end() ? QString() : it->second);
        }
}

void TfrmLocal::LocalChangeCombo()
{
    if (!LocalCourant)
        return;
    if (ApplicationsVentilCourantes)
        if (const TApplicationVentil* app = ApplicationsVentilCourantes->FindApplication(IndexTypeLocal())) {
            // The type's recommended speed is converted to the display unit, since the field is
            // read in that unit. When the type has no entry, both fields keep their figures.
            FEdits[C::edVt]->setText(Format(QStringLiteral("%.3f"), {UnitesAffichage::VitesseAffichee(app->Vt())}));
            FEdits[C::edNr]->setText(Format(QStringLiteral("%d"), {app->NiveaudBA()}));
        }
    FEdits[C::edTypeLocal]->setText(TexteTypeLocal());
    FEdition.Enregistre(LocalCourant, this);
    MarqueRefus();
    // Read back from the room after the save, so the field shows the coefficient the room now
    // holds.
    FEdits[C::edSabine]->setText(Format(QStringLiteral("%f"), {LocalCourant->CoefSabine()}));
}

void TfrmLocal::SelectionTypeLocalClick(int pTag)
{
    // Setting the combo is enough: its index change runs LocalChangeCombo, which fills the fields
    // and saves. A tag of 0 or less only closes the tiles.
    if (pTag > 0)
        SelectionneComboParIndex(FcbTypeLocal, pTag);
    FlyCallout->hide();
}

void TfrmLocal::changePositionOrigine()
{
    if (!LocalCourant)
        return;
    TPoint3DQuilmo o(0, 0, 0);
    for (int i = 1; i <= 8; ++i)
        if (FrbPos[i]->isChecked()) {
            // The room is centred on zero, so a corner is half of each dimension with the corner's
            // signs: in a room of 6 by 4 by 3, corner 1, signs (-1, -1, 1), gives (-3, -2, 1.5).
            o = TPoint3DQuilmo(kCoins[i][0] * LocalCourant->Longueur_Native() / 2,
                               kCoins[i][1] * LocalCourant->Largeur_Native() / 2,
                               kCoins[i][2] * LocalCourant->Hauteur_Native() / 2);
            break;
        }
    LocalCourant->SetOrigine(o);
    // Only the discs need redrawing, the user having just checked the button.
    AfficheCoinOrigine();
}

void TfrmLocal::AfficheRadioOrigine()
{
    // Restored rather than raised at the end: InitForm calls this with the flag down and needs it
    // to stay so, LocalChangeEdit with the flag up.
    const bool avant = FBranche;
    FBranche = false;
    auto* groupe = FrbPos[1]->group();
    // An exclusive group refuses to uncheck its checked button, so the rule is lifted while all
    // eight are cleared.
    groupe->setExclusive(false);
    for (int i = 1; i <= 8; ++i)
        FrbPos[i]->setChecked(false);
    groupe->setExclusive(true);
    if (LocalCourant) {
        const TPoint3DQuilmo o = LocalCourant->Origine();
        auto signe = [](double v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); };
        // All three signs must agree. Corners have no zero sign, so an origin with a zero
        // coordinate leaves the eight buttons unchecked.
        for (int i = 1; i <= 8; ++i)
            if (signe(o.X) == kCoins[i][0] && signe(o.Y) == kCoins[i][1] && signe(o.Z) == kCoins[i][2])
                FrbPos[i]->setChecked(true);
    }
    FBranche = avant;
}

void TfrmLocal::AfficheCoinOrigine()
{
    const TPoint3DQuilmo o = LocalCourant ? LocalCourant->Origine() : TPoint3DQuilmo(0, 0, 0);
    auto signe = [](double v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); };
    const int s[3] = {signe(o.X), signe(o.Y), signe(o.Z)};
    for (int i = 1; i <= 8; ++i) {
        // A disc is hidden as soon as one non-zero sign disagrees; a zero coordinate rules nothing
        // out. An origin at (-3, 0, 1.5) thus shows corners 1 and 2, and one at zero shows all
        // eight, where AfficheRadioOrigine would check none.
        bool visible = true;
        for (int k = 0; k < 3; ++k)
            if (s[k] != 0 && s[k] != kCoins[i][k])
                visible = false;
        FCoins[i]->setVisible(visible);
    }
}

QUILMO_PAGE(7, TfrmLocal)
