#pragma once

// Page 14, room management: the room's summary and sound at the listening point, one card per
// terminal (a card is also its check box), the panel that changes the selected terminals at once,
// the slot-group panel of slot diffusers, and the buttons acting on the room itself. The page keeps
// the room it was filled from; every handler acts on that room, whatever LocalCourant became since
// (a report printed from the header leaves it on the last printed room). Once the page is left it
// keeps nothing of the room: a deletion may free it before the page shows again.

#include "editing/TGestionLocal.h"
#include "editing/TModificationUnites.h"
#include "shell/TPageBase.h"

#include <QHash>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPixmap>

#include <array>
#include <vector>

class NumberEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QPropertyAnimation;
class QRect;
class QScrollArea;
class QVBoxLayout;
class TCarteWidget;
class TImageBouton;
class TNomSurUneLigne;
class TLocal;
class TUnite;

class TfrmGestionLocal : public TPageBase
{
    Q_OBJECT
public:
    TfrmGestionLocal();
    ~TfrmGestionLocal() override;

    void InitForm() override;
    void ClearCardsListeUnites() override;
    void ObjetsModifies() override;

    void AfficheLocal(TLocal* pLocal);
    void AfficheNiveauAcoustique(const TResumeLocal& pResume);
    void AfficheCartesUnites(TLocal* pLocal);
    void AfficheModificationsPossibles();

    // Handlers.
    void CarteClick(TCarteWidget* pCarte);
    void SelectionnerTousClick();
    void SupprimerSelectionClick();
    void ModifierSelectionClick();
    void InfoAkVkLtClick(QWidget* pSender, int pIndex);
    void imgDupliquerClick();
    void imgSupprimerClick();
    // Tag 1 up, 2 down.
    void DeplaceLocal(int pTag);
    // Tag 1 the room's description, 2 its forbidden zones, anything else nothing.
    void AfficheFormSelonTag(int pTag);
    void btSaisieDesTerminauxClick();
    // The slot panel fades and shrinks when the mouse leaves it, and is hidden once faded out;
    // FermeInfoAk hides it at once.
    void lyInfoAkMouseLeave();
    void FermeInfoAk();

    TLocal* LocalAffiche() const { return FLocal; }
    const TModificationUnites& Modification() const { return FModif; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void ConstruitCarte(const TCarteUnite& pCarte, int pIndex);
    // Cards are made as they scroll into view; those not yet made keep their state in FCartes.
    void ConstruitCartesVisibles();
    void PlaceCartes();
    // The height every card takes at the list's present width: the rows of its longest card.
    int HauteurCartes(int pLargeur) const;
    int PasCartes() const { return FHauteurCarte + 5; }
    QPixmap Photo(const QString& pAbrege);
    void AnimeModifications(bool pVisible);
    void PoseOpaciteModifications(double pOpacite);
    void AnimeInfoAk(bool pOuvre, const QRect& pDepart);

    TLocal* FLocal = nullptr;
    TModificationUnites FModif;
    TCartesUnites FCartes;
    std::vector<TCarteWidget*> FConstruites; // per card of FCartes, null until made
    int FHauteurCarte = 65;
    QHash<QString, QPixmap> FPhotos;

    TNomSurUneLigne* FlbNomLocal = nullptr;
    QLabel* FlbDescription = nullptr;
    QLabel* FlbDimensions = nullptr;
    std::array<QLabel*, 13> FlbInfo{};
    QLabel* FlbTitrePression = nullptr;
    std::array<QLabel*, 8> FlbDb{};
    std::array<QLabel*, 8> FlbDbA{};
    QLabel* FlbDbGlobal = nullptr;
    QLabel* FlbGlobal = nullptr;
    std::vector<QWidget*> FTableSon; // rows and lines hidden when no level can be computed

    QWidget* FlyListeTerminaux = nullptr;
    QScrollArea* FsbListeUnites = nullptr;
    QWidget* FlyListeUnites = nullptr;
    QCheckBox* FcbSelectionnerTous = nullptr;
    QWidget* FlySupprimer = nullptr;

    QWidget* FlyModifications = nullptr;
    QLabel* FlbNbUnitesSelectionnees = nullptr;
    NumberEdit* FedDebit = nullptr;
    NumberEdit* FedLLineaire = nullptr;
    std::array<QComboBox*, NOMBRE_RANGEES_TAILLE> FcbTailles{};
    std::array<QWidget*, NOMBRE_RANGEES_TAILLE> FlyTailles{};
    std::array<QLabel*, NOMBRE_RANGEES_TAILLE> FlbTailles{};
    QWidget* FlyLLineaire = nullptr;
    QLabel* FlbDebit = nullptr;
    QLabel* FlbLLineaire = nullptr;
    bool FModificationsVisibles = false;
    QPointer<QPropertyAnimation> FanimModifications;
    bool FEntreePage = false; // InitForm runs: the page's own fade follows

    QWidget* FlyInfoAk = nullptr;
    QPropertyAnimation* FanimOpaciteInfoAk = nullptr;
    QPropertyAnimation* FanimHauteurInfoAk = nullptr;
    QLabel* FimgFentesUnite = nullptr;
    std::array<std::array<QLabel*, 4>, 3> FlbGroupes{};
};

extern TfrmGestionLocal* frmGestionLocal;
