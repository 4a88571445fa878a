// Boot sequence, save signal and the scene-change routine.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/prefs/prefs.h"
#include "game/core/lifecycle.h"
#include "tests/game/core/game_fixture.h"

namespace game {
namespace {

struct SaveCounter : engine::Component {
    int saves = 0;
    void Created() override { LevelLoad::OnSaveData().Add(this, &SaveCounter::OnSave); }
    void OnSave() { ++saves; }
};

class Lifecycle : public test::GameTest {
protected:
    Lifecycle() {
        h.Rt().SetBuildScenes({"", "Boot", "World_1", "World_2"});
        h.Rt().RegisterSceneBuilder("Boot", [this](engine::Scene& s) {
            h.Rt().CreateObjectIn(s, "LevelLoad")->AddComponent<LevelLoad>();
        });
        for (const char* w : {"World_1", "World_2"}) {
            h.Rt().RegisterSceneBuilder(w, [this](engine::Scene& s) {
                h.Rt().CreateObjectIn(s, "Saver")->AddComponent<SaveCounter>();
            });
        }
    }
    void Boot() {
        h.Rt().LoadSceneNow(1);
        h.StepSeconds(1.5f);
    }
    int Index() { return h.Rt().ActiveScene()->BuildIndex(); }
};

TEST_F(Lifecycle, FreshInstallBootsIntoTheFirstWorld) {
    Boot();
    EXPECT_EQ(Index(), 2);
    EXPECT_EQ(LevelLoad::WorldKey, "World_1");
    EXPECT_EQ(engine::Prefs::GetInt("AppOpensCount", 0), 1);
    EXPECT_TRUE(engine::Prefs::HasKey("firstOpen_date"));
    EXPECT_FALSE(engine::Prefs::HasKey("Level_"));  // the boot load does not save the scene
    ASSERT_NE(LevelLoad::instance, nullptr);
    EXPECT_TRUE(LevelLoad::instance->gameObject()->GetScene()->IsPersistent());
}

TEST_F(Lifecycle, SavedLevelIsClampedIntoTheBuild) {
    struct Case {
        int stored;
        int expected;
    };
    for (Case c : {Case{0, 2}, Case{1, 2}, Case{3, 3}, Case{99, 3}}) {
        engine::Prefs::SetInt("Level_", c.stored);
        Boot();
        EXPECT_EQ(Index(), c.expected) << "stored " << c.stored;
        h.Rt().Destroy(LevelLoad::instance->gameObject());
        h.Step();
    }
    EXPECT_EQ(engine::Prefs::GetInt("AppOpensCount", 0), 4);
}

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

TEST_F(Lifecycle, SceneChangeSavesOnceAndForgetsTheOldSubscribers) {
    Boot();
    engine::Ref<SaveCounter> old(h.Rt().FindObjectOfType<SaveCounter>());
    int afterCount = 0;
    LevelLoad::OnSceneChange_After().Subscribe([&] { ++afterCount; });
    LevelLoad::LoadLevel(3, true);
    {
        engine::LogCapture log;
        LevelLoad::LoadLevel(2, true);  // ignored while the first runs
        EXPECT_EQ(log.Count("ignored"), 1);
    }
    h.StepSeconds(1.f);
    EXPECT_EQ(Index(), 3);
    EXPECT_EQ(engine::Prefs::GetInt("Level_", 0), 3);
    EXPECT_EQ(LevelLoad::WorldKey, "World_2");
    EXPECT_EQ(afterCount, 1);
    EXPECT_FALSE(old);
    auto* fresh = h.Rt().FindObjectOfType<SaveCounter>();
    h.Rt().SendFocus(false);
    EXPECT_EQ(fresh->saves, 1);
    EXPECT_EQ(LevelLoad::OnSaveData().Count(), 1u);
}

}  // namespace
}  // namespace game
