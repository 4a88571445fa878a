// The bot's finger and its steering, driving a real player body through the
// joystick over a baked navigation mesh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/input/input.h"
#include "engine/math/quaternion_ops.h"
#include "engine/math/vector_ops.h"
#include "engine/nav/nav_system.h"
#include "game/autoplay/finger.h"
#include "game/autoplay/steering.h"
#include "game/player/player_controller.h"
#include "tests/game/player/player_fixture.h"

namespace game::test {
namespace {

using engine::Vector2;
using engine::Vector3;

TEST(SteeringScreenDirection, TheDragTurnedThroughTheCameraPointsAlongTheGround) {
    const Vector3 cameras[] = {{0, 0, 0}, {0, 45, 0}, {50, 135, 0}, {30, 180, 0}, {70, -60, 0}};
    const Vector3 ways[] = {{1, 0, 0}, {0, 0, -1}, {-3, 0, 2}, {0.2f, 0, 5}};
    for (const Vector3& euler : cameras) {
        engine::test::Harness h;
        engine::GameObject* cam = h.Create("Camera");
        cam->transform().SetRotation(engine::math::FromEuler(euler));
        for (const Vector3& w : ways) {
            const Vector2 s = Steering::ScreenDirection(w, &cam->transform());
            // What the motor does with a joystick reading.
            Vector3 v = engine::math::Rotate(cam->transform().Rotation(), Vector3(s.x, 0.f, s.y));
            v.y = 0.f;
            const Vector3 got = engine::math::Normalize(v), want = engine::math::Normalize(w);
            EXPECT_NEAR(got.x, want.x, 1e-4f)
                << "camera " << euler.x << "," << euler.y << " way " << w.x << "," << w.z;
            EXPECT_NEAR(got.z, want.z, 1e-4f)
                << "camera " << euler.x << "," << euler.y << " way " << w.x << "," << w.z;
        }
    }
}

class SteeringTest : public PlayerWorldTest {
protected:
    static constexpr float kDragMax = 0.12f;

    void SetUp() override {
        Floor("Ground", -10, 10, -10, 10);
        engine::GameObject* im = h.Create("InputManager");
        im->SetActive(false);
        joystick = im->AddComponent<InputManager>();
        joystick->_dragMin = 0.02f;
        joystick->_dragMax = kDragMax;
        joystick->_distanceSensitive = true;
        im->SetActive(true);
        auto* start = MakeAsset<ScriptableEvent>("events/PlayerStart");
        auto* provider = MakeAsset<InputProvider>("player/InputProvider");
        auto* camera = MakeAsset<ScriptableTransform>("values/Camera");
        // A tilted, turned view: screen up is not world +z.
        engine::GameObject* cam = h.Create("Camera");
        cam->transform().SetRotation(engine::math::FromEuler({50.f, 135.f, 0.f}));
        camera->SetTransform(&cam->transform());
        view = &cam->transform();
        MakePlayer({-6, 0.05f, 0}, [&](CharacterMotor& m) {
            m.camera_transform = camera;
            auto* c = player->AddComponent<PlayerController>();
            c->GameStart = start;
            c->inputProvider = provider;
        });
        Steps(30);
        start->Invoke();
        finger = std::make_unique<Finger>(engine::Input::Current(), joystick->MaxDragRadius());
        steering = std::make_unique<Steering>(*finger);
    }

    // The floor with these boxes (centre, half extents) carved out of the mesh
    // and, if `solid`, standing in the physics world too.
    void Bake(std::initializer_list<std::pair<Vector3, Vector3>> carved, bool solid = true) {
        engine::NavGeometry g;
        g.AddWalkableQuad({-10, 0, -10}, {10, 0, 10});
        for (const auto& [c, e] : carved) {
            g.AddObstacleBox(c, e);
            if (solid) Box(c, e);
        }
        engine::NavBakeSettings s;
        s.agentRadius = 0.5f;
        ASSERT_TRUE(engine::NavSystem::Get().Bake(g, s));
    }
    void Box(Vector3 centre, Vector3 half) {
        engine::GameObject* g = h.Create("Block");
        g->transform().SetPosition(centre);
        g->AddComponent<engine::BoxCollider>(half * 2.f);
    }

