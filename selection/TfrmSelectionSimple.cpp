/*
 * Builds the quick selection page in code and turns the user's clicks into changes of the shared
 * SelectionCourante. A criterion click goes through the model, then AfficheScenario looks up the
 * proposals again, fills the three cards and, if the model asks or the panel is already open,
 * rebuilds the product tree and its card grid. The page keeps copies of what it displays, in
 * FPropositions and FProduits, and a clicked card is found again by its index in them. Choosing a
 * card writes it into the selection and opens page 11. The constructor has to run before InitForm,
 * which resets the page at entry.
 */
#include "selection/TfrmSelectionSimple.h"

#include "editing/ElementsEdition.h"
#include "model/MessagesTraduits.h"
#include "model/TLocal.h"
#include "model/TSelection.h"
#include "model/TSysteme.h"
#include "model/u_global.h"
#include "platform/DesktopOpen.h"
#include "platform/NumberFormat.h"
#include "selection/NomPropre.h"
#include "shell/TexteCoupe.h"
#include "shell/TexteElide.h"
#include "shell/ControlesPage.h"
#include "shell/CouleursQuilmo.h"
#include "shell/Dialogues.h"
#include "shell/IRouteur.h"
#include "shell/RegistrePages.h"
#include "shell/TImageBouton.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// Null while no page exists: the constructor sets it and the destructor takes it back.
TfrmSelectionSimple* frmSelectionSimple = nullptr;

