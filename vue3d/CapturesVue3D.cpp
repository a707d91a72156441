#include "vue3d/CapturesVue3D.h"

#include "airflow/TGraphique.h"
#include "model/MessagesTraduits.h"
#include "model/TSysteme.h"
#include "platform/SceneCapture.h"
#include "vue3d/TGraphiqueScene.h"

#include <QFont>
#include <QPainter>

CapturesVue3D::CapturesVue3D(std::shared_ptr<ISourceJets> source)
    : FSource(std::move(source)), FCapture(std::make_unique<SceneCapture>())
{
    if (SystemeCourant)
        PathRessource = SystemeCourant->PathRessource();
    if (!FCapture->IsUsable())
        qWarning("3D pictures not available: %s", qPrintable(FCapture->ErrorText()));
}

CapturesVue3D::~CapturesVue3D() = default;

bool CapturesVue3D::IsUsable() const
{
    return FCapture->IsUsable();
}

QString CapturesVue3D::ErrorText() const
{
    return FCapture->IsUsable() ? QString() : MessagesTraduits::lb_vue3dindisponible;
}

QString CapturesVue3D::Reason() const
{
    return FCapture->ErrorText();
}

QImage CapturesVue3D::Capture(TGraphique& modele, int pSaison, int vue, bool calcule, bool numeros,
                              const QSize& taille)
{
    if (!IsUsable())
        return {};
    if (calcule) {
        modele.CurrentSaison = pSaison;
        modele.CalculeJetsDairs(pSaison);
        modele.CurrentSaison = pSaison;
    }
    Scene scene;
    TGraphiqueScene graph(&modele);
    graph.PathRessource = PathRessource;
    graph.ViewportPixels = taille;
    graph.isDegradeTemperature = false;  // always the plain season colours
    graph.CreateScene3D(scene);          // the fitted front view
    if (vue == VueTroisQuart) {
        // The front view turned −35° about the rig's Y and X axes, the pivot 1 m lower, fitted twice.
        graph.DummyCam->RotationDeg.setY(-35);
        graph.DummyCam->RotationDeg.setX(graph.DummyCam->RotationDeg.x() - 35);
        graph.FitToScreen();
        graph.DummyCam->Position.setZ(graph.DummyCam->Position.z() - 1);
        graph.FitToScreen();
    } else if (vue != SceneViews::VueAvant) {
        graph.SetCamera(vue);
    }
    if (numeros) {
        // A black circle of 30 px of the frame with the terminal's number in white, its top left corner
        // 10 px right and below the centre of the terminal's screen box (screen boxes are in picture
        // pixels, the overlay in the frame's). A terminal without meshes has none.
        struct Numero
        {
            int i;
            QPointF coin;
        };
        std::vector<Numero> liste;
        for (int i = 1; i <= int(graph.TabMeshFace.size()); ++i)
            if (const auto b = graph.GetScreenBounds(i))
                liste.push_back({i, b->center() / Echelle + QPointF(10, 10)});
        scene.Overlays.push_back([liste](QPainter& p, const QSize&) {
            p.save();
            QFont f(QStringLiteral("Arial"));
            f.setPixelSize(12);
            f.setBold(true);
            p.setFont(f);
            for (const Numero& n : liste) {
                const QRectF cercle(n.coin, QSizeF(30, 30));
                p.setPen(Qt::NoPen);
                p.setBrush(QColor::fromRgba(0xFF000000));
                p.drawEllipse(cercle);
                p.setPen(QColor::fromRgba(0xFFFFFFFF));
                p.drawText(cercle, Qt::AlignCenter, QString::number(n.i));
            }
            p.restore();
        });
    }
    return FCapture->Capture(scene, taille, 4, Echelle);
}

QImage CapturesVue3D::Vue(const TProjet& pProjet, const TLocal& pLocal, int pSaison, int vue)
{
    if (!IsUsable())
        return {};
    TGraphique modele = FSource ? TGraphique(FSource) : TGraphique();
    modele.LoadFromScene2DQuilmo(pProjet, pLocal);
    return Capture(modele, pSaison, vue, true, false, TailleVue);
}

QImage CapturesVue3D::MakeScreenShotVueAvant(const TProjet& p, const TLocal& l, int s) { return Vue(p, l, s, SceneViews::VueAvant); }
QImage CapturesVue3D::MakeScreenShotVueArriere(const TProjet& p, const TLocal& l, int s) { return Vue(p, l, s, SceneViews::VueArriere); }
QImage CapturesVue3D::MakeScreenShotVueGauche(const TProjet& p, const TLocal& l, int s) { return Vue(p, l, s, SceneViews::VueGauche); }
QImage CapturesVue3D::MakeScreenShotVueDroite(const TProjet& p, const TLocal& l, int s) { return Vue(p, l, s, SceneViews::VueDroite); }
QImage CapturesVue3D::MakeScreenShotVueDessous(const TProjet& p, const TLocal& l, int s) { return Vue(p, l, s, SceneViews::VueDessous); }
QImage CapturesVue3D::MakeScreenShotVueDessus(const TProjet& p, const TLocal& l, int s) { return Vue(p, l, s, SceneViews::VueDessus); }
QImage CapturesVue3D::MakeScreenShotVueTroisQuart(const TProjet& p, const TLocal& l, int s) { return Vue(p, l, s, VueTroisQuart); }

QImage CapturesVue3D::MakeScreenShotWithNumeros(const TProjet& pProjet, const TLocal& pLocal)
{
    if (!IsUsable())
        return {};
    TGraphique modele = FSource ? TGraphique(FSource) : TGraphique();
    modele.LoadFromScene2DQuilmo(pProjet, pLocal);
    return Capture(modele, modele.CurrentSaison, SceneViews::VueAvant, false, true, TailleNumeros);
}
