/*
 * Builds and drives the page where a user sizes a terminal: inputs on the left, results in the
 * centre, the distribution and slot panels beneath them. The widgets are made once by the
 * constructor, and InitForm then fits them to the current selection, room and units. A user's
 * change goes first to the model behind it (FSelection or FRepartition), and the Affiche methods
 * redraw the widgets from there with signals blocked, so that a redraw is not taken for typing.
 * FSelection stays null until an InitForm finds a technical base, which is why the handlers test
 * it. Validation hands the chosen row to FValidation and shows what it reports.
 */
#include "selection/TfrmSelectionEtendue.h"

#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseTech.h"
#include "catalogue/u_ficheTerminal.h"
#include "editing/ElementsEdition.h"
#include "model/MessagesTraduits.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSelection.h"
#include "model/TSysteme.h"
#include "model/TUnite.h"
#include "model/u_global.h"
#include "platform/FileRoutines.h"
#include "platform/TDateTime.h"
#include "selection/LignePressePapier.h"
#include "shell/CouleursQuilmo.h"
#include "shell/IRouteur.h"
#include "shell/NumberEdit.h"
#include "shell/RegistrePages.h"
#include "shell/TablePages.h"
#include "shell/THoteModal.h"
#include "shell/TexteElide.h"
#include "shell/TImageBouton.h"
#include "translation/TTranslation.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSignalBlocker>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

TfrmSelectionEtendue* frmSelectionEtendue = nullptr;

namespace {

// One input row held as data: Construit, PlaceLignes and AjusteLargeurEntrees walk the same table.
// An entry must set one of combo and edit, because Construit builds a NumberEdit and indexes
// FEdits as soon as combo is negative.
struct RangeeEntree
{
    LigneEntree ligne;
    const char* libelle; // objectName of the caption
    const char* texte;   // design caption
    // A plain int so that -1 can mean none; otherwise it indexes FCombos directly.
    int combo;           // ComboEntree, or -1
    int edit;            // EditEntree, or -1
};

// The order here is the order on screen, since PlaceLignes numbers the shown rows as it walks the
// table. FLignes is indexed by the enum value instead, so moving an entry is enough to move its
// row. An entry left out would still compile, as a zero-filled row with null names.
const RangeeEntree kRangees[NB_LIGNES_ENTREE] = {
    {LigneEntree::lyDebit, "lbDebit", "Débit", -1, int(EditEntree::edDebit)},
    {LigneEntree::lyVk2ms, "lbVk2ms", "Vk > 2 m/s", int(ComboEntree::cbVk2ms), -1},
    {LigneEntree::lyContrainteAcoustique, "lbContrainteAcoustique", "Contrainte acoustique",
     int(ComboEntree::cbContrainteAcoustique), -1},
    {LigneEntree::lyLongueur, "lbLongueur", "Longueur", -1, int(EditEntree::edLongueur)},
    {LigneEntree::lyEffetParoi, "lbEffetParoi", "Effet de paroi", int(ComboEntree::cbEffetParoi), -1},
    {LigneEntree::lyNr, "lbNr", "Niveau toléré (NR)", int(ComboEntree::cbNr), -1},
    {LigneEntree::lySensAir, "lbSensAir", "Sens de l'air", int(ComboEntree::cbSensAir), -1},
    {LigneEntree::lyDeflection, "lbDeflection", "Déflexion aillettes vert.", int(ComboEntree::cbDeflexion), -1},
    {LigneEntree::lyTolerance, "lbTolerance", "Tolérance", -1, int(EditEntree::edTolerance)},
    {LigneEntree::lyVt, "lbVt", "Vitesse Vt", -1, int(EditEntree::edVt)},
    {LigneEntree::lyChuteFixe, "lbChuteFixe", "Correction chute fixe (ailettes horizontales)",
     int(ComboEntree::cbChuteFixe), -1},
    {LigneEntree::lyJetVertical, "lbJetVertical", "Utilisation en jet vertical", int(ComboEntree::cbJetVertical), -1},
    {LigneEntree::lyChuteReglable, "lbChuteReglable", "Correction chute reglable (ailettes horizontales)",
     int(ComboEntree::cbChuteReglable), -1},
    {LigneEntree::lyEcartTemperature, "lbEcartTemperature", "Ecart de température",
     int(ComboEntree::cbEcartTemperature), -1},
    {LigneEntree::lyRegistre, "lbRegistre", "Registre", int(ComboEntree::cbRegistre), -1},
    {LigneEntree::lyPose, "lbPose", "Pose", int(ComboEntree::cbPose), -1},
    {LigneEntree::lyFiltre, "lbFiltre", "Filtre", int(ComboEntree::cbFiltre), -1},
    {LigneEntree::lyCorrectionAngle, "lbCorrectionAngle", "Correction angle", int(ComboEntree::cbCorrectionAngle), -1},
    {LigneEntree::lyAngleBuseVerticalDeg, "lbAngleBuseVerticalDeg", "Angle Buse Vertical (°)",
     int(ComboEntree::cbAngleBuseVerticalDeg), -1},
    {LigneEntree::lyAngleBuseHorizontalDeg, "lbAngleBuseHorizontalDeg", "Angle Buse Horizontal (°)",
     int(ComboEntree::cbAngleBuseHorizontalDeg), -1},
    {LigneEntree::lyGamme, "lbGamme", "Gamme", int(ComboEntree::cbGamme), -1},
};

// One face of the room. The object names written here are what AfficheMiseEnPage and
// AjusteColonnesRepartition later pass to findChild, so both follow a rename made in the table.
// EffaceErreurs keeps its own list of caption names, which must be changed along with it.
struct FaceRangee
{
    FaceRepartition face;
    const char* disposition;
    const char* libelle;
    const char* texte;
    int lignes;   // ChampRepartition, -1 for a wall (one row, never read)
    int colonnes; // ChampRepartition
    // Null where the face has a real rows edit, set where lignes is -1. AfficheMiseEnPage looks
    // the widget up by this name and uses it at once, so a wall without a name would break there.
    const char* lignesMur; // the hidden rows edit of a wall
};

// Left to right on screen. The face value, not the position in the table, indexes FTitresFaces and
// the visibility flags of the layout.
const FaceRangee kFaces[6] = {
    {FaceRepartition::Plafond, "lyPlafond", "lbPlafond", "Plafond", int(ChampRepartition::LignesPlafond),
     int(ChampRepartition::ColonnesPlafond), nullptr},
    {FaceRepartition::MurAvant, "lyMurAvant", "lbMurAvant", "Mur avant", -1, int(ChampRepartition::ColonnesMurAvant),
     "edLignesMurAvant"},
    {FaceRepartition::MurArriere, "lyMurArriere", "lbMurArriere", "Mur arrière", -1,
     int(ChampRepartition::ColonnesMurArriere), "edLignesMurArriere"},
    {FaceRepartition::MurGauche, "lyMurGauche", "lbMurGauche", "Mur gauche", -1,
     int(ChampRepartition::ColonnesMurGauche), "edLignesMurGauche"},
    {FaceRepartition::MurDroit, "lyMurDroit", "lbMurDroit", "Mur droit", -1, int(ChampRepartition::ColonnesMurDroit),
     "edLignesMurDroit"},
    {FaceRepartition::Sol, "lySol", "lbSol", "Sol", int(ChampRepartition::LignesSol), int(ChampRepartition::ColonnesSol),
     nullptr},
};

// Message ids are empty until the translation is loaded (tests, start-up): the id stands in.
QString Msg(const QString& traduit, const char* secours)
{
    return traduit.isEmpty() ? QString::fromUtf8(secours) : traduit;
}

// The caption is read as UTF-8 because it holds accents and degree signs, while the object name is
// plain ASCII. The parent may be null: the face captions are created that way and adopted when
// their column is built.
QLabel* Libelle(QWidget* parent, const char* nom, const char* texte, bool gras = false)
{
    return TexteNomme(parent, QString::fromLatin1(nom), QString::fromUtf8(texte), 10, gras, CouleursQuilmo::Texte);
}

// Code writes a field with its signals blocked; the field's mark then follows the text it holds.
void PoseTexte(NumberEdit* ed, const QString& texte)
{
    {
        // The inner block ends the signal blocking before SetRefusal runs. While it lasts, the
        // text written here cannot come back through numberEdited and be handled as the user's
        // typing.
        const QSignalBlocker b(ed);
        ed->setText(texte);
    }
    ed->SetRefusal(QString());
}

// A caption's colour and weight: red and bold for a face that does not fit.
void MarqueErreur(QLabel* l, bool erreur)
{
    // Callers pass the result of findChild, which is null when no label has that name.
    if (!l)
        return;
    // Starting from the label's own font keeps its size. Clearing an error also sets normal
    // weight, so a caption designed in bold would lose it if it were passed here.
    QFont f = l->font();
    f.setBold(erreur);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, erreur ? QColor(0xFF, 0, 0) : CouleursQuilmo::Texte);
    l->setPalette(p);
}

} // namespace

