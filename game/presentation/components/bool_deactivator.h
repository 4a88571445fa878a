#pragma once
// Shows or hides its object when a shared flag changes (optionally the
// other way round). Until the first change it keeps its default.
#include "engine/core/fields.h"
#include "game/core/scriptable_values.h"
#include "engine/core/object.h"
#include "engine/core/operations.h"

namespace game {

class BoolDeactivator : public engine::Component {
public:
    bool reverse = false;
    bool defaultActive = true;
    ScriptableBool* targetEvent = nullptr;

    void Activate(bool active) { gameObject()->SetActive(active != reverse); }

    void Created() override;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("reverse", reverse);
        v.Field("defaultActive", defaultActive);
        v.Field("targetEvent", targetEvent);
    }
    static void Operations(engine::OperationTable& ops) { ops.Add("Activate", &BoolDeactivator::Activate); }
};

}  // namespace game
