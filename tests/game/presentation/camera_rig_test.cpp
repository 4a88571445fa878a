// The camera rig: its glide and zoom at different frame rates, the temporary
// focus around the real player and menus, and the rig's small companions.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/content/resources.h"
#include "engine/core/time.h"
#include "engine/math/quaternion_ops.h"
#include "engine/math/rotation.h"
#include "engine/math/vector_ops.h"
#include "engine/render/camera.h"
#include "game/player/player_controller.h"
#include "game/presentation/camera/camera_adjuster.h"
#include "game/presentation/camera/camera_adjuster_update.h"
#include "game/presentation/camera/camera_controller.h"
#include "game/presentation/camera/camera_focus_manager.h"
#include "game/presentation/camera/camera_frustum_check.h"
#include "game/presentation/camera/camera_manager.h"
#include "game/presentation/presentation_dump.h"
#include "game/register.h"
#include "game/ui/panels.h"
#include "tests/game/player/player_fixture.h"

namespace game::test {
namespace {

using engine::Vector3;

// Runs a function in every frame's update, before the rig moves.
class EveryFrame : public engine::Component {
public:
    std::function<void(double)> fn;
    void Tick() override {
        if (fn) fn(engine::Time::GameTime());
    }
};

class TestPanel : public GameUIPanel {
public:
    void OnShow() override {}
    void OnHide() override {}
};

struct Rig {
    engine::GameObject* root = nullptr;
    CameraController* controller = nullptr;
    CameraFocusManager* focus = nullptr;
    engine::Transform* cam = nullptr;
};

Rig MakeRig(engine::test::Harness& h, Vector3 at, bool withFocus) {
    Rig r;
    r.root = h.Create("Camera Rig");
    r.root->SetActive(false);
    r.root->transform().SetPosition(at);
    engine::GameObject* cam = h.Create("Camera", &r.root->transform());
    cam->AddComponent<engine::Camera>();
    r.cam = &cam->transform();
    r.controller = r.root->AddComponent<CameraController>();
    r.controller->FollowSpeed = 0.4f;
    r.controller->ZoomTime = 0.5f;
    r.controller->camZoom = {-6.f, -12.f};
    r.controller->zoomCam = engine::Ref<engine::Transform>(r.cam);
    if (withFocus) r.focus = r.root->AddComponent<CameraFocusManager>();
    r.root->SetActive(true);
    return r;
}

// ---------------------------------------------------------------- frame rates

struct Sample {
    Vector3 rig;
    float zoom;
};

// A target walks at 4 units/s for a second and stops; at 1.5 s the rig is sent
// to a fixed point; the zoom goes to 0.5 at 0.5 s for one second.
std::vector<Sample> Glide(int fps) {
    engine::test::Harness h;
    Rig rig = MakeRig(h, {0, 10, -8}, false);
    engine::GameObject* walker = h.Create("Walker");
    bool jumped = false;
    bool zoomed = false;
    auto* driver = h.Create("Driver")->AddComponent<EveryFrame>();
    driver->fn = [&](double t) {
        walker->transform().SetPosition({4.f * static_cast<float>(std::min(t, 1.0)), 0.f, 0.f});
        if (!zoomed && t >= 0.5 - 1e-4) {
            zoomed = true;
            rig.controller->SetZoomAmount(0.5f, 1.f);
        }
        if (!jumped && t >= 1.5 - 1e-4) {
            jumped = true;
            rig.controller->SetPositionFunc([] { return Vector3(-6.f, 0.f, 9.f); }, false);
        }
    };
    engine::Ref<engine::Transform> w(&walker->transform());
    rig.controller->SetPositionFunc([w] { return w->Position(); }, true);
    std::vector<Sample> out;
    const double marks[] = {0.5, 1.0, 1.5, 2.0, 3.0};
    int frame = 0;
    for (double mark : marks) {
        while (frame < static_cast<int>(mark * fps + 0.5)) {
            h.Rt().RunFrames(1, 1.f / fps);
            ++frame;
        }
        out.push_back({rig.root->transform().Position(), rig.controller->CurrentZoom()});
    }
    return out;
}

class CameraGlideRates : public ::testing::TestWithParam<int> {};

TEST_P(CameraGlideRates, GlidesAndZoomsAsAtSixtyFramesPerSecond) {
    static const std::vector<Sample> reference = Glide(60);
    const std::vector<Sample> got = Glide(GetParam());
    ASSERT_EQ(got.size(), reference.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "sample " << i);
        EXPECT_NEAR(got[i].rig.x, reference[i].rig.x, 0.002f);
        EXPECT_NEAR(got[i].rig.y, reference[i].rig.y, 0.002f);
        EXPECT_NEAR(got[i].rig.z, reference[i].rig.z, 0.002f);
        // The zoom's reset fires on the first frame past its time.
        EXPECT_NEAR(got[i].zoom, reference[i].zoom, i < 3 ? 0.001f : 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, CameraGlideRates, ::testing::Values(30, 60, 144));

TEST(CameraGlide, FollowsBehindAndSettlesOnTheOffset) {
    const std::vector<Sample> s = Glide(60);
    // Keeps its height and depth offset, lags the walker, then catches up.
    EXPECT_NEAR(s[1].rig.y, 10.f, 1e-4f);
    EXPECT_NEAR(s[1].rig.z, -8.f, 1e-4f);
    EXPECT_GT(s[1].rig.x, 1.f);
    EXPECT_LT(s[1].rig.x, 4.f);
    EXPECT_NEAR(s[2].rig.x, 4.f, 0.5f);
    // Sent to (-6, 0, 9): heads there with the same offset.
    EXPECT_LT(s[3].rig.x, s[2].rig.x);
    EXPECT_NEAR(s[4].rig.x, -6.f, 0.1f);
    EXPECT_NEAR(s[4].rig.z, 1.f, 0.1f);
    // Zoomed in halfway at 1.5 s, back out by 3 s.
    EXPECT_LT(s[2].zoom, 0.6f);
    EXPECT_GT(s[4].zoom, 0.9f);
}

TEST(CameraGlide, ZoomSlidesTheCameraAlongItsForwardAxis) {
    engine::test::Harness h;
    Rig rig = MakeRig(h, {0, 0, 0}, false);
    rig.cam->SetLocalRotation(engine::math::FromEuler(Vector3(45.f, 0.f, 0.f)));
    rig.controller->SetPositionFunc([] { return Vector3(0.f); }, true);
    h.Step();
    const Vector3 forward = engine::math::Rotate(rig.cam->LocalRotation(), engine::kForward);
    EXPECT_NEAR(engine::math::Distance(rig.cam->LocalPosition(), forward * -12.f), 0.f, 1e-4f);
    rig.controller->SetZoomAmount(0.f);
    h.StepSeconds(5.f);
    EXPECT_NEAR(engine::math::Distance(rig.cam->LocalPosition(), forward * -6.f), 0.f, 1e-3f);
    // Not clamped: a factor of 2 goes past the far end.
    rig.controller->SetZoomAmount(2.f);
    h.StepSeconds(5.f);
    EXPECT_NEAR(engine::math::Distance(rig.cam->LocalPosition(), forward * -18.f), 0.f, 1e-3f);
}

TEST(CameraGlide, ZoomResetsAtTheLatestRequestsEnd) {
    engine::test::Harness h;
    Rig rig = MakeRig(h, {0, 0, 0}, false);
    rig.controller->SetZoomAmount(0.5f, 2.f);
    h.StepSeconds(1.f);
    rig.controller->SetZoomAmount(0.75f, 2.4f);
    h.StepSeconds(2.3f);  // 3.3 s
    EXPECT_EQ(rig.controller->TargetZoom(), 0.75f);
    h.StepSeconds(0.15f);  // 3.45 s
    EXPECT_EQ(rig.controller->TargetZoom(), 1.f);
}

TEST(CameraGlide, SnapPlacesTheRigOnItsGoalAndStandsWithoutASource) {
    engine::test::Harness h;
    Rig rig = MakeRig(h, {0, 5, -5}, false);
    Vector3 look{0.f};
    rig.controller->SetPositionFunc([&] { return look; }, true);
    look = {10, 0, 10};
    rig.controller->Snap();
    EXPECT_EQ(rig.root->transform().Position(), Vector3(10, 5, 5));
    h.Step(30);
    EXPECT_NEAR(engine::math::Distance(rig.root->transform().Position(), Vector3(10, 5, 5)), 0.f, 1e-4f);
    EXPECT_EQ(rig.controller->BasePosition(), look);
    rig.controller->SetPositionFunc(nullptr, false);
    look = {0, 0, 0};
    h.Step(30);
    EXPECT_EQ(rig.root->transform().Position(), Vector3(10, 5, 5));
    EXPECT_EQ(rig.controller->distanceFromTarget(), 0.f);
}

// ---------------------------------------------------------------- focus

class CameraFocusTest : public PlayerWorldTest {
protected:
    void SetUp() override {
        Floor("Ground", -30, 30, -30, 30);
        provider = MakeAsset<InputProvider>("player/InputProvider");
        rig = MakeRig(h, {0, 10, -8}, true);
        MakePlayer({0, 0.05f, 0}, [&](CharacterMotor&) {
            controller = player->AddComponent<PlayerController>();
            controller->inputProvider = provider;
        });
        Steps(10);
    }
    TestPanel* Panel(const char* name) { return h.Create(name)->AddComponent<TestPanel>(); }
    Vector3 RigPos() const { return rig.root->transform().Position(); }
    float Since(double t0) const { return static_cast<float>(engine::Time::GameTime() - t0); }

    InputProvider* provider = nullptr;
    PlayerController* controller = nullptr;
    struct Rig rig;
};

TEST_F(CameraFocusTest, LooksAwayWithInputUnpluggedThenComesBack) {
    ASSERT_EQ(rig.focus->MainTarget(), static_cast<ICameraTarget*>(controller));
    ASSERT_TRUE(controller->IsPlugged());
    const float speed = rig.controller->FollowSpeed;
    int arrivals = 0;
    double arrivedAt = -1;
    const double t0 = engine::Time::GameTime();
    CameraFocusManager::SetTemporaryFocus(Vector3(15, 0, 15), [&] {
        ++arrivals;
        arrivedAt = engine::Time::GameTime();
    });
    EXPECT_FALSE(controller->IsPlugged());
    EXPECT_TRUE(rig.focus->IsFocusing());
    EXPECT_FLOAT_EQ(rig.controller->FollowSpeed, speed * 2.5f);
    // What each frame's update sees: the rig where the last frame left it.
    float seen = rig.controller->distanceFromTarget();
    float seenBefore = 1e9f;
    while (arrivals == 0 && Since(t0) < 2.f) {
        seenBefore = seen;
        seen = rig.controller->distanceFromTarget();
        h.Step();
    }
    ASSERT_EQ(arrivals, 1);
    // Called in the first frame that found the rig within reach, not before.
    EXPECT_LT(seen, 20.f);
    EXPECT_GE(seenBefore, 20.f);
    EXPECT_LT(arrivedAt - t0, 2.0);
    h.StepSeconds(2.05f - Since(t0));
    EXPECT_EQ(arrivals, 1);
    EXPECT_FALSE(rig.focus->IsFocusing());
    EXPECT_TRUE(controller->IsPlugged());
    EXPECT_FLOAT_EQ(rig.controller->FollowSpeed, speed);
    h.StepSeconds(4.f);
    EXPECT_NEAR(engine::math::Distance(RigPos(), Pos() + rig.controller->StartOffset()), 0.f, 0.05f);
    EXPECT_EQ(arrivals, 1);
}

TEST_F(CameraFocusTest, FollowsAMovingTargetAndItsLastPlaceOnceGone) {
    engine::GameObject* thing = h.Create("Thing");
    thing->transform().SetPosition({6, 0, 6});
    CameraFocusManager::SetTemporaryFocus(&thing->transform(), nullptr, true, 5.f);
    EXPECT_EQ(rig.focus->FocusTarget(), &thing->transform());
    h.StepSeconds(1.f);
    thing->transform().SetPosition({-6, 0, 6});
    h.StepSeconds(1.5f);
    EXPECT_NEAR(rig.controller->BasePosition().x, -6.f, 1e-4f);
    h.Rt().Destroy(thing);
    h.StepSeconds(0.5f);
    EXPECT_NEAR(rig.controller->BasePosition().x, -6.f, 1e-4f);
    EXPECT_EQ(rig.focus->FocusTarget(), nullptr);
}

TEST_F(CameraFocusTest, ALaterRequestReplacesTheRunningOne) {
    const double t0 = engine::Time::GameTime();
    int first = 0;
    CameraFocusManager::SetTemporaryFocus(Vector3(40, 0, 40), [&] { ++first; });
    h.StepSeconds(1.f);
    CameraFocusManager::SetTemporaryFocus(Vector3(-10, 0, 10), nullptr, false);
    // The second asked not to unplug, but the first one's unplug is still owed back.
    EXPECT_FALSE(controller->IsPlugged());
    h.StepSeconds(2.9f - Since(t0));
    EXPECT_TRUE(rig.focus->IsFocusing());
    EXPECT_NEAR(rig.controller->BasePosition().x, -10.f, 1e-4f);
    h.StepSeconds(3.05f - Since(t0));
    EXPECT_FALSE(rig.focus->IsFocusing());
    EXPECT_TRUE(controller->IsPlugged());
    h.StepSeconds(3.f);
    EXPECT_EQ(first, 0);  // the replaced focus never arrived, and is not announced on the way back
}

TEST_F(CameraFocusTest, ARequestWithAMenuOpenWaitsForTheLastMenuAndOnlyTheLatestRuns) {
    TestPanel* a = Panel("A");
    TestPanel* b = Panel("B");
    a->Show();
    b->Show();
    EXPECT_FALSE(rig.focus->CanFocus());
    int first = 0;
    int second = 0;
    CameraFocusManager::SetTemporaryFocus(
        Vector3(10, 0, 0), [&] { ++first; }, true, 2.f, 0.5f);
    CameraFocusManager::SetTemporaryFocus(
        Vector3(-10, 0, 0), [&] { ++second; }, true, 2.f, 0.2f, Vector3(0, 0, 3), 9.f);
    h.StepSeconds(1.f);
    EXPECT_FALSE(rig.focus->IsFocusing());
    a->Hide();
    h.StepSeconds(0.5f);
    EXPECT_FALSE(rig.focus->IsFocusing());
    b->Hide();
    const double closed = engine::Time::GameTime();
    while (!rig.focus->IsFocusing() && Since(closed) < 1.f) h.Step();
    EXPECT_NEAR(Since(closed), 0.2f, 0.02f);
    // Replayed with the usual glide and without the offset.
    EXPECT_NEAR(rig.controller->BasePosition().x, -10.f, 1e-4f);
    EXPECT_NEAR(rig.controller->BasePosition().z, 0.f, 1e-4f);
    EXPECT_FLOAT_EQ(rig.controller->FollowSpeed, 0.4f * 2.5f);
    EXPECT_FALSE(controller->IsPlugged());
    h.StepSeconds(2.5f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(controller->IsPlugged());
}

TEST_F(CameraFocusTest, AFocusEndingWhileAMenuIsOpenLeavesTheInputToTheMenu) {
    CameraFocusManager::SetTemporaryFocus(Vector3(10, 0, 0), nullptr);
    h.StepSeconds(1.f);
    TestPanel* p = Panel("Menu");
    p->Show();
    h.StepSeconds(1.5f);
    EXPECT_FALSE(rig.focus->IsFocusing());
    EXPECT_FALSE(controller->IsPlugged());
    p->Hide();
    EXPECT_TRUE(controller->IsPlugged());
}

TEST_F(CameraFocusTest, AMenuClosingDuringAFocusLeavesTheInputToTheFocus) {
    CameraFocusManager::SetTemporaryFocus(Vector3(10, 0, 0), nullptr);
    h.StepSeconds(0.5f);
    TestPanel* p = Panel("Menu");
    p->Show();
    p->Hide();
    EXPECT_FALSE(controller->IsPlugged());
    h.StepSeconds(1.6f);
    EXPECT_FALSE(rig.focus->IsFocusing());
    EXPECT_TRUE(controller->IsPlugged());
}

TEST_F(CameraFocusTest, DisableEndsTheFocusAtOnceAndTheFinishTimerDoesNothingLater) {
    CameraFocusManager::SetTemporaryFocus(Vector3(10, 0, 0), nullptr);
    h.StepSeconds(0.5f);
    CameraFocusManager::DisableTempFocus();
    EXPECT_FALSE(rig.focus->IsFocusing());
    EXPECT_TRUE(controller->IsPlugged());
    // Unplugged by something else afterwards: the old timer must not plug it back.
    controller->Plug(false);
    h.StepSeconds(2.f);
    EXPECT_FALSE(controller->IsPlugged());
}

TEST_F(CameraFocusTest, TheDumpNamesWhatTheCameraLooksAtAndItsZoom) {
    nlohmann::json j;
    DumpCamera(h.Rt(), j);
    EXPECT_EQ(j["camera"]["focus"], nullptr);
    EXPECT_EQ(j["camera"]["focusing"], false);
    EXPECT_EQ(j["camera"]["zoom"], 1.f);
    engine::GameObject* thing = h.Create("Billboard");
    thing->transform().SetPosition({8, 0, 8});
    CameraFocusManager::SetTemporaryFocus(&thing->transform(), nullptr);
    rig.controller->SetZoomAmount(0.5f, 2.f);
    h.StepSeconds(1.f);
    DumpCamera(h.Rt(), j);
    EXPECT_EQ(j["camera"]["focus"], "Billboard");
    EXPECT_EQ(j["camera"]["focusing"], true);
    EXPECT_LT(j["camera"]["zoom"].get<float>(), 0.75f);
    h.StepSeconds(1.1f);
    CameraFocusManager::SetTemporaryFocus(Vector3(3, 0, 3), nullptr);
    DumpCamera(h.Rt(), j);
    EXPECT_EQ(j["camera"]["focus"], nullptr);  // a fixed point has no name
    EXPECT_EQ(j["camera"]["focusing"], true);
}

TEST(CameraDump, WithoutARigNothingIsLookedAtAndThereIsNoZoom) {
    engine::test::Harness h;
    nlohmann::json j;
    DumpCamera(h.Rt(), j);
    EXPECT_EQ(j["camera"]["focus"], nullptr);
    EXPECT_EQ(j["camera"]["focusing"], false);
    EXPECT_EQ(j["camera"]["zoom"], nullptr);
}

TEST(CameraFocus, WithoutAManagerTheArrivalComesAtOnce) {
    engine::test::Harness h;
    int calls = 0;
    CameraFocusManager::SetTemporaryFocus(Vector3(1, 2, 3), [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    engine::GameObject* g = h.Create("Thing");
    CameraFocusManager::SetTemporaryFocus(&g->transform(), [&] { ++calls; });
    EXPECT_EQ(calls, 2);
    CameraFocusManager::DisableTempFocus();
    CameraFocusManager::SetMainFocus(nullptr);
}

TEST(CameraFocus, ASecondManagerRemovesItself) {
    engine::test::Harness h;
    Rig first = MakeRig(h, {0, 0, 0}, true);
    Rig second = MakeRig(h, {0, 0, 0}, true);
    h.Step();
    EXPECT_EQ(CameraFocusManager::Instance.get(), first.focus);
    EXPECT_EQ(second.root->GetComponent<CameraFocusManager>(), nullptr);
    EXPECT_NE(second.root->GetComponent<CameraController>(), nullptr);
}

TEST(CameraFocus, AMenuOpenBeforeTheManagerStartsHoldsItsRequests) {
    engine::test::Harness h;
    auto* p = h.Create("Menu")->AddComponent<TestPanel>();
    p->Show();
    Rig rig = MakeRig(h, {0, 0, 0}, true);
    h.Step();
    EXPECT_FALSE(rig.focus->CanFocus());
    CameraFocusManager::SetTemporaryFocus(Vector3(5, 0, 0), nullptr);
    EXPECT_TRUE(rig.focus->HasSavedFocus());
    EXPECT_FALSE(rig.focus->IsFocusing());
}

// ---------------------------------------------------------------- companions

struct ViewCase {
    Vector3 pos;
    engine::Vector2 box;
    bool inView;
};

class FrustumCases : public ::testing::TestWithParam<ViewCase> {};

TEST_P(FrustumCases, TellsWhetherABoxTouchesTheVisibleGround) {
    engine::test::Harness h;
    Rig rig = MakeRig(h, {0, 0, 0}, false);
    auto* check = rig.root->AddComponent<CameraFrustumCheck>();
    check->offset = {0, 0, 2};
    check->size = {4, 6};
    rig.controller->SetPositionFunc([] { return Vector3(10, 0, 0); }, false);
    h.Step();
    const ViewCase& c = GetParam();
    EXPECT_EQ(CameraFrustumCheck::IsInView(c.pos, c.box), c.inView);
}

// The visible ground spans x 6..14 and z -4..8 around the look point (10, 0, 0).
INSTANTIATE_TEST_SUITE_P(
    Boxes, FrustumCases,
    ::testing::Values(ViewCase{{10, 50, 2}, {0, 0}, true},         // height does not matter
                      ViewCase{{14, 0, 8}, {0, 0}, true},          // on the corner
                      ViewCase{{15, 0, 2}, {2, 2}, true},          // 1 outside, a big box reaches in
                      ViewCase{{15, 0, 2}, {0.5f, 0.5f}, false},   // 1 outside, a small one does not
                      ViewCase{{10, 0, -5}, {0.5f, 0.5f}, false},  // below the near edge
                      ViewCase{{10, 0, -5}, {0.5f, 1.f}, true},
                      ViewCase{{16, 0, 10}, {2.f, 1.f}, false}));  // past both edges, x reaches, z not

TEST(CameraFrustum, NothingIsInViewWithoutARig) {
    engine::test::Harness h;
    EXPECT_FALSE(CameraFrustumCheck::IsInView(Vector3(0.f), {100, 100}));
}

// The chase rig eases by a share per 1/60 s, so it covers the same ground at any frame rate.
class ChaseRates : public ::testing::TestWithParam<int> {};

TEST_P(ChaseRates, EasesTheSameWayAtAnyFrameRate) {
    const int fps = GetParam();
    engine::test::Harness h;
    auto* chase = h.Create("Chase")->AddComponent<CameraManager>();
    chase->chaseLerpSpeed = 0.1f;
    engine::GameObject* target = h.Create("Target");
    target->transform().SetPosition({10, 0, 0});
    chase->FocusSet(&target->transform(), 100.f);
    h.Rt().RunFrames(fps / 2, 1.f / fps);  // half a second
    // 30 reference frames of 10 % each.
    const float expected = 10.f * (1.f - std::pow(0.9f, 30.f));
    EXPECT_NEAR(chase->transform().Position().x, expected, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, ChaseRates, ::testing::Values(30, 60, 144));

TEST(CameraManagerStack, DropsAboutHalfTheStackWhenATimerEnds) {
    engine::test::Harness h;
    auto* chase = h.Create("Chase")->AddComponent<CameraManager>();
    chase->chaseLerpSpeed = 1.f;
    std::vector<engine::GameObject*> t;
    for (int i = 0; i < 4; ++i) {
        t.push_back(h.Create("T"));
        t.back()->transform().SetPosition({static_cast<float>(i + 1), 0, 0});
    }
    chase->FocusSet(&t[0]->transform(), 1.f);
    chase->FocusSet(&t[1]->transform(), 5.f);
    chase->FocusSet(&t[2]->transform(), 5.f);
    chase->FocusSet(&t[3]->transform(), 5.f);
    h.Step();
    EXPECT_EQ(chase->transform().Position().x, 4.f);
    h.StepSeconds(1.f);  // four stacked: two go
    ASSERT_EQ(chase->targetList().size(), 2u);
    EXPECT_EQ(chase->transform().Position().x, 2.f);
    h.Rt().Destroy(t[1]);
    h.Step(2);
    EXPECT_EQ(chase->transform().Position().x, 1.f);  // a target that went away is passed over
    h.StepSeconds(4.f);  // three timers on two targets: one goes, then none is left to pop
    EXPECT_EQ(chase->targetList().size(), 1u);
}

TEST(CameraAdjusterTest, FacesTheCameraBaseTurnedByItsOffset) {
    engine::test::Harness h;
    RegisterGameTypes();
    engine::Resources::Add("camera/Camera_Base", std::make_unique<ScriptableTransform>());
    auto* base = engine::Resources::Find<ScriptableTransform>("Camera_Base");
    ASSERT_NE(base, nullptr);
    engine::GameObject* cam = h.Create("Camera");
    cam->transform().SetRotation(engine::math::FromEuler(Vector3(50.f, 30.f, 0.f)));
    base->SetTransform(&cam->transform());
    auto* once = h.Create("Sign")->AddComponent<CameraAdjuster>();
    once->yRotOffset = 180.f;
    auto* follow = h.Create("Label")->AddComponent<CameraAdjuster_Update>();
    follow->yRotOffset = 90.f;
    h.Step();
    auto same = [](engine::Quaternion a, engine::Quaternion b) {
        return std::abs(std::abs(engine::math::Dot(a, b)) - 1.f) < 1e-5f;
    };
    EXPECT_TRUE(same(once->transform().Rotation(), cam->transform().Rotation()));
    const engine::Quaternion r = cam->transform().Rotation();
    EXPECT_TRUE(same(follow->transform().Rotation(),
                     engine::math::AngleAxis(-90.f, engine::math::Rotate(r, engine::kUp)) * r));
    cam->transform().SetRotation(engine::math::FromEuler(Vector3(10.f, -40.f, 0.f)));
    h.Step();
    EXPECT_TRUE(
        same(follow->transform().Rotation(),
             engine::math::AngleAxis(-90.f, engine::math::Rotate(cam->transform().Rotation(), engine::kUp)) *
                 cam->transform().Rotation()));
    EXPECT_FALSE(same(once->transform().Rotation(), cam->transform().Rotation()));
}

TEST(CameraAdjusterTest, WithoutTheBaseItStaysUnturned) {
    engine::test::Harness h;
    auto* a = h.Create("Sign")->AddComponent<CameraAdjuster_Update>();
    h.Step(2);
    EXPECT_EQ(a->target, nullptr);
    EXPECT_TRUE(std::abs(a->transform().Rotation().w) > 0.9999f);
}

}  // namespace
}  // namespace game::test
