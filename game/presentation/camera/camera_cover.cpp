#include "game/presentation/camera/camera_cover.h"

#include <algorithm>

#include "engine/core/time.h"

namespace game {

void CameraCover::Created() {
    Instance.Set(this);
    if (engine::SpriteRenderer* img = Cover_img.get()) ShowIfSeen(*img);
}

void CameraCover::ShowIfSeen(engine::SpriteRenderer& img) {
    const bool seen = img.colour.a > 0.f;
    if (img.IsEnabled() != seen) img.SetEnabled(seen);
}

void CameraCover::CoverScreen(bool Activate, float Duration, float MaxAlpha) {
    if (fade_.IsRunning()) StopRoutine(fade_.Get());
    engine::SpriteRenderer* img = Cover_img.get();
    if (!img) return;
    if (!(Duration > 0.f)) {
        img->colour.a = Activate ? MaxAlpha : 0.f;
        ShowIfSeen(*img);
        return;
    }
    if (!img->IsEnabled()) img->SetEnabled(true);
    fade_.Get() = StartRoutine(Fade(Activate, Duration, MaxAlpha));
}

engine::Routine CameraCover::Fade(bool activate, float duration, float maxAlpha) {
    float t = 0.f;
    while (t < duration) {
        t = std::min(t + engine::Time::UnscaledDeltaTime(), duration);
        engine::SpriteRenderer* img = Cover_img.get();
        if (!img) co_return;
        img->colour.a = maxAlpha * (activate ? t : duration - t) / duration;
        co_await engine::EndOfFrame{};
    }
    if (engine::SpriteRenderer* img = Cover_img.get()) ShowIfSeen(*img);
}

}  // namespace game
