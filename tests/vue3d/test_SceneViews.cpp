/*
 * Checks the camera work of the 3D views: the rotation for each side, the starting distance, the
 * fit to the picture, the legends' places and turning by mouse. The camera hangs under a rig at
 * the room's centre, so turning the rig swings it round the room while its own z sets the
 * distance. The view tests project real points through that camera, and the fit repeats move and
 * measure until the outline lies within two margins. Other cases feed fixed rectangles instead of
 * a scene.
 */
#include "platform/SceneProjection.h"
#include "vue3d/SceneMeshes.h"
#include "vue3d/SceneViews.h"

#include <gtest/gtest.h>

using namespace SceneViews;

namespace {

// A rig at the room's centre with its camera, and the room's outline as a mesh.
struct RigFixture
{
    // Holds the whole tree; the pointers below refer to nodes in it, so they are usable only as
    // long as this fixture lives.
    SceneNode root;
    SceneNode* rig = nullptr;
    SceneCamera* camera = nullptr;
    SceneMeshNode* outline = nullptr;

    RigFixture(double x, double y, double z)
    {
        rig = root.Add<SceneNode>();
        camera = rig->Add<SceneCamera>();
        outline = root.Add<SceneMeshNode>();
        outline->Data = SceneMeshes::StrokeCube(QVector3D(), x, y, z);
    }
    void View(int v, double z)
    {
        // The rotation is optional and is read unchecked, so v must be one of the six views, 1 to
        // 6.
        rig->RotationDeg = *RigRotation(v);
        camera->Position = QVector3D(0, 0, float(z));
    }
};

} // namespace

