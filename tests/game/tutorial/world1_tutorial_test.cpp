// World_1's guided start on its real content: what is held back on a new
// game, what the dump says, and a store past the tutorial plays freely.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "game/core/scriptable_values.h"
#include "game/economy/resource_collector.h"
#include "game/progression/shop_open_button.h"
#include "game/progression/unlockable_area.h"
#include "game/tutorial/tutorial_dump.h"
#include "game/tutorial/tutorial_manager.h"
#include "tests/game/autoplay/world1_fixture.h"

namespace game::test {
namespace {

class NewWorld1Tutorial : public World1Test {
protected:
    void SeedStore(engine::PreferenceStore&) override {}

    UnlockableArea* FirstArea() {
        for (UnlockableArea* a : runtime->FindObjectsOfType<UnlockableArea>(true))
            if (a->gameObject()->Name() == "Area 1 Grill") return a;
        return nullptr;
    }
    engine::Collider* TriggerOf(const std::string& name) {
        for (engine::Collider* c : runtime->FindObjectsOfType<engine::Collider>(true))
            if (c->gameObject()->Name() == name) return c;
        return nullptr;
    }
    nlohmann::json Dump() {
        nlohmann::json j;
        DumpTutorial(*runtime, j);
        return j["tutorial"];
    }
};

TEST_F(NewWorld1Tutorial, HoldsBackWhatItsStepsOpenAndWaitsForTheFirstTouch) {
    Frames(120);  // the boot scene hands over to the world
    UnlockableArea* area = FirstArea();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->state, UnlockAreaState::Locked) << "the grill's zone waits for its step";
    EXPECT_FALSE(area->CollectArea()->gameObject()->ActiveInHierarchy());
    ASSERT_NE(TriggerOf("Dock Stockpile"), nullptr);
    EXPECT_FALSE(TriggerOf("Dock Stockpile")->IsEnabled());
    EXPECT_FALSE(TriggerOf("Grill Output")->IsEnabled());
    EXPECT_EQ(runtime->FindObjectOfType<ShopOpenButton>(), nullptr) << "the shop button waits for its step";
    auto* canSpawn = engine::Resources::Load<ScriptableBool>("customers/CanSpawn");
    ASSERT_NE(canSpawn, nullptr);
    EXPECT_FALSE(canSpawn->Value());
    EXPECT_EQ(Dump(), nlohmann::json::parse(
                          R"({"index": 0, "name": "PickCash", "running": false, "finished": false})"));
    Frames(120);
    EXPECT_EQ(Dump()["running"], false) << "nothing is targeted before the first touch";
    EXPECT_FALSE(TutorialManager::Instance->hasPointer());
}

// A store past the guided start: nothing is held back.
class FinishedWorld1Tutorial : public NewWorld1Tutorial {
protected:
    void SeedStore(engine::PreferenceStore& store) override { store.SetInt("World_1TutorialKey", 1); }
};

TEST_F(FinishedWorld1Tutorial, OpensTheFirstZoneAndKeepsEverythingOpen) {
    Frames(120);
    EXPECT_EQ(FirstArea()->state, UnlockAreaState::InProgress);
    EXPECT_TRUE(TriggerOf("Dock Stockpile")->IsEnabled());
    EXPECT_FALSE(TutorialManager::Instance->IsEnabled());
    EXPECT_EQ(Dump()["finished"], true);
    EXPECT_EQ(Dump()["name"], nullptr);
}

}  // namespace
}  // namespace game::test

#include "game/autoplay/autoplay.h"
#include "game/presentation/camera/camera_focus_manager.h"
#include "game/tutorial/tutorial_panel.h"

namespace game::test {
namespace {

// Something on screen shows the way: the guide, the step's card, or the
// camera looking at what the step is about.
bool Guided(engine::Runtime& rt) {
    TutorialManager* m = TutorialManager::Instance;
    if (m && m->hasPointer()) return true;
    if (CameraFocusManager* f = CameraFocusManager::Instance; f && f->IsFocusing()) return true;
    for (TutorialPanel* p : rt.FindObjectsOfType<TutorialPanel>())
        if (p->content && p->content->ActiveInHierarchy()) return true;
    return false;
}

TEST_F(NewWorld1Tutorial, FromTheFirstTouchToTheLastStepTheWayIsAlwaysShown) {
    Autoplay::Start(*runtime);
    int unguided = 0, longest = 0, run = 0;
    bool started = false;
    for (int i = 0; i < 60 * 400 && !TutorialManager::IsFinished(); ++i) {
        Frames(1);
        TutorialManager* m = TutorialManager::Instance;
        started = started || (m && (m->CurrentStep() || m->MarksWaitingStep() || m->CurrentStepIndex() > 0));
        if (!started) continue;
        if (Guided(*runtime)) {
            run = 0;
            continue;
        }
        ++unguided;
        longest = std::max(longest, ++run);
    }
    EXPECT_TRUE(TutorialManager::IsFinished());
    // Only the pause between a step without a card and the next may show
    // nothing, while the camera glides home: a quarter second at most.
    EXPECT_LE(longest, 15) << unguided << " frames in all without a pointer, a card or a look";
}

}  // namespace
}  // namespace game::test
