/*
 * Makes still pictures of a room's 3D scene: load a model from the project and room, calculate its
 * air jets where asked, build the scene on the front view, move the camera, then render off
 * screen. The seven view functions go through Vue, which can keep one model and scene between
 * calls while PartageModele is set. The numbered picture has its own model and no jet calculation.
 * Without a usable SceneCapture, the picture functions return a null image.
 */
#include "vue3d/CapturesVue3D.h"

#include "airflow/TGraphique.h"
#include "model/MessagesTraduits.h"
#include "model/TSysteme.h"
#include "platform/SceneCapture.h"
#include "vue3d/PlacementReperes.h"
#include "vue3d/TGraphiqueScene.h"

#include <QFont>
#include <QPainter>

#include <cmath>

CapturesVue3D::CapturesVue3D(std::shared_ptr<ISourceJets> source)
    : FSource(std::move(source)), FCapture(std::make_unique<SceneCapture>())
{
    // With no current system, PathRessource keeps the value it already has.
    if (SystemeCourant)
        PathRessource = SystemeCourant->PathRessource();
    if (!FCapture->IsUsable())
        qWarning("3D pictures not available: %s", qPrintable(FCapture->ErrorText()));
}

bool CapturesVue3D::IsUsable() const
{
    return FCapture->IsUsable();
}

// The translated message for the user; Reason gives the capture's own text.
QString CapturesVue3D::ErrorText() const
{
    return FCapture->IsUsable() ? QString() : MessagesTraduits::lb_vue3dindisponible;
}

QString CapturesVue3D::Reason() const
{
    return FCapture->ErrorText();
}

namespace {

// From the fitted front view the scene is built on, to view 1..6 or the three-quarter view.
void PoseVue(TGraphiqueScene& graph, int vue)
{
    if (vue == CapturesVue3D::VueTroisQuart) {
        // The front view turned −35° about the rig's Y and X axes, the pivot 1 m lower, fitted twice.
        graph.DummyCam->RotationDeg.setY(-35);
        graph.DummyCam->RotationDeg.setX(graph.DummyCam->RotationDeg.x() - 35);
        graph.FitToScreen();
        graph.DummyCam->Position.setZ(graph.DummyCam->Position.z() - 1);
        // Lowering the pivot moves the picture, hence the second fit.
        graph.FitToScreen();
    } else if (vue != SceneViews::VueAvant) {
        // Not needed for the front view, which the build has already set.
        graph.SetCamera(vue);
    }
}

void AjouteNumeros(Scene& scene, const TGraphiqueScene& graph, const QSize& taille)
{
    constexpr double Echelle = CapturesVue3D::Echelle;
    constexpr double DiametreRepere = CapturesVue3D::DiametreRepere;
    constexpr double EcartReperes = CapturesVue3D::EcartReperes;
    // Each terminal outlined, so that it shows however small it is, and its number in a black
    // circle beside it: circles kept apart (a line then leads to a terminal it had to leave), in
    // the frame's pixels (screen boxes are in the picture's). A terminal without meshes has none.
    struct Numero
    {
        int i;
        QRectF boite;
        QPointF centre;
    };
    std::vector<Numero> liste;
    QList<QPointF> ancres;
    // The number drawn is the face's own index: when one has no bounds, those after it keep their
    // numbers.
    for (int i = 1; i <= int(graph.TabMeshFace.size()); ++i)
        if (const auto b = graph.GetScreenBounds(i)) {
            // Picture pixels become frame pixels: at a scale of 2, a box at 300 would lie at 150.
            const QRectF boite(b->topLeft() / Echelle, b->size() / Echelle);
            liste.push_back({i, boite, {}});
            ancres << boite.center();
        }
    const QSizeF cadre(taille.width() / Echelle, taille.height() / Echelle);
    const PlacementReperes placement(cadre, DiametreRepere, EcartReperes);
    const QList<QPointF> centres = placement.Place(ancres);
    // `ancres` and `liste` were filled together, so the k-th centre belongs to the k-th terminal.
    for (size_t k = 0; k < liste.size(); ++k)
        liste[k].centre = centres[qsizetype(k)];
    const double sansTrait = placement.DistanceSansTrait();
    // The overlay is run after this function has returned, so it holds its own copies. It draws in
    // three passes, boxes, lines, then circles, so that no box or line covers a number.
    scene.Overlays.push_back([liste, sansTrait](QPainter& p, const QSize&) {
        p.save();
        const QColor noir = QColor::fromRgba(0xFF000000);
        const QColor accent = QColor::fromRgba(0xFFF2BA1F);
        for (const Numero& n : liste) {
            // at least 6 px wide, so that a terminal seen edge-on still shows
            QRectF b = n.boite;
            if (b.width() < 6)
                b.adjust(-(6 - b.width()) / 2, 0, (6 - b.width()) / 2, 0);
            if (b.height() < 6)
                b.adjust(0, -(6 - b.height()) / 2, 0, (6 - b.height()) / 2);
            b.adjust(-1.5, -1.5, 1.5, 1.5);
            QColor fond = accent;
            fond.setAlphaF(0.45);
            p.setBrush(fond);
            p.setPen(QPen(noir, 1.5));
            p.drawRect(b);
        }
        const double r = DiametreRepere / 2;
        for (const Numero& n : liste) {
            const QPointF v = n.boite.center() - n.centre;
            const double d = std::hypot(v.x(), v.y());
            if (d > sansTrait) {
                p.setPen(QPen(noir, 1.2));
                // v * (r / d) has the length of the radius, so the line starts on the circle's rim
                // and not under the number.
                p.drawLine(n.centre + v * (r / d), n.boite.center());
            }
        }
        QFont f(QStringLiteral("Arial"));
        f.setBold(true);
        for (const Numero& n : liste) {
            const QRectF cercle(n.centre - QPointF(r, r), QSizeF(DiametreRepere, DiametreRepere));
            p.setPen(QPen(QColor::fromRgba(0xFFFFFFFF), 1.5));
            p.setBrush(noir);
            p.drawEllipse(cercle);
            const QString texte = QString::number(n.i);
            // Smaller digits from 100 on, so that three of them fit in the same circle.
            f.setPixelSize(texte.size() >= 3 ? 10 : 13);
            p.setFont(f);
            p.setPen(QColor::fromRgba(0xFFFFFFFF));
            p.drawText(cercle, Qt::AlignCenter, texte);
        }
        p.restore();
    });
}

// The scene of a model at a picture's size, on the fitted front view, in the season's plain colours.
void ConstruitScene(TGraphiqueScene& graph, const QString& ressource, const QSize& taille, Scene& scene)
{
    graph.PathRessource = ressource;
    graph.ViewportPixels = taille;
    graph.isDegradeTemperature = false;  // always the plain season colours
    graph.CreateScene3D(scene);
}

} // namespace

