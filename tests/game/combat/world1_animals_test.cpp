// Animals on the real World_1: the deer meadow beyond the border with its
// bushes and birds, the pond's fish and duck in the back yard, a kill whose
// meat flies onto the player's stack, and what the state dump says of them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "game/audio/audio_events.h"
#include "game/combat/animal.h"
#include "game/combat/animal_movement.h"
#include "game/combat/animal_spawner.h"
#include "game/combat/animals_dump.h"
#include "game/combat/fight_effect_manager.h"
#include "game/combat/fleeing_bird.h"
#include "game/combat/hp_bar.h"
#include "game/economy/pickup_item_item.h"
#include "game/items/container.h"
#include "game/items/inventory.h"
#include "game/items/item_droper.h"
#include "game/items/item_type.h"
#include "game/player/player_controller.h"
#include "game/presentation/camera/shaker.h"
#include "game/stations/patrol.h"
#include "game/stations/tank_calculator_cube.h"
#include "game/stations/tank_calculator_cylinder.h"
#include "tests/game/autoplay/world1_fixture.h"
#include "tests/game/combat/test_hunter.h"

namespace game::test {
namespace {

using engine::Vector3;

class World1Animals : public World1Test {
protected:
    void SeedStore(engine::PreferenceStore& store) override {
        World1Test::SeedStore(store);
        if (!forestBought) return;
        SeedForestBought(store);
    }
    AnimalSpawner* Spawner(const std::string& name) {
        for (AnimalSpawner* s : runtime->FindObjectsOfType<AnimalSpawner>(true))
            if (s->gameObject()->Name() == name) return s;
        return nullptr;
    }
    nlohmann::json Dump() {
        nlohmann::json j;
        DumpAnimals(*runtime, j);
        return j["animals"];
    }
    static nlohmann::json Row(const std::string& spawner, int alive, int killed) {
        return {{"spawner", spawner}, {"alive", alive}, {"killed", killed}};
    }
    bool forestBought = true;
};

TEST_F(World1Animals, TheDeerMeadowHoldsThreeDeerAsTuned) {
    Frames(120);
    AnimalSpawner* deer = Spawner("Deer Meadow");
    ASSERT_NE(deer, nullptr);
    EXPECT_EQ(deer->countPerLevel, (std::vector<int>{3, 5, 7}));
    EXPECT_FLOAT_EQ(deer->respawnDuration, 12.f);
    auto* meadow = dynamic_cast<TankCalculator_Cube*>(deer->targetArea.get());
    ASSERT_NE(meadow, nullptr);
    EXPECT_EQ(meadow->Center, Vector3(0.f, 0.f, -22.5f));
    EXPECT_EQ(meadow->Size, Vector3(20.f, 1.f, 10.f));
    ASSERT_EQ(deer->currentAnimals().size(), 3u);
    for (const auto& a : deer->currentAnimals()) {
        EXPECT_EQ(a->maxHealth(), 30);
        EXPECT_FLOAT_EQ(a->movement()->MoveSpeed, 2.5f);
        auto* drop = a->GetComponent<ItemDroper>();
        ASSERT_NE(drop, nullptr);
        EXPECT_EQ(drop->dropCount, 2);
        EXPECT_EQ(drop->Type()->Name, "Meat");
        EXPECT_NE(a->GetComponent<FightEffectManager>(), nullptr);
        auto* bar = a->GetComponentInChildren<HPBar>();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->target(), static_cast<IDamagable*>(a.get()));
        // Beyond the border, south of the road.
        EXPECT_LT(a->transform().Position().z, -16.f);
    }
    EXPECT_EQ(AnimalSpawner::GetSpawner(engine::Resources::Load<ItemType>("items/Meat")), deer);

