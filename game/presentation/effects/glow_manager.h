#pragma once
// Flashes whole meshes with a coloured or rim-lit overlay that fades along
// a curve, drawn for one frame at a time rather than as scene objects.
#include <memory>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/runtime_only.h"
#include "engine/math/curve.h"
#include "engine/render/material.h"
#include "engine/render/renderers.h"
#include "game/presentation/effects/glow_type.h"

namespace game {

class GlowManager : public engine::Component {
public:
    static constexpr const char* kColorMaterial = "materials/GlowMat";
    static constexpr const char* kFresnelMaterial = "materials/FresnelMat";

    // Overlay alpha over time; its last key's time is the flash's length.
    engine::AnimationCurve glowCurve;
    // Layer mask; the overlay is drawn on its first layer.
    int glowMask = 1;

    engine::Material* colMat() const { return state_.colMat.get(); }
    engine::Material* fresnelMat() const { return state_.fresnelMat.get(); }
    // Null for a type other than the two.
    engine::Material* MaterialFor(GlowType type) const;

    void Glow(const std::vector<engine::MeshFilter*>& filters, GlowType type);
    void Glow(const std::vector<engine::SkinnedMeshRenderer*>& renderers, GlowType type, float timeMultiplier);

    void Created() override;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("glowCurve", glowCurve);
        v.Field("glowMask", glowMask);
    }

private:
    engine::Routine Flash(std::vector<engine::Ref<engine::MeshFilter>> filters, engine::Material* material);
    engine::Routine FlashSkinned(std::vector<engine::Ref<engine::SkinnedMeshRenderer>> renderers,
                                 engine::Material* material, float timeMultiplier);

    struct State {
        std::unique_ptr<engine::Material> colMat;
        std::unique_ptr<engine::Material> fresnelMat;
    };
    engine::RuntimeOnly<State> state_;
};

}  // namespace game
