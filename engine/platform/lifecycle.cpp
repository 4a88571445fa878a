/*
 * Delivers focus, pause and quit events to the runtime and notes termination signals for the main
 * loop. SDL events arrive through MobileEventFilter or directly at HandleLifecycleEvent, which
 * takes FrameMutex and uses flags kept per runtime to drop repeated pauses and quits. Signals take
 * a separate path: the handler stores a number and TakeQuitSignal collects it.
 */
#include "engine/platform/lifecycle.h"

#include <SDL2/SDL_hints.h>

#include <signal.h>

#include <csignal>

#include "engine/core/log.h"

namespace engine::platform {

namespace {

// Per runtime: what was already delivered, to drop repeats.
class LifecycleState : public Subsystem {
public:
    bool paused = false;
    bool quitSent = false;
};

// volatile sig_atomic_t is a type the language lets a signal handler write.
volatile std::sig_atomic_t pendingQuitSignal = 0;

// Does nothing but store: logging, locking or allocating is not allowed inside a signal handler.
extern "C" void NoteQuitSignal(int signal) {
    pendingQuitSignal = signal;
}

}  // namespace

// Recursive, so a thread that already holds it for a frame can handle an event without deadlocking
// on itself.
std::recursive_mutex& FrameMutex() {
    static std::recursive_mutex m;
    return m;
}

bool HandleLifecycleEvent(Runtime& rt, const SDL_Event& e) {
    // The filter may call this from another thread (Android) while the main loop does too.
    std::lock_guard lock(FrameMutex());
    LifecycleState& state = rt.Module<LifecycleState>();
    switch (e.type) {
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Focus has no repeat check; each gained or lost event is passed on.
                rt.SendFocus(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
                return true;
            }
            return false;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERFOREGROUND: {
            const bool pause = e.type == SDL_APP_WILLENTERBACKGROUND;
            if (state.paused != pause) {
                // Set before the call, so an event handled from inside a pause hook on the same
                // thread already counts as a repeat.
                state.paused = pause;
                rt.SendPause(pause);
            }
            return true;
        }
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            if (!state.quitSent) {
                state.quitSent = true;
                rt.SendQuit();
            }
            // Requested even for a repeated quit; only SendQuit is limited to one call. The hooks
            // run before the loop is asked to stop.
            rt.RequestQuit();
            return true;
        default:
            return false;
    }
}

MobileEventFilter::MobileEventFilter(Runtime& runtime) : runtime_(runtime) {
    // SDL reports false when no filter is set. The null pointers then make the destructor clear
    // the filter.
    if (!SDL_GetEventFilter(&previous_, &previousData_)) {
        previous_ = nullptr;
        previousData_ = nullptr;
    }
    // SDL keeps the raw `this`, so the object must stay at one address while installed.
    SDL_SetEventFilter(&MobileEventFilter::Filter, this);
}

MobileEventFilter::~MobileEventFilter() {
    // Nested filters must be destroyed in reverse order, since each puts back the one it found.
    SDL_SetEventFilter(previous_, previousData_);
}

int SDLCALL MobileEventFilter::Filter(void* data, SDL_Event* event) {
    auto* self = static_cast<MobileEventFilter*>(data);
    if (event->type == SDL_APP_WILLENTERBACKGROUND || event->type == SDL_APP_TERMINATING) {
        Log::Info(event->type == SDL_APP_TERMINATING ? "app terminating: quitting now"
                                                     : "app entering background: pausing now");
        HandleLifecycleEvent(self->runtime_, *event);
    }
    // An earlier filter keeps the final say; otherwise 1 tells SDL to queue the event.
    return self->previous_ ? self->previous_(self->previousData_, event) : 1;
}

std::unique_ptr<MobileEventFilter> InstallMobileEventFilter(Runtime& runtime) {
    return std::make_unique<MobileEventFilter>(runtime);
}

void InstallQuitSignalHandlers() {
    // Takes effect only if set before SDL's event subsystem starts, so call this function before
    // SDL_Init.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action = {};
    action.sa_handler = NoteQuitSignal;
    sigemptyset(&action.sa_mask);
    // Restarted calls keep file and store I/O free of EINTR; the reset makes
    // a second signal deadly.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    // The reset applies per signal: SIGINT followed by SIGTERM is still only noted, and the later
    // number replaces the earlier one.
    for (int signal : {SIGTERM, SIGINT}) sigaction(signal, &action, nullptr);
}

int TakeQuitSignal() {
    const int signal = pendingQuitSignal;
    if (signal != 0) pendingQuitSignal = 0;
    return signal;
}

}  // namespace engine::platform
