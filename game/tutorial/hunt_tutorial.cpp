#include "game/tutorial/hunt_tutorial.h"

#include "game/combat/animal.h"
#include "game/combat/animal_spawner.h"
#include "game/items/inventory.h"

namespace game {

engine::Vector3 Hunt_Tutorial::BasePoint() const {
    Animal* a = target();
    engine::Transform* p = a ? a->point() : nullptr;
    return p ? p->Position() : transform().Position();
}

void Hunt_Tutorial::OnTutorialTargeted() {
    State& s = st;
    s.pickedCount = 0;
    s.preCount = inventory ? inventory->GetAmount(targetType) : 0;
    s.counting = true;
    if (inventory) inventory->InventoryUpdateEvent().Add(this, &Hunt_Tutorial::OnInventoryUpdate);
    RaiseStart();
    PickTarget();
}

void Hunt_Tutorial::PickTarget() {
    AnimalSpawner* spawner = AnimalSpawner::GetSpawner(targetType);
    if (!spawner) {
        if (!st.Get().waitingForSpawner) {
            st.Get().waitingForSpawner = true;
            AnimalSpawner::spawners().spawnerAdded.Add(this, &Hunt_Tutorial::OnSpawnerAdded);
        }
        return;
    }
    Animal* animal = spawner->GetAnimal();
    if (!animal) {
        // No animal alive now: point at the first one that comes back, so the
        // guide does not stay dark for the rest of the step.
        if (!st.Get().waitingOn) {
            st.Get().waitingOn = engine::Ref<AnimalSpawner>(spawner);
            spawner->animalSpawnEvent.Add(this, &Hunt_Tutorial::OnSpawn);
        }
        return;
    }
    PointerActivation(true);
    st.Get().target = engine::Ref<Animal>(animal);
    animal->AnimalDeathEvent.Add(this, &Hunt_Tutorial::OnDeath);
}

void Hunt_Tutorial::OnSpawn() {
    if (!st.Get().counting) return StopWaiting();
    StopWaiting();
    PickTarget();
}

void Hunt_Tutorial::OnSpawnerAdded() {
    State& s = st;
    if (!s.waitingForSpawner) return;
    if (s.counting && !AnimalSpawner::FindAwake(targetType)) return;
    s.waitingForSpawner = false;
    AnimalSpawner::spawners().spawnerAdded.Remove(this, &Hunt_Tutorial::OnSpawnerAdded);
    if (s.counting) PickTarget();
}

void Hunt_Tutorial::StopWaiting() {
    if (AnimalSpawner* s = st.Get().waitingOn.get()) s->animalSpawnEvent.Remove(this, &Hunt_Tutorial::OnSpawn);
    st.Get().waitingOn = engine::Ref<AnimalSpawner>();
    if (st.Get().waitingForSpawner) {
        st.Get().waitingForSpawner = false;
        AnimalSpawner::spawners().spawnerAdded.Remove(this, &Hunt_Tutorial::OnSpawnerAdded);
    }
}

void Hunt_Tutorial::OnDeath(Animal* animal) {
    PointerActivation(false);
    if (animal) animal->AnimalDeathEvent.Remove(this, &Hunt_Tutorial::OnDeath);
    st.Get().target = engine::Ref<Animal>();
    PickTarget();
}

void Hunt_Tutorial::OnInventoryUpdate(ItemType* type, int count) {
    State& s = st;
    if (type != targetType || !s.counting) return;
    if (count >= s.preCount) {
        s.pickedCount += count - s.preCount;
        if (s.pickedCount < targetCount) {
            RaiseProgress();
        } else {
            s.counting = false;
            if (inventory) inventory->InventoryUpdateEvent().Remove(this, &Hunt_Tutorial::OnInventoryUpdate);
            if (Animal* a = s.target.get()) a->AnimalDeathEvent.Remove(this, &Hunt_Tutorial::OnDeath);
            StopWaiting();
            s.preCount = count;
            RaiseComplete();
            return;
        }
    }
    s.preCount = count;
}

void Hunt_Tutorial::Destroyed() {
    if (inventory) inventory->InventoryUpdateEvent().Remove(this, &Hunt_Tutorial::OnInventoryUpdate);
}

void Hunt_Tutorial::Fields(engine::FieldVisitor& v) {
    v.Field("inventory", inventory);
    v.Field("targetType", targetType);
    v.Field("targetCount", targetCount);
    v.Field("description", description);
    v.Field("_icon", _icon);
    v.Field("eventValue", eventValue);
}

}  // namespace game
