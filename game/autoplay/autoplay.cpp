#include "game/autoplay/autoplay.h"

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "game/autoplay/buy_upgrade_goal.h"
#include "game/autoplay/carry_goal.h"
#include "game/autoplay/clear_plates_goal.h"
#include "game/autoplay/collect_cash_goal.h"
#include "game/autoplay/fetch_material_goal.h"
#include "game/autoplay/gather_goal.h"
#include "game/autoplay/hunt_goal.h"
#include "game/autoplay/next_stop_goal.h"
#include "game/autoplay/pay_zone_goal.h"
#include "game/autoplay/serve_desk_goal.h"
#include "game/autoplay/stand_still_goal.h"
#include "game/autoplay/take_tool_goal.h"
#include "game/autoplay/tutorial_goal.h"
#include "game/autoplay/wash_dishes_goal.h"
#include "game/presentation/camera/camera_focus_manager.h"
#include "game/ui/panels.h"

namespace game {

Autoplay::Autoplay(engine::Runtime& runtime)
    : view_(runtime), finger_(runtime.Module<engine::Input>(), 1.f), steering_(finger_) {
    // The bot's finger is the only one: a mouse in the window would fight it.
    runtime.Module<engine::Input>().ShutOutDevices();
}

Autoplay& Autoplay::Start(engine::Runtime& runtime) {
    if (Autoplay* bot = runtime.GetSubsystem<Autoplay>()) return *bot;
    auto* bot = static_cast<Autoplay*>(runtime.AddSubsystem(std::make_unique<Autoplay>(runtime)));
    bot->UseDefaultPolicy();
    return *bot;
}

Autoplay::~Autoplay() = default;

void Autoplay::UseDefaultPolicy() {
    goals_.clear();
    current_ = -1;
    // A waiting line first: nobody else admits or takes payment yet. Then a
    // bigger stack, once the stack keeps coming back full; then money that
    // buys the next area, and the area; then the stations: a station that
    // stands still stops everything after it.
    // The guided start comes before everything it guides.
    AddGoal(std::make_unique<TutorialGoal>());
    AddGoal(std::make_unique<ServeDeskGoal>());
    // Customers sitting at an empty counter get food before anything is bought.
    auto hungry = std::make_unique<CarryGoal>("carryProduct", HoarderType::Shelf);
    hungry->onlyForSeatedHungry = true;
    AddGoal(std::move(hungry));
    AddGoal(std::make_unique<BuyUpgradeGoal>("PlayerCapacity"));
    // Money that buys something now, or a stack that has stopped filling.
    auto urgentCash = std::make_unique<CollectCashGoal>();
    urgentCash->onlyWhenNeeded = true;
    AddGoal(std::move(urgentCash));
    AddGoal(std::make_unique<PayZoneGoal>());
    // One resource at a time, so the stations get their turns between.
    AddGoal(std::make_unique<GatherGoal>());
    // Meat the dock cannot give comes from the hunting ground.
    AddGoal(std::make_unique<HuntGoal>());
    AddGoal(std::make_unique<TakeToolGoal>());
    // The world's last purchase: take the bus on to the next one.
    AddGoal(std::make_unique<NextStopGoal>());
    // A dirty seat takes no customer: plates before the stations, which
    // always have one more item to move.
    AddGoal(std::make_unique<ClearPlatesGoal>());
    AddGoal(std::make_unique<WashDishesGoal>());
    // A station about to run dry of what only the player brings comes before
    // moving one more burger.
    auto urgentMaterial = std::make_unique<FetchMaterialGoal>();
    urgentMaterial->onlyBelowShare = 0.25f;
    AddGoal(std::move(urgentMaterial));
    AddGoal(std::make_unique<CarryGoal>("feedStation", HoarderType::Factory));
    AddGoal(std::make_unique<CarryGoal>("carryProduct", HoarderType::Shelf));
    // A station that nothing stocks waits for the player's own harvest.
    AddGoal(std::make_unique<FetchMaterialGoal>());
    AddGoal(std::make_unique<CollectCashGoal>());
}

void Autoplay::StandStillAfterHires(int hires) {
    goals_.insert(goals_.begin(), Entry{std::make_unique<StandStillGoal>(hires), 0.0});
    current_ = -1;
}

void Autoplay::AddGoal(std::unique_ptr<AutoplayGoal> goal) {
    goals_.push_back({std::move(goal), 0.0});
}

const char* Autoplay::CurrentGoal() const {
    return current_ >= 0 ? goals_[static_cast<size_t>(current_)].goal->Kind() : "idle";
}

// A menu in the way: the start panel is tapped away; anything else waits.
bool Autoplay::HandleMenus() {
    if (tapFrames_ > 0) {
        if (--tapFrames_ == 0) finger_.Lift();
        return true;
    }
    if (!GameUIPanelsManager::IsAnyPanelActive()) return false;
    if (current_ >= 0 && goals_[static_cast<size_t>(current_)].goal->UsesMenus()) return false;
    steering_.Stop();
    current_ = -1;
    auto* start = view_.Runtime().FindObjectOfType<StartPanel>();
    if (start && start->IsActive()) {
        engine::Input& input = view_.Runtime().Module<engine::Input>();
        finger_.Press({input.ScreenWidth() * 0.5f, input.ScreenHeight() * 0.5f});
        tapFrames_ = 2;
    }
    return true;
}

void Autoplay::Choose() {
    const double now = engine::Time::GameTime();
    if (now < idleUntil_) return;
    for (size_t i = 0; i < goals_.size(); ++i) {
        Entry& e = goals_[i];
        if (now < e.retryAt || !e.goal->Condition(view_)) continue;
        current_ = static_cast<int>(i);
        e.goal->Begin(view_, steering_);
        return;
    }
    idleUntil_ = now + idleRecheck;
}

void Autoplay::FrameStart() {
    if (!view_.Refresh()) return;
    engine::Input& input = view_.Runtime().Module<engine::Input>();
    finger_.origin = {input.ScreenWidth() * 0.5f, input.ScreenHeight() * 0.3125f};
    finger_.SetReach(view_.JoystickReach());
    if (HandleMenus()) return;
    // The camera looks elsewhere with the player unplugged: a person waits
    // with the finger up, and the goal carries on afterwards.
    if (CameraFocusManager::HoldsInput()) {
        finger_.Lift();
        return;
    }

    const float dt = engine::Time::DeltaTime();
    if (current_ < 0) Choose();
    if (current_ < 0) {
        finger_.Lift();
        return;
    }
    Entry& e = goals_[static_cast<size_t>(current_)];
    const AutoplayGoal::Status s = e.goal->Step(view_, steering_, dt);
    if (s == AutoplayGoal::Status::Running) return;
    if (s == AutoplayGoal::Status::Finished)
        ++finished_[e.goal->Kind()];
    else
        e.retryAt = engine::Time::GameTime() + retryDelay;
    steering_.Stop();
    current_ = -1;
}

}  // namespace game
