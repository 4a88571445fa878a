#pragma once
// A game runtime with a 540 x 960 screen canvas and counters of the panel
// manager's first-open and last-close signals.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "game/core/game_resources.h"
#include "game/ui/panels.h"
#include "tests/game/core/game_fixture.h"

namespace game::test {

class UiTest : public GameTest {
protected:
    UiTest() {
        ui().SetScreenSizeOverride(540, 960);
        canvasObject = h.Create("Canvas");
        canvasObject->AddComponent<engine::Canvas>();
        anyShows = GameUIPanelsManager::OnAnyPanelShow().Subscribe([this] { ++shows; });
        allHides = GameUIPanelsManager::OnAllPanelsHide().Subscribe([this] { ++hides; });
    }
    // The runtime outlives this fixture's counters: its teardown still closes panels.
    ~UiTest() override {
        GameUIPanelsManager::OnAnyPanelShow().Unsubscribe(anyShows);
        GameUIPanelsManager::OnAllPanelsHide().Unsubscribe(allHides);
    }

    engine::UISystem& ui() { return h.Rt().Module<engine::UISystem>(); }

    // A live GameEventsManager with the game-start event, as a world scene has.
    GameStartEvent& MakeStartEvent() {
        GameStartEvent* e = MakeAsset<GameStartEvent>("ui_test/GameStart");
        engine::GameObject* g = h.Create("Events");
        g->SetActive(false);
        g->AddComponent<GameEventsManager>()->gameStartEvent = e;
        g->SetActive(true);
        return *e;
    }

    // A panel on its own object with a "Content" child, its fields set before
    // creation as a scene load does.
    template <class T>
    T* MakePanel(const std::string& name, engine::GameObject* parent = nullptr) {
        engine::GameObject* g = h.Create(name, parent ? &parent->transform() : &canvasObject->transform());
        g->SetActive(false);
        g->AddComponent<engine::RectTransform>();
        T* p = g->AddComponent<T>();
        engine::GameObject* c = h.Create(name + "Content", &g->transform());
        c->AddComponent<engine::RectTransform>();
        p->content = engine::Ref<engine::GameObject>(c);
        g->SetActive(true);
        return p;
    }
    static bool ContentShown(const GameUIPanel& p) { return p.content->ActiveSelf(); }

    // An image (a button when asked) under `parent`, in canvas units from the centre.
    engine::Image* ImageAt(const std::string& name, engine::GameObject* parent, engine::Vector2 size,
                           engine::Vector2 pos = {0, 0}) {
        engine::GameObject* g = h.Create(name, &parent->transform());
        auto* rt = g->AddComponent<engine::RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return g->AddComponent<engine::Image>();
    }
    engine::Button* ButtonAt(const std::string& name, engine::GameObject* parent, engine::Vector2 size,
                             engine::Vector2 pos = {0, 0}) {
        return ImageAt(name, parent, size, pos)->gameObject()->AddComponent<engine::Button>();
    }

    // A press and release at a screen point (pixels from the bottom-left), a
    // frame each, as a finger would.
    void Tap(engine::Vector2 at) {
        engine::Input& in = engine::Input::Current();
        in.InjectPointer(engine::PointerAction::Down, at.x, at.y);
        h.Step();
        in.InjectPointer(engine::PointerAction::Up, at.x, at.y);
        h.Step();
    }

    engine::GameObject* canvasObject = nullptr;
    int shows = 0;
    int hides = 0;

private:
    int anyShows = 0;
    int allHides = 0;
};

// A full panel and a pop-up that record their own hooks.
class TestPanel : public GameUIPanel {
public:
    int shown = 0;
    int hidden = 0;
    void OnShow() override { ++shown; }
    void OnHide() override { ++hidden; }
};

class TestPopup : public TestPanel {
public:
    bool IsPopup() const override { return true; }
};

}  // namespace game::test
