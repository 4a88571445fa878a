#pragma once
// Puts its object on a shared target list while it is shown, so that an edge
// marker points at it whenever it is off screen.
#include "engine/core/fields.h"
#include "engine/core/object.h"

namespace game {

class ScriptableTransformList;

class OffscreenTarget : public engine::Component {
public:
    ScriptableTransformList* list = nullptr;

    void Enabled() override;
    void Disabled() override;
    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace game
