// The interface templates in content/templates/ui, placed under a canvas and
// played through with taps.
#include <gtest/gtest.h>

#include "engine/content/resources.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui.h"
#include "game/register.h"
#include "game/ui/register_ui.h"
#include "game/ui/settings.h"
#include "tests/game/ui/ui_fixture.h"

namespace game::test {
namespace {

// Plays through the authored start panel and HUD by tapping their elements, so it checks the
// references and click bindings stored in the templates as well as the code behind them. Templates
// are instantiated under the fixture's canvas, elements are found by name, and their centres are
// tapped. Renaming an element in a template therefore breaks these tests. The types must be
// registered and the content root set before the first template is loaded, which the constructor
// does.
class UiTemplates : public UiTest {
protected:
    UiTemplates() {
        RegisterGameTypes();  // the templates use sound and UI types alike
        engine::Resources::Store().SetRoot(CARRYALL_CONTENT_DIR);
    }
    engine::GameObject* Place(const char* path) {
        engine::GameObject* t = engine::Resources::Template(path);
        // A fatal assertion cannot be used in a function that returns a value, so this records the
        // failure and returns null, and the caller's ASSERT_TRUE stops the test.
        EXPECT_NE(t, nullptr) << path;
        return t ? h.Rt().Instantiate(*t, &canvasObject->transform()) : nullptr;
    }
    // The screen point at the middle of a named element below `root`.
    static engine::Vector2 CentreOf(engine::GameObject& root, const char* name) {
        // The true argument takes in inactive objects too. The first match wins, so names should
        // be unique below the root.
        for (auto* rt : root.GetComponentsInChildren<engine::RectTransform>(true)) {
            if (rt->gameObject()->Name() != name) continue;
            auto c = rt->WorldCorners();
            // Corners 0 and 2 are opposite each other, so their average is the middle: (440, 850)
            // and (500, 910) give (470, 880).
            return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
        }
        ADD_FAILURE() << "no " << name;
        return {};
    }
};

TEST_F(UiTemplates, StartPanelAndHudWithTheSettingsMenuWorkByTaps) {
    // The start event has to exist before the panels that use it are placed.
    MakeStartEvent();
    engine::GameObject* startObject = Place("templates/ui/StartPanel");
    engine::GameObject* hudObject = Place("templates/ui/GamePlayPanel");
    ASSERT_TRUE(startObject && hudObject);
    auto* start = startObject->GetComponent<StartPanel>();
    auto* hud = hudObject->GetComponent<GamePlayPanel>();
    h.Step();
    EXPECT_TRUE(start->IsActive());
    EXPECT_FALSE(hud->IsActive());
    EXPECT_FALSE(hud->content->ActiveSelf());

    Tap({270, 480});
    EXPECT_TRUE(GameStartEvent::IsActive());
    EXPECT_FALSE(start->IsActive());
    EXPECT_TRUE(hud->IsActive());
    EXPECT_FALSE(GameUIPanelsManager::IsAnyPanelActive());

    auto* setting = hudObject->GetComponentInChildren<Setting>(true);
    ASSERT_NE(setting, nullptr);
    engine::GameObject* menu = nullptr;
    // The menu starts inactive, so the search must include inactive objects to find it.
    for (auto* t : hudObject->GetComponentsInChildren<engine::RectTransform>(true))
        if (t->gameObject()->Name() == "Menu") menu = t->gameObject();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->ActiveSelf());

    Tap(CentreOf(*hudObject, "Gear"));
    EXPECT_TRUE(menu->ActiveSelf());
    // One tap drives two things, the menu's visibility and the flag in Setting, and they must stay
    // in step.
    EXPECT_TRUE(setting->isOpen);
    h.Step();  // lay the menu out
    Tap(CentreOf(*hudObject, "Vibration"));
    Tap(CentreOf(*hudObject, "Sound"));
    Tap(CentreOf(*hudObject, "Mute"));
    EXPECT_EQ(engine::Prefs::GetInt("Vibrate", -1), 0);
    EXPECT_EQ(engine::Prefs::GetInt("Sound", -1), 0);
    // Each switch was tapped once from its default. Vibration and sound store 0 for off, while the
    // mute button stores 1 for muted.
    EXPECT_EQ(engine::Prefs::GetInt("AudioPlayer", -1), 1);
    Tap(CentreOf(*hudObject, "Gear"));
    EXPECT_FALSE(menu->ActiveSelf());
    EXPECT_FALSE(setting->isOpen);
    EXPECT_TRUE(hud->IsActive());
}

}  // namespace
}  // namespace game::test
