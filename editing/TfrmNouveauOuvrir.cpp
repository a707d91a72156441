/*
 * Builds the home page and switches it between two panels: a band of two mode buttons and a
 * country chooser, the chooser appearing when no session.xml is found. InitForm picks the panel on
 * entry, and imgValiderClick moves from the chooser to the band and saves the settings. Clicks on
 * a button's picture and on its caption arrive by different routes but both end in imgButtonClick,
 * which starts or leaves quick selection before asking the router for the next page.
 * FChangementBranche keeps the filling of the country list from being taken for a user's choice.
 */
#include "editing/TfrmNouveauOuvrir.h"

#include "catalogue/u_nextPage.h"
#include "editing/ElementsEdition.h"
#include "editing/TNavigateurProjets.h"
#include "model/FolderTree.h"
#include "model/MessagesTraduits.h"
#include "model/TDataModuleQuilmo.h"
#include "model/TSession.h"
#include "model/TSysteme.h"
#include "model/u_global.h"
#include "platform/FileRoutines.h"
#include "shell/CouleursQuilmo.h"
#include "shell/Dialogues.h"
#include "shell/IRouteur.h"
#include "shell/RegistrePages.h"
#include "shell/TImageBouton.h"
#include "translation/ChoixPays.h"
#include "translation/TTranslation.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QVBoxLayout>

TfrmNouveauOuvrir* frmNouveauOuvrir = nullptr;

namespace {

// Reuses the widget's opacity effect if it has one, otherwise installs a new one, which the widget
// then owns. Qt deletes any other kind of effect already set. After a call, graphicsEffect() is
// therefore an opacity effect, which the fade in imgValiderClick depends on.
void Opacite(QWidget* w, double v)
{
    auto* e = qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect());
    if (!e) {
        e = new QGraphicsOpacityEffect(w);
        w->setGraphicsEffect(e);
    }
    e->setOpacity(v);
}

// A mode button: a large picture over its caption, both clickable, carrying the Tag.
QWidget* BoutonMode(QWidget* parent, int n, int tag, TPictoEdition picto, const QString& texte,
                    const std::function<void(int)>& clic)
{
    // n only numbers the object names, while tag selects the action, and the two differ: button 1
    // carries tag 2 and button 2 carries tag 3.
    auto* cadre = new QWidget(parent);
    cadre->setObjectName(QStringLiteral("lyButton%1").arg(n));
    cadre->setFixedSize(260, 240);
    // The selector names this object so that the border and background do not spread to the
    // picture and caption inside it.
    cadre->setStyleSheet(QStringLiteral("#lyButton%1 { background: white; border: 1px solid %2; }")
                             .arg(n)
                             .arg(CouleursQuilmo::Inactif.name()));
    cadre->setAttribute(Qt::WA_StyledBackground);
    auto* l = new QVBoxLayout(cadre);
    l->setContentsMargins(20, 24, 20, 20);
    auto* img = ImageNommee(cadre, QStringLiteral("imgButton%1").arg(n), picto, 120, 0.7, CouleursQuilmo::Accent);
    img->setProperty("Tag", tag);
    auto* lb = TexteNomme(cadre, QStringLiteral("lbButton%1").arg(n), texte, 15, true, CouleursQuilmo::Texte);
    lb->setProperty("Tag", tag);
    lb->setAlignment(Qt::AlignCenter);
    lb->setWordWrap(true);
    lb->setCursor(Qt::PointingHandCursor);
    l->addWidget(img, 0, Qt::AlignHCenter);
    l->addWidget(lb);
    // Only the picture is connected here. A QLabel has no clicked signal, so the caption relies on
    // its Tag property and on the event filter installed by the constructor.
    QObject::connect(img, &TImageBouton::clicked, cadre, [clic, tag] { clic(tag); });
    return cadre;
}

} // namespace

