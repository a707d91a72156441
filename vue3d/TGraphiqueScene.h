#pragma once

// The 3D scene of a room airflow model: the room (floor, walls, frame, outline), the occupied zone,
// the forbidden zones, every terminal as a box or a disc with its grille where a jet leaves, one mesh
// per computed jet coloured by the air temperature, the particle halo of each helicoidal jet, the
// axes marker at the room's reference point, the two legends, the camera rig and its six views.
//
// The scene reads a finished model only (never while a worker computes it). It keeps no pointer to
// the model's jets: it finds its nodes again by name and checks the model's generation, so a reloaded
// model is never read through a stale scene.

#include "platform/Scene3D.h"
#include "vue3d/SceneMeshes.h"
#include "vue3d/SceneViews.h"

#include <QPainter>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class TGraphique;
class TGraphiqueJet;
struct TGraphiquePoint;

class TGraphiqueScene
{
public:
    explicit TGraphiqueScene(TGraphique* pModele = nullptr);

    // The model the scene is built from (GraphiqueCourant when not given).
    TGraphique* Modele() const;
    void SetModele(TGraphique* pModele) { FModele = pModele; }
    // Folder of the scene's pictures, with its trailing "/" (the resource folder by default).
    QString PathRessource;

    // ---- Scene fields ----
    Scene* viewport3D = nullptr;       // the scene last built; not owned
    SceneNode* dummy = nullptr;        // root of the room's objects
    SceneNode* DummyCam = nullptr;     // camera rig
    SceneCamera* camera = nullptr;
    bool isDegradeTemperature = false;
    bool isTwisted = false;
    bool DrawSpheresAme = false;
    // Size of the picture in device pixels (the view's, or a capture's): the fit works on it.
    QSize ViewportPixels{800, 600};

    // References to the objects built (valid until the next CreateScene3D or Clear of the scene).
    SceneMeshNode* MeshMur = nullptr;
    SceneMeshNode* MeshSol = nullptr;
    SceneMeshNode* MeshContour = nullptr;
    SceneMeshNode* StrokeCube = nullptr;
    SceneMeshNode* CubeRepereXYZ = nullptr;
    std::vector<SceneMeshNode*> CubesInterdits;          // one per forbidden zone, in load order
    std::vector<std::array<SceneMeshNode*, 7>> TabMeshFace;  // per terminal, slots 1..6

    // ---- Building ----
    // Builds the whole scene into pViewPort3D (emptied first); ends on the fitted front view.
    void CreateScene3D(Scene& pViewPort3D);
    // Refills the jets, spheres and halos from the model (same terminals and jets), then the legends.
    void UpdateSceneJetDairs();
    // Whether the scene was built from the model as it stands (same load, computations aside).
    bool IsSceneOfModele() const;

    // Mesh of a jet from its sections; halo particles from a halo array (element 0 unused).
    void JetDairToMesh(const TGraphiqueJet& vJet, SceneMeshNode& vMesh) const;
    static void NuageToHalo(const std::vector<TGraphiquePoint>& pTab, SceneParticlesNode& pMesh);

    double GetCouleurSurEchelleTemperature(double pTempMinDeg, double pTempMaxDeg, double pTempDeg) const;
    static uint32_t GetCouleurTransparent(uint32_t vcouleur, int vAlpha);

    // ---- Views and legends ----
    void SetCamera(int PositionSurAxe);
    // Fits the camera distance of the current view, by projection alone (nothing is rendered or
    // pumped meanwhile). Returns the steps made.
    SceneViews::FitResult FitToScreen();
    void UpdateLegende();
    // Screen bounds of terminal i (1-based) in the current view; nothing without meshes.
    std::optional<QRectF> GetScreenBounds(int iUnite) const;

    // ---- Halo turning ----
    // One display frame of every halo's turning; true when a halo moved (a repaint is due).
    bool ProcessHaloFrame();

    // Names of scene objects (1-based indices, four digits each).
    static QString NomJet(int i, int j);
    static QString NomHalo(int i, int j);
    static QString NomSphere(int i, int j, int k);

    // Legend state drawn by the overlay.
    struct Legende
    {
        QString Titre;        // "Temperature (°C)"
        QString TempMin, TempMax;
        bool Froid = true;     // the room blows cold air
        QString TexteEnveloppe, TexteParticules;
        QString ImageTwisted;  // picture of the envelope swatch
    };
    const Legende& EtatLegende() const { return FLegende; }

private:
    void CreateMaterials(Scene& s);
    SceneMaterialPtr Material(const QString& name) const;
    void AddGrille(int iUnite);
    void AddLocal();
    void AddRepereXYZ();
    void PaintLegends(QPainter& p, const QSize& size) const;

    std::vector<int> Signature() const;

    TGraphique* FModele = nullptr;
    std::vector<int> FSignature;  // jets per terminal of the model the scene was built from
    Legende FLegende;
};
