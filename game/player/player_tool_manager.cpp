#include "game/player/player_tool_manager.h"

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace game {

bool PlayerToolManager::UnlockedTool(DestrcutionType type) {
    return engine::Prefs::GetInt(KeyOf(type), 0) == 1;
}

void PlayerToolManager::Created() {
    Instance.Set(this);
    for (const ToolData& data : rawdata) {
        if (UnlockedTool(data.Type) && !HasTool(data.Type)) tools.Get().emplace(data.Type, data);
    }
    // A first start hands out the basic tools; the slicer is only ever found.
    if (!UnlockedTool(DestrcutionType::Chop)) {
        for (DestrcutionType t : {DestrcutionType::Chop, DestrcutionType::Harvest, DestrcutionType::Mine}) {
            if (!HasTool(t)) CollectTool(t);
        }
    }
}

void PlayerToolManager::Started() {
    StopTool();
}

void PlayerToolManager::Destroyed() {
    Instance.Release(this);
}

const ToolData* PlayerToolManager::Record(DestrcutionType type) const {
    for (const ToolData& data : rawdata) {
        if (data.Type == type) return &data;
    }
    return nullptr;
}

void PlayerToolManager::CollectTool(DestrcutionType toolType) {
    // Collecting twice would raise the event for nothing.
    if (HasTool(toolType)) return;
    engine::Prefs::SetInt(KeyOf(toolType), 1);
    if (const ToolData* data = Record(toolType)) {
        tools.Get().emplace(toolType, *data);
    } else {
        engine::Log::Warning("PlayerToolManager on '" + gameObject()->Name() + "': no tool of kind " +
                             NameOf(toolType) + " in rawdata; owned but not usable");
    }
    ToolCollectEvent.Invoke();
}

void PlayerToolManager::UseTool(DestrcutionType type) {
    if (inHand.Get() && *inHand.Get() != type) ActivateItem(*inHand.Get(), false);
    ActivateItem(type, true);
    if (engine::Animator* a = anim.get()) a->SetBool("Mine", true);
}

void PlayerToolManager::StopTool() {
    if (engine::Animator* a = anim.get()) a->SetBool("Mine", false);
    for (auto& [type, data] : tools.Get()) {
        if (engine::TrailRenderer* t = data.Trail.get()) t->emitting = false;
    }
    if (inHand.Get()) ActivateItem(*inHand.Get(), false);
}

void PlayerToolManager::ActivateItem(DestrcutionType type, bool active) {
    if (active == hasToolInHand) return;
    hasToolInHand = active;
    const ToolData* data = GetData(type);
    if (!data) data = Record(type);
    if (data && data->ToolObject) data->ToolObject->SetActive(active);
    if (defaultTool) defaultTool->SetActive(!active);
    inHand.Get() = active ? std::optional<DestrcutionType>(type) : std::nullopt;
}

const ToolData* PlayerToolManager::GetData(DestrcutionType type) const {
    auto it = tools.Get().find(type);
    return it == tools.Get().end() ? nullptr : &it->second;
}

}  // namespace game
