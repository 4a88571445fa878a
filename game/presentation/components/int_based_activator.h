#pragma once
// Shows the first level + 1 of its objects and hides the rest, following a
// shared level number (billboard boards, feeders, the ring's milestones).
#include <vector>

#include "engine/core/fields.h"
#include "game/core/scriptable_values.h"
#include "engine/core/object.h"
#include "engine/core/operations.h"
#include "engine/core/ref.h"

namespace game {

class IntBasedActivator : public engine::Component {
public:
    ScriptableInt* level = nullptr;
    std::vector<engine::Ref<engine::GameObject>> upgradeObjects;

    void UpdateVisual(int level);

    void Created() override;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("level", level);
        v.Field("upgradeObjects", upgradeObjects);
    }
    static void Operations(engine::OperationTable& ops) { ops.Add("UpdateVisual", &IntBasedActivator::UpdateVisual); }
};

}  // namespace game
