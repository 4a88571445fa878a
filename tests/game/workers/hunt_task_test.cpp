// The hunt task on a real spawner and real animals: it waits for a first
// animal, narrows the bow to its pick, keeps its distance while the animal
// runs, and moves on when its animal dies or is gone.
#include <gtest/gtest.h>

#include "engine/math/vector_ops.h"
#include "engine/nav/nav_agent.h"
#include "game/combat/animal.h"
#include "game/combat/animal_spawner.h"
#include "game/combat/fight_manager.h"
#include "game/workers/ai_task_hunt.h"
#include "game/workers/ai_task_target_check.h"
#include "tests/game/combat/still_deer.h"
#include "tests/game/combat/test_target.h"
#include "tests/game/workers/workers_fixture.h"

namespace game {
namespace {

using engine::Vector3;

class HuntTaskTest : public test::WorkersTest {
protected:
    HuntTaskTest() {
        damagables = MakeAsset<SD_DamagableCol>("combat/Damagables");
        level = MakeAsset<ScriptableInt>("combat/DeerLevel");
        grill = Stand<HoarderFiller>(meat, HoarderType::Factory, 10, {0.f, 0.f, -8.f});
    }

    AnimalSpawner* Spawner(std::vector<int> counts) {
        return test::StillDeer{h.Rt(), damagables, level, meat}.Spawner(std::move(counts));
    }

    // TargetCheck (Factory) then the hunt, with its own fight manager.
    AITaskManager* Hunter(int capacity = 4) {
        return WorkerTemplate("Hunter", capacity, [&](engine::GameObject* g, AITaskManager* m) {
            auto* f = g->AddComponent<FightManager>();
            f->damagebles = damagables;
            AddTask<AITask_TargetCheck>(g, m)->targetHoarder = HoarderType::Factory;
            auto* hunt = AddTask<AITask_Hunt>(g, m);
            hunt->distanceFromTarget = 4.f;
            hunt->updateRate = 0.5f;
        });
    }

    static AITask_Hunt* Hunt(AITaskManager* w) { return w->GetComponent<AITask_Hunt>(); }
    static Vector3 Dest(AITaskManager* w) {
        return w->GetComponent<engine::NavMeshAgent>()->Destination();
    }
    // Whether the worker's bow would take `d`.
    static bool Accepts(AITaskManager* w, IDamagable* d) {
        return w->GetComponent<FightManager>()->extraCondition(d);
    }
    // Hired and past its first look at the list, which picks the grill.
    AITaskManager* Hired() {
        AITaskManager* w = Hire(Hunter(), {0.f, 0.f, 0.f});
        h.StepSeconds(0.6f);
        return w;
    }

    SD_DamagableCol* damagables = nullptr;
    ScriptableInt* level = nullptr;
    ItemHoarder_Actual* grill = nullptr;
};

TEST_F(HuntTaskTest, AHunterOnAnEmptySpawnerTakesTheFirstAnimalThatComes) {
    AnimalSpawner* deer = Spawner({0, 1});
    AITaskManager* w = Hired();
    AITask_Hunt* hunt = Hunt(w);
    ASSERT_EQ(w->CurrentTask(), hunt);
    EXPECT_EQ(hunt->targetSpawner(), deer);
    EXPECT_EQ(hunt->target(), nullptr);
    EXPECT_TRUE(hunt->waitingForSpawn());

    level->SetValue(1);  // the spawn event comes once the animal is listed
    ASSERT_EQ(deer->currentAnimals().size(), 1u);
    Animal* first = deer->currentAnimals()[0].get();
    EXPECT_EQ(hunt->target(), first);
    EXPECT_FALSE(hunt->waitingForSpawn());
    EXPECT_EQ(deer->animalSpawnEvent.Count(), 0u);
    EXPECT_TRUE(Accepts(w, first));
}

TEST_F(HuntTaskTest, TheHunterNarrowsItsBowToItsAnimalAndKeepsItsDistanceAsItRuns) {
    AnimalSpawner* deer = Spawner({3});
    AITaskManager* w = Hired();
    AITask_Hunt* hunt = Hunt(w);
    Animal* prey = hunt->target();
    ASSERT_NE(prey, nullptr);
    for (const auto& a : deer->currentAnimals()) EXPECT_EQ(Accepts(w, a.get()), a.get() == prey);
    test::TestTarget* other = h.Create("Dummy")->AddComponent<test::TestTarget>();
    EXPECT_FALSE(Accepts(w, other));

    // The stand point: 4 from the animal, towards the worker.
    const Vector3 own = w->transform().Position();
    const Vector3 stand = hunt->GetStandPos();
    EXPECT_NEAR(Flat(stand, prey->transform().Position()), 4.f, 1e-3f);
    EXPECT_LT(Flat(stand, own), Flat(prey->transform().Position(), own));

    // The animal runs off: within one update the worker heads for the new point.
    prey->transform().SetPosition({6.f, 0.f, 12.f});
    h.StepSeconds(0.55f);
    const Vector3 dest = Dest(w);
    EXPECT_NEAR(Flat(dest, prey->transform().Position()), 4.f, 0.3f);
    EXPECT_LT(hunt->timer(), hunt->updateRate);
}

TEST_F(HuntTaskTest, ItsAnimalDyingOrGoneSwitchesToAnotherLivingOne) {
    Spawner({3});
    AITaskManager* w = Hired();
    AITask_Hunt* hunt = Hunt(w);
    Animal* first = hunt->target();
    ASSERT_NE(first, nullptr);

    // Killed by anyone: the next animal in the same frame, the bow follows.
    first->TakeDamage(100, Vector3(0.f), nullptr);
    Animal* second = hunt->target();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->IsLiving());
    EXPECT_TRUE(Accepts(w, second));
    EXPECT_FALSE(Accepts(w, first));
    EXPECT_EQ(first->AnimalDeathEvent.Count(), 0u);  // nobody holds on to the dead one

    // Taken away without a death (its object gone): picked up at the next update.
    h.Rt().Destroy(second->gameObject());
    h.Step(2);
    Animal* third = hunt->target();
    ASSERT_NE(third, nullptr);
    EXPECT_NE(third, first);
    EXPECT_TRUE(third->IsLiving());

    // The last one dies: wait on the spawner for the respawn.
    third->TakeDamage(100, Vector3(0.f), nullptr);
    EXPECT_EQ(hunt->target(), nullptr);
    EXPECT_TRUE(hunt->waitingForSpawn());
}

TEST_F(HuntTaskTest, NoTargetOrAFullPackEndsTheHuntAndFinishingLetsGoOfTheAnimal) {
    Spawner({2});
    AITaskManager* w = Hired();
    AITask_Hunt* hunt = Hunt(w);
    ASSERT_TRUE(hunt->HasCondition());
    Animal* prey = hunt->target();
    ASSERT_NE(prey, nullptr);

    Load(w, meat, 4);
    EXPECT_FALSE(hunt->HasCondition());
    w->container()->GetInventory()->Use(meat, 4);
    w->AIdata()->TargetFactory = engine::Ref<IWorkerStand>();
    EXPECT_FALSE(hunt->HasCondition());

    hunt->FinishTask();
    EXPECT_EQ(hunt->target(), nullptr);
    EXPECT_EQ(prey->AnimalDeathEvent.Count(), 1u);
    // The bow stays narrowed until the next hunt picks again.
    EXPECT_TRUE(Accepts(w, prey));
}

}  // namespace
}  // namespace game
