#pragma once
// Outlines edges found in depth and normals, only where the mask maker's
// mask allows.
#include "engine/core/fields.h"
#include "engine/math/colour.h"
#include "game/presentation/effects/post_process.h"

namespace game {

class PostProcess_Sobel : public PostProcess {
public:
    engine::Colour outlineColor{0.f, 0.f, 0.f, 1.f};
    float power = 1.f;
    float depthMultiplier = 1.f;
    float density = 0.1f;
    float maskStep = 0.f;
    float thickness = 1.f;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("outlineColor", outlineColor);
        v.Field("power", power);
        v.Field("depthMultiplier", depthMultiplier);
        v.Field("density", density);
        v.Field("maskStep", maskStep);
        v.Field("thickness", thickness);
    }

protected:
    const char* ShaderName() const override { return "SobelOutline"; }
    engine::DepthTextureMode DepthMode() const override { return engine::DepthTextureMode::DepthNormals; }
    void SetProperties(engine::Material& m) override;
    void BeforeImage(engine::Material& m) override;
};

}  // namespace game
