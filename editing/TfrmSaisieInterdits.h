#pragma once

// Page 16, the forbidden zones of the current room: add one by its three sizes (placed at the room
// centre), select one in the top or front view, delete it through the main window's confirmation.

#include "editing/TEditionInterdits.h"
#include "model/TPlacement2D.h"
#include "shell/TPageBase.h"

class NumberEdit;
class QFrame;
class QLabel;
class TImageBouton;
class TVueScene2D;

class TfrmSaisieInterdits : public TPageBase
{
    Q_OBJECT
public:
    TfrmSaisieInterdits();
    ~TfrmSaisieInterdits() override;

    void InitForm() override;
    void InitScene2D() override;
    void DrawScene2D() override;
    void CacheImgValider() override;
    bool ActionFromKeyboard(int key, Qt::KeyboardModifiers shift) override;

    void AjouterInterdit();
    void SupprimerInterdit();

    TVueScene2D* VueDessus() const { return FVueDessus; }
    TVueScene2D* VueFace() const { return FVueFace; }
    TPlacement2D& Placement() { return FPlacement; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void PressionVue(TVueScene2D* pVue, const QPointF& pPoint, Qt::MouseButton pBouton);
    void Repeint();
    // The selected zone's position text and sizes, the refusal frames hidden.
    void AfficheSelection();
    void CacheCadres();
    // No zone selected any more: the size fields are the next zone's.
    void OublieSelection();
    void AfficheAxesOrigine();

    QWidget* FlyPrincipal = nullptr;
    TPlacement2D FPlacement{TPage2D::Interdits};
    TEditionInterdits FEdition;
    NumberEdit* FChamps[3] = {}; // length, height, depth
    QFrame* FCadres[3] = {};
    TVueScene2D* FVueDessus = nullptr;
    TVueScene2D* FVueFace = nullptr;
};

extern TfrmSaisieInterdits* frmSaisieInterdits;
