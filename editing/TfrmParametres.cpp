/*
 * Builds the settings page and moves values between its controls and the current session, system
 * and router. A table with one row per quantity drives the unit part, and the enum value of a
 * quantity gives its table row, grid row, combo slot and Tag. The constructor only creates and
 * connects the controls; InitForm then fills them with their signals blocked, so that showing a
 * value does not count as changing it. From there a change signal writes units and switches
 * straight to the session, while a new country goes through the router.
 */
#include "editing/TfrmParametres.h"

#include "editing/ElementsEdition.h"
#include "model/MessagesTraduits.h"
#include "model/TSession.h"
#include "model/TSysteme.h"
#include "model/VerificationMaj.h"
#include "model/u_units.h"
#include "platform/ComboObjets.h"
#include "shell/ControlesPage.h"
#include "shell/CouleursQuilmo.h"
#include "shell/IRouteur.h"
#include "shell/RegistrePages.h"
#include "shell/TImageBouton.h"
#include "shell/TVerificationMaj.h"
#include "translation/ChoixPays.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

TfrmParametres* frmParametres = nullptr;

namespace
{
// One row of the units table: the object names of the combo and its label, the label's text, and
// the codes on offer, which run from 1 to nbCodes. libelle turns one such code into the text shown
// in the combo.
struct TLigneUnite
{
    TUniteParametre u;
    const char* combo;
    const char* label;
    const char* texte;
    int nbCodes;
    QString (*libelle)(int);
};

// The rows have to stay in the order of TUniteParametre, because Ligne finds a row by its position
// and not by its u field. nbCodes is also the highest code SetUniteSession accepts.
const TLigneUnite LignesUnites[] = {
    {TUniteParametre::Temperature, "cbTemp", "lbTemp", "Température", 2, &LibelleTemperature},
    {TUniteParametre::Longueur, "cbLong", "lbLong", "Longueur", 2, &LibelleLongueur},
    {TUniteParametre::PetiteLongueur, "cbPetiteLong", "lbPetiteLong", "Petite longueur", 2, &LibellePetiteLongueur},
    {TUniteParametre::Debit, "cbDebit", "lbDebit", "Débit", 4, &LibelleDebit},
    {TUniteParametre::Pression, "cbPression", "lbPression", "Pression", 3, &LibellePression},
    {TUniteParametre::Surface, "cbSurface", "lbSurface", "Surface", 2, &LibelleSurface},
    {TUniteParametre::Vitesse, "cbVitesse", "lbVitesse", "Vitesse", 2, &LibelleVitesse},
};

// Enum values start at 1 and the table at 0: Debit is 4 and reads row 3, the one with four codes.
// The index is not range-checked, so a caller holding a plain number has to test it first.
const TLigneUnite& Ligne(TUniteParametre u)
{
    return LignesUnites[int(u) - 1];
}
} // namespace

QList<QPair<int, QString>> CodesUnite(TUniteParametre u)
{
    QList<QPair<int, QString>> r;
    // For Pression this gives the codes 1, 2 and 3 in that order, each with its label; 0 is never
    // offered.
    for (int code = 1; code <= Ligne(u).nbCodes; ++code)
        r.append({code, Ligne(u).libelle(code)});
    return r;
}

int UniteSession(TUniteParametre u)
{
    if (!SessionCourante)
        return -1;
    switch (u) {
    case TUniteParametre::Temperature: return SessionCourante->UniteTemperature();
    case TUniteParametre::Longueur: return SessionCourante->UniteLongueur();
    case TUniteParametre::PetiteLongueur: return SessionCourante->UnitePetiteLongueur();
    case TUniteParametre::Debit: return SessionCourante->UniteDebit();
    case TUniteParametre::Pression: return SessionCourante->UnitePression();
    case TUniteParametre::Surface: return SessionCourante->UniteSurface();
    case TUniteParametre::Vitesse: return SessionCourante->UniteVitesse();
    }
    return -1;
}

