#include "game/workers/ai_task_hunt.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/math/vector_ops.h"
#include "game/combat/animal.h"
#include "game/combat/animal_spawner.h"
#include "game/combat/fight_manager.h"
#include "game/core/interfaces.h"
#include "game/items/container.h"
#include "game/items/inventory.h"

namespace game {

void AITask_Hunt::InitiateTask(NavigationMovement* m, Container* c, AITaskData* d) {
    AITask::InitiateTask(m, c, d);
    st.manager = engine::Ref<FightManager>(gameObject()->GetComponent<FightManager>());
}

bool AITask_Hunt::HasCondition() {
    Container* c = container();
    return Target() && c && c->GetInventory()->HasSpace();
}

void AITask_Hunt::StartTask() {
    StopWaiting();
    Untarget();
    IWorkerStand* stand = Target();
    AnimalSpawner* spawner = stand ? AnimalSpawner::GetSpawner(stand->Type()) : nullptr;
    st.targetSpawner = engine::Ref<AnimalSpawner>(spawner);
    if (!spawner) return;
    if (spawner->hasAnimal()) {
        SelectTarget();
        return;
    }
    spawner->animalSpawnEvent.Add(this, &AITask_Hunt::OnSpawn);
    st.waitingForSpawn = true;
}

void AITask_Hunt::OnSpawn() {
    AnimalSpawner* spawner = st.targetSpawner.get();
    if (!spawner || !spawner->hasAnimal()) return;
    StopWaiting();
    SelectTarget();
}

void AITask_Hunt::SelectTarget() {
    AnimalSpawner* spawner = st.targetSpawner.get();
    Animal* animal = spawner ? spawner->GetAnimal() : nullptr;
    if (!animal) return;
    st.target = engine::Ref<Animal>(animal);
    if (FightManager* f = st.manager.get()) {
        const engine::Ref<Animal> only(animal);
        f->extraCondition = [only](IDamagable* d) { return only && d == static_cast<IDamagable*>(only.get()); };
    }
    st.timer = 0.f;
    WalkTo(GetStandPos());
    animal->AnimalDeathEvent.Add(this, &AITask_Hunt::onTargetDeath);
}

engine::Vector3 AITask_Hunt::GetStandPos() const {
    Animal* animal = st.target.get();
    const engine::Vector3 own = transform().Position();
    if (!animal) return own;
    const engine::Vector3 at = animal->transform().Position();
    // On the ground: the worker walks the mesh whatever the heights.
    engine::Vector3 away = own - at;
    away.y = 0.f;
    const float len = engine::math::Magnitude(away);
    // Standing right on the animal gives no side to take; back off towards +z.
    const engine::Vector3 dir = len > 1e-4f ? away / len : engine::Vector3(0.f, 0.f, 1.f);
    return at + dir * distanceFromTarget;
}

void AITask_Hunt::UpdateTask() {
    Animal* animal = st.target.get();
    if (st.target.Unchecked() && (!animal || !animal->IsLiving())) {
        // Gone without a death we heard of (taken back by its pool, or destroyed).
        StartTask();
        return;
    }
    if (!animal) return;
    st.timer += engine::Time::DeltaTime();
    if (st.timer >= updateRate) {
        st.timer = 0.f;
        WalkTo(GetStandPos());
    }
}

void AITask_Hunt::onTargetDeath(Animal* animal) {
    if (animal) animal->AnimalDeathEvent.Remove(this, &AITask_Hunt::onTargetDeath);
    st.target = engine::Ref<Animal>();
    if (Running()) StartTask();
}

void AITask_Hunt::StopWaiting() {
    if (st.waitingForSpawn)
        if (AnimalSpawner* s = st.targetSpawner.get()) s->animalSpawnEvent.Remove(this, &AITask_Hunt::OnSpawn);
    st.waitingForSpawn = false;
}

void AITask_Hunt::Untarget() {
    if (Animal* a = st.target.get()) a->AnimalDeathEvent.Remove(this, &AITask_Hunt::onTargetDeath);
    st.target = engine::Ref<Animal>();
}

void AITask_Hunt::FinishTask() {
    StopWaiting();
    Untarget();
}

}  // namespace game
