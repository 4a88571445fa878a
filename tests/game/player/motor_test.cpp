// The character motor on real colliders and bodies.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/quaternion_ops.h"
#include "engine/math/rotation.h"
#include "engine/math/vector_ops.h"
#include "tests/game/player/player_fixture.h"

namespace game::test {
namespace {

using engine::Vector3;

class MotorTest : public PlayerWorldTest {};

TEST_F(MotorTest, WalksOnFlatGroundAtTheStateSpeedAndFacesTheWay) {
    Floor("Ground", -20, 20, -20, 20);
    MakePlayer({0, 0.05f, 0});
    Settle();
    ASSERT_EQ(motor->CurrentState(), FootingState::Ground);
    // The probe's normal comes from a convex cast: exact only to rounding.
    EXPECT_LT(glm::distance(motor->groundNormal(), engine::kUp), 1e-5f);
    const Vector3 start = Pos();
    Walk({1, 0, 0}, 50);  // one second
    EXPECT_NEAR(Pos().x - start.x, kSpeed, 0.25f);
    EXPECT_NEAR(Pos().z, start.z, 0.01f);
    EXPECT_NEAR(Pos().y, 0.f, 0.05f);
    EXPECT_NEAR(model->transform().Forward().x, 1.f, 0.02f);
}

TEST_F(MotorTest, InputIsIgnoredUntilAllowedAndAfterBeingBarred) {
    Floor("Ground", -20, 20, -20, 20);
    MakePlayer({0, 0.05f, 0});
    Steps(30);
    int moves = 0;
    motor->onMove().Subscribe([&](bool) { ++moves; });
    // Started() lets it simulate; input stays closed until the game starts.
    motor->OnTouch(true);
    Walk({1, 0, 0}, 25);
    EXPECT_EQ(moves, 0);
    EXPECT_NEAR(Pos().x, 0.f, 0.01f);
    EXPECT_EQ(motor->Speed(), 0.f);

    motor->SetCanMove(true, true);
    motor->OnTouch(true);
    Walk({1, 0, 0}, 25);
    EXPECT_EQ(moves, 1);
    EXPECT_GT(Pos().x, 1.f);
}

TEST_F(MotorTest, DraggingStraightAtACliffStopsAtTheEdge) {
    Floor("Ground", -5, 5, -5, 5);
    MakePlayer({2, 0.05f, 0});
    Settle();
    Walk({1, 0, 0}, 150);  // would be 12 units
    // The probe half a unit ahead finds no floor past x = 5; the widest
    // candidate (50 degrees) still reaches 0.5 x cos 50 = 0.32 forward, so
    // it creeps that far and then rests.
    EXPECT_GT(Pos().x, 4.45f);
    EXPECT_LT(Pos().x, 4.75f);
    EXPECT_NEAR(body->Velocity().z, 0.f, 0.05f);
    EXPECT_NEAR(Pos().y, 0.f, 0.05f);
    EXPECT_EQ(motor->CurrentState(), FootingState::Ground);
    EXPECT_NEAR(body->Velocity().x, 0.f, 0.05f);
}

TEST_F(MotorTest, ATriggerZoneOverTheEdgeIsNotFloor) {
    Floor("Ground", -5, 5, -5, 5);
    // A zone reaching past the edge and down below the floor.
    engine::GameObject* zone = h.Create("Zone");
    zone->transform().SetPosition({5, -1, 0});
    zone->AddComponent<engine::BoxCollider>(Vector3(4, 3, 4))->isTrigger = true;
    MakePlayer({2, 0.05f, 0});
    Settle();
    Walk({1, 0, 0}, 150);
    EXPECT_LT(Pos().x, 4.75f);
    EXPECT_EQ(motor->CurrentState(), FootingState::Ground);
}

TEST_F(MotorTest, DraggingDiagonallyIntoAnEdgeSlidesAlongItAtCosOfTheFoundAngle) {
    Floor("Ground", -5, 5, -30, 30);
    MakePlayer({3.5f, 0.05f, -20});
    Settle();
    // 30 degrees off the edge line (the edge runs along z at x = 5).
    const Vector3 dir(std::sin(30.f * engine::math::kDeg2Rad), 0, std::cos(30.f * engine::math::kDeg2Rad));
    Walk(dir, 100);
    ASSERT_LT(Pos().x, 5.f);
    const float z0 = Pos().z;
    const float x0 = Pos().x;
    Walk(dir, 50);
    // Along the edge at cos(30) of the speed, no closer to the drop.
    EXPECT_NEAR(Pos().z - z0, kSpeed * std::cos(30.f * engine::math::kDeg2Rad), 0.2f);
    EXPECT_NEAR(Pos().x, x0, 0.02f);
    EXPECT_EQ(motor->CurrentState(), FootingState::Ground);
}

TEST_F(MotorTest, WithoutASearchRangeTheEdgeGuardNeverMoves) {
    Floor("Ground", -5, 5, -5, 5);
    MakePlayer({0, 0.05f, 0}, [](CharacterMotor& m) { m.stayOnGroundMaxAngle = 0.f; });
    Settle();
    Walk({1, 0, 0}, 25);
    EXPECT_NEAR(Pos().x, 0.f, 0.01f);
}

TEST_F(MotorTest, AZeroSearchStepTriesStraightAheadOnlyAndStopsAtTheEdge) {
    Floor("Ground", -5, 5, -5, 5);
    MakePlayer({3, 0.05f, 0}, [](CharacterMotor& m) { m.stayOnGroundStep = 0.f; });
    Settle();
    Walk({1, 0, 0}, 100);  // would never end the search if it stepped by zero
    EXPECT_NEAR(Pos().x, 4.5f, 0.1f);
    EXPECT_NEAR(Pos().z, 0.f, 0.01f);
}

TEST_F(MotorTest, ReleaseStopsAtOnceWhileTheWalkBlendEasesDown) {
    Floor("Ground", -20, 20, -20, 20);
    MakePlayer({0, 0.05f, 0});
    Settle();
    motor->OnTouch(true);
    Walk({0, 0, -1}, 50);
    ASSERT_FLOAT_EQ(motor->CurrentAnimSpeed(), 1.f);
    const Vector3 facing = model->transform().Forward();

    motor->OnTouch(false);
    EXPECT_EQ(motor->Speed(), 0.f);
    EXPECT_EQ(motor->RawMovementDir(), Vector3(0.f));
    Steps(1);
    const Vector3 stopped = Pos();
    Steps(10);
    EXPECT_NEAR(engine::math::Distance(Pos(), stopped), 0.f, 0.01f);
    // 2.5 per second: eleven steps of 0.02 s take 0.55 off.
    EXPECT_NEAR(motor->CurrentAnimSpeed(), 1.f - 11 * 0.05f, 1e-4f);
    EXPECT_NEAR(engine::math::Distance(model->transform().Forward(), facing), 0.f, 1e-4f);
    Steps(20);
    EXPECT_EQ(motor->CurrentAnimSpeed(), 0.f);
}

TEST_F(MotorTest, FallingBelowTheLimitPutsItBackAboveNearerTheOrigin) {
    MakePlayer({20, -8, 6});
    motor->SetCanMove(true, true);
    Vector3 before = Pos();
    bool respawned = false;
    for (int i = 0; i < 100 && !respawned; ++i) {
        before = Pos();
        Steps(1);
        respawned = Pos().y > 0.f;
    }
    ASSERT_TRUE(respawned);
    ASSERT_LT(before.y, -10.f);
    const Vector3 n = engine::math::Normalize(before);
    // Placed, then one physics step of gravity from rest.
    EXPECT_NEAR(Pos().x, before.x - n.x * 8, 1e-3f);
    EXPECT_NEAR(Pos().z, before.z - n.z * 8, 1e-3f);
    EXPECT_NEAR(Pos().y, 8.f, 0.01f);
    EXPECT_LT(std::abs(body->Velocity().y), 0.25f);
    EXPECT_EQ(motor->CurrentState(), FootingState::Air);
}

TEST_F(MotorTest, ACameraTurnsTheJoystickIntoItsOwnFrame) {
    Floor("Ground", -20, 20, -20, 20);
    auto* cam = MakeAsset<ScriptableTransform>("values/Camera");
    engine::GameObject* camObject = h.Create("Camera");
    camObject->transform().SetRotation(engine::math::AngleAxis(90.f, engine::kUp));
    cam->SetTransform(&camObject->transform());
    MakePlayer({0, 0.05f, 0}, [&](CharacterMotor& m) { m.camera_transform = cam; });
    Settle();
    motor->Move({0, 0, 1}, 0.5f);
    const Vector3 turned = engine::math::Rotate(camObject->transform().Rotation(), {0, 0, 1});
    EXPECT_NEAR(motor->MoveDirection().x, turned.x, 1e-5f);
    EXPECT_NEAR(motor->MoveDirection().z, turned.z, 1e-5f);
    EXPECT_NEAR(motor->RawMovementDir().x, turned.x * 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(motor->Speed(), kSpeed * 0.5f);
    EXPECT_FLOAT_EQ(motor->TargetAnimSpeed(), 0.5f);
}

TEST_F(MotorTest, ALockTargetTurnsTheModelWhileTheBodyWalksTheJoystickWay) {
    Floor("Ground", -20, 20, -20, 20);
    MakePlayer({0, 0.05f, 0});
    Settle();
    engine::GameObject* target = h.Create("Target");
    target->transform().SetPosition({-10, 0, 0});
    motor->SetLockTarget(&target->transform());
    Walk({0, 0, 1}, 50);
    EXPECT_GT(Pos().z, 3.f);
    const Vector3 toTarget = engine::math::Normalize(Vector3(-10 - Pos().x, 0, -Pos().z));
    EXPECT_NEAR(engine::math::Distance(model->transform().Forward(), toTarget), 0.f, 0.05f);
    motor->SetLockTarget(nullptr);
    Walk({0, 0, 1}, 50);
    EXPECT_NEAR(model->transform().Forward().z, 1.f, 0.05f);
}

}  // namespace
}  // namespace game::test
