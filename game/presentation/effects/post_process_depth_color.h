#pragma once
// Colours the image by depth between a near and a far colour (a haze).
#include "engine/core/fields.h"
#include "engine/math/colour.h"
#include "game/presentation/effects/post_process.h"

namespace game {

class PostProcess_DepthColor : public PostProcess {
public:
    engine::Colour closeColor{0.f, 0.f, 0.f, 1.f};
    engine::Colour farColor{1.f, 1.f, 1.f, 1.f};
    float depthMultiplier = 1.f;
    float depthPower = 1.f;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("closeColor", closeColor);
        v.Field("farColor", farColor);
        v.Field("depthMultiplier", depthMultiplier);
        v.Field("depthPower", depthPower);
    }

protected:
    const char* ShaderName() const override { return "PostProcces_DepthColor"; }
    engine::DepthTextureMode DepthMode() const override { return engine::DepthTextureMode::Depth; }
    void SetProperties(engine::Material& m) override {
        m.SetColor("_CloseCol", closeColor);
        m.SetColor("_FarCol", farColor);
        m.SetFloat("_DepthMult", depthMultiplier);
        m.SetFloat("_DepthPow", depthPower);
    }
};

}  // namespace game
