#pragma once
// App lifecycle from SDL events to the components' AppFocused / AppPaused /
// AppQuitting hooks.
//
// Phones give no time after "will enter background" or "terminating": by the
// time the main loop would poll those events the process may be frozen or
// gone. InstallMobileEventFilter therefore runs the pause (the save) and the
// quit inside SDL's event filter, synchronously, the moment SDL hears of it.
//
// On Android SDL calls the filter on the activity's thread while the game
// thread may be inside a frame. The main loop must hold FrameMutex() around
// Runtime::Frame() so the two never run at once, and must NOT hold it while
// pumping SDL events (SDL's own pause handshake would then deadlock).
#include <SDL2/SDL_events.h>

#include <memory>
#include <mutex>

#include "engine/core/runtime.h"

namespace engine::platform {

// Focus lost/gained → SendFocus; will enter background → SendPause(true);
// did enter foreground → SendPause(false); quit or terminating → SendQuit
// then RequestQuit. Repeats are dropped (a pause while paused, a second
// quit), so the filter and the main loop may both see an event. True when
// the event was a lifecycle event.
bool HandleLifecycleEvent(Runtime& runtime, const SDL_Event& event);

std::recursive_mutex& FrameMutex();

// Removes the filter (restoring any earlier one) when destroyed; must not
// outlive the runtime.
class MobileEventFilter {
public:
    explicit MobileEventFilter(Runtime& runtime);
    ~MobileEventFilter();
    MobileEventFilter(const MobileEventFilter&) = delete;
    MobileEventFilter& operator=(const MobileEventFilter&) = delete;

private:
    static int SDLCALL Filter(void* self, SDL_Event* event);
    Runtime& runtime_;
    SDL_EventFilter previous_ = nullptr;
    void* previousData_ = nullptr;
};

// The filter handles SDL_APP_WILLENTERBACKGROUND and SDL_APP_TERMINATING at
// once and leaves every event in the queue (input still sees them; the
// repeat is ignored by HandleLifecycleEvent).
[[nodiscard]] std::unique_ptr<MobileEventFilter> InstallMobileEventFilter(Runtime& runtime);

// SIGTERM and SIGINT end a desktop run like a quit. The handler only notes
// the signal; the main loop takes it between frames and quits as it would
// for a closed window, so the save runs on the main thread. A second signal
// of the same kind kills at once (for a save that hangs). Also tells SDL to
// leave both signals alone, so windowed and headless runs end the same way.
void InstallQuitSignalHandlers();
// The signal number received since the last call, or 0.
int TakeQuitSignal();

}  // namespace engine::platform
