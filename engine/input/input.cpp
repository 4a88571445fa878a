#include "engine/input/input.h"

#include <SDL_platform.h>
#include <SDL_touch.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

// Reads never make the module: another module may read input from its own
// FrameStart, while the runtime walks its module list.
const Input* Peek() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->GetSubsystem<Input>() : nullptr;
}

// SDL numbers buttons 1 left, 2 middle, 3 right; we number them 0 left, 1 right, 2 middle.
int ButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        case SDL_BUTTON_X2:
            return 4;
        default:
            // HandleEvent() drops an event with a negative index, because Queue() throws for a
            // button outside the tracked range.
            return -1;
    }
}

bool IsPointer(InputEventType t) {
    return t == InputEventType::Down || t == InputEventType::Move || t == InputEventType::Up;
}

bool IsFinger(InputEventType t) {
    return t == InputEventType::FingerDown || t == InputEventType::FingerMove ||
           t == InputEventType::FingerUp;
}

// A touch that is over stays listed until the next FrameStart(), so game code can still see how it
// ended.
bool Over(TouchPhase p) {
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}

SDL_Keycode KeyFromName(std::string_view name) {
    // A string_view need not end in a zero, which SDL's C string parameter requires, hence the
    // copy.
    const std::string s(name);
    return SDL_GetKeyFromName(s.c_str());
}

}  // namespace

Input::Input() {
#if defined(__ANDROID__) || defined(__IPHONEOS__)
    // Stays false until the first key event: Apply() then sets it, since a key press proves there
    // is a keyboard.
    keyboard_ = false;
#else
    keyboard_ = true;
#endif
}

Input& Input::Current() {
    return Runtime::Get().Module<Input>();
}

// ---------------------------------------------------------------- static reads

Vector2 Input::PointerPosition() {
    const Input* in = Peek();
    return in ? in->Position() : Vector2{};
}
bool Input::GetMouseButtonDown(int button) {
    const Input* in = Peek();
    return in && in->ButtonDown(button);
}
bool Input::GetMouseButton(int button) {
    const Input* in = Peek();
    return in && in->ButtonHeld(button);
}
bool Input::GetMouseButtonUp(int button) {
    const Input* in = Peek();
    return in && in->ButtonUp(button);
}
int Input::TouchCount() {
    const Input* in = Peek();
    return in ? static_cast<int>(in->Touches().size()) : 0;
}
Touch Input::GetTouch(int index) {
    const Input* in = Peek();
    // The size is cast to int so that a negative index compares as negative. With no module, all
    // indices throw.
    if (!in || index < 0 || index >= static_cast<int>(in->Touches().size()))
        throw std::out_of_range("touch index " + std::to_string(index) + " is not in 0.." +
                                std::to_string(TouchCount() - 1));
    return in->Touches()[static_cast<size_t>(index)];
}
bool Input::KeyboardPresent() {
    const Input* in = Peek();
    return in && in->HasKeyboard();
}
bool Input::GetKeyDown(std::string_view name) {
    const SDL_Keycode key = KeyFromName(name);
    return key != SDLK_UNKNOWN && GetKeyDown(key);
}
bool Input::GetKeyDown(SDL_Keycode key) {
    const Input* in = Peek();
    return in && in->KeyDown(key);
}
bool Input::AnyKeyDown() {
    const Input* in = Peek();
    return in && in->AnyKey();
}

bool Input::ButtonDown(int button) const {
    // A button number out of range reads as not pressed here, while Queue() throws for one.
    return button >= 0 && button < kMouseButtons && buttons_[static_cast<size_t>(button)].down;
}
bool Input::ButtonHeld(int button) const {
    return button >= 0 && button < kMouseButtons && buttons_[static_cast<size_t>(button)].held;
}
bool Input::ButtonUp(int button) const {
    return button >= 0 && button < kMouseButtons && buttons_[static_cast<size_t>(button)].up;
}
bool Input::KeyDown(SDL_Keycode key) const {
    return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end();
}

// ---------------------------------------------------------------- sizes

void Input::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) return;  // a minimised window may report 0 x 0: keep the last size
    // Only positive sizes get this far, which also keeps the divisions in ToReference() and
    // FromWindow() defined.
    screenWidth_ = width;
    screenHeight_ = height;
}

void Input::SetWindowSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    windowWidth_ = width;
    windowHeight_ = height;
}

