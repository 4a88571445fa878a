// Fight effects: the pause on a hit that no second hit stretches, flashes
// that overlap with the later one winning, camera shakes for landed hits,
// and the death that waits for a respawn before it listens again.
#include <gtest/gtest.h>

#include "engine/anim/controller.h"
#include "engine/render/material.h"
#include "engine/render/renderers.h"
#include "game/combat/attack_data.h"
#include "game/combat/fight_effect_manager.h"
#include "game/core/particle_pool.h"
#include "game/presentation/camera/camera_shake.h"
#include "tests/game/core/game_fixture.h"

namespace game::test {
namespace {

using engine::Vector3;

// A host that is hurt and hits only when told to.
class Dummy : public engine::Component, public IDamagable, public IAttacker {
public:
    engine::Transform* point() override { return &transform(); }
    int maxHealth() const override { return 10; }
    int currentHealth() const override { return 10; }
    engine::Event<IDamagable*>& DeathEvent() override { return died; }
    engine::Event<int>& TakeDamageEvent() override { return hurt; }
    engine::Event<int>& HealEvent() override { return healed; }
    engine::Event<>& OnRespawnedEvent() override { return respawned; }
    bool TakeDamage(int, Vector3, IAttacker*) override { return true; }
    void SetAsDanger(Vector3) override {}
    void Heal(int) override {}
    IAttacker* LastHiter() const override { return nullptr; }
    engine::Transform* hiterTransform() override { return &transform(); }
    engine::Event<Vector3, AttackData*>& AttackHitedEvent() override { return hited; }
    engine::Event<>& AttackStartEvent() override { return started; }

    engine::Event<IDamagable*> died;
    engine::Event<int> hurt, healed;
    engine::Event<> respawned, started;
    engine::Event<Vector3, AttackData*> hited;
};

class FightEffectTest : public GameTest {
protected:
    FightEffectTest() {
        auto* controller = MakeAsset<engine::AnimatorController>("anim/Dummy");
        controller->AddLayer("Base");
        controller->Layer(0).AddState("Idle");
        controller->Layer(0).AddState("Death");
        engine::GameObject* g = h.Create("Deer");
        g->SetActive(false);
        g->transform().SetPosition({2.f, 0.f, 3.f});
        dummy = g->AddComponent<Dummy>();
        engine::GameObject* model = h.Create("Model", &g->transform());
        model->transform().SetForward({1.f, 0.f, 0.f});
        animator = model->AddComponent<engine::Animator>(controller);
        body = h.Create("Body", &model->transform())->AddComponent<engine::MeshRenderer>();
        body->SetSharedMaterial(MakeMaterial());
        fx = g->AddComponent<FightEffectManager>();
        fx->host = engine::Ref<engine::Component>(dummy);
        fx->meshRenderer = engine::Ref<engine::RendererBase>(body);
        fx->takeDmgAnimPauseDuraion = 0.1f;
        fx->attackAnimPauseDuration = 0.05f;
        // Full cover, fading out over 0.3 s.
        fx->blinkCurve = engine::AnimationCurve::Linear(0.f, 1.f, 0.3f, 0.f);
        g->SetActive(true);
        h.Step();
    }
    engine::Material* MakeMaterial() {
        engine::Resources::Add("materials/TestCover", std::make_unique<engine::Material>("Cover"));
        auto* m = engine::Resources::Load<engine::Material>("materials/TestCover");
        m->SetColor("_Cover", engine::Colour(1.f, 0.f, 0.f, 0.f));
        return m;
    }
    float Cover() const { return fx->mat()->GetColor("_Cover").a; }