TfrmSelectionEtendue::TfrmSelectionEtendue() : TPageBase(QStringLiteral("frmSelectionEtendue"))
{
    frmSelectionEtendue = this;
    Construit();
    // Registered after Construit because AfficheMiseEnPage reaches the edits and captions without
    // testing them. The layout already held is then shown once by hand, so that the panel does not
    // wait for the next change.
    FDistribution.SetApresMiseEnPage([this](const TMiseEnPageRepartition& m) { AfficheMiseEnPage(m); });
    AfficheMiseEnPage(FDistribution.MiseEnPage());
}

TfrmSelectionEtendue::~TfrmSelectionEtendue()
{
    // The view lets go of the model before the selection that owns it goes.
    if (FGrille)
        FGrille->setModel(nullptr);
    // Another page may have put itself in the global since this one was built, and its pointer
    // must survive this destructor.
    if (frmSelectionEtendue == this)
        frmSelectionEtendue = nullptr;
}

void TfrmSelectionEtendue::Construit()
{
    // AjusteColonnes reads the margins and spacing of this layout to find the room left for the
    // grid, so it has to remain the top layout of lyParent().
    auto* racine = new QVBoxLayout(lyParent());
    racine->setContentsMargins(16, 12, 16, 8);

    // Header of the proposed product.
    auto* entete = new QHBoxLayout();
    FimgUnite = new QLabel(lyParent());
    FimgUnite->setObjectName(QStringLiteral("imgUnite"));
    FimgUnite->setFixedSize(90, 70);
    // The picture is stretched to the fixed 90 by 70 box, whatever its own proportions.
    FimgUnite->setScaledContents(true);
    entete->addWidget(FimgUnite);
    auto* textes = new QVBoxLayout();
    FlbNomUnite = TexteNomme(lyParent(), QStringLiteral("lbNomUnite"), QString(), 14, true, CouleursQuilmo::Texte);
    textes->addWidget(FlbNomUnite);
    FlbDescriptionUnite = TexteNomme(lyParent(), QStringLiteral("lbDescriptionUnite"), QString(), 9, false,
                                     CouleursQuilmo::Secondaire);
    FlbDescriptionUnite->setWordWrap(true);
    textes->addWidget(FlbDescriptionUnite);
    FlbSensAirUser = TexteNomme(lyParent(), QStringLiteral("lbSensAirUser"), QString(), 10, true, CouleursQuilmo::Accent);
    textes->addWidget(FlbSensAirUser);
    entete->addLayout(textes, 1);
    auto* notice = TexteNomme(lyParent(), QStringLiteral("Label5"),
                              QStringLiteral("La valeur de portée \"Lt\" est ici calculée pour des conditions à "
                                             "iso-température, avec un effet de paroi. Cette valeur sera recalculée "
                                             "automatiquement une fois que l'unité sera posée dans le local. Tests "
                                             "réalisés avec un plénum \"parfait\" en conformité avec la norme "
                                             "EN 12238 ou avec le plénum standard Orvan associé au diffuseur (selon "
                                             "modèles)."),
                              8, false, CouleursQuilmo::Secondaire);
    notice->setWordWrap(true);
    // Wide enough that the longer languages do not stretch the header down.
    notice->setMinimumWidth(420);
    notice->setMaximumWidth(520);
    entete->addWidget(notice);
    racine->addLayout(entete);

    auto* corps = new QHBoxLayout();
    racine->addLayout(corps, 1);

    // Inputs: every row built once; the shown ones are placed in lyOptionsUnite in their order.
    auto* gauche = new QWidget(lyParent());
    gauche->setObjectName(QStringLiteral("lyPrincipale"));
    // The width at start-up; AjusteLargeurEntrees replaces it according to the combos shown,
    // between this value and LARGEUR_ENTREES_MAX.
    gauche->setFixedWidth(LARGEUR_ENTREES);
    FlyPrincipale = gauche;
    auto* lg = new QVBoxLayout(gauche);
    lg->setContentsMargins(0, 0, 0, 0);
    auto* options = new QWidget(gauche);
    FlyOptionsUnite = new QGridLayout(options);
    FlyOptionsUnite->setObjectName(QStringLiteral("lyOptionsUnite"));
    FlyOptionsUnite->setContentsMargins(0, 0, 0, 0);
    FlyOptionsUnite->setVerticalSpacing(2);
    lg->addWidget(options);
    lg->addStretch(1);
    FlyOptions = new QWidget(gauche);
    FlyOptions->setObjectName(QStringLiteral("lyOptions"));
    FlyOptions->hide();
    // Default units, enough to construct the fields. InitForm gives each field a new rule in the
    // units of the visit before the user types.
    const UnitesSelection unites;
    for (const RangeeEntree& r : kRangees) {
        // Caption and control share one container, so PlaceLignes can show, hide or move a whole
        // row through a single widget.
        auto* ligne = new QWidget(options);
        ligne->setObjectName(NomLigne(r.ligne));
        auto* lh = new QHBoxLayout(ligne);
        lh->setContentsMargins(0, 0, 0, 0);
        QLabel* lb = Libelle(ligne, r.libelle, r.texte);
        lb->setWordWrap(true);
        // The fixed width lines the controls up and doubles as a measure: AjusteLargeurEntrees
        // reads it back as the caption's minimum width.
        lb->setFixedWidth(170);
        lh->addWidget(lb);
        if (r.combo >= 0) {
            const auto c = static_cast<ComboEntree>(r.combo);
            auto* cb = new QComboBox(ligne);
            cb->setObjectName(NomCombo(c));
            // Its size follows its items: the column widens for a setting its width would cut.
            cb->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            // activated comes from the user only; code selects with the signals blocked anyway.
            connect(cb, &QComboBox::activated, this, [this, c, cb](int i) {
                // Recorded before the change is applied, so that PlaceLignes leaves this row
                // visible even if the new choice makes it irrelevant.
                FControlEnCours = cb;
                ComboChange(c, i);
            });
            FCombos[r.combo] = cb;
            lh->addWidget(cb, 1);
        } else {
            const auto e = static_cast<EditEntree>(r.edit);
            auto* ed = new NumberEdit(ligne, TEntreesSelection::Regle(e, unites));
            ed->setObjectName(NomEdit(e));
            if (e == EditEntree::edTolerance)
                ed->setPlaceholderText(QStringLiteral("+ ou -"));
            // The filter sees the field gain focus, which is when eventFilter opens a new entry
            // for it.
            ed->installEventFilter(this);
            connect(ed, &NumberEdit::numberEdited, this, [this, e, ed] {
                // The order matters. FControlEnCours must be set before EditChange, whose redraw
                // would otherwise overwrite the text being typed, and the entry is opened before
                // the new text reaches the model. EntreDansChamp does nothing if focus has already
                // opened it.
                FControlEnCours = ed;
                EntreDansChamp(ed);
                EditChange(e);
            });
            FEdits[r.edit] = ed;
            lh->addWidget(ed, 1);
        }
        // These four captions are kept because code rewrites them later, from the units or from
        // the current inputs. The others keep their design text here.
        if (r.ligne == LigneEntree::lyDebit)
            FlbDebit = lb;
        else if (r.ligne == LigneEntree::lyLongueur)
            FlbLongueur = lb;
        else if (r.ligne == LigneEntree::lyVk2ms)
            FlbVk2ms = lb;
        else if (r.ligne == LigneEntree::lyVt)
            FlbVt = lb;
        // Stored by enum value and hidden without being placed in the grid layout; PlaceLignes
        // puts the relevant rows in on each redraw.
        FLignes[static_cast<int>(r.ligne)] = ligne;
        ligne->hide();
    }
    corps->addWidget(gauche);

    // Results, with the distribution and slot panels below.
    auto* centre = new QVBoxLayout();
    FGrille = new QTableView(lyParent());
    FGrille->setObjectName(QStringLiteral("sgSelectionSimple"));
    FGrille->setSelectionBehavior(QAbstractItemView::SelectRows);
    // No row is chosen until the user clicks one: neither the keyboard nor the focus chooses.
    FGrille->setSelectionMode(QAbstractItemView::NoSelection);
    FGrille->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrille->verticalHeader()->hide();
    FGrille->horizontalHeader()->setMinimumHeight(35);
    FGrille->verticalHeader()->setDefaultSectionSize(26);
    FGrille->setSortingEnabled(true);
    // A family name cut to its column keeps its product's own name and shows whole in its tool tip.
    FGrille->setItemDelegateForColumn(colNom, new TDelegueNomGarde(FGrille));
    // Lets eventFilter take the copy keys before the table handles them itself.
    FGrille->installEventFilter(this);
    // Up to as wide as its columns, against the left of its area.
    auto* rangeeGrille = new QHBoxLayout();
    // AjusteColonnes caps the grid's width at that of its columns. The empty stretch after it then
    // absorbs the remainder, which holds the grid against the left edge.
    rangeeGrille->addWidget(FGrille, 1);
    rangeeGrille->addStretch(0);
    centre->addLayout(rangeeGrille, 1);
    // Takes the place of the grid when AfficheGrille finds no dimension for a chosen family; the
    // two are not shown together.
    FlbPasDeDimensions = TexteNomme(lyParent(), QStringLiteral("lbPasDeDimensions"),
                                    QStringLiteral("Pas de dimensions disponibles pour ce débit"), 12, true,
                                    CouleursQuilmo::Accent);
    FlbPasDeDimensions->hide();
    centre->addWidget(FlbPasDeDimensions);
    auto* bas = new QHBoxLayout();
    bas->addWidget(ConstruitRepartition());
    bas->addWidget(ConstruitFentes(), 1);
    centre->addLayout(bas);
    corps->addLayout(centre, 1);

    // Frame buttons.
    auto* pied = new QHBoxLayout();
    FimgCancel = ImageNommee(lyParent(), QStringLiteral("imgCancel"), TPictogramme::Retour, 40, 0.7,
                             CouleursQuilmo::Accent);
    FimgNouvelleSelection = ImageNommee(lyParent(), QStringLiteral("imgNouvelleSelection"), TPictogramme::Ajouter, 40,
                                        0.7, CouleursQuilmo::Accent);
    FimgNouvelleSelection->setToolTip(QStringLiteral("Nouvelle sélection"));
    FimgPdf = ImageNommee(lyParent(), QStringLiteral("imgPdf"), TPictogramme::Pdf, 40, 0.7, CouleursQuilmo::Accent);
    FimgValider = ImageNommee(lyParent(), QStringLiteral("imgValider"), TPictogramme::Valider, 40, 0.7,
                              CouleursQuilmo::Accent);
    pied->addWidget(FimgCancel);
    pied->addWidget(FimgNouvelleSelection);
    pied->addStretch(1);
    pied->addWidget(FimgPdf);
    pied->addWidget(FimgValider);
    racine->addLayout(pied);
    // Both buttons lead back to the previous page. AfficheBoutons decides from the mode and the
    // chosen row which of them the user sees.
    for (TImageBouton* b : {FimgCancel, FimgNouvelleSelection})
        connect(b, &TImageBouton::clicked, this, [] {
            if (RouteurCourant)
                RouteurCourant->GoBack();
        });
    connect(FimgValider, &TImageBouton::clicked, this, [this] { ValiderClick(); });
    connect(FimgPdf, &TImageBouton::clicked, this, [this] { imgPdfClick(); });
    FimgValider->hide();
    FimgPdf->hide();
    FimgNouvelleSelection->hide();
    ConstruitInfoRegistre();
}

