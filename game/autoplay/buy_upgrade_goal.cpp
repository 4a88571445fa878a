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

bool BuyUpgradeGoal::Condition(AutoplayView& view) {
    target_ = {};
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
    phase_ = Phase::Open;
    levelAtStart_ = target_->CurrentLevel();
    waited_ = 0.f;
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
    if (!target_) return Status::Dropped;
    ShoppingPanel* panel = ShoppingPanel::Instance;
    waited_ += dt;
    switch (phase_) {
        case Phase::Open:
            if (panel && panel->IsActive() && Tappable(target_->BuyBtn.get())) {
                phase_ = Phase::Buy;
                waited_ = 0.f;
                Tap(steering, *target_->BuyBtn);
            }
            break;
        case Phase::Buy:
            if (target_->CurrentLevel() > levelAtStart_) {
                view.ResetFullLoads();
                phase_ = Phase::Close;
                waited_ = 0.f;
                if (engine::Button* close = panel ? CloseButtonOf(*panel) : nullptr; Tappable(close))
                    Tap(steering, *close);
            }
            break;
        case Phase::Close:
            if (!panel || !panel->IsActive()) return Status::Finished;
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
    return phase_ == Phase::Close && target_->CurrentLevel() > levelAtStart_ ? Status::Finished : Status::Dropped;
}

}  // namespace game
