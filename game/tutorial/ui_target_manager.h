#pragma once
// Hands edge markers out of a pool as objects join a shared target list, and
// takes them back as they leave it. Markers are never made or destroyed.
#include <utility>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"

namespace game {

class ScriptableTransformList;
class UITargeter;

class UITargetManager : public engine::Component {
public:
    ScriptableTransformList* targets = nullptr;
    std::vector<engine::Ref<UITargeter>> targetersList;

    // The marker pointing at `t`, if any.
    UITargeter* MarkerOf(const engine::Transform* t) const;

    void OnTargetAdd(engine::Transform* newTarget);
    void OnTargetRemove(engine::Transform* target);

    void Created() override;
    void Destroyed() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    engine::RuntimeOnly<std::vector<std::pair<engine::Ref<engine::Transform>, engine::Ref<UITargeter>>>> targeters_dic;
};

}  // namespace game