void TfrmSelectionEtendue::ConstruitInfoRegistre()
{
    // Shown over the main window's modal layer, whose dimmed background closes it on a click.
    auto* cadre = new QFrame(lyParent());
    FlyInfoRegistre = cadre;
    cadre->setObjectName(QStringLiteral("lyInfoRegistre"));
    cadre->setAttribute(Qt::WA_StyledBackground);
    // The selector names this one frame, so the white background and border do not spread to the
    // label, box and button inside it.
    cadre->setStyleSheet(
        QStringLiteral("#lyInfoRegistre { background: white; border: 1px solid %1; }").arg(CouleursQuilmo::Inactif.name()));
    cadre->setFixedWidth(460);
    auto* v = new QVBoxLayout(FlyInfoRegistre);
    v->setContentsMargins(20, 16, 20, 16);
    // The texts stay empty here and are set each time the notice opens, so they follow the
    // language in use at that moment.
    FlbSupprDescription =
        TexteNomme(FlyInfoRegistre, QStringLiteral("lbSupprDescription"), QString(), 11, false, CouleursQuilmo::Texte);
    FlbSupprDescription->setWordWrap(true);
    v->addWidget(FlbSupprDescription);
    FcbShowInfoRegistre = new QCheckBox(FlyInfoRegistre);
    FcbShowInfoRegistre->setObjectName(QStringLiteral("cbShowInfoRegistre"));
    v->addWidget(FcbShowInfoRegistre);
    auto* bas = new QHBoxLayout();
    bas->addStretch(1);
    FbtOk = BoutonAmbre(FlyInfoRegistre, QStringLiteral("btOk"), QString());
    bas->addWidget(FbtOk);
    v->addLayout(bas);
    connect(FbtOk, &QPushButton::clicked, this, [this] { btOkClick(); });
    FlyInfoRegistre->hide();
    // Installed once the notice exists, because eventFilter reads FlyInfoRegistre when lyParent()
    // is hidden. The same filter refits the grid's columns when lyParent() is resized.
    lyParent()->installEventFilter(this);
}

QWidget* TfrmSelectionEtendue::ConstruitRepartition()
{
    FlyDistributionSpatiale = new QWidget(lyParent());
    FlyDistributionSpatiale->setObjectName(QStringLiteral("lyDistributionSpatiale"));
    auto* v = new QVBoxLayout(FlyDistributionSpatiale);
    v->setContentsMargins(0, 4, 8, 0);
    v->setSpacing(4);
    v->addWidget(Libelle(FlyDistributionSpatiale, "lbTitreDistribution", "Distribution spatiale des unités", true));

    // The faces side by side, each a column of its caption over its rows and columns edits, with the
    // rows and columns captions on the left. No spacing between columns: a folded face is one pixel.
    constexpr int hauteurTitre = 32;
    // The rows and columns captions share this height with the edits. With a 32-pixel caption and
    // a spacing of 2, the first field of every column starts 34 pixels down, level with the
    // caption on the left.
    constexpr int hauteurChamp = TMiseEnPageRepartition::HAUTEUR_LIBELLE_LIGNES;
    constexpr int espace = 2;
    auto* colonnes = new QHBoxLayout();
    colonnes->setSpacing(0);
    // Builds one column and returns its widget and layout, so that the caller can add the fields
    // below the caption. A null caption creates FTitreVide, so it may be passed for one column
    // only: a second would replace the pointer and leave the first spacer out of later height
    // changes.
    auto colonne = [this](const QString& nom, QLabel* titre) {
        auto* w = new QWidget(FlyDistributionSpatiale);
        w->setObjectName(nom);
        auto* c = new QVBoxLayout(w);
        // The 3 pixels on each side are the 6 that AjusteColonnesRepartition counts as margins
        // when it sizes a column for its caption. Change both together.
        c->setContentsMargins(3, 0, 3, 0);
        c->setSpacing(espace);
        if (titre) {
            // The caption was created without a parent; from here the column owns it.
            titre->setParent(w);
            titre->setWordWrap(true);
            titre->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
            titre->setFixedHeight(hauteurTitre);
            c->addWidget(titre);
        } else {
            // Stands for the faces' captions, whose height it follows.
            FTitreVide = new QWidget(w);
            FTitreVide->setFixedHeight(hauteurTitre);
            c->addWidget(FTitreVide);
        }
        return std::pair{w, c};
    };

    auto [titres, ct] = colonne(QString(), nullptr);
    FlbLignes = Libelle(titres, "lbLignes", "Lignes");
    FlbLignes->setFixedHeight(hauteurChamp);
    ct->addWidget(FlbLignes);
    FlbColonnes = Libelle(titres, "lbColonnes", "Colonnes");
    FlbColonnes->setFixedHeight(hauteurChamp);
    ct->addWidget(FlbColonnes);
    ct->addStretch(1);
    colonnes->addWidget(titres);

    // Creates one count or height field and files it in FEditsRepartition under its enum value,
    // which is how the handlers and the layout find it again.
    auto edit = [this](QWidget* parent, ChampRepartition c) {
        auto* ed = new NumberEdit(parent, TRepartition::Regle(c));
        // The layout empties the counts a mounting does not use (they count 0); an empty mounting
        // height stands for the default one.
        ed->SetVideAccepte(true);
        ed->setObjectName(TRepartition::NomControle(c));
        ed->setFixedHeight(hauteurChamp);
        ed->installEventFilter(this);
        // FControlEnCours is left alone here: it protects the input fields that AfficheEntrees
        // rewrites, and DistributionChange does not call that method.
        connect(ed, &NumberEdit::numberEdited, this, [this, c, ed] {
            EntreDansChamp(ed);
            DistributionChange(c);
        });
        FEditsRepartition[static_cast<int>(c)] = ed;
        return ed;
    };
    for (const FaceRangee& f : kFaces) {
        QLabel* titre = Libelle(nullptr, f.libelle, f.texte);
        FTitresFaces[static_cast<int>(f.face)] = titre;
        auto [face, c] = colonne(QString::fromLatin1(f.disposition), titre);
        face->setFixedWidth(TMiseEnPageRepartition::LARGEUR_FACE);
        if (f.lignes >= 0) {
            c->addWidget(edit(face, static_cast<ChampRepartition>(f.lignes)));
        } else {
            // A wall has one row of terminals: its rows edit stays hidden and empty.
            auto* cache = new NumberEdit(face);
            cache->setObjectName(QString::fromLatin1(f.lignesMur));
            cache->setFixedHeight(hauteurChamp);
            // Kept out of FEditsRepartition as well, so its text is neither read nor tested by
            // ChampRefuse. It exists to hold a place in the column.
            cache->setEnabled(false);
            cache->hide();
            c->addWidget(cache);
        }
        c->addWidget(edit(face, static_cast<ChampRepartition>(f.colonnes)));
        c->addStretch(1);
        colonnes->addWidget(face);
    }
    FlbHauteurPose = Libelle(nullptr, "lbHauteurPose", "Hauteur de pose");
    auto [hauteur, ch] = colonne(QStringLiteral("lyHauteurPose"), FlbHauteurPose);
    hauteur->setFixedWidth(TMiseEnPageRepartition::LARGEUR_HAUTEUR_POSE);
    ch->addWidget(edit(hauteur, ChampRepartition::HauteurPose));
    ch->addStretch(1);
    colonnes->addWidget(hauteur);
    colonnes->addStretch(1);
    v->addLayout(colonnes);

    auto* totaux = new QGridLayout();
    totaux->setContentsMargins(3, 0, 0, 0);
    totaux->setHorizontalSpacing(8);
    totaux->addWidget(Libelle(FlyDistributionSpatiale, "lbTitreTotalUnites", "Total des unités"), 0, 0);
    FlbTotalUnites = Libelle(FlyDistributionSpatiale, "lbTotalUnites", "", true);
    totaux->addWidget(FlbTotalUnites, 0, 1);
    totaux->addWidget(Libelle(FlyDistributionSpatiale, "lbTitreDebitUnitaire", "Débit unitaire des unités"), 1, 0);
    FlbDebitUnitaire = Libelle(FlyDistributionSpatiale, "lbDebitUnitaire", "", true);
    totaux->addWidget(FlbDebitUnitaire, 1, 1);
    // The third column is empty and takes the spare width, which keeps each figure close to its
    // caption.
    totaux->setColumnStretch(2, 1);
    v->addLayout(totaux);
    v->addStretch(1);
    return FlyDistributionSpatiale;
}

