#pragma once
// Interface panels: a panel shows or hides its content and reports opening and
// closing; a per-runtime count of open full panels tells the rest of the game
// when the first one opens and when the last one closes.
#include <functional>
#include <string_view>

#include "engine/content/callback_list.h"
#include "engine/core/asset.h"
#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/per_world.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "game/core/listenable.h"
#include "game/core/single_instance.h"

namespace game {

class GameUIPanel;

// A panel's opened or closed callback: calls authored in content, then the
// listeners added at run time.
struct PanelCallback : Listenable<> {
    engine::CallbackList calls;

    void Invoke() const {
        calls.Invoke();
        listener.Invoke();
    }
    void VisitField(engine::FieldVisitor& v, std::string_view name) { calls.VisitField(v, name); }
};

class GameUIPanelsManager {
public:
    // Raised when the first full panel opens and when the last one closes.
    static engine::Event<>& OnAnyPanelShow();
    static engine::Event<>& OnAllPanelsHide();
    // Open full panels; lives as long as the runtime.
    static inline engine::PerWorld<int> activePanels{0};

    static bool IsAnyPanelActive() { return activePanels > 0; }
    // Called by the panels themselves whenever they open or close.
    static void PanelUpdate(GameUIPanel& panel);

private:
    static inline engine::PerWorld<bool> raisingShow_{false};
};

class GameUIPanel : public engine::Component {
public:
    engine::Ref<engine::GameObject> content;
    PanelCallback OpenedEvent;
    PanelCallback ClosedEvent;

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

    // A copy (of an open panel too) starts closed and uncounted.
    engine::RuntimeOnly<bool> isActive_;
    engine::RuntimeOnly<bool> counted_;          // included in activePanels
    engine::RuntimeOnly<bool> closedWhileAway_;  // counted closed while its object was inactive
};

// A panel with one published instance.
template <class T>
class GameUIPanelSingletone : public GameUIPanel {
public:
    static inline SingleInstance<T> Instance;

    void Created() override { Instance.Set(static_cast<T*>(this)); }
    void Destroyed() override {
        GameUIPanel::Destroyed();
        Instance.Release(static_cast<T*>(this));
    }

    static void ShowPanel() {
        if (T* p = Instance) p->Show();
    }
    static void HidePanel() {
        if (T* p = Instance) p->Hide();
    }
    template <class... A>
    static auto RegisterOpenedListener(A&&... a) {
        return RegisterOn(OpenedOf(Instance), std::forward<A>(a)...);
    }
    template <class... A>
    static void UnregisterOpenedListener(A&&... a) {
        UnRegisterOn(OpenedOf(Instance), std::forward<A>(a)...);
    }
    template <class... A>
    static auto RegisterClosedListener(A&&... a) {
        return RegisterOn(ClosedOf(Instance), std::forward<A>(a)...);
    }
    template <class... A>
    static void UnregisterClosedListener(A&&... a) {
        UnRegisterOn(ClosedOf(Instance), std::forward<A>(a)...);
    }

private:
    static PanelCallback* OpenedOf(T* p) { return p ? &p->OpenedEvent : nullptr; }
    static PanelCallback* ClosedOf(T* p) { return p ? &p->ClosedEvent : nullptr; }
};

// The "tap to start" panel. It opens itself once everything is created (unless
// play has already begun) and closes whenever play begins, so a start from
// elsewhere does not leave it counted open.
class StartPanel : public GameUIPanel {
public:
    void OnShow() override {}
    void OnHide() override {}
    void Started() override;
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
    void Show() const { Call(showListener); }
    void Hide() const { Call(hideListener); }
    // With an `owner` token the listener also goes when the token dies (a
    // connector's WhileEnabled()), unless another has replaced it by then.
    void RegisterShowListener(std::function<void()> fn, engine::Life owner = {}) {
        showListener = {std::move(fn), std::move(owner)};
    }
    void RegisterHideListener(std::function<void()> fn, engine::Life owner = {}) {
        hideListener = {std::move(fn), std::move(owner)};
    }
    void UnregisterShowListener() { showListener = {}; }
    void UnregisterHideListener() { hideListener = {}; }
    void Clear() {
        UnregisterShowListener();
        UnregisterHideListener();
    }
    bool HasShowListener() const { return showListener.Live(); }
    bool HasHideListener() const { return hideListener.Live(); }
    void Loaded() override { Clear(); }

private:
    struct Listener {
        std::function<void()> fn;
        engine::Life owner;
        bool Live() const { return fn && (!owner || owner->alive); }
    };
    static void Call(const Listener& l) {
        if (l.Live()) l.fn();
    }
    Listener showListener;
    Listener hideListener;
};

// Connects a panel event to the panel on the same object while enabled.
class UIPanelEventConnector : public engine::Component {
public:
    PanelEvent* panelEvent = nullptr;
    engine::Ref<GameUIPanel> uiPanel;

    void Created() override;
    void Enabled() override;
    void Fields(engine::FieldVisitor& v) override { v.Field("panelEvent", panelEvent); }
};

}  // namespace game
