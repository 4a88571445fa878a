// Boot sequence, save signal and the scene-change routine.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/prefs/prefs.h"
#include "game/core/interfaces.h"
#include "game/core/lifecycle.h"
#include "game/core/scriptable_values.h"
#include "game/items/item_type.h"
#include "tests/game/core/game_fixture.h"
#include "tests/game/core/test_stand.h"

namespace game {
namespace {

// Subscribes in Created, so it counts only the save signals raised after its own scene was built.
// A counter made by a later scene load starts again from 0.
struct SaveCounter : engine::Component {
    int saves = 0;
    void Created() override { LevelLoad::OnSaveData().Add(this, &SaveCounter::OnSave); }
    void OnSave() { ++saves; }
};

// Gives each test a build with one boot scene and two worlds. A world holds a single SaveCounter,
// so FindObjectOfType has just one candidate after a load.
class Lifecycle : public test::GameTest {
protected:
    Lifecycle() {
        // Position in this list is the build index: the empty entry takes 0, Boot is 1, and the
        // worlds are 2 and 3. The indices expected by the tests rest on this order.
        h.Rt().SetBuildScenes({"", "Boot", "World_1", "World_2"});
        h.Rt().RegisterSceneBuilder("Boot", [this](engine::Scene& s) {
            h.Rt().CreateObjectIn(s, "LevelLoad")->AddComponent<LevelLoad>();
        });
        // The builder runs again on each load of a world, so coming back to one yields a new Saver
        // object, not the earlier one.
        for (const char* w : {"World_1", "World_2"}) {
            h.Rt().RegisterSceneBuilder(w, [this](engine::Scene& s) {
                h.Rt().CreateObjectIn(s, "Saver")->AddComponent<SaveCounter>();
            });
        }
    }
    // Only the boot scene is loaded by hand. LevelLoad then moves on to a world by itself over
    // several frames, and the stepped time lets that routine finish before a test looks at the
    // result.
    void Boot() {
        h.Rt().LoadSceneNow(1);
        h.StepSeconds(1.5f);
    }
    int Index() { return h.Rt().ActiveScene()->BuildIndex(); }
};

// Nothing is stored beforehand, so the missing level leads to build index 2, the first world. The
// boot must also count the opening and note the first-open date.
TEST_F(Lifecycle, FreshInstallBootsIntoTheFirstWorld) {
    Boot();
    EXPECT_EQ(Index(), 2);
    EXPECT_EQ(LevelLoad::WorldKey, "World_1");
    EXPECT_EQ(engine::Prefs::GetInt("AppOpensCount", 0), 1);
    EXPECT_TRUE(engine::Prefs::HasKey("firstOpen_date"));
    EXPECT_FALSE(engine::Prefs::HasKey("Level_"));  // the boot load does not save the scene
    ASSERT_NE(LevelLoad::instance, nullptr);
    // LevelLoad was made inside the Boot scene, which is no longer active here. It can still run
    // later scene changes because it sits in the persistent scene.
    EXPECT_TRUE(LevelLoad::instance->gameObject()->GetScene()->IsPersistent());
}

// A stored index may point at the empty entry, at Boot itself or past the end of the build. The
// result must stay within 2 to 3 for each of these.
TEST_F(Lifecycle, SavedLevelIsClampedIntoTheBuild) {
    struct Case {
        int stored;
        int expected;
    };
    // 0 and 1 lie below the first world and are raised to 2, 3 is kept as it is, and 99 is lowered
    // to 3, the last index in the build.
    for (Case c : {Case{0, 2}, Case{1, 2}, Case{3, 3}, Case{99, 3}}) {
        engine::Prefs::SetInt("Level_", c.stored);
        Boot();
        EXPECT_EQ(Index(), c.expected) << "stored " << c.stored;
        // The persistent LevelLoad would outlast the next LoadSceneNow and meet the one that the
        // new Boot scene creates. Destroying it and stepping once lets each round start without
        // it.
        h.Rt().Destroy(LevelLoad::instance->gameObject());
        h.Step();
    }
    // All four rounds share one preference store, so the count adds up across boots and does not
    // restart at 1.
    EXPECT_EQ(engine::Prefs::GetInt("AppOpensCount", 0), 4);
}

// Losing focus, pausing and quitting each raise the save signal separately, with no merging of
// signals that come close together: 1 after focus loss, 2 after the pause, 3 after the quit.
TEST_F(Lifecycle, FocusLossThenPauseSaveTwiceAndQuitStampsTheTime) {
    Boot();
    auto* saver = h.Rt().FindObjectOfType<SaveCounter>();
    ASSERT_NE(saver, nullptr);
    h.Rt().SendFocus(false);
    h.Rt().SendPause(true);
    EXPECT_EQ(saver->saves, 2);
    h.Rt().SendFocus(true);  // gaining focus saves nothing
    EXPECT_EQ(saver->saves, 2);
    h.Rt().SendQuit();
    EXPECT_EQ(saver->saves, 3);
    EXPECT_TRUE(engine::Prefs::HasKey("QuitTime_"));
}

TEST_F(Lifecycle, ASaveIsOneTransactionOverEverySaver) {
    Boot();
    engine::GameObject* g = h.Create("Savers");
    struct Purse : engine::Component {
        void Created() override { LevelLoad::OnSaveData().Add(this, &Purse::Save); }
        void Save() { engine::Prefs::SetInt("Currency_Money", 25); }
    };
    struct BrokenStack : engine::Component {
        void Created() override { LevelLoad::OnSaveData().Add(this, &BrokenStack::Save); }
        void Save() { throw std::runtime_error("the disk went away"); }
    };
    g->AddComponent<Purse>();
    auto* broken = g->AddComponent<BrokenStack>();
    EXPECT_THROW(h.Rt().SendPause(true), std::runtime_error);
    EXPECT_FALSE(engine::Prefs::HasKey("Currency_Money")) << "half a save is no save";
    h.Rt().Destroy(broken);
    h.Step();
    h.Rt().SendPause(false);
    h.Rt().SendPause(true);
    EXPECT_EQ(engine::Prefs::GetInt("Currency_Money", 0), 25);
}

// Follows one change from world 2 to world 3 and checks that neither a second request nor the old
// scene's subscribers leave a trace in the new one.
TEST_F(Lifecycle, SceneChangeSavesOnceAndForgetsTheOldSubscribers) {
    Boot();
    // A Ref reads as false once its object is destroyed, so it can be tested after the change,
    // where a raw pointer could not.
    engine::Ref<SaveCounter> old(h.Rt().FindObjectOfType<SaveCounter>());
    int afterCount = 0;
    LevelLoad::OnSceneChange_After().Subscribe([&] { ++afterCount; });
    LevelLoad::LoadLevel(3, true);
    {
        // The capture lives in its own block so that it sees the log of this one call and nothing
        // from the change that runs afterwards.
        engine::LogCapture log;
        LevelLoad::LoadLevel(2, true);  // ignored while the first runs
        EXPECT_EQ(log.Count("ignored"), 1);
    }
    h.StepSeconds(1.f);
    // The second call asked for index 2. Ending at 3 shows that it was dropped, not queued behind
    // the first.
    EXPECT_EQ(Index(), 3);
    EXPECT_EQ(engine::Prefs::GetInt("Level_", 0), 3);
    EXPECT_EQ(LevelLoad::WorldKey, "World_2");
    EXPECT_EQ(afterCount, 1);
    EXPECT_FALSE(old);
    auto* fresh = h.Rt().FindObjectOfType<SaveCounter>();
    // One signal must reach the new counter once. The subscriber count of 1 then shows that the
    // old counter's entry went with its scene.
    h.Rt().SendFocus(false);
    EXPECT_EQ(fresh->saves, 1);
    EXPECT_EQ(LevelLoad::OnSaveData().Count(), 1u);
}

// The handler notes the active scene's index at the moment it runs. A single 2 therefore proves
// both that it ran once and that world 2 was still active.
TEST_F(Lifecycle, BeforeASceneChangeItsSubscribersHearItOnceWhileTheOldSceneStands) {
    Boot();
    std::vector<int> heardIn;
    LevelLoad::OnSceneChange_Before().Subscribe([&] { heardIn.push_back(Index()); });
    LevelLoad::LoadLevel(3, false);
    h.StepSeconds(1.f);
    ASSERT_EQ(Index(), 3);
    EXPECT_EQ(heardIn, (std::vector<int>{2}));
    EXPECT_FALSE(LevelLoad::OnSceneChange_Before().HasSubscribers());

    // A second change without subscribing again: heardIn would grow to two entries if the handler
    // had been kept.
    LevelLoad::LoadLevel(2, false);
    h.StepSeconds(1.f);
    ASSERT_EQ(Index(), 2);
    EXPECT_EQ(heardIn, (std::vector<int>{2})) << "cleared after the first change";
}

// The registry is reached through static calls, so it does not vanish with a scene by itself. The
// test fills each of its collections with one stand and expects the change to empty them.
TEST_F(Lifecycle, ASceneChangeEmptiesTheWorkerStandRegistry) {
    Boot();
    ItemType* type = MakeAsset<ItemType>("items/Burger");
    auto* old = h.Create("old")->AddComponent<test::TestStand>();
    old->type = type;
    ASSERT_TRUE(AITaskData::AddProvider(old));
    AITaskData::AddActiveShelf(old);
    AITaskData::AddActiveFactory(old);
    AITaskData::AddWasteSpawner(old);
    // A position other than zero, so that the reset to zero can be seen afterwards.
    AITaskData::SetTrashCanPos({1, 2, 3});

    LevelLoad::LoadLevel(3, false);
    h.StepSeconds(1.f);
    EXPECT_TRUE(AITaskData::materialProviders().empty());
    EXPECT_TRUE(AITaskData::ActiveShelves().empty());
    EXPECT_TRUE(AITaskData::ActiveFactories().empty());
    EXPECT_TRUE(AITaskData::WasteSpawners().empty());
    EXPECT_EQ(AITaskData::TrashCanPos, engine::Vector3(0.f));
    // Reusing the type of `old` checks that the registry accepts a provider for it again once the
    // first world is gone.
    auto* fresh = h.Create("fresh")->AddComponent<test::TestStand>();
    fresh->type = type;
    EXPECT_TRUE(AITaskData::AddProvider(fresh)) << "the new world's provider of the same type";
}

// ---------------------------------------------------------------- LoadManager

// A persisted asset that notes its loads and saves.
struct LoadProbe : engine::Asset, ILoadable {
    std::vector<std::string>* log = nullptr;
    void Load() override { log->push_back("load " + Name()); }
    void Save() override { log->push_back("save " + Name()); }
};

// Sets up two probes that write to one shared log, which makes the order between them visible, and
// one ScriptableInt that is judged by its value and its stored preference.
class LoadManagerTest : public test::GameTest {
protected:
    LoadManagerTest() {
        level = MakeAsset<ScriptableInt>("values/Level");
        level->saveKey = "UpgradeLevel";
        for (auto* p :
             {first = MakeAsset<LoadProbe>("probes/first"), second = MakeAsset<LoadProbe>("probes/second")})
            p->log = &log;
    }
    // Fields set before creation, as a scene load does. Entries that cannot be
    // persisted (a plain shared value, a missing asset) sit between the others.
    LoadManager* MakeManager() {
        engine::GameObject* g = h.Create("LoadManager");
        g->SetActive(false);
        auto* m = g->AddComponent<LoadManager>();
        // Of the five entries only first, level and second can be persisted. The counter keeps the
        // float's path distinct when a test makes more than one manager.
        m->tagetScriptables = {first, MakeAsset<ScriptableFloat>("values/Speed" + std::to_string(made++)),
                               nullptr, level, second};
        g->SetActive(true);
        return m;
    }
    ScriptableInt* level = nullptr;
    LoadProbe* first = nullptr;
    LoadProbe* second = nullptr;
    std::vector<std::string> log;
    int made = 0;
};

// The stored 4 must be in the preferences before the manager is created, because creation is what
// triggers the loading. ScriptableInt does not write to the log, so its restore shows in Value().
TEST_F(LoadManagerTest, RestoresItsAssetsInOrderWhenCreatedSkippingWhatCannotBePersisted) {
    engine::Prefs::SetInt("UpgradeLevel", 4);
    int heard = 0;
    level->ValueChangeEvent.Subscribe([&](int) { ++heard; });
    MakeManager();
    EXPECT_EQ(log, (std::vector<std::string>{"load first", "load second"}));
    EXPECT_EQ(level->Value(), 4);
    level->SetValue(5);
    EXPECT_EQ(heard, 0) << "loading dropped the subscribers that came before it";
}

TEST_F(LoadManagerTest, SavesOnEverySaveSignalUntilItsSceneGoes) {
    LoadManager* m = MakeManager();
    // Drops the two load lines written during creation, leaving only what the save signal adds.
    log.clear();
    level->SetValue(6);
    LevelLoad::OnSaveData().Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"save first", "save second"}));
    EXPECT_EQ(engine::Prefs::GetInt("UpgradeLevel", 0), 6);

    // The subscription has to end with the manager. Otherwise the next signal would reach a
    // destroyed object.
    h.Rt().Destroy(m->gameObject());
    h.Step();
    log.clear();
    LevelLoad::OnSaveData().Invoke();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(LevelLoad::OnSaveData().HasSubscribers());
}

}  // namespace
}  // namespace game
