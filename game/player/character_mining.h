#pragma once
// Gathering by standing still: when the finger lifts, the character swings
// the right tool at the resource in front of it, and every swing wears down
// all the resources in reach that it has a tool for. Sits on the animated
// model, so that the swing's events reach it and its forward is the
// character's.
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "engine/physics/collider.h"
#include "game/player/character_motor.h"
#include "game/player/player_tool_manager.h"
#include "game/player/tool_data.h"
#include "game/player/tool_notif.h"
#include "game/stations/i_destructable.h"

namespace game {

class CharacterMining : public engine::Component {
public:
    static constexpr float kReach = 2.3f;
    static constexpr float kNotifDuration = 2.f;
    // Height of the hit effect above the ground.
    static constexpr float kHitHeight = 1.8f;

    // Must implement ICharacterController.
    engine::Ref<engine::Component> connectedController;
    engine::Ref<PlayerToolManager> tools;
    int destructableMask = -1;  // all layers
    engine::Ref<ToolNotif> toolNotif;

    bool IsActive() const { return isActive; }
    const ToolData& CurrentTool() const { return currentTool.Get(); }
    // The resources being worked, in the order they joined.
    std::vector<IDestructable*> Destructables() const;

    // Swing events.
    void ToolHit();
    void SetTrail(int active);

    void Created() override;
    static void Operations(engine::OperationTable& ops) {
        ops.Add("ToolHit", &CharacterMining::ToolHit);
        ops.Add("SetTrail", &CharacterMining::SetTrail);
    }
    void Fields(engine::FieldVisitor& v) override {
        v.Field("connectedController", connectedController);
        v.Field("tools", tools);
        v.Field("destructableMask", destructableMask);
        v.Field("toolNotif", toolNotif);
    }

private:
    void OnMove(bool moving);
    void Search();
    bool Contains(const IDestructable* d) const;

    engine::RuntimeOnly<ToolData> currentTool;
    engine::RuntimeOnly<engine::Ref<ICharacterController>> controller;
    bool isActive = false;
    engine::RuntimeOnly<std::vector<engine::Ref<IDestructable>>> destructables;
    engine::RuntimeOnly<std::vector<engine::Collider*>> found;
};

}  // namespace game
