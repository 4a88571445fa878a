#include "game/presentation/camera/camera_manager.h"

#include <cmath>

#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/math/vector_ops.h"

namespace game {

namespace {
constexpr float kReferenceFrame = 1.f / 60.f;
}  // namespace

engine::Routine CameraManager::PopAfter(float duration) {
    co_await engine::Seconds(duration);
    const int n = static_cast<int>(live.targetList.size());
    const int pops = n < 2 ? 0 : n / 2;  // ceil((n - 1) / 2)
    for (int i = 0; i < pops; ++i) live.targetList.pop_back();
}

void CameraManager::Created() {
    if (!instance) instance.Set(this);
}

void CameraManager::FocusSet(engine::Transform* targetTransform, float duration) {
    live.targetList.emplace_back(targetTransform);
    StartRoutine(PopAfter(duration));
}

void CameraManager::LateTick() {
    // A target that went away is passed over.
    engine::Transform* goal = nullptr;
    for (auto it = live.targetList.rbegin(); it != live.targetList.rend() && !goal; ++it) goal = it->get();
    if (!goal) return;
    const float perFrame = engine::math::Clamp(chaseLerpSpeed, 0.f, 1.f);
    const float dt = engine::Time::DeltaTime();
    // The share left after one reference frame, compounded over this frame's length.
    const float t = perFrame >= 1.f ? 1.f : 1.f - std::pow(1.f - perFrame, dt / kReferenceFrame);
    transform().SetPosition(engine::math::LerpUnclamped(transform().Position(), goal->Position(), t));
}

}  // namespace game
