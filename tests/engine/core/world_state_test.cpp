// State kept per runtime behind static accessors.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/per_world.h"
#include "engine/core/runtime.h"
#include "tests/support/harness.h"

namespace engine {
namespace {

PerWorld<std::string> g_key{"start"};
PerWorld<int> g_count;
// A registry of the scene's members, as game code keeps one.
PerScene<std::vector<std::string>> g_members{{"declared"}};
PerScene<int> g_sceneCount{7};

struct Member : Component {
    std::string id;
    std::vector<std::string>* leaving = nullptr;  // what the registry held when this one went
    void Created() override { g_members->push_back(id); }
    void Destroyed() override {
        std::erase(g_members.get(), id);
        if (leaving) *leaving = g_members;
    }
};

TEST(WorldState, EachRuntimeStartsFromTheDeclaredValueAndKeepsItsOwn) {
    auto outer = std::make_unique<test::Harness>();
    EXPECT_EQ(g_key, "start");
    g_key = "outer";
    ++g_count.get();
    {
        // A runtime made inside another one (as a test within a test run).
        test::Harness inner;
        EXPECT_EQ(g_key, "start");
        EXPECT_EQ(g_count, 0);
        g_key = "inner";
    }
    EXPECT_EQ(g_key, "outer");
    EXPECT_EQ(g_count, 1);
    outer.reset();

    // The next runtime may well reuse the memory of the last one.
    test::Harness next;
    EXPECT_EQ(g_key, "start");
    EXPECT_EQ(g_count, 0);
}

TEST(WorldState, WithoutARuntimeThereIsNoValue) {
    EXPECT_EQ(g_count.Find(), nullptr);
    EXPECT_THROW(g_count.get(), std::logic_error);
    EXPECT_EQ(g_members.Find(), nullptr);
}

TEST(WorldState, SceneLongValuesStartAgainWithEveryNewSceneAndRunLongOnesCarryOn) {
    std::vector<std::string> leaving;
    test::Harness h;
    h.Rt().SetBuildScenes({"", "World", "Other"});
    for (std::string name : {"World", "Other"}) {
        h.Rt().RegisterSceneBuilder(name, [&, name](Scene& s) {
            auto* m = h.Rt().CreateObjectIn(s, name)->AddComponent<Member>();
            m->id = name;
            m->leaving = &leaving;
        });
    }
    h.Rt().LoadSceneNow(1);
    EXPECT_EQ(g_members.get(), (std::vector<std::string>{"declared", "World"}));
    g_sceneCount = 1;
    g_count = 5;
    // A survivor's registration belongs to the scene it was made in.
    GameObject* kept = h.Create("keeper");
    kept->SetActive(false);
    kept->AddComponent<Member>()->id = "keeper";
    kept->SetActive(true);
    h.Rt().DontDestroyOnLoad(kept);

    struct Load {
        const char* how;
        std::function<void()> load;
    };
    for (const Load& l : {Load{"the same scene again, at once", [&] { h.Rt().LoadSceneNow(1); }},
                          Load{"another scene, at the end of the frame",
                               [&] {
                                   h.Rt().LoadSceneAsync(2);
                                   h.Step();
                               }},
                          Load{"by name", [&] { h.Rt().LoadSceneNow("World"); }}}) {
        SCOPED_TRACE(l.how);
        leaving.clear();
        g_sceneCount = 1;
        l.load();
        // The old scene's teardown still saw its own registry...
        EXPECT_EQ(leaving, (std::vector<std::string>{"declared", "keeper"}));
        // ...and the new scene registered into a fresh one.
        const std::string now = h.Rt().ActiveScene()->Name();
        EXPECT_EQ(g_members.get(), (std::vector<std::string>{"declared", now}));
        EXPECT_EQ(g_sceneCount, 7);
        EXPECT_EQ(g_count, 5) << "a run-long value is not the scene's";
        g_members->push_back("keeper");  // as if it registered again
    }
}

}  // namespace
}  // namespace engine
