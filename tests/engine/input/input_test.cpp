// Pointer, touches and keys as game code reads them, frame by frame.
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace engine {
namespace {

// "DH-" = down this frame, held, not released this frame.
std::string PointerState() {
    std::string s;
    s += Input::GetPointerDown() ? 'D' : '-';
    s += Input::GetPointer() ? 'H' : '-';
    s += Input::GetPointerUp() ? 'U' : '-';
    return s;
}

// One row of the table below. inject and expect run in parallel, one entry per frame, so they must
// have the same length.
struct PointerCase {
    const char* name;
    // Per frame, what is injected before it: d down, u up, m move, f focus lost, p paused.
    std::vector<std::string> inject;
    // What PointerState returns after each frame.
    std::vector<std::string> expect;
};

// Found by gtest through the parameter's namespace, so a failing case prints its name instead of
// raw bytes.
void PrintTo(const PointerCase& c, std::ostream* os) {
    *os << c.name;
}

class PointerFrames : public ::testing::TestWithParam<PointerCase> {};

TEST_P(PointerFrames, ReportsEachPressAndReleaseForOneFrame) {
    test::Harness h;
    // Belongs to the harness's runtime, so the harness has to be made first.
    Input& in = Input::Current();
    const PointerCase& c = GetParam();
    ASSERT_EQ(c.inject.size(), c.expect.size());
    for (size_t f = 0; f < c.inject.size(); ++f) {
        // All letters of a frame go in before its single Step, in order, as events that arrive
        // between two frames would.
        for (char op : c.inject[f]) {
            switch (op) {
                case 'd':
                    in.InjectPointer(PointerAction::Down, 10, 20);
                    break;
                case 'u':
                    in.InjectPointer(PointerAction::Up, 10, 20);
                    break;
                case 'm':
                    in.InjectPointer(PointerAction::Move, 30, 40);
                    break;
                case 'f':
                    in.InjectFocus(false);
                    break;
                case 'p':
                    in.InjectPause(true);
                    break;
            }
        }
        h.Step();
        EXPECT_EQ(PointerState(), c.expect[f]) << "frame " << f + 1;
    }
}

// Several changes in one frame are spread out so that game code sees each of them: "dudu" becomes
// down, up, down, up over four frames. A release with no press reports nothing, and a second press
// while held is not a new one. Losing focus or pausing releases a held pointer, and the real
// release that follows is ignored.
INSTANTIATE_TEST_SUITE_P(
    Input, PointerFrames,
    ::testing::Values(
        PointerCase{"PressHoldRelease", {"d", "", "m", "u", ""}, {"DH-", "-H-", "-H-", "--U", "---"}},
        PointerCase{"TapInOneFrame", {"du", "", ""}, {"DH-", "--U", "---"}},
        PointerCase{"ReleaseAndPressInOneFrame", {"d", "ud", "", ""}, {"DH-", "--U", "DH-", "-H-"}},
        PointerCase{"TwoTapsInOneFrame", {"dudu", "", "", "", ""}, {"DH-", "--U", "DH-", "--U", "---"}},
        PointerCase{"ReleaseWithoutPress", {"u", ""}, {"---", "---"}},
        PointerCase{"SecondPressWithoutRelease", {"d", "d", "u"}, {"DH-", "-H-", "--U"}},
        PointerCase{"FocusLostReleases", {"d", "f", "u", ""}, {"DH-", "--U", "---", "---"}},
        PointerCase{"FocusLostInThePressFrame", {"df", ""}, {"DH-", "--U"}},
        PointerCase{"PauseReleases", {"d", "p", "d"}, {"DH-", "--U", "DH-"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputPointer, PositionFollowsPressDragAndRelease) {
    test::Harness h;
    Input& in = Input::Current();
    in.InjectPointer(PointerAction::Down, 100, 200);
    // Comes before the release in the queue, so it still counts in the press frame.
    in.InjectPointer(PointerAction::Move, 110, 210);
    in.InjectPointer(PointerAction::Up, 120, 220);
    h.Step();
    // The press frame shows where the finger was before the (held-over) release.
    EXPECT_EQ(Input::PointerPosition(), Vector2(110, 210));
    h.Step();
    // The held-over release brings its own position with it one frame later.
    EXPECT_EQ(Input::PointerPosition(), Vector2(120, 220));
    // A move with nothing pressed is not a drag.
    in.InjectPointer(PointerAction::Move, 5, 5);
    h.Step();
    EXPECT_EQ(Input::PointerPosition(), Vector2(120, 220));
}

// Zeroes the event and fills in what these tests need. Coordinates are SDL's: window units, with y
// counted down from the top.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

TEST(InputPointer, SdlWindowCoordinatesBecomeBottomLeftPixels) {
    test::Harness h;
    Input& in = Input::Current();
    in.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 0));
    h.Step();
    EXPECT_TRUE(Input::GetPointerDown());
    // The harness screen is 540 by 960 and the engine counts y from the bottom, so window y 0
    // becomes 960.
    EXPECT_EQ(Input::PointerPosition(), Vector2(100, 960));

    in.HandleEvent(MouseMotion(40, 900));
    h.Step();
    // The button is still down, so the motion is a drag: 960 - 900 = 60.
    EXPECT_EQ(Input::PointerPosition(), Vector2(40, 60));

    // A high-density screen: twice the pixels of the window.
    in.SetScreenSize(1080, 1920);
    // Each window unit now covers two pixels. The release at (100, 60) becomes x = 100 * 2 = 200
    // and y = 1920 - 60 * 2 = 1800.
    in.SetWindowSize(540, 960);
    in.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 60));
    h.Step();
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_EQ(Input::PointerPosition(), Vector2(200, 1800));
    EXPECT_EQ(Input::Current().ScreenWidth(), 1080);
    EXPECT_EQ(Input::Current().ScreenHeight(), 1920);

    // Hovering does not move the pointer.
    in.HandleEvent(MouseMotion(0, 0));
    h.Step();
    EXPECT_EQ(Input::PointerPosition(), Vector2(200, 1800));
}

TEST(InputPointer, OtherMouseButtonsAreNotThePrimaryPointer) {
    test::Harness h;
    Input& in = Input::Current();
    in.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10));
    in.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 10, 10));
    h.Step();
    // Engine index 1 is the right button and 2 the middle one, the reverse of SDL's order for
    // these two.
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButton(2));
    EXPECT_FALSE(Input::GetPointer());
    // The primary button can be pressed and released while others are held.
    in.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10));
    in.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 10, 10));
    h.Step();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::GetMouseButton(1));
    // Indexes outside the range answer false instead of throwing, unlike GetTouch.
    EXPECT_FALSE(Input::GetMouseButton(-1));
    EXPECT_FALSE(Input::GetMouseButton(Input::kMouseButtons));
}