// What each view must show: where the camera stands and which way is up and right in the picture.
TEST(SceneViews, EachViewShowsTheRoomFromItsSideTheRightWayUp)
{
    struct Case
    {
        int view;
        QVector3D cameraSide;  // direction from the room's centre to the camera
        QVector3D up;          // world direction shown upwards
        QVector3D right;       // world direction shown to the right (never mirrored)
    };
    const Case cases[] = {
        {VueGauche, {-1, 0, 0}, {0, 0, 1}, {0, -1, 0}},  {VueAvant, {0, -1, 0}, {0, 0, 1}, {1, 0, 0}},
        {VueDessous, {0, 0, -1}, {0, -1, 0}, {1, 0, 0}}, {VueDroite, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {VueArriere, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}},  {VueDessus, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        RigFixture f(6, 4, 2.4);
        f.View(c.view, -10);
        const QVector3D at = f.camera->WorldPosition();
        // Both vectors have length 1, so a dot product of 1 means the same direction.
        EXPECT_NEAR(QVector3D::dotProduct(at.normalized(), c.cameraSide), 1.0f, 1e-4);
        SceneProjection proj(*f.camera, QSize(800, 600));
        const QPointF centre = *proj.ToScreen(QVector3D());
        const QPointF up = *proj.ToScreen(c.up);
        const QPointF right = *proj.ToScreen(c.right);
        EXPECT_NEAR(up.x(), centre.x(), 1e-3);
        // Screen y grows downwards, so a point shown higher has a smaller y. The 10 pixels rule
        // out a result that is merely rounding.
        EXPECT_LT(up.y(), centre.y() - 10);
        EXPECT_GT(right.x(), centre.x() + 10);
        EXPECT_NEAR(right.y(), centre.y(), 1e-3);
    }
    EXPECT_FALSE(RigRotation(0));
    EXPECT_FALSE(RigRotation(7));
}

TEST(SceneViews, ExtentAndStartingDistance)
{
    // The expected extents equal the visible width plus half the depth: 6 + 4/2 = 8 from the
    // front, 4 + 6/2 = 7 from the left, 6 + 2.4/2 = 7.2 from above.
    EXPECT_DOUBLE_EQ(Extent(VueAvant, 6, 4, 2.4), 8);
    EXPECT_DOUBLE_EQ(Extent(VueArriere, 6, 4, 2.4), 8);
    EXPECT_DOUBLE_EQ(Extent(VueGauche, 6, 4, 2.4), 7);
    EXPECT_DOUBLE_EQ(Extent(VueDessus, 6, 4, 2.4), 7.2);
    EXPECT_DOUBLE_EQ(Extent(9, 6, 4, 2.4), 0);
    // The extent over the angle in radians, 8 / 0.7854 = 10.186, negative because the camera
    // stands on the minus side. An angle of 0 gives no distance.
    EXPECT_NEAR(*StartDistance(8, 45), -10.186, 1e-3);
    EXPECT_FALSE(StartDistance(8, 0));
}

TEST(SceneViews, InsideAndTouchingUseTheTwoMargins)
{
    const QSizeF wh(800, 600);
    struct Case
    {
        QRectF u;
        bool inside, touching;
    };
    // Inside asks for at least 10 pixels on every side; touching also asks for a side with no more
    // than 30. The third case leaves 100 or more all round, so it is inside but not touching.
    const Case cases[] = {
        {QRectF(QPointF(10, 10), QPointF(790, 590)), true, true},
        {QRectF(QPointF(9, 100), QPointF(500, 500)), false, false},
        {QRectF(QPointF(100, 100), QPointF(700, 500)), true, false},
        {QRectF(QPointF(100, 30), QPointF(700, 500)), true, true},
        {QRectF(QPointF(100, 31), QPointF(770, 500)), true, true},
        {QRectF(QPointF(100, 31), QPointF(791, 500)), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Inside(c.u, wh), c.inside) << c.u.left() << "," << c.u.top();
        EXPECT_EQ(Touching(c.u, wh), c.touching) << c.u.left() << "," << c.u.top();
    }
}

TEST(SceneViews, FitBringsTheRoomWithinTheMarginsOfEveryView)
{
    const QSizeF wh(1280, 800);
    for (int view = 1; view <= 6; ++view) {
        SCOPED_TRACE(view);
        RigFixture f(6, 4, 2.4);
        const double z0 = *StartDistance(Extent(view, 6, 4, 2.4), f.camera->AngleOfViewDeg);
        f.View(view, z0);
        // Measuring moves the camera, so each call sees the room from the distance it was given.
        auto boundsAt = [&](double z) {
            f.camera->Position.setZ(float(z));
            return SceneProjection(*f.camera, wh.toSize()).ScreenBounds(*f.outline);
        };
        const FitResult r = FitToScreen(z0, wh, boundsAt);
        EXPECT_TRUE(r.Reached);
        EXPECT_LE(r.Steps, FitMaxSteps);
        // Distances are negative, so z0 / 20 is the nearest limit and z0 * 20 the farthest: from
        // -10 the range is -200 to -0.5.
        EXPECT_LE(r.Z, z0 / 20);
        EXPECT_GE(r.Z, z0 * 20);
        const auto u = boundsAt(r.Z);
        ASSERT_TRUE(u);
        EXPECT_TRUE(Inside(*u, wh));
        EXPECT_TRUE(Touching(*u, wh));
    }
}

TEST(SceneViews, FitStopsAfterTwentyStepsWhenNothingFits)
{
    int calls = 0;
    // Bounds that can never be measured: the camera keeps moving back, 20 steps and no more.
    const FitResult r = FitToScreen(-10, QSizeF(800, 600), [&](double) {
        ++calls;
        return std::optional<QRectF>();
    });
    EXPECT_EQ(r.Steps, FitMaxSteps);
    EXPECT_FALSE(r.Reached);
    // One measurement before the first step, then one after each step.
    EXPECT_EQ(calls, FitMaxSteps + 1);
    EXPECT_GE(r.Z, -200);
    EXPECT_LT(r.Z, -190);
    // A picture smaller than the margins: nothing is ever inside.
    const FitResult tiny = FitToScreen(-10, QSizeF(15, 15), [](double) { return QRectF(5, 5, 5, 5); });
    EXPECT_EQ(tiny.Steps, FitMaxSteps);
    EXPECT_FALSE(tiny.Reached);
}

TEST(SceneViews, FitMakesNoStepWhenTheRoomAlreadyFits)
{
    // The left gap of 20 already lies between the two margins.
    const FitResult r = FitToScreen(-5, QSizeF(800, 600), [](double) { return QRectF(QPointF(20, 40), QPointF(700, 500)); });
    EXPECT_EQ(r.Steps, 0);
    EXPECT_TRUE(r.Reached);
    EXPECT_DOUBLE_EQ(r.Z, -5);
}

TEST(SceneViews, LegendsStackAtTheBottomLeft)
{
    const QSizeF vp(1000, 600);
    const LegendLayout both = PlaceLegends(vp, true, true);
    EXPECT_TRUE(both.TemperatureVisible && both.TwistedVisible);
    // The top is 600 - 15 - 70 = 515; the twisted legend then ends at 500, or at 585 when it
    // stands alone.
    EXPECT_EQ(both.Temperature, QRectF(15, 600 - 15 - 70, 120, 70));
    EXPECT_DOUBLE_EQ(both.Twisted.bottom(), both.Temperature.top() - 15);
    EXPECT_DOUBLE_EQ(both.Twisted.height(), 60);
    const LegendLayout twistedOnly = PlaceLegends(vp, false, true);
    EXPECT_FALSE(twistedOnly.TemperatureVisible);
    EXPECT_DOUBLE_EQ(twistedOnly.Twisted.bottom(), 600 - 15);
    const LegendLayout none = PlaceLegends(vp, false, false);
    EXPECT_FALSE(none.TemperatureVisible || none.TwistedVisible);
}

TEST(SceneViews, ADragKeepsTheAxisItChoseFirst)
{
    RigDrag drag(0.3);
    QVector3D rot(-90, 0, 0);
    EXPECT_EQ(drag.Move(50, 50, rot), rot);  // no button down: nothing
    drag.Down(100, 100);
    // At 0.3 degrees a pixel, 10 pixels across give 3 degrees about Y; the 2 pixels down are
    // ignored.
    rot = drag.Move(110, 102, rot);  // mostly horizontal: about Y
    EXPECT_NEAR(rot.y(), 3.0f, 1e-5);
    EXPECT_NEAR(rot.x(), -90.0f, 1e-5);
    rot = drag.Move(110, 160, rot);  // now vertical, still about Y
    EXPECT_NEAR(rot.y(), 3.0f, 1e-5);
    EXPECT_NEAR(rot.x(), -90.0f, 1e-5);
    // Releasing the button forgets the chosen axis, so the next drag may choose X.
    drag.Up();
    drag.Down(0, 0);
    rot = drag.Move(1, 10, rot);  // vertical first: about X, downwards drag lowers X
    EXPECT_NEAR(rot.x(), -93.0f, 1e-5);
    // A notch of 120 brings the camera 0.03 nearer, and -240 takes it 0.06 away.
    EXPECT_NEAR(drag.Wheel(-10, 120), -9.97, 1e-9);
    EXPECT_NEAR(drag.Wheel(-10, -240), -10.06, 1e-9);
}
