#pragma once
// The player's tools: which are owned (saved per kind), which model is in
// the hand, and the swing loop on the player's animator.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "game/core/single_instance.h"
#include "game/player/destrcution_type.h"
#include "game/player/tool_data.h"

namespace game {

class PlayerToolManager : public engine::Component {
public:
    static inline SingleInstance<PlayerToolManager> Instance;
    static std::string KeyOf(DestrcutionType type) { return "playerTools_" + NameOf(type); }

    std::vector<ToolData> rawdata;
    engine::Ref<engine::GameObject> defaultTool;
    engine::Ref<engine::Animator> anim;
    std::string Key;
    bool hasToolInHand = false;

    engine::Event<> ToolCollectEvent;

    static bool UnlockedTool(DestrcutionType type);
    bool HasTool(DestrcutionType type) const { return tools.Get().count(type) > 0; }
    // Owned kinds in their enumeration order.
    const std::map<DestrcutionType, ToolData>& Tools() const { return tools.Get(); }
    void CollectTool(DestrcutionType toolType);
    // Starts the swing loop with that kind's model in the hand.
    void UseTool(DestrcutionType type);
    void StopTool();
    void ActivateItem(DestrcutionType type, bool active);
    // Null when the kind is not owned.
    const ToolData* GetData(DestrcutionType type) const;

    void Created() override;
    void Started() override;
    void Destroyed() override;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("rawdata", rawdata);
        v.Field("defaultTool", defaultTool);
        v.Field("anim", anim);
        v.Field("Key", Key);
    }

private:
    const ToolData* Record(DestrcutionType type) const;

    engine::RuntimeOnly<std::map<DestrcutionType, ToolData>> tools;
    // The kind whose model is in the hand, so that stopping puts that one away.
    engine::RuntimeOnly<std::optional<DestrcutionType>> inHand;
};

}  // namespace game
