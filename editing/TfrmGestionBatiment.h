#pragma once

// Page 13, building management: the building's name and one card per room, with duplicate,
// delete, move down, move up, go to its description and to its forbidden zones, and the card that
// adds a room.

#include "editing/ListeCartes.h"
#include "shell/TPageBase.h"

class QLineEdit;
class TLocal;

class TfrmGestionBatiment : public TPageBase
{
    Q_OBJECT
public:
    TfrmGestionBatiment();
    ~TfrmGestionBatiment() override;

    void InitForm() override;
    void AfficheBatiment(TBatiment* pBatiment) override;
    void ObjetsModifies() override;

    // The user changed the name's text (typed, cut, pasted): only then is it written.
    void edNomBatimentEdite();
    void AjouterLocalClick();
    void DupliquerLocalClick(TLocal* pLocal);
    // Tag 1 up, 2 down.
    void DeplacerLocalClick(TLocal* pLocal, int pTag);
    void SupprimerLocalClick(TLocal* pLocal);
    // Tag 1 the room's description, 2 its forbidden zones.
    void AllerAuLocalClick(TLocal* pLocal, int pTag);

private:
    void Reconstruit(bool pNoeudProjet);

    QLineEdit* FedNomBatiment = nullptr;
    TListeCartes* FCartes = nullptr;
};

extern TfrmGestionBatiment* frmGestionBatiment;
