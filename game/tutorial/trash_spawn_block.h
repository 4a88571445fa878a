#pragma once
// Holds the trash can back until the tutorial reaches this step.
#include "engine/core/fields.h"
#include "engine/core/runtime_only.h"
#include "game/tutorial/tutorial_customer_block.h"

namespace game {

class TrashSpawnBlock : public TutorialBlock {
public:
    ScriptableBool* canSpawn = nullptr;

    std::string EventName() const override { return "enable trash"; }
    float focusZoomAmount() const override { return 0.f; }
    void TutorialPrepare() override {
        prepared.Get() = true;
        TutorialBlock::TutorialPrepare();
    }
    // The can loads hidden, so it is never live for a frame before its step
    // holds it back; a block the tutorial has passed (or a finished tutorial,
    // which prepares nothing) lets it out here, before the first frame runs.
    void Started() override {
        if (!prepared.Get()) Set(true);
    }
    void Fields(engine::FieldVisitor& v) override { v.Field("canSpawn", canSpawn); }

protected:
    ScriptableBool* Flag() const override { return canSpawn; }

private:
    engine::RuntimeOnly<bool> prepared;
};

}  // namespace game