QWidget* TfrmSelectionEtendue::ConstruitFentes()
{
    FlyAkPartiel = new QWidget(lyParent());
    FlyAkPartiel->setObjectName(QStringLiteral("lyAkPartiel"));
    auto* v = new QVBoxLayout(FlyAkPartiel);
    v->setContentsMargins(8, 4, 0, 0);
    v->addWidget(Libelle(FlyAkPartiel, "lbReglageFentes", "Réglage des fentes", true));
    auto* boutons = new QHBoxLayout();
    // Six buttons are built once and reused. AfficheFentes gives them their text and tag for the
    // current terminal and hides the surplus.
    for (int i = 0; i < 6; ++i) {
        auto* b = new QPushButton(FlyAkPartiel);
        b->setObjectName(QStringLiteral("PbC%1").arg(i + 1));
        b->setCheckable(true);
        // The tag is read at the click, not captured here, because AfficheFentes changes it from
        // one terminal to another.
        connect(b, &QPushButton::clicked, this, [this, b] { ReglageClick(b->property("tag").toInt()); });
        FBoutonsFentes[i] = b;
        boutons->addWidget(b);
    }
    boutons->addStretch(1);
    v->addLayout(boutons);
    auto* lh = new QHBoxLayout();
    FImgAkPartiel = new QLabel(FlyAkPartiel);
    FImgAkPartiel->setObjectName(QStringLiteral("ImgAkPartiel"));
    FImgAkPartiel->setFixedSize(140, 100);
    FImgAkPartiel->setScaledContents(true);
    lh->addWidget(FImgAkPartiel);
    FsgAk = new QTableWidget(FlyAkPartiel);
    FsgAk->setObjectName(QStringLiteral("sgAk"));
    FsgAk->verticalHeader()->hide();
    FsgAk->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FsgAk->setSelectionMode(QAbstractItemView::NoSelection);
    lh->addWidget(FsgAk, 1);
    v->addLayout(lh);
    FlyAkPartiel->hide();
    return FlyAkPartiel;
}

// Prepares one visit. FValidation first settles whether an existing unit is being changed; the
// context, distribution and field rules follow from that, FSelection->Ouvre then works on them,
// and the display comes last. Moving a display call above Ouvre would show the state of the
// previous visit.
void TfrmSelectionEtendue::InitForm()
{
    // Forgets the fields used in the previous visit. Otherwise AfficheEntrees would skip the last
    // one typed in and leave its old text, and EntreDansChamp could take it for an entry already
    // open.
    FControlEnCours = nullptr;
    FChampSaisi = nullptr;
    const TEntreeSelection entree = FValidation.Entre(SelectionCourante, LocalCourant);
    if (entree.UniteDisparue) {
        // The terminal to change was deleted while this page waited behind the placement page.
        if (RouteurCourant)
            RouteurCourant->AfficheForm(8, false);
        return;
    }
    // Without a technical base no selection can be built, so the page keeps its current widgets
    // and the handlers, finding FSelection null, do nothing with it.
    if (!BaseTechCourante)
        return;
    // Runs on the first usable visit. The connections are made here and not below, since repeating
    // them at each visit would run every handler several times.
    if (!FSelection) {
        FSelection = std::make_unique<TSelectionEtendue>(SelectionCourante, *BaseTechCourante, FDistribution);
        // Setting a model gives the view a new selection model. It must come before the connection
        // to selectionModel() further down, which would otherwise be made to a null pointer.
        FGrille->setModel(&FSelection->Modele());
        connect(FGrille, &QAbstractItemView::pressed, this, [this](const QModelIndex& i) {
            // Handles just the first press after a refill. Once the mode is SingleSelection, the
            // view selects rows by itself and the handler returns here.
            if (!i.isValid() || FGrille->selectionMode() != QAbstractItemView::NoSelection)
                return;
            FGrille->setSelectionMode(QAbstractItemView::SingleSelection);
            FGrille->selectRow(i.row());
        });
        // A sort by a header keeps the chosen line chosen and shown, wherever it now stands.
        connect(FGrille->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, [this] {
            // The view's own sorting was connected earlier, in Construit, so the rows already
            // stand in their new order. LigneChoisie then gives the new place of the chosen line,
            // or a negative number if there is none.
            const int row = FSelection->LigneChoisie();
            if (row < 0)
                return;
            // Without the block, selecting the row again would pass through LigneCliquee as a new
            // choice. The block also silences the signal the view repaints on, hence the explicit
            // update of the viewport.
            const QSignalBlocker b(FGrille->selectionModel());
            FGrille->selectRow(row);
            FGrille->viewport()->update();
        });
        // Once a row is clicked, the keys move the chosen row with the selection.
        connect(FGrille->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
            // An emptied selection is ignored here, so clearing it does not by itself change the
            // line held by FSelection.
            const QModelIndexList rangees = FGrille->selectionModel()->selectedRows();
            if (!rangees.isEmpty())
                LigneCliquee(rangees.first().row());
        });
    }
    FContexte = ContexteEntrees::Courant(FValidation.ChangementUnite());
    // When a unit is being changed, its mounting and air direction as kept by FValidation are
    // carried into the context before anything is calculated from it.
    if (FValidation.ChangementUnite())
        FContexte.GardePoseEtSens(FValidation.PoseConservee(), FValidation.SensAirConserve());
    FDistribution.SetVisite(LocalCourant, FContexte.unites.longueur, FValidation.ChangementUnite(),
                            FContexte.modeSelectionRapide);
    // The units may differ from those of the last visit, and the rule of each field depends on
    // them.
    for (int e = 0; e < NB_EDITS_ENTREE; ++e)
        FEdits[e]->SetRule(TEntreesSelection::Regle(static_cast<EditEntree>(e), FContexte.unites));
    FlbHauteurPose->setText(TEntreesSelection::LibelleHauteurPose(FContexte.unites));
    FlbVk2ms->setText(TEntreesSelection::LibelleVk2ms(FContexte.unites));
    FlbVt->setText(TEntreesSelection::LibelleVt(FContexte.unites));
    EffaceErreurs();

    // Stays empty when no system is loaded; Ouvre is called either way.
    const QString dossierSchemas = SystemeCourant ? SystemeCourant->PathImageFicheDim() : QString();
    FSelection->Ouvre(FContexte, dossierSchemas);
    // The captions may be in another language since the last layout.
    AjusteColonnesRepartition(FDistribution.MiseEnPage());

    AfficheEntete();
    AfficheEntrees();
    AfficheGrille();
    // The help describes choosing new terminals, not changing one.
    if (FValidation.ChangementUnite() && RouteurCourant)
        RouteurCourant->MasqueAide();
    // Has to follow AfficheGrille, which clears the selection and returns the view to NoSelection.
    // Done earlier, the terminal's row would be chosen and then lost.
    if (entree.Unite && entree.Unite->TerminalLigne()) {
        const TBaseTerminalLigne* l = entree.Unite->TerminalLigne();
        // A terminal without indicators counts as not standard when its row is looked for.
        const bool standard = l->indicateurs && l->indicateurs->is_dim_standard;
        const int row = FSelection->ChoisitLigneDuTerminal(l->D_mm, l->L_mm, l->H_mm, standard);
        if (row >= 0) {
            // Chosen already: shown as if the user had clicked it.
            QSignalBlocker b(FGrille->selectionModel());
            // The mode changes before selectRow, which selects nothing under NoSelection. Since
            // the signals are blocked, LigneCliquee does not run, so the slots and buttons are
            // redrawn explicitly just below.
            FGrille->setSelectionMode(QAbstractItemView::SingleSelection);
            FGrille->selectRow(row);
        }
        AfficheFentes();
        AfficheBoutons();
    }
    AfficheInfoRegistre();
}

