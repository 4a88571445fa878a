/*
 * Plays particle effects through a template whose pool hands out copies. One test steps past the
 * set duration to tell effects that return by themselves from those that stay in use; the other
 * changes the scene and expects the template to build a new pool there. The template sits in the
 * template scene, so it survives both loads.
 */
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "game/core/particle_pool.h"
#include "tests/game/core/game_fixture.h"

namespace game {
namespace {

class ParticlePools : public test::GameTest {
protected:
    ParticlePools() {
        engine::GameObject* t = h.Rt().CreateObjectIn(h.Rt().TemplateScene(), "Puff");
        auto* ps = t->AddComponent<engine::ParticleSystem>();
        templ = t->AddComponent<ParticlePool>();
        templ->Particle = engine::Ref<engine::ParticleSystem>(ps);
        templ->ParticleDuration = 0.5f;
    }
    ParticlePool* templ;
};

TEST_F(ParticlePools, AutoPlayReturnsAfterItsDurationAndManualPlayStaysInUse) {
    ParticlePool* a = templ->Play({1, 2, 3}, 2.f, false);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->Particle->IsPlaying());
    EXPECT_EQ(a->transform().Position(), engine::Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(a->transform().LocalScale().x, 2.f);
    ParticlePool* b = templ->Play({0, 0, 0}, -1.f, true);  // the first is in use: the pool grows
    EXPECT_NE(a, b);
    // 0.6 seconds exceeds the duration of 0.5, so b has returned. a was played with false and is
    // still running.
    h.StepSeconds(0.6f);
    EXPECT_FALSE(b->Particle->IsPlaying());
    EXPECT_TRUE(a->Particle->IsPlaying());
    EXPECT_EQ(templ->Play({0, 0, 0}, 1.f, false), b);  // b came back, still where it was
}

TEST_F(ParticlePools, CachedPoolIsRebuiltAfterASceneChange) {
    h.Rt().SetBuildScenes({"", "A", "B"});
    h.Rt().RegisterSceneBuilder("A", [](engine::Scene&) {});
    h.Rt().RegisterSceneBuilder("B", [](engine::Scene&) {});
    h.Rt().LoadSceneNow(1);
    ASSERT_NE(templ->Play({0, 0, 0}, 1.f, true), nullptr);
    h.Rt().LoadSceneNow(2);
    ParticlePool* again = templ->Play({0, 0, 0}, 1.f, true);
    ASSERT_NE(again, nullptr);
    // The scene's name shows that this copy was made in B and is not a leftover from A.
    EXPECT_EQ(again->gameObject()->GetScene()->Name(), "B");
}

}  // namespace
}  // namespace game
