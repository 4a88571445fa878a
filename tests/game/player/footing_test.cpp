// What the motor stands on: the tag under it picks the footing state with
// its speed, body settings, animator index and effects.
#include <gtest/gtest.h>

#include "engine/anim/controller.h"
#include "engine/core/runtime.h"
#include "engine/render/lines.h"
#include "engine/render/particles.h"
#include "game/core/particle_pool.h"
#include "tests/game/player/player_fixture.h"

namespace game::test {
namespace {

using engine::Vector3;

// Walks a player across floors with different tags and checks what the motor does when the tag
// underfoot changes. MakePlayer's callback fills in the footing records, Settle lets the player
// come to rest on the first floor, and Walk carries it over a border. The results are read from
// the motor, the body, the animator and the effects. A burst belongs to the change of footing, so
// it is counted once per change and not per step.
class FootingTest : public PlayerWorldTest {
protected:
    // Ground for x < 0, water beyond.
    void Shore() {
        // Both slabs meet at x = 0, so the sign of x tells which floor is underfoot.
        Floor("Ground", -20, 0, -10, 10);
        Floor("Water", 0, 20, -10, 10);
    }
    // The burst template lives in the template scene, as authored templates do.
    ParticlePool* BurstTemplate() {
        engine::GameObject* g = h.Rt().CreateObjectIn(h.Rt().TemplateScene(), "Splash");
        auto* ps = g->AddComponent<engine::ParticleSystem>();
        ps->looping = false;
        ps->playOnAwake = false;
        auto* pool = g->AddComponent<ParticlePool>();
        pool->Particle = engine::Ref<engine::ParticleSystem>(ps);
        pool->ParticleDuration = 0.5f;
        // Differs from the default scale of one, so a copy that lost the template's scale would
        // show.
        g->transform().SetLocalScale(Vector3(2.f));
        return pool;
    }
    // Burst copies handed out so far (the template scene is not searched).
    std::vector<ParticlePool*> Bursts() { return h.Rt().FindObjectsOfType<ParticlePool>(true); }

