#pragma once
// Upper-body aim of the player's model towards a target, through the
// animator floats "Angle" and "Mirrored".
#include "engine/anim/animator.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace game {

class CharacterLookSystem : public engine::Component {
public:
    float lerpSpeed = 5.f;
    engine::Ref<engine::Transform> lookTarget;
    engine::Ref<engine::Animator> anim;
    // The model's animation callback; told through its "Swap" operation when
    // the aim changes side. Found on the own object by type name when empty.
    engine::Ref<engine::Component> animCallback;

    void SetLookDirection(engine::Transform* target);
    float DesiredAngle() const { return desiredAngle; }
    float CurrentAngle() const { return currentAngle; }
    bool Mirrored() const { return mirrored; }

    void Created() override;
    void Tick() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    float desiredAngle = 0.f;
    float currentAngle = 0.f;
    bool mirrored = false;
};

}  // namespace game
