/*
 * Shows the current project's description and writes it back while the user types. InitForm fills
 * the page through AfficheProjet, then records the texts shown and the values held. A key release
 * in a text field or an edit in a number field leads to ProjetChangeEdit, which lets SaveProjet
 * copy the whole page into the project and then puts back what the user did not really change. A
 * changed default temperature is either copied to the rooms at once or first put to the user in a
 * warning band. FControles links each control identifier to its widget and is what Text, SetText
 * and SetVisible work on.
 */
#include "editing/TfrmProjet.h"

#include "editing/ElementsEdition.h"
#include "editing/TEditionProjet.h"
#include "model/MessagesTraduits.h"
#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "model/TSession.h"
#include "model/TUnite.h"
#include "model/u_units.h"
#include "platform/Base64.h"
#include "shell/ChoixFichier.h"
#include "shell/CouleursQuilmo.h"
#include "shell/Dialogues.h"
#include "shell/IRouteur.h"
#include "shell/NumberEdit.h"
#include "shell/RegistrePages.h"
#include "shell/TImageBouton.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <tuple>

TfrmProjet* frmProjet = nullptr;

namespace {

using C = ControleProjet;

QLabel* Legende(QWidget* parent, const QString& nom, const QString& texte)
{
    return TexteNomme(parent, nom, texte, 10, false, CouleursQuilmo::Texte);
}

QLabel* Section(QWidget* parent, const QString& nom, const QString& texte)
{
    return TexteNomme(parent, nom, texte, 13, true, CouleursQuilmo::Accent);
}

} // namespace

