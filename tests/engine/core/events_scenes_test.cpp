// Events, scene changes and transforms.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/math/rotation.h"
#include "tests/support/harness.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;

struct Listener : Component {
    std::string id;
    Log* log = nullptr;
    Event<int>* source = nullptr;
    void OnValue(int v) {
        log->push_back(id + ":" + std::to_string(v));
        // The entry is logged before the handler removes itself, so the raise in which it leaves
        // still shows up once.
        if (id == "self-remove") source->Remove(this, &Listener::OnValue);
    }
};

TEST(Events, RunInSubscriptionOrderAndRaiseWalksASnapshot) {
    test::Harness h;
    Log log;
    Event<int> e;
    auto* a = h.Create("a")->AddComponent<Listener>();
    auto* b = h.Create("b")->AddComponent<Listener>();
    a->id = "self-remove";
    b->id = "b";
    for (auto* l : {a, b}) {
        l->log = &log;
        l->source = &e;
        e.Add(l, &Listener::OnValue);
    }
    // A handler added during a raise runs from the next raise on.
    e.Subscribe([&](int v) {
        log.push_back("lambda:" + std::to_string(v));
        // Each raise adds one more of these, so after raises 1 and 2 the event holds the lambda
        // and two late handlers. It subscribes to the event being raised, which must not disturb
        // the walk in progress.
        e.Subscribe([&](int w) { log.push_back("late:" + std::to_string(w)); });
    });
    e.Invoke(1);
    EXPECT_EQ(log, (Log{"self-remove:1", "b:1", "lambda:1"}));
    log.clear();
    e.Remove(b, &Listener::OnValue);
    e.Invoke(2);
    // The first listener removed itself in raise 1 and b was removed between raises. One late
    // handler answers, because the one added during raise 2 has to wait for a third.
    EXPECT_EQ(log, (Log{"lambda:2", "late:2"}));
    e.Clear();
    EXPECT_FALSE(e.HasSubscribers());
}

TEST(Events, NeverCallADestroyedComponent) {
    test::Harness h;
    Log log;
    Event<int> e;
    auto* a = h.Create("a")->AddComponent<Listener>();
    a->id = "a";
    a->log = &log;
    e.Add(a, &Listener::OnValue);
    // Destroying the object must silence its component straight away, although the component's
    // memory stays until the frame is stepped.
    h.Rt().Destroy(a->gameObject());
    e.Invoke(1);  // before the end of the frame: already gone
    h.Step();
    e.Invoke(2);  // after its memory is gone
    EXPECT_TRUE(log.empty());
}

TEST(Events, RemovalDuringARaiseTakesEffectFromTheNextRaise) {
    // Each case removes "b" from inside "a"'s call, in its own way.
    struct Case {
        const char* name;
        std::function<void(Event<int>&, int bId)> remove;
        Log expected;
    };
    // In raise 1 b still runs after its removal, since it was subscribed when the raise began.
    // Clearing also removes a, so raise 2 logs nothing there, while removal by id leaves "a2".
    const Case cases[] = {
        {"by id", [](Event<int>& e, int id) { e.Unsubscribe(id); }, {"a1", "b1", "a2"}},
        {"by clearing", [](Event<int>& e, int) { e.Clear(); }, {"a1", "b1"}},
    };
    for (const Case& c : cases) {
        Log log;
        Event<int> e;
        // Both variables are declared ahead of the first handler because it captures them by
        // reference; the id exists only once the second Subscribe has returned.
        int bId = 0;
        bool removeNow = false;
        e.Subscribe([&](int v) {
            log.push_back("a" + std::to_string(v));
            if (removeNow) c.remove(e, bId);
        });
        bId = e.Subscribe([&](int v) { log.push_back("b" + std::to_string(v)); });
        removeNow = true;
        e.Invoke(1);
        // Switched off so that raise 2 just reports who is still subscribed.
        removeNow = false;
        e.Invoke(2);
        EXPECT_EQ(log, c.expected) << c.name;
    }
}

TEST(Events, ARaiseInsideARaiseSeesRemovalsMadeBeforeIt) {
    Log log;
    Event<int> e;
    int bId = 0;
    e.Subscribe([&](int v) {
        log.push_back("a" + std::to_string(v));
        if (v == 1) {
            e.Unsubscribe(bId);
            e.Invoke(2);  // starts after the removal: b is already gone for it
        }
    });
    bId = e.Subscribe([&](int v) { log.push_back("b" + std::to_string(v)); });
    e.Invoke(1);
    // The outer raise logs a1 and, from within a, the inner raise logs a2 without b. The outer one
    // then carries on with its own snapshot and reaches b, giving b1 last.
    EXPECT_EQ(log, (Log{"a1", "a2", "b1"}));
    EXPECT_EQ(e.Count(), 1u);
}