bool SetUniteSession(TUniteParametre u, int code)
{
    // The code is tested against the quantity's own row: 3 passes for Pression but is refused for
    // Surface, which has two codes. False means that nothing was written.
    if (!SessionCourante || code < 1 || code > Ligne(u).nbCodes)
        return false;
    switch (u) {
    case TUniteParametre::Temperature: SessionCourante->SetUniteTemperature(code); break;
    case TUniteParametre::Longueur: SessionCourante->SetUniteLongueur(code); break;
    case TUniteParametre::PetiteLongueur: SessionCourante->SetUnitePetiteLongueur(code); break;
    case TUniteParametre::Debit: SessionCourante->SetUniteDebit(code); break;
    case TUniteParametre::Pression: SessionCourante->SetUnitePression(code); break;
    case TUniteParametre::Surface: SessionCourante->SetUniteSurface(code); break;
    case TUniteParametre::Vitesse: SessionCourante->SetUniteVitesse(code); break;
    }
    return true;
}

TfrmParametres::TfrmParametres() : TPageBase(QStringLiteral("frmParametres"))
{
    frmParametres = this;
    auto* racine = new QVBoxLayout(lyParent());
    racine->setContentsMargins(32, 24, 32, 16);
    racine->setSpacing(10);

    racine->addWidget(TexteNomme(lyParent(), QStringLiteral("lbCountry"), QStringLiteral("CHOOSE YOUR COUNTRY"), 12,
                                 true, CouleursQuilmo::Accent));
    FcbCountry = new QComboBox(lyParent());
    FcbCountry->setObjectName(QStringLiteral("cbCountry"));
    FcbCountry->setMinimumWidth(280);
    FcbCountry->setMaximumWidth(360);
    racine->addWidget(FcbCountry);
    connect(FcbCountry, &QComboBox::currentIndexChanged, this, [this] { cbCountryChange(); });
    racine->addSpacing(12);

    racine->addWidget(TexteNomme(lyParent(), QStringLiteral("lbTitreUnites"),
                                 QStringLiteral("Préférences sur les unités à utiliser"), 12, true,
                                 CouleursQuilmo::Accent));
    auto* grille = new QGridLayout();
    grille->setHorizontalSpacing(16);
    for (const TLigneUnite& l : LignesUnites) {
        // Temperature (1) lands on grid row 0 and Vitesse (7) on row 6.
        const int rang = int(l.u) - 1;
        grille->addWidget(TexteNomme(lyParent(), QString::fromLatin1(l.label), QString::fromUtf8(l.texte), 10, false,
                                     CouleursQuilmo::Texte),
                          rang, 0);
        auto* cb = new QComboBox(lyParent());
        cb->setObjectName(QString::fromLatin1(l.combo));
        cb->setMinimumWidth(140);
        // The Tag tells cbPreferencesUnitsChange which quantity the sending combo stands for;
        // FCombos serves the other direction, from quantity to combo.
        SetTag(cb, int(l.u));
        grille->addWidget(cb, rang, 1);
        FCombos[size_t(l.u)] = cb;
        connect(cb, &QComboBox::currentIndexChanged, this, [this, cb] { cbPreferencesUnitsChange(cb); });
    }
    grille->setColumnStretch(2, 1);
    racine->addLayout(grille);
    FcheckDebloquerVkInf2ms = new QCheckBox(QStringLiteral("Permettre des Vk inférieures à 2ms"), lyParent());
    FcheckDebloquerVkInf2ms->setObjectName(QStringLiteral("checkDebloquerVkInf2ms"));
    racine->addWidget(FcheckDebloquerVkInf2ms);
    connect(FcheckDebloquerVkInf2ms, &QCheckBox::toggled, this, [this] { checkDebloquerVkInf2msChange(); });
    racine->addSpacing(12);

    auto* lyMaj = new QWidget(lyParent());
    lyMaj->setObjectName(QStringLiteral("lyMaj"));
    auto* lm = new QVBoxLayout(lyMaj);
    lm->setContentsMargins(0, 0, 0, 0);
    FcheckMaj = new QCheckBox(QStringLiteral("Vérifier les mises-à-jour automatiquement"), lyMaj);
    FcheckMaj->setObjectName(QStringLiteral("checkMaj"));
    lm->addWidget(FcheckMaj);
    connect(FcheckMaj, &QCheckBox::toggled, this, [this] { checkMajChange(); });
    auto* ligneVerifier = new QHBoxLayout();
    auto* imgDownload =
        ImageNommee(lyMaj, QStringLiteral("imgDownload"), TPictoEdition::Importer, 24, 0.7, CouleursQuilmo::Accent);
    auto* lbVerifier = TexteCliquable(lyMaj, QStringLiteral("lbVerifier"),
                                      QStringLiteral("Vérifier si une mise à jour est disponible"), 10, false,
                                      CouleursQuilmo::Texte);
    connect(imgDownload, &TImageBouton::clicked, this, &TfrmParametres::DownloadClick);
    connect(lbVerifier, &TTexteCliquable::clicked, this, &TfrmParametres::DownloadClick);
    ligneVerifier->addWidget(imgDownload);
    ligneVerifier->addWidget(lbVerifier);
    ligneVerifier->addStretch(1);
    lm->addLayout(ligneVerifier);
    FlbStatusMaj = TexteNomme(lyMaj, QStringLiteral("lbStatusMaj"), QString(), 9, false, CouleursQuilmo::Texte);
    lm->addWidget(FlbStatusMaj);
    auto* text1 = TexteCliquable(lyMaj, QStringLiteral("Text1"), QStringLiteral("Afficher les notes de version"), 10,
                                 false, CouleursQuilmo::Accent);
    connect(text1, &TTexteCliquable::clicked, this, &TfrmParametres::NotesDeVersionClick);
    lm->addWidget(text1);
    racine->addWidget(lyMaj);
    racine->addStretch(1);

    auto* pied = new QHBoxLayout();
    pied->addStretch(1);
    auto* imgCancel =
        ImageNommee(lyParent(), QStringLiteral("imgCancel"), TPictogramme::Retour, 40, 0.7, CouleursQuilmo::Accent);
    SetTag(imgCancel, 2);
    // Hidden but still connected: its tag 2 takes the same way back as the OK picture.
    imgCancel->hide();
    auto* imgValider =
        ImageNommee(lyParent(), QStringLiteral("imgValider"), TPictogramme::Valider, 40, 0.7, CouleursQuilmo::Accent);
    SetTag(imgValider, 1);
    pied->addWidget(imgCancel);
    pied->addWidget(imgValider);
    racine->addLayout(pied);
    connect(imgValider, &TImageBouton::clicked, this, [this] { imgImageClick(1); });
    connect(imgCancel, &TImageBouton::clicked, this, [this] { imgImageClick(2); });
}