TfrmProjet::TfrmProjet() : TPageBase(QStringLiteral("frmProjet"))
{
    frmProjet = this;
    auto* racine = new QVBoxLayout(lyParent());
    racine->setContentsMargins(24, 12, 24, 12);

    FlyWarning = new QFrame(lyParent());
    FlyWarning->setObjectName(QStringLiteral("lyWarning"));
    FlyWarning->setStyleSheet(QStringLiteral("#lyWarning { background: %1; }").arg(CouleursQuilmo::Accent.name()));
    // A maximum height of 0 is the closed state of the band: AvertissementOuvert and
    // AfficheAvertissement read it from there, and no separate flag is kept.
    FlyWarning->setMaximumHeight(0);
    FlyWarning->hide();
    auto* w = new QHBoxLayout(FlyWarning);
    auto* text4 = TexteNomme(FlyWarning, QStringLiteral("Text4"),
                             QStringLiteral("Attention. Les nouvelles températures vont être répliquées dans tous les "
                                            "locaux du projet. Voulez-vous toutes les remplacer ?"),
                             11, true, Qt::white);
    text4->setWordWrap(true);
    w->addWidget(text4, 1);
    auto* layout39 = new QWidget(FlyWarning);
    layout39->setObjectName(QStringLiteral("Layout39"));
    auto* bl = new QHBoxLayout(layout39);
    auto* btOui = BoutonGris(layout39, QStringLiteral("btOui"), QStringLiteral("Oui"));
    auto* btNon = BoutonGris(layout39, QStringLiteral("btNon"), QStringLiteral("Non"));
    btOui->setProperty("Tag", 1);
    btNon->setProperty("Tag", 2);
    btNon->setDefault(true);
    bl->addWidget(btOui);
    bl->addWidget(btNon);
    w->addWidget(layout39);
    connect(btOui, &QPushButton::clicked, this, [this] { btWarningClick(1); });
    connect(btNon, &QPushButton::clicked, this, [this] { btWarningClick(2); });
    // Over the page, out of its layout: a band pushing the fields down while the user types sends
    // the next click into another field.
    FlyWarning->setAutoFillBackground(true);
    // As no layout places the band, a resize of the page has to be caught in eventFilter to place
    // it again.
    lyParent()->installEventFilter(this);

    auto* corps = new QHBoxLayout();
    racine->addLayout(corps, 1);
    auto* grille = new QGridLayout();
    grille->setHorizontalSpacing(14);
    grille->setVerticalSpacing(6);
    corps->addLayout(grille, 3);

    // Creates the field for a control and registers it. Controls for which TEditionProjet has a
    // rule become a NumberEdit, which reports its edits through numberEdited; the others are plain
    // line edits, whose key releases eventFilter picks up. Both get the event filter, since number
    // fields need it for the focus.
    auto Edit = [&](C c, const QString& nom) {
        QLineEdit* e = nullptr;
        NumberRule regle;
        if (TEditionProjet::Regle(c, regle)) {
            auto* n = new NumberEdit(lyParent(), regle);
            n->setObjectName(nom);
            connect(n, &NumberEdit::numberEdited, this, &TfrmProjet::ProjetChangeEdit);
            // Only the identifier is captured: ProjetCourant is read when the function is called,
            // so the field follows the project that is current at that moment.
            n->SetTexteStocke([c] { return TEditionProjet::TexteStocke(ProjetCourant, c); });
            e = n;
        } else {
            e = EditNomme(lyParent(), nom);
        }
        e->installEventFilter(this);
        FControles[c] = e;
        return e;
    };
    // The multi-line counterpart of Edit, for text only; its changes are noticed through key
    // releases in eventFilter.
    auto Memo = [&](C c, const QString& nom) {
        auto* e = new QPlainTextEdit(lyParent());
        e->setObjectName(nom);
        e->setFixedHeight(64);
        e->installEventFilter(this);
        FControles[c] = e;
        return e;
    };
    // r is the current grid row and moves on with the last widget of each row: the section title
    // takes row 0, the name's legend and field share row 1, and the two dates come on row 2.
    int r = 0;
    grille->addWidget(Section(lyParent(), QStringLiteral("lbProjet"), QStringLiteral("Projet")), r++, 0, 1, 4);
    grille->addWidget(Legende(lyParent(), QStringLiteral("lbNomProjet"), QStringLiteral("Nom du projet")), r, 0);
    grille->addWidget(Edit(C::edNomProjet, QStringLiteral("edNomProjet")), r++, 1, 1, 3);
    auto* lbDC = Legende(lyParent(), QStringLiteral("lbDateDeCreation"), QString());
    auto* lbDM = Legende(lyParent(), QStringLiteral("lbDateDeModification"), QString());
    // Registered like the input fields, so that SetText can fill these two labels, which are
    // created empty.
    FControles[C::lbDateDeCreation] = lbDC;
    FControles[C::lbDateDeModification] = lbDM;
    grille->addWidget(lbDC, r, 1);
    grille->addWidget(lbDM, r++, 2, 1, 2);
    grille->addWidget(Legende(lyParent(), QStringLiteral("lbAdresse"), QStringLiteral("Adresse")), r, 0);
    grille->addWidget(Edit(C::edAdresse, QStringLiteral("edAdresse")), r++, 1, 1, 3);
    grille->addWidget(Legende(lyParent(), QStringLiteral("lbVersion"), QStringLiteral("Version")), r, 0);
    grille->addWidget(Edit(C::edVersion, QStringLiteral("edVersion")), r, 1);
    grille->addWidget(Legende(lyParent(), QStringLiteral("lbReference"), QStringLiteral("Référence")), r, 2);
    grille->addWidget(Edit(C::edReference, QStringLiteral("edReference")), r++, 3);
    grille->addWidget(Section(lyParent(), QStringLiteral("lbCreateur"), QStringLiteral("Créateur")), r++, 0, 1, 4);
    grille->addWidget(Legende(lyParent(), QStringLiteral("lbNomCreateur"), QStringLiteral("Nom")), r, 0);
    grille->addWidget(Edit(C::edNomCreateur, QStringLiteral("edNomCreateur")), r, 1);
    grille->addWidget(Legende(lyParent(), QStringLiteral("lbTelephoneCreateur"), QStringLiteral("Téléphone")), r, 2);
    grille->addWidget(Edit(C::edTelephoneCreateur, QStringLiteral("edTelephoneCreateur")), r++, 3);
    grille->addWidget(Legende(lyParent(), QStringLiteral("lbCourrielCreateur"), QStringLiteral("Courriel")), r, 0);
    grille->addWidget(Edit(C::edCourrielCreateur, QStringLiteral("edCourrielCreateur")), r++, 1, 1, 3);
    grille->addWidget(Section(lyParent(), QStringLiteral("lbClient"), QStringLiteral("Client")), r++, 0, 1, 4);
    grille->addWidget(Legende(lyParent(), QStringLiteral("lbNomClient"), QStringLiteral("Nom du client")), r, 0);
    grille->addWidget(Edit(C::edNomClient, QStringLiteral("edNomClient")), r++, 1, 1, 3);
    grille->addWidget(Legende(lyParent(), QStringLiteral("lbAdresseClient"), QStringLiteral("Adresse du client")), r, 0);
    grille->addWidget(Memo(C::edAdresseClient, QStringLiteral("edAdresseClient")), r++, 1, 1, 3);
    grille->addWidget(Legende(lyParent(), QStringLiteral("lbCommentaires"), QStringLiteral("Commentaires")), r, 0);
    grille->addWidget(Memo(C::edCommentaires, QStringLiteral("edCommentaires")), r++, 1, 1, 3);
    // r now stands one past the last row used; stretching that empty row keeps the fields together
    // at the top.
    grille->setRowStretch(r, 1);

    // Right column: temperatures, comfort margins, picture.
    auto* droite = new QGridLayout();
    droite->setVerticalSpacing(6);
    corps->addSpacing(24);
    corps->addLayout(droite, 2);
    int d = 0;
    droite->addWidget(Section(lyParent(), QStringLiteral("lbTemperatures"), QStringLiteral("Températures par défaut")), d++,
                      0, 1, 2);
    // The id is the key of the legend in FLegendes. InitForm uses the same numbers, 1 to 4 here
    // and 11 to 15 for the margins below, to write the captions with their unit, so an id changed
    // here has to change there too.
    const struct
    {
        C c;
        const char* ed;
        const char* lb;
        int id;
    } temps[] = {{C::edTempSoufflageHiver, "edTempSoufflageHiver", "lbTempSoufflage", 1},
                 {C::edTempSoufflageEte, "edTempSoufflageEte", "Text3", 2},
                 {C::edTempInterieureHiver, "edTempInterieureHiver", "lbTempInterieure", 3},
                 {C::edTempInterieureEte, "edTempInterieureEte", "Text2", 4}};
    for (const auto& t : temps) {
        auto* lb = Legende(lyParent(), QString::fromLatin1(t.lb), QString());
        FLegendes[t.id] = lb;
        droite->addWidget(lb, d, 0);
        auto* e = Edit(t.c, QString::fromLatin1(t.ed));
        e->setMaximumWidth(90);
        droite->addWidget(e, d++, 1);
    }
    droite->addWidget(Section(lyParent(), QStringLiteral("lbConfort"), QStringLiteral("Zone de confort")), d++, 0, 1, 2);
    const struct
    {
        C c;
        const char* ed;
        const char* lb;
        int id;
    } marges[] = {{C::edConfortAvant, "edConfortAvant", "lbConfortAvant", 11},
                  {C::edConfortArriere, "edConfortArriere", "lbConfortArriere", 12},
                  {C::edConfortGauche, "edConfortGauche", "lbConfortGauche", 13},
                  {C::edConfortDroite, "edConfortDroite", "lbConfortDroite", 14},
                  {C::edConfortHauteur, "edConfortHauteur", "lbConfortHauteur", 15}};
    for (const auto& m : marges) {
        auto* lb = Legende(lyParent(), QString::fromLatin1(m.lb), QString());
        FLegendes[m.id] = lb;
        droite->addWidget(lb, d, 0);
        auto* e = Edit(m.c, QString::fromLatin1(m.ed));
        e->setMaximumWidth(90);
        droite->addWidget(e, d++, 1);
    }
    // The floor distance is kept in the file but not shown.
    auto* layout21 = new QWidget(lyParent());
    layout21->setObjectName(QStringLiteral("Layout21"));
    layout21->hide();
    // The field exists although its parent stays hidden, because it is registered in FControles:
    // without it Text would return an empty string for this control instead of the project's
    // value.
    auto* sol = Edit(C::edConfortSol, QStringLiteral("edConfortSol"));
    sol->setParent(layout21);

    auto* lyVisuel = new QWidget(lyParent());
    lyVisuel->setObjectName(QStringLiteral("lyVisuel"));
    // The picture and the import button both cover this whole 260 by 170 frame, and only one of
    // them is meant to be seen at a time; ChargementVisuel and imgCloseClick switch between them.
    // The cross sits in the top right corner: 232 plus its width of 24 ends 4 pixels before the
    // edge.
    lyVisuel->setFixedSize(260, 170);
    FControles[C::lyVisuel] = lyVisuel;
    FimgVisuel = new QLabel(lyVisuel);
    FimgVisuel->setObjectName(QStringLiteral("imgVisuel"));
    FimgVisuel->setGeometry(0, 0, 260, 170);
    FimgVisuel->setAlignment(Qt::AlignCenter);
    FimgVisuel->setCursor(Qt::PointingHandCursor);
    FimgVisuel->installEventFilter(this);
    FControles[C::imgVisuel] = FimgVisuel;
    auto* imgClose = ImageNommee(lyVisuel, QStringLiteral("imgClose"), TPictoEdition::Croix, 24, 0.6,
                                 CouleursQuilmo::Secondaire);
    imgClose->setGeometry(232, 4, 24, 24);
    connect(imgClose, &TImageBouton::clicked, this, &TfrmProjet::imgCloseClick);
    FControles[C::imgClose] = imgClose;
    auto* lyImp = new QPushButton(QStringLiteral("Importer un visuel pour le projet"), lyVisuel);
    lyImp->setObjectName(QStringLiteral("lyBoutonImporter"));
    lyImp->setGeometry(0, 0, 260, 170);
    lyImp->setCursor(Qt::PointingHandCursor);
    lyImp->setStyleSheet(QStringLiteral("QPushButton { border: 2px dashed %1; color: %2; background: white; }")
                             .arg(CouleursQuilmo::Inactif.name(), CouleursQuilmo::Secondaire.name()));
    FControles[C::lyBoutonImporter] = lyImp;
    // An empty name means that no file was chosen, and the present picture is kept. A click on the
    // picture itself also ends up here, through eventFilter.
    connect(lyImp, &QPushButton::clicked, this, [this] {
        QFileDialog dlg(this);
        dlg.setObjectName(QStringLiteral("OpenDialogVisuel"));
        dlg.setNameFilter(QStringLiteral("Images (*.bmp *.jpg *.jpeg *.png)"));
        dlg.setFileMode(QFileDialog::ExistingFile);
        const QString fichier = ChoisitFichier(dlg);
        if (!fichier.isEmpty())
            ChargeVisuelDepuisFichier(fichier);
    });
    droite->addWidget(lyVisuel, d++, 0, 1, 2);
    droite->setRowStretch(d, 1);

    // Step buttons.
    auto* pied = new QHBoxLayout();
    auto* imgCancel = ImageNommee(lyParent(), QStringLiteral("imgCancel"), TPictogramme::Retour, 40, 0.7,
                                  CouleursQuilmo::Accent);
    imgCancel->setToolTip(QStringLiteral("Retour aux projets"));
    imgCancel->setProperty("Tag", 2);
    auto* imgValider = ImageNommee(lyParent(), QStringLiteral("imgValider"), TPictogramme::Valider, 40, 0.7,
                                   CouleursQuilmo::Accent);
    imgValider->setToolTip(QStringLiteral("Étape suivante : description du local"));
    imgValider->setProperty("Tag", 1);
    pied->addWidget(imgCancel);
    pied->addStretch(1);
    pied->addWidget(imgValider);
    racine->addLayout(pied);
    // Neither of the two step buttons saves anything: ProjetChangeEdit has already written the
    // edits to the project, so leaving the page is only a matter of changing page.
    connect(imgValider, &TImageBouton::clicked, this, [] {
        if (!RouteurCourant)
            return;
        RouteurCourant->AfficheForm(7, false);
        RouteurCourant->MontreNoeudCourant();
    });
    connect(imgCancel, &TImageBouton::clicked, this, [] {
        if (RouteurCourant)
            RouteurCourant->AfficheForm(3, true);
    });
}

