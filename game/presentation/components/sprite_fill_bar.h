#pragma once
// A bar drawn by a "Fill" shader: the fill goes to the shared material, so
// every renderer that uses it shows the same amount.
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/operations.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "engine/render/material.h"
#include "engine/render/renderers.h"

namespace game {

class SpriteFillBar : public engine::Component {
public:
    engine::RendererBase* sprite() const { return state_.sprite.get(); }
    engine::Material* mat() const { return state_.mat; }

    virtual void SetFillAmount(float t);

    void Created() override;
    static void Operations(engine::OperationTable& ops) { ops.Add("SetFillAmount", &SpriteFillBar::SetFillAmount); }

private:
    struct State {
        engine::Ref<engine::RendererBase> sprite;
        engine::Material* mat = nullptr;
    };
    engine::RuntimeOnly<State> state_;
};

}  // namespace game