TfrmParametres::~TfrmParametres()
{
    // Emptying a combo can signal an index change, which would run cbPreferencesUnitsChange on a
    // page being torn down, hence the blocker. Slot 0 of FCombos is never filled, which the null
    // test covers.
    for (QComboBox* cb : FCombos)
        if (cb) {
            const QSignalBlocker b(cb);
            ViderComboObjets(cb);
        }
    // If a later page has taken over the global pointer, that page has to stay reachable.
    if (frmParametres == this)
        frmParametres = nullptr;
}

// Refills one unit combo with fresh labels and selects again the code that was selected before.
// The caller has to block the combo's signals, as InitForm does, or the emptying and refilling
// would reach cbPreferencesUnitsChange and could write a passing selection to the session.
void TfrmParametres::InitComboUnite(TUniteParametre u)
{
    QComboBox* cb = FCombos[size_t(u)];
    const int garde = GetIndexComboObjet(cb);
    ViderComboObjets(cb);
    for (const auto& [code, libelle] : CodesUnite(u))
        AddComboItem(cb, libelle, TObjetCombo(code));
    SelectionneComboParIndex(cb, garde);
}

void TfrmParametres::InitForm()
{
    {
        // Filling and preselecting are not the user's choices.
        std::array<std::unique_ptr<QSignalBlocker>, 9> bloqueurs;
        // FCombos has eight slots for the values 1 to 7, so slot 0 holds no combo and its place
        // among the blockers goes to the country combo. The blockers last until the end of this
        // inner block, past the last preselection.
        for (size_t i = 1; i < FCombos.size(); ++i)
            bloqueurs[i] = std::make_unique<QSignalBlocker>(FCombos[i]);
        bloqueurs[0] = std::make_unique<QSignalBlocker>(FcbCountry);
        for (const TLigneUnite& l : LignesUnites) {
            InitComboUnite(l.u);
            SelectionneComboParIndex(FCombos[size_t(l.u)], UniteSession(l.u));
        }
        const QSignalBlocker b1(FcheckMaj);
        const QSignalBlocker b2(FcheckDebloquerVkInf2ms);
        FcheckMaj->setChecked(SessionCourante && SessionCourante->MajAuto());
        FcheckDebloquerVkInf2ms->setChecked(SessionCourante && SessionCourante->DebloquerVkInf2ms());
        AfficheStatutMaj();
        // InitForm can run again on the same page, and without the clearing the countries would be
        // listed twice. The entries follow EntreesPays, so a combo index is also an index in that
        // list, which cbCountryChange relies on.
        FcbCountry->clear();
        for (const TEntreePays& e : EntreesPays)
            FcbCountry->addItem(QString::fromUtf8(e.texte));
        const int pays = SystemeCourant ? SystemeCourant->CurrentCountry() : -1;
        const int langue = SystemeCourant ? SystemeCourant->CurrentLanguage() : -1;
        FcbCountry->setCurrentIndex(IndexPaysPreselectionne(pays, langue));
    }
}

