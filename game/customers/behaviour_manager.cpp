#include "game/customers/behaviour_manager.h"

#include "engine/core/time.h"
#include "game/customers/behaviour.h"
#include "game/customers/navigation_movement.h"

namespace game {

BehaviourManager* BehaviourManager::Create(engine::Vector3 pos, Callback CheckInEvent, Callback FinishCallback) {
    auto* customer = Get<BehaviourManager>(nullptr, pos, engine::kIdentity, true);
    if (!customer) return nullptr;
    customer->StartBehaviour();
    customer->run.checkInEvent = std::move(CheckInEvent);
    customer->run.FinishCallback = std::move(FinishCallback);
    return customer;
}

void BehaviourManager::ObjectInitiated() {
    NavigationMovement* m = GetComponent<NavigationMovement>();
    run.motor = engine::Ref<NavigationMovement>(m);
    for (auto& b : behaviours)
        if (Behaviour* step = b.get()) step->Initiate(m);
}

double BehaviourManager::VisitAge() const { return engine::Time::GameTime() - run.startedAt; }

void BehaviourManager::StartBehaviour() {
    run.startedAt = engine::Time::GameTime();
    run.currentBehaviour = engine::Ref<Behaviour>();
    run.currentBehaviourIndex = 0;
    if (NavigationMovement* m = Motor()) m->ResetState(transform().Position());
    Invoke("SelectTask", kFirstStepDelay);
}

void BehaviourManager::CallFinishEvent() {
    if (run.FinishCallback) run.FinishCallback(this);
}

void BehaviourManager::CallCheckInEvent() {
    if (run.checkInEvent) run.checkInEvent(this);
}

void BehaviourManager::SelectTask() {
    if (run.currentBehaviourIndex < 0 || run.currentBehaviourIndex >= static_cast<int>(behaviours.size())) {
        Deactivate();
        return;
    }
    Behaviour* step = behaviours[static_cast<size_t>(run.currentBehaviourIndex)].get();
    if (!step) {
        TaskFinished();
        return;
    }
    run.currentBehaviour = engine::Ref<Behaviour>(step);
    // Listening first: a step that has nothing to do may finish at once.
    step->BehaviourCompleteEvent.Add(this, &BehaviourManager::TaskFinished);
    step->StartTask();
}

void BehaviourManager::TaskFinished() {
    if (Behaviour* step = run.currentBehaviour.get())
        step->BehaviourCompleteEvent.Remove(this, &BehaviourManager::TaskFinished);
    run.currentBehaviour = engine::Ref<Behaviour>();
    run.currentBehaviourIndex += 1;
    if (run.currentBehaviourIndex < static_cast<int>(behaviours.size()))
        SelectTask();
    else
        Deactivate();
}

void BehaviourManager::Deactivate() {
    run.currentBehaviourIndex = 0;
    run.currentBehaviour = engine::Ref<Behaviour>();
    gameObject()->SetActive(false);
}

void BehaviourManager::Disabled() {
    // A customer hidden mid-step starts again from the first step next time.
    if (Behaviour* step = run.currentBehaviour.get())
        step->BehaviourCompleteEvent.Remove(this, &BehaviourManager::TaskFinished);
    run.currentBehaviour = engine::Ref<Behaviour>();
    run.currentBehaviourIndex = 0;
    CancelInvoke("SelectTask");
    PooledComponent::Disabled();
}

void BehaviourManager::Tick() {
    if (Behaviour* step = run.currentBehaviour.get()) step->UpdateTask();
}

void BehaviourManager::Operations(engine::OperationTable& ops) {
    ops.Add("SelectTask", &BehaviourManager::SelectTask);
}

void BehaviourManager::Fields(engine::FieldVisitor& v) {
    PooledComponent::Fields(v);
    v.Field("behaviours", behaviours);
}

}  // namespace game
