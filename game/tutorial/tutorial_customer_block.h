#pragma once
// Steps that hold a shared switch off until the tutorial reaches them: the
// customers' arrival and the trash can. The switch is let go when the scene
// ends, so that a shared value is never left blocked.
#include "engine/core/fields.h"
#include "game/tutorial/tutorial_step.h"
#include "game/core/scriptable_values.h"

namespace game {

class TutorialBlock : public TutorialStep {
public:
    void TutorialPrepare() override { Set(false); }
    void OnTutorialTargeted() override;
    void Destroyed() override { Set(true); }

protected:
    virtual ScriptableBool* Flag() const = 0;
    void Set(bool value);
};

class TutorialCustomerBlock : public TutorialBlock {
public:
    ScriptableBool* spawnCustomer = nullptr;

    std::string EventName() const override { return "CustomerBlock"; }
    std::string Description() const override { return "CustomerBlock"; }
    float focusZoomAmount() const override { return 0.f; }
    void Fields(engine::FieldVisitor& v) override { v.Field("spawnCustomer", spawnCustomer); }

protected:
    ScriptableBool* Flag() const override { return spawnCustomer; }
};

}  // namespace game