// Shows the state of the update check and subscribes to its next changes. As this method is itself
// the slot, it asks for the connection again at each call; UniqueConnection keeps it to one, and
// works here because the slot is a member function and not a lambda.
void TfrmParametres::AfficheStatutMaj()
{
    TVerificationMaj* v = RouteurCourant ? RouteurCourant->VerificationMajCourante() : nullptr;
    if (!v)
        return;
    // Every check's start and end, the silent one's too, while the page is shown.
    connect(v, &TVerificationMaj::StatutChange, this, &TfrmParametres::AfficheStatutMaj, Qt::UniqueConnection);
    // A state without a text leaves the label as it was.
    if (const auto texte = TexteStatutMaj(v->Etat(), QDateTime::currentDateTime()))
        FlbStatusMaj->setText(*texte);
}

void TfrmParametres::cbCountryChange()
{
    const int i = FcbCountry->currentIndex();
    // The index is -1 when no entry is selected.
    if (i < 0 || i >= int(EntreesPays.size()) || !SystemeCourant)
        return;
    const TEntreePays& e = EntreesPays[size_t(i)];
    // Country and language are compared together, so an entry with the same country but another
    // language still counts as a change.
    if (e.pays == SystemeCourant->CurrentCountry() && e.langue == SystemeCourant->CurrentLanguage())
        return;
    if (RouteurCourant)
        RouteurCourant->ChangeLangue(e.pays, e.langue);
}

void TfrmParametres::cbPreferencesUnitsChange(QComboBox* sender)
{
    const int tag = Tag(sender);
    // Tested before the cast, because SetUniteSession looks the quantity up in the table by
    // position.
    if (tag < 1 || tag > 7)
        return;
    // -1 (a combo emptied by the program) is refused by SetUniteSession.
    SetUniteSession(TUniteParametre(tag), GetIndexComboObjet(sender));
}

void TfrmParametres::checkMajChange()
{
    if (SessionCourante)
        SessionCourante->SetMajAuto(FcheckMaj->isChecked());
}

void TfrmParametres::checkDebloquerVkInf2msChange()
{
    if (SessionCourante)
        SessionCourante->SetDebloquerVkInf2ms(FcheckDebloquerVkInf2ms->isChecked());
}

void TfrmParametres::DownloadClick()
{
    TVerificationMaj* v = RouteurCourant ? RouteurCourant->VerificationMajCourante() : nullptr;
    if (!v)
        return;
    // The previous outcome goes first, and the connection is made before the check starts so that
    // the label also follows its first change of state.
    FlbStatusMaj->clear();
    // The status follows the check: running, then its outcome.
    connect(v, &TVerificationMaj::StatutChange, this, &TfrmParametres::AfficheStatutMaj, Qt::UniqueConnection);
    v->VerificationMaj(false);
}

void TfrmParametres::NotesDeVersionClick()
{
    if (RouteurCourant)
        RouteurCourant->AfficheNotesDeVersion();
}

void TfrmParametres::imgImageClick(int tag)
{
    if ((tag == 1 || tag == 2) && RouteurCourant)
        RouteurCourant->GoBack();
}

QUILMO_PAGE(6, TfrmParametres)
