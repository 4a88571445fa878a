#pragma once
// Hunts the animal that drops the target's type: picks one living animal of
// its spawner, narrows the worker's bow to it and keeps at a fixed distance
// while the animal runs. A kill's loot flies into the worker's pack.
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "game/workers/ai_task.h"

namespace game {

class Animal;
class AnimalSpawner;
class FightManager;

class AITask_Hunt : public AITask {
public:
    float distanceFromTarget = 4.f;
    float updateRate = 0.5f;

    FightManager* manager() const { return st.manager.get(); }
    AnimalSpawner* targetSpawner() const { return st.targetSpawner.get(); }
    Animal* target() const { return st.target.get(); }
    float timer() const { return st.timer; }
    bool waitingForSpawn() const { return st.waitingForSpawn; }

    void InitiateTask(NavigationMovement* motor, Container* container, AITaskData* data) override;
    bool HasCondition() override;
    void StartTask() override;
    void UpdateTask() override;
    void FinishTask() override;

    // A point at distanceFromTarget from the animal, on the worker's side.
    engine::Vector3 GetStandPos() const;

    void Fields(engine::FieldVisitor& v) override {
        v.Field("distanceFromTarget", distanceFromTarget);
        v.Field("updateRate", updateRate);
    }

private:
    void OnSpawn();
    void SelectTarget();
    void onTargetDeath(Animal* animal);
    void StopWaiting();
    void Untarget();

    struct State {
        engine::Ref<FightManager> manager;
        engine::Ref<AnimalSpawner> targetSpawner;
        engine::Ref<Animal> target;
        float timer = 0.f;
        bool waitingForSpawn = false;
    };
    engine::RuntimeOnly<State> st;
};

}  // namespace game
