#pragma once
// Fades a sprite in or out at a steady rate (a sign that appears while
// someone waits).
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/operations.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "engine/math/colour.h"
#include "engine/render/renderers.h"

namespace game {

class AlphaSetter : public engine::Component {
public:
    engine::Ref<engine::RendererBase> target;
    // Alpha units per second.
    float SwitchSpeed = 4.f;
    float MaxAlpha = 1.f;
    float MinAlpha = 0.f;

    float TargetAlpha() const { return state_.TargetAlpha; }
    float CurrentAlpha() const { return state_.CurrentAlpha; }
    void Activate(bool Active) { state_.TargetAlpha = Active ? MaxAlpha : MinAlpha; }

    void Created() override;
    void Tick() override;
    void Fields(engine::FieldVisitor& v) override;
    static void Operations(engine::OperationTable& ops) { ops.Add("Activate", &AlphaSetter::Activate); }

private:
    struct State {
        float TargetAlpha = 0.f;
        float CurrentAlpha = 0.f;
        engine::Colour BaseColor = engine::Colour::White();
    };
    engine::RuntimeOnly<State> state_;
};

}  // namespace game
