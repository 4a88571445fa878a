#pragma once
// A guide line from the character to the shared target point, shown while
// the point holds something.
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/render/lines.h"
#include "game/core/scriptable_values.h"

namespace game {

class PlayerHelper : public engine::Component {
public:
    ScriptableTransform* targetPoint = nullptr;
    engine::Ref<engine::LineRenderer> line;

    void Created() override;
    void Tick() override;
    void Destroyed() override;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("targetPoint", targetPoint);
        v.Field("line", line);
    }
};

}  // namespace game
