// The hunting step: it counts only what the player's inventory gains of the
// hunted item, and its guide points at a living animal, moving to another
// the moment the pointed-at one dies.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/combat/animal.h"
#include "game/combat/animal_spawner.h"
#include "game/combat/sd_damagable_col.h"
#include "game/items/inventory.h"
#include "game/tutorial/hunt_tutorial.h"
#include "tests/game/combat/still_deer.h"
#include "tests/game/tutorial/tutorial_fixture.h"

namespace game::test {
namespace {

class HuntStep : public TutorialTest {
protected:
    HuntStep() {
        damagables = MakeAsset<SD_DamagableCol>("combat/Damagables");
        level = MakeAsset<ScriptableInt>("combat/DeerLevel");
        bag = MakeAsset<Inventory>("inventories/PlayerInventory");
        bag->hasCapacity = false;
    }
    AnimalSpawner* Deer(std::vector<int> counts, engine::Transform* parent = nullptr) {
        return StillDeer{h.Rt(), damagables, level, meat}.Spawner(std::move(counts), {0.f, 0.f, 10.f}, 100.f,
                                                                  parent);
    }
    // The step, run by a manager as its only step; `log` hears the step's
    // events, `guide` every switch of the guide.
    Hunt_Tutorial* Run(int count) {
        auto* step = h.Create("Hunt Step")->AddComponent<Hunt_Tutorial>();
        step->inventory = bag;
        step->targetType = meat;
        step->targetCount = count;
        step->eventValue = "HuntDeer";
        step->description = "Hunt a deer";
        step->TutorialStartEvent().Subscribe([this] { log.push_back("start"); });
        step->TutorialProgressEvent().Subscribe([this] { log.push_back("progress"); });
        step->TutorialCompleteEvent().Subscribe([this] { log.push_back("complete"); });
        manager = Manager({step}, 0.f);
        manager->ArrowActivateEvent.Subscribe(
            [this](bool) { guide.push_back(manager->hasPointer() ? "on" : "off"); });
        h.Step();
        start->Invoke();
        h.Step(2);
        return step;
    }
    static void Kill(Animal* a) { a->TakeDamage(1000, engine::Vector3(0.f), nullptr); }

