#pragma once
// Glue between the interface module and its neighbours. The input and window
// headers each declare a Screen class, so they live in separate files.
#include "engine/math/types.h"

namespace engine {
class UISystem;
}

namespace engine::detail {

struct PointerFrame {
    bool down = false, held = false, up = false;
    Vector2 position{0.f};
};
// The primary pointer this frame (nothing pressed without an input module).
PointerFrame ReadPointer();
// The input module's screen size; false without one.
bool InputScreenSize(Vector2& size);
// The current window's drawable size; false without a window.
bool WindowScreenSize(Vector2& size);
// Hooks the canvas drawing into the renderer once there is one (ui_draw.cpp).
void EnsureOverlay(UISystem& ui);

}  // namespace engine::detail