TfrmNouveauOuvrir::TfrmNouveauOuvrir() : TPageBase(QStringLiteral("frmNouveauOuvrir"))
{
    frmNouveauOuvrir = this;
    auto* racine = new QVBoxLayout(lyParent());
    racine->setContentsMargins(40, 40, 40, 40);

    // Mode band.
    FlyBand1 = new QWidget(lyParent());
    FlyBand1->setObjectName(QStringLiteral("lyBand1"));
    auto* band = new QHBoxLayout(FlyBand1);
    band->addStretch(1);
    auto clic = [this](int tag) { imgButtonClick(tag); };
    band->addWidget(BoutonMode(FlyBand1, 1, 2, TPictoEdition::Projets, QStringLiteral("Gestion des projets"), clic));
    band->addSpacing(60);
    band->addWidget(BoutonMode(FlyBand1, 2, 3, TPictoEdition::Terminal, QStringLiteral("Sélection d'un terminal"), clic));
    band->addStretch(1);
    // Must come after both buttons are built, since findChildren sees only existing labels. It
    // searches all depths, which is how it reaches captions nested inside each frame.
    for (QLabel* lb : FlyBand1->findChildren<QLabel*>())
        lb->installEventFilter(this);

    // Country chooser.
    FLayoutMap = new QWidget(lyParent());
    FLayoutMap->setObjectName(QStringLiteral("LayoutMap"));
    auto* carte = new QVBoxLayout(FLayoutMap);
    carte->setSpacing(18);
    auto* imgMap = new QLabel(FLayoutMap);
    imgMap->setObjectName(QStringLiteral("imgMap"));
    imgMap->setPixmap(PictoEdition(TPictoEdition::Carte, 220, CouleursQuilmo::Inactif));
    carte->addWidget(imgMap, 0, Qt::AlignHCenter);
    auto* titre = TexteNomme(FLayoutMap, QStringLiteral("lbChooseCountry"), QStringLiteral("CHOISISSEZ VOTRE PAYS"), 20,
                             true, CouleursQuilmo::Accent);
    carte->addWidget(titre, 0, Qt::AlignHCenter);
    auto* ligne = new QHBoxLayout();
    FcbCountry = new QComboBox(FLayoutMap);
    FcbCountry->setObjectName(QStringLiteral("cbCountry"));
    FcbCountry->setMinimumWidth(280);
    ligne->addStretch(1);
    ligne->addWidget(FcbCountry);
    auto* imgValider = ImageNommee(FLayoutMap, QStringLiteral("imgValider"), TPictogramme::Valider, 40, 0.7,
                                   CouleursQuilmo::Accent);
    imgValider->setToolTip(QStringLiteral("Valider"));
    ligne->addWidget(imgValider);
    ligne->addStretch(1);
    carte->addLayout(ligne);
    connect(imgValider, &TImageBouton::clicked, this, &TfrmNouveauOuvrir::imgValiderClick);
    connect(FcbCountry, &QComboBox::currentIndexChanged, this, [this] {
        if (FChangementBranche)
            cbCountryChange();
    });

    racine->addStretch(1);
    racine->addWidget(FlyBand1);
    racine->addWidget(FLayoutMap);
    racine->addStretch(2);
}

TfrmNouveauOuvrir::~TfrmNouveauOuvrir()
{
    // Clears the global only if it still points here, so destroying an older page does not wipe
    // out the pointer to a newer one.
    if (frmNouveauOuvrir == this)
        frmNouveauOuvrir = nullptr;
}

bool TfrmNouveauOuvrir::eventFilter(QObject* o, QEvent* e)
{
    // The name prefix restricts this to the captions, even if other labels are being filtered.
    // Returning true consumes the release, so the label does not handle it as well.
    if (e->type() == QEvent::MouseButtonRelease && o->property("Tag").isValid() && o->objectName().startsWith("lbButton")) {
        imgButtonClick(o->property("Tag").toInt());
        return true;
    }
    return TPageBase::eventFilter(o, e);
}

void TfrmNouveauOuvrir::InitForm()
{
    // Filling the combo box emits currentIndexChanged: the first addItem into an empty list moves
    // the index from -1 to 0. With the flag still true, that would store the first country before
    // the user had chosen anything.
    FChangementBranche = false;
    // Both panels get their effect here, before either is shown, and the chosen one is then raised
    // to 1.
    Opacite(FlyBand1, 0);
    Opacite(FLayoutMap, 0);
    const QString session = GetCheminDonneesUtilisateur(QStringLiteral("session.xml"));
    // An empty path counts as a first launch too, just like a path with no file behind it.
    const bool premierLancement = session.isEmpty() || !QFileInfo::exists(session);
    if (!premierLancement) {
        FLayoutMap->hide();
        FlyBand1->show();
        Opacite(FlyBand1, 1);
    } else {
        FlyBand1->hide();
        FLayoutMap->show();
        Opacite(FLayoutMap, 1);
        // The button lies outside this page, so it is looked up by name in the whole window.
        // imgValiderClick shows it again.
        if (QWidget* params = lyParent()->window()->findChild<QWidget*>(QStringLiteral("imgParams")))
            params->hide();
        FcbCountry->clear();
        for (const TEntreePays& e : EntreesPays)
            FcbCountry->addItem(QString::fromUtf8(e.texte));
        const int pays = SystemeCourant ? SystemeCourant->CurrentCountry() : -1;
        const int langue = SystemeCourant ? SystemeCourant->CurrentLanguage() : -1;
        FcbCountry->setCurrentIndex(IndexPaysPreselectionne(pays, langue));
    }
    FChangementBranche = true;
}

