#pragma once

// Page 12, project management: a summary of the current project and one card per building, with
// duplicate, delete, move down and move up, and the card that adds a building.

#include "editing/ListeCartes.h"
#include "shell/TPageBase.h"

#include <map>

class TNomSurUneLigne;

class TfrmGestionProjet : public TPageBase
{
    Q_OBJECT
public:
    TfrmGestionProjet();
    ~TfrmGestionProjet() override;

    void InitForm() override;
    void AfficheProjet(TProjet* pProjet) override;
    // A building renamed from the tree: its card reads the new name.
    void ObjetsModifies() override;

    void AjouterBatimentClick();
    void DupliquerBatimentClick(TBatiment* pBatiment);
    // Tag 1 up, 2 down.
    void DeplacerBatimentClick(TBatiment* pBatiment, int pTag);
    void SupprimerBatimentClick(TBatiment* pBatiment);

private:
    void Reconstruit();

    std::map<QString, TNomSurUneLigne*> FResume;
    TListeCartes* FCartes = nullptr;
};

extern TfrmGestionProjet* frmGestionProjet;
