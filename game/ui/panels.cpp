#include "game/ui/panels.h"

#include "engine/core/per_world.h"
#include "game/core/game_resources.h"

namespace game {

// ---------------------------------------------------------------- manager

engine::Event<>& GameUIPanelsManager::OnAnyPanelShow() {
    static engine::PerWorld<engine::Event<>> e;
    return e;
}

engine::Event<>& GameUIPanelsManager::OnAllPanelsHide() {
    static engine::PerWorld<engine::Event<>> e;
    return e;
}

void GameUIPanelsManager::PanelUpdate(GameUIPanel& panel) {
    // Each panel counts at most once, so a close reported twice (hidden, then
    // deactivated or destroyed) cannot push the count below the open panels.
    int& open = activePanels;
    bool& raisingShow = raisingShow_;
    if (!panel.isActive_) {
        if (!panel.counted_) return;
        panel.counted_ = false;
        --open;
        if (open == 0) OnAllPanelsHide().Invoke();
        return;
    }
    if (panel.counted_ || panel.IsPopup()) return;
    if (open == 0 && !raisingShow) {
        // A panel opened by a listener joins this raise instead of starting another.
        raisingShow = true;
        OnAnyPanelShow().Invoke();
        raisingShow = false;
        // A listener may have closed (or closed and reopened) the panel meanwhile.
        if (panel.counted_) return;
        if (!panel.isActive_) {
            if (open == 0) OnAllPanelsHide().Invoke();
            return;
        }
    }
    panel.counted_ = true;
    ++open;
}

// ---------------------------------------------------------------- panel

void GameUIPanel::Show() {
    if (!gameObject()->ActiveInHierarchy() || isActive_) return;
    isActive_ = true;
    SetContentActive(true);
    OnShow();
    OpenedEvent.Invoke();
    GameUIPanelsManager::PanelUpdate(*this);
}

void GameUIPanel::Hide() {
    if (!gameObject()->ActiveInHierarchy() || !isActive_) return;
    isActive_ = false;
    GameUIPanelsManager::PanelUpdate(*this);
    OnHide();
    ClosedEvent.Invoke();
    SetContentActive(false);
}

void GameUIPanel::CountClosed() {
    if (!isActive_) return;
    isActive_ = false;
    GameUIPanelsManager::PanelUpdate(*this);
}

void GameUIPanel::SetContentActive(bool on) {
    if (engine::GameObject* c = content.get()) c->SetActive(on);
}

void GameUIPanel::Enabled() {
    // Back from being counted closed while away: look closed too. (The content
    // is left alone while the tree is being deactivated.)
    if (closedWhileAway_) {
        closedWhileAway_ = false;
        if (!isActive_) SetContentActive(false);
    }
}

void GameUIPanel::Disabled() {
    // Neither Show nor Hide works on an inactive object, so an open panel that
    // goes away now would stay counted for the rest of the run.
    if (isActive_ && !gameObject()->ActiveInHierarchy()) {
        CountClosed();
        closedWhileAway_ = true;
    }
}

void GameUIPanel::Destroyed() {
    CountClosed();
}

void GameUIPanel::Fields(engine::FieldVisitor& v) {
    v.Field("content", content);
    v.Field("OpenedEvent", OpenedEvent);
    v.Field("ClosedEvent", ClosedEvent);
}

void GameUIPanel::Operations(engine::OperationTable& ops) {
    ops.Add("Show", &GameUIPanel::Show);
    ops.Add("Hide", &GameUIPanel::Hide);
}

// ---------------------------------------------------------------- concrete panels

void StartPanel::Started() {
    GameStartEvent::Register(this, &StartPanel::Hide);
    if (!GameStartEvent::IsActive()) Show();
}

void StartPanel::TapToStart() {
    Hide();
    GameStartEvent::Invoke();
}

void StartPanel::Operations(engine::OperationTable& ops) {
    GameUIPanel::Operations(ops);
    ops.Add("TapToStart", &StartPanel::TapToStart);
}

void GamePlayPanel::Started() {
    GameStartEvent::Register(this, &GamePlayPanel::Show);
}

// ---------------------------------------------------------------- panel events

void UIPanelEventConnector::Created() {
    uiPanel = engine::Ref<GameUIPanel>(GetComponent<GameUIPanel>());
}

void UIPanelEventConnector::Enabled() {
    if (!panelEvent) return;
    // Registering replaces: the last connector enabled drives the event. Ours
    // go when we are disabled, unless another connector has taken over.
    engine::Ref<GameUIPanel> panel = uiPanel;
    panelEvent->RegisterShowListener(
        [panel] {
            if (GameUIPanel* p = panel.get()) p->Show();
        },
        WhileEnabled());
    panelEvent->RegisterHideListener(
        [panel] {
            if (GameUIPanel* p = panel.get()) p->Hide();
        },
        WhileEnabled());
}

}  // namespace game