void TfrmNouveauOuvrir::cbCountryChange()
{
    // Rows were added in the order of EntreesPays, so the row number is also the table index. An
    // empty selection gives -1 and changes nothing.
    const int i = FcbCountry->currentIndex();
    if (i < 0 || i >= static_cast<int>(EntreesPays.size()) || !SystemeCourant)
        return;
    SystemeCourant->SetCurrentCountry(EntreesPays[static_cast<size_t>(i)].pays);
    SystemeCourant->SetCurrentLanguage(EntreesPays[static_cast<size_t>(i)].langue);
    // Runs after the language is stored, because the translations below read it back from
    // SystemeCourant.
    if (TranslationCourante) {
        TranslationCourante->TranslateLesMessages(SystemeCourant->CurrentLanguage());
        TranslationCourante->TranslateLesControls(SystemeCourant->CurrentLanguage());
    }
    // The language is passed at construction, so an existing catalogue is replaced rather than
    // updated; if none exists, none is created. Pointers into the old one are invalid afterwards.
    if (ProduitsNextPageCourants) {
        delete ProduitsNextPageCourants;
        ProduitsNextPageCourants = new TProduitsNextPage(SystemeCourant->CurrentLanguage());
    }
}

void TfrmNouveauOuvrir::imgValiderClick()
{
    FLayoutMap->hide();
    FlyBand1->show();
    // Starts the band at 0 and guarantees the effect that the animation drives. The animation
    // takes 300 ms and deletes itself when it ends.
    Opacite(FlyBand1, 0);
    auto* anim = new QPropertyAnimation(FlyBand1->graphicsEffect(), "opacity", FlyBand1);
    anim->setObjectName(QStringLiteral("FloatAnimationBand"));
    anim->setDuration(300);
    anim->setStartValue(0.0);
    anim->setEndValue(1.0);
    anim->start(QAbstractAnimation::DeleteWhenStopped);
    if (QWidget* params = lyParent()->window()->findChild<QWidget*>(QStringLiteral("imgParams")))
        params->show();
    // The country shown is the one stored, also when the user kept the preselected entry (whose
    // language is then the one already read).
    const int i = FcbCountry->currentIndex();
    // A preselected entry never went through cbCountryChange, because InitForm had the flag off,
    // so its country is stored here. After a change by the user the two already match and nothing
    // is written.
    if (SystemeCourant && i >= 0 && i < static_cast<int>(EntreesPays.size()) &&
        EntreesPays[static_cast<size_t>(i)].pays != SystemeCourant->CurrentCountry())
        SystemeCourant->SetCurrentCountry(EntreesPays[static_cast<size_t>(i)].pays);
    // The folder tree goes with the settings file, as wherever that file is written.
    if (RouteurCourant && DataModuleQuilmo && !DataModuleQuilmo->SaveRepertoiresToXml(RouteurCourant->ArbreDossiers()))
        AfficheAvertissement(MessagesTraduits::lb_arborescencenonenregistree,
                             DataModuleQuilmo->Erreurs().join(QLatin1Char('\n')));
    // Attempted even if saving the tree failed; each failure gets its own warning.
    if (SessionCourante && DataModuleQuilmo && !DataModuleQuilmo->SaveXml(SessionCourante))
        AfficheAvertissement(MessagesTraduits::lb_parametresnonenregistres,
                             DataModuleQuilmo->Erreurs().join(QLatin1Char('\n')));
}

void TfrmNouveauOuvrir::imgButtonClick(int pTag)
{
    if (pTag != 2 && pTag != 3)
        return;
    // Used when there is no router. Being static, it outlives the navigator.
    static FolderTree arbreVide;
    TNavigateurProjets nav(RouteurCourant ? RouteurCourant->ArbreDossiers() : arbreVide, SessionCourante,
                           DataModuleQuilmo);
    if (pTag == 2) {
        // Copied before quick selection is left, so the test below reflects the mode on entry.
        const bool temporaire = ModeSelectionRapide;
        nav.QuitteSelectionRapide();
        if (RouteurCourant) {
            // The project tree must not keep nodes of the freed temporary project.
            if (temporaire)
                RouteurCourant->AfficheProjetDansTree(nullptr);
            RouteurCourant->AfficheForm(3, false);
        }
    } else {
        // The temporary project is started first, then the project tree is emptied and the page
        // changed.
        nav.DemarreSelectionRapide();
        if (RouteurCourant) {
            RouteurCourant->AfficheProjetDansTree(nullptr);
            RouteurCourant->AfficheForm(9, false);
        }
    }
}

QUILMO_PAGE(1, TfrmNouveauOuvrir)
