#pragma once
// Blurs the whole image.
#include "engine/core/fields.h"
#include "game/presentation/effects/post_process.h"

namespace game {

class PostProcess_Blur : public PostProcess {
public:
    float blurAmount = 1.f;
    void Fields(engine::FieldVisitor& v) override { v.Field("blurAmount", blurAmount); }

protected:
    const char* ShaderName() const override { return "PostProcces_Blur"; }
    void SetProperties(engine::Material& m) override { m.SetFloat("_BlurWidth", blurAmount); }
};

}  // namespace game
