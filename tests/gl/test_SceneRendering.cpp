/*
 * Draws tiny scenes off screen and checks the colours of chosen pixels, so that orientation,
 * culling, blending, lighting, instancing and overlays are tested on the finished picture. A test
 * builds a TestScene, puts squares or particles under its root, captures it and reads pixels back
 * within a small tolerance, using SceneProjection where the pixel must be computed from a 3D
 * point. The SceneRendering tests share one SceneCapture, whose statistics describe its latest
 * picture. Tests that rewrite a node's geometry or centres after a capture call Changed() before
 * the next one, while edits to visibility, opacity, colour or position go without it.
 */
#include "platform/Scene3D.h"
#include "platform/SceneCapture.h"
#include "platform/SceneProjection.h"
#include "platform/SceneView.h"
#include "vue3d/SceneMeshes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>

namespace {

// A scene with a camera at z = −5 on an unturned rig looking at the origin, light on.
struct TestScene
{
    Scene scene;
    SceneNode* rig = nullptr;

    // Camera and light both hang from the rig, so turning the rig carries them together and the
    // light stays a headlight. Squares go under the root instead and keep their place when the rig
    // turns.
    TestScene()
    {
        rig = scene.Root().Add<SceneNode>(SceneNode::Type::Group, QStringLiteral("rig"));
        scene.Camera = rig->Add<SceneCamera>(QStringLiteral("camera"));
        scene.Camera->Position = QVector3D(0, 0, -5);
        scene.Light = rig->Add<SceneLight>(QStringLiteral("light"));
    }
    // A square facing the camera (visible from −Z), clockwise seen from there.
    SceneMeshNode* Square(const QString& name, const QVector3D& centre, float half, SceneMaterialPtr m)
    {
        auto* node = scene.Root().Add<SceneMeshNode>(name);
        node->Data.Resize(4, 6);
        // Corners 0 to 3 are (−h, +h), (+h, +h), (+h, −h) and (−h, −h) around the centre. The
        // texture coordinates and the indices below rely on this order.
        node->Data.Positions = {centre + QVector3D(-half, half, 0), centre + QVector3D(half, half, 0),
                                centre + QVector3D(half, -half, 0), centre + QVector3D(-half, -half, 0)};
        node->Data.TexCoords = {QVector2D(0, 0), QVector2D(1, 0), QVector2D(1, 1), QVector2D(0, 1)};
        // Seen from −Z with −Y up, +X is to the right: (−h, +h) is bottom left, (h, h) bottom right.
        node->Data.Indices = {0, 3, 2, 0, 2, 1};
        // The normals follow from the positions and the winding, so both must be filled in first.
        node->Data.ComputeFaceNormals();
        node->Material = m;
        return node;
    }
};

QColor At(const QImage& img, int x, int y)
{
    return img.pixelColor(x, y);
}

// Compares red, green and blue one by one with an inclusive tolerance: with tol = 2, a red of 253
// passes for 255 and 252 does not. Alpha is ignored.
bool Close(const QColor& a, const QColor& b, int tol)
{
    return std::abs(a.red() - b.red()) <= tol && std::abs(a.green() - b.green()) <= tol &&
           std::abs(a.blue() - b.blue()) <= tol;
}

// One capture serves the whole suite, so its OpenGL setup is made once and resources kept from one
// test are still there in the next.
class SceneRendering : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { capture = new SceneCapture(); }
    static void TearDownTestSuite()
    {
        delete capture;
        capture = nullptr;
    }
    // A fatal failure here keeps the test body from running, so an unusable capture is reported
    // with its own error text rather than as wrong pixels.
    void SetUp() override { ASSERT_TRUE(capture->IsUsable()) << capture->ErrorText().toStdString(); }
    static SceneCapture* capture;
};
SceneCapture* SceneRendering::capture = nullptr;

} // namespace

TEST_F(SceneRendering, UnlitSquareCoversTheCentreAndNotTheCorners)
{
    TestScene t;
    t.Square("red", QVector3D(), 1, SceneMaterial::MakeUnlit("red", QColor(255, 0, 0)));
    // The last argument is the number of samples per pixel. With 0, edges are not smoothed.
    const QImage img = capture->Capture(t.scene, QSize(200, 100), 0);
    ASSERT_EQ(img.size(), QSize(200, 100));
    EXPECT_TRUE(Close(At(img, 100, 50), QColor(255, 0, 0), 2));
    EXPECT_TRUE(Close(At(img, 2, 2), Qt::white, 2));
    // Six indices make two triangles, and nothing else in the scene adds to the count.
    EXPECT_EQ(capture->LastStats().Triangles, 2u);
}

