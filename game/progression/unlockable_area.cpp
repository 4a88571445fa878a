#include "game/progression/unlockable_area.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "game/core/interfaces.h"
#include "game/core/lifecycle.h"
#include "game/economy/resource_collector.h"

namespace game {

std::string UnlockableArea::Key() const {
    return keygenerator.Get() ? keygenerator.Get()->GetKey() : std::string();
}

IUnlockable* UnlockableArea::Target() const {
    return dynamic_cast<IUnlockable*>(targetBehaviour.get());
}

void UnlockableArea::Created() {
    keygenerator = engine::Ref<SaveKey>(GetComponent<SaveKey>());
    if (content) collectArea = engine::Ref<ResourceCollector>(content->GetComponentInChildren<ResourceCollector>(true));
    if (!Target()) engine::Log::Error("UnlockableArea '" + Name() + "': targetBehaviour is not something that can be unlocked");
    if (!CollectArea()) engine::Log::Error("UnlockableArea '" + Name() + "': no ResourceCollector under its content");
    if (!keygenerator.Get())
        engine::Log::Error("UnlockableArea '" + Name() + "': no SaveKey on its object; its progress is not saved");
    if (resource.empty()) engine::Log::Error("UnlockableArea '" + Name() + "': the price has no lines");

    const std::string k = Key();
    if (!k.empty() && !resource.empty() && resource.front().type &&
        engine::Prefs::HasKey(k + resource.front().type->Name)) {
        bool allPaid = true;
        for (UnlockResource& r : resource) {
            if (!r.type) continue;
            r.Count = engine::Prefs::GetInt(k + r.type->Name, r.Count);
            if (r.Count > 0) allPaid = false;
        }
        state = allPaid ? UnlockAreaState::Finished : UnlockAreaState::InProgress;
    } else {
        state = UnlockAreaState::Locked;
    }
    if (state != UnlockAreaState::Finished) LevelLoad::OnSaveData().Add(this, &UnlockableArea::Save);
}

void UnlockableArea::Started() {
    if (IUnlockable* t = Target()) t->Unlock(state == UnlockAreaState::Finished);
    if (content) content->SetActive(state == UnlockAreaState::InProgress && !locked);
    if (state == UnlockAreaState::InProgress) {
        // A locked one waits hidden with its remainder for the tutorial.
        if (CollectArea()) CollectArea()->Initiate(resource, [this] { OnFinish(); });
        return;
    }
    if (state == UnlockAreaState::Locked && !CheckUnlockCondition(false)) ListenToDependencies(true);
}

void UnlockableArea::ListenToDependencies(bool listen) {
    if (listening == listen) return;
    listening = listen;
    for (auto& d : dependentAreas) {
        if (!d) continue;
        if (listen)
            d->finishEvent.Add(this, &UnlockableArea::OnDependencyFinished);
        else
            d->finishEvent.Remove(this, &UnlockableArea::OnDependencyFinished);
    }
}

void UnlockableArea::OnDependencyFinished() {
    if (state == UnlockAreaState::Locked) CheckUnlockCondition(false);
}

void UnlockableArea::SetLock(bool isLocked) {
    locked = isLocked;
    if (!isLocked) ActivateArea();
}

void UnlockableArea::ActivateArea() {
    if (locked) return;
    ListenToDependencies(false);
    // A second opening while paying would restart the price from the authored amounts.
    if (state == UnlockAreaState::Finished) return;
    const bool reopening = state == UnlockAreaState::InProgress && CollectArea() && CollectArea()->HasRequirement();
    state = UnlockAreaState::InProgress;
    if (content) content->SetActive(true);
    if (CollectArea() && !reopening) CollectArea()->Initiate(resource, [this] { OnFinish(); });
}

bool UnlockableArea::CheckUnlockCondition(bool tutorialMode) {
    if (tutorialMode) return false;
    for (auto& d : dependentAreas)
        if (!d || d->state != UnlockAreaState::Finished) return false;
    ActivateArea();
    return true;
}

void UnlockableArea::OnFinish() {
    state = UnlockAreaState::Finished;
    finishEvent.Invoke();
    if (CollectArea()) CollectArea()->gameObject()->SetActive(false);
    if (IUnlockable* t = Target()) t->JustUnlocked();
    // The pace of a run reads off the log: which area, and when.
    engine::Log::Infof("area bought: {} at {:.1f} s", gameObject()->Name(), engine::Time::GameTime());
    // A purchase is the progress a player would miss most.
    LevelLoad::SaveNow("area bought");
}

void UnlockableArea::Save() {
    if (state == UnlockAreaState::Locked) return;
    const std::string k = Key();
    if (k.empty()) return;
    for (const UnlockResource& r : resource) {
        if (!r.type) continue;
        int owed = 0;
        if (state == UnlockAreaState::InProgress)
            owed = CollectArea() && CollectArea()->HasRequirement() ? CollectArea()->LeftAmount(r.type) : r.Count;
        engine::Prefs::SetInt(k + r.type->Name, owed);
    }
}

void UnlockableArea::Fields(engine::FieldVisitor& v) {
    v.Field("targetBehaviour", targetBehaviour);
    v.Field("content", content);
    v.Field("resource", resource);
    v.Field("dependentAreas", dependentAreas);
    v.Field("state", state);
    v.Field("locked", locked);
}

void UnlockableArea::Operations(engine::OperationTable& ops) {
    ops.Add("ActivateArea", &UnlockableArea::ActivateArea);
}

}  // namespace game