TfrmProjet::~TfrmProjet()
{
    // If a later page has taken over the global pointer, it must not be cleared on that page's
    // behalf.
    if (frmProjet == this)
        frmProjet = nullptr;
}

// Reads a control's text whatever its widget type; a NumberEdit is handled as the QLineEdit it
// derives from. A control that is not registered, or that holds no text such as the picture's
// frame, gives an empty string.
QString TfrmProjet::Text(ControleProjet pControle) const
{
    auto it = FControles.find(pControle);
    if (it == FControles.end())
        return QString();
    if (auto* e = qobject_cast<QLineEdit*>(it->second))
        return e->text();
    if (auto* m = qobject_cast<QPlainTextEdit*>(it->second))
        return m->toPlainText();
    if (auto* l = qobject_cast<QLabel*>(it->second))
        return l->text();
    return QString();
}

// Counterpart of Text, with the same three widget types; an unknown control is ignored. Setting a
// plain text field this way does not write to the project, as those fields are only read back
// after a key release.
void TfrmProjet::SetText(ControleProjet pControle, const QString& pTexte)
{
    auto it = FControles.find(pControle);
    if (it == FControles.end())
        return;
    if (auto* e = qobject_cast<QLineEdit*>(it->second))
        e->setText(pTexte);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(it->second))
        m->setPlainText(pTexte);
    else if (auto* l = qobject_cast<QLabel*>(it->second))
        l->setText(pTexte);
}

