// A sign riding above a character: it keeps its offset, eases after the
// character and never turns with it.
#include <gtest/gtest.h>

#include "engine/math/quaternion_ops.h"
#include "game/presentation/components/smooth_parenting.h"
#include "tests/support/harness.h"

namespace game {
namespace {

TEST(SmoothParenting, FollowsAtItsOffsetWithoutTurning) {
    engine::test::Harness h;
    engine::GameObject* rider = h.Create("Rider");
    engine::GameObject* sign = h.Create("Sign");
    sign->SetActive(false);
    sign->transform().SetPosition({0.f, 2.f, 0.f});
    auto* follow = sign->AddComponent<SmoothParenting>();
    follow->parent = engine::Ref<engine::Transform>(&rider->transform());
    follow->smoothness = 20.f;
    sign->SetActive(true);

    rider->transform().SetPosition({3.f, 0.f, -4.f});
    rider->transform().SetRotation(engine::math::FromEuler({0.f, 90.f, 0.f}));
    h.Step(1);
    const engine::Vector3 first = sign->transform().Position();
    EXPECT_GT(first.x, 0.f);
    EXPECT_LT(first.x, 3.f) << "eases rather than jumps";
    h.StepSeconds(2.f);
    const engine::Vector3 p = sign->transform().Position();
    EXPECT_NEAR(p.x, 3.f, 1e-3f);
    EXPECT_NEAR(p.y, 2.f, 1e-3f);
    EXPECT_NEAR(p.z, -4.f, 1e-3f);
    const engine::Vector3 euler = engine::math::ToEuler(sign->transform().Rotation());
    EXPECT_NEAR(euler.y, 0.f, 1e-3f) << "the sign keeps facing where it faced";
}

}  // namespace
}  // namespace game
