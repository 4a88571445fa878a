/*
 * Draws objects from a template's pool and checks naming, order of reuse, parenting and survival
 * of scene changes. Getting an object from the template creates the pool when needed, and
 * switching an object off makes it available again. Moving it back under the pool waits for the
 * next step.
 */
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "game/core/pools.h"
#include "tests/game/core/game_fixture.h"

namespace game {
namespace {

struct Crate : PooledComponent {
    int initiated = 0;
    void ObjectInitiated() override { ++initiated; }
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

}  // namespace
}  // namespace game