void TfrmProjet::SetVisible(ControleProjet pControle, bool pVisible)
{
    auto it = FControles.find(pControle);
    if (it != FControles.end())
        it->second->setVisible(pVisible);
}

// Switches the frame from the import button to the picture. This only concerns the display: the
// project's stored picture is not touched, and false means that the data gave no image and the
// widgets were left as they were.
bool TfrmProjet::ChargementVisuel(const QByteArray& pVisuel)
{
    const QImage image = Base64VersBitmap(pVisuel);
    // A picture that does not decode leaves the import button: the page opens, the data stays.
    if (image.isNull())
        return false;
    FControles[C::lyBoutonImporter]->hide();
    FimgVisuel->show();
    FControles[C::imgClose]->show();
    FControles[C::imgClose]->raise();
    // The picture is fitted into the label without distortion: one of 520 by 170 is shown as 260
    // by 85, and the label centres it.
    FimgVisuel->setPixmap(QPixmap::fromImage(image).scaled(FimgVisuel->size(), Qt::KeepAspectRatio,
                                                           Qt::SmoothTransformation));
    return true;
}

void TfrmProjet::ChargeVisuelDepuisFichier(const QString& pFichier)
{
    QImageReader lecteur(pFichier);
    const QImage image = lecteur.read();
    // The file is decoded before anything is stored, so an unreadable one leaves the project's
    // picture in place.
    if (image.isNull() || !ProjetCourant) {
        ::AfficheAvertissement(MessagesTraduits::lb_fichierillisible, pFichier);
        return;
    }
    // The page then shows the picture as decoded from the stored text, not from the file, so what
    // is seen is what the project now holds.
    ProjetCourant->SetVisuel(BitmapVersBase64(image));
    ChargementVisuel(ProjetCourant->Visuel());
}

