#pragma once
// Interface panels: a panel shows or hides its content and reports opening and
// closing; a static count of open full panels tells the rest of the game when
// the first one opens and when the last one closes.
#include <functional>
#include <string_view>

#include "engine/content/callback_list.h"
#include "engine/core/asset.h"
#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace game {

class GameUIPanel;

// A panel's opened or closed callback: calls authored in content, then the
// listeners added at run time.
struct PanelCallback {
    engine::CallbackList calls;
    engine::Event<> listeners;

    void Invoke() const {
        calls.Invoke();
        listeners.Invoke();
    }
    template <class C, class M>
    void Add(C* target, M method) {
        listeners.Add(target, method);
    }
    template <class C, class M>
    void Remove(C* target, M method) {
        listeners.Remove(target, method);
    }
    int Subscribe(std::function<void()> fn, const engine::Object* owner = nullptr) {
        return listeners.Subscribe(std::move(fn), owner);
    }
    void Unsubscribe(int id) { listeners.Unsubscribe(id); }
    void VisitField(engine::FieldVisitor& v, std::string_view name) { calls.VisitField(v, name); }
};

class GameUIPanelsManager {
public:
    // Raised when the first full panel opens and when the last one closes.
    static engine::Event<>& OnAnyPanelShow();
    static engine::Event<>& OnAllPanelsHide();
    // Open full panels; lives for the whole run.
    static inline int activePanels = 0;

    static bool IsAnyPanelActive() { return activePanels > 0; }
    // Called by the panels themselves whenever they open or close.
    static void PanelUpdate(GameUIPanel& panel);

private:
    static inline bool raisingShow_ = false;
};

class GameUIPanel : public engine::Component {
public:
    engine::Ref<engine::GameObject> content;
    PanelCallback OpenedEvent;
    PanelCallback ClosedEvent;

    GameUIPanel() = default;
    // A copy (of an open panel too) starts closed and uncounted.
    GameUIPanel(const GameUIPanel& o)
        : Component(o), content(o.content), OpenedEvent(o.OpenedEvent), ClosedEvent(o.ClosedEvent) {}

    bool IsActive() const { return isActive_; }
    // Pop-ups are not counted by the panel manager.
    virtual bool IsPopup() const { return false; }
    virtual void OnShow() = 0;
    virtual void OnHide() = 0;
    virtual void Show();
    virtual void Hide();

    void Enabled() override;
    void Disabled() override;
    void Destroyed() override;
    void Fields(engine::FieldVisitor& v) override;
    static void Operations(engine::OperationTable& ops);

private:
    friend class GameUIPanelsManager;
    // Closed without Hide(): its object went away while open.
    void CountClosed();
    void SetContentActive(bool on);

    bool isActive_ = false;
    bool counted_ = false;          // included in activePanels
    bool closedWhileAway_ = false;  // counted closed while its object was inactive
};

// A panel with one published instance.
template <class T>
class GameUIPanelSingletone : public GameUIPanel {
public:
    static inline T* Instance = nullptr;

    void Created() override { Instance = static_cast<T*>(this); }
    void Destroyed() override {
        GameUIPanel::Destroyed();
        if (Instance == this) Instance = nullptr;
    }

    static void ShowPanel() {
        if (Instance) Instance->Show();
    }
    static void HidePanel() {
        if (Instance) Instance->Hide();
    }
    template <class C, class M>
    static void RegisterOpenedListener(C* target, M method) {
        if (Instance) Instance->OpenedEvent.Add(target, method);
    }
    template <class C, class M>
    static void UnregisterOpenedListener(C* target, M method) {
        if (Instance) Instance->OpenedEvent.Remove(target, method);
    }
    template <class C, class M>
    static void RegisterClosedListener(C* target, M method) {
        if (Instance) Instance->ClosedEvent.Add(target, method);
    }
    template <class C, class M>
    static void UnregisterClosedListener(C* target, M method) {
        if (Instance) Instance->ClosedEvent.Remove(target, method);
    }
};

// The "tap to start" panel. It opens itself once everything is created (unless
// play has already begun) and closes whenever play begins, so a start from
// elsewhere does not leave it counted open.
class StartPanel : public GameUIPanel {
public:
    void OnShow() override {}
    void OnHide() override {}
    void Started() override;
    void Destroyed() override;
    // Bound to the panel's button.
    void TapToStart();
    static void Operations(engine::OperationTable& ops);
};

// The HUD: opens at the first tap. It stays open for the whole of play, so it
// is not counted: a counted HUD would unplug the player's input from the start.
class GamePlayPanel : public GameUIPanel {
public:
    bool IsPopup() const override { return true; }
    void OnShow() override {}
    void OnHide() override {}
    void Started() override;
    void Destroyed() override;
};

class UpgradePanel : public GameUIPanelSingletone<UpgradePanel> {
public:
    void OnShow() override {}
    void OnHide() override {}
};

// Lets scene-independent code open and close one panel. One listener each:
// registering replaces the previous one.
class PanelEvent : public engine::Asset {
public:
    void Show() const {
        if (showListener) showListener();
    }
    void Hide() const {
        if (hideListener) hideListener();
    }
    void RegisterShowListener(std::function<void()> fn, const void* owner = nullptr) {
        showListener = std::move(fn);
        showOwner_ = owner;
    }
    void RegisterHideListener(std::function<void()> fn, const void* owner = nullptr) {
        hideListener = std::move(fn);
        hideOwner_ = owner;
    }
    void UnregisterShowListener() { RegisterShowListener(nullptr); }
    void UnregisterHideListener() { RegisterHideListener(nullptr); }
    // Clears only listeners that `owner` registered.
    void UnregisterListeners(const void* owner);
    void Clear() {
        UnregisterShowListener();
        UnregisterHideListener();
    }
    bool HasShowListener() const { return static_cast<bool>(showListener); }
    bool HasHideListener() const { return static_cast<bool>(hideListener); }
    void Loaded() override { Clear(); }

    std::function<void()> showListener;
    std::function<void()> hideListener;

private:
    const void* showOwner_ = nullptr;
    const void* hideOwner_ = nullptr;
};

// Connects a panel event to the panel on the same object while enabled.
class UIPanelEventConnector : public engine::Component {
public:
    PanelEvent* panelEvent = nullptr;
    engine::Ref<GameUIPanel> uiPanel;

    void Created() override;
    void Enabled() override;
    void Disabled() override;
    void Destroyed() override;
    void Fields(engine::FieldVisitor& v) override { v.Field("panelEvent", panelEvent); }
};

}  // namespace game
