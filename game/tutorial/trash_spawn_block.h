#pragma once
// Holds the trash can back until the tutorial reaches this step.
#include "engine/core/fields.h"
#include "game/tutorial/tutorial_customer_block.h"

namespace game {

class TrashSpawnBlock : public TutorialBlock {
public:
    ScriptableBool* canSpawn = nullptr;

    std::string EventName() const override { return "enable trash"; }
    float focusZoomAmount() const override { return 0.f; }
    void Fields(engine::FieldVisitor& v) override { v.Field("canSpawn", canSpawn); }

protected:
    ScriptableBool* Flag() const override { return canSpawn; }
};

}  // namespace game
