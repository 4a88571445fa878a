#pragma once
// Scrolls a renderer's main texture (water, belts); can be held still.
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/operations.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "engine/math/types.h"
#include "engine/render/material.h"
#include "engine/render/renderers.h"

namespace game {

class MaterialTiling : public engine::Component {
public:
    // Texture offset units per second.
    engine::Vector2 Speed{0.f};

    engine::Vector2 Current() const { return state_.Current; }
    bool isLocked() const { return state_.isLocked; }
    engine::Material* TargetMat() const { return state_.TargetMat; }
    void Lock(bool locked) { state_.isLocked = locked; }

    void Created() override;
    void Tick() override;
    void Fields(engine::FieldVisitor& v) override { v.Field("Speed", Speed); }
    static void Operations(engine::OperationTable& ops) { ops.Add("Lock", &MaterialTiling::Lock); }

private:
    struct State {
        engine::Ref<engine::RendererBase> Rndrer;
        engine::Material* TargetMat = nullptr;
        engine::Vector2 Current{0.f};
        bool isLocked = false;
    };
    engine::RuntimeOnly<State> state_;
};

}  // namespace game