    SD_DamagableCol* damagables = nullptr;
    ScriptableInt* level = nullptr;
    Inventory* bag = nullptr;
    TutorialManager* manager = nullptr;
    std::vector<std::string> log;
    std::vector<std::string> guide;
};

TEST_F(HuntStep, OnlyGainsOfTheHuntedItemCountAndSpendingDoesNotUndoThem) {
    Deer({2});
    bag->TryAdd(meat, 3);  // already carried before the step: not counted
    Hunt_Tutorial* step = Run(4);
    ASSERT_EQ(manager->CurrentStep(), step);
    EXPECT_EQ(step->preCount(), 3);
    EXPECT_EQ(step->EventName(), "HuntDeer");
    log.clear();

    bag->TryAdd(meat, 2);
    bag->TryAdd(bun, 5);  // another item: ignored
    EXPECT_EQ(step->GetProgress(), std::make_pair(2, 4));
    bag->Use(meat, 4);  // paid away: only the baseline moves
    EXPECT_EQ(step->pickedCount(), 2);
    EXPECT_EQ(step->preCount(), 1);
    bag->TryAdd(meat, 1);
    EXPECT_EQ(step->GetProgress(), std::make_pair(3, 4));
    EXPECT_EQ(log, (std::vector<std::string>{"progress", "progress"}));

    bag->TryAdd(meat, 3);  // past the count in one go
    EXPECT_EQ(log, (std::vector<std::string>{"progress", "progress", "complete"})) << "no progress for the last gain";
    EXPECT_EQ(bag->InventoryUpdateEvent().Count(), 0u) << "lets go of the inventory";
    bag->TryAdd(meat, 1);
    EXPECT_EQ(step->pickedCount(), 6);
}

TEST_F(HuntStep, TheGuidePointsAtALivingAnimalAndMovesOnInTheSameFrameWhenItDies) {
    AnimalSpawner* deer = Deer({2});
    Hunt_Tutorial* step = Run(4);
    Animal* first = step->target();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(manager->hasPointer());
    EXPECT_EQ(step->BasePoint(), first->transform().Position());
    EXPECT_EQ(log, std::vector<std::string>{"start"});
    EXPECT_EQ(guide.back(), "on");
    guide.clear();

    Kill(first);
    Animal* second = step->target();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(guide, (std::vector<std::string>{"off", "on"}));
    EXPECT_TRUE(manager->hasPointer());

    // The last one dies: dark until one comes back, then on it.
    guide.clear();
    Kill(second);
    EXPECT_EQ(step->target(), nullptr);
    EXPECT_FALSE(manager->hasPointer());
    deer->Spawn();
    ASSERT_NE(step->target(), nullptr);
    EXPECT_TRUE(step->target()->IsLiving());
    EXPECT_EQ(guide, (std::vector<std::string>{"off", "on"}));
    EXPECT_EQ(deer->animalSpawnEvent.Count(), 0u);
}

TEST_F(HuntStep, AStepTargetedWithNoAnimalAliveStartsDarkAndCanStillComplete) {
    AnimalSpawner* deer = Deer({0});
    Hunt_Tutorial* step = Run(2);
    EXPECT_EQ(manager->CurrentStep(), step) << "it starts at once all the same";
    EXPECT_EQ(step->target(), nullptr);
    EXPECT_FALSE(manager->hasPointer());
    bag->TryAdd(meat, 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "complete"), 1);
    // An animal coming after the step is done points at nothing.
    h.Step(2);
    deer->Spawn();
    EXPECT_EQ(step->target(), nullptr);
    EXPECT_EQ(deer->animalSpawnEvent.Count(), 0u);
}

// Reached before the animals' ground is open (their spawner sleeps under a
// hidden object), the step waits without a word and points at the first deer
// once the ground opens; a scene with no such spawner at all still says so.
TEST_F(HuntStep, BeforeTheGroundOpensItWaitsQuietlyForTheSpawner) {
    engine::GameObject* forest = h.Create("Forest");
    forest->SetActive(false);
    AnimalSpawner* deer = Deer({2}, &forest->transform());
    engine::LogCapture quiet;
    Hunt_Tutorial* step = Run(2);
    EXPECT_EQ(manager->CurrentStep(), step);
    EXPECT_EQ(step->target(), nullptr);
    EXPECT_FALSE(manager->hasPointer());
    h.Step(10);
    EXPECT_TRUE(quiet.Lines().empty()) << quiet.Lines().front().text;

    forest->SetActive(true);
    h.Step();
    ASSERT_NE(step->target(), nullptr);
    EXPECT_TRUE(manager->hasPointer());
    const auto& alive = deer->currentAnimals();
    EXPECT_TRUE(std::any_of(alive.begin(), alive.end(), [&](const auto& a) { return a.get() == step->target(); }));
    EXPECT_EQ(AnimalSpawner::spawners().spawnerAdded.Count(), 0u) << "stops waiting once it has one";
    bag->TryAdd(meat, 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "complete"), 1);
    EXPECT_EQ(quiet.Count("no spawner"), 0);
}

TEST_F(HuntStep, ASceneWithNoSpawnerOfTheItemReportsItOnce) {
    engine::LogCapture errors;
    Hunt_Tutorial* step = Run(2);
    EXPECT_EQ(manager->CurrentStep(), step);
    EXPECT_EQ(errors.Count("AnimalSpawner: no spawner of an animal that drops Meat"), 1);
    // A spawner of something else joining later does not ask again.
    ItemType* fish = MakeType("Fish", 0.3f);
    StillDeer{h.Rt(), damagables, level, fish}.Spawner({1});
    h.Step();
    EXPECT_EQ(errors.Count("no spawner"), 1);
    EXPECT_EQ(step->target(), nullptr);
}

}  // namespace
}  // namespace game::test