// Scales window units to drawable pixels and flips y. With a 540 x 960 window and a 1080 x 1920
// drawable, (270, 240) gives x = 270 * 1080 / 540 = 540 and y = 1920 - 240 * 1920 / 960 = 1440.
// Until a window size is set, the screen size stands in and only the flip remains.
Vector2 Input::FromWindow(float x, float y) const {
    const double ww = windowWidth_ > 0 ? windowWidth_ : screenWidth_;
    const double wh = windowHeight_ > 0 ? windowHeight_ : screenHeight_;
    return {static_cast<float>(x * screenWidth_ / ww),
            static_cast<float>(screenHeight_ - y * screenHeight_ / wh)};
}

// Each axis scales on its own, so another aspect ratio stretches positions but keeps their
// relative place. On a 1080 x 1920 screen (540, 1440) becomes (270, 720), and FromReference()
// turns that back.
Vector2 Input::ToReference(Vector2 p) const {
    return {static_cast<float>(double(p.x) * kReferenceWidth / screenWidth_),
            static_cast<float>(double(p.y) * kReferenceHeight / screenHeight_)};
}

Vector2 Input::FromReference(Vector2 p) const {
    return {static_cast<float>(double(p.x) * screenWidth_ / kReferenceWidth),
            static_cast<float>(double(p.y) * screenHeight_ / kReferenceHeight)};
}

// ---------------------------------------------------------------- queueing

void Input::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            // Closing the window ends a replay too.
            InjectQuit();
            return;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // Taken at once instead of queued: positions are converted when an event arrives,
                // so events after the resize need the new size.
                SetWindowSize(e.window.data1, e.window.data2);
                return;
            }
            break;
        default:
            break;
    }
    // Has to come after quit and resize, which still count during a replay; the real window's
    // focus and minimise events do not.
    if (replaying_) return;

    switch (e.type) {
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    InjectFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    InjectFocus(false);
                    break;
                // Several events mean the same: report only changes.
                case SDL_WINDOWEVENT_MINIMIZED:
                    if (!queuedPaused_) InjectPause(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    if (queuedPaused_) InjectPause(false);
                    break;
                default:
                    break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            // queuedPaused_ changes when a pause is queued, not when it is applied, so minimising
            // and going to the background within one frame queue a single pause.
            if (!queuedPaused_) InjectPause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            if (queuedPaused_) InjectPause(false);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int b = ButtonIndex(e.button.button);
            if (b < 0) break;
            Queue({.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEventType::Down : InputEventType::Up,
                   .position = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                   .button = b});
            break;
        }
        case SDL_MOUSEMOTION:
            // Hovering is not input on a touch screen: only drags count.
            if (queuedHeld_[0])
                Queue(
                    {.type = InputEventType::Move,
                     .position = FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touches SDL makes up from the mouse: the mouse is already the pointer.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            const InputEventType t = e.type == SDL_FINGERDOWN ? InputEventType::FingerDown
                                     : e.type == SDL_FINGERUP ? InputEventType::FingerUp
                                                              : InputEventType::FingerMove;
            // SDL gives finger positions as fractions of the window from its top-left, so they
            // scale by the screen size directly: y = 0.25 on a 960 high screen is 0.75 * 960 = 720
            // from the bottom.
            Queue({.type = t,
                   .position = {e.tfinger.x * static_cast<float>(screenWidth_),
                                (1.f - e.tfinger.y) * static_cast<float>(screenHeight_)},
                   .fingerId = e.tfinger.fingerId});
            break;
        }
        case SDL_KEYDOWN: {
            // Only keys a script can name again, so that every run can be replayed.
            const SDL_Keycode k = e.key.keysym.sym;
            // Auto-repeat is dropped, so holding a key counts as one press.
            if (!e.key.repeat && k != SDLK_UNKNOWN && SDL_GetKeyFromName(SDL_GetKeyName(k)) == k)
                InjectKey(k);
            break;
        }
        default:
            break;
    }
}

void Input::InjectPointer(PointerAction action, float x, float y) {
    const InputEventType t = action == PointerAction::Down ? InputEventType::Down
                             : action == PointerAction::Up ? InputEventType::Up
                                                           : InputEventType::Move;
    // The position is taken as screen pixels without scaling, and button keeps its default 0, the
    // primary one.
    Queue({.type = t, .position = {x, y}});
}

void Input::InjectKey(std::string_view name) {
    const SDL_Keycode key = KeyFromName(name);
    if (key == SDLK_UNKNOWN) throw std::invalid_argument("unknown key name \"" + std::string(name) + "\"");
    InjectKey(key);
}

void Input::InjectKey(SDL_Keycode key) {
    Queue({.type = InputEventType::Key, .key = key});
}

