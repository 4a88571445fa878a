#pragma once
// A sliced sprite used as a bar: filling shrinks it towards the edge on the
// Direction side, which stays where it is.
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "engine/math/types.h"
#include "engine/render/renderers.h"

namespace game {

class spriteFill : public engine::Component {
public:
    // Each component -1, 0 or 1: which axes shrink and towards which end.
    engine::Vector2 Direction{1.f, 0.f};

    engine::SpriteRenderer* sprite() const { return state_.sprite.get(); }
    engine::Vector2 startPos() const { return state_.startPos; }
    engine::Vector2 StartSize() const { return state_.StartSize; }

    virtual void CacheSize();
    virtual float fillAmount() const;
    virtual void SetFillAmount(float f);

    void Created() override;
    void Fields(engine::FieldVisitor& v) override { v.Field("Direction", Direction); }
    static void Operations(engine::OperationTable& ops) { ops.Add("SetFillAmount", &spriteFill::SetFillAmount); }

private:
    struct State {
        engine::Ref<engine::SpriteRenderer> sprite;
        engine::Vector2 startPos{0.f};
        engine::Vector2 StartSize{1.f};
    };
    engine::RuntimeOnly<State> state_;
};

}  // namespace game