void TfrmSelectionEtendue::AfficheInfoRegistre()
{
    // The free function decides whether the notice is due, from whether the register row is shown,
    // the project and the quick mode. Nothing on screen changes when it is not.
    if (!AfficherInfoRegistre(FSelection->Entrees().Affichee(LigneEntree::lyRegistre), ProjetCourant,
                              ModeSelectionRapide))
        return;
    using namespace MessagesTraduits;
    FlbSupprDescription->setText(Msg(lb_inforegistre, "lb_inforegistre"));
    FcbShowInfoRegistre->setText(Msg(lb_neplusafficherinforegistre, "lb_neplusafficherinforegistre"));
    FbtOk->setText(Msg(lb_ok, "lb_ok"));
    FcbShowInfoRegistre->setChecked(false);
    // Comes after the texts, since the height depends on how they wrap and the centring below uses
    // the final size.
    FlyInfoRegistre->adjustSize();
    if (THoteModal* hote = RouteurCourant ? RouteurCourant->HoteModal() : nullptr) {
        hote->OverlayShow(FlyInfoRegistre);
        // Closing it stores nothing: the click that closes it may as well do what it meant.
        hote->SetClicTraversant(true);
    } else {
        // Without a modal layer the notice is centred by hand in the page. In a page 1000 pixels
        // wide, the 460-pixel panel goes to x = (1000 - 460) / 2 = 270.
        const QSize zone = lyParent()->size();
        FlyInfoRegistre->move((zone.width() - FlyInfoRegistre->width()) / 2, (zone.height() - FlyInfoRegistre->height()) / 2);
        FlyInfoRegistre->show();
        FlyInfoRegistre->raise();
    }
    FbtOk->setFocus();
}

// The route that passes the check box to the free function of the same name, which is given the
// project. Closing through the member function alone leaves the box unread.
void TfrmSelectionEtendue::btOkClick()
{
    ::FermeInfoRegistre(ProjetCourant, true, FcbShowInfoRegistre->isChecked());
    FermeInfoRegistre();
}

void TfrmSelectionEtendue::FermeInfoRegistre()
{
    THoteModal* hote = RouteurCourant ? RouteurCourant->HoteModal() : nullptr;
    // The modal layer may be showing another panel by now, so it is closed only if it holds this
    // notice. The hide that follows covers the case where the notice was shown directly in the
    // page.
    if (hote && hote->PanneauCourant() == FlyInfoRegistre)
        hote->Ferme();
    FlyInfoRegistre->hide();
}

// Clears everything first, so that a missing family, description or picture leaves a blank instead
// of the previous terminal's.
void TfrmSelectionEtendue::AfficheEntete()
{
    FimgUnite->clear();
    FlbNomUnite->clear();
    FlbDescriptionUnite->clear();
    if (SelectionCourante.FListeIdFam.isEmpty())
        return;
    const int idFam = SelectionCourante.FListeIdFam.first();
    FlbNomUnite->setText(GetLibelleFamille(idFam));
    if (BaseTechCourante)
        FlbDescriptionUnite->setText(
            GetCommentaireTerminal(dynamic_cast<const TBaseDiffuseur*>(BaseTechCourante->GetArticleByIdFam(idFam))));
    if (SystemeCourant && !SelectionCourante.FPhoto.isEmpty() && !SystemeCourant->PathImageCatalogueQuilmo().isEmpty()) {
        // A terminal's stored name may differ in case from the file.
        const QString photo = FichierDansDossier(SystemeCourant->PathImageCatalogueQuilmo(), SelectionCourante.FPhoto);
        // Tests for a file, since an existing folder would not do. With no match the picture stays
        // empty.
        if (QFileInfo(photo).isFile())
            FimgUnite->setPixmap(QPixmap(photo));
    }
}

void TfrmSelectionEtendue::AfficheEntrees()
{
    TEntreesSelection& en = FSelection->Entrees();
    for (int c = 0; c < NB_COMBOS_ENTREE; ++c) {
        QComboBox* cb = FCombos[c];
        const QSignalBlocker bloque(cb);
        const auto ce = static_cast<ComboEntree>(c);
        const QList<ElementCombo>& items = en.Items(ce);
        // The list is rebuilt only if its size or one of its texts differs. Four unchanged items,
        // for example, cost four comparisons and leave the combo's content in place.
        bool memes = cb->count() == items.size();
        for (int i = 0; memes && i < items.size(); ++i)
            memes = cb->itemText(i) == items[i].texte;
        if (!memes) {
            cb->clear();
            for (const ElementCombo& e : items)
                cb->addItem(e.texte);
        }
        // Needed in both cases: after a rebuild the old index is gone, and with an unchanged list
        // the model may still have moved the choice.
        cb->setCurrentIndex(en.Choix(ce));
    }
    for (int e = 0; e < NB_EDITS_ENTREE; ++e) {
        NumberEdit* ed = FEdits[e];
        // The field being typed in keeps the user's text.
        if (ed == FControlEnCours)
            continue;
        PoseTexte(ed, en.Texte(static_cast<EditEntree>(e)));
    }
    FlbDebit->setText(en.LibelleDebit());
    FlbLongueur->setText(en.LibelleLongueur());
    FlbSensAirUser->setText(en.LibelleSensAirUser());
    // After the combos are filled, because the width of the column is taken from their size hints.
    PlaceLignes();
    AfficheTotaux();
}

void TfrmSelectionEtendue::PlaceLignes()
{
    const TEntreesSelection& en = FSelection->Entrees();
    // Every row leaves the layout before being placed again, so that no widget is held in two
    // cells. Removing it neither hides nor deletes it; the container still owns it.
    for (QWidget* l : FLignes)
        FlyOptionsUnite->removeWidget(l);
    // Counts only the rows shown, so there are no gaps. If lyVk2ms is not relevant,
    // lyContrainteAcoustique follows lyDebit at row 1 instead of row 2.
    int rang = 0;
    for (const RangeeEntree& r : kRangees) {
        QWidget* w = FLignes[static_cast<int>(r.ligne)];
        const bool enCours = FControlEnCours && w->isAncestorOf(FControlEnCours);
        if (en.Affichee(r.ligne)) {
            FlyOptionsUnite->addWidget(w, rang++, 0);
            w->show();
        } else if (!enCours) {
            // The row being typed in stays visible so that it keeps the focus.
            w->hide();
        }
    }
    AjusteLargeurEntrees();
}