TEST_F(SceneRendering, PictureIsNotMirroredNorUpsideDown)
{
    // Unturned rig: +X shows to the right and −Y upwards.
    TestScene t;
    // Each square spans 0.9 to 1.5 along its axis, so neither touches the middle of the picture
    // and a mirrored picture would show white at the expected place.
    t.Square("right", QVector3D(1.2f, 0, 0), 0.3f, SceneMaterial::MakeUnlit("r", QColor(255, 0, 0)));
    t.Square("up", QVector3D(0, -1.2f, 0), 0.3f, SceneMaterial::MakeUnlit("g", QColor(0, 255, 0)));
    const QImage img = capture->Capture(t.scene, QSize(200, 200), 0);
    // The projection takes the picture's own size, so its results are pixel coordinates in that
    // picture.
    SceneProjection proj(*t.scene.Camera, img.size());
    const QPointF r = *proj.ToScreen(QVector3D(1.2f, 0, 0));
    const QPointF u = *proj.ToScreen(QVector3D(0, -1.2f, 0));
    EXPECT_GT(r.x(), 100);
    // Rows count downwards from the top, so a y below 100 is the upper half.
    EXPECT_LT(u.y(), 100);
    EXPECT_TRUE(Close(At(img, int(r.x()), int(r.y())), QColor(255, 0, 0), 2));
    EXPECT_TRUE(Close(At(img, int(u.x()), int(u.y())), QColor(0, 255, 0), 2));
}

TEST_F(SceneRendering, OneSidedMeshIsHiddenFromBehindTwoSidedIsNot)
{
    TestScene t;
    auto* sq = t.Square("s", QVector3D(), 1, SceneMaterial::MakeUnlit("b", QColor(0, 0, 255)));
    // A half turn about Y takes the camera from (0, 0, −5) to (0, 0, 5). The square does not move,
    // so its winding now appears reversed.
    t.rig->RotationDeg = QVector3D(0, 180, 0);  // the camera goes round to +Z and sees its back
    QImage img = capture->Capture(t.scene, QSize(100, 100), 0);
    EXPECT_TRUE(Close(At(img, 50, 50), Qt::white, 2));
    sq->TwoSided = true;
    img = capture->Capture(t.scene, QSize(100, 100), 0);
    EXPECT_TRUE(Close(At(img, 50, 50), QColor(0, 0, 255), 2));
}

TEST_F(SceneRendering, TranslucentNodesBlendOverOpaqueOnesWhateverTheirOrder)
{
    TestScene t;
    // Translucent square first in the tree, nearer the camera; the opaque one behind it.
    auto* front = t.Square("front", QVector3D(0, 0, -1), 1, SceneMaterial::MakeUnlit("w", QColor(0, 0, 255)));
    front->Opacity = 0.5f;
    // The camera is at z = −5, so this square is 6 away and the blue one 4. Drawn in tree order,
    // the blue would mix with the white background before any red was there.
    t.Square("back", QVector3D(0, 0, 1), 1, SceneMaterial::MakeUnlit("r", QColor(255, 0, 0)));
    const QImage img = capture->Capture(t.scene, QSize(100, 100), 0);
    // Half blue over red gives 0.5 × 255 = 127.5 in each of the two channels, and no green. Any
    // green would mean that the white background had come through.
    EXPECT_TRUE(Close(At(img, 50, 50), QColor(128, 0, 128), 4)) << At(img, 50, 50).name().toStdString();
    // A colour's own alpha counts as well.
    front->Opacity = 1;
    // Alpha 49 is 49/255, about 0.19: blue gives 49 and the red behind keeps 255 − 49 = 206.
    // Opacity is back at 1 so that only the colour's alpha acts.
    front->Material->Color = QColor(0, 0, 255, 49);
    const QImage img2 = capture->Capture(t.scene, QSize(100, 100), 0);
    EXPECT_TRUE(Close(At(img2, 50, 50), QColor(206, 0, 49), 4)) << At(img2, 50, 50).name().toStdString();
}

