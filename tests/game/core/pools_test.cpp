#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/core/lifecycle.h"
#include "game/core/pool_reserve.h"
#include "game/core/pools.h"
#include "tests/game/core/game_fixture.h"

namespace game {
namespace {

struct Crate : PooledComponent {
    Crate() = default;
    Crate(const Crate& o) : PooledComponent(o), made(o.made), copies(o.copies) { ++*copies; }
    int initiated = 0;
    // Shared by the template and its copies: how many were initiated, in
    // order, and how many copies exist.
    std::shared_ptr<int> made = std::make_shared<int>(0);
    std::shared_ptr<int> copies = std::make_shared<int>(0);
    int order = -1;
    int createdAt = -1;
    void Created() override { createdAt = *made; }
    void ObjectInitiated() override {
        ++initiated;
        order = (*made)++;
    }
};

class Pools : public test::GameTest {
protected:
    Pools() {
        engine::GameObject* t = h.Rt().CreateObjectIn(h.Rt().TemplateScene(), "Crate");
        templ = t->AddComponent<Crate>();
        // The batch size behind the names expected below: three members, numbered 0 to 2.
        templ->initialPoolSize = 3;
    }
    Crate* templ;
};

TEST_F(Pools, GrowsInNumberedBatchesAndHandsOutTheOldestFirst) {
    Crate* first = templ->Get<Crate>(true);
    ASSERT_NE(first, nullptr);
    engine::GameObject* poolObject = h.Rt().FindObject("Pool-Crate");
    ASSERT_NE(poolObject, nullptr);
    EXPECT_EQ(first->Name(), "Crate 0");
    EXPECT_EQ(first->initiated, 1);
    EXPECT_TRUE(first->gameObject()->ActiveSelf());
    EXPECT_EQ(templ->Get<Crate>(true)->Name(), "Crate 1");
    EXPECT_EQ(templ->Get<Crate>(true)->Name(), "Crate 2");
    EXPECT_EQ(templ->Get<Crate>(true)->Name(), "Crate 0");  // a new batch numbers from 0 again
    // None of the earlier crates was switched off, so the pool must hand out new ones and may not
    // repeat the first.
    EXPECT_NE(templ->Get<Crate>(true), first);
}

TEST_F(Pools, SameFrameReuseStaysWhereItIs) {
    engine::GameObject* holder = h.Create("holder");
    Crate* c = templ->Get<Crate>(&holder->transform(), true);
    h.Step();
    c->gameObject()->SetActive(false);
    // The first two batch members are still ready; take them, then ours comes back.
    templ->Get<Crate>(true);
    templ->Get<Crate>(true);
    Crate* again = templ->Get<Crate>(false);
    EXPECT_EQ(again, c);
    // Switched on before a step has passed since it was switched off, which cancels the pending
    // move back under the pool.
    again->gameObject()->SetActive(true);
    h.Step();
    EXPECT_EQ(again->transform().Parent(), &holder->transform());  // not moved under the pool
    // The same again but left off over the step, so this time the move does take place.
    again->gameObject()->SetActive(false);
    h.Step();
    EXPECT_EQ(again->transform().Parent()->Name(), "Pool-Crate");
}

TEST_F(Pools, AfterASceneChangeAFreshPoolIsMade) {
    h.Rt().SetBuildScenes({"", "A", "B"});
    h.Rt().RegisterSceneBuilder("A", [](engine::Scene&) {});
    h.Rt().RegisterSceneBuilder("B", [](engine::Scene&) {});
    h.Rt().LoadSceneNow(1);
    templ->Get<Crate>(true);
    // The pool object belonged to scene A and goes with it, while the template still refers to
    // that pool. The next Get has to notice this and build another.
    h.Rt().LoadSceneNow(2);
    EXPECT_EQ(h.Rt().FindObject("Pool-Crate"), nullptr);
    Crate* c = templ->Get<Crate>(true);
    ASSERT_NE(c, nullptr);
    EXPECT_NE(h.Rt().FindObject("Pool-Crate"), nullptr);
    EXPECT_EQ(c->Name(), "Crate 0");
}

// The same takes and returns on a growing pool and on one reserved up front:
// the reserved one copies everything at once but wakes each copy (its hooks,
// its initiation, its name) when and in the order the growing one makes
// them, and copies nothing more while the reserve lasts.
TEST_F(Pools, AReserveHandsOutWhatAGrowingPoolWouldInTheSameOrder) {
    engine::GameObject* t = h.Rt().CreateObjectIn(h.Rt().TemplateScene(), "Barrel");
    Crate* reserved = t->AddComponent<Crate>();
    reserved->initialPoolSize = 3;
    Pool* pool = Pool::ReservePool(reserved, 7);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(*reserved->copies, 7);
    EXPECT_EQ(pool->Size(), 7);
    EXPECT_EQ(*reserved->made, 0) << "nothing of a reserved copy runs before it is handed out";
    EXPECT_TRUE(h.Rt().FindObjectsOfType<Crate>(true).empty());

    struct Took {
        int order;
        int createdAt;
        std::string name;
        bool operator==(const Took&) const = default;
    };
    auto play = [&](Crate* templ) {
        std::vector<Took> took;
        std::vector<Crate*> out;
        auto take = [&](int n) {
            for (int i = 0; i < n; ++i) {
                out.push_back(templ->Get<Crate>(true));
                took.push_back({out.back()->order, out.back()->createdAt,
                                out.back()->Name().substr(out.back()->Name().find(' '))});
            }
        };
        auto giveBack = [&](int n) {
            for (int i = 0; i < n; ++i) {
                out.front()->gameObject()->SetActive(false);
                out.erase(out.begin());
            }
        };
        take(2);
        giveBack(1);
        take(3);  // one comes back, then the first batch runs out
        h.Step();
        giveBack(3);
        take(5);
        return took;
    };
    const std::vector<Took> growing = play(templ);
    const std::vector<Took> fromReserve = play(reserved);
    EXPECT_EQ(growing, fromReserve);
    EXPECT_EQ(*reserved->copies, 7) << "nothing copied while the reserve lasts";
    EXPECT_EQ(*reserved->made, 6) << "woken a batch at a time, as the growing pool made them";
    EXPECT_EQ(*templ->copies, 6);

    engine::LogCapture log;
    for (int i = 0; i < 6; ++i) reserved->Get<Crate>(true);
    EXPECT_GT(*reserved->copies, 7);
    EXPECT_EQ(log.Count("past the 7 its world reserves"), 1) << "said once, however far it grows";
}

// A reserve that runs out inside a batch: the batch is finished by growing,
// numbered on from the woken ones as one growth numbers its batch.
TEST_F(Pools, AReserveRunningOutMidBatchNumbersAsAGrowthWould) {
    engine::GameObject* t = h.Rt().CreateObjectIn(h.Rt().TemplateScene(), "Crate");
    Crate* reserved = t->AddComponent<Crate>();
    reserved->initialPoolSize = 3;
    Pool::ReservePool(reserved, 4);
    std::vector<std::string> grown, fromReserve;
    for (int i = 0; i < 7; ++i) {
        grown.push_back(templ->Get<Crate>(true)->Name());
        fromReserve.push_back(reserved->Get<Crate>(true)->Name());
    }
    EXPECT_EQ(fromReserve, grown);
    EXPECT_EQ(grown, (std::vector<std::string>{"Crate 0", "Crate 1", "Crate 2", "Crate 0", "Crate 1",
                                               "Crate 2", "Crate 0"}));
}

// A world's reserve is content: each listed template's pool is filled when
// the scene's load manager starts; a pool already made keeps its own and
// gets the rest.
TEST_F(Pools, TheWorldsReserveFillsItsPoolsAtLoad) {
    auto* reserve = MakeAsset<PoolReserve>("pools/Test");
    engine::GameObject* t = h.Rt().CreateObjectIn(h.Rt().TemplateScene(), "Barrel");
    Crate* barrel = t->AddComponent<Crate>();
    reserve->pools = {{engine::Ref<PooledComponent>(templ), 5},
                      {engine::Ref<PooledComponent>(barrel), 4},
                      {engine::Ref<PooledComponent>(), 3},
                      {engine::Ref<PooledComponent>(barrel), 0}};
    templ->Get<Crate>(true);  // its pool is there already, with one batch of three
    engine::GameObject* managers = h.Create("Managers");
    managers->AddComponent<LoadManager>()->poolReserve = reserve;
    h.Step();
    EXPECT_EQ(*templ->copies, 5);
    EXPECT_EQ(*barrel->copies, 4);
    EXPECT_EQ(*barrel->made, 0);
}

// A reserve that a scene change leaves unused goes with its pool.
TEST_F(Pools, AnUnusedReserveGoesWithItsScene) {
    h.Rt().SetBuildScenes({"", "A", "B"});
    h.Rt().RegisterSceneBuilder("A", [](engine::Scene&) {});
    h.Rt().RegisterSceneBuilder("B", [](engine::Scene&) {});
    h.Rt().LoadSceneNow(1);
    Pool* pool = Pool::ReservePool(templ, 6);
    ASSERT_NE(pool, nullptr);
    Crate* first = templ->Get<Crate>(true);
    engine::Ref<Crate> woken(first);
    const long before = templ->copies.use_count();
    h.Rt().LoadSceneNow(2);
    h.Step();
    EXPECT_FALSE(woken);
    EXPECT_EQ(templ->copies.use_count(), before - 6) << "every copy, woken or dormant, is freed";
    EXPECT_EQ(templ->Get<Crate>(true)->Name(), "Crate 0");
}

}  // namespace
}  // namespace game
