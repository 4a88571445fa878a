#pragma once
// Pointer, touches and keyboard, read once per frame.
//
// The app hands every SDL event to HandleEvent(); tests and replays inject
// events. Either way the events are only queued: FrameStart() applies what
// was queued since the last frame, so the "this frame" answers are fixed for
// the whole frame. A release that lands in the same frame as its press (a
// quick tap) is held over, together with everything queued after it, to the
// next frame: the press is seen for one frame and the release on the next.
//
// Positions are pixels from the bottom-left of the screen, y up. The screen
// is the window's drawable; the app sets its size. Recordings and scripts
// use the reference 540 x 960 window and are scaled to the current screen.
#include <SDL_events.h>
#include <SDL_keycode.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/math/types.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int64_t fingerId = 0;
    Vector2 position{};  // pixels from the bottom-left
    TouchPhase phase = TouchPhase::Began;
};

enum class PointerAction { Down, Move, Up };

enum class InputEventType { Down, Move, Up, Key, Focus, Pause, Quit, FingerDown, FingerMove, FingerUp };

struct InputEvent {
    InputEventType type = InputEventType::Move;
    Vector2 position{};  // pointer and finger events
    int button = 0;      // Down/Up: 0 primary (left; first touch), 1 right, 2 middle, 3 and 4 side buttons
    int64_t fingerId = 0;
    SDL_Keycode key = SDLK_UNKNOWN;
    bool value = false;  // Focus, Pause
};

// An event of a recording or script: the frame it applies at, positions in
// the reference window.
struct ScriptedEvent {
    uint64_t frame = 0;
    InputEvent event;
};

class Input : public Subsystem {
public:
    static constexpr int kReferenceWidth = 540;
    static constexpr int kReferenceHeight = 960;
    static constexpr int kMouseButtons = 5;

    Input();

    // Before every other module, so they all see this frame's input.
    int Order() const override { return -1000; }
    void FrameStart() override;

    // The current runtime's module, made on first use (the app and tests
    // make it before the first frame).
    static Input& Current();

    // --- For game code: the current runtime's input this frame ---
    // With no runtime or no input module nothing is pressed and the screen
    // has the reference size.
    static bool GetPointerDown() { return GetMouseButtonDown(0); }
    static bool GetPointer() { return GetMouseButton(0); }
    static bool GetPointerUp() { return GetMouseButtonUp(0); }
    static Vector2 PointerPosition();
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static int TouchCount();
    // Throws std::out_of_range outside 0..TouchCount()-1.
    static Touch GetTouch(int index);
    static bool KeyboardPresent();
    // By SDL key name ("B", "Space", "Escape"); an unknown name is never down.
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyDown(SDL_Keycode key);
    // A key (not a mouse button) went down this frame.
    static bool AnyKeyDown();

    // The same, of this module.
    bool ButtonDown(int button) const;
    bool ButtonHeld(int button) const;
    bool ButtonUp(int button) const;
    Vector2 Position() const { return position_; }
    const std::vector<Touch>& Touches() const { return touches_; }
    bool KeyDown(SDL_Keycode key) const;
    bool AnyKey() const { return !keysDown_.empty(); }
    bool HasKeyboard() const { return keyboard_; }

    // --- For the app ---
    // Queues mouse, finger, key, window focus/minimise and quit events; a
    // window resize updates the window size at once. While a script plays,
    // real input is ignored; a quit still gets through.
    void HandleEvent(const SDL_Event& e);
    // The drawable size in pixels (default 540 x 960); a size of 0 is ignored.
    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }
    // The window size in SDL's window units, when it differs from the
    // drawable (high-density displays). Unset, it follows the screen size.
    void SetWindowSize(int width, int height);
    void SetKeyboardPresent(bool present) { keyboard_ = present; }
    // True once a quit was applied (the quitting hooks have run).
    bool QuitSent() const { return quitSent_; }

    // --- Injection (tests, replay, bots); applied at the next FrameStart ---
    // Positions in screen pixels from the bottom-left; drives the primary pointer.
    void InjectPointer(PointerAction action, float x, float y);
    // Throws std::invalid_argument for a name SDL does not know.
    void InjectKey(std::string_view name);
    void InjectKey(SDL_Keycode key);
    void InjectFocus(bool focused) { Queue({.type = InputEventType::Focus, .value = focused}); }
    void InjectPause(bool paused) { Queue({.type = InputEventType::Pause, .value = paused}); }
    // Quitting hooks, then the runtime is asked to quit.
    void InjectQuit() { Queue({.type = InputEventType::Quit}); }
    void Queue(const InputEvent& e);

    // --- Replay and recording (see InputScript and InputRecorder) ---
    // From now on these events, applied at the start of their frames, are the only input.
    void SetScript(std::vector<ScriptedEvent> events);
    bool Replaying() const { return replaying_; }
    // From now on only injected input counts (a bot plays): the devices are
    // ignored as during a script, a closed window still quits.
    void ShutOutDevices();
    bool ScriptFinished() const { return replaying_ && scriptNext_ >= script_.size() && queue_.empty(); }
    // Called with every event as it is applied (finger events aside), in the reference window.
    using RecordSink = std::function<void(const ScriptedEvent&)>;
    void SetRecordSink(RecordSink sink) { sink_ = std::move(sink); }

    Vector2 ToReference(Vector2 screen) const;
    Vector2 FromReference(Vector2 reference) const;

private:
    enum class Outcome { Applied, Ignored, HoldOver };
    struct Button {
        bool held = false, down = false, up = false;
    };

    Outcome Apply(const InputEvent& e);
    Outcome ApplyPointer(const InputEvent& e);
    Outcome ApplyFinger(const InputEvent& e);
    void ReleaseAll();
    bool ReleaseWouldCollide() const;
    Vector2 FromWindow(float x, float y) const;
    Touch* FindTouch(int64_t fingerId);

    int screenWidth_ = kReferenceWidth;
    int screenHeight_ = kReferenceHeight;
    int windowWidth_ = 0;
    int windowHeight_ = 0;
    bool keyboard_;

    std::array<Button, kMouseButtons> buttons_{};
    Vector2 position_{};
    std::vector<Touch> touches_;
    std::vector<SDL_Keycode> keysDown_;

    std::vector<InputEvent> queue_;
    // The button state as of the end of the queue, to tell drags from hovering.
    std::array<bool, kMouseButtons> queuedHeld_{};
    bool queuedPaused_ = false;
    bool quitSent_ = false;

    std::vector<ScriptedEvent> script_;
    size_t scriptNext_ = 0;
    bool replaying_ = false;
    RecordSink sink_;
};

}  // namespace engine
