// World_1's guided start on its real content: what is held back on a new
// game, what the dump says, and a store past the tutorial plays freely.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"
#include "game/core/interfaces.h"
#include "game/core/scriptable_values.h"
#include "game/economy/resource_collector.h"
#include "game/progression/shop_button_buy.h"
#include "game/progression/shop_open_button.h"
#include "game/progression/shopping_panel.h"
#include "game/stations/trash_can.h"
#include "game/progression/unlockable_area.h"
#include "game/tutorial/tutorial_dump.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/tutorial/tutorial_panel.h"
#include "game/tutorial/ui_targeter.h"
#include "tests/game/autoplay/world1_fixture.h"

namespace game::test {
namespace {

class NewWorld1Tutorial : public World1Test {
protected:
    void SeedStore(engine::PreferenceStore&) override {}

    UnlockableArea* Area(const std::string& name) {
        for (UnlockableArea* a : runtime->FindObjectsOfType<UnlockableArea>(true))
            if (a->gameObject()->Name() == name) return a;
        return nullptr;
    }
    UnlockableArea* FirstArea() { return Area("Area 1 Grill"); }
    TrashCan* Can() { return runtime->FindObjectOfType<TrashCan>(true); }
    static bool Shown(const engine::Component* c) { return c && c->gameObject()->ActiveInHierarchy(); }
    static void Touch() { engine::Resources::Load<ScriptableEvent>("events/TutorialStart")->Invoke(); }
    engine::Collider* TriggerOf(const std::string& name) {
        for (engine::Collider* c : runtime->FindObjectsOfType<engine::Collider>(true))
            if (c->gameObject()->Name() == name) return c;
        return nullptr;
    }
    // Frames until the boot scene has handed over: the world is loaded and
    // none of its frames has run yet.
    void FramesUntilTheWorldLoads() {
        auto index = [this] { return runtime->ActiveScene() ? runtime->ActiveScene()->BuildIndex() : -1; };
        for (int i = 0; i < 300 && index() != 2; ++i) Frames(1);
        ASSERT_EQ(index(), 2);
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
    ASSERT_NE(Can(), nullptr);
    EXPECT_FALSE(Shown(Can())) << "the trash can waits for its step";
    ASSERT_EQ(TutorialManager::Instance->StepCount(), 24);
    Frames(120);
    EXPECT_EQ(Dump()["running"], false) << "nothing is targeted before the first touch";
    EXPECT_FALSE(TutorialManager::Instance->hasPointer());
}

TEST_F(NewWorld1Tutorial, TheTrashCanIsHiddenFromTheMomentTheWorldLoads) {
    FramesUntilTheWorldLoads();
    ASSERT_NE(Can(), nullptr);
    EXPECT_FALSE(Shown(Can())) << "not even until the tutorial holds it back";
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        ASSERT_FALSE(Shown(Can())) << "frame " << i;
    }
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
    EXPECT_TRUE(Shown(Can()));
    EXPECT_FALSE(TutorialManager::Instance->IsEnabled());
    EXPECT_EQ(Dump()["finished"], true);
    EXPECT_EQ(Dump()["name"], nullptr);
}

// Pointers on screen sit under an open panel, so what the panel shows and
// its buttons are never covered.
TEST_F(FinishedWorld1Tutorial, EdgeMarkersAreDrawnUnderTheShopAsTheStepCardIs) {
    Frames(120);
    Touch();
    Frames(5);
    ShoppingPanel* shop = ShoppingPanel::Instance;
    ASSERT_NE(shop, nullptr);
    shop->Show();
    auto* targets = engine::Resources::Load<ScriptableTransformList>("ui/OffscreenTargets");
    ASSERT_NE(targets, nullptr);
    engine::GameObject* far = runtime->CreateObject("Far Away");
    far->transform().SetPosition({40.f, 0.f, 0.f});
    targets->Add(&far->transform());
    Frames(3);

    // Back to front: the first of each group's graphics that are drawn.
    int index = 0, marker = -1, panel = -1;
    engine::UISystem::Current().ForEachGraphic([&](engine::Graphic& g) {
        if (marker < 0 && g.GetComponentInParent<UITargeter>()) marker = index;
        if (panel < 0 && g.GetComponentInParent<ShoppingPanel>()) panel = index;
        ++index;
    });
    ASSERT_GE(marker, 0) << "an edge marker shows for the far object";
    ASSERT_GE(panel, 0) << "the shop is open";
    EXPECT_LT(marker, panel);
    targets->Remove(&far->transform());
}

// A store past the trash can's step shows it at load, where workers find it.
class World1TutorialAtTheRegister : public NewWorld1Tutorial {
protected:
    void SeedStore(engine::PreferenceStore& store) override {
        store.SetInt("World_1A01Money", 0);
        store.SetInt("World_1StepKey", 13);
    }
};

TEST_F(World1TutorialAtTheRegister, ShowsTheTrashCanAtLoadWhereTheWorkersLookForIt) {
    FramesUntilTheWorldLoads();
    Frames(1);
    EXPECT_TRUE(Shown(Can())) << "out from the world's first frame";
    Frames(120);
    ASSERT_TRUE(Shown(Can()));
    EXPECT_EQ(AITaskData::TrashCanPos.get(), Can()->StandPos());
}

// A store at the seats step, saved just after the seats were paid: each
// area the later steps open waits for its own step even once what it depends
// on is bought, and the seats' step, whose area is bought already, ends in
// the frame it is reached.
class World1TutorialAtTheSeats : public NewWorld1Tutorial {
protected:
    void SeedStore(engine::PreferenceStore& store) override {
        store.SetInt("World_1A01Money", 0);
        store.SetInt("World_1A02Money", 0);
        store.SetInt("World_1StepKey", 15);
    }
};

TEST_F(World1TutorialAtTheSeats, AreasOpenOnlyAtTheirStepsAndOneBoughtAheadEndsItsStepAtOnce) {
    Frames(120);
    EXPECT_EQ(Area("Area 2 Counter Seats")->state, UnlockAreaState::Finished);
    for (const char* name : {"Area 3 Host", "Area 4 Back Yard", "Area 5 Fryer", "Area 9 Hunting Lodge"}) {
        ASSERT_NE(Area(name), nullptr) << name;
        EXPECT_EQ(Area(name)->state, UnlockAreaState::Locked) << name;
        EXPECT_FALSE(Shown(Area(name)->CollectArea())) << name;
    }
    EXPECT_TRUE(Shown(Can())) << "past its step";
    Touch();
    EXPECT_EQ(TutorialManager::Instance->CurrentStepIndex(), 16) << "the seats' step is over at once";
    Frames(40);
    EXPECT_EQ(Dump()["name"], "HireHost");
    UnlockableArea* host = Area("Area 3 Host");
    EXPECT_EQ(host->state, UnlockAreaState::InProgress);
    EXPECT_TRUE(Shown(host->CollectArea()));

    host->OnFinish();  // paid in full
    EXPECT_EQ(Area("Area 4 Back Yard")->state, UnlockAreaState::Locked) << "the yard waits for the shop step";
    Frames(40);
    EXPECT_EQ(Dump()["name"], "Buy upgrade");
    auto* buy = dynamic_cast<ShopButtonBuy*>(TutorialManager::Instance->CurrentStepComponent());
    ASSERT_NE(buy, nullptr);
    ASSERT_NE(buy->targetButton.get(), nullptr) << "the grill speed, found in the shop";
    EXPECT_EQ(buy->targetButton->UpgradeName(), "GrillSpeed");
    EXPECT_TRUE(buy->WaitsForPurchase());
    EXPECT_TRUE(buy->tutorialObject->ActiveInHierarchy()) << "the hint shows";
    EXPECT_FALSE(buy->closeBtn->gameObject()->ActiveInHierarchy()) << "Done only after the purchase";
    EXPECT_EQ(Area("Area 4 Back Yard")->state, UnlockAreaState::Locked);
}

}  // namespace
}  // namespace game::test

