#include "game/workers/workers_dump.h"

#include <nlohmann/json.hpp>

#include "engine/core/runtime.h"
#include "game/items/container.h"
#include "game/items/item_type.h"
#include "game/workers/ai_task.h"
#include "game/workers/ai_task_manager.h"

namespace game {

void DumpWorkers(engine::Runtime& runtime, nlohmann::json& dump) {
    nlohmann::json list = nlohmann::json::array();
    for (AITaskManager* w : runtime.FindObjectsOfType<AITaskManager>()) {
        if (!w->AIActivated()) continue;
        nlohmann::json carried = nlohmann::json::object();
        if (Container* c = w->container())
            for (const auto& [type, count] : c->GetInventory()->ContainerItems())
                if (type && count > 0) carried[type->Name] = count;
        AITask* task = w->CurrentTask();
        const engine::Vector3 p = w->transform().Position();
        list.push_back({{"kind", w->gameObject()->Name()},
                        {"task", task ? task->ClassInfo().name : std::string()},
                        {"position", {p.x, p.y, p.z}},
                        {"carried", carried},
                        {"idle", w->IdleSeconds()}});
    }
    dump["workers"] = list;
}

}  // namespace game
