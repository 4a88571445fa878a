#pragma once
// Contracts that many subsystems implement: buyable things, worker stands,
// the camera's main target; and the registry of worker stands.
#include <functional>
#include <map>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/inline_function.h"
#include "engine/core/object.h"
#include "engine/core/per_world.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "engine/math/types.h"

namespace game {

class ItemType;
class Reception;

class IUnlockable {
public:
    virtual ~IUnlockable() = default;
    // Restores state without presentation; true when the owning area is finished.
    virtual void Unlock(bool unlock) = 0;
    // Bought during play: show the unlock and become active.
    virtual void JustUnlocked() = 0;
};

class IWorkerStand {
public:
    virtual ~IWorkerStand() = default;
    virtual int TotalFreeSpace() const = 0;
    virtual int ItemCount() const = 0;
    virtual ItemType* Type() const = 0;
    // Where a worker stands to use it; the first is the main one.
    virtual const std::vector<engine::Vector3>& Stands() const = 0;
};

// Where a camera looks, asked every frame; held inline, as focuses come and go all through play.
using LookPosFunc = engine::InlineFunction<engine::Vector3()>;

class ICameraTarget {
public:
    virtual ~ICameraTarget() = default;
    virtual LookPosFunc CamlookPos() = 0;
    virtual void Plug(bool plug) = 0;
    virtual void SetSpeedBoostMode(engine::Vector3 Direction) = 0;
};

// What one worker is working on; its static side is the worker-stand
// registry shared by all workers of the loaded scene (a scene change empties it).
class AITaskData : public engine::Component {
public:
    // The stand the worker serves now, handed from task to task.
    engine::Ref<IWorkerStand> TargetFactory;
    // The desk a receptionist staffs; set by its spawner.
    engine::Ref<Reception> TargetReception;
    // The load on hand goes to the target as it is: its provider stopped giving.
    engine::RuntimeOnly<bool> DeliverPartialLoad;

    void Fields(engine::FieldVisitor&) override {}

    static std::map<const ItemType*, engine::Ref<IWorkerStand>>& materialProviders();
    static std::vector<engine::Ref<IWorkerStand>>& ActiveFactories();
    static std::vector<engine::Ref<IWorkerStand>>& ActiveShelves();
    static std::vector<engine::Ref<IWorkerStand>>& WasteSpawners();
    static inline engine::PerScene<engine::Vector3> WashStationPos{engine::Vector3(0.f)};
    static inline engine::PerScene<engine::Vector3> TrashCanPos{engine::Vector3(0.f)};

    // Each stand once, in the order first added.
    static void AddActiveShelf(IWorkerStand* shelf);
    static void AddActiveFactory(IWorkerStand* factory);
    // One provider per item type; a second one is refused (false).
    static bool AddProvider(IWorkerStand* spawner);
    static void AddWasteSpawner(IWorkerStand* spawner);
    static void RemoveWasteSpawner(IWorkerStand* spawner);
    static void SetWashStationPos(engine::Vector3 p) { WashStationPos = p; }
    static void SetTrashCanPos(engine::Vector3 p) { TrashCanPos = p; }
    // Empties the registry now; a scene change does so by itself.
    static void Clear();
};

}  // namespace game