TEST(Events, AHandlerMayDestroyTheEventItIsCalledFrom) {
    // The event lives on the heap so that a handler can free it while Invoke is still on the
    // stack. After that call the raise may not touch the event again, and the second handler must
    // not run.
    auto e = std::make_unique<Event<>>();
    int later = 0;
    e->Subscribe([&] { e.reset(); });
    e->Subscribe([&] { ++later; });
    e->Invoke();
    EXPECT_EQ(e, nullptr);
    EXPECT_EQ(later, 0);
}

TEST(Events, HandlersWhoseOwnerDiedAreErased) {
    test::Harness h;
    Event<int> e;
    auto* a = h.Create("a")->AddComponent<Listener>();
    Log log;
    a->id = "a";
    a->log = &log;
    // Holding a copy of the life token lets the test see, through use_count, when the component
    // and the event have both let go of it.
    const Life target = a->life();
    e.Add(a, &Listener::OnValue);

    // Bound to a's member, but owned by a token of its own.
    const Life owner = std::make_shared<LifeToken>();
    // The same method is now subscribed twice, so raise 1 logs "a:1" twice. The two subscriptions
    // end separately, each with its own owner.
    e.Add(a, &Listener::OnValue, owner);
    e.Invoke(1);
    EXPECT_EQ(log, (Log{"a:1", "a:1"}));
    // Marking the token dead is enough to end the subscription; the component lives on, so raise 2
    // logs a single "a:2".
    owner->alive = false;
    e.Invoke(2);
    EXPECT_EQ(log, (Log{"a:1", "a:1", "a:2"}));
    EXPECT_EQ(owner.use_count(), 1) << "the raise erased the dead owner's handler";

    h.Rt().Destroy(a->gameObject());
    h.Step();
    // No raise has happened since the object died, so the count itself must leave out handlers
    // with a dead target.
    EXPECT_EQ(e.Count(), 0u);
    e.Invoke(3);
    EXPECT_EQ(target.use_count(), 1) << "the raise erased the destroyed target's handler";
}

TEST(Events, AnEventThatIsNeverRaisedStillDropsDeadHandlersAsItGrows) {
    Event<> e;
    const Life dead = std::make_shared<LifeToken>();
    // Nothing in this test calls Invoke, so the cleanup has to happen inside the later Subscribe
    // calls. Each handler shares its owner's token, and a use_count of 1 means none of the first
    // hundred is left.
    for (int i = 0; i < 100; ++i) e.Subscribe([] {}, dead);
    dead->alive = false;
    const Life live = std::make_shared<LifeToken>();
    for (int i = 0; i < 100; ++i) e.Subscribe([] {}, live);
    EXPECT_EQ(dead.use_count(), 1);
    EXPECT_EQ(e.Count(), 100u);
}

// Listens to `source` only while enabled, without a word in Disabled().
struct EnabledListener : Component {
    Event<>* source = nullptr;
    int calls = 0;
    // The token from WhileEnabled() owns the subscription and dies at disable, so every Enabled()
    // has to subscribe afresh with a new call.
    void Enabled() override { source->Add(this, &EnabledListener::OnRaise, WhileEnabled()); }
    void OnRaise() { ++calls; }
};

TEST(Events, WhileEnabledSubscriptionsEndAtDisable) {
    test::Harness h;
    Event<> e;
    GameObject* g = h.Create("listener");
    // The object is inactive while the component is added, so Enabled(), which dereferences
    // source, first runs after source has been set.
    g->SetActive(false);
    auto* l = g->AddComponent<EnabledListener>();
    l->source = &e;
    g->SetActive(true);
    e.Invoke();
    EXPECT_EQ(l->calls, 1);

    l->SetEnabled(false);
    e.Invoke();
    EXPECT_EQ(l->calls, 1);
    EXPECT_FALSE(e.HasSubscribers());

    g->SetActive(false);
    l->SetEnabled(true);  // not enabled until its object is active again
    g->SetActive(true);
    e.Invoke();
    EXPECT_EQ(l->calls, 2) << "subscribed once again, not twice";

    g->SetActive(false);  // deactivation disables too
    e.Invoke();
    EXPECT_EQ(l->calls, 2);
}

struct Survivor : Component {
    int ticks = 0;
    Log* log = nullptr;
    // An endless coroutine that counts one tick per frame; it keeps going for as long as the
    // runtime resumes it, which makes ticks a measure of whether it survived.
    Routine Count() {
        for (;;) {
            co_await NextFrame{};
            ++ticks;
        }
    }
};
struct SceneMember : Component {
    std::string id;
    Log* log = nullptr;
    // Both log and id are filled in after AddComponent returns, so this hook relies on being
    // called later than that; log would still be null otherwise.
    void Created() override { log->push_back(id + ".Created"); }
    void Destroyed() override { log->push_back(id + ".Destroyed"); }
};

