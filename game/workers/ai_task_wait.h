#pragma once
// Stands still where the worker is.
#include "engine/core/fields.h"
#include "game/workers/ai_task.h"

namespace game {

class AITask_Wait : public AITask {
public:
    bool HasCondition() override { return true; }
    void StartTask() override { WalkTo(transform().Position()); }
    void Fields(engine::FieldVisitor&) override {}
};

}  // namespace game
