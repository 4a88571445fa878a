#include "game/autoplay/buy_upgrade_goal.h"

#include <vector>

#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/autoplay/autoplay_view.h"
#include "game/autoplay/finger.h"
#include "game/autoplay/steering.h"
#include "game/progression/shop_button.h"
#include "game/progression/shop_open_button.h"
#include "game/progression/shopping_panel.h"

namespace game {
namespace {

// The panel's own close button, found by what it is called on screen.
engine::Button* CloseButtonOf(ShoppingPanel& panel) {
    std::vector<engine::Button*> buttons;
    panel.GetComponentsInChildren(buttons);
    for (engine::Button* b : buttons)
        if (b->Name() == "Close") return b;
    return nullptr;
}

}  // namespace

engine::Vector2 BuyUpgradeGoal::ScreenPoint(const engine::Button& button) {
    // The middle of its rect: corners are in screen pixels.
    if (auto* rect = button.GetComponent<engine::RectTransform>()) {
        const auto corners = rect->WorldCorners();
        return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }
    const engine::Vector3 p = button.transform().Position();
    return {p.x, p.y};
}

bool BuyUpgradeGoal::Tappable(const engine::Button* button) {
    return button && button->gameObject()->ActiveInHierarchy() && button->IsInteractable();
}

engine::Button* BuyUpgradeGoal::HiddenTab() const {
    ShoppingPanel* panel = ShoppingPanel::Instance;
    ShopButton* target = target_.get();
    if (!panel || !target) return nullptr;
    for (const TabData& tab : panel->Tabs) {
        engine::GameObject* page = tab.Panel.get();
        if (!page || page->ActiveSelf() || !tab.TabButton) continue;
        for (const engine::Transform* t = &target->transform(); t; t = t->Parent())
            if (t == &page->transform()) return tab.TabButton->GetComponent<engine::Button>();
    }
    return nullptr;
}

bool BuyUpgradeGoal::Condition(AutoplayView& view) {
    target_ = {};
    if (Tappable(closeWith.get())) {
        phase_ = Phase::Close;
        return true;
    }
    if (view.FullLoads() < fullLoadsFirst) return false;
    auto* opener = view.Runtime().FindObjectOfType<ShopOpenButton>();
    engine::Button* open = opener ? opener->GetComponent<engine::Button>() : nullptr;
    if (!Tappable(open)) return false;
    for (ShopButton* b : view.FindAll<ShopButton>(true)) {
        if (b->UpgradeName() != upgrade_ || b->IsMaxed() || !b->IsActive() || !b->CanBuyWithCash()) continue;
        if (!b->BuyBtn) continue;
        target_ = b;
        open_ = open;
        return true;
    }
    return false;
}

void BuyUpgradeGoal::Begin(AutoplayView&, Steering& steering) {
    steering.Stop();
    waited_ = 0.f;
    if (phase_ == Phase::Close && Tappable(closeWith.get())) {
        Tap(steering, *closeWith);
        return;
    }
    phase_ = Phase::Open;
    levelAtStart_ = target_->CurrentLevel();
    Tap(steering, *open_);
}

void BuyUpgradeGoal::Tap(Steering& steering, const engine::Button& button) {
    steering.GetFinger().Press(ScreenPoint(button));
    liftIn_ = 2;
}

BuyUpgradeGoal::Status BuyUpgradeGoal::Step(AutoplayView& view, Steering& steering, float dt) {
    if (liftIn_ > 0) {
        if (--liftIn_ == 0) steering.GetFinger().Lift();
        return Status::Running;
    }
    ShoppingPanel* panel = ShoppingPanel::Instance;
    if (phase_ == Phase::Close && closeWith) {
        const bool shut = !Tappable(closeWith.get()) && (!panel || !panel->IsActive());
        if (shut) return Status::Finished;
    }
    if (!target_ && phase_ != Phase::Close) return Status::Dropped;
    waited_ += dt;
    switch (phase_) {
        case Phase::Open:
            if (panel && panel->IsActive() && Tappable(target_->BuyBtn.get())) {
                phase_ = Phase::Buy;
                waited_ = 0.f;
                Tap(steering, *target_->BuyBtn);
            } else if (engine::Button* tab = panel && panel->IsActive() ? HiddenTab() : nullptr; Tappable(tab)) {
                waited_ = 0.f;
                Tap(steering, *tab);
            }
            break;
        case Phase::Buy:
            if (target_->CurrentLevel() > levelAtStart_) {
                view.ResetFullLoads();
                phase_ = Phase::Close;
                waited_ = 0.f;
                engine::Button* close = Tappable(closeWith.get()) ? closeWith.get()
                                        : panel                   ? CloseButtonOf(*panel)
                                                                  : nullptr;
                if (Tappable(close)) Tap(steering, *close);
            }
            break;
        case Phase::Close:
            if (closeWith) {
                // The hint's button may show a moment after the purchase.
                if (Tappable(closeWith.get()) && waited_ >= 0.5f) {
                    waited_ = 0.f;
                    Tap(steering, *closeWith);
                }
                break;
            }
            if (!panel || !panel->IsActive()) return Status::Finished;
            // A tap that missed (the card still settling) is tapped again: a
            // shop left open would hold the player still for good.
            if (waited_ >= 0.5f)
                if (engine::Button* close = CloseButtonOf(*panel); Tappable(close)) {
                    waited_ = 0.f;
                    Tap(steering, *close);
                }
            break;
    }
    if (waited_ < patience) return Status::Running;
    // A menu left open would hold the player still: shut it before giving up.
    if (panel && panel->IsActive() && phase_ != Phase::Close)
        if (engine::Button* close = CloseButtonOf(*panel); Tappable(close)) {
            phase_ = Phase::Close;
            waited_ = 0.f;
            Tap(steering, *close);
            return Status::Running;
        }
    return phase_ == Phase::Close && target_ && target_->CurrentLevel() > levelAtStart_ ? Status::Finished
                                                                                        : Status::Dropped;
}

}  // namespace game
