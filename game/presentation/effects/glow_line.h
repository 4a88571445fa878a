#pragma once
// A bright band that sweeps diagonally across an object's screen rectangle,
// drawn as an extra material pass over its renderers while enabled.
#include <memory>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/operations.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/runtime_only.h"
#include "engine/math/types.h"
#include "engine/render/material.h"
#include "engine/render/renderers.h"

namespace game {

class GlowLine : public engine::Component {
public:
    // The resource the sweep material is copied from.
    static constexpr const char* kMaterial = "materials/GlowLine";

    // Every mesh renderer below this object instead of only its own.
    bool IncludeChildren = false;
    // Seconds of one sweep.
    float Duration = 0.6f;

    const std::vector<engine::Ref<engine::MeshRenderer>>& renderers() const { return state_.renderers; }
    engine::Material* Glowmat() const { return state_.Glowmat.get(); }
    bool IsSweeping() const { return state_.sweeps > 0; }

    void Glow();

    void Created() override;
    void Enabled() override;
    void Disabled() override;
    void Tick() override;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("IncludeChildren", IncludeChildren);
        v.Field("Duration", Duration);
    }
    static void Operations(engine::OperationTable& ops) { ops.Add("Glow", &GlowLine::Glow); }

    // (min x, max x, min y, max y) of the bounds' eight corners in the main
    // camera's viewport; zero without a camera.
    static engine::Vector4 ScreenRect(const engine::Bounds& bounds);

private:
    engine::Routine Sweep();
    void ResetMaterial();

    struct State {
        std::vector<engine::Ref<engine::MeshRenderer>> renderers;
        std::unique_ptr<engine::Material> Glowmat;
        int sweeps = 0;
    };
    engine::RuntimeOnly<State> state_;
};

}  // namespace game
