#pragma once
// Turns a particle effect's particles with another transform's heading (the
// wake behind a swimmer).
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "engine/render/particles.h"

namespace game {

class ParticleRotator : public engine::Component {
public:
    // Degrees added to the heading.
    float Offset = 0.f;
    engine::Ref<engine::Transform> TargetTransform;
    bool UpdateShapeRot = false;

    engine::ParticleSystem* ps() const { return ps_.Get().get(); }

    void Created() override { ps_ = engine::Ref<engine::ParticleSystem>(GetComponent<engine::ParticleSystem>()); }
    void Tick() override;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("Offset", Offset);
        v.Field("TargetTransform", TargetTransform);
        v.Field("UpdateShapeRot", UpdateShapeRot);
    }

private:
    engine::RuntimeOnly<engine::Ref<engine::ParticleSystem>> ps_;
};

}  // namespace game