    engine::AnimatorController* Controller() {
        auto* c = MakeAsset<engine::AnimatorController>("anim/TestPlayer");
        c->AddParameter("Speed", engine::AnimatorParameterType::Float);
        c->AddParameter("FootingState", engine::AnimatorParameterType::Int);
        c->AddLayer("Base").AddState("Idle");
        return c;
    }
};

TEST_F(FootingTest, WadingIntoWaterSwitchesStateSpeedAndEffectsOnce) {
    Shore();
    auto* swap = MakeAsset<Scriptable_FootingState>("values/Footing");
    std::vector<FootingState> swaps;
    swap->ValueChangeEvent.Subscribe([&](FootingState s) { swaps.push_back(s); });
    ParticlePool* burst = BurstTemplate();
    engine::ParticleSystem* wake = nullptr;
    engine::TrailRenderer* trail = nullptr;
    engine::Animator* animator = nullptr;
    MakePlayer({-3, 0.05f, 0}, [&](CharacterMotor& m) {
        animator = model->AddComponent<engine::Animator>(Controller());
        engine::GameObject* fx = h.Create("Wake", &player->transform());
        wake = fx->AddComponent<engine::ParticleSystem>();
        wake->playOnAwake = false;
        trail = fx->AddComponent<engine::TrailRenderer>();
        trail->emitting = false;
        // Index 1 is the water record, matching the FootingState value 1 the animator receives.
        FootStateData& water = m.footdatas[1];
        water.ActivePS = engine::Ref<engine::ParticleSystem>(wake);
        water.trail = engine::Ref<engine::TrailRenderer>(trail);
        water.ChangePS = engine::Ref<ParticlePool>(burst);
        water.DesiredHeight = 0.25f;
        water.IsKinematic = false;
        // Hooked up before the first footing is found, which is why the list starts with Ground.
        m.stateSwapEvent = swap;
    });
    Settle();
    ASSERT_EQ(motor->CurrentState(), FootingState::Ground);
    EXPECT_EQ(swaps, (std::vector<FootingState>{FootingState::Ground}));
    EXPECT_TRUE(Bursts().empty());  // ground has no effects

    Walk({1, 0, 0}, 60);
    ASSERT_EQ(motor->CurrentState(), FootingState::Water);
    EXPECT_FLOAT_EQ(motor->heighOffset(), 0.25f);
    EXPECT_EQ(animator->GetInt("FootingState"), 1);
    EXPECT_TRUE(wake->IsPlaying());
    EXPECT_TRUE(trail->emitting);
    ASSERT_EQ(Bursts().size(), 1u);
    EXPECT_EQ(Bursts()[0]->transform().LocalScale(), Vector3(2.f));    // the template's own scale
    EXPECT_LT(std::abs(Bursts()[0]->transform().Position().x), 0.6f);  // where it stepped in

    // Half speed in the water: the next drags use the water factor.
    const float x0 = Pos().x;
    // Fifty steps of 0.02 seconds make one second, so the distance walked equals the speed, here
    // half of kSpeed.
    Walk({1, 0, 0}, 50);
    EXPECT_NEAR(Pos().x - x0, kSpeed * 0.5f, 0.15f);
    EXPECT_EQ(Bursts().size(), 1u);  // once, not every step
    EXPECT_EQ(swaps, (std::vector<FootingState>{FootingState::Ground, FootingState::Water}));

    Walk({-1, 0, 0}, 150);
    ASSERT_EQ(motor->CurrentState(), FootingState::Ground);
    EXPECT_FALSE(wake->IsEmitting());
    EXPECT_FALSE(trail->emitting);
    EXPECT_EQ(animator->GetInt("FootingState"), 0);
    // The ground record was given no ChangePS, so stepping out adds no second burst.
    EXPECT_EQ(Bursts().size(), 1u);
}

TEST_F(FootingTest, AFloorNoRecordNamesCountsAsAirAndGravityPulls) {
    Floor("Rock", -10, 10, -10, 10);
    Floor("Ground", -10, 10, -10, 10, -5.f);
    MakePlayer({0, 0.05f, 0});
    Settle();
    EXPECT_EQ(motor->CurrentState(), FootingState::Air);
    // With no recorded footing the normal reads exactly up, with none of the rounding a probed one
    // carries.
    EXPECT_EQ(motor->groundNormal(), engine::kUp);

    // Stepping off the rock drops it onto the ground below, where it stands.
    h.Rt().Destroy(h.Rt().FindObject("Floor_Rock"));
    // A fall of 5 units from rest takes about one second at 9.8, so 100 steps of 0.02 seconds
    // leave time to land and settle.
    Steps(100);
    EXPECT_NEAR(Pos().y, -5.f, 0.05f);
    EXPECT_EQ(motor->CurrentState(), FootingState::Ground);
}

TEST_F(FootingTest, AKinematicStateMakesTheBodyKinematicAndLeavingItRestores) {
    Floor("Ground", -20, 0, -10, 10);
    Floor("Water", 0, 20, -10, 10);
    MakePlayer({-1, 0.05f, 0}, [](CharacterMotor& m) { m.footdatas[1].IsKinematic = true; });
    Settle();
    EXPECT_FALSE(body->IsKinematic());
    Walk({1, 0, 0}, 40);
    ASSERT_EQ(motor->CurrentState(), FootingState::Water);
    EXPECT_TRUE(body->IsKinematic());
    // The water costs as many steps on the way back as on the way in, fewer than 40, so 60 steps
    // end on the ground. It also shows that a kinematic body still follows the drag.
    Walk({-1, 0, 0}, 60);
    ASSERT_EQ(motor->CurrentState(), FootingState::Ground);
    EXPECT_FALSE(body->IsKinematic());
}

TEST_F(FootingTest, TheProbeIgnoresTriggerVolumes) {
    Floor("Ground", -10, 10, -10, 10);
    engine::BoxCollider* zone = Floor("Water", -10, 10, -10, 10, 0.5f);
    // The volume covers the whole floor half a unit above it, so a probe that took triggers into
    // account would report water.
    zone->isTrigger = true;
    MakePlayer({0, 0.05f, 0});
    Settle();
    EXPECT_EQ(motor->CurrentState(), FootingState::Ground);
}

}  // namespace
}  // namespace game::test
