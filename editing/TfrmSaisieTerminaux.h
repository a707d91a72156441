#pragma once

// Page 8, placing the terminals of the current room: the room from the top and the front, one view
// zoomed at a time, the listening point, the selected terminal's data and actions, the room's
// target and placed flows. What the band shows is computed by TBandeauPlacement.

#include "model/TPlacement2D.h"
#include "model/u_geometrie.h"
#include "shell/TPageBase.h"

#include <QPointF>
#include <QPointer>
#include <QPropertyAnimation>

#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class TImageBouton;
class TVueScene2D;
class TUnite;

class TfrmSaisieTerminaux : public TPageBase
{
    Q_OBJECT
public:
    TfrmSaisieTerminaux();
    ~TfrmSaisieTerminaux() override;

    void InitForm() override;
    void InitScene2D() override;
    void DrawScene2D() override;
    bool ActionFromKeyboard(int key, Qt::KeyboardModifiers shift) override;
    void CacheGuidesAlignement() override;

    void AffichageMenuActionsUnite();
    void AffichageInformationLocal();
    // The action of an image's Tag (1..6) on the terminal it carries.
    void ActionsUniteClick(int pTag);
    void ModeZoomClick(int pVue);
    void ZoomClick(int pVue);
    void ModeZoomOutClick(int pVue);
    void imgOreilleClick();

    TVueScene2D* VueDessus() const { return FVueDessus; }
    TVueScene2D* VueFace() const { return FVueFace; }
    // The view zoomed, 0 when none.
    int VueZoomee() const { return FVueZoomee; }
    // A view's frame is growing or shrinking (0.2 s); its new scale comes at the end.
    bool ZoomEnCours() const
    {
        auto enCours = [](const QPropertyAnimation* a) { return a && a->state() == QAbstractAnimation::Running; };
        return enCours(FAnimZoom) || enCours(FAnimFondu);
    }
    TPlacement2D& Placement() { return FPlacement; }

private:
    void ConstruitBandeau(QWidget* pBandeau);
    void ConstruitDessin(QWidget* pPrincipal);
    void PlaceNormal();
    void ZoomAvant(int pVue);
    void ZoomArriere(int pVue);
    void TermineZoom();
    // The view's drawing fades from pDe to pA in 0.1 s.
    void FonduVue(TVueScene2D* pVue, double pDe, double pA);
    void AnimeCadre(QFrame* pCadre, const QRect& pFin, std::function<void()> pFinie);
    void AfficheAxesOrigine();
    TVueScene2D* VueDeTag(int pVue) const;
    void PressionVue(TVueScene2D* pVue, const QPointF& pPoint, Qt::MouseButton pBouton);
    void DoubleClicVue(TVueScene2D* pVue, const QPointF& pPoint);
    void DeplacementVue(TVueScene2D* pVue, const QPointF& pPoint);
    void RelachementVue(TVueScene2D* pVue, const QPointF& pPoint, Qt::MouseButton pBouton);
    void SortieVue(TVueScene2D* pVue);
    // Paints both views from the controller's records, with the markers, guides and texts.
    void Repeint();
    void PlaceMarqueurs();
    TUnite* UniteMontree() const;
    void Modifie();

    QWidget* FlyPrincipal = nullptr;
    QWidget* FlySceneQuilmo = nullptr;
    QFrame* FrectDessus = nullptr;
    QFrame* FrectFace = nullptr;
    TVueScene2D* FVueDessus = nullptr;
    TVueScene2D* FVueFace = nullptr;
    int FVueZoomee = 0;
    QPointer<QPropertyAnimation> FAnimZoom;
    QPointer<QPropertyAnimation> FAnimFondu; // the drawing's fade out or in around a zoom
    TImageBouton* FActions[7] = {};
    TUnite* FUniteActions = nullptr; // the terminal the six images carry
    TPlacement2D FPlacement{TPage2D::Terminaux};
    QWidget* FMarqueurs[5] = {}; // by Tag 1..4
    bool FGuidesMasques = false;
};

extern TfrmSaisieTerminaux* frmSaisieTerminaux;