void TfrmSelectionEtendue::AjusteLargeurEntrees()
{
    const TEntreesSelection& en = FSelection->Entrees();
    // Starts from the design width, so the combos can widen the column but not narrow it below
    // that.
    int largeur = LARGEUR_ENTREES;
    // A combo's minimum ignores its items, its size hint holds the longest of them.
    for (const RangeeEntree& r : kRangees)
        if (r.combo >= 0 && en.Affichee(r.ligne)) {
            const QWidget* ligne = FLignes[static_cast<int>(r.ligne)];
            const QLayout* ly = ligne->layout();
            const int libelle = ligne->findChild<QLabel*>(QLatin1String(r.libelle))->minimumWidth();
            // With the caption's 170 pixels, a spacing of 6 and a combo asking for 200, the row
            // needs 376. The widest such row sets the column, up to the maximum applied below.
            largeur = std::max(largeur, libelle + ly->spacing() + FCombos[r.combo]->sizeHint().width());
        }
    FlyPrincipale->setFixedWidth(std::min(largeur, LARGEUR_ENTREES_MAX));
    // The grid takes what the inputs leave.
    AjusteColonnes();
}

void TfrmSelectionEtendue::AfficheGrille()
{
    const TModeleGrilleResultats& m = FSelection->Modele();
    for (int c = 0; c < NB_COLONNES_GRILLE; ++c)
        FGrille->setColumnHidden(c, m.Grille().ColonneMasquee(c));
    {
        // Copies to the header the sort already held by the model. Unblocked, setting the
        // indicator would trigger a sort and the handler that reselects the chosen line.
        const QSignalBlocker b(FGrille->horizontalHeader());
        FGrille->horizontalHeader()->setSortIndicator(m.Grille().ColonneTri(), m.Grille().OrdreTri());
        FGrille->horizontalHeader()->setSortIndicatorShown(m.Grille().ColonneTri() >= 0);
    }
    // Depends on the hidden columns and the sort mark set just above, as both enter into the
    // widths.
    AjusteColonnes();
    // An empty grid with no family chosen is not a failed search, so the message stays hidden in
    // that case.
    const bool aucune = FSelection->AucuneDimension() && !SelectionCourante.FListeIdFam.isEmpty();
    FlbPasDeDimensions->setVisible(aucune);
    FGrille->setVisible(!aucune);
    // A refill chooses nothing: back to no selection until the next click.
    {
        const QSignalBlocker b(FGrille->selectionModel());
        FGrille->clearSelection();
    }
    FGrille->setSelectionMode(QAbstractItemView::NoSelection);
    AfficheFentes();
    AfficheBoutons();
}

