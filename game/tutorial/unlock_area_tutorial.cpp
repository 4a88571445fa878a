#include "game/tutorial/unlock_area_tutorial.h"

#include "engine/platform/analytics.h"
#include "engine/prefs/prefs.h"
#include "game/economy/resource_collector.h"
#include "game/items/inventory.h"
#include "game/presentation/camera/camera_focus_manager.h"
#include "game/progression/unlockable_area.h"

namespace game {

int UnlockAreaTutorial::level() { return engine::Prefs::GetInt(progressionKey, 0); }
void UnlockAreaTutorial::SetLevel(int value) { engine::Prefs::SetInt(progressionKey, value); }

engine::Vector3 UnlockAreaTutorial::BasePoint() const {
    const UnlockableArea* a = targetArea.get();
    return a ? a->transform().Position() : transform().Position();
}

void UnlockAreaTutorial::TutorialPrepare() {
    if (UnlockableArea* a = targetArea.get()) a->SetLock(true);
}

void UnlockAreaTutorial::OnTutorialTargeted() {
    State& s = st;
    UnlockableArea* a = targetArea.get();
    Invoke("SetFocus", kFocusDelay);
    if (!a) {
        RaiseStart();
        return;
    }
    a->SetLock(false);
    s.running = true;
    a->finishEvent.Add(this, &UnlockAreaTutorial::OnFinish);
    Invoke("Check", kCheckDelay);
    ResourceCollector* collector = a->CollectArea();
    s.hasLine = !(collector && collector->CanAfford());
    if (collector && collector->customInventory)
        collector->customInventory->InventoryUpdateEvent().Add(this, &UnlockAreaTutorial::CheckInventory);
    RaiseStart();
    // An area bought before its step (a restart just after paying) has nothing left to wait for.
    if (a->state == UnlockAreaState::Finished) OnFinish();
}

void UnlockAreaTutorial::SetFocus() {
    CameraFocusManager::SetTemporaryFocus(BasePoint(), nullptr, true, CameraFocusManager::kDefaultDuration);
}

void UnlockAreaTutorial::Check() {
    State& s = st;
    if (!s.running) return;
    const UnlockableArea* a = targetArea.get();
    const ResourceCollector* collector = a ? a->CollectArea() : nullptr;
    const bool afford = collector && collector->CanAfford();
    if (afford == s.hasLine) return;
    s.hasLine = afford;
    PointerActivation(afford);
}

void UnlockAreaTutorial::CheckInventory(ItemType*, int) { Check(); }

void UnlockAreaTutorial::OnFinish() {
    State& s = st;
    if (!s.running) return;
    s.running = false;
    engine::Analytics::DesignEvent("LevelProgression:World1:" + std::to_string(level()) + "_" + eventName);
    UnlockableArea* a = targetArea.get();
    ResourceCollector* collector = a ? a->CollectArea() : nullptr;
    if (collector && collector->customInventory)
        collector->customInventory->InventoryUpdateEvent().Remove(this, &UnlockAreaTutorial::CheckInventory);
    SetLevel(level() + 1);
    if (a) a->finishEvent.Remove(this, &UnlockAreaTutorial::OnFinish);
    s.bought = true;
    RaiseProgress();
    RaiseComplete();
}

void UnlockAreaTutorial::Fields(engine::FieldVisitor& v) {
    v.Field("targetArea", targetArea);
    v.Field("type", type);
    v.Field("tutorialUI", tutorialUI);
    v.Field("tutIcon", tutIcon);
    v.Field("description", description);
    v.Field("eventName", eventName);
}

void UnlockAreaTutorial::Operations(engine::OperationTable& ops) {
    ops.Add("SetFocus", &UnlockAreaTutorial::SetFocus);
    ops.Add("Check", &UnlockAreaTutorial::Check);
}

}  // namespace game
