// The player's health (death by the health before the hit, healing, respawn),
// the fight-mode border, the idle check and the guide line.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/controller.h"
#include "engine/render/lines.h"
#include "game/combat/sd_damagable_col.h"
#include "game/items/carrier_pack_bag.h"
#include "game/items/carrier_pack_stack.h"
#include "game/items/container.h"
#include "game/player/afk_check.h"
#include "game/player/character_hp.h"
#include "game/player/character_mode_swap.h"
#include "game/player/input.h"
#include "game/player/player_helper.h"
#include "game/player/player_state_swap.h"
#include "game/ui/panels.h"
#include "tests/game/player/player_fixture.h"

namespace game::test {
namespace {

using engine::Vector3;

class HealthTest : public PlayerWorldTest {
protected:
    void SetUp() override {
        Floor("Ground", -10.f, 10.f, -10.f, 10.f);
        cols = MakeAsset<SD_DamagableCol>("combat/Damagables");
        deathSignal = MakeAsset<ScriptableEvent>("events/PlayerDeath");
        respawnSignal = MakeAsset<ScriptableEvent>("events/Respawn");
        MakePlayer({1.f, 0.f, 2.f}, [&](CharacterMotor&) {
            hp = player->AddComponent<CharacterHP>();
            hp->_maxHealth.value = 100;
            hp->damageableCols = cols;
            hp->playerDeathEvent = deathSignal;
            hp->respawnEvent = respawnSignal;
        });
        Settle();
        hp->DeathEvent().Subscribe([this](IDamagable* d) { deaths.push_back(d); });
        hp->TakeDamageEvent().Subscribe([this](int a) { hurts.push_back(a); });
        hp->HealEvent().Subscribe([this](int a) { heals.push_back(a); });
        hp->OnRespawnedEvent().Subscribe([this] { ++respawns; });
        deathSignal->Event.Subscribe([this] { ++deathSignals; });
    }
    bool IsTarget() const { return cols->Find(player->GetComponent<engine::Collider>()) == hp; }

    SD_DamagableCol* cols = nullptr;
    ScriptableEvent* deathSignal = nullptr;
    ScriptableEvent* respawnSignal = nullptr;
    CharacterHP* hp = nullptr;
    std::vector<IDamagable*> deaths;
    std::vector<int> hurts, heals;
    int respawns = 0, deathSignals = 0;
};

TEST_F(HealthTest, StartsFullAndRegisteredUnderItsCollider) {
    EXPECT_EQ(hp->currentHealth(), 100);
    EXPECT_EQ(hp->maxHealth(), 100);
    EXPECT_TRUE(IsTarget());
    EXPECT_EQ(hp->point(), &player->transform());
    EXPECT_EQ(hp->LastHiter(), nullptr);
}

TEST_F(HealthTest, TheHealthBeforeTheHitDecidesDeath) {
    struct Case {
        int earlier, hit;
        bool alive;
        int health;
    } cases[] = {
        {60, 40, false, 0},  // equal to what is left kills
        {60, 39, true, 1},   // one less leaves 1
        {0, 100, false, 0},  // the whole health at once
        {30, 90, false, 0},  // more than is left stops at 0
        {0, 0, true, 100},   // a hit of nothing
    };
    for (const Case& c : cases) {
        hp->Respawn();
        Steps(1);
        if (c.earlier > 0) {
            ASSERT_TRUE(hp->TakeDamage(c.earlier, Vector3(0.f), nullptr));
        }
        deaths.clear();
        hurts.clear();
        EXPECT_EQ(hp->TakeDamage(c.hit, Vector3(0.f), nullptr), c.alive) << c.earlier << " then " << c.hit;
        EXPECT_EQ(hp->currentHealth(), c.health) << c.earlier << " then " << c.hit;
        EXPECT_EQ(deaths.size(), c.alive ? 0u : 1u);
        // A killing hit raises no hurt.
        EXPECT_EQ(hurts, c.alive ? std::vector<int>{c.hit} : std::vector<int>{});
    }
}

TEST_F(HealthTest, OnlyANonZeroKnockbackPushesTheBody) {
    Vector3 before = body->Velocity();
    hp->TakeDamage(5, Vector3(0.f), nullptr);
    EXPECT_NEAR(glm::length(body->Velocity() - before), 0.f, 1e-4f);
    hp->TakeDamage(5, Vector3(3.f, 0.f, 0.f), nullptr);
    EXPECT_NEAR(body->Velocity().x - before.x, 3.f, 1e-3f);
}

TEST_F(HealthTest, HealingClampsAtTheMaximumAndReportsTheFullAmount) {
    hp->TakeDamage(30, Vector3(0.f), nullptr);
    hp->Heal(50);
    EXPECT_EQ(hp->currentHealth(), 100);
    ASSERT_EQ(heals.size(), 1u);
    EXPECT_EQ(heals[0], 50);
    hp->TakeDamage(30, Vector3(0.f), nullptr);
    hp->Heal(10);
    EXPECT_EQ(hp->currentHealth(), 80);
}

TEST_F(HealthTest, DeathStopsTheCharacterOnceAndARespawnPutsItBackAtItsStart) {
    Walk({1.f, 0.f, 0.f}, 20);
    ASSERT_GT(Pos().x, 1.5f);
    EXPECT_FALSE(hp->TakeDamage(100, Vector3(0.f), nullptr));
    EXPECT_TRUE(hp->IsDead());
    EXPECT_FALSE(motor->CanMove());
    EXPECT_FALSE(motor->CanGetInput());
    EXPECT_FALSE(IsTarget());
    EXPECT_EQ(deathSignals, 1);
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0], hp);