// Removes the picture from the page and from the project, and brings back the import button.
void TfrmProjet::imgCloseClick()
{
    FimgVisuel->clear();
    FimgVisuel->hide();
    FControles[C::imgClose]->hide();
    FControles[C::lyBoutonImporter]->show();
    if (ProjetCourant)
        ProjetCourant->SetVisuel(QByteArray());
}

// Prepares the page for the current project: it makes sure there is a current room, writes the
// captions and ranges in the session's units, fills the fields and then takes the snapshots that
// ProjetChangeEdit compares with. It has to run whenever another project is shown, or the texts
// and values of the previous one would serve as reference.
void TfrmProjet::InitForm()
{
    // Done before the test for a project, so that a question left open from an earlier visit
    // disappears in either case.
    FModifTemperature = false;
    MasqueAvertissement();
    if (!ProjetCourant)
        return;
    // A project is never described without a room to go on to.
    if (!LocalCourant) {
        // A project without buildings gets one building with one room. Otherwise the first
        // building is used, and receives a room if it has none; its first room then becomes the
        // current one.
        if (ProjetCourant->ListeBatiments().IsEmpty()) {
            auto* b = new TBatiment(ProjetCourant);
            ProjetCourant->ListeBatiments().Add(b);
            auto* l = new TLocal(b);
            b->ListeLocaux().Add(l);
            LocalCourant = l;
        } else {
            TBatiment* b = ProjetCourant->ListeBatiments().First();
            if (b->ListeLocaux().IsEmpty()) {
                auto* l = new TLocal(b);
                b->ListeLocaux().Add(l);
            }
            LocalCourant = b->ListeLocaux().First();
        }
    }
    // Unit code 1 stands in when there is no session. The captions are written here and not in the
    // constructor, because the units can change between two visits to the page.
    const QString temp = LibelleTemperature(SessionCourante ? SessionCourante->UniteTemperature() : 1);
    const QString longueur = LibelleLongueur(SessionCourante ? SessionCourante->UniteLongueur() : 1);
    auto Cap = [](const QString& m, const QString& u) { return QStringLiteral("%1 (%2)").arg(m, u); };
    FLegendes[1]->setText(Cap(MessagesTraduits::lb_TempSoufflage, temp));
    FLegendes[2]->setText(Cap(MessagesTraduits::lb_TempSoufflageEte, temp));
    FLegendes[3]->setText(Cap(MessagesTraduits::lb_TempInterieureHiver, temp));
    FLegendes[4]->setText(Cap(MessagesTraduits::lb_TempInterieureEte, temp));
    FLegendes[11]->setText(Cap(MessagesTraduits::lb_ConfortAvant, longueur));
    FLegendes[12]->setText(Cap(MessagesTraduits::lb_ConfortArriere, longueur));
    FLegendes[13]->setText(Cap(MessagesTraduits::lb_ConfortGauche, longueur));
    FLegendes[14]->setText(Cap(MessagesTraduits::lb_ConfortDroite, longueur));
    FLegendes[15]->setText(Cap(MessagesTraduits::lb_ConfortHauteur, longueur));
    // The ranges are in the display units, which the settings may have changed since.
    for (const auto& [c, w] : FControles) {
        NumberRule regle;
        if (auto* n = qobject_cast<NumberEdit*>(w); n && TEditionProjet::Regle(c, regle))
            n->SetRule(regle);
    }
    ProjetCourant->AfficheProjet(this);
    // Read back from the fields after AfficheProjet, since these are the texts as displayed,
    // rounding and unit included. ProjetChangeEdit recognises an untouched field by comparing with
    // them.
    FTextesAffiches.clear();
    for (C c : {C::edNomProjet, C::edAdresse, C::edVersion, C::edReference, C::edNomCreateur, C::edTelephoneCreateur,
                C::edCourrielCreateur, C::edNomClient, C::edAdresseClient, C::edCommentaires, C::edTempSoufflageHiver, C::edTempSoufflageEte, C::edTempInterieureHiver, C::edTempInterieureEte,
                C::edConfortAvant, C::edConfortArriere, C::edConfortGauche, C::edConfortDroite, C::edConfortSol,
                C::edConfortHauteur})
        FTextesAffiches[c] = Text(c);
    FTextesPrecedents = FTextesAffiches;
    // The three copies start equal and then part. FAffichees stays as it is until the next
    // InitForm, FAvantSaisie is taken again whenever a number field gets the focus, and
    // FTemperaturesReference moves on once the rooms have been given the temperatures or the user
    // has answered the question.
    FAffichees = ValeursProjet::Lit(ProjetCourant);
    FAvantSaisie = FAffichees;
    FTemperaturesReference = FAffichees;
    // An empty map removes the refusals still marked from an earlier visit.
    MarqueRefus({});
    // The two warnings are independent: the return value leads to the first, a list that is not
    // empty to the second, so both can appear for the same project.
    QString indisponibles;
    if (!ProjetCourant->RecalculDesUnitesApresOuvertureProjet(indisponibles))
        ::AfficheAvertissement(MessagesTraduits::lb_attentionunitenemarcheplus);
    if (!indisponibles.isEmpty())
        ::AfficheAvertissement(MessagesTraduits::lb_attentionunitenexisteplus + QStringLiteral("\n\r") + indisponibles);
}

