#include "game/presentation/splash/splash_lerper.h"

#include <algorithm>

#include "engine/math/quaternion_ops.h"
#include "engine/math/vector_ops.h"

namespace game {

namespace {

float Clamp01(float t) {
    return std::clamp(t, 0.f, 1.f);
}

// Exact at both ends, so a finished tween sits precisely on its end value.
engine::Vector3 Blend(const engine::Vector3& a, const engine::Vector3& b, float t) {
    if (t <= 0.f) return a;
    if (t >= 1.f) return b;
    return a + (b - a) * t;
}

engine::Quaternion Blend(const engine::Quaternion& a, const engine::Quaternion& b, float t) {
    if (t <= 0.f) return engine::math::Normalize(a);
    if (t >= 1.f) return engine::math::Normalize(b);
    return engine::math::Lerp(a, b, t);
}

}  // namespace

void SplashPositionLerper_Vector3::OnSplashLoop(float t) {
    currentValue_ = Blend(startValue_, endValue_, Clamp01(t));
    if (targetTransform) targetTransform->SetPosition(currentValue_);
}

void SplashPositionLerper_Transform::OnSplashLoop(float t) {
    if (!startTransform_ || !endTransform_) return;
    currentValue_ = Blend(startTransform_->Position(), endTransform_->Position(), Clamp01(t));
    if (targetTransform) targetTransform->SetPosition(currentValue_);
}

void SplashRotationLerper_Vector3::OnSplashLoop(float t) {
    currentValue_ = Blend(startValue_, endValue_, Clamp01(t));
    if (targetTransform) targetTransform->SetEulerAngles(currentValue_);
}

void SplashRotationLerper_Quaternioin::OnSplashLoop(float t) {
    currentValue_ = Blend(startValue_, endValue_, Clamp01(t));
    if (targetTransform) targetTransform->SetRotation(currentValue_);
}

void SplashRotationLerper_Transform::OnSplashLoop(float t) {
    if (!startTransform_ || !endTransform_) return;
    currentValue_ = Blend(startTransform_->Rotation(), endTransform_->Rotation(), Clamp01(t));
    if (targetTransform) targetTransform->SetRotation(currentValue_);
}

void SplashScaleLerper_Vector3::OnSplashLoop(float t) {
    currentValue_ = Blend(startValue_, endValue_, Clamp01(t));
    if (targetTransform) targetTransform->SetLocalScale(currentValue_);
}

void SplashScaleLerper_Transform::OnSplashLoop(float t) {
    if (!startTransform_ || !endTransform_) return;
    currentValue_ = Blend(startTransform_->LocalScale(), endTransform_->LocalScale(), Clamp01(t));
    if (targetTransform) targetTransform->SetLocalScale(currentValue_);
}

}  // namespace game