namespace {

// Side of a criterion tile in logical pixels. DessinCritere uses literal coordinates laid out
// around the centre (26, 26) of a 52-pixel square, so changing this value alone would resize the
// tile and leave its drawing off centre.
constexpr int kTailleCritere = 52;

// A card's title or description: Arial in the card's colours, cut to its box.
TTexteCoupe* TexteDeCarte(QWidget* parent, const QString& nom, const QString& texte, TCoupe coupe, int points, bool gras,
                          const QColor& couleur)
{
    auto* l = new TTexteCoupe(parent, coupe);
    StyleTexte(l, nom, points, gras, couleur);
    l->setStyleSheet(QStringLiteral("border: none;"));
    l->SetTexteComplet(texte);
    return l;
}
const char* const kPropriete = "carteSelection"; // index of the card a clickable part belongs to

// The picture of a criterion value: a tile with a small drawing, amber when chosen.
QPixmap DessinCritere(const QString& image, bool choisie)
{
    // The tile is painted at twice its size, 104 by 104 real pixels, to stay sharp on dense
    // screens. With the device pixel ratio set before the painter opens, the coordinates below
    // remain in the 0 to 52 range.
    const qreal ratio = 2.0;
    QPixmap pix(QSize(kTailleCritere, kTailleCritere) * ratio);
    pix.setDevicePixelRatio(ratio);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor trait = choisie ? CouleursQuilmo::Blanc : CouleursQuilmo::Texte;
    p.setPen(QPen(choisie ? CouleursQuilmo::Accent : CouleursQuilmo::Inactif, 1.5));
    p.setBrush(choisie ? CouleursQuilmo::Accent : CouleursQuilmo::Blanc);
    p.drawRoundedRect(QRectF(1, 1, kTailleCritere - 2, kTailleCritere - 2), 6, 6);
    p.setPen(QPen(trait, 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    auto Fleche = [&](QPointF a, QPointF b) {
        p.drawLine(a, b);
        // d is the unit vector along the arrow and n its perpendicular; the head is two strokes
        // going 6 back and 5 to either side. From (16, 26) to (40, 26), d is (1, 0) and n is (0,
        // 1), so the strokes end at (34, 31) and (34, 21). The two points must differ, or the
        // length divides by zero.
        const QPointF d = (b - a) / std::hypot(b.x() - a.x(), b.y() - a.y());
        const QPointF n(-d.y(), d.x());
        p.drawLine(b, b - d * 6 + n * 5);
        p.drawLine(b, b - d * 6 - n * 5);
    };
    const QString n = image;
    if (n == "imgMur") {
        p.drawLine(QPointF(12, 10), QPointF(12, 42));
        Fleche({16, 26}, {40, 26});
    } else if (n == "imgPlafond") {
        p.drawLine(QPointF(10, 12), QPointF(42, 12));
        Fleche({26, 16}, {26, 40});
    } else if (n == "imgSol") {
        p.drawLine(QPointF(10, 40), QPointF(42, 40));
        Fleche({26, 36}, {26, 12});
    } else if (n == "imgConduit") {
        p.drawEllipse(QRectF(10, 16, 14, 20));
        p.drawLine(QPointF(17, 16), QPointF(40, 16));
        p.drawLine(QPointF(17, 36), QPointF(40, 36));
        p.drawLine(QPointF(40, 16), QPointF(40, 36));
    } else if (n == "imgCta" || n == "imgVc") {
        // Both names share this box; what is drawn inside it tells them apart.
        p.drawRect(QRectF(10, 14, 32, 24));
        if (n == "imgCta") {
            p.drawEllipse(QRectF(19, 19, 14, 14));
        } else {
            QPainterPath s;
            s.moveTo(14, 26);
            // Four joined curves make the wave: they start at x = 14 and end at 20, 26, 32 and 38,
            // back on y = 26 each time, with one control point above that line and one below.
            for (int i = 0; i < 4; ++i)
                s.cubicTo(17 + i * 6, 18, 17 + i * 6, 34, 20 + i * 6, 26);
            p.drawPath(s);
        }
    } else if (n == "imgVmc") {
        p.drawEllipse(QRectF(12, 12, 28, 28));
        for (int a = 0; a < 3; ++a) {
            // The save and restore bring the origin back for the next blade. Without them the
            // translations and rotations would add up, and the second blade would already be off
            // centre.
            p.save();
            p.translate(26, 26);
            p.rotate(a * 120);
            p.drawLine(QPointF(0, 0), QPointF(0, -11));
            p.restore();
        }
    } else if (n == "imgSoufflage") {
        p.drawLine(QPointF(10, 12), QPointF(42, 12));
        Fleche({20, 16}, {12, 38});
        Fleche({32, 16}, {40, 38});
    } else if (n == "imgReprise") {
        p.drawLine(QPointF(10, 12), QPointF(42, 12));
        Fleche({14, 38}, {22, 17});
        Fleche({38, 38}, {30, 17});
    } else if (n == "imgAutre") {
        Fleche({10, 20}, {42, 20});
        Fleche({42, 32}, {10, 32});
    } else {
        // "All": four dots.
        p.setBrush(trait);
        // The dots are filled shapes, hence no pen. i % 2 gives the column and i / 2 the row, so
        // the centres fall at 18 or 34 on both axes, evenly around 26. An unknown image name also
        // ends up here.
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 4; ++i)
            p.drawEllipse(QPointF(18 + (i % 2) * 16, 18 + (i / 2) * 16), 4, 4);
    }
    return pix;
}

QPixmap PhotoCarte(const QString& chemin, const QSize& taille)
{
    QPixmap pix;
    // An empty path and a file that can't be read give the same null pixmap, which leaves the
    // label blank instead of keeping the previous card's photo.
    if (chemin.isEmpty() || !pix.load(chemin))
        return QPixmap();
    // Fits the picture inside the box without distorting it: 400 by 200 asked into 110 by 110
    // gives 110 by 55. A smaller picture is enlarged in the same way.
    return pix.scaled(taille, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// The data-sheet icon: the resource folder's "pdf.png", or the drawn one when that file is missing.
QPixmap IconePdf(int taille)
{
    QPixmap pix;
    // The file name is joined to the folder as it stands, with no separator added, so
    // PathRessource has to end with one. With no current system the drawn icon is used.
    if (SystemeCourant && pix.load(SystemeCourant->PathRessource() + QStringLiteral("pdf.png")))
        return pix.scaled(taille, taille, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return Pictogramme(TPictogramme::Pdf, taille, CouleursQuilmo::Secondaire);
}

// A card's frame; its stroke thickens while the mouse is over the card.
void TraitCadre(QFrame* f, int epaisseur)
{
    // The rule selects the frame by its object name, so the name must be set before this call, as
    // Cadre does, and the border isn't passed on to the labels inside. The whole sheet is replaced
    // at each call.
    f->setStyleSheet(QStringLiteral("#%1 { background: white; border: %2px solid %3; border-radius: 4px; }")
                         .arg(f->objectName())
                         .arg(epaisseur)
                         .arg(CouleursQuilmo::Accent.name()));
    // Leaves the current thickness readable on the frame without parsing its style sheet.
    f->setProperty("epaisseurTrait", epaisseur);
}

QFrame* Cadre(QWidget* parent, const QString& nom)
{
    auto* f = new QFrame(parent);
    f->setObjectName(nom);
    TraitCadre(f, 1);
    return f;
}

QFrame* CadreDe(QObject* carte)
{
    // Looks at direct children only and stops at the first match. The cards put their frame
    // directly under themselves; a wrapper added between the two would silently end the hover
    // effect. Callers test for null.
    for (QObject* o : carte->children())
        if (auto* f = qobject_cast<QFrame*>(o))
            return f;
    return nullptr;
}

} // namespace

TfrmSelectionSimple::TfrmSelectionSimple() : TPageBase(QStringLiteral("frmSelectionSimple"))
{
    frmSelectionSimple = this;
    TSelectionSimpleModele::InitCriteres(SelectionCourante);

    auto* racine = new QVBoxLayout(lyParent());
    racine->setContentsMargins(16, 10, 16, 10);
    racine->setSpacing(8);

    // The three criteria.
    auto* criteres = new QHBoxLayout();
    criteres->setSpacing(24);
    racine->addLayout(criteres);
    struct Groupe
    {
        TGroupeCritere groupe;
        const char* nom;
        const char* titre;
    };
    const Groupe groupes[] = {{TGroupeCritere::Positionnement, "lbPositionnement", "Positionnement"},
                              {TGroupeCritere::Systeme, "lbSysteme", "Système en amont du diffuseur"},
                              {TGroupeCritere::Mode, "lbMode", "Mode"}};
    // Tooltips by image name; a value absent from this table gets none.
    const QHash<QString, QString> bulles = {
        {"imgCta", "Centrale de traitement d'air"},
        {"imgVc", "Ventilo-convecteur"},
        {"imgVmc", "Ventilation"},
        {"imgReprise", "Extraction, transfert, apport ou rejet"},
        {"imgAutre", "Extraction, transfert, apport ou rejet"},
    };
    for (const Groupe& g : groupes) {
        auto* colonne = new QVBoxLayout();
        colonne->setSpacing(4);
        colonne->addWidget(TexteNomme(lyParent(), QString::fromLatin1(g.nom), QString::fromUtf8(g.titre), 12, true,
                                      CouleursQuilmo::Accent));
        auto* ligne = new QHBoxLayout();
        ligne->setSpacing(6);
        for (const TValeurCritere& v : TSelectionSimpleModele::Valeurs(g.groupe)) {
            const QString nom = QString::fromLatin1(v.image);
            auto* case_ = new QVBoxLayout();
            case_->setSpacing(2);
            ImageCritere ic{g.groupe, v.code, nullptr, nullptr};
            // A value has two stacked buttons, plain and chosen, of which AfficheCriteres shows
            // one. Both are connected to the same click, and it is the model that decides whether
            // clicking the value already chosen changes anything.
            for (bool choisie : {false, true}) {
                auto* b = new TImageBouton(lyParent());
                b->setObjectName(choisie ? nom + QStringLiteral("Neg") : nom);
                b->SetImage(DessinCritere(nom, choisie));
                b->setFixedSize(kTailleCritere, kTailleCritere);
                b->setCursor(Qt::PointingHandCursor);
                SetTag(b, choisie ? v.code : 0);
                if (bulles.contains(nom))
                    b->setToolTip(bulles.value(nom));
                if (choisie)
                    b->SetOpaciteRepos(1.0);
                // Copied for the lambda, which runs long after g and v, references belonging to
                // these loops, have ended.
                const TGroupeCritere gr = g.groupe;
                const int code = v.code;
                connect(b, &TImageBouton::clicked, this, [this, gr, code] { CritereClick(gr, code); });
                case_->addWidget(b, 0, Qt::AlignHCenter);
                (choisie ? ic.choisie : ic.simple) = b;
            }
            // The caption's name comes from the image's by dropping its first three letters:
            // "imgMur" gives "lbMur".
            auto* legende = TexteNomme(lyParent(), QStringLiteral("lb") + nom.mid(3), QString::fromUtf8(v.legende), 9,
                                       false, CouleursQuilmo::Texte);
            legende->setAlignment(Qt::AlignHCenter);
            case_->addWidget(legende);
            ligne->addLayout(case_);
            // Stored after the inner loop, once both pointers are set; AfficheCriteres and
            // AfficheScenario use them without a null test.
            FImages.append(ic);
        }
        ligne->addStretch(1);
        colonne->addLayout(ligne);
        criteres->addLayout(colonne);
    }
    criteres->addStretch(1);

    // The proposals.
    auto* resultats = new QWidget(lyParent());
    resultats->setObjectName(QStringLiteral("lyResultats"));
    auto* lr = new QVBoxLayout(resultats);
    lr->setContentsMargins(0, 6, 0, 0);
    lr->setSpacing(8);
    FlbPasDeResultats = TexteNomme(resultats, QStringLiteral("lbPasDeResultats"), QStringLiteral("Pas de résultats rapides..."),
                                   12, false, CouleursQuilmo::Secondaire);
    lr->addWidget(FlbPasDeResultats);
    FlyCartes = new QWidget(resultats);
    FlyCartes->setObjectName(QStringLiteral("lyCartes"));
    auto* lyCartes = new QHBoxLayout(FlyCartes);
    lyCartes->setContentsMargins(0, 0, 0, 0);
    lyCartes->setSpacing(12);
    for (int k = 0; k < 3; ++k) {
        auto* carte = new QWidget(FlyCartes);
        carte->setObjectName(QStringLiteral("lyRes%1").arg(k + 1));
        SetTag(carte, k + 1);
        carte->setCursor(Qt::PointingHandCursor);
        // This index is how eventFilter gets from the clicked widget to its entry in
        // FPropositions. It starts at 0, while the object names and the tag start at 1.
        carte->setProperty(kPropriete, k);
        carte->installEventFilter(this);
        // A hidden card still counts in the layout. Otherwise, with equal stretches, two visible
        // cards would each widen to half the row.
        QSizePolicy sp = carte->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        carte->setSizePolicy(sp);
        carte->setFixedHeight(150);
        auto* lc = new QVBoxLayout(carte);
        lc->setContentsMargins(0, 0, 0, 0);
        auto* rect = Cadre(carte, QStringLiteral("rectRes%1").arg(k + 1));
        lc->addWidget(rect);
        auto* g = new QGridLayout(rect);
        g->setContentsMargins(10, 8, 8, 8);
        auto* photo = new QLabel(rect);
        photo->setObjectName(QStringLiteral("Image%1").arg(k + 1));
        photo->setFixedSize(110, 110);
        photo->setAlignment(Qt::AlignCenter);
        photo->setStyleSheet(QStringLiteral("border: none;"));
        // The photo spans both rows on the left, the title runs over the two columns beside it,
        // and the description and the data-sheet button share the second row.
        g->addWidget(photo, 0, 0, 2, 1);
        auto* titre = TexteNomme(rect, QStringLiteral("Text%1").arg(k + 1), QString(), 12, true, CouleursQuilmo::Texte);
        titre->setStyleSheet(titre->styleSheet() + QStringLiteral("border: none;"));
        g->addWidget(titre, 0, 1, 1, 2);
        auto* desc = TexteNomme(rect, QStringLiteral("lbDescription0%1").arg(k + 1), QString(), 10, false,
                                CouleursQuilmo::Secondaire);
        desc->setWordWrap(true);
        desc->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        desc->setStyleSheet(desc->styleSheet() + QStringLiteral("border: none;"));
        g->addWidget(desc, 1, 1);
        auto* pdf = new TImageBouton(rect);
        // Photos take Image1 to Image3 and data-sheet buttons Image4 to Image6, so the second card
        // holds Image2 and Image5. AfficheCarte finds the parts again by these names and doesn't
        // test the result: the two places must change together.
        pdf->setObjectName(QStringLiteral("Image%1").arg(k + 4));
        pdf->SetImage(IconePdf(30));
        pdf->setFixedSize(30, 30);
        pdf->setCursor(Qt::PointingHandCursor);
        // The path isn't captured: it is read from the button's property at click time, because
        // the button is built once and then serves one proposal after another.
        connect(pdf, &TImageBouton::clicked, this, [pdf] { PdfNextpageClick(pdf); });
        g->addWidget(pdf, 1, 2, Qt::AlignBottom);
        g->setColumnStretch(1, 1);
        g->setRowStretch(1, 1);
        // Clicks on the photo and the texts go through to the card, where the event filter waits
        // for them. The data-sheet button is left out of this list so that it receives its own
        // clicks.
        for (QWidget* w : {static_cast<QWidget*>(photo), static_cast<QWidget*>(titre), static_cast<QWidget*>(desc)})
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
        FCartes[static_cast<size_t>(k)] = carte;
        lyCartes->addWidget(carte, 1);
    }
    lr->addWidget(FlyCartes);

    // "More results" and the catalogue panel.
    FlyBtPlusResultats = new QWidget(resultats);
    FlyBtPlusResultats->setObjectName(QStringLiteral("lyBtPlusResultats"));
    FlyBtPlusResultats->setCursor(Qt::PointingHandCursor);
    FlyBtPlusResultats->installEventFilter(this);
    auto* lb = new QHBoxLayout(FlyBtPlusResultats);
    lb->setContentsMargins(0, 0, 0, 0);
    auto* lbPlus = TexteNomme(FlyBtPlusResultats, QStringLiteral("lbPlusResultats"),
                              QStringLiteral("Afficher plus de résultats..."), 11, true, CouleursQuilmo::Accent);
    lbPlus->setAttribute(Qt::WA_TransparentForMouseEvents);
    lb->addWidget(lbPlus);
    lb->addStretch(1);
    lr->addWidget(FlyBtPlusResultats);

    FlyPlusResultats = new QWidget(resultats);
    FlyPlusResultats->setObjectName(QStringLiteral("lyPlusResultats"));
    auto* lp = new QHBoxLayout(FlyPlusResultats);
    lp->setContentsMargins(0, 0, 0, 0);
    lp->setSpacing(12);
    auto* lyTree = new QWidget(FlyPlusResultats);
    lyTree->setObjectName(QStringLiteral("lyTree"));
    lyTree->setFixedWidth(300);
    auto* lt = new QVBoxLayout(lyTree);
    lt->setContentsMargins(0, 0, 0, 0);
    auto* layout1 = new QWidget(lyTree);
    layout1->setObjectName(QStringLiteral("Layout1"));
    layout1->setCursor(Qt::PointingHandCursor);
    layout1->installEventFilter(this);
    auto* l1 = new QHBoxLayout(layout1);
    l1->setContentsMargins(4, 2, 4, 2);
    auto* lbTous = TexteNomme(layout1, QStringLiteral("lbTousLesProduits"), QStringLiteral("Tous les produits"), 11, true,
                              CouleursQuilmo::Texte);
    lbTous->setAttribute(Qt::WA_TransparentForMouseEvents);
    l1->addWidget(lbTous);
    lt->addWidget(layout1);
    FTvSatin = new QTreeWidget(lyTree);
    FTvSatin->setObjectName(QStringLiteral("TvSatin"));
    FTvSatin->setColumnCount(1);
    FTvSatin->header()->hide();
    FTvSatin->setItemDelegate(new TDelegueNomGarde(FTvSatin));
    lt->addWidget(FTvSatin, 1);
    // By mouse or keys alike.
    connect(FTvSatin, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item)
            RafraichitProduits(FNoeuds.value(item, nullptr));
    });
    lp->addWidget(lyTree);
    FVertScrollBox1 = new QScrollArea(FlyPlusResultats);
    FVertScrollBox1->setObjectName(QStringLiteral("VertScrollBox1"));
    FVertScrollBox1->setWidgetResizable(true);
    FVertScrollBox1->setFrameShape(QFrame::NoFrame);
    // The scroll area resizes its widget to fill the view, so this carrier takes the extra height
    // in its final stretch and the fixed-height grid stays at the top.
    auto* porteur = new QWidget();
    auto* lporteur = new QVBoxLayout(porteur);
    lporteur->setContentsMargins(0, 0, 0, 0);
    FlyListeUnites = new QWidget(porteur);
    FlyListeUnites->setObjectName(QStringLiteral("lyListeUnites"));
    auto* grille = new QGridLayout(FlyListeUnites);
    grille->setContentsMargins(0, 0, 0, 0);
    grille->setSpacing(0);
    grille->setColumnStretch(0, 1);
    grille->setColumnStretch(1, 1);
    lporteur->addWidget(FlyListeUnites);
    lporteur->addStretch(1);
    FVertScrollBox1->setWidget(porteur);
    lp->addWidget(FVertScrollBox1, 1);
    lr->addWidget(FlyPlusResultats, 1);
    // It must stay the last item of this layout: InitForm and BoutonPlusResultatsClick reach it as
    // count() - 1 to change its stretch.
    lr->addStretch(1); // takes the room while the panel is closed
    FlyResultats = lr;
    racine->addWidget(resultats, 1);

    auto* pied = new QHBoxLayout();
    auto* imgCancel = ImageNommee(lyParent(), QStringLiteral("imgCancel"), TPictogramme::Retour, 40, 0.7,
                                  CouleursQuilmo::Accent);
    imgCancel->setToolTip(QStringLiteral("Retour"));
    SetTag(imgCancel, 2);
    connect(imgCancel, &TImageBouton::clicked, this, [] {
        if (RouteurCourant)
            RouteurCourant->GoBack();
    });
    pied->addWidget(imgCancel);
    pied->addStretch(1);
    FimgValider = ImageNommee(lyParent(), QStringLiteral("imgValider"), TPictogramme::Valider, 40, 0.7,
                              CouleursQuilmo::Accent);
    SetTag(FimgValider, 1);
    pied->addWidget(FimgValider);
    racine->addLayout(pied);
}

TfrmSelectionSimple::~TfrmSelectionSimple()
{
    VideArbreProduits(FArbre);
    // If another instance has since taken the global, its pointer is left alone.
    if (frmSelectionSimple == this)
        frmSelectionSimple = nullptr;
}

TSelectionSimpleModele TfrmSelectionSimple::Modele() const
{
    // A new model for each call, on the sources current at that moment. Nothing is remembered in
    // it from one call to the next: the lasting state is in SelectionCourante, FArbre and the
    // page's own lists.
    return TSelectionSimpleModele(TSourcesSelectionSimple::Courant());
}

void TfrmSelectionSimple::InitForm()
{
    FimgValider->hide();
    FlbPasDeResultats->hide();
    FlyPlusResultats->hide();
    // Gives the spare height back to the closing spacer, which BoutonPlusResultatsClick had set to
    // 0 if the panel was opened on an earlier visit.
    FlyResultats->setStretch(FlyResultats->count() - 1, 1);
    FlyBtPlusResultats->show();
    // The selection is prepared before anything reads it: AfficheCriteres shows its codes and
    // AfficheScenario searches with them. The panel is hidden above for the same reason of order,
    // since AfficheScenario would rebuild the tree of a panel still open and may itself open it.
    TSelectionSimpleModele::Entree(SelectionCourante);
    AfficheCriteres();
    AfficheScenario();
}

void TfrmSelectionSimple::AfficheCriteres()
{
    for (const ImageCritere& ic : FImages) {
        // One button of the pair is visible at a time. If the selection's code matches no value of
        // the group, the whole group shows as not chosen.
        const bool choisie = TSelectionSimpleModele::Critere(SelectionCourante, ic.groupe) == ic.code;
        ic.simple->setVisible(!choisie);
        ic.choisie->setVisible(choisie);
    }
}

void TfrmSelectionSimple::CritereClick(TGroupeCritere groupe, int code)
{
    // When the model reports no change, the cards, the tree and the user's place in it stay as
    // they are.
    if (!TSelectionSimpleModele::ChoisitCritere(SelectionCourante, groupe, code))
        return;
    AfficheCriteres();
    AfficheScenario();
}

void TfrmSelectionSimple::AfficheScenario()
{
    // No second lookup while this one runs.
    for (const ImageCritere& ic : FImages) {
        ic.simple->setEnabled(false);
        ic.choisie->setEnabled(false);
    }
    const auto p = Modele().AfficheScenario(SelectionCourante, LocalCourant);
    for (int k = 0; k < 3; ++k) {
        AfficheCarte(k, p.cartes[static_cast<size_t>(k)]);
        // Takes back the thick border a card may have kept from the mouse being over it when its
        // content changed.
        if (QFrame* f = CadreDe(FCartes[static_cast<size_t>(k)]))
            TraitCadre(f, 1);
    }
    FlbPasDeResultats->setVisible(p.pasDeResultats);
    // Hidden cards keep their places; a row of none gives its room to the catalogue panel.
    FlyCartes->setVisible(std::any_of(p.cartes.begin(), p.cartes.end(), [](const TCarteSelection& c) { return c.visible; }));
    // The panel is opened on request but never closed here: if the user had opened it, it stays
    // and is refilled for the new criteria. isVisibleTo asks whether it is hidden relative to the
    // page, so the answer holds even while the page itself isn't on screen.
    if (p.ouvrePanneau) {
        BoutonPlusResultatsClick();
    } else if (FlyPlusResultats->isVisibleTo(lyParent())) {
        AfficheArbreProduits();
        RafraichitProduits(nullptr);
    }
    for (const ImageCritere& ic : FImages) {
        ic.simple->setEnabled(true);
        ic.choisie->setEnabled(true);
    }
}

void TfrmSelectionSimple::AfficheCarte(int k, const TCarteSelection& carte)
{
    // Kept because the card's widgets hold display texts only; a later click passes this stored
    // proposal to SelectionClick.
    FPropositions[static_cast<size_t>(k)] = carte;
    QWidget* w = FCartes[static_cast<size_t>(k)];
    w->setVisible(carte.visible);
    auto* photo = w->findChild<QLabel*>(QStringLiteral("Image%1").arg(k + 1));
    auto* titre = w->findChild<QLabel*>(QStringLiteral("Text%1").arg(k + 1));
    auto* desc = w->findChild<QLabel*>(QStringLiteral("lbDescription0%1").arg(k + 1));
    auto* pdf = w->findChild<TImageBouton*>(QStringLiteral("Image%1").arg(k + 4));
    photo->setPixmap(PhotoCarte(carte.cheminPhoto, photo->size()));
    titre->setText(carte.titre);
    desc->setText(carte.description);
    // Set even when empty, so that a path from the preceding proposal can't remain behind the
    // hidden button.
    pdf->setProperty("TagString", carte.pdf);
    pdf->setVisible(!carte.pdf.isEmpty());
}

void TfrmSelectionSimple::SelectionClick(const TCarteSelection& carte)
{
    // The choice is written first, then the page changes; a refused card leaves the user here.
    // Without a router the selection is still made, but no page opens.
    if (TSelectionSimpleModele::ChoisitCarte(SelectionCourante, carte) && RouteurCourant)
        RouteurCourant->AfficheForm(11, false);
}

void TfrmSelectionSimple::PdfNextpageClick(QObject* sender)
{
    // A null sender or a missing property comes out as an empty path, and nothing is opened.
    const QString chemin = sender ? sender->property("TagString").toString() : QString();
    if (chemin.isEmpty())
        return;
    // Told even when the card has gone meanwhile: the message names the file.
    OpenWithDesktop(QUrl::fromLocalFile(chemin), nullptr, [chemin](bool ouvert) {
        if (!ouvert)
            AfficheErreur(Format(MessagesTraduits::lb_fichiernonouvert, {QDir::toNativeSeparators(chemin)}));
    });
}

void TfrmSelectionSimple::BoutonPlusResultatsClick()
{
    FlyBtPlusResultats->hide();
    FlyPlusResultats->show();
    // With the spacer at 0, the panel is the one item left with a stretch and takes the free
    // height. A spacer still at 1 would share it half and half.
    FlyResultats->setStretch(FlyResultats->count() - 1, 0);
    AfficheArbreProduits();
    // The rebuilt tree has no chosen node yet, so the grid starts with the products for a null
    // node, as the "Tous les produits" heading does.
    RafraichitProduits(nullptr);
}

void TfrmSelectionSimple::layoutTousLesProduitsClick()
{
    {
        // Clearing the current item would otherwise send currentItemChanged. The block ends with
        // this scope, before the explicit refresh.
        const QSignalBlocker bloque(FTvSatin);
        FTvSatin->clearSelection();
        FTvSatin->setCurrentItem(nullptr);
    }
    RafraichitProduits(nullptr);
}

void TfrmSelectionSimple::MiroirNoeud(QTreeWidgetItem* parent, const INoeudArbreProduits* noeud)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(FTvSatin);
    item->setText(0, noeud->Text());
    // A product keeps its own name when the column is too narrow for its family's name.
    if (noeud->NbEnfants() == 0) {
        item->setData(0, RoleNomGarde, NomPropreDuTexte(noeud->Text()));
        item->setToolTip(0, noeud->Text());
    }
    // Links the item to its node for the selection handler. The pointer isn't owned and stays good
    // until FArbre is next refilled, which is why AfficheArbreProduits empties this map
    // beforehand.
    FNoeuds.insert(item, noeud);
    // Children are added in the tree's own order, under the item just made; the recursion ends at
    // nodes without children.
    for (int i = 0; i < noeud->NbEnfants(); ++i)
        MiroirNoeud(item, noeud->Enfant(i));
}

void TfrmSelectionSimple::AfficheArbreProduits()
{
    // The widget's items point into the tree: they go first.
    const QSignalBlocker bloque(FTvSatin);
    FTvSatin->clear();
    FNoeuds.clear();
    Modele().RemplitArbre(FArbre, SelectionCourante);
    for (int i = 0; i < FArbre.NbRacines(); ++i)
        MiroirNoeud(nullptr, FArbre.Racine(i));
    FTvSatin->expandAll();
    // Done while the signals are still blocked: a view gaining the focus can make its first item
    // current, and the handler would then list that item's products instead of the full list the
    // callers ask for next.
    FTvSatin->setFocus();
}

void TfrmSelectionSimple::RafraichitProduits(const INoeudArbreProduits* noeud)
{
    // The old cards go before FProduits is replaced, because their indexes refer to the old list.
    // CreeCarteProduit also numbers from the size of FIndexCartes: a leftover entry would shift
    // the new cards away from their products.
    ClearCardsProduits();
    FProduits = Modele().ProduitsDuNoeud(FArbre, noeud, SelectionCourante);
    for (const TCarteSelection& c : FProduits)
        CreeCarteProduit(c);
    // The height is set from the number of products since the grid sits in a scroll area; it has
    // to leave room for the rows of 100 pixels that CreeCarteProduit makes.
    FlyListeUnites->setFixedHeight(TSelectionSimpleModele::HauteurGrille(static_cast<int>(FProduits.size())));
}

void TfrmSelectionSimple::ClearCardsProduits()
{
    const QList<QWidget*> cartes = FlyListeUnites->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (auto it = cartes.rbegin(); it != cartes.rend(); ++it) {
        // Forgotten before it is retired: the map is keyed by the widget's address, and an entry
        // left behind would also count in the numbering of the next cards.
        FIndexCartes.remove(*it);
        RetireCarte(*it);
    }
}

void TfrmSelectionSimple::CreeCarteProduit(const TCarteSelection& carte)
{
    auto* grille = static_cast<QGridLayout*>(FlyListeUnites->layout());
    // The next free index, equal to the product's position in FProduits as long as the cards are
    // created in list order from an empty map.
    const int k = static_cast<int>(FIndexCartes.size());
    auto* w = new QWidget(FlyListeUnites);
    w->setObjectName(NomControle(QStringLiteral("lyCard"), k));
    SetTag(w, carte.indexArticle);
    w->setProperty("TagString", carte.photo);
    w->setCursor(Qt::PointingHandCursor);
    w->installEventFilter(this);
    FIndexCartes.insert(w, k);
    auto* lw = new QVBoxLayout(w);
    // The grid has no spacing, so these margins make the gaps: 5 + 5 = 10 pixels between two
    // neighbours and 5 below, which leaves a frame 95 high in a card of 100.
    lw->setContentsMargins(5, 0, 5, 5);
    auto* fond = Cadre(w, NomControle(QStringLiteral("rectFondCard"), k));
    lw->addWidget(fond);
    auto* lf = new QHBoxLayout(fond);
    lf->setContentsMargins(10, 5, 5, 5);
    auto* img = new QLabel(fond);
    img->setObjectName(NomControle(QStringLiteral("imgCard"), k));
    img->setFixedWidth(80);
    img->setStyleSheet(QStringLiteral("border: none;"));
    img->setPixmap(PhotoCarte(carte.cheminPhoto, QSize(80, 80)));
    img->setAttribute(Qt::WA_TransparentForMouseEvents);
    lf->addWidget(img);
    auto* desc = new QWidget(fond);
    desc->setObjectName(NomControle(QStringLiteral("lyDescriptionCard"), k));
    auto* ld = new QVBoxLayout(desc);
    ld->setContentsMargins(0, 0, 5, 5);
    ld->setSpacing(0);
    auto* lyTitre = new QWidget(desc);
    lyTitre->setObjectName(NomControle(QStringLiteral("lyDescriptionTitreCard"), k));
    lyTitre->setFixedHeight(30);
    auto* lt = new QHBoxLayout(lyTitre);
    lt->setContentsMargins(0, 0, 0, 0);
    // The title is cut at any character to fill its single line of 30 pixels, whereas the
    // description below is cut between words.
    auto* titre = TexteDeCarte(lyTitre, NomControle(QStringLiteral("lbTitreCard"), k), carte.titre, TCoupe::Caractere, 12,
                               true, CouleursQuilmo::Texte);
    // A long family name gives way around its product's own name.
    titre->SetNomGarde(NomPropreFamille(carte.idFam));
    titre->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    titre->setAttribute(Qt::WA_TransparentForMouseEvents);
    lt->addWidget(titre);
    ld->addWidget(lyTitre);
    auto* lyTexte = new QWidget(desc);
    lyTexte->setObjectName(NomControle(QStringLiteral("lyDescriptionTextCard"), k));
    auto* lx = new QHBoxLayout(lyTexte);
    lx->setContentsMargins(0, 5, 0, 0);
    auto* texte = TexteDeCarte(lyTexte, NomControle(QStringLiteral("lbTextCard"), k), carte.description, TCoupe::Mot, 11,
                               false, CouleursQuilmo::Secondaire);
    texte->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    texte->setAttribute(Qt::WA_TransparentForMouseEvents);
    lx->addWidget(texte, 1);
    auto* lyPdf = new QWidget(lyTexte);
    lyPdf->setObjectName(NomControle(QStringLiteral("lyPdfCard"), k));
    lyPdf->setFixedWidth(30);
    auto* lpdf = new QVBoxLayout(lyPdf);
    lpdf->setContentsMargins(0, 0, 0, 0);
    lpdf->addStretch(1);
    auto* pdf = new TImageBouton(lyPdf);
    pdf->setObjectName(NomControle(QStringLiteral("imgPdfCard"), k));
    pdf->SetImage(IconePdf(30));
    pdf->setFixedSize(30, 30);
    pdf->setProperty("TagString", carte.pdf);
    pdf->setVisible(!carte.pdf.isEmpty());
    pdf->setCursor(Qt::PointingHandCursor);
    connect(pdf, &TImageBouton::clicked, this, [pdf] { PdfNextpageClick(pdf); });
    lpdf->addWidget(pdf);
    lx->addWidget(lyPdf);
    ld->addWidget(lyTexte, 1);
    lf->addWidget(desc, 1);
    w->setFixedHeight(100);
    // Two cards per row, filled from left to right: k = 4, the fifth product, goes to row 2,
    // column 0.
    grille->addWidget(w, k / 2, k % 2);
}

bool TfrmSelectionSimple::eventFilter(QObject* o, QEvent* e)
{
    // Hovering thickens the border to 2 pixels and leaving brings it back to 1. Returning false
    // lets the widget handle the event as usual.
    if (e->type() == QEvent::Enter || e->type() == QEvent::Leave) {
        if (QFrame* f = CadreDe(o))
            TraitCadre(f, e->type() == QEvent::Enter ? 2 : 1);
        return false;
    }
    if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonRelease)
        return TPageBase::eventFilter(o, e);
    // Other mouse buttons are passed on untouched and choose nothing.
    if (static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton)
        return false;
    if (e->type() == QEvent::MouseButtonPress)
        return true; // the release on the same widget is the click
    // The position is relative to the widget, so a release outside its rectangle means the mouse
    // was dragged away: the click is dropped, yet the event is still consumed.
    if (!static_cast<QWidget*>(o)->rect().contains(static_cast<QMouseEvent*>(e)->position().toPoint()))
        return true;
    if (o == FlyBtPlusResultats) {
        BoutonPlusResultatsClick();
    } else if (o->objectName() == QLatin1String("Layout1")) {
        layoutTousLesProduitsClick();
    } else if (o->property(kPropriete).isValid()) {
        // The property is present on the three proposal cards only, which keeps the index between
        // 0 and 2.
        SelectionClick(FPropositions[static_cast<size_t>(o->property(kPropriete).toInt())]);
    } else if (FIndexCartes.contains(o)) {
        const int i = FIndexCartes.value(o);
        // An index that no longer matches the current list is ignored rather than read out of
        // bounds.
        if (i >= 0 && i < FProduits.size())
            SelectionClick(FProduits[i]);
    }
    return true;
}

QUILMO_PAGE(9, TfrmSelectionSimple)
