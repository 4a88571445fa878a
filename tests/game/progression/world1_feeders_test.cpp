// The deer feeders on the real World_1: two areas on one spot at the road,
// opening in turn once the hunting lodge stands, each paid in cash and wood
// and each raising the meadow's deer level by one.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/runtime.h"
#include "game/combat/animal_spawner.h"
#include "game/core/scriptable_values.h"
#include "game/items/container.h"
#include "game/items/inventory.h"
#include "game/items/item_type.h"
#include "engine/physics/rigidbody.h"
#include "game/player/character_motor.h"
#include "game/presentation/components/int_based_activator.h"
#include "game/progression/unlockable_area.h"
#include "tests/game/autoplay/world1_fixture.h"

namespace game::test {
namespace {

using engine::Vector3;

class World1Feeders : public World1Test {
protected:
    void SeedStore(engine::PreferenceStore& store) override {
        World1Test::SeedStore(store);
        store.SetInt("World_1A04Money", 0);
        if (!lodgeBought) return;
        store.SetInt("World_1A09Money", 0);
        store.SetInt("World_1A09Wood", 0);
        store.SetInt("World_1A14Money", 0);  // the first feeder waits for the hunter
        if (!firstFeederBought) return;
        store.SetInt("World_1A17Money", 0);
        store.SetInt("World_1A17Wood", 0);
    }
    UnlockableArea* Area(const std::string& name) {
        for (UnlockableArea* a : runtime->FindObjectsOfType<UnlockableArea>(true))
            if (a->gameObject()->Name() == name) return a;
        return nullptr;
    }
    engine::GameObject* Object(const std::string& name) {
        for (IntBasedActivator* a : runtime->FindObjectsOfType<IntBasedActivator>(true))
            for (const auto& o : a->upgradeObjects)
                if (o && o->Name() == name) return o.get();
        return nullptr;
    }
    AnimalSpawner* Meadow() {
        for (AnimalSpawner* s : runtime->FindObjectsOfType<AnimalSpawner>(true))
            if (s->gameObject()->Name() == "Deer Meadow") return s;
        return nullptr;
    }
    // The level's heads: the living and those the hunter (bought here) killed
    // that are on their way back.
    size_t Heads() { return Meadow()->currentAnimals().size() + static_cast<size_t>(Meadow()->pendingRespawns()); }
    // Stand on the feeders' pay zone with the price in the purse until it is paid.
    void PayAtTheRoad(int cash, int wood) {
        auto* currency = engine::Resources::Load<Inventory>("inventories/Currency");
        currency->TryAdd(engine::Resources::Load<ItemType>("items/Money"), cash);
        currency->TryAdd(engine::Resources::Load<ItemType>("items/Wood"), wood);
        auto* motor = runtime->FindObjectOfType<CharacterMotor>();
        motor->rb()->SetPosition({0.f, 0.05f, -9.f});
        Frames(10);
        // Payment starts when the thumb lifts.
        motor->GetComponent<Container>()->DepleteEvent.Invoke(true);
        Frames(60 * 8);
    }
    ScriptableInt* DeerLevel() { return engine::Resources::Load<ScriptableInt>("combat/DeerLevel"); }

    bool lodgeBought = true;
    bool firstFeederBought = false;
};

TEST_F(World1Feeders, EachFeederRaisesTheDeerLevelAndTheSecondOpensAfterTheFirst) {
    Frames(120);
    UnlockableArea* first = Area("Area 17 Deer Feeder I");
    UnlockableArea* second = Area("Area 21 Deer Feeder II");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->state, UnlockAreaState::InProgress);
    EXPECT_EQ(second->state, UnlockAreaState::Locked);
    EXPECT_EQ(DeerLevel()->Value(), 0);
    ASSERT_NE(Object("Feeder I"), nullptr);
    EXPECT_FALSE(Object("Feeder I")->ActiveInHierarchy());
    EXPECT_EQ(Meadow()->currentAnimals().size(), 3u);

    PayAtTheRoad(150, 10);
    EXPECT_EQ(first->state, UnlockAreaState::Finished);
    EXPECT_EQ(DeerLevel()->Value(), 1);
    EXPECT_TRUE(Object("Feeder I")->ActiveInHierarchy());
    EXPECT_FALSE(Object("Feeder II")->ActiveInHierarchy());
    EXPECT_EQ(second->state, UnlockAreaState::InProgress);
    Frames(60 * 15);
    EXPECT_EQ(Heads(), 5u);

    PayAtTheRoad(250, 20);
    EXPECT_EQ(second->state, UnlockAreaState::Finished);
    EXPECT_EQ(DeerLevel()->Value(), 2);
    EXPECT_TRUE(Object("Feeder II")->ActiveInHierarchy());
    Frames(60 * 15);
    EXPECT_EQ(Heads(), 7u);
}

class World1FeedersBeforeTheLodge : public World1Feeders {
protected:
    World1FeedersBeforeTheLodge() { lodgeBought = false; }
};

TEST_F(World1FeedersBeforeTheLodge, NoFeederZoneOpensWhileTheHuntingLodgeIsUnbought) {
    Frames(120);
    EXPECT_EQ(Area("Area 17 Deer Feeder I")->state, UnlockAreaState::Locked);
    EXPECT_EQ(Area("Area 21 Deer Feeder II")->state, UnlockAreaState::Locked);
}

class World1FeedersRestored : public World1Feeders {
protected:
    World1FeedersRestored() { firstFeederBought = true; }
    void SeedStore(engine::PreferenceStore& store) override {
        World1Feeders::SeedStore(store);
        store.SetInt("DeerLevel", 1);
    }
};

TEST_F(World1FeedersRestored, ABoughtFeederComesBackStandingWithItsDeer) {
    Frames(120);
    EXPECT_EQ(Area("Area 17 Deer Feeder I")->state, UnlockAreaState::Finished);
    EXPECT_EQ(Area("Area 21 Deer Feeder II")->state, UnlockAreaState::InProgress);
    EXPECT_TRUE(Object("Feeder I")->ActiveInHierarchy());
    EXPECT_FALSE(Object("Feeder II")->ActiveInHierarchy());
    EXPECT_EQ(Meadow()->currentAnimals().size(), 5u);
}

}  // namespace
}  // namespace game::test
