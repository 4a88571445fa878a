#pragma once
// Grades the whole image: a tint that multiplies and a colour that adds.
#include "engine/core/fields.h"
#include "engine/math/colour.h"
#include "game/presentation/effects/post_process.h"

namespace game {

class PostProcess_Color : public PostProcess {
public:
    engine::Colour tint{1.f, 1.f, 1.f, 1.f};
    engine::Colour additive{0.f, 0.f, 0.f, 1.f};
    void Fields(engine::FieldVisitor& v) override {
        v.Field("tint", tint);
        v.Field("additive", additive);
    }

protected:
    const char* ShaderName() const override { return "PostProcess_Color"; }
    void SetProperties(engine::Material& m) override {
        m.SetColor("_Tint", tint);
        m.SetColor("_Additive", additive);
    }
};

}  // namespace game