TEST_F(SceneRendering, LitTextureIsReadAlongUAndLitByTheHeadlight)
{
    TestScene t;
    QImage ramp(256, 4, QImage::Format_ARGB32);
    for (int x = 0; x < 256; ++x)
        for (int y = 0; y < 4; ++y)
            ramp.setPixelColor(x, y, x < 128 ? QColor(0, 0, 255) : QColor(255, 0, 0));
    // Emissive and specular are black so that neither can lift the channel expected to stay dark.
    auto m = SceneMaterial::MakeLit("palette");
    m->Emissive = QColor(0, 0, 0);
    m->Specular = QColor(0, 0, 0);
    m->SetTexture(ramp);
    // All four corners get the same coordinate, which makes the square one flat colour: u = 0.9
    // falls near column 230 of 256, in the red half.
    auto* sq = t.Square("s", QVector3D(), 1, m);
    for (QVector2D& uv : sq->Data.TexCoords)
        uv = QVector2D(0.9f, 0.5f);
    sq->Changed();
    const QImage img = capture->Capture(t.scene, QSize(100, 100), 0);
    // The diffuse part alone reaches 255 × 192/255 = 192, so a red above 200 needs the ambient
    // part as well.
    const QColor c = At(img, 50, 50);
    // Facing the headlight: the texture times the light ($C0C0C0) plus the ambient.
    EXPECT_GT(c.red(), 200);
    EXPECT_LT(c.blue(), 30);
    // Refilled in place: u = 0.1 now reads blue.
    for (QVector2D& uv : sq->Data.TexCoords)
        uv = QVector2D(0.1f, 0.5f);
    // Only the texture coordinates differ from the last frame; the vertex count is the same. u =
    // 0.1 falls near column 25, in the blue half.
    sq->Changed();
    const QColor c2 = At(capture->Capture(t.scene, QSize(100, 100), 0), 50, 50);
    EXPECT_GT(c2.blue(), 200);
    EXPECT_LT(c2.red(), 30);
}

TEST_F(SceneRendering, MeshGrowsAndShrinksBetweenFrames)
{
    TestScene t;
    // With a half side of 0.2 the square stays near the middle, so column 10 of 100 is still
    // background.
    auto* sq = t.Square("s", QVector3D(), 0.2f, SceneMaterial::MakeUnlit("k", QColor(0, 0, 0)));
    EXPECT_TRUE(Close(At(capture->Capture(t.scene, QSize(100, 100), 0), 10, 50), Qt::white, 2));
    // Only the geometry is replaced. The node keeps its black material, which is why the same
    // pixel must turn from white to black.
    sq->Data = SceneMeshes::Cube(QVector3D(), 4, 4, 0.1);  // larger: the buffers are resized
    sq->Changed();
    EXPECT_TRUE(Close(At(capture->Capture(t.scene, QSize(100, 100), 0), 10, 50), Qt::black, 2));
    // An emptied mesh must leave nothing of the previous frame's shape, even at the centre.
    sq->Data.Clear();
    sq->Changed();
    EXPECT_TRUE(Close(At(capture->Capture(t.scene, QSize(100, 100), 0), 50, 50), Qt::white, 2));
}

TEST_F(SceneRendering, ParticlesAreDrawnInstancedAtTheirCentres)
{
    TestScene t;
    auto* cloud = t.scene.Root().Add<SceneParticlesNode>(QStringLiteral("MeshHalo00010001"));
    cloud->Shape = SceneMeshes::HaloTetraedre(0.1);
    cloud->Material = SceneMaterial::MakeUnlit("p", QColor(0, 128, 0));
    cloud->Centers = {QVector3D(-1, 0, 0), QVector3D(1, 0, 0)};
    const QImage img = capture->Capture(t.scene, QSize(200, 200), 0);
    SceneProjection proj(*t.scene.Camera, img.size());
    // Both instances must appear where their own centre projects. Instances all drawn at the
    // origin would leave these pixels white.
    for (const QVector3D& c : cloud->Centers) {
        const QPointF p = *proj.ToScreen(c);
        EXPECT_TRUE(Close(At(img, int(p.x()), int(p.y())), QColor(0, 128, 0), 2));
    }
    // The middle lies between the centres at x = −1 and x = 1, so it stays background until a
    // centre is moved to the origin below.
    EXPECT_TRUE(Close(At(img, 100, 100), Qt::white, 2));
    // The count covers every instance: 4 triangles for the shape times 2 centres.
    EXPECT_EQ(capture->LastStats().Triangles, 8u);
    // Refilled: the same count of centres moved.
    cloud->Centers = {QVector3D(0, 0, 0), QVector3D(0, 1, 0)};
    cloud->Changed();
    const QImage moved = capture->Capture(t.scene, QSize(200, 200), 0);
    EXPECT_TRUE(Close(At(moved, 100, 100), QColor(0, 128, 0), 2));
}