    // The dead take no more hits and no heals.
    EXPECT_FALSE(hp->TakeDamage(10, Vector3(0.f), nullptr));
    hp->Heal(20);
    EXPECT_EQ(deaths.size(), 1u);
    EXPECT_EQ(hp->currentHealth(), 0);
    motor->Move({1.f, 0.f, 0.f}, 1.f);
    Steps(10);

    respawnSignal->Invoke();
    Steps(2);
    EXPECT_EQ(respawns, 1);
    EXPECT_EQ(hp->currentHealth(), 100);
    EXPECT_NEAR(Pos().x, 1.f, 0.05f);
    EXPECT_NEAR(Pos().z, 2.f, 0.05f);
    EXPECT_TRUE(motor->CanMove());
    EXPECT_TRUE(motor->CanGetInput());
    EXPECT_TRUE(IsTarget());
    Walk({1.f, 0.f, 0.f}, 20);
    EXPECT_GT(Pos().x, 1.5f) << "it walks again";
}

// A bag for fight mode beside the stack; the border at z 0.
class BorderTest : public PlayerWorldTest {
protected:
    void SetUp() override {
        Floor("Ground", -10.f, 10.f, -10.f, 10.f);
        engine::GameObject* border = h.Create("Border");
        border->transform().SetPosition({0.f, 1.f, 0.f});
        border->AddComponent<engine::BoxCollider>(Vector3(20.f, 2.f, 0.6f))->isTrigger = true;
        border->AddComponent<PlayerStateSwap>();
        MakePlayer({0.f, 0.f, 3.f}, [&](CharacterMotor&) {
            player->SetTag("Container");
            swap = player->AddComponent<CharacterModeSwap>();
            auto* cap = MakeAsset<ScriptableInt>("values/Capacity");
            cap->SetValue(5);
            container = player->AddComponent<Container>();
            container->capacity = cap;
            stack = h.Create("Stack", &model->transform())->AddComponent<CarrierPack_Stack>();
            bag = h.Create("Bag", &model->transform())->AddComponent<CarrierPack_Bag>();
            container->defaultPack = engine::Ref<CarrierPack>(stack);
            container->alternatePack = engine::Ref<CarrierPack>(bag);
            hp = player->AddComponent<CharacterHP>();
            hp->_maxHealth.value = 10;
        });
        swap->FightModeActiveEvent.Subscribe([this](bool on) { modes.push_back(on); });
        Settle();
    }
    void WalkTo(float z) {
        const float dir = z < Pos().z ? -1.f : 1.f;
        for (int i = 0; i < 400 && (Pos().z - z) * dir < 0.f; ++i) {
            motor->Move({0.f, 0.f, dir}, 1.f);
            h.Rt().Frame(0.02f);
        }
        motor->OnTouch(false);
        Steps(5);
    }

    CharacterModeSwap* swap = nullptr;
    CharacterHP* hp = nullptr;
    Container* container = nullptr;
    CarrierPack_Stack* stack = nullptr;
    CarrierPack_Bag* bag = nullptr;
    std::vector<bool> modes;
};

TEST_F(BorderTest, EveryListenerStartsInCarryingMode) {
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_FALSE(modes[0]);
    EXPECT_FALSE(swap->FightMode());
    EXPECT_EQ(container->pack.get(), stack);
}

TEST_F(BorderTest, CrossingSouthTurnsFightModeOnAndTheBagCarriesUntilCrossingBack) {
    modes.clear();
    WalkTo(-2.f);
    ASSERT_EQ(modes, std::vector<bool>{true});
    EXPECT_TRUE(swap->FightMode());
    EXPECT_EQ(container->pack.get(), bag);
    WalkTo(2.f);
    EXPECT_EQ(modes, (std::vector<bool>{true, false}));
    EXPECT_EQ(container->pack.get(), stack);
}

TEST_F(BorderTest, WalkingIntoTheBorderAndBackOutOnTheSameSideChangesNothing) {
    modes.clear();
    WalkTo(0.1f);  // inside the 0.6 band
    WalkTo(2.f);
    EXPECT_TRUE(modes.empty());
    WalkTo(-2.f);
    WalkTo(-0.1f);
    WalkTo(-2.f);
    EXPECT_EQ(modes, std::vector<bool>{true}) << "one full crossing switches once";
}

