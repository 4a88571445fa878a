#pragma once
// Keeps one kind of animal at its level's head count in a roaming area, and
// brings each killed animal back after a delay. Spawners are found by the
// item type their animals drop.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/per_world.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "game/combat/animal.h"
#include "game/core/scriptable_values.h"
#include "game/stations/tank_calculator.h"

namespace game {

class ItemType;

class AnimalSpawner : public engine::Component {
public:
    struct Registry {
        bool exists = false;
        // In the order the spawners were created.
        std::vector<std::pair<const ItemType*, engine::Ref<AnimalSpawner>>> entries;
        // Raised when a spawner joins, so that an asker can wait for one
        // whose ground opens later.
        engine::Event<> spawnerAdded;
    };

    // Its item dropper names the kind.
    engine::Ref<Animal> animalTemplate;
    engine::Ref<TankCalculator> targetArea;
    ScriptableInt* spawnerLevel = nullptr;
    // Wanted head count per level.
    std::vector<int> countPerLevel;
    float respawnDuration = 12.f;

    // Raised after each spawn, once the animal is listed.
    engine::Event<> animalSpawnEvent;

    static Registry& spawners();
    // The spawner of the animal that drops `type`. None, quietly, while it
    // sleeps under an object not shown yet (the forest before its area);
    // none with an error when the scene has no such spawner at all.
    static AnimalSpawner* GetSpawner(const ItemType* type);
    // Only a spawner already awake, without a word when there is none.
    static AnimalSpawner* FindAwake(const ItemType* type);

    const std::vector<engine::Ref<Animal>>& currentAnimals() const { return live.currentAnimals; }
    int totalSpawnCount() const { return live.totalSpawnCount; }
    int killedCount() const { return live.killedCount; }
    // Deaths whose replacement has not come yet.
    int pendingRespawns() const { return live.pendingRespawns; }
    const ItemType* Type() const;

    bool hasAnimal() const;
    // A uniformly random living animal, or none.
    Animal* GetAnimal() const;
    void SetLevel(int lvl);
    void Spawn();
    void Respawn();

    void Created() override;
    void Started() override;

    static void Operations(engine::OperationTable& ops) {
        ops.Add("Spawn", &AnimalSpawner::Spawn);
        ops.Add("Respawn", &AnimalSpawner::Respawn);
        ops.Add("SetLevel", &AnimalSpawner::SetLevel);
    }
    void Fields(engine::FieldVisitor& v) override;

private:
    void OnDeath(Animal* animal);
    void Prune();

    struct Live {
        std::vector<engine::Ref<Animal>> currentAnimals;
        int totalSpawnCount = 0;
        int killedCount = 0;
        int pendingRespawns = 0;
        bool reportedBroken = false;
    };
    engine::RuntimeOnly<Live> live;
};

}  // namespace game
