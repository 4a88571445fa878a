#pragma once
// Slides to another local position while the player stands near, and back
// when the player leaves (a drawer that opens at the register).
#include "engine/core/fields.h"
#include "game/core/scriptable_values.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "engine/math/types.h"

namespace game {

class ProximityMovement : public engine::Component {
public:
    engine::Ref<engine::Transform> CenterPoint;
    ScriptableTransform* playerRef = nullptr;
    engine::Vector2 BoxSize{1.f};
    engine::Vector2 Offset{0.f};
    engine::Vector3 targetPos{0.f};
    float LerpPower = 10.f;

    bool PlayerInside() const;

    void Created() override;
    void Tick() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    struct State {
        engine::Vector3 startPos{0.f};
        engine::Vector3 currentPos{0.f};
    };
    engine::RuntimeOnly<State> state_;
};

}  // namespace game
