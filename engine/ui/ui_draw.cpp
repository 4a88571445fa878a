// Drawing of the screen canvases through the renderer's overlay hook.
#include "engine/render/window.h"
#include "engine/ui/ui_internal.h"
#include "engine/ui/ui_system.h"

namespace engine::detail {

bool WindowScreenSize(Vector2& size) {
    Window* w = Window::Current();
    if (!w) return false;
    size = {static_cast<float>(w->DrawableWidth()), static_cast<float>(w->DrawableHeight())};
    return true;
}

void EnsureOverlay(UISystem&) {}

}  // namespace engine::detail
