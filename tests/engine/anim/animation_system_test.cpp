// The animation stage: who is stepped, in which order, with which time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "tests/engine/anim/anim_fixture.h"

namespace engine::test {
namespace {

// AddComponent creates the probes without arguments, so they reach the running test's log through
// this pointer. It is set only between SetUp and TearDown; Mark must not run outside that span.
std::vector<std::string>* g_order = nullptr;

struct OrderProbe : Component {
    void Mark(const std::string& id) { g_order->push_back(id); }
    static void Operations(OperationTable& ops) { ops.Add("Mark", &OrderProbe::Mark); }
};

class AnimationStage : public AnimTest {
protected:
    void SetUp() override { g_order = &order; }
    void TearDown() override { g_order = nullptr; }
    // The clip loops every 0.1 s and calls Mark once per loop, at 0.06 s, so the log shows both
    // who was stepped and in which order.
    AnimationClip& Marking(const std::string& id) {
        return Clip(id, 0.1f, true).AddEvent(0.06f, "Mark", OpArg(id));
    }
    GameObject* WithPlayer(const std::string& id) {
        GameObject* g = h.Create(id);
        g->AddComponent<OrderProbe>();
        g->AddComponent<ClipPlayer>()->clip = &Marking(id);
        g->GetComponent<ClipPlayer>()->Play();
        return g;
    }
    GameObject* WithAnimator(const std::string& id) {
        // Each controller is held by unique_ptr, so the address given to the Animator stays valid
        // when the vector grows.
        auto& c = controllers.emplace_back(std::make_unique<AnimatorController>());
        c->AddLayer("Base").AddState("Loop", &Marking(id));
        GameObject* g = h.Create(id);
        g->AddComponent<OrderProbe>();
        g->AddComponent<Animator>(c.get());
        return g;
    }
    std::vector<std::unique_ptr<AnimatorController>> controllers;
    std::vector<std::string> order;
};

TEST_F(AnimationStage, StepsEnabledAnimatorsAndPlayersInCreationOrder) {
    GameObject* a = WithAnimator("a");
    WithPlayer("b");
    GameObject* c = WithAnimator("c");
    GameObject* d = WithPlayer("d");
    // A player's first step shows time 0, so five steps of 1/60 s reach 4/60 = 0.067 s, just past
    // the event at 0.06 s. Six more add 0.1 s and pass the next one at 0.16 s.
    h.Step(5);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "d"}));

    order.clear();
    h.Step(6);  // one loop
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "d"}));

    c->GetComponent<Animator>()->SetEnabled(false);
    h.Rt().Destroy(d);
    order.clear();
    h.Step(6);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
    // The disabled animator c still counts and the destroyed d does not, which leaves a, b and c.
    EXPECT_EQ(h.Rt().Module<AnimationSystem>().Count(), 3u);
    (void)a;
}

TEST_F(AnimationStage, UnscaledPlayersKeepMovingWhileTheGameIsPaused) {
    GameObject* menu = h.Create("Menu");
    auto* p = menu->AddComponent<ClipPlayer>();
    p->updateMode = AnimationUpdateMode::UnscaledTime;
    // At 1 s long, the clip is still far from its end after the ten steps below. The second player
    // keeps the default update mode and serves as the contrast.
    p->clip = &HoldX("open", 1.f, 1.f, false);
    p->Play();
    GameObject* world = h.Create("World");
    auto* q = world->AddComponent<ClipPlayer>();
    q->clip = &HoldX("idle", 1.f, 1.f, false);
    q->Play();
    Time::SetTimeScale(0.f);
    h.Step(10);
    // The time scale is static state shared with other tests, so it is put back.
    Time::SetTimeScale(1.f);
    EXPECT_NEAR(p->Time(), 9.f / 60.f, 1e-4);  // the first step shows the clip's start
    EXPECT_FLOAT_EQ(q->Time(), 0.f);
}

}  // namespace
}  // namespace engine::test