TEST(SceneChange, OldSceneGoesCompletelyBeforeTheNewOneIsCreatedAndSurvivorsKeepRunning) {
    Log log;  // outlives the runtime, whose teardown still logs
    test::Harness h;
    // A scene's build index is its position in this list, so First is 1 and Second is 2.
    h.Rt().SetBuildScenes({"", "First", "Second"});
    for (std::string name : {"First", "Second"}) {
        // The name is captured by copy because the loop variable is gone by the time the builder
        // runs. The harness and log are captured by reference and outlive every load.
        h.Rt().RegisterSceneBuilder(name, [&, name](Scene& s) {
            for (int i = 0; i < 2; ++i) {
                auto* m = h.Rt().CreateObjectIn(s, name)->AddComponent<SceneMember>();
                m->id = name + std::to_string(i);
                m->log = &log;
            }
        });
    }
    h.Rt().LoadSceneNow(1);
    auto* keeper = h.Create("keeper")->AddComponent<Survivor>();
    // Takes the keeper out of the fate of the scene it was created in, so the coming load does not
    // destroy it.
    h.Rt().DontDestroyOnLoad(keeper->gameObject());
    keeper->StartRoutine(keeper->Count());
    h.Step(2);
    // Drops the Created entries of the first scene, leaving the log to show the change alone.
    log.clear();
    h.Rt().LoadSceneAsync(2);
    // The asynchronous load is carried out within this one step, destruction of the old scene
    // included.
    h.Step();
    EXPECT_EQ(log, (Log{"First0.Destroyed", "First1.Destroyed", "Second0.Created", "Second1.Created"}));
    EXPECT_EQ(h.Rt().ActiveScene()->BuildIndex(), 2);
    // Read after the change, so three steps adding exactly three ticks shows the routine was
    // neither stopped nor started twice.
    int before = keeper->ticks;
    h.Step(3);
    EXPECT_EQ(keeper->ticks, before + 3);
    EXPECT_EQ(h.Rt().FindObjectOfType<Survivor>(), keeper);
}

TEST(SceneChange, IndexOutsideTheBuildIsRefused) {
    test::Harness h;
    h.Rt().SetBuildScenes({"", "Only"});
    // The capture must exist before the refused call, or the message would be missed.
    LogCapture capture;
    EXPECT_EQ(h.Rt().LoadSceneAsync(5), nullptr);
    EXPECT_TRUE(capture.Contains("not in the build"));
}

TEST(Transforms, ReparentingKeepsWorldPoseOrLocalValues) {
    test::Harness h;
    GameObject* parent = h.Create("parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    GameObject* child = h.Create("child");
    child->transform().SetPosition({10, 0, 5});

    // By default the world pose is kept and local values are recomputed. The child is 5 along
    // world z from the parent, which is the parent's left after the yaw, so with scale 2 its local
    // position becomes (-2.5, 0, 0).
    child->transform().SetParent(&parent->transform());
    Vector3 p = child->transform().Position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.z, 5, 1e-4);
    // Forward of the parent is world right after a 90 degree yaw.
    Vector3 f = parent->transform().Forward();
    EXPECT_NEAR(f.x, 1, 1e-5);
    // The world scale stays 1 under a parent scaled by 2, so the local scale must have become 0.5.
    EXPECT_NEAR(child->transform().LossyScale().x, 1, 1e-5);

    // The world position now changes to whatever the local one was, since without a parent the two
    // are the same.
    child->transform().SetParent(nullptr, false);  // keep local values
    EXPECT_NEAR(glm::length(child->transform().Position() - child->transform().LocalPosition()), 0, 1e-5);
}

TEST(Transforms, LocalEulerReadsBackInZeroTo360) {
    test::Harness h;
    GameObject* g = h.Create("g");
    // Negative angles come back with 360 added: -30 reads as 330 and -90 as 270.
    g->transform().SetLocalEulerAngles({-30, -90, 0});
    Vector3 e = g->transform().LocalEulerAngles();
    EXPECT_NEAR(e.x, 330, 1e-3);
    EXPECT_NEAR(e.y, 270, 1e-3);
}

TEST(Transforms, LookAtAndTranslateInOwnSpace) {
    test::Harness h;
    GameObject* g = h.Create("g");
    // From the origin this turns the object's own z axis onto world x, so moving 2 along its own z
    // ends at x = 2.
    g->transform().LookAt(Vector3{5, 0, 0});
    g->transform().Translate({0, 0, 2});
    EXPECT_NEAR(g->transform().Position().x, 2, 1e-5);
    // In world space the same axis means world z, so z becomes 1 although the object faces x.
    g->transform().Translate({0, 0, 1}, Space::World);
    EXPECT_NEAR(g->transform().Position().z, 1, 1e-5);
}

