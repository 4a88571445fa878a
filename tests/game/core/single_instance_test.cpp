// The one live instance of a manager.
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "game/core/single_instance.h"
#include "tests/support/harness.h"

namespace game {
namespace {

struct Manager : engine::Component {
    static inline SingleInstance<Manager> Instance;
    bool replaces = false;  // Set rather than Claim
    bool started = false;
    void Created() override {
        if (replaces) {
            Instance.Set(this);
        } else if (!Instance.Claim(this)) {
            return;
        }
        started = true;
    }
    void Destroyed() override { Instance.Release(this); }
};

class SingleInstanceTest : public ::testing::Test {
protected:
    // The object stays inactive until replaces is set, because Created reads that flag and runs as
    // soon as a component stands on an active object. Activating it last makes Created run inside
    // this call, so callers can check started right away.
    Manager* Make(bool replaces) {
        engine::GameObject* g = h.Create("Manager");
        g->SetActive(false);
        auto* m = g->AddComponent<Manager>();
        m->replaces = replaces;
        g->SetActive(true);
        return m;
    }
    // Destroy alone is not enough here: the step carries the removal through, so Destroyed has run
    // and the place has been released when Drop returns.
    void Drop(Manager* m) {
        h.Rt().Destroy(m->gameObject());
        h.Step();
    }
    engine::test::Harness h;
};

TEST_F(SingleInstanceTest, ASecondClaimantDestroysItsObjectAndLeavesTheFirst) {
    EXPECT_EQ(Manager::Instance, nullptr);
    Manager* first = Make(false);
    Manager* second = Make(false);
    EXPECT_FALSE(second->started);
    EXPECT_FALSE(second->gameObject()->IsAlive());
    // The refused object's own Destroyed also calls Release. Release must ignore a caller that
    // does not hold the place, or first would be lost here.
    h.Step();
    EXPECT_EQ(Manager::Instance, first);
    Drop(first);
    EXPECT_EQ(Manager::Instance, nullptr);
    EXPECT_EQ(Manager::Instance, Make(false)) << "a later one claims the empty place";
}

TEST_F(SingleInstanceTest, OneThatReplacesStaysWhenTheReplacedOneGoes) {
    Manager* first = Make(true);
    Manager* second = Make(true);
    EXPECT_EQ(Manager::Instance, second);
    // The first one's Release arrives when second already holds the place, so it must change
    // nothing.
    Drop(first);
    EXPECT_EQ(Manager::Instance, second);
    Drop(second);
    EXPECT_EQ(Manager::Instance, nullptr);
}

TEST(SingleInstance, EachRuntimeHasItsOwnAndNoneWithoutOne) {
    EXPECT_EQ(Manager::Instance, nullptr);
    {
        engine::test::Harness h;
        h.Create("Manager")->AddComponent<Manager>();
        EXPECT_NE(Manager::Instance, nullptr);
        // With two runtimes alive, the lookup follows the newer one, whose place is still empty.
        engine::test::Harness inner;
        EXPECT_EQ(Manager::Instance, nullptr);
    }
    engine::test::Harness next;
    EXPECT_EQ(Manager::Instance, nullptr);
}

}  // namespace
}  // namespace game
