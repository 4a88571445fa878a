// Health bars: the main fill drops at once, the trailing fill holds for its
// delay and then closes the gap; healing moves both; a dead host's bar hides
// until the host comes back full.
#include <gtest/gtest.h>

#include "engine/anim/clip_player.h"
#include "engine/core/log.h"
#include "engine/render/renderers.h"
#include "engine/ui/world_label.h"
#include "game/combat/hp_bar.h"
#include "tests/game/core/game_fixture.h"

namespace game::test {
namespace {

using engine::Vector3;

class Prey : public engine::Component, public IDamagable {
public:
    engine::Transform* point() override { return &transform(); }
    int maxHealth() const override { return max; }
    int currentHealth() const override { return hp; }
    engine::Event<IDamagable*>& DeathEvent() override { return died; }
    engine::Event<int>& TakeDamageEvent() override { return hurt; }
    engine::Event<int>& HealEvent() override { return healed; }
    engine::Event<>& OnRespawnedEvent() override { return respawned; }
    bool TakeDamage(int amount, Vector3, IAttacker*) override {
        hp -= amount;
        if (hp <= 0) {
            died.Invoke(this);
            return false;
        }
        hurt.Invoke(amount);
        return true;
    }
    void SetAsDanger(Vector3) override {}
    void Heal(int amount) override {
        hp = std::min(max, hp + amount);
        healed.Invoke(amount);
    }
    IAttacker* LastHiter() const override { return nullptr; }

    int max = 40;
    int hp = 40;
    engine::Event<IDamagable*> died;
    engine::Event<int> hurt, healed;
    engine::Event<> respawned;
};

class HPBarTest : public GameTest {
protected:
    HPBarTest() {
        engine::GameObject* g = h.Create("Deer");
        prey = g->AddComponent<Prey>();
        barObject = h.Create("HP Bar", &g->transform());
        barObject->SetActive(false);
        barObject->AddComponent<engine::ClipPlayer>()->playOnEnable = false;
        main = Fill("Fill");
        mid = Fill("Mid");
        engine::GameObject* t = h.Create("Amount", &barObject->transform());
        label = t->AddComponent<engine::WorldLabel>();
        t->AddComponent<engine::ClipPlayer>()->playOnEnable = false;
        bar = barObject->AddComponent<HPBar>();
        bar->Damagable = engine::Ref<engine::Component>(prey);
        bar->fill_sprite = engine::Ref<spriteFill>(main);
        bar->mid_sprite = engine::Ref<spriteFill>(mid);
        bar->dmg_txt = engine::Ref<engine::WorldLabel>(label);
        bar->midUpdateDelay = 0.5f;
        barObject->SetActive(true);
        h.Step();
    }
    spriteFill* Fill(const char* name) {
        engine::GameObject* f = h.Create(name, &barObject->transform());
        auto* s = f->AddComponent<engine::SpriteRenderer>();
        s->drawMode = engine::SpriteDrawMode::Sliced;
        s->size = {1.f, 0.1f};
        return f->AddComponent<spriteFill>();
    }
    Prey* prey = nullptr;
    engine::GameObject* barObject = nullptr;
    spriteFill* main = nullptr;
    spriteFill* mid = nullptr;
    engine::WorldLabel* label = nullptr;
    HPBar* bar = nullptr;
};

TEST_F(HPBarTest, TheTrailingFillHoldsThenClosesTheGapAtSixPerSecond) {
    EXPECT_FLOAT_EQ(main->fillAmount(), 1.f);
    prey->TakeDamage(10, Vector3(0.f), nullptr);
    EXPECT_FLOAT_EQ(main->fillAmount(), 0.75f);
    EXPECT_FLOAT_EQ(mid->fillAmount(), 1.f);
    EXPECT_EQ(label->text, "10");
    h.StepSeconds(0.49f);
    EXPECT_FLOAT_EQ(mid->fillAmount(), 1.f);
    // The delay runs out, then each frame takes a tenth of the gap.
    h.Step(2);
    const float first = mid->fillAmount();
    EXPECT_LT(first, 1.f);
    h.Step();
    EXPECT_NEAR(mid->fillAmount(), first - (first - 0.75f) * 0.1f, 1e-4f);
    h.StepSeconds(2.f);
    EXPECT_NEAR(mid->fillAmount(), 0.75f, 1e-3f);
    // A second hit starts the wait again.
    h.StepSeconds(0.3f);
    prey->TakeDamage(10, Vector3(0.f), nullptr);
    EXPECT_FLOAT_EQ(main->fillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(bar->midTimer(), 0.5f);
    h.StepSeconds(0.4f);
    EXPECT_NEAR(mid->fillAmount(), 0.75f, 1e-3f);
}

TEST_F(HPBarTest, HealingMovesBothFillsAtOnceAndShowsAPlus) {
    prey->TakeDamage(20, Vector3(0.f), nullptr);
    prey->Heal(10);
    EXPECT_FLOAT_EQ(main->fillAmount(), 0.75f);
    EXPECT_FLOAT_EQ(mid->fillAmount(), 0.75f);
    EXPECT_EQ(label->text, "+10");
}

TEST_F(HPBarTest, ADeadHostsBarHidesAndComesBackFullWithIt) {
    prey->TakeDamage(40, Vector3(0.f), nullptr);
    EXPECT_FALSE(barObject->ActiveSelf());
    // Whatever happens while it is dead is not shown.
    prey->hurt.Invoke(5);
    EXPECT_EQ(label->text, "");
    prey->hp = 40;
    prey->respawned.Invoke();
    EXPECT_TRUE(barObject->ActiveSelf());
    EXPECT_FLOAT_EQ(main->fillAmount(), 1.f);
    EXPECT_FLOAT_EQ(mid->fillAmount(), 1.f);
    EXPECT_EQ(prey->respawned.Count(), 0u);
    prey->TakeDamage(10, Vector3(0.f), nullptr);
    EXPECT_FLOAT_EQ(main->fillAmount(), 0.75f);
    // Heard once, not once per life.
    EXPECT_EQ(prey->hurt.Count(), 1u);
}

TEST_F(HPBarTest, AHostThatCannotBeHurtSwitchesTheBarOffWithAnError) {
    engine::LogCapture log;
    engine::GameObject* g = h.Create("Sign");
    g->SetActive(false);
    auto* other = g->AddComponent<HPBar>();
    other->Damagable = engine::Ref<engine::Component>(g->AddComponent<engine::ClipPlayer>());
    g->SetActive(true);
    h.Step();
    EXPECT_TRUE(log.Contains("HPBar on 'Sign': the connected host does not implement IDamagable"));
    EXPECT_FALSE(other->IsEnabled());
}

}  // namespace
}  // namespace game::test