TEST(Lookups, ByClassOrInterfaceInSelfParentsAndChildren) {
    // ITalker has no tie to Component, so a lookup by it must find the interface on the
    // component's actual class.
    struct ITalker {
        virtual ~ITalker() = default;
        virtual int Say() = 0;
    };
    struct Talker : Component, ITalker {
        int Say() override { return 7; }
    };
    test::Harness h;
    GameObject* root = h.Create("root");
    GameObject* mid = h.Create("mid", &root->transform());
    GameObject* leaf = h.Create("leaf", &mid->transform());
    leaf->AddComponent<Talker>();
    EXPECT_NE(root->GetComponentInChildren<ITalker>(), nullptr);
    EXPECT_EQ(leaf->GetComponentInParent<ITalker>()->Say(), 7);
    // The search goes upwards from root, so the talker below it does not count.
    EXPECT_EQ(root->GetComponentInParent<ITalker>(), nullptr);
    // The leaf is still active in itself; an inactive ancestor is enough to hide it from the
    // default search.
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<ITalker>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<ITalker>(true), nullptr);
    Ref<ITalker> ref(leaf->GetComponent<ITalker>());
    EXPECT_TRUE(ref);
    // The reference turns false at once, with no frame stepped in between.
    h.Rt().Destroy(leaf);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A module made while a stage walks the modules (a first canvas enabled from
// another module's stage) must not disturb that walk.
struct Late : Subsystem {
    int frames = 0;
    void FrameStart() override { ++frames; }
};
struct Maker : Subsystem {
    void AnimationUpdate(float) override {
        // Twenty additions in one stage are enough to make a growing list move its storage while
        // it is being walked.
        for (int i = 0; i < 20; ++i) Runtime::Get().AddSubsystem(std::make_unique<Subsystem>());
        // Creates Late on demand. In the first step this comes after the FrameStart stage, so over
        // two steps Late counts one frame start.
        Runtime::Get().Module<Late>();
    }
};

TEST(Modules, AddedDuringAStageJoinFromTheNextStage) {
    test::Harness h;
    h.Rt().AddSubsystem(std::make_unique<Maker>());
    h.Step(2);
    ASSERT_NE(h.Rt().GetSubsystem<Late>(), nullptr);
    EXPECT_EQ(h.Rt().GetSubsystem<Late>()->frames, 1);
}

// A stage inside a stage (a scene loaded at once from a module's render)
// walks on its own; the outer walk still sees only the modules it began with.
struct Counted : Subsystem {
    int order = 0, renders = 0, loads = 0;
    int Order() const override { return order; }
    void Render() override { ++renders; }
    void SceneLoaded(Scene&) override { ++loads; }
};
struct LoadsFromRender : Subsystem {
    Counted* made = nullptr;
    void Render() override {
        // Renders after the first do nothing, so one module is added and one scene load happens
        // however many frames are stepped.
        if (made) return;
        // The module is added before the scene is loaded, so the SceneLoaded stage nested in this
        // render reaches it while the render walk outside does not.
        made = static_cast<Counted*>(Runtime::Get().AddSubsystem(std::make_unique<Counted>()));
        Runtime::Get().LoadSceneNow("Other");
    }
};

TEST(Modules, AStageInsideAStageLeavesTheOuterWalkAlone) {
    test::Harness h;
    h.Rt().RegisterSceneBuilder("Other", [](Scene&) {});
    auto* loader = static_cast<LoadsFromRender*>(h.Rt().AddSubsystem(std::make_unique<LoadsFromRender>()));
    auto lastModule = std::make_unique<Counted>();
    // Set before the module is handed over, because Order() reads this field.
    lastModule->order = 10;
    // The unique_ptr is empty after the move, so the pointer returned by AddSubsystem is what the
    // test keeps; the runtime owns the module.
    auto* last = static_cast<Counted*>(h.Rt().AddSubsystem(std::move(lastModule)));
    h.Step(1);
    Counted* added = loader->made;
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->renders, 0) << "made during the render stage";
    EXPECT_EQ(added->loads, 1) << "the inner stage walks what there is then";
    // One render means the nested stage made the outer walk neither skip this module nor visit it
    // twice.
    EXPECT_EQ(last->renders, 1);
    EXPECT_EQ(last->loads, 1);
    h.Step(1);
    // By the second step the new module is part of the render walk from its start, so it catches
    // its first render while the older one reaches two.
    EXPECT_EQ(added->renders, 1);
    EXPECT_EQ(last->renders, 2);
}

}  // namespace
}  // namespace engine