// The views' model of one room and season, its scene, and the camera as the build left it.
struct CapturesVue3D::ModeleVues
{
    // A node's place on the rig, kept so that each view starts from the build's.
    struct Pose
    {
        QVector3D Position, RotationDeg, RotationCenter, Scale;
        static Pose De(const SceneNode& n) { return {n.Position, n.RotationDeg, n.RotationCenter, n.Scale}; }
        void Remet(SceneNode& n) const
        {
            n.Position = Position;
            n.RotationDeg = RotationDeg;
            n.RotationCenter = RotationCenter;
            n.Scale = Scale;
        }
    };

    // The first three fields are the key of the kept model. Project and room are compared by
    // address and never read through these pointers.
    const TProjet* Projet = nullptr;
    const TLocal* Local = nullptr;
    int Saison = 0;
    // Declared before Scene3D and Graph: members are destroyed in reverse order, so the model
    // outlives the graph that points to it.
    std::unique_ptr<TGraphique> Modele;
    Scene Scene3D;
    TGraphiqueScene Graph;
    Pose Rig, Camera;
};

// Defined here because deleting what FModeleVues owns needs the complete ModeleVues.
CapturesVue3D::~CapturesVue3D() = default;

std::unique_ptr<TGraphique> CapturesVue3D::NouveauModele(const TProjet& pProjet, const TLocal& pLocal) const
{
    // Without a jet source the model is built with its default constructor.
    auto modele = FSource ? std::make_unique<TGraphique>(FSource) : std::make_unique<TGraphique>();
    modele->LoadFromScene2DQuilmo(pProjet, pLocal);
    return modele;
}

// To be called when a project or room changes in place: its address stays the same, so Vue would
// go on using the kept model.
void CapturesVue3D::Oublie()
{
    FModeleVues.reset();
}

void CapturesVue3D::CalculeJets(TGraphique& modele, int pSaison)
{
    modele.CurrentSaison = pSaison;
    modele.CalculeJetsDairs(pSaison);
    // Set again so that the model ends on the asked season whatever the calculation did to it.
    modele.CurrentSaison = pSaison;
    ++FCalculsJets;
}