// Watches the page, the input fields and the picture. A resize places the band again, a number
// field getting the focus records the values a refusal would return to, and a key release in a
// text field writes the page back; the key release comes after the character is in the text, where
// a key press would come before.
bool TfrmProjet::eventFilter(QObject* o, QEvent* e)
{
    if (o == lyParent() && e->type() == QEvent::Resize)
        PlaceAvertissement();
    if (e->type() == QEvent::FocusIn && qobject_cast<NumberEdit*>(o) && ProjetCourant)
        FAvantSaisie = ValeursProjet::Lit(ProjetCourant);
    // Number fields write back when their text is edited (NumberEdit::numberEdited).
    if (e->type() == QEvent::KeyRelease && !qobject_cast<NumberEdit*>(o)) {
        // A key counts only if it comes from a registered control. The search stops at the first
        // match because one call already handles the whole page.
        for (const auto& [c, w] : FControles)
            if (w == o) {
                ProjetChangeEdit();
                break;
            }
    } else if (e->type() == QEvent::MouseButtonRelease && o == FimgVisuel) {
        // The cast holds because the constructor registers a QPushButton under this identifier.
        // click works on the button even while it is hidden behind the picture, and the event ends
        // here.
        static_cast<QPushButton*>(FControles[C::lyBoutonImporter])->click();
        return true;
    }
    return TPageBase::eventFilter(o, e);
}