TEST_F(BorderTest, ARespawnTakesTheModeOfTheSideItPutsTheCharacterOn) {
    struct Case {
        float diesAt, respawnZ;
        bool fight;
    } cases[] = {
        {-3.f, 3.f, false},   // killed in the hunting ground, back on the carrying side
        {-3.f, -4.f, true},   // a respawn point beyond the border keeps the bow
        {-0.1f, 3.f, false},  // killed inside the border's band
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dies at " << c.diesAt << ", respawns at " << c.respawnZ);
        hp->startPos = {0.f, 0.f, 3.f};
        hp->Respawn();
        WalkTo(3.f);
        hp->startPos = {0.f, 0.f, c.respawnZ};
        WalkTo(-3.f);
        ASSERT_TRUE(swap->FightMode());
        WalkTo(c.diesAt);
        hp->TakeDamage(10, Vector3(0.f), nullptr);
        ASSERT_TRUE(hp->IsDead());
        modes.clear();
        hp->Respawn();
        Steps(10);
        EXPECT_NEAR(Pos().z, c.respawnZ, 0.05f);
        EXPECT_EQ(swap->FightMode(), c.fight);
        EXPECT_EQ(container->pack.get(), c.fight ? static_cast<CarrierPack*>(bag) : stack);
        EXPECT_LE(modes.size(), 1u) << "the mode is raised at most once";
    }
    // The border still works after a respawn.
    modes.clear();
    WalkTo(-3.f);
    EXPECT_EQ(modes, std::vector<bool>{true});
}

TEST_F(BorderTest, OnlyContainerCollidersCount) {
    player->SetTag("Untagged");
    modes.clear();
    WalkTo(-2.f);
    EXPECT_TRUE(modes.empty());
}

class IdleTest : public GameTest {
protected:
    void SetUp() override {
        provider = MakeAsset<InputProvider>("player/Input");
        manager = provider->InputManager();
        flag = MakeAsset<ScriptableBool>("values/Afk");
        afk = h.Create("Player")->AddComponent<AFKCheck>();
        afk->inputProvider = provider;
        afk->afkTimer = 30;
        afk->afkBool = flag;
        flag->ValueChangeEvent.Subscribe([this](bool v) {
            if (v) ++rises;
        });
        h.Step();
    }
    void Touch(bool down) { manager->OnTouchEvent.Invoke(down); }

    InputProvider* provider = nullptr;
    InputManager* manager = nullptr;
    ScriptableBool* flag = nullptr;
    AFKCheck* afk = nullptr;
    int rises = 0;
};

TEST_F(IdleTest, TheFlagRisesOnceAfkTimerSecondsAfterTheLastReleaseAndFallsAtTheNextTouch) {
    Touch(true);
    Touch(false);
    h.StepSeconds(29.9f);
    EXPECT_FALSE(flag->Value());
    h.StepSeconds(0.2f);
    EXPECT_TRUE(flag->Value());
    h.StepSeconds(60.f);
    EXPECT_EQ(rises, 1);
    Touch(true);
    EXPECT_FALSE(flag->Value());
    EXPECT_FALSE(afk->isAfking);
    // A new touch and release starts the count again.
    Touch(false);
    h.StepSeconds(20.f);
    Touch(true);
    Touch(false);
    h.StepSeconds(20.f);
    EXPECT_FALSE(flag->Value()) << "the second release restarted the wait";
}

TEST_F(IdleTest, AnOpenMenuStopsTheTimerFromBeingReArmed) {
    GameUIPanelsManager::OnAnyPanelShow().Invoke();
    Touch(true);
    Touch(false);
    h.StepSeconds(40.f);
    EXPECT_FALSE(flag->Value());
    GameUIPanelsManager::OnAllPanelsHide().Invoke();
    Touch(true);
    Touch(false);
    h.StepSeconds(30.1f);
    EXPECT_TRUE(flag->Value());
}

class GuideLineTest : public GameTest {};

TEST_F(GuideLineTest, TheLineRunsFromTheSharedTargetToTheCharacterWhileThereIsOne) {
    auto* point = MakeAsset<ScriptableTransform>("values/Target");
    engine::GameObject* player = h.Create("Player");
    player->transform().SetPosition({1.f, 0.f, 2.f});
    auto* line = player->AddComponent<engine::LineRenderer>();
    auto* helper = player->AddComponent<PlayerHelper>();
    helper->targetPoint = point;
    h.Step();
    EXPECT_FALSE(line->IsEnabled());
    engine::GameObject* target = h.Create("Terminal");
    target->transform().SetPosition({5.f, 0.f, -3.f});
    point->SetTransform(&target->transform());
    h.Step();
    ASSERT_TRUE(line->IsEnabled());
    ASSERT_EQ(line->PositionCount(), 2);
    EXPECT_EQ(line->GetPosition(0), Vector3(5.f, 0.f, -3.f));
    EXPECT_EQ(line->GetPosition(1), Vector3(1.f, 0.f, 2.f));
    engine::Destroy(target);
    h.Step(2);
    EXPECT_FALSE(line->IsEnabled());
    point->SetTransform(&player->transform());
    engine::Destroy(player);
    h.Step();
    EXPECT_EQ(point->transform(), nullptr) << "cleared when the helper goes";
}

}  // namespace
}  // namespace game::test
