#include "game/presentation/components/fps_display.h"

#include <fmt/format.h>

#include "engine/core/debug_draw.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"

namespace game {

void FPSDisplay::Created() {
    InvokeRepeating("UpdateText", 0.f, 0.5f);
}

void FPSDisplay::Tick() {
    State& s = state_.Get();
    s.deltaTime += (engine::Time::UnscaledDeltaTime() - s.deltaTime) * 0.1f;
    s.msec = s.deltaTime * 1000.f;
    s.fps = s.deltaTime > 0.f ? 1.f / s.deltaTime : 0.f;
}

std::string FPSDisplay::Format() const {
    return fmt::format("{:.1f} ms ({:.0f} fps)", state_.msec, state_.fps);
}

void FPSDisplay::UpdateText() {
    auto* text = GetComponent<engine::Text>();
    if (!text) return;
    const bool shown = engine::DebugDraw::ViewOn(kOverlayView);
    if (text->IsEnabled() != shown) text->SetEnabled(shown);
    if (shown) text->SetText(Format());
}

}  // namespace game
