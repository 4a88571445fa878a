#include "game/audio/vibration_manager.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "game/ui/settings.h"

namespace game {

namespace {
// Strength of the stand-ins for the predefined effects on older systems.
constexpr int kFallbackAmplitude = 12;
}  // namespace

void VibrationManager::Created() {
    // The duplicate goes before anything marks it to survive, so nothing of
    // it is left behind in the persistent scene.
    if (VibrationManager* other = Instance.get(); other && other != this) {
        engine::Log::Error(kDuplicateError);
        engine::Runtime::Get().Destroy(this);
        return;
    }
    engine::Runtime::Get().DontDestroyOnLoad(gameObject());
    Instance.Set(this);
}

void VibrationManager::Enabled() {
    if (Instance.get() != this) return;
    state_.ApiLevel = engine::Vibration::ApiLevel();
    state_.HasVibrator = engine::Vibration::HasVibrator();
}

void VibrationManager::TICK() {
    if (VibrationManager* m = Instance) m->Predefined(PredefinedEffect::TICK, 12);
}
void VibrationManager::CLICK() {
    if (VibrationManager* m = Instance) m->Predefined(PredefinedEffect::CLICK, 15);
}
void VibrationManager::HEAVY_CLICK() {
    if (VibrationManager* m = Instance) m->Predefined(PredefinedEffect::HEAVY_CLICK, 30);
}
void VibrationManager::DOUBLE_CLICK() {
    if (VibrationManager* m = Instance) m->Predefined(PredefinedEffect::DOUBLE_CLICK, 30);
}

void VibrationManager::CreateOneShot(int64_t milliseconds, int amplitude) {
    if (VibrationManager* m = Instance; m && milliseconds > 0) m->OneShot(milliseconds, amplitude);
}

void VibrationManager::CreateOneShot(int64_t milliseconds) {
    if (VibrationManager* m = Instance) CreateOneShot(milliseconds, m->defaultAmplitude);
}

// A switched-off setting drops the request before the throttle sees it.
void VibrationManager::Predefined(int effect, int64_t fallbackMilliseconds) {
    if (!HasVibrator() || !Setting::isVibrationOn) return;
    if (!DoesSupportPredefinedEffect()) {
        OneShot(fallbackMilliseconds, kFallbackAmplitude);
        return;
    }
    engine::Vibration::Play(effect);
}

void VibrationManager::OneShot(int64_t milliseconds, int amplitude) {
    if (!Setting::isVibrationOn) return;
    const float now = static_cast<float>(engine::Time::RealtimeSinceStartup());
    if (now - state_.lastVibrationTime < minInterval) return;
    state_.lastVibrationTime = now;
    if (!HasVibrator()) return;
    // Systems without chosen strengths take the length alone.
    engine::Vibration::Vibrate(milliseconds, DoesSupportVibrationEffect() ? amplitude : engine::Vibration::kMaxAmplitude);
}

}  // namespace game
