#include "game/autoplay/tutorial_goal.h"

#include "game/economy/cash_stack.h"
#include "game/economy/resource_collector.h"
#include "game/items/hoarder_emptier.h"
#include "game/progression/unlockable_area.h"
#include "game/stations/factory.h"
#include "game/stations/trash_can.h"
#include "engine/core/runtime.h"
#include "game/autoplay/autoplay_view.h"
#include "game/autoplay/steering.h"
#include "game/tutorial/cash_pick_tutorial.h"
#include "game/tutorial/cook_tutorial.h"
#include "game/tutorial/dispence_trash_tutorial.h"
#include "game/tutorial/hoarder_tutorial.h"
#include "game/tutorial/hunt_tutorial.h"
#include "game/tutorial/multi_hoarder_tutorial.h"
#include "game/tutorial/shop_button_tutorial.h"
#include "game/progression/shop_button.h"
#include "game/progression/shop_button_buy.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/tutorial/unlock_area_tutorial.h"

namespace game {

bool StandInZoneGoal::Condition(AutoplayView& view) {
    engine::Component* z = zone.get();
    if (!z || !AutoplayView::ZoneOpen(*z)) return false;
    std::optional<engine::Vector3> at = view.CachedStandPoint(*z, 0.35f);
    if (!at) return false;
    point_ = *at;
    return true;
}

int StandInZoneGoal::Progress() const {
    auto* s = dynamic_cast<ITutorialTarget*>(step_.get());
    return s ? s->GetProgress().first : 0;
}

void StandInZoneGoal::Begin(AutoplayView&, Steering& steering) {
    TutorialManager* m = TutorialManager::Instance;
    step_ = engine::Ref<engine::Component>(m ? m->CurrentStepComponent() : nullptr);
    arrived_ = false;
    still_ = 0.f;
    lastProgress_ = Progress();
    steering.WalkTo(point_, standTolerance);
}

StandInZoneGoal::Status StandInZoneGoal::Step(AutoplayView& view, Steering& steering, float dt) {
    if (!arrived_) return WalkOn(view, steering, dt, arrived_);
    TutorialManager* m = TutorialManager::Instance;
    if (!step_ || !m || m->CurrentStepComponent() != step_.get()) return Status::Finished;
    if (untilEmpty ? view.CarriedTotal() == 0 : view.CarriedTotal() >= view.Capacity()) return Status::Finished;
    if (Progress() != lastProgress_) {
        lastProgress_ = Progress();
        still_ = 0.f;
    }
    still_ += dt;
    return still_ >= patience ? Status::Finished : Status::Running;
}

TutorialGoal::TutorialGoal()
    : carry_("tutorialCarry", HoarderType::Factory), buy_("PlayerCapacity"), buyStep_(std::string()) {
    cash_.worthPieces = 1;
    buy_.fullLoadsFirst = 0;
    buyStep_.fullLoadsFirst = 0;
}

AutoplayGoal* TutorialGoal::ForStep(AutoplayView& view) {
    TutorialManager* m = TutorialManager::Instance;
    if (!m || !m->IsEnabled()) return nullptr;
    engine::Component* step = m->CurrentStepComponent();
    if (!step) return nullptr;
    if (auto* s = dynamic_cast<CashPickTutorial*>(step)) {
        cash_.onlyStack = s->targetStack;
        return &cash_;
    }
    if (auto* s = dynamic_cast<UnlockAreaTutorial*>(step)) {
        UnlockableArea* area = s->targetArea.get();
        pay_.onlyZone = engine::Ref<ResourceCollector>(area ? area->CollectArea() : nullptr);
        return &pay_;
    }
    if (auto* s = dynamic_cast<Hoarder_Tutorial*>(step)) {
        carry_.onlyProvider = s->pick ? s->target : engine::Ref<ItemHoarder>();
        carry_.onlyReceiver = s->pick ? engine::Ref<ItemHoarder>() : s->target;
        if (!s->pick || carry_.Condition(view)) return &carry_;
        // Nothing may take it yet: taking is the step, with hands free for it
        // (a run that stopped mid-step comes back holding what it took).
        stand_.untilEmpty = view.CarriedTotal() >= view.Capacity();
        if (stand_.untilEmpty) {
            auto* can = view.Runtime().FindObjectOfType<TrashCan>();
            stand_.zone = engine::Ref<engine::Component>(can);
            return &stand_;
        }
        ItemHoarder* h = s->target.get();
        stand_.zone = engine::Ref<engine::Component>(h ? AutoplayView::ZoneOf<HoarderEmptier>(*h) : nullptr);
        return &stand_;
    }
    if (auto* s = dynamic_cast<CookTutorial*>(step)) {
        Factory* f = s->targetFactory.get();
        carry_.onlyProvider = {};
        carry_.onlyReceiver = engine::Ref<ItemHoarder>(f ? f->Material() : nullptr);
        return &carry_;
    }
    if (auto* s = dynamic_cast<MultiHoarder_Tutorial*>(step)) {
        // Taking is the step, before there is anywhere to put it (the can
        // shows only at the next step): stand at a plate that holds some.
        stand_.untilEmpty = false;
        stand_.zone = {};
        for (const engine::Ref<ItemHoarder>& t : s->targets)
            if (ItemHoarder* h = t.get(); h && h->ItemCount() > 0) {
                stand_.zone = engine::Ref<engine::Component>(AutoplayView::ZoneOf<HoarderEmptier>(*h));
                break;
            }
        return &stand_;
    }
    if (auto* s = dynamic_cast<DispenceTrash_Tutorial*>(step)) {
        TrashCan* can = s->target.get();
        // With trash in hand, straight to the can; else fetch some first.
        if (!can || view.CarriedTotal() == 0) return &plates_;
        stand_.untilEmpty = true;
        stand_.zone = engine::Ref<engine::Component>(can);
        return &stand_;
    }
    if (dynamic_cast<ShopButton_Tutorial*>(step)) return &buy_;
    if (auto* s = dynamic_cast<ShopButtonBuy*>(step)) {
        ShopButton* target = s->targetButton.get();
        buyStep_.SetUpgrade(target ? target->UpgradeName() : std::string());
        buyStep_.closeWith = s->WaitsForClose() || s->WaitsForPurchase() ? s->closeBtn : engine::Ref<engine::Button>();
        return &buyStep_;
    }
    if (auto* s = dynamic_cast<Hunt_Tutorial*>(step)) {
        // With no animal about (its ground not open yet) the step waits for
        // what the bot brings home otherwise.
        hunt_.onlyType = s->targetType;
        hunt_.onlyCount = s->targetCount - s->pickedCount();
        return &hunt_;
    }
    return nullptr;
}

bool TutorialGoal::Condition(AutoplayView& view) {
    current_ = ForStep(view);
    return current_ && current_->Condition(view);
}

void TutorialGoal::Begin(AutoplayView& view, Steering& steering) {
    if (current_) current_->Begin(view, steering);
}

TutorialGoal::Status TutorialGoal::Step(AutoplayView& view, Steering& steering, float dt) {
    return current_ ? current_->Step(view, steering, dt) : Status::Dropped;
}

}  // namespace game