    Dummy* dummy = nullptr;
    engine::Animator* animator = nullptr;
    engine::MeshRenderer* body = nullptr;
    FightEffectManager* fx = nullptr;
};

TEST_F(FightEffectTest, AHitNearlyFreezesTheAnimationOnceAndASecondHitDoesNotStretchIt) {
    dummy->hurt.Invoke(5);
    EXPECT_TRUE(fx->IsPausing());
    h.Step();
    EXPECT_FLOAT_EQ(animator->speed, FightEffectManager::kPausedAnimSpeed);
    h.StepSeconds(0.05f);
    dummy->hurt.Invoke(5);
    h.StepSeconds(0.06f);
    EXPECT_FLOAT_EQ(animator->speed, 1.f);
    EXPECT_FALSE(fx->IsPausing());
}

TEST_F(FightEffectTest, OverlappingFlashesRunTogetherAndTheLaterOneWins) {
    EXPECT_EQ(fx->CoverBaseColor().r, 1.f);
    dummy->hurt.Invoke(5);
    EXPECT_FLOAT_EQ(Cover(), 0.f);
    h.Step();
    EXPECT_GT(Cover(), 0.85f);
    h.StepSeconds(0.15f);
    const float first = Cover();
    EXPECT_LT(first, 0.5f);
    dummy->hurt.Invoke(5);
    h.Step();
    EXPECT_GT(Cover(), 0.85f);
    // The first flash ends, the second still fades.
    h.StepSeconds(0.2f);
    EXPECT_GT(Cover(), 0.f);
    h.StepSeconds(0.15f);
    EXPECT_FLOAT_EQ(Cover(), 0.f);
}

TEST_F(FightEffectTest, ALandedHitShakesTheCamera) {
    engine::GameObject* cam = h.Create("Camera");
    auto* shake = cam->AddComponent<CameraShake>();
    h.Step();
    auto* attack = MakeAsset<AttackData>("combat/Bow");
    attack->ShakeType = ShakeType::high;
    dummy->hited.Invoke(Vector3(0.f), attack);
    EXPECT_EQ(shake->RunningShakes(), 1);
    EXPECT_TRUE(fx->IsPausing());
    // Not hurt: no flash.
    h.Step();
    EXPECT_FLOAT_EQ(Cover(), 0.f);
}

TEST_F(FightEffectTest, ADeadHostPlaysItsDeathAndListensAgainOnlyOnceRespawned) {
    engine::GameObject* fxObject = h.Rt().CreateObjectIn(h.Rt().TemplateScene(), "Fall");
    auto* fall = fxObject->AddComponent<ParticlePool>();
    fall->ParticleDuration = 1.f;
    fx->Death_ps = engine::Ref<ParticlePool>(fall);
    fx->deathPsSize = 1.5f;

    dummy->died.Invoke(dummy);
    h.Step();
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Death"));
    ParticlePool* played = nullptr;
    for (ParticlePool* p : h.Rt().FindObjectsOfType<ParticlePool>())
        if (p->gameObject()->ActiveInHierarchy()) played = p;
    ASSERT_NE(played, nullptr);
    EXPECT_EQ(played->transform().Position(), Vector3(2.f, 1.f, 3.f));
    EXPECT_FLOAT_EQ(played->transform().LocalScale().x, 1.5f);
    EXPECT_GT(played->transform().Forward().x, 0.99f);

    dummy->hurt.Invoke(5);
    EXPECT_FALSE(fx->IsPausing());
    h.Step();
    EXPECT_FLOAT_EQ(Cover(), 0.f);

    dummy->respawned.Invoke();
    h.Step();
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Idle"));
    dummy->hurt.Invoke(5);
    EXPECT_TRUE(fx->IsPausing());
    // Back to listening for hits, not for a respawn.
    EXPECT_EQ(dummy->respawned.Count(), 0);
}

TEST_F(FightEffectTest, HiddenMidPauseAndFlashItComesBackUnflashedAtFullSpeed) {
    dummy->hurt.Invoke(5);
    h.Step();
    ASSERT_EQ(animator->speed, FightEffectManager::kPausedAnimSpeed);
    ASSERT_GT(Cover(), 0.f);
    dummy->gameObject()->SetActive(false);
    h.Step();
    dummy->gameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(animator->speed, 1.f);
    EXPECT_FLOAT_EQ(Cover(), 0.f);
    dummy->hurt.Invoke(5);
    EXPECT_TRUE(fx->IsPausing());
}

TEST_F(FightEffectTest, WithoutANamedHostItFollowsTheFighterOnItsOwnObject) {
    engine::GameObject* cam = h.Create("Camera");
    auto* shake = cam->AddComponent<CameraShake>();
    engine::GameObject* g = h.Create("Player");
    g->SetActive(false);
    auto* fighter = g->AddComponent<Dummy>();
    auto* own = g->AddComponent<FightEffectManager>();
    g->SetActive(true);
    h.Step();
    fighter->hited.Invoke(Vector3(0.f), MakeAsset<AttackData>("combat/Bow"));
    EXPECT_EQ(shake->RunningShakes(), 1);
    EXPECT_TRUE(own->IsPausing());
    EXPECT_EQ(fighter->died.Count(), 1u);
}

TEST_F(FightEffectTest, WithoutARendererThereIsNoFlash) {
    engine::GameObject* g = h.Create("Plain");
    g->SetActive(false);
    auto* host = g->AddComponent<Dummy>();
    auto* plain = g->AddComponent<FightEffectManager>();
    plain->host = engine::Ref<engine::Component>(host);
    plain->blinkCurve = engine::AnimationCurve::Linear(0.f, 1.f, 0.3f, 0.f);
    g->SetActive(true);
    h.Step();
    host->hurt.Invoke(3);
    h.StepSeconds(0.5f);
    EXPECT_EQ(plain->mat(), nullptr);
}

}  // namespace
}  // namespace game::test
