// Haptics: the throttle on one-shots, the predefined effects and their
// stand-ins on older systems, the player's vibration switch, the single
// instance, and what the state dump counts.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/vibration.h"
#include "game/audio/audio_dump.h"
#include "game/audio/vibration_manager.h"
#include "game/ui/settings.h"
#include "tests/game/core/game_fixture.h"

namespace game {
namespace {

class Haptics : public test::GameTest {
protected:
    VibrationManager* Make(float minInterval = 0.1f) {
        engine::GameObject* g = h.Create("Vibration");
        g->SetActive(false);
        auto* m = g->AddComponent<VibrationManager>();
        m->minInterval = minInterval;
        m->defaultAmplitude = 80;
        g->SetActive(true);
        return m;
    }
    // Real time moves with whole frames.
    void Wait(float seconds) { h.Rt().RunFrames(1, seconds); }
};

TEST_F(Haptics, OneShotsAreThrottledAndAZeroLengthOneIsIgnored) {
    VibrationManager* m = Make(0.1f);
    EXPECT_TRUE(m->HasVibrator());
    VibrationManager::CreateOneShot(40);
    ASSERT_EQ(engine::Vibration::RequestCount(), 1);
    EXPECT_EQ(engine::Vibration::LastRequest()->amplitude, 80) << "the default strength";
    Wait(0.05f);
    VibrationManager::CreateOneShot(40, 200);
    EXPECT_EQ(engine::Vibration::RequestCount(), 1) << "too soon";
    VibrationManager::CreateOneShot(0);
    Wait(0.07f);  // 0.12 s after the first
    VibrationManager::CreateOneShot(40, 200);
    EXPECT_EQ(engine::Vibration::RequestCount(), 2) << "the dropped and the empty ones did not reset the wait";
    EXPECT_EQ(engine::Vibration::LastRequest()->amplitude, 200);
}

TEST_F(Haptics, PredefinedEffectsOnCurrentAndOlderSystems) {
    VibrationManager* m = Make(0.1f);
    VibrationManager::TICK();
    VibrationManager::TICK();
    EXPECT_EQ(engine::Vibration::RequestCount(), 2) << "predefined effects are not throttled";
    EXPECT_EQ(engine::Vibration::LastRequest()->effect, PredefinedEffect::TICK);

    m->SetPlatform(28, true);
    EXPECT_FALSE(m->DoesSupportPredefinedEffect());
    Wait(0.2f);
    VibrationManager::TICK();
    ASSERT_EQ(engine::Vibration::RequestCount(), 3);
    EXPECT_FALSE(engine::Vibration::LastRequest()->effect.has_value());
    EXPECT_EQ(engine::Vibration::LastRequest()->milliseconds, 12);
    EXPECT_EQ(engine::Vibration::LastRequest()->amplitude, 12);
    VibrationManager::HEAVY_CLICK();
    EXPECT_EQ(engine::Vibration::RequestCount(), 3) << "a stand-in one-shot is throttled like any other";

    m->SetPlatform(29, false);
    VibrationManager::CLICK();
    Wait(0.2f);
    VibrationManager::CreateOneShot(30);
    EXPECT_EQ(engine::Vibration::RequestCount(), 3) << "nothing without a vibrator";
}

TEST_F(Haptics, TheVibrationSwitchSilencesEverything) {
    Make(0.f);
    Setting::isVibrationOn = false;
    VibrationManager::TICK();
    VibrationManager::CreateOneShot(30);
    EXPECT_EQ(engine::Vibration::RequestCount(), 0);
    Setting::isVibrationOn = true;
    VibrationManager::CreateOneShot(30);
    EXPECT_EQ(engine::Vibration::RequestCount(), 1) << "a silenced request did not hold the next one back";
}

TEST_F(Haptics, ADuplicateIsReportedAndLeavesNothingSurvivingBehind) {
    VibrationManager* first = Make();
    EXPECT_EQ(first->gameObject()->GetScene(), &h.Rt().PersistentScene());
    engine::LogCapture log;
    engine::GameObject* second = h.Create("Second Vibration");
    second->AddComponent<VibrationManager>();
    h.Step(1);
    EXPECT_TRUE(log.Contains(VibrationManager::kDuplicateError));
    EXPECT_EQ(VibrationManager::Instance.get(), first);
    EXPECT_EQ(second->GetComponent<VibrationManager>(), nullptr);
    EXPECT_NE(second->GetScene(), &h.Rt().PersistentScene()) << "the duplicate's object stays an ordinary one";
}

TEST_F(Haptics, TheDumpCountsRequestsByKind) {
    Make(0.f);
    VibrationManager::TICK();
    VibrationManager::TICK();
    VibrationManager::CreateOneShot(30);
    nlohmann::json dump;
    DumpHaptics(h.Rt(), dump);
    EXPECT_EQ(dump["haptics"], (nlohmann::json{{"TICK", 2}, {"one-shot", 1}}));
}

}  // namespace
}  // namespace game
