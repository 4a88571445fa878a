/*
 * Plays a state whose behaviour raises the weight of its animator layer from 0 to 1, and samples
 * that weight during the rise, just after it and well after it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/animator.h"
#include "engine/anim/clip.h"
#include "engine/anim/controller.h"
#include "game/core/utilities.h"
#include "tests/support/harness.h"

namespace game {
namespace {

TEST(WeightSet, ReachesItsTargetAfterItsDurationOfStateTimeThenHolds) {
    auto clip = std::make_unique<engine::AnimationClip>("aim", 2.f, true);
    engine::AnimatorController ctrl;
    ctrl.AddLayer("Base");
    engine::AnimatorLayer& upper = ctrl.AddLayer("Upper", 0.f);
    auto& ws = upper.AddState("Aim", clip.get()).AddBehaviour<WeightSet>("WeightSet");
    ws.targetWeight = 1.f;
    ws.duration = 0.5f;  // a quarter of the 2 s state
    engine::test::Harness h;
    auto* anim = h.Create("hunter")->AddComponent<engine::Animator>(&ctrl);
    h.StepSeconds(0.25f);
    // Half of the 0.5 s has passed, so the weight is near 0.5; the wide bounds leave room for
    // frame steps.
    float halfway = anim->GetLayerWeight(1);
    EXPECT_GT(halfway, 0.3f);
    EXPECT_LT(halfway, 0.7f);
    // The total is now 0.55 s, just past the duration.
    h.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), 1.f);
    h.StepSeconds(1.f);
    EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), 1.f);
}

}  // namespace
}  // namespace game
