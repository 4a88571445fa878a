#pragma once
// Follows a parent's position at a fixed offset without turning with it,
// easing towards it: signs that ride above a character.
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"

namespace game {

class SmoothParenting : public engine::Component {
public:
    engine::Ref<engine::Transform> parent;
    float smoothness = 10.f;
    engine::Vector3 localPos{0.f};

    void Created() override;
    void LateTick() override;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("parent", parent);
        v.Field("smoothness", smoothness);
    }
};

}  // namespace game
