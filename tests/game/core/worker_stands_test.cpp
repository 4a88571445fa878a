// The registry through which stations announce their worker stands.
#include <gtest/gtest.h>

#include "game/core/interfaces.h"
#include "game/items/item_type.h"
#include "tests/game/core/game_fixture.h"
#include "tests/game/core/test_stand.h"

namespace game {
namespace {

using test::TestStand;

class WorkerStands : public test::GameTest {
protected:
    // The stand is only created here, not registered, so each test decides the order of
    // registration. Waste spots need no item type, hence the null default.
    TestStand* MakeStand(const char* name, ItemType* type = nullptr) {
        auto* s = h.Create(name)->AddComponent<TestStand>();
        s->type = type;
        return s;
    }
};

TEST_F(WorkerStands, OneProviderPerItemTypeUntilItGoes) {
    ItemType* burger = MakeAsset<ItemType>("items/Burger");
    ItemType* cola = MakeAsset<ItemType>("items/Cola");
    TestStand* first = MakeStand("first", burger);
    TestStand* second = MakeStand("second", burger);
    EXPECT_TRUE(AITaskData::AddProvider(first));
    EXPECT_FALSE(AITaskData::AddProvider(second));
    // The refused second stand must not have replaced the first in the map.
    EXPECT_EQ(AITaskData::materialProviders().at(burger).get(), first);
    EXPECT_TRUE(AITaskData::AddProvider(MakeStand("cola", cola)));
    EXPECT_FALSE(AITaskData::AddProvider(nullptr));

    // A destroyed provider no longer holds its type.
    h.Rt().Destroy(first->gameObject());
    // The step completes the destruction; the entry under burger then no longer blocks second,
    // though nobody removed it by hand.
    h.Step();
    EXPECT_TRUE(AITaskData::AddProvider(second));
    EXPECT_EQ(AITaskData::materialProviders().at(burger).get(), second);
}

TEST_F(WorkerStands, AShelfOrFactoryAddedTwiceIsListedOnceInTheOrderFirstAdded) {
    for (auto list : {&AITaskData::ActiveShelves, &AITaskData::ActiveFactories}) {
        auto add = list == &AITaskData::ActiveShelves ? &AITaskData::AddActiveShelf : &AITaskData::AddActiveFactory;
        TestStand* food = MakeStand("food");
        TestStand* other = MakeStand("other");
        add(food);
        add(other);
        add(food);  // its table and the shelf on it both initiate it
        add(nullptr);
        ASSERT_EQ(list().size(), 2u);
        EXPECT_EQ(list()[0].get(), food);
        EXPECT_EQ(list()[1].get(), other);
    }
}

TEST_F(WorkerStands, WasteSpotsAreListedPerAdditionAndRemovedOneAtATime) {
    TestStand* plate = MakeStand("plate");
    TestStand* other = MakeStand("other");
    AITaskData::RemoveWasteSpawner(plate);  // nothing listed yet: nothing happens
    AITaskData::AddWasteSpawner(plate);
    AITaskData::AddWasteSpawner(other);
    AITaskData::AddWasteSpawner(plate);
    AITaskData::RemoveWasteSpawner(plate);
    // A reference, so the checks below see later removals without asking for the list again.
    auto& spots = AITaskData::WasteSpawners();
    ASSERT_EQ(spots.size(), 2u);
    // The list was plate, other, plate. One removal takes the earliest plate and keeps the order
    // of the rest, which leaves other, plate.
    EXPECT_EQ(spots[0].get(), other);
    EXPECT_EQ(spots[1].get(), plate);
    // A stand that was never added matches no entry, so both entries stay.
    AITaskData::RemoveWasteSpawner(MakeStand("stranger"));
    EXPECT_EQ(spots.size(), 2u);
    AITaskData::RemoveWasteSpawner(plate);
    // The call before took the last plate, so this one finds none and must leave other alone.
    AITaskData::RemoveWasteSpawner(plate);
    ASSERT_EQ(spots.size(), 1u);
    EXPECT_EQ(spots[0].get(), other);
}

}  // namespace
}  // namespace game