#include "game/autoplay/autoplay.h"
#include "game/presentation/camera/camera_focus_manager.h"
#include "game/progression/shop_button_buy.h"
#include "game/stations/trash_can.h"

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
    // The shop step's hint, or its Done once bought.
    for (ShopButtonBuy* b : rt.FindObjectsOfType<ShopButtonBuy>())
        if ((b->tutorialObject && b->tutorialObject->ActiveInHierarchy()) ||
            (b->closeBtn && b->closeBtn->gameObject()->ActiveInHierarchy()))
            return true;
    return false;
}

TEST_F(NewWorld1Tutorial, FromTheFirstTouchToTheLastStepTheWayIsAlwaysShown) {
    Autoplay::Start(*runtime);
    int unguided = 0, longest = 0, run = 0;
    bool started = false;
    bool canHidden = true, canShownAtItsStep = false;
    for (int i = 0; i < 60 * 700 && !TutorialManager::IsFinished(); ++i) {
        Frames(1);
        TutorialManager* m = TutorialManager::Instance;
        started = started || (m && (m->CurrentStep() || m->MarksWaitingStep() || m->CurrentStepIndex() > 0));
        if (!started) continue;
        const bool canShown = runtime->FindObjectOfType<TrashCan>() != nullptr;
        if (m && m->CurrentStepIndex() < 11) canHidden = canHidden && !canShown;
        if (m && m->CurrentStepIndex() == 12 && canShown) canShownAtItsStep = true;
        if (Guided(*runtime)) {
            run = 0;
            continue;
        }
        ++unguided;
        longest = std::max(longest, ++run);
    }
    EXPECT_TRUE(TutorialManager::IsFinished());
    EXPECT_TRUE(canHidden) << "no trash can before its step";
    EXPECT_TRUE(canShownAtItsStep) << "and it is there for the trash step";
    // Only the pause the manager keeps after a step without a card of its
    // own (the shop's Done) may show nothing: half a second at most.
    EXPECT_LE(longest, 31) << unguided << " frames in all without a pointer, a card or a look";
}

}  // namespace
}  // namespace game::test
