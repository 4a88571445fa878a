#include "game/autoplay/staff.h"

#include "game/autoplay/autoplay_view.h"
#include "game/core/interfaces.h"
#include "game/items/item_hoarder.h"
#include "game/workers/ai_task_manager.h"
#include "game/workers/ai_task_pick_waste.h"
#include "game/workers/ai_task_target_check.h"

namespace game {

bool StaffFills(AutoplayView& view, const ItemHoarder& stockpile) {
    const bool factory = stockpile.type == HoarderType::Factory;
    if (!factory && stockpile.type != HoarderType::Shelf) return false;
    // Only stands on the workers' lists: one that ignores workers is still the player's.
    bool listed = false;
    for (auto& s : factory ? AITaskData::ActiveFactories() : AITaskData::ActiveShelves())
        if (s.get() == &stockpile) listed = true;
    if (!listed) return false;
    for (AITaskManager* w : view.FindAll<AITaskManager>()) {
        if (!w->AIActivated()) continue;
        auto* check = w->GetComponent<AITask_TargetCheck>();
        if (check && (check->targetHoarder == HoarderType::Factory) == factory) return true;
    }
    return false;
}

bool StaffPicksWaste(AutoplayView& view) {
    for (AITaskManager* w : view.FindAll<AITaskManager>())
        if (w->AIActivated() && w->GetComponent<AITask_PickWaste>()) return true;
    return false;
}

}  // namespace game
