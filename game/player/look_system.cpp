/*
 * Feeds the animator a signed sideways aim and a mirror flag computed from where the target lies
 * on the ground plane. Each tick measures the angle from the model's left axis, uses its cosine to
 * pick the side and its sine as the aim, then eases towards that value. Without a target the angle
 * is zero, so the aim drifts back to neutral.
 */
#include "game/player/look_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/math/vector_ops.h"

namespace game {

void CharacterLookSystem::Created() {
    if (!anim) anim = engine::Ref<engine::Animator>(gameObject()->GetComponent<engine::Animator>());
    if (!animCallback) {
        for (engine::Component* c : gameObject()->GetComponents<engine::Component>()) {
            if (c->ClassInfo().name == "PlayerAnimCallback") {
                animCallback = engine::Ref<engine::Component>(c);
                break;
            }
        }
    }
    desiredAngle = currentAngle = 0.f;
}

void CharacterLookSystem::SetLookDirection(engine::Transform* target) {
    lookTarget = engine::Ref<engine::Transform>(target);
    // Aims in the same call, which adds one easing step; clearing the target waits for the next
    // tick.
    if (lookTarget) Tick();
}

void CharacterLookSystem::Tick() {
    const engine::Vector3 left = -transform().Right();
    engine::Vector3 v = left;
    if (engine::Transform* t = lookTarget.get()) {
        const engine::Vector3 d = t->Position() - transform().Position();
        v = engine::math::Normalize(engine::Vector3(d.x, 0.f, d.z));
    }
    float theta = engine::math::Angle(left, v);
    if (engine::math::Dot(engine::kUp, engine::math::Cross(left, v)) < 0.f) theta = -theta;
    theta *= engine::math::kDeg2Rad;

    // Sine alone cannot tell 30 degrees from 150, both 0.5; the negative cosine at 150 selects the
    // mirrored side, where the eased value is sent negated and settles at -0.5.
    const bool behind = std::cos(theta) < 0.f;
    if (behind != mirrored) {
        mirrored = behind;
        if (engine::Component* cb = animCallback.get()) cb->CallOperation("Swap", mirrored);
    }
    desiredAngle = std::sin(theta);
    currentAngle +=
        (desiredAngle - currentAngle) * std::clamp(engine::Time::DeltaTime() * lerpSpeed, 0.f, 1.f);
    if (engine::Animator* a = anim.get()) {
        const float side = mirrored ? -1.f : 1.f;
        a->SetFloat("Angle", currentAngle * side);
        a->SetFloat("Mirrored", side);
    }
}

void CharacterLookSystem::Fields(engine::FieldVisitor& v) {
    v.Field("lerpSpeed", lerpSpeed);
    v.Field("lookTarget", lookTarget);
    v.Field("anim", anim);
    v.Field("animCallback", animCallback);
}

}  // namespace game
