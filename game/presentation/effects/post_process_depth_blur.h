#pragma once
// Blurs more the farther the scene lies.
#include "engine/core/fields.h"
#include "game/presentation/effects/post_process.h"

namespace game {

class PostProcess_DepthBlur : public PostProcess {
public:
    float width = 1.f;
    float depthMult = 1.f;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("width", width);
        v.Field("depthMult", depthMult);
    }

protected:
    const char* ShaderName() const override { return "PostProcces_DepthBlur"; }
    engine::DepthTextureMode DepthMode() const override { return engine::DepthTextureMode::Depth; }
    void SetProperties(engine::Material& m) override {
        m.SetFloat("_BlurWidth", width);
        m.SetFloat("_DepthMult", depthMult);
    }
};

}  // namespace game
