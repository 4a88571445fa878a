#pragma once
// A fill bar with a marker that travels along it with the fill.
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "game/presentation/components/sprite_fill_bar.h"

namespace game {

class SpriteFill_Location : public SpriteFillBar {
public:
    // Along the bar's up axis, from empty to full.
    engine::Vector2 range{0.f, 1.f};
    engine::Ref<engine::Transform> target;

    void SetFillAmount(float t) override;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("range", range);
        v.Field("target", target);
    }
    static void Operations(engine::OperationTable& ops) {
        ops.Add("SetFillAmount", &SpriteFill_Location::SetFillAmount);
    }
};

}  // namespace game
