#pragma once
// A developer overlay (F1): frame time, draw calls, the scene tree with each
// component's fields, and the preference store. Built with CARRYALL_IMGUI;
// elsewhere it does nothing.
#include <SDL.h>

#include <memory>

namespace engine {
class Runtime;
class Window;
}  // namespace engine

namespace carryall {

class DebugOverlay {
public:
    DebugOverlay(engine::Runtime& runtime, engine::Window& window);
    ~DebugOverlay();
    DebugOverlay(const DebugOverlay&) = delete;
    DebugOverlay& operator=(const DebugOverlay&) = delete;

    // True when the overlay used the event (the game should not see it).
    bool HandleEvent(const SDL_Event& e);
    static bool Available();

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace carryall