// Writes the page to the project after an edit. SaveProjet copies every field, including those the
// user left alone, so the order matters: the held texts and the refusals are taken before it, and
// afterwards untouched texts, rounded values and refused numbers are put back. Only then are the
// temperatures compared, so that rounding alone cannot raise the question about the rooms.
void TfrmProjet::ProjetChangeEdit()
{
    if (!ProjetCourant)
        return;
    TProjet* p = ProjetCourant;
    // A text left alone since the previous key keeps what the project holds, even if it changed
    // elsewhere meanwhile.
    using Lit = const QString& (TProjet::*)() const;
    using Ecrit = void (TProjet::*)(const QString&);
    // Each row ties a text control to the getter and setter of its project field, so that one loop
    // can save the texts and another put them back. A new text field on the page needs its row
    // here and its place in the list of InitForm.
    const std::tuple<C, Lit, Ecrit> champs[] = {
        {C::edNomProjet, &TProjet::NomProjet, &TProjet::SetNomProjet},
        {C::edAdresse, &TProjet::Adresse, &TProjet::SetAdresse},
        {C::edVersion, &TProjet::Version, &TProjet::SetVersion},
        {C::edReference, &TProjet::Reference, &TProjet::SetReference},
        {C::edNomCreateur, &TProjet::NomCreateur, &TProjet::SetNomCreateur},
        {C::edTelephoneCreateur, &TProjet::TelephoneCreateur, &TProjet::SetTelephoneCreateur},
        {C::edCourrielCreateur, &TProjet::CourrielCreateur, &TProjet::SetCourrielCreateur},
        {C::edNomClient, &TProjet::NomClient, &TProjet::SetNomClient},
        {C::edAdresseClient, &TProjet::AdresseClient, &TProjet::SetAdresseClient},
        {C::edCommentaires, &TProjet::Commentaires, &TProjet::SetCommentaires},
    };
    // Kept aside now, because SaveProjet is about to overwrite them with the page's texts.
    std::map<C, QString> textes;
    for (const auto& [c, lit, ecrit] : champs)
        textes[c] = (p->*lit)();
    // True while a field shows exactly the text InitForm recorded for it; a control that was not
    // recorded gives false.
    auto affiche = [this](C c) {
        auto it = FTextesAffiches.find(c);
        return it != FTextesAffiches.end() && it->second == Text(c);
    };
    // Determined before SaveProjet, while the project still holds the values from before this
    // edit.
    const std::map<C, QString> refus = TEditionProjet::Refus(p, this, affiche);
    p->SaveProjet(this);
    MarqueRefus(refus);
    for (const auto& [c, lit, ecrit] : champs) {
        // If the name changed elsewhere and the user types in the address, the name's text equals
        // the previous one and the project gets its held name back, while the address keeps what
        // was typed. The text is then remembered for the next key.
        const QString texte = Text(c);
        if (texte == FTextesPrecedents[c])
            (p->*ecrit)(textes[c]);
        FTextesPrecedents[c] = texte;
    }
    // SaveProjet named the tree's node from the page.
    if (p->NomProjet() != Text(C::edNomProjet) && RouteurCourant)
        RouteurCourant->UpdateProjetDansTree(p, -1);
    // Values shown rounded in the session's units come back exactly while their field shows the
    // text the page showed, also typed back after other keys (a 0.5 m margin seen as 1,64 ft is no
    // 0.4999 m, 19 °C seen in °F stays 19 °C); a refused text gives back the value held when the
    // user entered the field.
    for (C c : ValeursProjet::Champs)
        if (refus.count(c))
            FAvantSaisie.Restaure(p, c);
        else if (affiche(c))
            FAffichees.Restaure(p, c);
    // Only a stored temperature that really differs from the ones the rooms were given asks to
    // copy them; typed back, the question goes.
    FModifTemperature = TEditionProjet::TemperaturesModifiees(FTemperaturesReference, p);
    if (!FModifTemperature) {
        MasqueAvertissement();
        return;
    }
    // With more than one room, or with any terminal, the user is asked first. A project with one
    // room and no terminals takes the temperatures without a question; one room with two terminals
    // opens the band.
    if (ProjetCourant->CombienDeLocauxDansLeProjet() > 1 || ProjetCourant->CombienDeTerminauxDansLeProjet() != 0) {
        AfficheAvertissement();
    } else {
        CopieTemperaturesDansLesLocaux();
        FModifTemperature = false;
        // The reference moves on with the copy; otherwise the next key would find the same
        // difference again.
        FTemperaturesReference = ValeursProjet::Lit(p);
    }
}