void Input::Queue(const InputEvent& e) {
    // Checked on entry because ApplyPointer() indexes buttons_ without a check. Moves pass, as
    // they ignore the button number.
    if ((e.type == InputEventType::Down || e.type == InputEventType::Up) &&
        (e.button < 0 || e.button >= kMouseButtons))
        throw std::invalid_argument("mouse button " + std::to_string(e.button) + " is not in 0.." +
                                    std::to_string(kMouseButtons - 1));
    switch (e.type) {
        case InputEventType::Down:
            queuedHeld_[static_cast<size_t>(e.button)] = true;
            break;
        case InputEventType::Up:
            queuedHeld_[static_cast<size_t>(e.button)] = false;
            break;
        case InputEventType::Focus:
            // Mirrors ReleaseAll(), which runs when this event is applied. Without it, mouse
            // motion after the focus loss would still be queued as a drag.
            if (!e.value) queuedHeld_.fill(false);
            break;
        case InputEventType::Pause:
            queuedPaused_ = e.value;
            if (e.value) queuedHeld_.fill(false);
            break;
        default:
            break;
    }
    queue_.push_back(e);
}

void Input::SetScript(std::vector<ScriptedEvent> events) {
    // Stable, because events of the same frame must keep their given order: a Down and an Up both
    // at frame 10 would make no tap if swapped.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.frame < b.frame; });
    script_ = std::move(events);
    scriptNext_ = 0;
    replaying_ = true;
    // Whatever real input was waiting is not part of the run.
    queue_.clear();
    queuedHeld_ = {};
    // With the queue empty, the state at its end is the applied one. A button held when the script
    // starts remains held, so the script can release it.
    for (size_t b = 0; b < buttons_.size(); ++b) queuedHeld_[b] = buttons_[b].held;
}

void Input::ShutOutDevices() {
    replaying_ = true;
    // A touch already queued from the mouse would fight the bot's finger.
    std::erase_if(queue_, [](const InputEvent& e) { return IsPointer(e.type) || IsFinger(e.type); });
    queuedHeld_ = {};
    for (size_t b = 0; b < buttons_.size(); ++b) queuedHeld_[b] = buttons_[b].held;
}

// ---------------------------------------------------------------- the frame

void Input::FrameStart() {
    Runtime* rt = Runtime::Current();
    const uint64_t frame = rt ? rt->GetClock().frameCount : 0;

    // Down and up last one frame; held carries over.
    for (Button& b : buttons_) b.down = b.up = false;
    keysDown_.clear();
    // Must happen before events are applied: an ended touch still in the list would make a new
    // press with the same finger id wait.
    std::erase_if(touches_, [](const Touch& t) { return Over(t.phase); });
    for (Touch& t : touches_) t.phase = TouchPhase::Stationary;

    // Using <= rather than == also delivers events whose frame has already passed, for instance
    // when a script is set late.
    while (replaying_ && scriptNext_ < script_.size() && script_[scriptNext_].frame <= frame) {
        InputEvent e = script_[scriptNext_++].event;
        // Scaled when the event falls due, so it fits the screen size of that moment.
        if (IsPointer(e.type)) e.position = FromReference(e.position);
        Queue(e);
    }

    // Hooks run from here may queue more input: that waits for the next frame.
    std::vector<InputEvent> pending;
    // The loop works on a local list, so its references stay valid when a hook calls Queue().
    pending.swap(queue_);
    size_t i = 0;
    for (; i < pending.size(); ++i) {
        const InputEvent& e = pending[i];
        // The event and all behind it wait, which preserves their order. For a Down and Up queued
        // together, Down is applied in frame N, Up stops the loop, and frame N + 1 starts with Up.
        if (Apply(e) == Outcome::HoldOver) break;
        if (sink_ && !IsFinger(e.type)) {
            // Stamped with the frame that took the event, not the one it was queued in, so a
            // held-over release is recorded one frame after its press.
            ScriptedEvent r{frame, e};
            if (IsPointer(e.type)) r.event.position = ToReference(e.position);
            sink_(r);
        }
    }
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(i));
    // Leftovers go ahead of what hooks queued during the loop, since they arrived first.
    pending.insert(pending.end(), queue_.begin(), queue_.end());
    queue_ = std::move(pending);
}

