// The first tap: the start panel starts play once, the HUD opens, and presses
// on buttons are taken by the interface.
#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "game/core/game_resources.h"
#include "game/ui/panels.h"
#include "game/ui/settings.h"
#include "tests/game/ui/ui_fixture.h"

namespace game::test {
namespace {

// 540 x 960 screen, canvas scale 0.5: canvas (x, y) is screen (270 + x / 2, 480 + y / 2).
class StartFlow : public UiTest {
protected:
    StartFlow() {
        start = &MakeStartEvent();
        start->RegisterListener([this] { ++started; });

        startPanel = MakePanel<StartPanel>("StartPanel");
        engine::Button* tapArea = ButtonAt("TapToStart", startPanel->content.get(), {1080, 1920});
        tapArea->clickBindings.push_back({engine::Ref<engine::Component>(startPanel), "TapToStart", {}});
        // A button drawn over the tap area, as the start screen's mute button is.
        engine::Button* other = ButtonAt("Other", startPanel->content.get(), {120, 120}, {400, 800});
        other->onClick.Subscribe([this] { ++otherClicks; });

        hud = MakePanel<GamePlayPanel>("GamePlayPanel");
        engine::Button* gear = ButtonAt("Gear", hud->content.get(), {120, 120}, {400, 800});
        menu = h.Create("Menu", &hud->content->transform());
        auto* toggle = gear->gameObject()->AddComponent<SettingBtn>();
        toggle->content = engine::Ref<engine::GameObject>(menu);
        gear->clickBindings.push_back({engine::Ref<engine::Component>(toggle), "OnClick", {}});
        hud->content->SetActive(false);
        h.Step();
    }
    static constexpr engine::Vector2 kCorner{470, 880};  // the buttons in the top right
    static constexpr engine::Vector2 kMiddle{270, 480};

    GameStartEvent* start = nullptr;
    StartPanel* startPanel = nullptr;
    GamePlayPanel* hud = nullptr;
    engine::GameObject* menu = nullptr;
    int started = 0;
    int otherClicks = 0;
};

TEST_F(StartFlow, StartPanelOpensItselfAndTheFirstTapStartsPlayOnce) {
    EXPECT_TRUE(startPanel->IsActive());
    EXPECT_EQ(shows, 1);
    EXPECT_FALSE(hud->IsActive());

    Tap(kMiddle);
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(GameStartEvent::IsActive());
    EXPECT_FALSE(startPanel->IsActive());
    EXPECT_FALSE(ContentShown(*startPanel));
    EXPECT_TRUE(hud->IsActive());
    EXPECT_TRUE(ContentShown(*hud));
    // The HUD stays open all through play, so it does not hold input unplugged.
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(GameUIPanelsManager::IsAnyPanelActive());

    Tap(kMiddle);  // the tap area is gone
    startPanel->TapToStart();
    EXPECT_EQ(started, 1);
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(hides, 1);
}

TEST_F(StartFlow, APressOverAButtonStartsNothingElse) {
    engine::Input& in = engine::Input::Current();
    in.InjectPointer(engine::PointerAction::Down, kCorner.x, kCorner.y);
    h.Step();
    EXPECT_TRUE(engine::EventSystem::IsPointerOverGameObject());  // game input vetoes this touch
    in.InjectPointer(engine::PointerAction::Up, kCorner.x, kCorner.y);
    h.Step();
    EXPECT_EQ(otherClicks, 1);
    EXPECT_EQ(started, 0);
    EXPECT_TRUE(startPanel->IsActive());

    Tap(kMiddle);
    ASSERT_EQ(started, 1);

    // In play: the gear opens the settings menu and nothing else; an empty
    // spot is left to the game.
    EXPECT_FALSE(menu->ActiveSelf());
    Tap(kCorner);
    EXPECT_TRUE(menu->ActiveSelf());
    EXPECT_EQ(otherClicks, 1);
    EXPECT_TRUE(hud->IsActive());
    in.InjectPointer(engine::PointerAction::Down, kMiddle.x, kMiddle.y);
    h.Step();
    EXPECT_FALSE(engine::EventSystem::IsPointerOverGameObject());
    in.InjectPointer(engine::PointerAction::Up, kMiddle.x, kMiddle.y);
    h.Step();
    EXPECT_EQ(started, 1);
}

TEST_F(StartFlow, PlayStartedElsewhereClosesTheStartPanel) {
    GameStartEvent::Invoke();  // the drag hint's first touch
    EXPECT_FALSE(startPanel->IsActive());
    EXPECT_TRUE(hud->IsActive());
    EXPECT_FALSE(GameUIPanelsManager::IsAnyPanelActive());
    EXPECT_EQ(hides, 1);
}

}  // namespace
}  // namespace game::test
