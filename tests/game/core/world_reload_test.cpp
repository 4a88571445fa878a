// The first world loaded again in the same run, as the bus terminal does it:
// the registries of scene things (worker stands, animal spawners, pools, the
// workers' trash and wash spots) empty with the old scene and fill again from
// the new one exactly as in a fresh start, with nothing of the old world left.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "game/combat/animal_spawner.h"
#include "game/core/interfaces.h"
#include "game/core/lifecycle.h"
#include "game/core/pools.h"
#include "game/customers/customer_guider.h"
#include "game/items/item_type.h"
#include "tests/game/autoplay/world1_fixture.h"

namespace game::test {
namespace {

// Everything a registry holds, by name, and whether each entry lives in the
// scene that is loaded now.
struct Registries {
    std::vector<std::string> factories, shelves, providers, waste, spawners;
    int pools = 0;
    int guiderTables = 0;
    engine::Vector3 trashCan{0.f}, washStation{0.f};
    std::vector<std::string> strays;  // entries that are gone or belong to another scene

    bool Empty() const {
        return factories.empty() && shelves.empty() && providers.empty() && waste.empty() && spawners.empty() &&
               pools == 0;
    }
};

std::string Where(const engine::Component& c) {
    const engine::Transform* parent = c.transform().Parent();
    return (parent ? parent->gameObject()->Name() + "/" : std::string()) + c.gameObject()->Name();
}

class WorldReload : public World1Test {
protected:
    // The whole world bought: every station, stand, spawner and worker is in play.
    void SeedStore(engine::PreferenceStore& store) override {
        for (int i = 1; i <= 22; ++i) {
            const std::string key = "World_1A" + std::string(i < 10 ? "0" : "") + std::to_string(i);
            for (const char* item : {"Money", "Wood", "Stone", "Gem"}) store.SetInt(key + item, 0);
        }
        store.SetInt("World_1TutorialKey", 1);
    }

    Registries Read() {
        Registries r;
        engine::Scene* now = runtime->ActiveScene();
        auto note = [&](const engine::Ref<IWorkerStand>& s, std::vector<std::string>& into) {
            auto* c = dynamic_cast<engine::Component*>(s.get());
            if (!c || c->gameObject()->GetScene() != now) {
                r.strays.push_back(c ? Where(*c) : "a stand that is gone");
                return;
            }
            into.push_back(Where(*c));
        };
        for (auto& s : AITaskData::ActiveFactories()) note(s, r.factories);
        for (auto& s : AITaskData::ActiveShelves()) note(s, r.shelves);
        for (auto& s : AITaskData::WasteSpawners()) note(s, r.waste);
        for (auto& [type, s] : AITaskData::materialProviders()) note(s, r.providers);
        for (auto& [type, s] : AnimalSpawner::spawners().entries) {
            if (!s || s->gameObject()->GetScene() != now)
                r.strays.push_back("a spawner of " + (type ? type->Name : std::string("?")));
            else
                r.spawners.push_back(type->Name + " " + s->gameObject()->Name());
        }
        for (auto& [templ, pool] : Pool::pools()) {
            if (!pool || pool->gameObject()->GetScene() != now)
                r.strays.push_back("a pool of another scene");
            else
                ++r.pools;
        }
        if (CustomerGuider* g = CustomerGuider::instance) r.guiderTables = g->TableCount();
        r.trashCan = AITaskData::TrashCanPos;
        r.washStation = AITaskData::WashStationPos;
        for (auto* list : {&r.factories, &r.shelves, &r.providers, &r.waste, &r.spawners})
            std::sort(list->begin(), list->end());
        return r;
    }

    // Frames until the scene change under way is over and its first frames ran.
    void SettleInWorld() {
        for (int i = 0; i < 600 && (LevelLoad::SceneChangeRunning() || !InWorld()); ++i) Frames(1);
        ASSERT_TRUE(InWorld());
        Frames(30);
    }
    bool InWorld() const {
        return runtime->ActiveScene() && runtime->ActiveScene()->Name() == "World_1";
    }

    static void ExpectSame(const Registries& fresh, const Registries& again) {
        EXPECT_TRUE(again.strays.empty()) << "left from the old world: " << ::testing::PrintToString(again.strays);
        EXPECT_EQ(again.factories, fresh.factories);
        EXPECT_EQ(again.shelves, fresh.shelves);
        EXPECT_EQ(again.providers, fresh.providers);
        EXPECT_EQ(again.spawners, fresh.spawners);
        EXPECT_EQ(again.guiderTables, fresh.guiderTables);
        EXPECT_EQ(again.trashCan, fresh.trashCan);
        EXPECT_EQ(again.washStation, fresh.washStation);
        EXPECT_GT(again.pools, 0);
    }
};

TEST_F(WorldReload, TheRegistriesEmptyWithTheOldWorldAndFillFromTheNewOneAsInAFreshStart) {
    SettleInWorld();
    const Registries fresh = Read();
    ASSERT_TRUE(fresh.strays.empty()) << ::testing::PrintToString(fresh.strays);
    // The bought world fills every registry.
    ASSERT_GE(fresh.factories.size(), 1u);
    ASSERT_GE(fresh.shelves.size(), 3u);
    ASSERT_GE(fresh.providers.size(), 4u);
    ASSERT_EQ(fresh.spawners.size(), 2u) << ::testing::PrintToString(fresh.spawners);
    ASSERT_EQ(fresh.guiderTables, 3);
    ASSERT_NE(fresh.trashCan, engine::Vector3(0.f));
    ASSERT_NE(fresh.washStation, engine::Vector3(0.f));

    // A scene with none of the world's things: every registry is empty, not
    // left holding the old world's stands.
    runtime->LoadSceneNow(1);
    const Registries between = Read();
    EXPECT_TRUE(between.Empty()) << "strays: " << ::testing::PrintToString(between.strays);
    EXPECT_TRUE(between.strays.empty());
    EXPECT_EQ(between.trashCan, engine::Vector3(0.f));

    struct Change {
        const char* how;
        void (*start)(engine::Runtime&);
    };
    for (Change c : {Change{"from the boot scene, by the lifecycle object",
                            [](engine::Runtime&) { LevelLoad::LoadLevel(LevelLoad::StartScene, true); }},
                     Change{"the world again, as the bus terminal hands over",
                            [](engine::Runtime&) { LevelLoad::LoadLevel(LevelLoad::CurrentSceneIndex.get(), true); }},
                     Change{"the world again, loaded by the engine alone",
                            [](engine::Runtime& rt) { rt.LoadSceneNow(LevelLoad::StartScene); }}}) {
        SCOPED_TRACE(c.how);
        Frames(5);
        c.start(*runtime);
        SettleInWorld();
        ExpectSame(fresh, Read());
    }
}

}  // namespace
}  // namespace game::test
