#include "game/core/interfaces.h"

#include "engine/core/per_world.h"

namespace game {

namespace {
struct StandRegistry {
    std::map<const ItemType*, engine::Ref<IWorkerStand>> materialProviders;
    std::vector<engine::Ref<IWorkerStand>> ActiveFactories;
    std::vector<engine::Ref<IWorkerStand>> ActiveShelves;
    std::vector<engine::Ref<IWorkerStand>> WasteSpawners;
};
// The stands of the scenes that are loaded: a world loaded again starts with none.
engine::PerScene<StandRegistry> g_registry;
}  // namespace

std::map<const ItemType*, engine::Ref<IWorkerStand>>& AITaskData::materialProviders() {
    return g_registry->materialProviders;
}
std::vector<engine::Ref<IWorkerStand>>& AITaskData::ActiveFactories() {
    return g_registry->ActiveFactories;
}
std::vector<engine::Ref<IWorkerStand>>& AITaskData::ActiveShelves() {
    return g_registry->ActiveShelves;
}
std::vector<engine::Ref<IWorkerStand>>& AITaskData::WasteSpawners() {
    return g_registry->WasteSpawners;
}

namespace {
// A stand initiated twice (by its table and by the shelf on it) is listed once:
// workers choose among the entries, so a second one would draw them there twice as often.
void AddOnce(std::vector<engine::Ref<IWorkerStand>>& list, IWorkerStand* stand) {
    if (!stand) return;
    for (const auto& s : list)
        if (s && s.get() == stand) return;
    list.emplace_back(stand);
}
}  // namespace

void AITaskData::AddActiveShelf(IWorkerStand* shelf) {
    AddOnce(ActiveShelves(), shelf);
}
void AITaskData::AddActiveFactory(IWorkerStand* factory) {
    AddOnce(ActiveFactories(), factory);
}

// An entry whose Ref tests false counts as vacant, so a new stand can take over the item type of
// one that is gone. A live holder keeps its place, even against a second call with the same stand.
bool AITaskData::AddProvider(IWorkerStand* spawner) {
    if (!spawner) return false;
    auto& m = materialProviders();
    auto it = m.find(spawner->Type());
    if (it != m.end() && it->second) return false;
    m[spawner->Type()] = engine::Ref<IWorkerStand>(spawner);
    return true;
}

void AITaskData::AddWasteSpawner(IWorkerStand* spawner) {
    WasteSpawners().emplace_back(spawner);
}

void AITaskData::RemoveWasteSpawner(IWorkerStand* spawner) {
    auto& v = WasteSpawners();
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (it->Unchecked() == spawner) {
            // Only the first match goes, so a stand added twice stays listed once. The return must
            // follow at once, because erase invalidates the iterator the loop would advance.
            v.erase(it);
            return;
        }
    }
}

void AITaskData::Clear() {
    *g_registry = StandRegistry{};
    // The two positions live outside StandRegistry, so resetting the struct does not touch them.
    WashStationPos = engine::Vector3(0.f);
    TrashCanPos = engine::Vector3(0.f);
}

}  // namespace game
