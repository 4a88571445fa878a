// Hook order across creation, activation and destruction.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/runtime.h"
#include "tests/support/harness.h"

namespace engine {
namespace {

// Recorders append here when it is set. SetUp points it at the fixture's log and TearDown clears
// it, so hooks that fire while the harness is being destroyed are dropped.
std::vector<std::string>* g_log = nullptr;

struct Recorder : Component {
    // Stays "R" until the caller changes it, which shows which hooks ran inside AddComponent,
    // before the id could be set.
    std::string id = "R";
    bool disableInCreated = false;
    void Say(const std::string& what) {
        if (g_log) g_log->push_back(id + "." + what);
    }
    void Created() override {
        Say("Created");
        // Logged first, then disabled from inside the hook, so the test sees what the runtime does
        // when Created itself turns the component off.
        if (disableInCreated) SetEnabled(false);
    }
    void Started() override { Say("Started"); }
    void Enabled() override { Say("Enabled"); }
    void Disabled() override { Say("Disabled"); }
    void Tick() override { Say("Tick"); }
    void Destroyed() override { Say("Destroyed"); }
    // Not a hook: the test calls it directly to show that a disabled component still answers.
    void Poke() { Say("Poke"); }
};

class Hooks : public ::testing::Test {
protected:
    void SetUp() override { g_log = &log; }
    void TearDown() override { g_log = nullptr; }
    // With no object given, makes a new one named after the id. The id is assigned after
    // AddComponent, so hooks that run at once log "R", while hooks held back by an inactive object
    // log the id.
    Recorder* Make(const std::string& id, GameObject* g = nullptr) {
        if (!g) g = h.Create(id);
        auto* r = g->AddComponent<Recorder>();
        r->id = id;
        return r;
    }
    // Returns the lines since the last call and empties the log, so an expectation never repeats
    // earlier hooks. Tests also call it just to discard setup lines.
    std::vector<std::string> Take() {
        auto out = log;
        log.clear();
        return out;
    }
    std::vector<std::string> log;
    test::Harness h;
};

using Log = std::vector<std::string>;

TEST_F(Hooks, AddComponentOnActiveObjectRunsCreatedAndEnabledAtOnceThenStartedBeforeFirstTick) {
    // The id is set after AddComponent, so the first two lines carry the default id.
    Make("A");
    EXPECT_EQ(Take(), (Log{"R.Created", "R.Enabled"}));
    h.Step();
    EXPECT_EQ(Take(), (Log{"A.Started", "A.Tick"}));
    h.Step();
    EXPECT_EQ(Take(), (Log{"A.Tick"}));
}

TEST_F(Hooks, InactiveObjectWakesOnFirstActivation) {
    GameObject* g = h.Create("A");
    // Must come before Make: on an active object Created would run inside AddComponent, and
    // nothing would be left to wake later.
    g->SetActive(false);
    Make("A", g);
    h.Step();
    EXPECT_TRUE(Take().empty());
    g->SetActive(true);
    EXPECT_EQ(Take(), (Log{"A.Created", "A.Enabled"}));
    h.Step();
    EXPECT_EQ(Take(), (Log{"A.Started", "A.Tick"}));
}

TEST_F(Hooks, ActivationAndDeactivationCallHooksInsideTheCall) {
    Recorder* r = Make("A");
    h.Step();
    Take();
    // No Step between the call and the check, so Disabled must be logged before SetActive returns.
    r->gameObject()->SetActive(false);
    EXPECT_EQ(Take(), (Log{"A.Disabled"}));
    h.Step();
    EXPECT_TRUE(Take().empty());
    r->gameObject()->SetActive(true);
    // Created is not repeated: waking an object a second time gives Enabled alone.
    EXPECT_EQ(Take(), (Log{"A.Enabled"}));
    r->SetEnabled(false);
    EXPECT_EQ(Take(), (Log{"A.Disabled"}));
    r->SetEnabled(true);
    EXPECT_EQ(Take(), (Log{"A.Enabled"}));
}

TEST_F(Hooks, ParentDeactivationReachesChildren) {
    Recorder* parent = Make("P");
    // The child's object is created under the parent's transform, so it depends on the parent's
    // active state.
    Recorder* child = Make("C", h.Create("C", &parent->transform()));
    h.Step();
    Take();
    parent->gameObject()->SetActive(false);
    // The order matters here: the parent's hook comes before the child's.
    EXPECT_EQ(Take(), (Log{"P.Disabled", "C.Disabled"}));
    EXPECT_FALSE(child->gameObject()->ActiveInHierarchy());
    // The child's own flag is untouched; it is inactive because its parent is. Code that asks
    // whether an object really runs needs ActiveInHierarchy.
    EXPECT_TRUE(child->gameObject()->ActiveSelf());
}

TEST_F(Hooks, DisabledInCreatedGetsNoStartOrTicksButDirectCallsStillReach) {
    GameObject* g = h.Create("A");
    // Holds Created back until disableInCreated is set; on an active object the hook would already
    // have run with the flag false.
    g->SetActive(false);
    auto* r = g->AddComponent<Recorder>();
    r->id = "A";
    r->disableInCreated = true;
    g->SetActive(true);
    h.Step(3);
    // Neither Enabled nor Disabled appears: the component was turned off before its first Enabled,
    // so there is nothing to pair a Disabled with. Three frames add no Started or Tick.
    EXPECT_EQ(Take(), (Log{"A.Created"}));
    r->Poke();
    EXPECT_EQ(Take(), (Log{"A.Poke"}));
}

TEST_F(Hooks, DestroyIsDeferredButHandlesEmptyAtOnce) {
    Recorder* r = Make("A");
    h.Step();
    Take();
    Ref<Recorder> ref(r);
    Ref<GameObject> obj(r->gameObject());
    Ref<Transform> tr(&r->transform());
    h.Rt().Destroy(r->gameObject());
    // Handles to the component, the object and its transform all turn empty when Destroy returns,
    // although Destroyed has not run yet.
    EXPECT_FALSE(ref);
    EXPECT_FALSE(obj);
    EXPECT_FALSE(tr);
    EXPECT_TRUE(Take().empty());  // hooks wait for the end of the frame
    h.Step();
    EXPECT_EQ(Take(), (Log{"A.Disabled", "A.Destroyed"}));  // no Tick in that frame
    EXPECT_EQ(h.Rt().ActiveScene()->ObjectCount(), 0u);
}

TEST_F(Hooks, DestroyingAComponentLeavesTheObject) {
    Recorder* a = Make("A");
    auto* b = a->gameObject()->AddComponent<Recorder>();
    b->id = "B";
    h.Step();
    Take();
    h.Rt().Destroy(a);
    // The raw pointer a is still usable here because removal waits for the end of the frame, yet
    // lookup already skips it and finds b.
    EXPECT_EQ(a->gameObject()->GetComponent<Recorder>(), b);
    h.Step();
    // B ticks first, then A's closing hooks follow at the end of the frame. A gets no Tick.
    EXPECT_EQ(Take(), (Log{"B.Tick", "A.Disabled", "A.Destroyed"}));
    EXPECT_EQ(b->gameObject()->Components().size(), 1u);
}

TEST_F(Hooks, SceneLoadRunsEveryCreatedBeforeAnyStarted) {
    // The list position is the scene index: LoadSceneNow(2) below picks "World".
    h.Rt().SetBuildScenes({"", "Boot", "World"});
    h.Rt().RegisterSceneBuilder("World", [&](Scene& s) {
        for (const char* id : {"A", "B"}) {
            GameObject* g = h.Rt().CreateObjectIn(s, id);
            // The hooks log "A" and "B" rather than "R", so they wait until the builder has
            // returned and the ids are set.
            g->AddComponent<Recorder>()->id = id;
        }
    });
    h.Rt().LoadSceneNow(2);
    EXPECT_EQ(Take(), (Log{"A.Created", "A.Enabled", "B.Created", "B.Enabled"}));
    h.Step();
    // Started runs for both objects before either ticks, so a Tick may rely on what another
    // object's Started set up.
    EXPECT_EQ(Take(), (Log{"A.Started", "B.Started", "A.Tick", "B.Tick"}));
}

TEST_F(Hooks, CopyRunsCreatedInsideTheCallAndRemapsInnerReferences) {
    struct Linker : Component {
        Ref<Transform> target;
        Ref<Transform> outside;
        // Names both references to the visitor, the way the copy finds and remaps them.
        void Fields(FieldVisitor& v) override {
            v.Field("target", target);
            v.Field("outside", outside);
        }
    };
    GameObject* other = h.Create("Other");
    GameObject* tmpl = h.Rt().CreateObjectIn(h.Rt().TemplateScene(), "Tmpl");
    GameObject* inner = h.Rt().CreateObjectIn(h.Rt().TemplateScene(), "Inner");
    // Puts Inner inside the copied hierarchy. Other stays outside it, which is why the two
    // references end up differently below.
    inner->transform().SetParent(&tmpl->transform(), false);
    auto* l = tmpl->AddComponent<Linker>();
    l->target = Ref<Transform>(&inner->transform());
    l->outside = Ref<Transform>(&other->transform());
    Make("T", tmpl);
    EXPECT_TRUE(Take().empty());  // templates never run

    GameObject* copy = h.Rt().Instantiate(*tmpl);
    // The lines say "T", so the copied id is in place before Created runs.
    EXPECT_EQ(Take(), (Log{"T.Created", "T.Enabled"}));
    auto* cl = copy->GetComponent<Linker>();
    ASSERT_NE(cl, nullptr);
    // A reference into the template is redirected to the matching child of the copy; one that
    // points outside keeps its target.
    EXPECT_EQ(cl->target.get(), copy->transform().GetChild(0));
    EXPECT_EQ(cl->outside.get(), &other->transform());
    GameObject* copy2 = h.Rt().Instantiate(*tmpl);
    EXPECT_EQ(copy2->GetComponent<Linker>()->target.get(), copy2->transform().GetChild(0));
    EXPECT_NE(copy2->GetComponent<Linker>()->target.get(), cl->target.get());
}

// A copy made ahead of need runs nothing and is seen by nothing until it is
// woken; woken, it is what a copy made at that moment would be: its hooks
// run inside the call and it ticks and sits in the scene after what was
// made in between.
TEST_F(Hooks, ADormantCopyWakesAsIfMadeWhenWoken) {
    struct Linker : Component {
        Ref<Transform> target;
        void Fields(FieldVisitor& v) override { v.Field("target", target); }
    };
    GameObject* tmpl = h.Rt().CreateObjectIn(h.Rt().TemplateScene(), "T");
    GameObject* inner = h.Rt().CreateObjectIn(h.Rt().TemplateScene(), "C");
    inner->transform().SetParent(&tmpl->transform(), false);
    tmpl->AddComponent<Linker>()->target = Ref<Transform>(&inner->transform());
    Make("T", tmpl);
    Make("C", inner);

    GameObject* copy = h.Rt().InstantiateDormant(*tmpl);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(h.Rt().IsDormant(*copy));
    EXPECT_EQ(copy->GetComponent<Linker>()->target.get(), copy->transform().GetChild(0));
    h.Step();
    h.Step();
    EXPECT_TRUE(Take().empty()) << "no hook, no tick while dormant";
    EXPECT_EQ(h.Rt().FindObject("T"), nullptr);
    EXPECT_TRUE(h.Rt().FindObjectsOfType<Recorder>(true).empty());

    GameObject* b = h.Create("B");
    Make("B", b);
    h.Step();
    Take();
    h.Rt().Awaken(*copy);
    EXPECT_FALSE(h.Rt().IsDormant(*copy));
    EXPECT_EQ(copy->GetScene(), h.Rt().ActiveScene());
    EXPECT_EQ(copy->transform().GetChild(0)->gameObject()->GetScene(), h.Rt().ActiveScene());
    EXPECT_EQ(Take(), (Log{"T.Created", "T.Enabled", "C.Created", "C.Enabled"}));
    h.Step();
    EXPECT_EQ(Take(), (Log{"T.Started", "C.Started", "B.Tick", "T.Tick", "C.Tick"}));
    const auto& objects = h.Rt().ActiveScene()->Objects();
    auto at = [&](const GameObject* g) {
        return std::find_if(objects.begin(), objects.end(), [&](auto& p) { return p.get() == g; }) -
               objects.begin();
    };
    EXPECT_LT(at(b), at(copy));
    EXPECT_EQ(at(copy) + 1, at(copy->transform().GetChild(0)->gameObject()));

    // Only a dormant root wakes, and only once.
    h.Rt().Awaken(*copy);
    h.Rt().Awaken(*b);
    EXPECT_TRUE(Take().empty());
}

TEST_F(Hooks, ADormantCopyDestroyedGoesWithoutAHook) {
    GameObject* tmpl = h.Rt().CreateObjectIn(h.Rt().TemplateScene(), "T");
    Make("T", tmpl);
    GameObject* copy = h.Rt().InstantiateDormant(*tmpl);
    Ref<GameObject> handle(copy);
    h.Rt().Destroy(copy);
    EXPECT_FALSE(handle);
    h.Step();
    EXPECT_TRUE(Take().empty());
    // Destroyed, it can no longer be woken.
    GameObject* again = h.Rt().InstantiateDormant(*tmpl);
    h.Rt().Destroy(again);
    h.Rt().Awaken(*again);
    EXPECT_TRUE(Take().empty());
    h.Step();
}

TEST_F(Hooks, DeactivationDuringTeardownIsTolerated) {
    // A pool-like component that hides other objects while its scene dies.
    struct Hider : Component {
        Ref<GameObject> other;
        void Disabled() override {
            // A handle to a destroyed object tests false, so the check guards against an object
            // that went first.
            if (other) other->SetActive(false);
        }
    };
    GameObject* a = h.Create("A");
    GameObject* b = h.Create("B");
    a->AddComponent<Hider>()->other = Ref<GameObject>(b);
    // The two hide each other, so one Disabled can set off the other while the scene is being
    // unloaded. The load must still finish.
    b->AddComponent<Hider>()->other = Ref<GameObject>(a);
    Make("C", b);
    h.Rt().SetBuildScenes({"", "Next"});
    h.Rt().RegisterSceneBuilder("Next", [](Scene&) {});
    h.Rt().LoadSceneNow(1);
    EXPECT_EQ(h.Rt().ActiveScene()->Name(), "Next");
}

}  // namespace
}  // namespace engine