TEST_F(SceneRendering, HiddenAndFadedNodesAreNotDrawn)
{
    TestScene t;
    auto* sq = t.Square("s", QVector3D(), 1, SceneMaterial::MakeUnlit("k", QColor(0, 0, 0)));
    sq->Visible = false;
    EXPECT_TRUE(Close(At(capture->Capture(t.scene, QSize(50, 50), 0), 25, 25), Qt::white, 2));
    // Shown again first, so that the zero opacity alone accounts for the white pixel.
    sq->Visible = true;
    sq->Opacity = 0;
    EXPECT_TRUE(Close(At(capture->Capture(t.scene, QSize(50, 50), 0), 25, 25), Qt::white, 2));
}

TEST_F(SceneRendering, CaptureIncludesTheOverlaysAndIsSynchronous)
{
    TestScene t;
    // The overlay receives the size of the picture being captured, in pixels, and paints over the
    // finished 3D image.
    t.scene.Overlays.push_back([](QPainter& p, const QSize& size) {
        p.fillRect(QRect(0, 0, 20, 20), Qt::magenta);
        EXPECT_EQ(size, QSize(120, 80));
    });
    const QImage img = capture->Capture(t.scene, QSize(120, 80), 4);
    EXPECT_EQ(img.size(), QSize(120, 80));
    EXPECT_TRUE(Close(At(img, 5, 5), Qt::magenta, 2));
    // An empty size gives a null picture. The overlay's own size check would fail if it were run
    // for this call.
    EXPECT_TRUE(capture->Capture(t.scene, QSize(0, 10)).isNull());
}

// A framebuffer is kept for each size and sampling (the two most recent): a picture taken again
// after one of another size draws into the kept one and equals a fresh capture's.
TEST(SceneCaptureFramebuffers, KeptPerSizeAndGiveAFreshCapturesPicture)
{
    TestScene t;
    SceneMeshNode* carre = t.Square("s", QVector3D(), 1, SceneMaterial::MakeUnlit("r", QColor(255, 0, 0)));
    // A translucent square overlapping the other makes the comparison cover blending as well as
    // plain drawing.
    t.Square("voile", QVector3D(0.5f, 0.5f, -0.5f), 0.8f, SceneMaterial::MakeUnlit("v", QColor(0, 0, 255, 120)));
    SceneCapture capture;
    ASSERT_TRUE(capture.IsUsable()) << capture.ErrorText().toStdString();
    const QImage premiere = capture.Capture(t.scene, QSize(120, 80), 4);
    EXPECT_EQ(capture.Capture(t.scene, QSize(90, 60), 4).size(), QSize(90, 60));
    // Moving the square makes leftovers of the first picture visible if the kept framebuffer were
    // not cleared.
    carre->Position = QVector3D(0.7f, 0, 0);
    const QImage seconde = capture.Capture(t.scene, QSize(120, 80), 4);
    // Three captures but two framebuffers: 120×80 and 90×60 were each made once, and the third
    // capture reused the first.
    EXPECT_EQ(capture.FramebuffersMade(), 2);
    EXPECT_NE(seconde, premiere);
    SceneCapture neuve;
    EXPECT_TRUE(seconde == neuve.Capture(t.scene, QSize(120, 80), 4));
    // a third size drops the least recently used
    capture.Capture(t.scene, QSize(40, 40), 0);
    // 120×80 was used after 90×60, so the 40×40 capture dropped 90×60 and this one makes nothing
    // new.
    capture.Capture(t.scene, QSize(120, 80), 4);
    EXPECT_EQ(capture.FramebuffersMade(), 3);
    const QImage sansEchantillons = capture.Capture(t.scene, QSize(90, 60), 0);
    // The same 90×60 size without samples is a different framebuffer, hence the fourth.
    EXPECT_EQ(capture.FramebuffersMade(), 4);
    EXPECT_TRUE(sansEchantillons == neuve.Capture(t.scene, QSize(90, 60), 0));
}

TEST(SceneViewWidget, ShowsTheSceneOnScreen)
{
    // The scene is declared before the view, which holds a pointer to it, so the view is destroyed
    // first.
    TestScene t;
    t.Square("s", QVector3D(), 1, SceneMaterial::MakeUnlit("r", QColor(255, 0, 0)));
    SceneView view;
    view.resize(160, 120);
    view.SetScene(&t.scene);
    view.show();
    QApplication::processEvents();
    const QImage img = view.grabFramebuffer();
    // Asked only after the widget has been shown and grabbed, since its OpenGL side starts with
    // the display.
    ASSERT_TRUE(view.IsUsable()) << view.ErrorText().toStdString();
    // The middle is taken from the grabbed picture, which can have more pixels than the widget's
    // 160×120 on a dense display.
    EXPECT_TRUE(Close(img.pixelColor(img.width() / 2, img.height() / 2), QColor(255, 0, 0), 2));
    EXPECT_EQ(view.LastStats().Triangles, 2u);
}
