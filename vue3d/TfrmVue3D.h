#pragma once

// Page 10: the current room in 3D with its jets for summer or winter, six axis views, turning and
// zooming with the mouse, the temperature colouring, a copy of the picture, the residual-velocity
// search, and the way back to the terminal placement page. The jets are computed on a worker
// thread under a waiting layer that covers the main window.

#include "platform/Scene3D.h"
#include "shell/TPageBase.h"
#include "vue3d/SceneViews.h"
#include "vue3d/TGraphiqueScene.h"
#include "vue3d/Vue3DTravaux.h"

#include <QImage>
#include <QPointer>

#include <memory>

class QLabel;
class QProgressBar;
class QTimer;
class QToolButton;
class QVariantAnimation;
class SceneView;
class TGraphique;

class TfrmVue3D : public TPageBase
{
    Q_OBJECT
public:
    TfrmVue3D();
    ~TfrmVue3D() override;

    void InitForm() override;
    // An OpenGL view must not sit under an opacity effect.
    int DureeFonduEntree() const override { return 0; }

    // Buttons of the page.
    void ImageEteClick() { ChangeSaison(1); }
    void ImageHiverClick() { ChangeSaison(2); }
    void ImageLeftClick() { ChangeVueSurAxe(SceneViews::VueGauche); }
    void ImageFrontClick() { ChangeVueSurAxe(SceneViews::VueAvant); }
    void ImageBottomClick() { ChangeVueSurAxe(SceneViews::VueDessous); }
    void ImageRightClick() { ChangeVueSurAxe(SceneViews::VueDroite); }
    void ImageBackClick() { ChangeVueSurAxe(SceneViews::VueArriere); }
    void ImageTopClick() { ChangeVueSurAxe(SceneViews::VueDessus); }
    void ImageTemperatureClick();
    void ImageCopierClick();
    void ImageVRClick();
    void img2d3dClick();

    // For the tests and the report: the page's scene and model view.
    TGraphiqueScene& Graphique() { return FGraph; }
    Scene& Scene3D() { return FScene; }
    // Null where the view cannot be shown (SceneView::Unavailable): the page then says so in
    // place of the view and refuses whatever would draw.
    SceneView* Vue() const { return FVue; }
    bool CalculEnCours() const { return FTravail.EnCours(); }
    // Waits for the running computation and finishes it on this thread.
    void AttendsCalcul() { FTravail.Attends(); }
    bool TickerActif() const;
    QLabel* lbVr() const { return FlbVr; }

    // The camera saved per room when leaving for the placement page.
    static CamerasVue3D& Cameras();

Q_SIGNALS:
    // The scene was built or refreshed after a computation (tests wait for it).
    void SceneAffichee();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ConstruitPage();
    void SetControls();
    void ChangeSaison(int saison);
    void ChangeVueSurAxe(int vue);
    void AfficheAttente(bool avecBarre);
    void CacheAttente();
    void CalculeJets(std::function<void()> completion);
    void AfficheScene3D();
    void RafraichitScene();
    void SignaleImagesManquantes();
    void MetAJourTicker();
    void Tick();
    TGraphique& Modele();
    void CreeVue();
    bool Refuse();

    std::unique_ptr<TGraphique> FModelePropre;  // when the shell has set no GraphiqueCourant
    Scene FScene;
    TGraphiqueScene FGraph;
    TravailModele FTravail;
    SceneViews::RigDrag FDrag{0.3};

    SceneView* FVue = nullptr;
    QLabel* FlbIndisponible = nullptr;
    QWidget* FRectangleViewPort = nullptr;
    QToolButton* FImageEte = nullptr;
    QToolButton* FImageHiver = nullptr;
    QToolButton* FImageTemperature = nullptr;
    QLabel* FLabelVR = nullptr;
    QLabel* FlbVr = nullptr;
    QWidget* FlyWainting = nullptr;
    QLabel* FText1 = nullptr;
    QProgressBar* FAniWainting = nullptr;
    QProgressBar* FProgressBarVR = nullptr;
    QTimer* FTicker = nullptr;
    QPointer<QVariantAnimation> FAnimationVue;
};

extern TfrmVue3D* frmVue3D;
