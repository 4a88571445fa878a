// Spawners: points in use follow the capacity, picked items regrow in place,
// and workers find the spawner as the provider of its type.
#include <gtest/gtest.h>

#include "engine/math/vector_ops.h"
#include "game/core/interfaces.h"
#include "game/economy/pickup_item_spawner.h"
#include "tests/game/economy/pickups_fixture.h"

namespace game::test {
namespace {

using engine::Vector3;

class Spawner : public PickupsTest {
protected:
    // Four crates in a row; each holds its stand (first child) and its point.
    PickupItemSpawner* MakeSpawner(int capacity) {
        engine::GameObject* g = rt().CreateObject("Crates");
        g->transform().SetPosition({10.f, 0.f, 0.f});
        auto* s = g->AddComponent<PickupItemSpawner>();
        s->itemTemplate = engine::Ref<PickupItem_Item>(MakeItemTemplate(meat));
        s->SpawnRate = 2.f;
        s->_workerPoint = {{0.f, 0.f, -1.f}, {1.f, 0.f, -1.f}};
        for (int i = 0; i < 4; ++i) {
            engine::GameObject* crate = rt().CreateObject("Crate " + std::to_string(i), &g->transform());
            crate->transform().SetLocalPosition({float(i), 0.f, 0.f});
            stands.push_back(rt().CreateObject("Stand", &crate->transform()));
            engine::GameObject* point = rt().CreateObject("Point", &crate->transform());
            point->transform().SetLocalPosition({0.f, 0.4f, 0.f});
            point->transform().SetLocalEulerAngles({0.f, 90.f, 0.f});
            s->SpawnPoints.emplace_back(&point->transform());
        }
        cap = MakeAsset<ScriptableInt>("values/CrateCapacity");
        cap->SetValue(capacity);
        s->Capacity.isScriptable = true;
        s->Capacity.scrValue = cap;
        return s;
    }
    std::vector<bool> StandsShown() {
        std::vector<bool> out;
        for (auto* s : stands) out.push_back(s->ActiveSelf());
        return out;
    }
    // Which points hold a lying item.
    std::vector<bool> Grown(PickupItemSpawner* s) {
        std::vector<bool> out;
        for (auto& p : s->SpawnPoints) {
            bool found = false;
            for (PickupItem_Item* item : LyingItems())
                found = found || engine::math::Distance(item->position(), p->Position()) < 1e-4f;
            out.push_back(found);
        }
        return out;
    }
    std::vector<engine::GameObject*> stands;
    ScriptableInt* cap = nullptr;
};

TEST_F(Spawner, RaisingTheCapacityGrowsTheNewPointsAtOnceAndLoweringItOnlyHidesStands) {
    PickupItemSpawner* s = MakeSpawner(2);
    s->Unlock(true);
    EXPECT_EQ(Grown(s), (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(StandsShown(), (std::vector<bool>{true, true, false, false}));
    cap->SetValue(4);
    EXPECT_EQ(Grown(s), (std::vector<bool>{true, true, true, true})) << "points 2 and 3 at once";
    EXPECT_EQ(StandsShown(), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(s->CurrentPointIndex(), 4);
    cap->SetValue(1);
    EXPECT_EQ(StandsShown(), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(Grown(s), (std::vector<bool>{true, true, true, true})) << "the items stay";
    cap->SetValue(9);  // more than there are points
    EXPECT_EQ(s->CurrentPointIndex(), 4);
    EXPECT_EQ(LyingItems().size(), 4u);
}

TEST_F(Spawner, APickedItemGrowsAgainInItsPlaceAfterTheSpawnRate) {
    PickupItemSpawner* s = MakeSpawner(2);
    s->Unlock(true);
    Carrier player = MakeCarrier("Player", 5);
    auto lying = LyingItems();
    ASSERT_EQ(lying.size(), 2u);
    PickupItem_Item* first = lying[0];
    Vector3 where = first->position();
    EXPECT_NEAR(engine::math::Angle(first->Graphic().Forward(), engine::kRight), 0.f, 1e-3f)
        << "faces the way its point does";
    MoveTo(player.container, where);
    Step(2);
    ASSERT_EQ(player.container->getItemCount(meat), 1);
    EXPECT_EQ(LyingItems().size(), 1u);
    StepSeconds(1.9f);
    EXPECT_EQ(LyingItems().size(), 1u) << "not before the spawn rate";
    MoveTo(player.container, {0.f, 0.f, -20.f});
    StepSeconds(0.2f);
    ASSERT_EQ(LyingItems().size(), 2u);
    EXPECT_EQ(Grown(s), (std::vector<bool>{true, true, false, false}));
    bool regrown = false;
    for (PickupItem_Item* item : LyingItems())
        regrown = regrown || engine::math::Distance(item->position(), where) < 1e-4f;
    EXPECT_TRUE(regrown);
    // Picked again: it grows again, and only once per pick.
    StepSeconds(5.f);
    EXPECT_EQ(LyingItems().size(), 2u);
}

TEST_F(Spawner, JoinsTheWorkersAsTheProviderOfItsTypeOnceUnlocked) {
    PickupItemSpawner* s = MakeSpawner(2);
    s->Unlock(false);
    EXPECT_FALSE(s->gameObject()->ActiveSelf());
    EXPECT_TRUE(LyingItems().empty());
    EXPECT_TRUE(AITaskData::materialProviders().empty());
    s->JustUnlocked();
    s->Unlock(true);  // restored and bought in one run: still one of each
    ASSERT_EQ(AITaskData::materialProviders().count(meat), 1u);
    EXPECT_EQ(AITaskData::materialProviders()[meat].get(), static_cast<IWorkerStand*>(s));
    EXPECT_EQ(s->Type(), meat);
    EXPECT_EQ(s->Stands(), (std::vector<Vector3>{{10.f, 0.f, -1.f}, {11.f, 0.f, -1.f}}));
    EXPECT_EQ(LyingItems().size(), 2u);
}

}  // namespace
}  // namespace game::test
