// Camera maths needs no GL: without a window the screen is the default 540 x 960.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "tests/support/harness.h"

namespace engine::test {
namespace {

// The tolerance is absolute and applies to each component, so callers widen it for pixels or
// distant points.
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

struct CameraCase {
    const char* name;
    bool orthographic;
    Vector3 position;
    Vector3 euler;
};

class CameraMaths : public ::testing::TestWithParam<CameraCase> {
protected:
    Harness h;
    Camera* Make() {
        GameObject* g = h.Create("Camera");
        auto* c = g->AddComponent<Camera>();
        c->orthographic = GetParam().orthographic;
        c->orthographicSize = 4.f;
        g->transform().SetPosition(GetParam().position);
        g->transform().SetEulerAngles(GetParam().euler);
        return c;
    }
};

TEST_P(CameraMaths, PointInFrontProjectsToCentreAtItsDistance) {
    Camera* c = Make();
    Vector3 p = c->transform().Position() + c->transform().Forward() * 7.f;
    ExpectNear(c->WorldToViewportPoint(p), {0.5f, 0.5f, 7.f});
    // The centre of 540 x 960 is (270, 480). Pixel values are hundreds of times larger than
    // viewport ones, hence the wider tolerance; z stays the distance in world units.
    ExpectNear(c->WorldToScreenPoint(p), {270.f, 480.f, 7.f}, 1e-2f);
}

TEST_P(CameraMaths, RightAndUpOfTheCameraAreRightAndUpOnScreen) {
    Camera* c = Make();
    const Transform& t = c->transform();
    Vector3 ahead = t.Position() + t.Forward() * 5.f;
    // One unit along the camera's own right axis may move x only, and along its up axis y only.
    // The rolled camera fails this if world axes are used instead.
    Vector3 right = c->WorldToViewportPoint(ahead + t.Right());
    Vector3 up = c->WorldToViewportPoint(ahead + t.Up());
    EXPECT_GT(right.x, 0.5f);
    EXPECT_NEAR(right.y, 0.5f, 1e-4f);
    EXPECT_GT(up.y, 0.5f);
    EXPECT_NEAR(up.x, 0.5f, 1e-4f);
    // Behind the camera the distance is negative.
    EXPECT_LT(c->WorldToViewportPoint(t.Position() - t.Forward()).z, 0.f);
}

TEST_P(CameraMaths, WorldToViewportToWorldRoundTrips) {
    Camera* c = Make();
    // The last point lies outside the viewport and must come back as it is, not clamped to 0..1.
    for (Vector3 v : {Vector3(0.1f, 0.2f, 3.f), Vector3(0.9f, 0.75f, 40.f), Vector3(0.5f, 0.f, 1.f),
                      Vector3(1.3f, -0.2f, 12.f)}) {
        Vector3 world = c->ViewportToWorldPoint(v);
        ExpectNear(c->WorldToViewportPoint(world), v, 1e-3f);
        Vector3 screen = c->WorldToScreenPoint(world);
        // In perspective a small screen error grows with distance in the world, so the tolerance
        // does too: 0.002 at distance 1, 0.08 at 40.
        ExpectNear(c->ScreenToWorldPoint(screen), world, 2e-3f * v.z);
    }
}

TEST_P(CameraMaths, ViewportRayPassesThroughTheViewportPoint) {
    Camera* c = Make();
    Ray r = c->ViewportPointToRay({0.25f, 0.8f, 0.f});
    EXPECT_NEAR(glm::length(r.direction), 1.f, 1e-5f);
    // Every point further along the ray must project to the same x and y, so the distance of 10 is
    // arbitrary.
    Vector3 onRay = r.GetPoint(10.f);
    Vector3 v = c->WorldToViewportPoint(onRay);
    EXPECT_NEAR(v.x, 0.25f, 1e-3f);
    EXPECT_NEAR(v.y, 0.8f, 1e-3f);
    EXPECT_GT(v.z, 0.f);
}

// The last argument names each instance after its case. GoogleTest accepts only unique names made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cameras, CameraMaths,
                         ::testing::Values(CameraCase{"PerspectiveAtOrigin", false, {0, 0, 0}, {0, 0, 0}},
                                           CameraCase{"PerspectiveTilted", false, {3, 8, -6}, {40, 25, 0}},
                                           CameraCase{"PerspectiveRolled", false, {-2, 1, 4}, {10, 200, 30}},
                                           CameraCase{"Orthographic", true, {1, 10, -3}, {60, -45, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CameraMain, IsTheFirstEnabledCameraTaggedMainCamera) {
    Harness h;
    EXPECT_EQ(Camera::Main(), nullptr);
    // Created first and enabled but never tagged, so it must not be chosen, not even when no
    // tagged camera is left.
    auto* other = h.Create("Other")->AddComponent<Camera>();
    GameObject* a = h.Create("A");
    a->SetTag("MainCamera");
    auto* first = a->AddComponent<Camera>();
    GameObject* b = h.Create("B");
    b->SetTag("MainCamera");
    auto* second = b->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    // This deactivates the whole object, while the step before disabled only the component. Either
    // one takes a camera out of both Main and AllCameras.
    b->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    EXPECT_EQ(Camera::AllCameras(), std::vector<Camera*>{other});
}

TEST(RendererWithoutWindow, FramesRunAndDrawNothing) {
    Harness h;
    Renderer& r = h.Rt().Module<Renderer>();
    EXPECT_FALSE(r.Active());
    // With a camera present, zero draw calls come from the missing window and not from having
    // nothing to render.
    h.Create("Camera")->AddComponent<Camera>();
    DebugDraw::Line(Vector3(0.f), Vector3(1.f), Colour::Red());
    h.Step(3);
    EXPECT_EQ(r.Stats().drawCalls, 0);
    EXPECT_TRUE(DebugDraw::Take().empty());  // the frame's lines were dropped, not kept
    EXPECT_FALSE(r.Screenshot((h.DataDir() / "none.png").string()));
}

}  // namespace
}  // namespace engine::test