// Works in two passes. The first gives every column the width it would like; if the total exceeds
// the room available, the second narrows the figure columns by wrapping their captions, then gives
// the names what is left. It is called again whenever the inputs' width, the results or the page's
// size change.
void TfrmSelectionEtendue::AjusteColonnes()
{
    // A resize can arrive before the first InitForm has created the selection.
    if (!FSelection || !FGrille)
        return;
    TModeleGrilleResultats& m = FSelection->Modele();
    QHeaderView* entete = FGrille->horizontalHeader();
    // The fonts are asked of the model so that the text is measured with those the grid draws
    // with.
    const QFont policeEntete = m.headerData(colNom, Qt::Horizontal, Qt::FontRole).value<QFont>();
    const QFontMetrics fm(policeEntete);
    const QFontMetrics fmChiffres(m.data(m.index(0, colAk), Qt::FontRole).value<QFont>());
    // The room a header's caption takes, as the style sizes a section to its contents (sort mark
    // included).
    auto largeurEntete = [&](int c, const QString& texte) {
        QStyleOptionHeader opt;
        opt.initFrom(entete);
        opt.fontMetrics = fm;
        opt.text = texte;
        opt.section = c;
        opt.orientation = Qt::Horizontal;
        opt.state |= QStyle::State_Horizontal;
        if (entete->isSortIndicatorShown() && entete->sortIndicatorSection() == c)
            opt.sortIndicator = QStyleOptionHeader::SortDown;
        return entete->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), entete).width();
    };
    // Drops the wrap widths set by an earlier pass. Without this, captions would stay broken after
    // the page has become wide enough to show them whole.
    for (int c = 0; c < NB_COLONNES_GRILLE; ++c)
        m.SetLargeurEntete(c, 0);

    // As drawn: the figures keep their widths unless a header (another language, another unit)
    // needs more; the name column fits its names (thousands of rows share a few: each is measured once).
    const auto& lignes = m.Grille().Lignes();
    QSet<QString> noms;
    for (const LigneGrille& l : lignes)
        noms.insert(l.famille);
    // The caption sets the least width and the names can raise it. A longest name of 180 pixels
    // gives 180 + 24 = 204.
    int nom = largeurEntete(colNom, TGrilleResultats::Entete(colNom, m.Unites()));
    for (const QString& n : noms)
        nom = std::max(nom, fm.horizontalAdvance(n) + 24);
    std::array<int, NB_COLONNES_GRILLE> largeurs{};
    int total = 0;
    for (int c = 0; c < NB_COLONNES_GRILLE; ++c) {
        largeurs[static_cast<size_t>(c)] =
            c == colNom ? nom
                        : std::max(TGrilleResultats::LargeurColonne(c), largeurEntete(c, TGrilleResultats::Entete(c, m.Unites())));
        // A hidden column still receives a width but takes no room, so it is left out of the
        // total.
        if (!FGrille->isColumnHidden(c))
            total += largeurs[static_cast<size_t>(c)];
    }
    // The room beside the inputs' column at the page's width, less the grid's frame and scroll bar.
    const QMargins marges = lyParent()->layout()->contentsMargins();
    const int bord = FGrille->verticalScrollBar()->sizeHint().width() + 2 * FGrille->frameWidth();
    // In a page 1200 wide with margins of 16 and 16, an inputs' column of 330, a spacing of 6 and
    // a border of 20, the columns may share 1200 - 32 - 330 - 6 - 20 = 812 pixels.
    const int place = lyParent()->width() - marges.left() - marges.right() - FlyPrincipale->width() -
                      lyParent()->layout()->spacing() - bord;
    if (total > place) {
        // Too wide (a long language beside a widened inputs' column): each figure column as narrow
        // as its widest figure and its caption broken at its words over three lines at most.
        total = 0;
        for (int c = 0; c < NB_COLONNES_GRILLE; ++c) {
            if (c == colNom || FGrille->isColumnHidden(c))
                continue;
            // Stays at zero when there are no results, and the caption alone then sets the width.
            int chiffres = 0;
            if (!lignes.empty()) {
                // Figures of one column share their decimals: the widest is at an end of its range.
                size_t bas = 0, haut = 0;
                // Finds the rows with the smallest and largest key, so that two texts are measured
                // instead of all of them. Both ends count because of signs: among -12, 3 and 8,
                // the text of the smallest is the widest.
                for (size_t i = 1; i < lignes.size(); ++i) {
                    const double k = TGrilleResultats::Cle(lignes[i], c);
                    if (k < TGrilleResultats::Cle(lignes[bas], c))
                        bas = i;
                    if (k > TGrilleResultats::Cle(lignes[haut], c))
                        haut = i;
                }
                for (size_t i : {bas, haut})
                    chiffres = std::max(chiffres, fmChiffres.horizontalAdvance(TGrilleResultats::TexteCellule(lignes[i], c, m.Unites())) + 12);
            }
            const QString texte = TGrilleResultats::Entete(c, m.Unites());
            // The narrowest line width that keeps the caption within three lines.
            int ligne = 0;
            // Begins at the width of the longest word, since a narrower line could not hold it.
            // Existing line breaks are treated as spaces to find the words.
            for (const QString& mot : QString(texte).replace(QLatin1Char('\n'), QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                ligne = std::max(ligne, fm.horizontalAdvance(mot));
            // A caption that already has more than three lines of its own is allowed to keep that
            // number; with one break, the limit is max(3, 2) = 3. The loop then widens the line
            // pixel by pixel until the wrapped caption fits the limit.
            const int lignesAvant = int(texte.count(QLatin1Char('\n'))) + 1;
            while (TModeleGrilleResultats::CoupeEntete(texte, fm, ligne).count(QLatin1Char('\n')) + 1 > std::max(3, lignesAvant))
                ++ligne;
            const int largeur = std::max(chiffres, largeurEntete(c, TModeleGrilleResultats::CoupeEntete(texte, fm, ligne)));
            // The wrapped form is adopted only when it gains room. Otherwise the column keeps its
            // first width and its caption unwrapped.
            if (largeur < largeurs[static_cast<size_t>(c)]) {
                largeurs[static_cast<size_t>(c)] = largeur;
                m.SetLargeurEntete(c, ligne);
            }
            total += largeurs[static_cast<size_t>(c)];
        }
        // Still too wide: the names are cut to what is left (after a word, the product's own name
        // kept, whole in their tool tip), never narrower than their caption.
        const int reste = place - total;
        // With 812 pixels of room and 650 taken by the figures, 162 remain: a name column wanting
        // 204 under a 70-pixel caption gets max(70, min(204, 162)) = 162. If the remainder is
        // below the caption, the caption wins and the total exceeds the room.
        largeurs[colNom] = std::max(largeurEntete(colNom, TGrilleResultats::Entete(colNom, m.Unites())), std::min(nom, reste));
        total += largeurs[colNom];
    }
    for (int c = 0; c < NB_COLONNES_GRILLE; ++c)
        FGrille->setColumnWidth(c, largeurs[static_cast<size_t>(c)]);
    // Keeps the grid from growing past its last column when the page is wider than needed.
    FGrille->setMaximumWidth(total + bord);
}

// Applies a layout to the distribution panel: which faces and rows show, how wide they are and
// what the fields hold. It runs from the constructor as well as from the callback, so it must not
// rely on FSelection.
void TfrmSelectionEtendue::AfficheMiseEnPage(const TMiseEnPageRepartition& pMise)
{
    FlyDistributionSpatiale->setVisible(pMise.PanneauVisible);
    for (const FaceRangee& f : kFaces) {
        auto* face = FlyDistributionSpatiale->findChild<QWidget*>(QString::fromLatin1(f.disposition));
        const bool visible = pMise.FaceVisible[static_cast<int>(f.face)];
        // A folded face keeps its one-pixel column, empty.
        FTitresFaces[static_cast<int>(f.face)]->setVisible(visible);
        if (f.lignes >= 0) {
            // A rows edit needs both its face and the rows as a whole to be shown; the columns
            // edit below depends on the face alone.
            FEditsRepartition[f.lignes]->setVisible(visible && pMise.LignesVisible);
        } else {
            // Under the rows caption the hidden rows edit of a wall keeps its place, so that its
            // columns edit stands level with the other faces'.
            auto* cache = face->findChild<NumberEdit*>(QString::fromLatin1(f.lignesMur));
            QSizePolicy sp = cache->sizePolicy();
            sp.setRetainSizeWhenHidden(pMise.LignesVisible);
            cache->setSizePolicy(sp);
        }
        FEditsRepartition[f.colonnes]->setVisible(visible);
    }
    AjusteColonnesRepartition(pMise);
    FlbLignes->setFixedHeight(pMise.HauteurLibelleLignes());
    FlbLignes->setVisible(pMise.LignesVisible);
    // One label serves two readings, a number of units or a number of columns, and the French word
    // stands in while no translation is loaded.
    const QString& colonnes = pMise.ColonnesEnNombres ? MessagesTraduits::lb_nombres : MessagesTraduits::lb_colonnes;
    FlbColonnes->setText(colonnes.isEmpty() ? (pMise.ColonnesEnNombres ? QStringLiteral("Nombres") : QStringLiteral("Colonnes"))
                                            : colonnes);
    FlyDistributionSpatiale->findChild<QWidget*>(QStringLiteral("lyHauteurPose"))->setVisible(pMise.HauteurPoseVisible);
    // Nine fields: rows and columns for the ceiling and the floor, columns for the four walls, and
    // the mounting height. All are rewritten because a change of layout may have emptied some
    // counts.
    for (int c = 0; c < 9; ++c)
        PoseTexte(FEditsRepartition[c], FRepartition.Texte(static_cast<ChampRepartition>(c)));
    EffaceErreurs();
    // Must follow the loop above, since PoseTexte clears the refusal of every field it writes, the
    // mounting height included.
    MarqueHauteurPose();
}

void TfrmSelectionEtendue::AjusteColonnesRepartition(const TMiseEnPageRepartition& pMise)
{
    // The designed widths, unless a word of a caption in the user's language is longer: the column
    // then widens rather than cut it. The captions row is as high as the tallest caption shown.
    constexpr int marges = 6;
    auto largeur = [](QLabel* l, int dessin) {
        // A folded face keeps its design width whatever its caption says; measuring the words
        // would open it again.
        if (dessin <= TMiseEnPageRepartition::LARGEUR_FACE_REPLIEE)
            return dessin;
        int mot = 0;
        for (const QString& m : l->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
            mot = std::max(mot, l->fontMetrics().horizontalAdvance(m));
        // For a design width of 80 and a longest word of 95 pixels, the column becomes 95 + 6 + 2
        // = 103. The last 2 leave a little slack around the word.
        return std::max(dessin, mot + marges + 2);
    };
    int hauteurTitre = 32;
    auto place = [&](QWidget* colonne, QLabel* titre, int dessin) {
        const int l = largeur(titre, dessin);
        colonne->setFixedWidth(l);
        // Folded columns are left out, as their captions are hidden and would wrap to a great
        // height in one pixel.
        if (l > TMiseEnPageRepartition::LARGEUR_FACE_REPLIEE)
            hauteurTitre = std::max(hauteurTitre, titre->heightForWidth(l - marges));
    };
    for (const FaceRangee& f : kFaces)
        place(FlyDistributionSpatiale->findChild<QWidget*>(QString::fromLatin1(f.disposition)),
              FTitresFaces[static_cast<int>(f.face)], pMise.LargeurFace(f.face));
    place(FlyDistributionSpatiale->findChild<QWidget*>(QStringLiteral("lyHauteurPose")), FlbHauteurPose,
          pMise.LargeurHauteurPose());
    // All captions and the spacer take the same height, folded faces included, so the fields below
    // stay level from one column to the next.
    for (QLabel* t : FTitresFaces)
        t->setFixedHeight(hauteurTitre);
    FlbHauteurPose->setFixedHeight(hauteurTitre);
    FTitreVide->setFixedHeight(hauteurTitre);
}

void TfrmSelectionEtendue::MarqueHauteurPose()
{
    // Marked as it is typed, by the rule validation applies: the field says why, its caption turns red.
    const QString refus = LocalCourant ? FRepartition.RefusHauteurPose(LocalCourant->Hauteur_Native()) : QString();
    // With no current room there is no height to compare with, so the refusal is empty and the
    // mark is removed.
    FEditsRepartition[static_cast<int>(ChampRepartition::HauteurPose)]->SetRefusal(refus);
    MarqueErreur(FlbHauteurPose, !refus.isEmpty());
}

// The total comes from the distribution alone, so it is right even before a selection exists; the
// unit flow needs FSelection and stays blank until then.
void TfrmSelectionEtendue::AfficheTotaux()
{
    FlbTotalUnites->setText(QString::number(FRepartition.NombreTotalUnites()));
    FlbDebitUnitaire->setText(FSelection ? FSelection->Entrees().LibelleDebitUnitaire() : QString());
}

// Redraws the whole slot panel from the chosen line. It uses FSelection without testing it, so
// callers must make sure it exists.
void TfrmSelectionEtendue::AfficheFentes()
{
    const TReglageFentes& f = FSelection->Fentes();
    FlyAkPartiel->setVisible(f.PanneauVisible());
    if (!f.PanneauVisible())
        return;
    for (int i = 0; i < 6; ++i) {
        QPushButton* b = FBoutonsFentes[i];
        const bool present = i < f.Boutons().size();
        b->setVisible(present);
        if (!present)
            continue;
        b->setText(f.Boutons()[i].texte);
        b->setProperty("tag", f.Boutons()[i].tag);
        // A checkable button toggles itself when clicked. Setting the state from the model on each
        // redraw puts back the mark if the user clicks the setting already chosen.
        b->setChecked(f.Boutons()[i].tag == f.BoutonChoisi());
    }
    FImgAkPartiel->clear();
    if (!f.Schema().isEmpty() && QFileInfo::exists(f.Schema()))
        FImgAkPartiel->setPixmap(QPixmap(f.Schema()));
    FsgAk->setVisible(f.GrilleVisible());
    // Removes the cells and headers of the previous terminal but not the table's dimensions, which
    // are set again just below.
    FsgAk->clear();
    FsgAk->setColumnCount(f.Entetes().size());
    FsgAk->setHorizontalHeaderLabels(f.Entetes());
    FsgAk->setRowCount(f.Lignes().size());
    for (int r = 0; r < f.Lignes().size(); ++r)
        for (int c = 0; c < f.Lignes()[r].size(); ++c)
            FsgAk->setItem(r, c, new QTableWidgetItem(f.Lignes()[r][c]));
    // A group's figures side by side, without scrolling for a few columns.
    FsgAk->resizeColumnsToContents();
}

void TfrmSelectionEtendue::AfficheBoutons()
{
    const TBoutonsSelection b = BoutonsSelection(FContexte.modeSelectionRapide, FSelection && FSelection->Ligne());
    FimgCancel->setVisible(b.Annuler);
    FimgNouvelleSelection->setVisible(b.NouvelleSelection);
    FimgPdf->setVisible(b.Pdf);
    // A row may be chosen and still not be open to validation: a visible field that refuses its
    // text hides the button.
    FimgValider->setVisible(b.Valider && !ChampRefuse());
}

bool TfrmSelectionEtendue::ChampRefuse() const
{
    // Visibility is taken relative to the page, so the answer is the same while the page itself is
    // not yet on screen. A field in a hidden row is passed over, since the user could not correct
    // it.
    auto refuse = [this](const NumberEdit* ed) { return ed && ed->isVisibleTo(lyParent()) && ed->Refused(); };
    return std::any_of(FEdits.begin(), FEdits.end(), refuse) ||
           std::any_of(FEditsRepartition.begin(), FEditsRepartition.end(), refuse);
}

void TfrmSelectionEtendue::EntreDansChamp(QObject* pChamp)
{
    // Called at every keystroke, but a field already open is left alone, so DebutSaisie runs once
    // per entry and not once per character.
    if (pChamp == FChampSaisi || !FSelection)
        return;
    FChampSaisi = pChamp;
    for (int e = 0; e < NB_EDITS_ENTREE; ++e)
        if (FEdits[e] == pChamp)
            FSelection->Entrees().DebutSaisie(static_cast<EditEntree>(e));
    for (int c = 0; c < 9; ++c)
        if (FEditsRepartition[c] == pChamp)
            FRepartition.DebutSaisie(static_cast<ChampRepartition>(c));
}

// Removes the red from every caption of the panel, the mounting height included. Callers that must
// keep that field marked call MarqueHauteurPose afterwards.
void TfrmSelectionEtendue::EffaceErreurs()
{
    for (const char* nom : {"lbPlafond", "lbMurAvant", "lbMurArriere", "lbMurGauche", "lbMurDroit", "lbSol", "lbLignes",
                            "lbColonnes", "lbHauteurPose"})
        MarqueErreur(FlyDistributionSpatiale->findChild<QLabel*>(QString::fromLatin1(nom)), false);
}

// The model is changed first and both halves are redrawn, because one choice can alter the rows
// shown and the items of other combos as well as the results.
void TfrmSelectionEtendue::ComboChange(ComboEntree pCombo, int pPosition)
{
    if (!FSelection)
        return;
    FSelection->ChangeCombo(pCombo, pPosition);
    AfficheEntrees();
    AfficheGrille();
}

void TfrmSelectionEtendue::EditChange(EditEntree pEdit)
{
    if (!FSelection)
        return;
    FSelection->ChangeEdit(pEdit, FEdits[static_cast<int>(pEdit)]->text());
    // The inputs come before the grid, whose columns are fitted to the width the inputs leave.
    AfficheEntrees();
    AfficheGrille();
}

void TfrmSelectionEtendue::DistributionChange(ChampRepartition pChamp)
{
    // Stored first, because RefusCompte judges the text held by the distribution and not the one
    // in the field.
    FRepartition.SetTexte(pChamp, FEditsRepartition[static_cast<int>(pChamp)]->text());
    FEditsRepartition[static_cast<int>(pChamp)]->SetRefusal(FRepartition.RefusCompte(pChamp));
    EffaceErreurs();
    // Has the last word on the mounting height: it replaces the refusal set above for that field
    // and restores the red that EffaceErreurs removed.
    MarqueHauteurPose();
    if (!FSelection)
        return;
    FSelection->ChangeDistribution();
    AfficheTotaux();
    AfficheGrille();
}

// The row is a position in the grid as currently sorted. It is recorded before the redraw, since
// the slot panel and the buttons both depend on the chosen line.
void TfrmSelectionEtendue::LigneCliquee(int pRow)
{
    if (!FSelection)
        return;
    FSelection->ChoisitLigne(pRow);
    AfficheFentes();
    AfficheBoutons();
}

void TfrmSelectionEtendue::ReglageClick(int pTag)
{
    if (!FSelection)
        return;
    FSelection->ChoisitReglage(pTag);
    AfficheFentes();
}

void TfrmSelectionEtendue::ValiderClick()
{
    // A refused field says why; what it gave back is no choice of the user's to validate.
    if (!FSelection || ChampRefuse())
        return;
    LigneGrille* ligne = FSelection->Ligne();
    // Left at its defaults when no row is chosen; Valide is still called and decides the outcome.
    TLigneChoisie choix;
    if (ligne) {
        choix.Article = ligne->article;
        // A borrowed pointer: the grid's row keeps ownership, so choix must not outlive the
        // results it comes from.
        choix.Ligne = ligne->ligne.get();
        choix.PanneauFentesVisible = FSelection->Fentes().PanneauVisible();
    }
    const TResultatValidation r =
        FValidation.Valide(choix, SelectionCourante, LocalCourant, FRepartition, Now(), [](TUnite* u) {
            if (!RouteurCourant)
                return;
            // The project is shown in the tree before the unit is updated, so that there is a
            // project branch to update it in.
            if (ProjetCourant)
                RouteurCourant->AfficheProjetDansTree(ProjetCourant);
            RouteurCourant->UpdateProjetDansTree(u, 8);
        });
    // A positive code means failure. Old marks are cleared before the captions named by the result
    // turn red, and the page stays open for correction with the steps below skipped.
    if (r.CodeErreur > 0) {
        EffaceErreurs();
        for (const QString& nom : r.CaptionsEnRouge)
            MarqueErreur(FlyDistributionSpatiale->findChild<QLabel*>(nom), true);
        return;
    }
    // Done before the placement page opens below, so that the last unit created is already the
    // selected one. When nothing was created, the number is left as it was.
    if (!r.UnitesCreees.isEmpty())
        NumUniteSelectionnee = r.UnitesCreees.last()->NumUnite();
    if (r.UniteModifiee && RouteurCourant)
        RouteurCourant->UpdateProjetDansTree(r.UniteModifiee, 8);
    if (r.OuvrirPlacement && RouteurCourant)
        RouteurCourant->AfficheForm(8, true);
}

void TfrmSelectionEtendue::imgPdfClick()
{
    // The main window's report; in quick selection it reads the chosen row from SelectionCourante.
    if (const TActionEntete rapport = ActionEntete(bePdf))
        rapport();
}

// Returns false and leaves the clipboard untouched when no row is chosen or the row yields no
// text.
bool TfrmSelectionEtendue::CopieLigne()
{
    const LigneGrille* l = FSelection ? FSelection->Ligne() : nullptr;
    if (!l)
        return false;
    const QString texte = LignePressePapier(l->article, l->ligne.get(), SelectionCourante.FHypotheses.psens_air);
    if (texte.isEmpty())
        return false;
    QApplication::clipboard()->setText(texte);
    return true;
}

bool TfrmSelectionEtendue::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn && qobject_cast<NumberEdit*>(o)) {
        // Cleared so that returning to the same field counts as a new entry; without it,
        // EntreDansChamp would see the same pointer and do nothing.
        FChampSaisi = nullptr;
        EntreDansChamp(o);
    }
    if (o == FGrille && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Some keys carry no text, and reading their first character would be out of range; a null
        // character stands in for them.
        const QChar car = k->text().isEmpty() ? QChar() : k->text().at(0);
        if (EstCopieLignePressePapier(k->key(), car, k->modifiers())) {
            CopieLigne();
            // The key is consumed even if no row was chosen, so the table's own copy does not run
            // in its place.
            return true;
        }
    }
    // The notice belongs to this visit: another page shown closes it, and nothing is stored.
    if (o == lyParent() && e->type() == QEvent::Resize)
        AjusteColonnes();
    if (o == lyParent() && e->type() == QEvent::Hide && FlyInfoRegistre->isVisible())
        FermeInfoRegistre();
    // Apart from the copy keys, events are only watched here and go on to the usual handling.
    return TPageBase::eventFilter(o, e);
}

// Empties the height in the distribution and in its field. The signals are blocked so that
// DistributionChange does not recalculate, which leaves the mark to be refreshed explicitly at the
// end.
void TfrmSelectionEtendue::ViderHauteurPose()
{
    FRepartition.ViderHauteurPose();
    const QSignalBlocker b(FEditsRepartition[static_cast<int>(ChampRepartition::HauteurPose)]);
    FEditsRepartition[static_cast<int>(ChampRepartition::HauteurPose)]->clear();
    MarqueHauteurPose();
}

QUILMO_PAGE(11, TfrmSelectionEtendue)
