/*
 * Turns the airflow model into a node tree and keeps it up to date. CreateScene3D clears the
 * caller's scene and rebuilds it: a rig group holding camera and light, and a second group holding
 * the room, zones, grilles, jets and particle clouds. Later changes go through UpdateSceneJetDairs
 * and ProcessHaloFrame, which find nodes again by names made from 1-based unit and jet numbers.
 * Both first compare the stored signature with the model, so the tree must be rebuilt once the
 * number of units or jets changes. SetCamera turns the rig and then fits the distance by measuring
 * projected objects, so it needs those nodes in place. UpdateLegende comes last in a build,
 * because the jets decide which legends show.
 */
#include "vue3d/TGraphiqueScene.h"

#include "airflow/TGraphique.h"
#include "model/MessagesTraduits.h"
#include "model/TSession.h"
#include "model/TSysteme.h"
#include "model/u_units.h"
#include "model/uf_utilit_geometrie.h"
#include "platform/NumberRoutines.h"
#include "platform/SceneProjection.h"
#include "vue3d/HaloTicker.h"
#include "vue3d/SceneTextures.h"

#include <QFontMetricsF>
#include <QFont>
#include <QPainter>

#include <cmath>

namespace {

// Takes 0xAARRGGBB. fromRgba keeps the alpha byte, which the plain QColor(QRgb) constructor drops;
// the see-through colour of the comfort zone depends on it.
QColor Argb(uint32_t c)
{
    return QColor::fromRgba(c);
}

QVector3D P(const TMyPoint3D& p)
{
    return QVector3D(float(p.X), float(p.Y), float(p.Z));
}

// Pads to four digits: 7 gives "0007". The fixed width keeps joined numbers distinct: without it
// unit 1, jet 12 and unit 11, jet 2 would both end in "112". A number above 9999 is not cut, it
// just takes more digits.
QString Quatre(int i)
{
    return QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
}

// The picture of an axis label: a black letter on a see-through square.
QImage LettreImage(const QString& lettre)
{
    QImage img(64, 64, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so the fill is needed before painting; it also gives
    // the transparent ground that the label's material relies on.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(56);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(img.rect(), Qt::AlignCenter, lettre);
    return img;
}

} // namespace

// With no current system the resource path keeps its initial value. A null pModele is allowed:
// Modele() then supplies the current graph.
TGraphiqueScene::TGraphiqueScene(TGraphique* pModele) : FModele(pModele)
{
    if (SystemeCourant)
        PathRessource = SystemeCourant->PathRessource();
}

// Falls back to the global graph on each call, so an object built without a model follows whatever
// GraphiqueCourant points to at that moment. The result can still be null, and callers that can
// run without a model test it.
TGraphique* TGraphiqueScene::Modele() const
{
    return FModele ? FModele : GraphiqueCourant;
}

// i and j count from 1, as in NomHalo and NomSphere. Building and updating must use the same
// numbers, because these names are the link from a model jet back to its nodes: unit 1, jet 2 is
// "MeshJetDair00010002".
QString TGraphiqueScene::NomJet(int i, int j)
{
    return QStringLiteral("MeshJetDair") + Quatre(i) + Quatre(j);
}

QString TGraphiqueScene::NomHalo(int i, int j)
{
    return QStringLiteral("MeshHalo") + Quatre(i) + Quatre(j);
}

QString TGraphiqueScene::NomSphere(int i, int j, int k)
{
    return QStringLiteral("SphereJetDair") + Quatre(i) + Quatre(j) + Quatre(k);
}

// Adds vAlpha to the alpha byte and keeps the low 32 bits; it does not replace the byte. For
// 0xFFFF0000 and 50 the top byte becomes 0xFF + 0x32 = 0x131, which wraps to 0x31, giving
// 0x31FF0000. On an opaque colour the alpha is therefore vAlpha − 1, and vAlpha = 0 leaves the
// colour as it was.
uint32_t TGraphiqueScene::GetCouleurTransparent(uint32_t vcouleur, int vAlpha)
{
    return uint32_t((uint64_t(vcouleur) + uint64_t(uint32_t(vAlpha)) * (uint64_t(1) << 24)) & 0xFFFFFFFFu);
}

// Gives the position along the palette picture that JetDairToMesh stores as the U coordinate of a
// point. Without the temperature gradient it is one fixed place for the whole jet, 0.3 in season 1
// and 0.9 otherwise.
double TGraphiqueScene::GetCouleurSurEchelleTemperature(double pTempMinDeg, double pTempMaxDeg, double pTempDeg) const
{
    const TGraphique* m = Modele();
    if (!isDegradeTemperature)
        return m && m->CurrentSaison == 1 ? 0.3 : 0.9;
    // Equal limits would divide by zero below, so a nearly flat range takes the end of the
    // palette.
    if (std::abs(pTempMaxDeg - pTempMinDeg) <= 0.0001)
        return 1;
    // Linear and not clamped: between 16 and 26, a point at 18.5 gives 0.25, and a temperature
    // outside the limits gives a value below 0 or above 1.
    return (pTempDeg - pTempMinDeg) / (pTempMaxDeg - pTempMinDeg);
}

// One entry per unit, holding its number of jets: two units with 1 and 4 jets give {1, 4}. Sizes,
// positions and section counts are not part of it, so changing those does not mark the scene as
// outdated. No model and a room without units both give an empty list.
std::vector<int> TGraphiqueScene::Signature() const
{
    std::vector<int> s;
    const TGraphique* m = Modele();
    if (!m || !m->local)
        return s;
    for (int i = 0; i < m->local->Unites.Count(); ++i)
        s.push_back(m->local->Unites[i]->Jets.Count());
    return s;
}

// The check to make before looking nodes up by name: with other counts, a name could lead to a
// node built for a different jet, or to none.
bool TGraphiqueScene::IsSceneOfModele() const
{
    return viewport3D && dummy && Signature() == FSignature;
}

// Looks in the scene set by CreateScene3D, so viewport3D must be set and the materials created
// before any node asks for one.
SceneMaterialPtr TGraphiqueScene::Material(const QString& name) const
{
    return viewport3D ? viewport3D->Material(name) : nullptr;
}

// Fills the scene with the named materials that the other methods fetch through Material(). The
// names are the contract: renaming one here without its users breaks the lookup.
void TGraphiqueScene::CreateMaterials(Scene& s)
{
    auto unlit = [&](const char* name, uint32_t c) { s.AddMaterial(SceneMaterial::MakeUnlit(QString::fromLatin1(name), Argb(c))); };
    auto lit = [&](const char* name) { return s.AddMaterial(SceneMaterial::MakeLit(QString::fromLatin1(name))); };
    auto texture = [&](const SceneMaterialPtr& m, const char* file) {
        const QString f = QString::fromLatin1(file);
        const QImage img = SceneTextures::Load(PathRessource, f);
        if (img.isNull()) {
            // A flat colour, lit as the picture would be; reported once.
            QImage flat(1, 1, QImage::Format_ARGB32);
            // A single pixel is enough: whatever texture coordinates the mesh carries, it reads
            // the same colour.
            flat.fill(SceneTextures::FallbackColor(f));
            m->Diffuse = SceneTextures::FallbackColor(f);
            m->SetTexture(flat);
        } else {
            m->SetTexture(img);
        }
    };
    unlit("ColorMaterialSourceBlack", 0xFF000000);
    unlit("ColorMaterialSourceGrey", 0xFF808080);
    unlit("ColorMaterialSourceOrange", 0xFFFFA500);
    auto blue = lit("LightMaterialSourceBlue");
    blue->Diffuse = Argb(0xFF0000FF);
    blue->Shininess = 30;
    blue->Ambient = Argb(0xFF000000);
    blue->Emissive = Argb(0xFF000080);
    auto red = lit("LightMaterialSourceRed");
    red->Diffuse = Argb(0xFFFF0000);
    red->Shininess = 30;
    red->Ambient = Argb(0xFF000000);
    red->Emissive = Argb(0xFF800000);
    lit("LightMaterialSourceGrey")->Diffuse = Argb(0xFF808080);
    auto silver = lit("LightMaterialSourceSilver");
    silver->Diffuse = silver->Ambient = Argb(0xFFC0C0C0);
    // With diffuse, ambient and specular black, the emissive grey is what remains, so the
    // particles look the same however the light falls on them.
    for (const char* halo : {"LightMaterialSourceBlueHalo", "LightMaterialSourceRedHalo"}) {
        auto h = lit(halo);
        h->Diffuse = h->Ambient = Argb(0xFF000000);
        h->Emissive = Argb(0xFF808080);
        h->Specular = Argb(0xFF000000);
    }
    texture(lit("LightMaterialSourceSteel"), "Steel.png");
    texture(lit("LightMaterialSourceBois"), "wood.png");
    auto parquet = lit("LightMaterialSourceParquet");
    parquet->Emissive = Argb(0xFFFFFFFF);
    texture(parquet, "parquet.png");
    texture(lit("LightMaterialSourceGrille"), "Grille.png");
    const std::pair<const char*, const char*> plain[] = {{"LightMaterialSourcePaletteFroid", "paletteFroid.png"},
                                                         {"LightMaterialSourcePaletteChaud", "paletteChaud.png"},
                                                         {"LightMaterialSourceParticule", "particules2.png"},
                                                         {"LightMaterialSourceMickey", "mickey.png"}};
    for (const auto& [name, file] : plain) {
        auto m = lit(name);
        m->Emissive = Argb(0xFF000000);
        texture(m, file);
    }
}

// Order matters here: the old tree is cleared first, then the scene pointer, rig and materials are
// set, then the objects are added, and the camera and legends come last. The scene is kept by
// address and stays the caller's.
void TGraphiqueScene::CreateScene3D(Scene& pViewPort3D)
{
    TGraphique* m = Modele();
    // Set again below by the first helicoidal jet that has a cloud; without this reset, the
    // particle legend would survive from the previous model.
    isTwisted = false;
    pViewPort3D.Clear();
    // These point into the tree that was just cleared. The fit and the screen bounds test them for
    // null or emptiness, so they must not keep old addresses, above all when the build stops early
    // for lack of a model.
    MeshMur = MeshSol = MeshContour = StrokeCube = CubeRepereXYZ = nullptr;
    CubesInterdits.clear();
    TabMeshFace.clear();
    viewport3D = &pViewPort3D;
    // The legends' overlay comes first; the numbers of the report's pictures go after it.
    pViewPort3D.Overlays.push_back({});

    DummyCam = pViewPort3D.Root().Add<SceneNode>(SceneNode::Type::Group, QStringLiteral("DummyCam"));
    camera = DummyCam->Add<SceneCamera>(QStringLiteral("camera"));
    dummy = pViewPort3D.Root().Add<SceneNode>(SceneNode::Type::Group, QStringLiteral("dummy"));
    auto* light = DummyCam->Add<SceneLight>(QStringLiteral("light"));
    light->Color = Argb(0xFFC0C0C0);
    CreateMaterials(pViewPort3D);
    pViewPort3D.Camera = camera;
    pViewPort3D.Light = light;
    // Taken before the early return, so a scene built without a room also has a signature to
    // compare with.
    FSignature = Signature();
    // Without a room the scene still gets its camera and legend. The fit has nothing to measure in
    // this case and ends with Reached false.
    if (!m || !m->local) {
        SetCamera(SceneViews::VueAvant);
        UpdateLegende();
        return;
    }
    TGraphiqueLocal& local = *m->local;

    for (int z = 0; z < local.Interdits.Count(); ++z) {
        const TGraphiqueInterdit& it = *local.Interdits[z];
        auto* cube = dummy->Add<SceneMeshNode>(QStringLiteral("Interdit%1").arg(Quatre(z + 1)));
        cube->Data = SceneMeshes::Cube(P(it.centre), it.DimX, it.DimY, it.DimZ);
        cube->Material = Material(QStringLiteral("LightMaterialSourceSteel"));
        CubesInterdits.push_back(cube);
    }

    for (int iu = 0; iu < local.Unites.Count(); ++iu) {
        const int i = iu + 1;
        AddGrille(i);
        TGraphiqueUnite& u = *local.Unites[iu];
        for (int ij = 0; ij < u.Jets.Count(); ++ij) {
            const int j = ij + 1;
            TGraphiqueJet& jet = *u.Jets[ij];
            if (jet.NbAmes() < 1)
                continue;  // a jet without sections gets no object and no name
            // One sphere per section centre. They are named by section number, which lets
            // UpdateSceneJetDairs move them without rebuilding.
            if (DrawSpheresAme)
                for (int k = 1; k <= jet.NbAmes(); ++k) {
                    auto* s = dummy->Add<SceneMeshNode>(NomSphere(i, j, k));
                    s->Data = SceneMeshes::Sphere(0.025);
                    s->Position = P(jet.Ame(k).centre);
                    s->Visible = jet.Ame(k).visible;
                    s->Material = Material(QStringLiteral("LightMaterialSourceGrey"));
                }
            auto* mesh = dummy->Add<SceneMeshNode>(NomJet(i, j));
            mesh->TwoSided = true;
            JetDairToMesh(jet, *mesh);
            if (jet.isHelicoidal && jet.Nuage) {
                isTwisted = true;
                auto* halo = dummy->Add<SceneParticlesNode>(NomHalo(i, j));
                halo->Shape = SceneMeshes::HaloTetraedre();
                halo->Opacity = 0.6f;
                // Tag and TagFloat are the animation state that ProcessHaloFrame hands to
                // HaloTicker::Frame. They live on the node, so each cloud has its own and a
                // rebuild starts it from zero.
                halo->Tag = 0;
                halo->TagFloat = 0;
                halo->RotationCenter = QVector3D(float(u.centre.X), float(u.centre.Y), 0);
                halo->Material = Material(m->CurrentSaison == 2 ? QStringLiteral("LightMaterialSourceRedHalo")
                                                                 : QStringLiteral("LightMaterialSourceBlueHalo"));
                NuageToHalo(jet.Nuage->Halo, *halo);
            }
        }
    }

    // The edges of the room, centred on the origin. Besides being drawn, this node is what
    // FitToScreen measures, so it must exist before SetCamera.
    StrokeCube = dummy->Add<SceneMeshNode>(QStringLiteral("TStrokeCubeLocal"));
    StrokeCube->primitive = SceneMeshNode::Primitive::Lines;
    StrokeCube->Data = SceneMeshes::StrokeCube(QVector3D(), local.DimX, local.DimY, local.DimZ);
    StrokeCube->Material = Material(QStringLiteral("ColorMaterialSourceBlack"));

    AddLocal();
    AddRepereXYZ();

    const TGraphiqueZoneConfort& zc = local.ZoneConfort;
    auto* confort = dummy->Add<SceneMeshNode>(QStringLiteral("TStrokeCubeLocalConfort"));
    confort->primitive = SceneMeshNode::Primitive::Lines;
    confort->Data = SceneMeshes::StrokeCube(P(zc.centre), zc.DimX, zc.DimY, zc.DimZ);
    // The colour comes out as 0x31FF0000, a faint red. This material is made here and not in
    // CreateMaterials, as no other node uses it.
    confort->Material = pViewPort3D.AddMaterial(SceneMaterial::MakeUnlit(
        QStringLiteral("ColorZoneConfort"), Argb(GetCouleurTransparent(0xFFFF0000, 50))));

    // Must follow StrokeCube and CubeRepereXYZ, which the fit projects; the legend then needs the
    // final isTwisted.
    SetCamera(SceneViews::VueAvant);
    UpdateLegende();
}

// iUnite counts from 1, and calls must come in unit order: the slots are appended to TabMeshFace,
// where GetScreenBounds later reads entry iUnite − 1. Slot 0 stays null, a box fills slots 1 to 6
// and a round terminal 1 to 3.
void TGraphiqueScene::AddGrille(int iUnite)
{
    TGraphique* m = Modele();
    TGraphiqueUnite& u = *m->local->Unites[iUnite - 1];
    std::array<SceneMeshNode*, 7> slots{};
    auto grille = Material(QStringLiteral("LightMaterialSourceGrille"));
    auto gris = Material(QStringLiteral("LightMaterialSourceGrey"));
    // The model turns the jets' directions with the terminal (clockwise by rotationDeg.Z); the faces
    // are those of the unturned box, so each direction is turned back first.
    auto jetParFace = [&](int face) {
        // One jet leaving through the face is enough. The turn is about the vertical axis, so Z
        // goes into the test unchanged.
        for (int j = 0; j < u.Jets.Count(); ++j) {
            const TNormale3D& d = u.Jets[j]->Normale;
            double x = 0, y = 0;
            RotationPoint2D(0, 0, d.X, d.Y, -u.rotationDeg.Z, x, y);
            if (SceneMeshes::JetSortParFace(QVector3D(float(x), float(y), float(d.Z)), face))
                return true;
        }
        return false;
    };
    auto place = [&](SceneMeshNode* n, bool disc) {
        n->Position = P(u.CentreGraphique);
        n->RotationDeg = SceneMeshes::GrilleRotation(P(u.rotationDeg), P(u.normale), disc);
    };
    const QString base = QStringLiteral("Grille") + Quatre(iUnite);
    if (!u.isCirculaire) {
        const auto faces = SceneMeshes::GrilleBoxFaces(u.DimX, u.DimY, u.DimZ);
        for (size_t s = 0; s < 6; ++s) {
            // Faces that blow air show the grille picture, the others plain grey. The face number
            // comes from the table, while the slot and the node name follow the table's order; the
            // two need not be equal.
            const bool textured = jetParFace(faces[s].Face);
            auto* n = dummy->Add<SceneMeshNode>(base + Quatre(int(s) + 1));
            n->Data = SceneMeshes::GrilleFace(faces[s].P, textured);
            n->Material = textured ? grille : gris;
            place(n, false);
            slots[s + 1] = n;
        }
    } else {
        // Diameter in millimetres to radius in metres: 200 gives 0.1. The ±0.01 passed to the two
        // discs must match the ends of the rim, or the terminal would show a gap.
        const double r = u.DExt_mm / 1000.0 / 2;
        auto* haut = dummy->Add<SceneMeshNode>(base + Quatre(1));
        haut->Data = SceneMeshes::GrilleDisque(r, 0.01, 16, 2);
        haut->Material = jetParFace(2) ? grille : gris;
        auto* bas = dummy->Add<SceneMeshNode>(base + Quatre(2));
        bas->Data = SceneMeshes::GrilleDisque(r, -0.01, 16, 3);
        bas->Material = jetParFace(3) ? grille : gris;
        auto* bord = dummy->Add<SceneMeshNode>(base + Quatre(3));
        bord->Data = SceneMeshes::GrilleCylindre(r, -0.01, 0.01, 16);
        bord->Material = gris;
        for (SceneMeshNode* n : {haut, bas, bord})
            place(n, true);
        slots[1] = haut;
        slots[2] = bas;
        slots[3] = bord;
    }
    TabMeshFace.push_back(slots);
}

// Needs a model with a room, which CreateScene3D has checked. Walls and floor are separate nodes
// because a node carries one material.
void TGraphiqueScene::AddLocal()
{
    const TGraphiqueLocal& local = *Modele()->local;
    const SceneMeshes::RoomBox r = SceneMeshes::RoomOf(local.DimX, local.DimY, local.DimZ);
    MeshMur = dummy->Add<SceneMeshNode>(QStringLiteral("MeshMur"));
    MeshMur->Data = SceneMeshes::LocalMurs(r);
    MeshMur->Material = Material(QStringLiteral("LightMaterialSourceSilver"));
    // The contour and the edge lines run along the same planes as the walls and the floor. The
    // offset given to these two surfaces keeps coplanar faces from competing in the depth test.
    MeshMur->DepthOffset = 1;
    MeshSol = dummy->Add<SceneMeshNode>(QStringLiteral("MeshSol"));
    MeshSol->Data = SceneMeshes::LocalSol(r);
    MeshSol->Material = Material(QStringLiteral("LightMaterialSourceParquet"));
    MeshSol->DepthOffset = 1;
    MeshContour = dummy->Add<SceneMeshNode>(QStringLiteral("MeshContour"));
    MeshContour->Data = SceneMeshes::MeshBoxVide(QVector3D(), local.DimX, local.DimY, local.DimZ, 0.025, 0.025, 0.025);
    MeshContour->Material = Material(QStringLiteral("ColorMaterialSourceBlack"));
}

// Adds the three axis letters and the marker of the origin. The marker follows OrigineRepere, not
// the centre of the room, and CubeRepereXYZ is measured by the fit as well, so an origin away from
// the room still counts when the view is framed.
void TGraphiqueScene::AddRepereXYZ()
{
    const TGraphiqueLocal& local = *Modele()->local;
    const SceneMeshes::RoomBox r = SceneMeshes::RoomOf(local.DimX, local.DimY, local.DimZ);
    const QVector3D o = P(local.OrigineRepere);
    const auto pos = SceneMeshes::RepereLabelPositions(r, o);
    const QString lettres[3] = {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")};
    for (int k = 0; k < 3; ++k) {
        auto* t = dummy->Add<SceneMeshNode>(QStringLiteral("TText3D") + lettres[k]);
        t->Data = SceneMeshes::Label(0.15, 0.15);
        t->TwoSided = true;
        t->Position = pos[size_t(k)];
        auto mat = SceneMaterial::MakeUnlit(QStringLiteral("Lettre") + lettres[k], Qt::black);
        mat->SetTexture(LettreImage(lettres[k]));
        // Makes the transparent ground of the letter's picture count; otherwise the label would
        // show as a filled square.
        mat->TextureAlpha = true;
        t->Material = viewport3D->AddMaterial(mat);
    }
    CubeRepereXYZ = dummy->Add<SceneMeshNode>(QStringLiteral("CubeRepereXYZ"));
    CubeRepereXYZ->Data = SceneMeshes::Cube(o, 0.16, 0.16, 0.16);
    CubeRepereXYZ->Opacity = 0.5f;
    CubeRepereXYZ->Material = Material(QStringLiteral("ColorMaterialSourceOrange"));
    auto* cadre = dummy->Add<SceneMeshNode>(QStringLiteral("CadreRepereXYZ"));
    cadre->Data = SceneMeshes::MeshBoxVide(o, 0.16, 0.16, 0.16, 0.008, 0.008, 0.008);
    cadre->Material = Material(QStringLiteral("ColorMaterialSourceBlack"));
}

// Rebuilds the whole shell from the jet's sections, both at creation and on update. The model and
// its room must exist. Old data is cleared first, and the normals are computed after the last
// shell has been added, since they depend on the finished triangles.
void TGraphiqueScene::JetDairToMesh(const TGraphiqueJet& vJet, SceneMeshNode& vMesh) const
{
    const TGraphique* m = Modele();
    const TGraphiqueLocal& local = *m->local;
    const double tmin = local.GetTemperatureMin(), tmax = local.GetTemperatureMax();
    const bool froid = local.SouffleDuFroid();
    // With the gradient on, the palette follows whether the room is blown with cold air; with it
    // off, it follows the season, and the U value is then the fixed one.
    const bool paletteFroide = isDegradeTemperature ? froid : m->CurrentSaison == 1;
    vMesh.Material = Material(paletteFroide ? QStringLiteral("LightMaterialSourcePaletteFroid")
                                            : QStringLiteral("LightMaterialSourcePaletteChaud"));
    vMesh.Data.Clear();
    // The outline to read is passed as a pointer to member, so one loop serves the upper bowl, the
    // lower bowl and the full circle. It gives one ring per section, in section order.
    auto rings = [&](TTabPoints TGraphiqueAme::*outline) {
        std::vector<SceneMeshes::Ring> out;
        for (int s = 1; s <= vJet.NbAmes(); ++s) {
            const TTabPoints& pts = vJet.Ame(s).*outline;
            SceneMeshes::Ring r;
            // Element 0 of an outline is not a point: the model's tables count from 1. An empty
            // table simply gives an empty ring.
            for (size_t k = 1; k < pts.size(); ++k) {
                r.Points.push_back(P(pts[k].Coord));
                r.U.push_back(GetCouleurSurEchelleTemperature(tmin, tmax, pts[k].TempDeg));
            }
            out.push_back(std::move(r));
        }
        return out;
    };
    // A bowl is two shells in the same mesh, the lower one with the opposite order so that its
    // faces turn the other way.
    if (vJet.isBol) {
        SceneMeshes::AppendJetShell(vMesh.Data, rings(&TGraphiqueAme::BolSuperieur), false);
        SceneMeshes::AppendJetShell(vMesh.Data, rings(&TGraphiqueAme::BolInferieur), true);
    } else {
        // For these three directions the shell is built in the opposite order. The order of a
        // triangle's corners decides which way its normal points, and so how the jet is lit.
        const bool reversed =
            vJet.Normale.IsDirectionLeft() || vJet.Normale.IsDirectionBack() || vJet.Normale.IsDirectionTop();
        SceneMeshes::AppendJetShell(vMesh.Data, rings(&TGraphiqueAme::cercleRotated), reversed);
    }
    vMesh.Data.ComputeFaceNormals();
    vMesh.Changed();
}

// Entry 0 of the cloud is unused, so five entries give four centres.
void TGraphiqueScene::NuageToHalo(const std::vector<TGraphiquePoint>& pTab, SceneParticlesNode& pMesh)
{
    // The empty case is tested apart because size() − 1 is unsigned and would wrap to a huge
    // count.
    pMesh.Centers.resize(pTab.empty() ? 0 : pTab.size() - 1);
    for (size_t p = 1; p < pTab.size(); ++p)
        pMesh.Centers[p - 1] = P(pTab[p].Coord);
    pMesh.Changed();
}

// Moves the existing nodes to the model's new results, adding and removing none. If the signature
// no longer matches, the jets are left alone and the caller has to run CreateScene3D.
void TGraphiqueScene::UpdateSceneJetDairs()
{
    TGraphique* m = Modele();
    if (!viewport3D || !dummy || !m || !m->local)
        return;
    if (IsSceneOfModele()) {
        TGraphiqueLocal& local = *m->local;
        for (int iu = 0; iu < local.Unites.Count(); ++iu) {
            TGraphiqueUnite& u = *local.Unites[iu];
            for (int ij = 0; ij < u.Jets.Count(); ++ij) {
                const int i = iu + 1, j = ij + 1;
                TGraphiqueJet& jet = *u.Jets[ij];
                if (DrawSpheresAme)
                    for (int k = 1; k <= jet.NbAmes(); ++k)
                        if (SceneNode* s = dummy->FindByName(NomSphere(i, j, k))) {
                            // Nodes are looked up, not assumed: a jet that had no sections when
                            // the scene was built has none, and sections added since then have no
                            // sphere. Both are skipped.
                            s->Position = P(jet.Ame(k).centre);
                            s->Visible = jet.Ame(k).visible;
                        }
                if (auto* mesh = dynamic_cast<SceneMeshNode*>(dummy->FindByName(NomJet(i, j))))
                    JetDairToMesh(jet, *mesh);
                if (auto* halo = dynamic_cast<SceneParticlesNode*>(dummy->FindByName(NomHalo(i, j)))) {
                    if (jet.Nuage)
                        NuageToHalo(jet.Nuage->Halo, *halo);
                    halo->Material = Material(m->CurrentSaison == 2 ? QStringLiteral("LightMaterialSourceRedHalo")
                                                                     : QStringLiteral("LightMaterialSourceBlueHalo"));
                }
            }
        }
    }
    // Runs even when the jets were not refreshed, since the temperature limits may have changed.
    UpdateLegende();
}

void TGraphiqueScene::SetCamera(int PositionSurAxe)
{
    if (!DummyCam || !camera)
        return;
    const auto rot = SceneViews::RigRotation(PositionSurAxe);
    // A number that is no view leaves the rig unturned.
    DummyCam->RotationDeg = rot ? *rot : QVector3D();
    const TGraphique* m = Modele();
    double dx = 1, dy = 1, dz = 1;
    if (m && m->local) {
        dx = m->local->DimX;
        dy = m->local->DimY;
        dz = m->local->DimZ;
    }
    // Example for the front view of a 6 × 4 × 2.5 room: the extent is 6 + 4 / 2 = 8, and an angle
    // of 45° (0.785 rad) gives Z ≈ −10.2. With an angle of zero the camera keeps its position, and
    // the fit starts from there.
    if (const auto z = SceneViews::StartDistance(SceneViews::Extent(PositionSurAxe, dx, dy, dz), camera->AngleOfViewDeg))
        camera->Position = QVector3D(0, 0, float(*z));
    FitToScreen();
}

// Searches from the camera's present Z, so a second call starts from the previous result. From −10
// the limits are −0.5 and −200: if the room is too large at −10 the next try is −105, and if that
// is inside but touches no band, −57.5. The last Z tried is kept even when Reached is false.
SceneViews::FitResult TGraphiqueScene::FitToScreen()
{
    if (!camera)
        return {};
    const QSizeF wh(ViewportPixels);
    auto boundsAt = [&](double z) -> std::optional<QRectF> {
        // Each try moves the real camera, and the projection must be made afterwards because it is
        // built from the camera's position.
        camera->Position.setZ(float(z));
        const SceneProjection proj(*camera, ViewportPixels);
        std::optional<QRectF> u;
        // The frame is the room's edges and the origin marker; jets and labels do not influence
        // it.
        if (StrokeCube)
            u = UniteBounds(u, proj.ScreenBounds(*StrokeCube));
        if (CubeRepereXYZ)
            u = UniteBounds(u, proj.ScreenBounds(*CubeRepereXYZ));
        return u;
    };
    const SceneViews::FitResult r = SceneViews::FitToScreen(camera->Position.z(), wh, boundsAt);
    camera->Position.setZ(float(r.Z));
    return r;
}

// Rectangle around the faces of one terminal, in the pixels of ViewportPixels. iUnite counts from
// 1; a number out of range, a missing camera or faces that give no bounds return nothing.
std::optional<QRectF> TGraphiqueScene::GetScreenBounds(int iUnite) const
{
    if (!camera || iUnite < 1 || iUnite > int(TabMeshFace.size()))
        return std::nullopt;
    const SceneProjection proj(*camera, ViewportPixels);
    std::optional<QRectF> u;
    // Slot 0, and slots 4 to 6 of a round terminal, are null.
    for (SceneMeshNode* n : TabMeshFace[size_t(iUnite - 1)])
        if (n && !n->Data.Positions.empty())
            u = UniteBounds(u, proj.ScreenBounds(*n));
    return u;
}

// One animation step for the clouds. The return value tells whether a cloud was given new
// positions, so the caller can skip redrawing when it is false. The signature is compared on each
// frame, as the model may have changed since the scene was built.
bool TGraphiqueScene::ProcessHaloFrame()
{
    TGraphique* m = Modele();
    if (!m || !m->local || !IsSceneOfModele())
        return false;
    bool moved = false;
    TGraphiqueLocal& local = *m->local;
    for (int iu = 0; iu < local.Unites.Count(); ++iu)
        for (int ij = 0; ij < local.Unites[iu]->Jets.Count(); ++ij) {
            TGraphiqueJet& jet = *local.Unites[iu]->Jets[ij];
            if (!jet.isHelicoidal || !jet.Nuage)
                continue;
            // Node names count from 1, while TourneHalo below takes the indices from 0.
            auto* halo = dynamic_cast<SceneParticlesNode*>(dummy->FindByName(NomHalo(iu + 1, ij + 1)));
            if (!halo)
                continue;
            const auto angle = HaloTicker::Frame(halo->Tag, halo->TagFloat);
            // No angle means that this cloud does not move in this frame; the others are still
            // handled.
            if (!angle)
                continue;
            // Always from the raw cloud, clipped again against the room and the zones.
            m->TourneHalo(iu, ij, *angle);
            NuageToHalo(jet.Nuage->Halo, *halo);
            moved = true;
        }
    return moved;
}

// Fills FLegende even when there is no scene yet, then installs the drawing function. It must run
// again after a change of temperatures, unit, gradient or isTwisted, because the function works on
// copies.
void TGraphiqueScene::UpdateLegende()
{
    const TGraphique* m = Modele();
    Legende l;
    // Without a session the unit is 1, the same one the conversions below start from, so the
    // model's values are shown in their own unit.
    const int unite = SessionCourante ? SessionCourante->UniteTemperature() : 1;
    l.Titre = QStringLiteral("%1 (%2)").arg(MessagesTraduits::lb_temperature, LibelleTemperature(unite));
    if (m && m->local) {
        l.TempMin = FormatReel(2, ConvertTemperature(m->local->GetTemperatureMin(), 1, unite));
        l.TempMax = FormatReel(2, ConvertTemperature(m->local->GetTemperatureMax(), 1, unite));
        l.Froid = m->local->SouffleDuFroid();
    }
    l.TexteEnveloppe = MessagesTraduits::lb_enveloppe_du_jet_dair;
    l.TexteParticules = MessagesTraduits::lb_mouvement_dair_induit_par_le_jet;
    // The jet's sample in the particle legend uses the gradient palette when the jets do, and a
    // plain blue or red picture otherwise.
    if (isDegradeTemperature)
        l.ImageTwisted = l.Froid ? QStringLiteral("paletteFroid.png") : QStringLiteral("paletteChaud.png");
    else
        l.ImageTwisted = l.Froid ? QStringLiteral("paletteBleu.png") : QStringLiteral("paletteRouge.png");
    FLegende = l;
    if (!viewport3D)
        return;
    // Slot 0 belongs to the legends. It is replaced, not appended, so repeated updates do not
    // stack drawings.
    if (viewport3D->Overlays.empty())
        viewport3D->Overlays.push_back({});
    // The overlay keeps copies: it never reads this object, which may go before the scene.
    const QString folder = PathRessource;
    const bool degrade = isDegradeTemperature, twisted = isTwisted;
    // Pictures are fetched here and captured, so painting reads no file.
    const QImage palette = SceneTextures::Load(folder, l.Froid ? QStringLiteral("paletteFroid.png")
                                                               : QStringLiteral("paletteChaud.png"));
    const QImage swatch = SceneTextures::Load(folder, l.ImageTwisted);
    const QImage particules = SceneTextures::Load(folder, QStringLiteral("Particules.png"));
    const QColor paletteFlat = SceneTextures::FallbackColor(l.Froid ? QStringLiteral("paletteFroid.png")
                                                                    : QStringLiteral("paletteChaud.png"));
    const QColor swatchFlat = SceneTextures::FallbackColor(l.ImageTwisted);
    viewport3D->Overlays[0] = [l, degrade, twisted, palette, swatch, particules, paletteFlat,
                               swatchFlat](QPainter& p, const QSize& size) {
        // Placed at paint time from the current size, so the legends follow a resize. In an 800 ×
        // 600 picture the temperature legend starts at y = 515 and the other at 515 − 15 − 60 =
        // 440, or at 525 when it stands alone.
        const SceneViews::LegendLayout lay = SceneViews::PlaceLegends(QSizeF(size), degrade, twisted);
        auto picture = [&p](const QRectF& r, const QImage& img, const QColor& flat, double opacity) {
            // Saving and restoring keeps the opacity from leaking into the text drawn next.
            p.save();
            p.setOpacity(opacity);
            if (img.isNull())
                p.fillRect(r, flat);
            else
                p.drawImage(r, img);
            p.restore();
        };
        p.save();
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(11);
        p.setFont(f);
        if (lay.TemperatureVisible) {
            const QRectF r = lay.Temperature;
            p.fillRect(r, QColor(0xF5, 0xF5, 0xF5));
            // The 70 pixels of height are split into 25 for the title, 12 for the palette strip
            // and the remaining 33 for the two limits, the minimum at the left and the maximum at
            // the right.
            const QRectF inner = r.adjusted(5, 0, -5, 0);
            p.setPen(Qt::black);
            p.drawText(QRectF(inner.left(), inner.top(), inner.width(), 25), Qt::AlignCenter, l.Titre);
            picture(QRectF(inner.left(), inner.top() + 25, inner.width(), 12), palette, paletteFlat, 1.0);
            const QRectF labels(inner.left(), inner.top() + 37, inner.width(), r.height() - 37);
            p.drawText(QRectF(labels.left(), labels.top(), 40, labels.height()), Qt::AlignLeft | Qt::AlignVCenter,
                       l.TempMin);
            p.drawText(QRectF(labels.right() - 40, labels.top(), 40, labels.height()),
                       Qt::AlignRight | Qt::AlignVCenter, l.TempMax);
        }
        if (lay.TwistedVisible) {
            const QRectF r = lay.Twisted;
            p.fillRect(r, QColor(0xF5, 0xF5, 0xF5));
            QFont small(QStringLiteral("Arial"));
            small.setPixelSize(10);
            p.setFont(small);
            p.setPen(Qt::black);
            const double half = r.height() / 2;
            for (int row = 0; row < 2; ++row) {
                // Two rows of 30 pixels, first the envelope, then the particles. The picture comes
                // out at 20 × 10, and the text keeps 110 − 32 = 78 pixels of width.
                const QRectF band(r.left() + 5, r.top() + row * half, r.width() - 10, half);
                // The picture: 30 wide, margins 5 top and bottom and 2 right, padding 5.
                const QRectF img(band.left() + 5, band.top() + 5 + 5, 30 - 10, half - 10 - 10);
                if (row == 0)
                    picture(img, swatch, swatchFlat, 1.0);
                else
                    picture(img, particules, QColor(90, 90, 90), 0.7);
                const QRectF text(band.left() + 32, band.top(), band.width() - 32, half);
                const QString& t = row == 0 ? l.TexteEnveloppe : l.TexteParticules;
                // A longer translation wraps to more lines: smaller letters keep it inside its band.
                QFont f = small;
                // Shrinks from 10 pixels one at a time and stops at 7, even if the text is still
                // too tall. It measures with the same flags as the drawing below; different ones
                // would wrap differently and make the measured height useless.
                while (f.pixelSize() > 7 &&
                       QFontMetricsF(f).boundingRect(text, Qt::AlignCenter | Qt::TextWordWrap, t).height() > text.height())
                    f.setPixelSize(f.pixelSize() - 1);
                p.setFont(f);
                p.drawText(text, Qt::AlignCenter | Qt::TextWordWrap, t);
            }
        }
        p.restore();
    };
}
