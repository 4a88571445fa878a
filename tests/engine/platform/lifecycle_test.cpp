/*
 * Drives application lifecycle changes into the runtime from SDL events and POSIX signals, and
 * checks which component hooks fire. Events reach the hooks either through HandleLifecycleEvent,
 * as the main loop would call it, or from inside SDL_PushEvent while the mobile filter is
 * installed. Both routes share the runtime's paused and quitting state, so an event that arrives
 * twice calls its hook once. Signals are only noted, and are collected later with TakeQuitSignal.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <signal.h>

#include "engine/platform/lifecycle.h"
#include "tests/support/harness.h"

namespace engine {
namespace {

class HookRecorder : public Component {
public:
    std::vector<std::string> calls;
    void AppFocused(bool f) override { calls.push_back(f ? "focus" : "unfocus"); }
    void AppPaused(bool p) override { calls.push_back(p ? "pause" : "resume"); }
    void AppQuitting() override { calls.push_back("quit"); }
};

// SDL_Event is a union, so it is zeroed first and the window field is written just for window
// events.
SDL_Event Of(Uint32 type, Uint8 windowEvent = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_WINDOWEVENT) e.window.event = windowEvent;
    return e;
}

using Calls = std::vector<std::string>;

TEST(SdlLifecycleTest, SdlEventsReachTheHooksOnceEach) {
    test::Harness h;
    auto* rec = h.Create("rec")->AddComponent<HookRecorder>();
    // The steps share one runtime and depend on their order: the second background event is silent
    // because the first has already paused it.
    const std::pair<SDL_Event, Calls> steps[] = {
        {Of(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST), {"unfocus"}},
        {Of(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED), {"focus"}},
        {Of(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MOVED), {}},
        {Of(SDL_APP_WILLENTERBACKGROUND), {"pause"}},
        {Of(SDL_APP_WILLENTERBACKGROUND), {}},  // already paused
        {Of(SDL_APP_DIDENTERBACKGROUND), {}},
        {Of(SDL_APP_DIDENTERFOREGROUND), {"resume"}},
        {Of(SDL_KEYDOWN), {}},
        {Of(SDL_QUIT), {"quit"}},
        {Of(SDL_APP_TERMINATING), {}},  // already quitting
    };
    for (auto& [event, expected] : steps) {
        rec->calls.clear();
        const bool lifecycle = platform::HandleLifecycleEvent(h.Rt(), event);
        EXPECT_EQ(rec->calls, expected) << "event 0x" << std::hex << event.type;
        // The return value is checked just for events that call a hook; for the silent ones either
        // answer passes.
        if (!expected.empty()) {
            EXPECT_TRUE(lifecycle);
        }
    }
    EXPECT_TRUE(h.Rt().QuitRequested());
}

TEST(SdlLifecycleTest, MobileFilterPausesAndQuitsInsideThePush) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    test::Harness h;
    auto* rec = h.Create("rec")->AddComponent<HookRecorder>();
    {
        // SDL runs an event filter within SDL_PushEvent itself. The returned guard keeps it
        // installed until this scope ends.
        auto filter = platform::InstallMobileEventFilter(h.Rt());
        SDL_Event e = Of(SDL_APP_WILLENTERBACKGROUND);
        SDL_PushEvent(&e);
        EXPECT_EQ(rec->calls, Calls{"pause"}) << "before anything polled the queue";

        // The event is still queued for input; handling it again does nothing.
        SDL_Event polled;
        bool seen = false;
        while (SDL_PollEvent(&polled)) {
            seen |= polled.type == SDL_APP_WILLENTERBACKGROUND;
            platform::HandleLifecycleEvent(h.Rt(), polled);
        }
        EXPECT_TRUE(seen);
        EXPECT_EQ(rec->calls, Calls{"pause"});

        // Ordinary events wait for the main loop.
        e = Of(SDL_APP_DIDENTERFOREGROUND);
        SDL_PushEvent(&e);
        EXPECT_EQ(rec->calls, Calls{"pause"});

        e = Of(SDL_APP_TERMINATING);
        SDL_PushEvent(&e);
        EXPECT_EQ(rec->calls, (Calls{"pause", "quit"}));
        EXPECT_TRUE(h.Rt().QuitRequested());
    }
    // Empties the queue of what the scope left behind, so that the push below is judged by itself.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    rec->calls.clear();
    SDL_Event e = Of(SDL_APP_WILLENTERBACKGROUND);
    SDL_PushEvent(&e);
    EXPECT_TRUE(rec->calls.empty()) << "filter removed with its guard";
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// The handler only notes the signal; the first of each kind is caught, and
// the handler is gone afterwards so a second one kills.
TEST(QuitSignalTest, TermAndIntAreNotedOnceThenDeadly) {
    platform::InstallQuitSignalHandlers();
    EXPECT_EQ(platform::TakeQuitSignal(), 0);
    for (int signal : {SIGTERM, SIGINT}) {
        // raise returns after the handler has run, so the signal can be taken at once.
        ASSERT_EQ(raise(signal), 0);
        EXPECT_EQ(platform::TakeQuitSignal(), signal);
        EXPECT_EQ(platform::TakeQuitSignal(), 0) << "taken once";
        struct sigaction now = {};
        // A null new action just reads the current one. SIG_DFL means that the next signal of this
        // kind ends the process.
        sigaction(signal, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_DFL) << signal;
    }
}

}  // namespace
}  // namespace engine
