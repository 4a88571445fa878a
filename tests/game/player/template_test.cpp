// The authored player (content/templates/Player) walking and swimming in a
// small world built like World_1: ground and water on layer 6.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/content/resources.h"
#include "engine/input/input.h"
#include "engine/math/quaternion_ops.h"
#include "game/player/player_controller.h"
#include "game/player/register_player.h"
#include "game/register.h"
#include "tests/game/player/player_fixture.h"

namespace game::test {
namespace {

using engine::PointerAction;
using engine::Vector3;

class PlayerTemplateTest : public PlayerWorldTest {
protected:
    PlayerTemplateTest() {
        RegisterGameTypes();
        engine::Resources::Store().SetRoot(CARRYALL_CONTENT_DIR);
    }
    void SetUp() override {
        Floor("Ground", -12, 12, -10, 30)->gameObject()->SetLayer(6);
        engine::BoxCollider* water = Floor("Water", 3.5f, 10.5f, 7.5f, 16.5f, 0.05f);
        water->gameObject()->SetLayer(6);
        engine::GameObject* t = engine::Resources::Template("templates/Player");
        ASSERT_NE(t, nullptr);
        player = h.Rt().Instantiate(*t);
        player->transform().SetPosition({0, 0.05f, 10});
        motor = player->GetComponent<CharacterMotor>();
        body = player->GetComponent<engine::Rigidbody>();
        animator = player->GetComponentInChildren<engine::Animator>();
        ASSERT_TRUE(motor && body && animator);
        Steps(30);
    }
    static engine::Transform* Find(engine::Transform& root, std::string_view name) {
        if (root.Name() == name) return &root;
        for (engine::Transform* c : root.Children())
            if (engine::Transform* t = Find(*c, name)) return t;
        return nullptr;
    }
    engine::Transform* Part(const char* name) { return Find(player->transform(), name); }
    // Holds a full drag along screen direction (dx, dy) for `steps` steps,
    // sampling a part's local pitch every step.
    std::pair<float, float> Drag(float dx, float dy, int steps, const char* part) {
        auto& in = engine::Input::Current();
        in.InjectPointer(PointerAction::Down, 270, 480);
        Steps(1);
        in.InjectPointer(PointerAction::Move, 270 + dx, 480 + dy);
        float lo = 1e9f, hi = -1e9f;
        engine::Transform* p = Part(part);
        for (int i = 0; i < steps; ++i) {
            Steps(1);
            // The swing of the limb's own down axis, forward positive.
            const Vector3 d = engine::math::Rotate(p->LocalRotation(), Vector3(0, -1, 0));
            const float pitch = std::atan2(d.z, -d.y) * engine::math::kRad2Deg;
            lo = std::min(lo, pitch);
            hi = std::max(hi, pitch);
        }
        return {lo, hi};
    }
    void Release() {
        engine::Input::Current().InjectPointer(PointerAction::Up, 270, 480);
        Steps(1);
    }
    bool InState(const char* name) { return animator->GetCurrentStateInfo(0).IsName(name); }

    engine::Animator* animator = nullptr;
};

TEST_F(PlayerTemplateTest, ItIsTheSharedPlayerAndTheContainerAndStandsOnTheGround) {
    EXPECT_TRUE(player->CompareTag("Container"));
    auto* shared = engine::Resources::Load<ScriptableTransform>("player/PlayerTransform");
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->transform(), &player->transform());
    EXPECT_EQ(motor->CurrentState(), FootingState::Ground);
    EXPECT_NEAR(player->transform().Position().y, 0.f, 0.05f);
}

TEST_F(PlayerTemplateTest, WalkingSwingsTheLegsAndSwimmingPaddlesTheArms) {
    ASSERT_TRUE(InState("Idle"));
    // Up the screen is +z in the world: the water patch is ahead and to the right.
    auto [legLo, legHi] = Drag(0, 200, 25, "LegL");
    EXPECT_GT(player->transform().Position().z, 11.5f);
    EXPECT_TRUE(InState("Walk"));
    EXPECT_GT(legHi - legLo, 40.f);
    Release();

    Drag(200, 0, 80, "ArmL");
    EXPECT_EQ(motor->CurrentState(), FootingState::Water);
    EXPECT_TRUE(InState("Swim"));
    auto [paddleLo, paddleHi] = Drag(0, -200, 60, "ArmL");
    EXPECT_EQ(motor->CurrentState(), FootingState::Water);
    EXPECT_GT(paddleHi - paddleLo, 120.f);
    Release();

    Steps(60);  // standing still in the water: still swimming, no walk
    EXPECT_TRUE(InState("Swim"));
}

}  // namespace
}  // namespace game::test