// SDL gives finger positions as fractions of the window, with y from the top. The default device
// stands for a real touch screen; the mouse test passes SDL's special id instead.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

TEST(InputTouch, FingersGoThroughTheirPhases) {
    test::Harness h;
    Input& in = Input::Current();
    in.HandleEvent(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f));
    h.Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // 0.25 * 540 = 135, and (1 - 0.75) * 960 = 240 after flipping y.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(135, 240));

    in.HandleEvent(Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f));
    h.Step();
    ASSERT_EQ(Input::TouchCount(), 2);
    // No event came for finger 7 in this frame, so it is listed as resting. The new finger goes
    // after it.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 9);

    in.HandleEvent(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.25f));
    in.HandleEvent(Finger(SDL_FINGERUP, 9, 0.5f, 0.5f));
    h.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // 0.5 * 540 = 270 and (1 - 0.25) * 960 = 720.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(270, 720));
    // A lifted finger stays in the list for the frame that reports its end and is gone in the
    // next.
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);

    h.Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    // Valid indexes run from 0 to TouchCount() - 1, so callers must check the count first.
    EXPECT_THROW(Input::GetTouch(1), std::out_of_range);

    in.InjectFocus(false);
    h.Step();
    // Losing focus cancels the touch rather than ending it, so game code can tell an interruption
    // from a lifted finger. It too is listed for one frame.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    h.Step();
    EXPECT_EQ(Input::TouchCount(), 0);
}

// As with the pointer, the end is held over to the next frame; otherwise a tap that fits in one
// frame would skip a phase.
TEST(InputTouch, QuickTapStillBeginsAndEnds) {
    test::Harness h;
    Input& in = Input::Current();
    in.HandleEvent(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
    in.HandleEvent(Finger(SDL_FINGERUP, 3, 0.5f, 0.5f));
    h.Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    h.Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST(InputTouch, TouchesMadeUpFromTheMouseAreNotTouches) {
    test::Harness h;
    // SDL can turn mouse events into touch events under this device id. Counting them would report
    // one click both as a pointer press and as a touch.
    Input::Current().HandleEvent(Finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
    h.Step();
    EXPECT_EQ(Input::TouchCount(), 0);
}

// SDL marks the events it sends while a key is held with a nonzero repeat field.
SDL_Event Key(SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

TEST(InputKeys, KeyDownLastsOneFrameAndNamesMatchSdl) {
    test::Harness h;
    Input& in = Input::Current();
    EXPECT_TRUE(Input::KeyboardPresent());
    in.HandleEvent(Key(SDLK_b));
    h.Step();
    EXPECT_TRUE(Input::GetKeyDown("B"));
    // Names are matched without regard to case, and the key code works as well.
    EXPECT_TRUE(Input::GetKeyDown("b"));
    EXPECT_TRUE(Input::GetKeyDown(SDLK_b));
    EXPECT_FALSE(Input::GetKeyDown("C"));
    // Asking about an unknown name is simply false, whereas injecting one throws, as checked at
    // the end.
    EXPECT_FALSE(Input::GetKeyDown("NoSuchKey"));
    EXPECT_TRUE(Input::AnyKeyDown());

    // Holding a key makes repeats, not new presses.
    in.HandleEvent(Key(SDLK_b, true));
    h.Step();
    EXPECT_FALSE(Input::GetKeyDown("B"));
    EXPECT_FALSE(Input::AnyKeyDown());

    in.InjectKey("Space");
    h.Step();
    // The name was turned into SDL's key code, so either form can be asked for.
    EXPECT_TRUE(Input::GetKeyDown(SDLK_SPACE));
    EXPECT_THROW(in.InjectKey("NoSuchKey"), std::invalid_argument);
}

TEST(InputModule, ReadsWithoutARuntimeGiveDefaults) {
    // No harness here. A runtime left over from another test would answer the reads and hide what
    // this checks.
    ASSERT_EQ(Runtime::Current(), nullptr);
    EXPECT_FALSE(Input::GetPointer());
    EXPECT_EQ(Input::TouchCount(), 0);
}

}  // namespace
}  // namespace engine
