// The upper-body aim: signed angle from the character's left to the target.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/controller.h"
#include "game/player/look_system.h"
#include "tests/game/core/game_fixture.h"

namespace game::test {
namespace {

using engine::Vector3;

// Stands in for the model's animation callback, found by its type name.
class PlayerAnimCallback : public engine::Component {
public:
    std::vector<bool> swaps;
    void Swap(bool mirrored) { swaps.push_back(mirrored); }
    // Registers Swap under its name, which lets it be called without knowing this type.
    static void Operations(engine::OperationTable& ops) { ops.Add("Swap", &PlayerAnimCallback::Swap); }
};

// Places a target around a model that faces +z and follows the angle from its goal through the
// easing to the animator. Each frame moves the current angle by lerpSpeed / 60 = 0.1 of the
// remaining gap. The components are added while the model is inactive, so they become active
// together with their settings in place.
class LookTest : public GameTest {
protected:
    void SetUp() override {
        auto* c = MakeAsset<engine::AnimatorController>("anim/TestLook");
        c->AddParameter("Angle", engine::AnimatorParameterType::Float);
        c->AddParameter("Mirrored", engine::AnimatorParameterType::Float);
        c->AddLayer("Base").AddState("Idle");
        model = h.Create("Model");
        model->SetActive(false);
        animator = model->AddComponent<engine::Animator>(c);
        callback = model->AddComponent<PlayerAnimCallback>();
        look = model->AddComponent<CharacterLookSystem>();
        look->lerpSpeed = 6.f;
        model->SetActive(true);
        target = h.Create("Target");
        h.Step();
    }
    // The model faces +z, so its left is -x.
    void Aim(Vector3 at) {
        // Position first, since setting the look direction takes a step at once with the target's
        // position.
        target->transform().SetPosition(at);
        look->SetLookDirection(&target->transform());
    }

    engine::GameObject* model = nullptr;
    engine::GameObject* target = nullptr;
    engine::Animator* animator = nullptr;
    PlayerAnimCallback* callback = nullptr;
    CharacterLookSystem* look = nullptr;
};

struct AimCase {
    const char* name;
    Vector3 at;
    float desired;
    bool mirrored;
};

class LookAim : public LookTest, public ::testing::WithParamInterface<AimCase> {};

TEST_P(LookAim, DesiredAngleIsTheSineAndTheFarSideMirrors) {
    const AimCase& c = GetParam();
    Aim(c.at);
    // The goal is the sine of the angle, forward over flat distance, with height ignored: (-1, 3,
    // 5) gives 5 / sqrt(26) = 0.98058.
    EXPECT_NEAR(look->DesiredAngle(), c.desired, 1e-5f);
    EXPECT_EQ(look->Mirrored(), c.mirrored);
    // Three seconds are 180 frames, and 0.9^180 leaves next to nothing of the gap.
    h.StepSeconds(3.f);
    EXPECT_NEAR(look->CurrentAngle(), c.desired, 1e-3f);
    // Only the animator gets the sign flip for the mirrored side; CurrentAngle stays as it is.
    EXPECT_NEAR(animator->GetFloat("Angle"), c.desired * (c.mirrored ? -1.f : 1.f), 1e-3f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Mirrored"), c.mirrored ? -1.f : 1.f);
    // Swap is called on a change of side only, and the model starts unmirrored, so left-hand
    // targets cause no call.
    EXPECT_EQ(callback->swaps, c.mirrored ? std::vector<bool>{true} : std::vector<bool>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, LookAim,
                         ::testing::Values(AimCase{"Left", {-5, 0, 0}, 0.f, false},
                                           AimCase{"AheadLeft", {-1, 3, 5}, 0.98058068f, false},
                                           AimCase{"BehindLeft", {-1, 0, -5}, -0.98058068f, false},
                                           AimCase{"AheadRight", {5, 0, 5}, 0.70710678f, true},
                                           AimCase{"Right", {5, 0, 0}, 0.f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LookTest, TheAngleEasesTowardsItsGoalAndLettingGoReturnsToTheLeft) {
    Aim({-5, 0, 5});
    const float goal = std::sqrt(0.5f);
    // Setting a live target runs a step at once: a tenth of the way at rate 6 and 1/60 s.
    EXPECT_NEAR(look->CurrentAngle(), 0.1f * goal, 1e-5f);
    h.Step();
    // Second frame: 0.1 done plus a tenth of the remaining 0.9 is 0.19 of the goal.
    EXPECT_NEAR(look->CurrentAngle(), (0.1f + 0.9f * 0.1f) * goal, 1e-5f);

    Aim({5, 0, 0});
    ASSERT_TRUE(look->Mirrored());
    look->SetLookDirection(nullptr);
    h.Step();
    EXPECT_FALSE(look->Mirrored());
    EXPECT_EQ(callback->swaps, (std::vector<bool>{true, false}));
    EXPECT_FLOAT_EQ(look->DesiredAngle(), 0.f);
}

}  // namespace
}  // namespace game::test
