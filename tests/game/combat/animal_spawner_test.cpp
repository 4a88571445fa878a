// Animal spawners: head counts by level, a killed animal replaced after the
// respawn delay, level raises after kills, and finding spawners by the
// item type their animals drop.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"
#include "tests/game/combat/animals_fixture.h"

namespace game::test {
namespace {

using engine::Vector3;

class AnimalSpawnerTest : public AnimalsTest {
protected:
    AnimalSpawnerTest() { templ = MakeDeerTemplate(); }
    void Kill(Animal* a) { a->TakeDamage(a->currentHealth(), Vector3(0.f), nullptr); }
    Animal* templ = nullptr;
};

TEST_F(AnimalSpawnerTest, SpawnsItsLevelsHeadCountInsideTheArea) {
    AnimalSpawner* s = MakeSpawner(templ);
    Step();
    ASSERT_EQ(s->currentAnimals().size(), 3u);
    EXPECT_EQ(s->totalSpawnCount(), 3);
    EXPECT_TRUE(s->hasAnimal());
    for (Animal* a : Living()) EXPECT_TRUE(meadow->IsInTank(a->transform().Position()));
    for (int i = 0; i < 20; ++i) {
        Animal* a = s->GetAnimal();
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->IsLiving());
    }
}

TEST_F(AnimalSpawnerTest, AKilledAnimalIsReplacedAfterTheRespawnDelay) {
    AnimalSpawner* s = MakeSpawner(templ, {3, 5, 7}, 12.f);
    Step();
    Animal* victim = s->currentAnimals()[1].get();
    Kill(victim);
    EXPECT_EQ(s->currentAnimals().size(), 2u);
    EXPECT_EQ(s->killedCount(), 1);
    StepSeconds(11.9f);
    EXPECT_EQ(s->currentAnimals().size(), 2u);
    StepSeconds(0.2f);
    ASSERT_EQ(s->currentAnimals().size(), 3u);
    EXPECT_EQ(s->totalSpawnCount(), 4);
    EXPECT_EQ(Living().size(), 3u);
    Animal* back = s->currentAnimals().back().get();
    EXPECT_EQ(back->currentHealth(), 30);
    EXPECT_TRUE(meadow->IsInTank(back->transform().Position()));
}

TEST_F(AnimalSpawnerTest, AWaitingHunterHearsOfTheFirstAnimalOnceItIsListed) {
    AnimalSpawner* s = MakeSpawner(templ, {1, 2, 3}, 2.f);
    Step();
    Kill(s->currentAnimals()[0].get());
    ASSERT_FALSE(s->hasAnimal());
    int heard = 0;
    s->animalSpawnEvent.Subscribe([&] {
        EXPECT_TRUE(s->hasAnimal());
        EXPECT_NE(s->GetAnimal(), nullptr);
        ++heard;
    });
    StepSeconds(2.1f);
    EXPECT_EQ(heard, 1);
}

TEST_F(AnimalSpawnerTest, ARaisedLevelBringsItsNewHeadsEvenAfterKills) {
    AnimalSpawner* s = MakeSpawner(templ, {3, 5, 7}, 12.f);
    Step();
    // Two killed and back: five spawns so far.
    Kill(s->currentAnimals()[0].get());
    Kill(s->currentAnimals()[0].get());
    StepSeconds(12.1f);
    ASSERT_EQ(s->totalSpawnCount(), 5);
    level->SetValue(1);
    EXPECT_EQ(s->currentAnimals().size(), 5u);
    // One on its way back counts as a head already.
    Kill(s->currentAnimals()[0].get());
    level->SetValue(2);
    EXPECT_EQ(s->currentAnimals().size(), 6u);
    StepSeconds(12.1f);
    EXPECT_EQ(s->currentAnimals().size(), 7u);
    EXPECT_EQ(Living().size(), 7u);
    // The same level again adds nothing.
    level->SetValue(2);
    EXPECT_EQ(s->currentAnimals().size(), 7u);
}

TEST_F(AnimalSpawnerTest, ALevelBeyondItsCountsIsAnErrorAndSpawnsNothing) {
    AnimalSpawner* s = MakeSpawner(templ, {2}, 12.f);
    Step();
    engine::LogCapture log;
    level->SetValue(3);
    EXPECT_TRUE(log.Contains("level 3 is beyond countPerLevel, which covers 1 levels"));
    EXPECT_EQ(s->currentAnimals().size(), 2u);
}

TEST_F(AnimalSpawnerTest, SpawnersAreFoundByTheItemTheirAnimalsDrop) {
    AnimalSpawner* deer = MakeSpawner(templ);
    Step();
    EXPECT_EQ(AnimalSpawner::GetSpawner(meat), deer);
    ItemType* fish = MakeType("Fish");
    {
        engine::LogCapture log;
        EXPECT_EQ(AnimalSpawner::GetSpawner(fish), nullptr);
        EXPECT_TRUE(log.Contains("no spawner of an animal that drops Fish"));
    }
    {
        engine::LogCapture log;
        AnimalSpawner* second = MakeSpawner(MakeDeerTemplate({}, "Deer2"), {1}, 12.f, "Second deer spawner");
        EXPECT_TRUE(
            log.Contains("a second spawner of animals that drop Meat (the first is on 'Deer spawner')"));
        Step();
        EXPECT_EQ(AnimalSpawner::GetSpawner(meat), deer);
        // It still keeps its own animals.
        EXPECT_EQ(second->currentAnimals().size(), 1u);
    }
    // A destroyed spawner gives way to the next one.
    engine::Destroy(deer->gameObject());
    Step();
    AnimalSpawner* third = MakeSpawner(MakeDeerTemplate({}, "Deer3"), {1}, 12.f, "Third deer spawner");
    EXPECT_EQ(AnimalSpawner::GetSpawner(meat), third);
}

TEST_F(AnimalSpawnerTest, ASceneChangeStartsAFreshRegistry) {
    MakeSpawner(templ);
    Step();
    ASSERT_EQ(AnimalSpawner::spawners().entries.size(), 1u);
    // However the next scene comes (here without the lifecycle object's routine).
    rt().RegisterSceneBuilder("Next", [](engine::Scene&) {});
    rt().LoadSceneNow("Next");
    EXPECT_TRUE(AnimalSpawner::spawners().entries.empty());
}

}  // namespace
}  // namespace game::test