// Makes a picture with a scene of its own and keeps nothing. `calcule` false draws the model with
// the jets as they stand.
QImage CapturesVue3D::Capture(TGraphique& modele, int pSaison, int vue, bool calcule, bool numeros,
                              const QSize& taille)
{
    if (!IsUsable())
        return {};
    if (calcule)
        CalculeJets(modele, pSaison);
    Scene scene;
    TGraphiqueScene graph(&modele);
    ConstruitScene(graph, PathRessource, taille, scene);
    PoseVue(graph, vue);
    // After PoseVue, as the terminals' boxes on screen depend on the final camera.
    if (numeros)
        AjouteNumeros(scene, graph, taille);
    return FCapture->Capture(scene, taille, 4, Echelle);
}

QImage CapturesVue3D::Vue(const TProjet& pProjet, const TLocal& pLocal, int pSaison, int vue)
{
    if (!IsUsable())
        return {};
    if (!PartageModele) {
        // Frees a model kept from before sharing was switched off.
        FModeleVues.reset();
        const std::unique_ptr<TGraphique> modele = NouveauModele(pProjet, pLocal);
        return Capture(*modele, pSaison, vue, true, false, TailleVue);
    }
    ModeleVues* m = FModeleVues.get();
    if (m && m->Projet == &pProjet && m->Local == &pLocal && m->Saison == pSaison) {
        // Both nodes go back to the pose the build left, since the previous view moved them and
        // PoseVue works from the front view. Without this the result would depend on the order of
        // the views.
        m->Rig.Remet(*m->Graph.DummyCam);
        m->Camera.Remet(*m->Graph.camera);
    } else {
        // The old model goes before the new one is built, so the two are not in memory together.
        FModeleVues.reset();
        auto nouveau = std::make_unique<ModeleVues>();
        nouveau->Projet = &pProjet;
        nouveau->Local = &pLocal;
        nouveau->Saison = pSaison;
        nouveau->Modele = NouveauModele(pProjet, pLocal);
        CalculeJets(*nouveau->Modele, pSaison);
        TGraphiqueScene& graph = nouveau->Graph;
        graph.SetModele(nouveau->Modele.get());
        ConstruitScene(graph, PathRessource, TailleVue, nouveau->Scene3D);
        // Noted before PoseVue moves anything; this is the pose later views return to.
        nouveau->Rig = ModeleVues::Pose::De(*graph.DummyCam);
        nouveau->Camera = ModeleVues::Pose::De(*graph.camera);
        // Stored only once complete. The move hands over the pointer and leaves the object in
        // place, so the graph's pointer to the model stays good.
        FModeleVues = std::move(nouveau);
        m = FModeleVues.get();
    }
    PoseVue(m->Graph, vue);
    return FCapture->Capture(m->Scene3D, TailleVue, 4, Echelle);
}

// With PartageModele set, calling these in a row for the same project, room and season costs one
// model load and one jet calculation; another season or room starts anew.
QImage CapturesVue3D::MakeScreenShotVueAvant(const TProjet& p, const TLocal& l, int s) { return Vue(p, l, s, SceneViews::VueAvant); }
QImage CapturesVue3D::MakeScreenShotVueArriere(const TProjet& p, const TLocal& l, int s) { return Vue(p, l, s, SceneViews::VueArriere); }
QImage CapturesVue3D::MakeScreenShotVueGauche(const TProjet& p, const TLocal& l, int s) { return Vue(p, l, s, SceneViews::VueGauche); }
QImage CapturesVue3D::MakeScreenShotVueDroite(const TProjet& p, const TLocal& l, int s) { return Vue(p, l, s, SceneViews::VueDroite); }
QImage CapturesVue3D::MakeScreenShotVueDessous(const TProjet& p, const TLocal& l, int s) { return Vue(p, l, s, SceneViews::VueDessous); }
QImage CapturesVue3D::MakeScreenShotVueDessus(const TProjet& p, const TLocal& l, int s) { return Vue(p, l, s, SceneViews::VueDessus); }
QImage CapturesVue3D::MakeScreenShotVueTroisQuart(const TProjet& p, const TLocal& l, int s) { return Vue(p, l, s, VueTroisQuart); }

// Takes the season the model has after loading and calculates no jets, as the picture is there to
// show the terminals' numbers. The model kept by Vue is neither used nor dropped.
QImage CapturesVue3D::MakeScreenShotWithNumeros(const TProjet& pProjet, const TLocal& pLocal)
{
    if (!IsUsable())
        return {};
    const std::unique_ptr<TGraphique> modele = NouveauModele(pProjet, pLocal);
    return Capture(*modele, modele->CurrentSaison, SceneViews::VueAvant, false, true, TailleNumeros);
}