// Visits every number field, not only the refused ones: a field without an entry is given an empty
// text, which replaces the refusal it may have had after the previous key.
void TfrmProjet::MarqueRefus(const std::map<ControleProjet, QString>& pRefus)
{
    for (const auto& [c, w] : FControles)
        if (auto* n = qobject_cast<NumberEdit*>(w)) {
            auto it = pRefus.find(c);
            n->SetRefusal(it == pRefus.end() ? QString() : it->second);
        }
}

bool TfrmProjet::AvertissementOuvert() const
{
    return FlyWarning->maximumHeight() > 0;
}

// Opens the band with a short animation. ProjetChangeEdit calls this after each edit that leaves a
// temperature different, so a band already open or opening is left alone.
void TfrmProjet::AfficheAvertissement()
{
    if (FlyWarning->maximumHeight() != 0)
        return;
    auto* a = new QPropertyAnimation(FlyWarning, "maximumHeight", FlyWarning);
    a->setObjectName(QStringLiteral("WarningAnim"));
    a->setDuration(200);
    // Starts at 1 because 0 means closed; from the first step on, a second call finds the band
    // open.
    a->setStartValue(1);
    a->setEndValue(96);
    // The maximum height alone does not move a widget that is outside a layout. Qt writes the
    // property before it emits valueChanged, so PlaceAvertissement finds the new height and turns
    // it into a geometry.
    connect(a, &QVariantAnimation::valueChanged, this, &TfrmProjet::PlaceAvertissement);
    a->start(QAbstractAnimation::DeleteWhenStopped);
    FlyWarning->setMaximumHeight(1);
    PlaceAvertissement();
}

void TfrmProjet::MasqueAvertissement()
{
    // A running animation has to stop first, or its next step would raise the height again and
    // reopen the band. The animations delete themselves once stopped.
    for (QPropertyAnimation* a : FlyWarning->findChildren<QPropertyAnimation*>())
        a->stop();
    FlyWarning->setMaximumHeight(0);
    PlaceAvertissement();
}

// Derives the band's visibility and position from its maximum height, so it can be called at any
// time: on a resize, at each animation step, and on opening or closing.
void TfrmProjet::PlaceAvertissement()
{
    const int hauteur = FlyWarning->maximumHeight();
    FlyWarning->setVisible(hauteur > 0);
    if (hauteur <= 0)
        return;
    // Above the step buttons, where the page is empty: the fields typed in stay in view.
    const QMargins m = lyParent()->layout() ? lyParent()->layout()->contentsMargins() : QMargins();
    const auto* pied = lyParent()->findChild<QWidget*>(QStringLiteral("imgValider"));
    // The band ends 8 pixels above the OK picture and grows upwards: with the picture at 600 and a
    // height of 96, it runs from 496 to 592. Without that picture, the page's bottom margin sets
    // the limit.
    const int bas = pied ? pied->mapTo(lyParent(), QPoint()).y() - 8 : lyParent()->height() - m.bottom();
    FlyWarning->setGeometry(m.left(), bas - hauteur, lyParent()->width() - m.left() - m.right(), hauteur);
    FlyWarning->raise();
}

// Takes the answer given in the band: 1 copies the temperatures to the rooms, 2 leaves the rooms
// as they are. Either one closes the band, and the question returns only when a temperature
// differs from the values held now.
void TfrmProjet::btWarningClick(int pTag)
{
    if (pTag < 1)
        return;
    if (pTag == 1)
        CopieTemperaturesDansLesLocaux();
    FModifTemperature = false;
    // Yes or No, the rooms now hold what the user decided for these temperatures.
    FTemperaturesReference = ValeursProjet::Lit(ProjetCourant);
    MasqueAvertissement();
}

// Overwrites the four temperatures of each room in each building with the project's defaults,
// including those set for a single room. It leaves FTemperaturesReference alone, so the callers
// have to update it afterwards.
void TfrmProjet::CopieTemperaturesDansLesLocaux()
{
    if (!ProjetCourant)
        return;
    for (TBatiment* b : ProjetCourant->ListeBatiments())
        for (TLocal* l : b->ListeLocaux()) {
            l->SetTemperatureInterieureHiver(ProjetCourant->TemperateureInterieureHiver());
            l->SetTemperatureInterieureEte(ProjetCourant->TemperateureInterieureEte());
            l->SetTemperatureSoufflageHiver(ProjetCourant->TemperatureSoufflageHiver());
            l->SetTemperatureSoufflageEte(ProjetCourant->TemperatureSoufflageEte());
        }
}

QUILMO_PAGE(2, TfrmProjet)
