// The player's health and fight mode on the real World_1: the dump's keys,
// the border into the hunting ground, the authored bow shooting, and a death
// with its respawn.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/content/resources.h"
#include "engine/physics/collider.h"
#include "engine/render/lines.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "game/audio/audio_events.h"
#include "game/combat/attack_data.h"
#include "game/combat/fight_effect_manager.h"
#include "game/combat/fight_manager.h"
#include "game/combat/projectile.h"
#include "game/combat/sd_damagable_col.h"
#include "game/combat/weapon_manager.h"
#include "game/items/carrier_pack_bag.h"
#include "game/items/container.h"
#include "game/player/character_hp.h"
#include "game/player/character_mode_swap.h"
#include "game/player/character_motor.h"
#include "game/core/scriptable_values.h"
#include "game/player/player_dump.h"
#include "game/presentation/camera/camera_shake.h"
#include "tests/game/autoplay/world1_fixture.h"
#include "tests/game/combat/test_target.h"

namespace game::test {
namespace {

using engine::Vector3;

class World1Fight : public World1Test {
protected:
    // The back yard and the forest (with the hunting ground) are bought.
    void SeedStore(engine::PreferenceStore& store) override {
        World1Test::SeedStore(store);
        SeedForestBought(store);
    }
    void SetUp() override {
        World1Test::SetUp();
        Frames(120);  // the boot scene hands over to the world
        motor = runtime->FindObjectOfType<CharacterMotor>();
        ASSERT_NE(motor, nullptr);
        hp = motor->gameObject()->GetComponent<CharacterHP>();
        swap = motor->gameObject()->GetComponent<CharacterModeSwap>();
        fight = motor->gameObject()->GetComponent<FightManager>();
        weapons = motor->gameObject()->GetComponent<WeaponManager>();
        container = motor->gameObject()->GetComponent<Container>();
        ASSERT_TRUE(hp && swap && fight && weapons && container);
    }
    nlohmann::json Player() {
        nlohmann::json j;
        DumpPlayer(*runtime, j);
        return j["player"];
    }
    // Walks straight along z to `z` and stops with the finger lifted;
    // `eachFrame` runs after every frame of it.
    void WalkTo(float z, const std::function<void()>& eachFrame = {}) {
        motor->SetCanMove(true, true);
        motor->OnTouch(true);
        const float dir = z < Z() ? -1.f : 1.f;
        auto frame = [&] {
            Frames(1);
            if (eachFrame) eachFrame();
        };
        for (int i = 0; i < 1200 && (Z() - z) * dir < 0.f; ++i) {
            motor->ForceMove({0.f, 0.f, dir}, 1.f);
            frame();
        }
        motor->OnTouch(false);
        for (int i = 0; i < 10; ++i) frame();
    }
    void Place(Vector3 at) {
        motor->rb()->SetPosition(at);
        Frames(2);
    }
    float Z() const { return motor->transform().Position().z; }

