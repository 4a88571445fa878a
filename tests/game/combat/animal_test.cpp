// Animals: who dies from which hit, what a death drops and where it goes,
// and the damageable table that hunters search.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/math/vector_ops.h"
#include "tests/game/combat/animals_fixture.h"

namespace game::test {
namespace {

using engine::Vector3;

class AnimalTest : public AnimalsTest {
protected:
    AnimalTest() {
        templ = MakeDeerTemplate();
        Step();
    }
    Animal* Spawned(Vector3 pos = {0.f, 0.f, -22.5f}) {
        Animal* a = templ->Create(pos, meadow);
        // Pooled: a reused animal keeps its listeners.
        if (!heard.insert(a).second) return a;
        a->AnimalDeathEvent.Subscribe([this](Animal*) { order += "A"; });
        a->DeathEvent().Subscribe([this](IDamagable*) { order += "D"; });
        a->TakeDamageEvent().Subscribe([this](int amount) { damaged.push_back(amount); });
        return a;
    }
    Animal* templ = nullptr;
    std::set<Animal*> heard;
    std::string order;
    std::vector<int> damaged;
};

TEST_F(AnimalTest, DiesWhenAHitTakesTheLastOfItsHealth) {
    struct Row {
        const char* name;
        std::vector<int> hits;
        std::vector<bool> alive;
        int hpLeft;
    };
    const std::vector<Row> rows = {
        {"OneLessThanHealth", {29}, {true}, 1},
        {"ExactlyHealth", {30}, {false}, 0},
        {"ThreeArrows", {10, 10, 10}, {true, true, false}, -0},
        {"Overkill", {5, 40}, {true, false}, -15},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        order.clear();
        damaged.clear();
        Animal* a = Spawned();
        EXPECT_EQ(damagables->Find(a->col.get()), static_cast<IDamagable*>(a));
        std::vector<int> expectDamaged;
        for (size_t i = 0; i < r.hits.size(); ++i) {
            EXPECT_EQ(a->TakeDamage(r.hits[i], Vector3(0.f), nullptr), r.alive[i]) << "hit " << i;
            if (r.alive[i]) expectDamaged.push_back(r.hits[i]);
        }
        EXPECT_EQ(a->currentHealth(), r.hpLeft);
        EXPECT_EQ(damaged, expectDamaged);
        const bool dead = !r.alive.back();
        EXPECT_EQ(order, dead ? "AD" : "");
        EXPECT_EQ(a->gameObject()->ActiveSelf(), !dead);
        EXPECT_EQ(damagables->Contains(a->col.get()), !dead);
        if (!dead) a->TakeDamage(100, Vector3(0.f), nullptr);
    }
}

TEST_F(AnimalTest, AShotArrivingAfterTheKillChangesNothing) {
    Animal* a = Spawned();
    EXPECT_FALSE(a->TakeDamage(30, Vector3(0.f), nullptr));
    EXPECT_FALSE(a->TakeDamage(10, Vector3(0.f), nullptr));
    EXPECT_EQ(order, "AD");
    EXPECT_TRUE(damaged.empty());
    Step();
    EXPECT_EQ(LyingItems().size(), 2u);
}

TEST_F(AnimalTest, ComesBackWholeAndSaysItRespawned) {
    Animal* a = Spawned();
    int respawned = 0;
    a->OnRespawnedEvent().Subscribe([&] { ++respawned; });
    a->TakeDamage(30, Vector3(0.f), nullptr);
    Step(2);
    // Three in the pool: the dead one comes out last.
    Animal* b = templ->Create({0, 0, -20}, meadow);
    Animal* c = templ->Create({0, 0, -20}, meadow);
    Animal* again = templ->Create({1, 0, -21}, meadow);
    EXPECT_NE(b, a);
    EXPECT_NE(c, a);
    ASSERT_EQ(again, a);
    EXPECT_EQ(respawned, 1);
    EXPECT_FALSE(a->beenDead());
    EXPECT_EQ(a->currentHealth(), 30);
    EXPECT_TRUE(damagables->Contains(a->col.get()));
    EXPECT_EQ(a->transform().Position(), Vector3(1, 0, -21));
}

TEST_F(AnimalTest, AHitThatLeavesItAliveMakesItRunFromTheHitter) {
    TestHunter* hunter = MakeHunter(5, {-3.f, 0.f, -22.5f});
    Animal* a = Spawned({0.f, 0.f, -22.5f});
    std::vector<Vector3> fled;
    a->FleeEvent.Subscribe([&](Vector3 d) { fled.push_back(d); });
    EXPECT_TRUE(a->TakeDamage(10, Vector3(0.f), hunter));
    ASSERT_EQ(fled.size(), 1u);
    EXPECT_NEAR(fled[0].x, 1.f, 1e-5f);
    EXPECT_NEAR(fled[0].z, 0.f, 1e-5f);
    EXPECT_EQ(a->LastHiter(), nullptr);
    // A danger right on top of it gives no direction.
    a->SetAsDanger(a->transform().Position() + Vector3(0.f, 2.f, 0.f));
    EXPECT_EQ(fled.back(), Vector3(0.f));
}

TEST_F(AnimalTest, TheLootFliesIntoTheKillersContainer) {
    TestHunter* hunter = MakeHunter(5);
    Animal* a = Spawned({2.f, 0.f, -22.f});
    a->TakeDamage(30, Vector3(0.f), hunter);
    EXPECT_EQ(a->LastHiter(), static_cast<IAttacker*>(hunter));
    Step();
    std::vector<PickupItem_Item*> thrown = LyingItems();
    ASSERT_EQ(thrown.size(), 2u);
    StepSeconds(kThrow / 0.75f);
    for (PickupItem_Item* p : thrown) {
        if (!p->IsPicked()) {
            const Vector3 d = p->transform().Position() - Vector3(2.f, 0.f, -22.f);
            EXPECT_NEAR(std::hypot(d.x, d.z), 1.5f, 0.05f);
        }
    }
    StepSeconds(kLandAndSettle + kPick);
    EXPECT_EQ(hunterContainer->GetInventory()->GetAmount(meat), 2);
    EXPECT_TRUE(LyingItems().empty());
}

TEST_F(AnimalTest, LootOfAnAnimalKilledByNobodyStaysOnTheGround) {
    MakeHunter(5);
    Animal* a = Spawned({2.f, 0.f, -22.f});
    a->TakeDamage(30, Vector3(0.f), nullptr);
    StepSeconds(kLandAndSettle + kPick + 1.f);
    EXPECT_EQ(LyingItems().size(), 2u);
    EXPECT_EQ(hunterContainer->GetInventory()->GetAmount(meat), 0);
}

TEST_F(AnimalTest, AFullHunterLeavesWhatItCannotCarry) {
    TestHunter* hunter = MakeHunter(1);
    Animal* a = Spawned({2.f, 0.f, -22.f});
    a->TakeDamage(30, Vector3(0.f), hunter);
    StepSeconds(kLandAndSettle + kPick + 0.5f);
    EXPECT_EQ(hunterContainer->GetInventory()->GetAmount(meat), 1);
    EXPECT_EQ(LyingItems().size(), 1u);
}

}  // namespace
}  // namespace game::test