    int bushes = 0;
    for (Shaker* s : runtime->FindObjectsOfType<Shaker>()) {
        if (s->birds.empty()) continue;
        ++bushes;
        EXPECT_LT(s->transform().Position().z, -16.f) << s->Name();
        EXPECT_NE(s->birds[0].get(), nullptr);
    }
    EXPECT_EQ(bushes, 8);
}

TEST_F(World1Animals, ThePondKeepsFourFishAndADuckInTheBackYard) {
    Frames(120);
    AnimalSpawner* fish = Spawner("Pond Life");
    ASSERT_NE(fish, nullptr);
    auto* pond = dynamic_cast<TankCalculator_Cylinder*>(fish->targetArea.get());
    ASSERT_NE(pond, nullptr);
    EXPECT_FLOAT_EQ(pond->Radius, 2.8f);
    EXPECT_FLOAT_EQ(pond->Center.x, 8.f);
    EXPECT_FLOAT_EQ(pond->Center.z, 22.f);
    EXPECT_EQ(fish->currentAnimals().size(), 4u);
    Frames(60 * 20);
    for (const auto& f : fish->currentAnimals()) {
        const Vector3 p = f->transform().Position();
        // Under the water, about the pond.
        EXPECT_LT(p.y, 0.05f);
        EXPECT_LT(std::hypot(p.x - 8.f, p.z - 22.f), 3.8f);
    }
    Patrol* duck = runtime->FindObjectOfType<Patrol>();
    ASSERT_NE(duck, nullptr);
    EXPECT_LT(std::hypot(duck->transform().Position().x - 8.f, duck->transform().Position().z - 22.f), 3.5f);
}

TEST_F(World1Animals, AKilledDeersMeatFliesOntoThePlayersStackAndADeerComesBack) {
    Frames(120);
    AnimalSpawner* deer = Spawner("Deer Meadow");
    ASSERT_NE(deer, nullptr);
    EXPECT_EQ(Dump(), nlohmann::json::array({Row("Deer Meadow", 3, 0), Row("Pond Life", 4, 0)}));
    auto* player = runtime->FindObjectOfType<PlayerController>();
    ASSERT_NE(player, nullptr);
    auto* hunter = player->gameObject()->AddComponent<TestHunter>();
    Container* stack = player->GetComponent<Container>();
    ASSERT_NE(stack, nullptr);
    auto* thud = engine::Resources::Load<HyperAudioEvent>("audio/Hit");
    ASSERT_NE(thud, nullptr);
    ASSERT_FALSE(std::isfinite(thud->preTime));
    Animal* victim = deer->currentAnimals()[0].get();
    victim->TakeDamage(10, Vector3(0.f), hunter);
    // The number pops up over the bar and goes again.
    HPBar* bar = victim->GetComponentInChildren<HPBar>();
    Frames(5);
    ASSERT_NE(bar->dmg_txt.get(), nullptr);
    EXPECT_TRUE(bar->dmg_txt->gameObject()->ActiveInHierarchy());
    EXPECT_EQ(bar->dmg_txt->text, "10");
    Frames(60);
    EXPECT_FALSE(bar->dmg_txt->gameObject()->ActiveInHierarchy());
    victim->TakeDamage(10, Vector3(0.f), hunter);
    EXPECT_TRUE(victim->IsLiving());
    EXPECT_NEAR(bar->fill_sprite->fillAmount(), 1.f / 3.f, 1e-4f);
    EXPECT_FALSE(victim->TakeDamage(10, Vector3(0.f), hunter));
    EXPECT_EQ(Dump()[0], Row("Deer Meadow", 2, 1));
    Frames(150);
    // The fall it leaves behind thuds.
    EXPECT_TRUE(std::isfinite(thud->preTime));
    ItemType* meat = engine::Resources::Load<ItemType>("items/Meat");
    EXPECT_EQ(stack->GetInventory()->GetAmount(meat), 2);
    Frames(60 * 11);
    EXPECT_EQ(Dump()[0], Row("Deer Meadow", 3, 1));
}

class World1AnimalsLocked : public World1Animals {
protected:
    World1AnimalsLocked() { forestBought = false; }
};

TEST_F(World1AnimalsLocked, NoDeerUntilTheHuntingLodgeIsBought) {
    Frames(120);
    EXPECT_EQ(Dump(), nlohmann::json::array({Row("Deer Meadow", 0, 0), Row("Pond Life", 0, 0)}));
}

}  // namespace
}  // namespace game::test
