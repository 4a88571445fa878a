#pragma once
// A zone that swells while the player stands in a box around it, and eases
// back when the player leaves.
#include "engine/core/fields.h"
#include "game/core/scriptable_values.h"
#include "engine/core/object.h"
#include "engine/core/operations.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "engine/math/types.h"

namespace game {

// Whether `player` stands inside a box of full size `boxSize` (along the
// centre's right and forward axes) around `center` moved by `offset`; the
// edge itself is outside.
bool ProximityBoxContains(const engine::Transform& center, engine::Vector2 boxSize, engine::Vector2 offset,
                          const engine::Vector3& player);
// The same for a component's fields; no centre means its own transform, no player means outside.
bool ProximityPlayerInside(const engine::Component& self, const engine::Ref<engine::Transform>& center,
                           const ScriptableTransform* playerRef, engine::Vector2 boxSize, engine::Vector2 offset);

class ProximityScaler : public engine::Component {
public:
    engine::Ref<engine::Transform> CenterPoint;
    ScriptableTransform* playerRef = nullptr;
    engine::Vector2 BoxSize{1.f};
    engine::Vector2 Offset{0.f};
    float SizeIncreaseAmount = 0.15f;
    float LerpPower = 10.f;

    engine::Vector3 TargetSize() const { return state_.TargetSize; }
    float StartSize() const { return state_.StartSize; }
    bool PlayerInside() const;
    void ResetSize();

    void Created() override;
    void Tick() override;
    void Fields(engine::FieldVisitor& v) override;
    static void Operations(engine::OperationTable& ops) { ops.Add("ResetSize", &ProximityScaler::ResetSize); }

private:
    struct State {
        engine::Vector3 TargetSize{1.f};
        float StartSize = 1.f;
    };
    engine::RuntimeOnly<State> state_;
};

}  // namespace game