// HoldOver is returned before any state changes or hook runs, so the same event can simply be
// applied again next frame.
Input::Outcome Input::Apply(const InputEvent& e) {
    Runtime* rt = Runtime::Current();
    switch (e.type) {
        case InputEventType::Down:
        case InputEventType::Move:
        case InputEventType::Up:
            return ApplyPointer(e);
        case InputEventType::FingerDown:
        case InputEventType::FingerMove:
        case InputEventType::FingerUp:
            return ApplyFinger(e);
        case InputEventType::Key:
            if (e.key == SDLK_UNKNOWN) return Outcome::Ignored;
            keyboard_ = true;
            // The same key twice in one frame is listed once; keys have no release and are never
            // held over.
            if (!KeyDown(e.key)) keysDown_.push_back(e.key);
            return Outcome::Applied;
        case InputEventType::Focus:
        case InputEventType::Pause: {
            // Losing the app mid-touch may never deliver the release: release now.
            const bool leaving = e.type == InputEventType::Focus ? !e.value : e.value;
            if (leaving) {
                // Releasing a button or touch that began this frame would put both edges in one
                // frame, so the focus or pause event waits too.
                if (ReleaseWouldCollide()) return Outcome::HoldOver;
                ReleaseAll();
            }
            // Hooks run after the release, so those that read input on leaving find nothing held.
            if (rt) {
                if (e.type == InputEventType::Focus)
                    rt->SendFocus(e.value);
                else
                    rt->SendPause(e.value);
            }
            return Outcome::Applied;
        }
        case InputEventType::Quit:
            if (!rt) return Outcome::Ignored;
            // The quitting hooks run once, however many quits arrive, but each quit repeats the
            // request to the runtime.
            if (!quitSent_) {
                quitSent_ = true;
                rt->SendQuit();
            }
            rt->RequestQuit();
            return Outcome::Applied;
    }
    return Outcome::Ignored;
}

Input::Outcome Input::ApplyPointer(const InputEvent& e) {
    if (e.type == InputEventType::Move) {
        // With the primary button up, the position stays where the last press, drag or release
        // left it.
        if (!buttons_[0].held) return Outcome::Ignored;
        position_ = e.position;
        return Outcome::Applied;
    }
    Button& b = buttons_[static_cast<size_t>(e.button)];
    if (e.type == InputEventType::Down) {
        // One button changes at most once per frame. Down, Up, Down, Up queued together therefore
        // take four frames, one edge in each.
        if (b.down || b.up) return Outcome::HoldOver;
        // Set before the held check, so a repeated press still moves the pointer although it makes
        // no new edge.
        position_ = e.position;
        if (b.held) return Outcome::Ignored;  // a second press without a release between
        b.held = b.down = true;
        return Outcome::Applied;
    }
    // The press must be visible for a whole frame before its release.
    if (b.down) return Outcome::HoldOver;
    if (!b.held) return Outcome::Ignored;  // e.g. the late release of a touch that focus loss ended
    b.held = false;
    b.up = true;
    position_ = e.position;
    return Outcome::Applied;
}

Input::Outcome Input::ApplyFinger(const InputEvent& e) {
    Touch* t = FindTouch(e.fingerId);
    switch (e.type) {
        case InputEventType::FingerDown:
            // An id whose touch ended this frame waits until FrameStart() has removed the old
            // entry; a second press of a live touch is dropped. Ids in touches_ thus stay unique,
            // which FindTouch() relies on.
            if (t) return Over(t->phase) ? Outcome::HoldOver : Outcome::Ignored;
            touches_.push_back({e.fingerId, e.position, TouchPhase::Began});
            return Outcome::Applied;
        case InputEventType::FingerMove:
            if (!t || Over(t->phase)) return Outcome::Ignored;
            t->position = e.position;
            // A touch that begins and moves in one frame keeps Began, so the start is not missed,
            // but already reports the moved position.
            if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
            return Outcome::Applied;
        default:
            // Only FingerUp gets here, as Apply() passes on finger events alone. A finger that was
            // cancelled by a focus loss or pause is ignored when it finally lifts.
            if (!t || Over(t->phase)) return Outcome::Ignored;
            if (t->phase == TouchPhase::Began) return Outcome::HoldOver;
            t->position = e.position;
            t->phase = TouchPhase::Ended;
            return Outcome::Applied;
    }
}

// Looks only for presses new this frame. Buttons and touches held from earlier frames can be
// released at once.
bool Input::ReleaseWouldCollide() const {
    for (const Button& b : buttons_)
        if (b.down) return true;
    for (const Touch& t : touches_)
        if (t.phase == TouchPhase::Began) return true;
    return false;
}

void Input::ReleaseAll() {
    for (Button& b : buttons_) {
        // Skipping buttons that are not held avoids reporting a release without a press.
        if (!b.held) continue;
        b.held = false;
        b.up = true;
    }
    // Canceled rather than Ended lets game code tell an interrupted touch from a lifted finger.
    // Touches that already ended keep their phase.
    for (Touch& t : touches_)
        if (!Over(t.phase)) t.phase = TouchPhase::Canceled;
}

// The pointer leads into touches_ and is valid only until an element is added or removed.
Touch* Input::FindTouch(int64_t fingerId) {
    for (Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

}  // namespace engine