    CharacterMotor* motor = nullptr;
    CharacterHP* hp = nullptr;
    CharacterModeSwap* swap = nullptr;
    FightManager* fight = nullptr;
    WeaponManager* weapons = nullptr;
    Container* container = nullptr;
};

TEST_F(World1Fight, ThePlayerStartsWithFullHealthInCarryingModeWithTheBowPutAway) {
    nlohmann::json p = Player();
    EXPECT_EQ(p["health"], 100);
    EXPECT_EQ(p["maxHealth"], 100);
    EXPECT_EQ(p["mode"], "carry");
    ASSERT_NE(weapons->currentWeapon.get(), nullptr) << "the bow is a real template";
    EXPECT_FALSE(weapons->currentWeapon->gameObject()->ActiveSelf());
    EXPECT_EQ(fight->engageRadius(), 5.5f);
    EXPECT_EQ(fight->fireRate(), 0.6f);
    ASSERT_NE(fight->hitData(), nullptr);
    EXPECT_EQ(fight->hitData()->Damage(), 10);
    // One set of fight effects: two would shake the camera twice a hit.
    EXPECT_EQ(motor->gameObject()->GetComponents<FightEffectManager>().size(), 1u);
}

TEST_F(World1Fight, TheBorderSendsThePlayerIntoFightModeWithTheBagAndBack) {
    // Each change of packs whooshes; none at the start, in carrying mode
    // already. Nothing else plays the whoosh's clip.
    auto* whoosh = engine::Resources::Load<HyperAudioEvent_Simple>("audio/Whoosh");
    ASSERT_TRUE(whoosh && whoosh->clip);
    int whooshes = 0;
    auto listen = [&] {
        for (const auto& v : engine::AudioSystem::Get().Voices())
            whooshes += std::abs(v.length - whoosh->clip->Length()) < 1e-3f && v.elapsed < kFrameTime * 0.5f;
    };
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        listen();
    }
    EXPECT_EQ(whooshes, 0);
    Place({0.f, 0.05f, -13.f});
    WalkTo(-18.f, listen);
    EXPECT_EQ(Player()["mode"], "fight");
    EXPECT_TRUE(weapons->currentWeapon->gameObject()->ActiveSelf());
    EXPECT_EQ(whooshes, 1);
    Frames(30);
    EXPECT_NE(dynamic_cast<CarrierPack_Bag*>(container->pack.get()), nullptr);
    WalkTo(-13.f, listen);
    EXPECT_EQ(Player()["mode"], "carry");
    EXPECT_FALSE(weapons->currentWeapon->gameObject()->ActiveSelf());
    EXPECT_EQ(whooshes, 2);
}

TEST_F(World1Fight, TheAuthoredBowShootsArrowsWithTrailsThatHitForTen) {
    // West of the deer meadow, aiming only at the test's target.
    Place({-12.5f, 0.05f, -13.f});
    WalkTo(-17.f);
    auto* table = engine::Resources::Load<SD_DamagableCol>("combat/Damagables");
    engine::GameObject* g = runtime->CreateObject("Target");
    g->SetActive(false);
    g->SetLayer(10);
    g->transform().SetPosition(motor->transform().Position() + Vector3(0.5f, 0.f, -3.5f));
    auto* box = g->AddComponent<engine::BoxCollider>(Vector3(0.8f, 1.2f, 1.2f));
    box->center = {0.f, 0.6f, 0.f};
    auto* target = g->AddComponent<TestTarget>();
    target->health = target->maxHp = 1000;
    target->table = table;
    target->col = box;
    g->SetActive(true);
    fight->extraCondition = [target](IDamagable* d) { return d == target; };
    bool trailSeen = false, shaken = false;
    for (int i = 0; i < 180; ++i) {
        Frames(1);
        for (Projectile* p : runtime->FindObjectsOfType<Projectile>())
            if (auto* t = p->gameObject()->GetComponentInChildren<engine::TrailRenderer>())
                trailSeen = trailSeen || t->PositionCount() > 1;
        shaken = shaken || (CameraShake::Instance && CameraShake::Instance->RunningShakes() > 0);
    }
    EXPECT_EQ(fight->currentTarget(), target);
    ASSERT_GE(target->hits.size(), 3u) << "about one arrow every 0.6 s";
    EXPECT_LE(target->hits.size(), 6u);
    for (const auto& hit : target->hits) {
        EXPECT_EQ(hit.amount, 10);
        EXPECT_GT(glm::length(hit.knockback), 0.f);
    }
    EXPECT_TRUE(trailSeen);
    EXPECT_TRUE(shaken) << "each hit asks the camera for a shake";
    EXPECT_EQ(hp->currentHealth(), 100) << "its own arrows never hit the player";
}

TEST_F(World1Fight, HealthDrivenToZeroKillsThePlayerAndARespawnBringsItBack) {
    auto* table = engine::Resources::Load<SD_DamagableCol>("combat/Damagables");
    engine::Collider* col = motor->gameObject()->GetComponent<engine::Collider>();
    ASSERT_EQ(table->Find(col), hp);
    const Vector3 start = motor->transform().Position();
    WalkTo(start.z - 3.f);
    EXPECT_TRUE(hp->TakeDamage(60, Vector3(0.f), nullptr));
    EXPECT_EQ(Player()["health"], 40);
    EXPECT_FALSE(hp->TakeDamage(40, Vector3(0.f), nullptr));
    EXPECT_EQ(Player()["health"], 0);
    EXPECT_FALSE(motor->CanMove());
    EXPECT_FALSE(motor->CanGetInput());
    EXPECT_EQ(table->Find(col), nullptr);
    Frames(30);
    hp->Respawn();
    Frames(2);
    nlohmann::json p = Player();
    EXPECT_EQ(p["health"], 100);
    EXPECT_NEAR(p["position"][2].get<float>(), start.z, 0.05f);
    EXPECT_TRUE(motor->CanMove());
    EXPECT_EQ(table->Find(col), hp);
    WalkTo(start.z - 2.f);
    EXPECT_LT(Z(), start.z - 1.5f) << "it walks again";
}

TEST_F(World1Fight, TheGuideLineRunsToWhateverTheSharedTargetHolds) {
    auto* target = engine::Resources::Load<ScriptableTransform>("player/HelperTarget");
    ASSERT_NE(target, nullptr);
    auto* line = motor->gameObject()->GetComponentInChildren<engine::LineRenderer>();
    ASSERT_NE(line, nullptr);
    Frames(1);
    EXPECT_FALSE(line->IsEnabled());
    engine::GameObject* terminal = runtime->CreateObject("Terminal");
    terminal->transform().SetPosition({9.f, 0.f, -7.f});
    target->SetTransform(&terminal->transform());
    Frames(1);
    ASSERT_TRUE(line->IsEnabled());
    EXPECT_EQ(line->GetPosition(0), Vector3(9.f, 0.f, -7.f));
    EXPECT_NEAR(line->GetPosition(1).z, motor->transform().Position().z, 1e-4f);
    target->SetTransform(nullptr);
    Frames(1);
    EXPECT_FALSE(line->IsEnabled());
}

}  // namespace
}  // namespace game::test