    // Steers once a frame until the walk ends or time runs out.
    Steering::State Walk(Vector3 to, float seconds, float tolerance = 0.3f) {
        steering->WalkTo(to, tolerance);
        for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) {
            const Steering::State s = steering->Update(Pos(), view, 0.02f);
            if (s != Steering::State::Walking) return s;
            h.Rt().Frame(0.02f);
            widest = std::max(widest, std::abs(Pos().z));
        }
        return steering->Status();
    }
    float widest = 0.f;  // the farthest the walk strayed off the x axis
    float FlatDistance(Vector3 a, Vector3 b) const { return std::hypot(a.x - b.x, a.z - b.z); }

    InputManager* joystick = nullptr;
    engine::Transform* view = nullptr;
    std::unique_ptr<Finger> finger;
    std::unique_ptr<Steering> steering;
};

TEST_F(SteeringTest, TheFingerWorksTheJoystickLikeATouch) {
    finger->Press({200, 300});
    Steps(1);
    EXPECT_TRUE(joystick->IsTouching());
    finger->Drag({0, 2}, 0.5f);
    Steps(1);
    const Vector3 d = joystick->HandlePos() - joystick->CenterPos();
    EXPECT_NEAR(d.x, 0.f, 1e-3f);
    EXPECT_NEAR(d.y, 0.5f * joystick->MaxDragRadius(), 1e-3f);
    // Garbage directions rest the finger on the centre, never off screen.
    finger->Drag({std::numeric_limits<float>::quiet_NaN(), 1}, 1.f);
    EXPECT_EQ(finger->Position(), finger->PressPoint());
    finger->Drag({1, 0}, 7.f);  // clamped to the full reach
    EXPECT_NEAR(finger->Position().x - finger->PressPoint().x, joystick->MaxDragRadius(), 1e-3f);
    finger->Lift();
    Steps(2);
    EXPECT_FALSE(joystick->IsTouching());
    EXPECT_FALSE(engine::Input::GetPointer());
}

TEST_F(SteeringTest, WalksAroundAWallAndLiftsOnArrival) {
    Bake({{{0, 1, 0}, {0.3f, 1, 4}}});
    const Vector3 target{5, 0, 0};
    ASSERT_EQ(Walk(target, 8.f), Steering::State::Arrived);
    EXPECT_LT(FlatDistance(Pos(), target), 0.3f + 0.1f);
    EXPECT_FALSE(finger->Down());
    EXPECT_EQ(steering->Unsticks(), 0);
    EXPECT_GT(widest, 4.f);  // round the end of the wall, not through it
    // It came to rest where it was let go.
    const Vector3 p = Pos();
    Steps(20);
    EXPECT_LT(FlatDistance(Pos(), p), 0.15f);
}

TEST_F(SteeringTest, StopsInsideASmallZoneAndLetsGoThere) {
    Bake({});
    const Vector3 zone{4, 0, 5};  // a 0.5 m square
    ASSERT_EQ(Walk(zone, 6.f, 0.2f), Steering::State::Arrived);
    Steps(20);
    EXPECT_LT(std::abs(Pos().x - zone.x), 0.25f);
    EXPECT_LT(std::abs(Pos().z - zone.z), 0.25f);
    EXPECT_FALSE(engine::Input::GetPointer());
}

TEST_F(SteeringTest, WorksLooseFromABlockTheMeshDoesNotKnow) {
    Bake({});
    Box({0, 1, 0}, {0.3f, 1, 0.6f});  // right on the straight line
    ASSERT_EQ(Walk({5, 0, 0}, 10.f), Steering::State::Arrived);
    EXPECT_GE(steering->Unsticks(), 1);
    EXPECT_GT(steering->Stuck(), 0.f);
    EXPECT_FALSE(finger->Down());
}

TEST_F(SteeringTest, GivesUpOnATargetOffTheMeshWithTheFingerUp) {
    Bake({{{3, 1, 0}, {0.3f, 1, 12}}});  // walls the far side off completely
    EXPECT_EQ(Walk({6, 0, 0}, 8.f), Steering::State::Unreachable);
    EXPECT_FALSE(finger->Down());
    EXPECT_LT(Pos().x, 3.f);
}

TEST_F(SteeringTest, GivesUpWhenHeldShortOfATargetInsideABlock) {
    Bake({{{0, 1, 0}, {0.5f, 1, 0.5f}}}, false);
    Box({0, 1, 0}, {1.f, 1, 1.f});  // wider than the mesh knows
    EXPECT_EQ(Walk({0, 0, 0}, 8.f), Steering::State::Unreachable);
    EXPECT_FALSE(finger->Down());
    EXPECT_GT(FlatDistance(Pos(), {0, 0, 0}), 1.2f);  // held outside the block
}

}  // namespace
}  // namespace game::test
