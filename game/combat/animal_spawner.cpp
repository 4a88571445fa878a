#include "game/combat/animal_spawner.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "game/core/lifecycle.h"
#include "game/items/item_droper.h"
#include "game/items/item_type.h"

namespace game {

namespace {
engine::PerWorld<AnimalSpawner::Registry> registry;

void DropRegistry() {
    registry.get() = AnimalSpawner::Registry{};
}

std::string TypeName(const ItemType* t) {
    return t ? t->Name : std::string("(none)");
}
}  // namespace

void AnimalSpawner::Fields(engine::FieldVisitor& v) {
    v.Field("animalTemplate", animalTemplate);
    v.Field("targetArea", targetArea);
    v.Field("spawnerLevel", spawnerLevel);
    v.Field("countPerLevel", countPerLevel);
    v.Field("respawnDuration", respawnDuration);
}

AnimalSpawner::Registry& AnimalSpawner::spawners() {
    return registry.get();
}

AnimalSpawner* AnimalSpawner::FindAwake(const ItemType* type) {
    for (auto& [t, s] : spawners().entries)
        if (t == type && s) return s.get();
    return nullptr;
}

AnimalSpawner* AnimalSpawner::GetSpawner(const ItemType* type) {
    if (AnimalSpawner* s = FindAwake(type)) return s;
    if (engine::Runtime* rt = engine::Runtime::Current())
        for (AnimalSpawner* s : rt->FindObjectsOfType<AnimalSpawner>(true))
            if (s->Type() == type) return nullptr;
    engine::Log::Error("AnimalSpawner: no spawner of an animal that drops " + TypeName(type));
    return nullptr;
}

const ItemType* AnimalSpawner::Type() const {
    Animal* templ = animalTemplate.get();
    ItemDroper* d = templ ? templ->GetComponent<ItemDroper>() : nullptr;
    return d ? d->Type() : nullptr;
}

void AnimalSpawner::Created() {
    Registry& r = spawners();
    if (!r.exists) {
        r.exists = true;
        // The next scene starts with a registry of its own.
        LevelLoad::OnSceneChange_Before().Add(&DropRegistry);
    }
    const ItemType* type = Type();
    if (!type) {
        engine::Log::Error(
            "AnimalSpawner on '" + gameObject()->Name() +
            "': animalTemplate needs an ItemDroper with an item; the spawner cannot be found by type");
        return;
    }
    for (auto& [t, s] : r.entries) {
        if (t != type) continue;
        if (s) {
            engine::Log::Error("AnimalSpawner on '" + gameObject()->Name() +
                               "': a second spawner of animals that drop " + TypeName(type) +
                               " (the first is on '" + s->gameObject()->Name() + "')");
            return;
        }
        s = engine::Ref<AnimalSpawner>(this);
        r.spawnerAdded.Invoke();
        return;
    }
    r.entries.emplace_back(type, engine::Ref<AnimalSpawner>(this));
    r.spawnerAdded.Invoke();
}

void AnimalSpawner::Started() {
    live.currentAnimals.clear();
    SetLevel(spawnerLevel ? spawnerLevel->Value() : 0);
    if (spawnerLevel) spawnerLevel->ValueChangeEvent.Add(this, &AnimalSpawner::SetLevel);
}

void AnimalSpawner::Prune() {
    auto& list = live.currentAnimals;
    list.erase(std::remove_if(list.begin(), list.end(), [](const engine::Ref<Animal>& a) { return !a; }),
               list.end());
}

void AnimalSpawner::SetLevel(int lvl) {
    if (lvl < 0 || lvl >= static_cast<int>(countPerLevel.size())) {
        engine::Log::Error("AnimalSpawner on '" + gameObject()->Name() + "': level " + std::to_string(lvl) +
                           " is beyond countPerLevel, which covers " + std::to_string(countPerLevel.size()) +
                           " levels");
        return;
    }
    Prune();
    // Living animals and the ones on their way back already count, so a
    // level bought after some kills still brings its new heads.
    const int have = static_cast<int>(live.currentAnimals.size()) + live.pendingRespawns;
    for (int n = countPerLevel[lvl] - have; n > 0; --n) Spawn();
}

void AnimalSpawner::Spawn() {
    Animal* templ = animalTemplate.get();
    TankCalculator* area = targetArea.get();
    if (!templ || !area) {
        if (!live.reportedBroken)
            engine::Log::Error("AnimalSpawner on '" + gameObject()->Name() +
                               "': needs an animalTemplate and a targetArea");
        live.reportedBroken = true;
        return;
    }
    Animal* a = templ->Create(area->GetSpawnPos(), area);
    if (!a) return;
    a->AnimalDeathEvent.Add(this, &AnimalSpawner::OnDeath);
    live.currentAnimals.emplace_back(a);
    ++live.totalSpawnCount;
    animalSpawnEvent.Invoke();
}

void AnimalSpawner::Respawn() {
    if (live.pendingRespawns > 0) --live.pendingRespawns;
    Spawn();
}

void AnimalSpawner::OnDeath(Animal* animal) {
    animal->AnimalDeathEvent.Remove(this, &AnimalSpawner::OnDeath);
    auto& list = live.currentAnimals;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [animal](const engine::Ref<Animal>& a) { return !a || a.get() == animal; }),
               list.end());
    ++live.killedCount;
    ++live.pendingRespawns;
    Invoke("Respawn", respawnDuration);
}

bool AnimalSpawner::hasAnimal() const {
    for (const auto& a : live.currentAnimals)
        if (a) return true;
    return false;
}

Animal* AnimalSpawner::GetAnimal() const {
    // Counted, then walked to the drawn one: a hunter asks every time it picks a target.
    int alive = 0;
    for (const auto& a : live.currentAnimals)
        if (a) ++alive;
    if (alive == 0) return nullptr;
    int pick = engine::Random::Index(alive);
    for (const auto& a : live.currentAnimals)
        if (a && pick-- == 0) return a.get();
    return nullptr;
}

}  // namespace game
