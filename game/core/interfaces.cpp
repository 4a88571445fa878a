#include "game/core/interfaces.h"

namespace game {

engine::Vector3 AITaskData::WashStationPos{0.f};
engine::Vector3 AITaskData::TrashCanPos{0.f};

std::map<const ItemType*, engine::Ref<IWorkerStand>>& AITaskData::materialProviders() {
    static std::map<const ItemType*, engine::Ref<IWorkerStand>> m;
    return m;
}
std::vector<engine::Ref<IWorkerStand>>& AITaskData::ActiveFactories() {
    static std::vector<engine::Ref<IWorkerStand>> v;
    return v;
}
std::vector<engine::Ref<IWorkerStand>>& AITaskData::ActiveShelves() {
    static std::vector<engine::Ref<IWorkerStand>> v;
    return v;
}
std::vector<engine::Ref<IWorkerStand>>& AITaskData::WasteSpawners() {
    static std::vector<engine::Ref<IWorkerStand>> v;
    return v;
}

void AITaskData::AddActiveShelf(IWorkerStand* shelf) {
    ActiveShelves().emplace_back(shelf);
}
void AITaskData::AddActiveFactory(IWorkerStand* factory) {
    ActiveFactories().emplace_back(factory);
}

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
            v.erase(it);
            return;
        }
    }
}

void AITaskData::Clear() {
    materialProviders().clear();
    ActiveFactories().clear();
    ActiveShelves().clear();
    WasteSpawners().clear();
    WashStationPos = engine::Vector3(0.f);
    TrashCanPos = engine::Vector3(0.f);
}

}  // namespace game
