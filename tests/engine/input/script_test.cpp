// Recording, loading and replaying input scripts.
#include "engine/input/input_script.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace engine {
namespace {

// What game code can read in one frame. The defaulted comparison is exact, positions included, so
// a replay has to restore coordinates without rounding differences.
struct FrameState {
    bool down, held, up, keyB;
    Vector2 position;
    bool operator==(const FrameState&) const = default;
};

// Used by gtest for failure messages, in the same letter form as the pointer tests, with B for the
// key.
std::ostream& operator<<(std::ostream& os, const FrameState& s) {
    return os << (s.down ? 'D' : '-') << (s.held ? 'H' : '-') << (s.up ? 'U' : '-') << (s.keyB ? 'B' : '-')
              << " (" << s.position.x << ", " << s.position.y << ")";
}

// Call it after Step: it reads the state of the frame just run, and press, release and key flags
// last for that frame alone.
FrameState Capture() {
    return {Input::GetPointerDown(), Input::GetPointer(), Input::GetPointerUp(), Input::GetKeyDown("B"),
            Input::PointerPosition()};
}

void WriteFile(const std::filesystem::path& p, const std::string& text) {
    // Binary mode keeps line ends exactly as written on every platform.
    std::ofstream out(p, std::ios::binary);
    out << text;
}

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The last input comes before frame 9, which leaves some quiet frames at the end to compare as
// well.
constexpr int kFrames = 12;

// What a player does, frame by frame: a drag, a tap inside one frame, a key.
void PlayerInput(Input& in, int frame) {
    switch (frame) {
        case 1:
            in.InjectPointer(PointerAction::Down, 100, 200);
            break;
        case 2:
            // Fractions check that the file keeps decimals; a rounded value would fail the exact
            // comparison.
            in.InjectPointer(PointerAction::Move, 133.25f, 260.5f);
            break;
        case 3:
            in.InjectPointer(PointerAction::Move, 150, 300);
            in.InjectKey("B");
            break;
        case 5:
            in.InjectPointer(PointerAction::Up, 151, 301);
            break;
        case 7:
            // Press and release before the same frame, so the release is reported, and recorded,
            // in frame 8.
            in.InjectPointer(PointerAction::Down, 400, 800);
            in.InjectPointer(PointerAction::Up, 401, 801);
            break;
        case 9:
            in.InjectKey("B");
            break;
        default:
            break;
    }
}

TEST(InputReplay, ReplayMatchesTheRecordedRunFrameByFrame) {
    test::TempDir dir;
    const auto file = dir.Path() / "run.jsonl";
    std::vector<FrameState> recorded, replayed;
    {
        // The recording and the replay have a runtime each, so both count frames from 1. The
        // recorder also ends with this block, before the file is loaded.
        test::Harness h;
        InputRecorder recorder(file);
        // Attached before the first Step, so the events of frame 1 are not missed.
        recorder.Attach(Input::Current());
        for (int f = 1; f <= kFrames; ++f) {
            PlayerInput(Input::Current(), f);
            h.Step();
            recorded.push_back(Capture());
        }
        // Two presses, two moves, two releases and two keys.
        EXPECT_EQ(recorder.Count(), 8u);
    }
    {
        test::Harness h;
        InputScript::Load(file).Attach(Input::Current());
        for (int f = 1; f <= kFrames; ++f) {
            // Nothing is injected in this run; whatever Capture sees comes from the script.
            h.Step();
            replayed.push_back(Capture());
        }
        EXPECT_TRUE(Input::Current().ScriptFinished());
    }
    // The run had presses, releases, drags and keys to reproduce.
    ASSERT_EQ(recorded.size(), size_t(kFrames));
    // Presses in frames 1 and 7, releases in 5 and 8, keys in 3 and 9. Without these counts, two
    // runs with no input would also match.
    EXPECT_EQ(std::count_if(recorded.begin(), recorded.end(), [](auto& s) { return s.down; }), 2);
    EXPECT_EQ(std::count_if(recorded.begin(), recorded.end(), [](auto& s) { return s.up; }), 2);
    EXPECT_EQ(std::count_if(recorded.begin(), recorded.end(), [](auto& s) { return s.keyB; }), 2);
    for (int f = 0; f < kFrames; ++f) EXPECT_EQ(replayed[f], recorded[f]) << "frame " << f + 1;

    // The quick tap's release was recorded at the frame it was reported.
    EXPECT_NE(ReadFile(file).find(R"({"frame":8,"type":"up","x":401,"y":801})"), std::string::npos)
        << ReadFile(file);
}

TEST(InputReplay, ScriptPositionsScaleToTheScreen) {
    test::Harness h;
    Input& in = Input::Current();
    in.SetScreenSize(1080, 1920);
    // Scripts use a 540 by 960 reference screen. This one is twice that, so 270 becomes 540 and
    // 480.5 becomes 961.
    InputScript::Parse(R"({"frame": 1, "type": "down", "x": 270, "y": 480.5})", "s.jsonl").Attach(in);
    h.Step();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_EQ(Input::PointerPosition(), Vector2(540, 961));
}

TEST(InputReplay, RecordingAtAnotherScreenSizeWritesReferenceCoordinates) {
    test::TempDir dir;
    const auto file = dir.Path() / "big.jsonl";
    test::Harness h;
    Input& in = Input::Current();
    in.SetScreenSize(1080, 1920);
    InputRecorder recorder(file);
    recorder.Attach(in);
    in.InjectPointer(PointerAction::Down, 540, 960);
    h.Step();
    // The reverse of the scaling above: 540 and 960 are halved. The recorder is still open, so the
    // line has to reach the file by the end of the frame. Whole numbers are written without a
    // decimal point.
    EXPECT_EQ(ReadFile(file), "{\"frame\":1,\"type\":\"down\",\"x\":270,\"y\":480}\n");
}

TEST(InputReplay, ScriptIsTheOnlyInputButClosingTheWindowStillQuits) {
    test::Harness h;
    Input& in = Input::Current();
    // Attached first, so the mouse press below arrives while the script is in charge.
    InputScript::Parse(R"({"frame": 3, "type": "down", "x": 1, "y": 2})", "s.jsonl").Attach(in);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    in.HandleEvent(press);
    in.InjectKey("B");  // injection is not real input: it still counts
    h.Step(2);
    // The real press was dropped, and the script's own press is not due until frame 3.
    EXPECT_FALSE(Input::GetPointer());
    h.Step();
    EXPECT_TRUE(Input::GetPointerDown());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Goes through the same HandleEvent as the ignored press, but a quit is let through, so a
    // replay can still be closed by its window.
    in.HandleEvent(quit);
    h.Step();
    EXPECT_TRUE(h.Rt().QuitRequested());
}

TEST(InputScriptFile, AcceptsBlankLinesCrlfAndAnyFrameOrder) {
    const InputScript s = InputScript::Parse(
        "{\"frame\": 5, \"type\": \"key\", \"key\": \"Space\"}\r\n"
        "\n"
        "{\"frame\": 2, \"type\": \"focus\", \"value\": false}\n"
        "  {\"frame\": 5, \"type\": \"quit\"}  \n"
        "{\"frame\": 2, \"type\": \"up\", \"x\": 1, \"y\": 2, \"button\": 1}",
        "s.jsonl");
    // Five lines, one of them blank. Events are sorted by frame, and those of one frame keep their
    // order in the file: focus, up, then key, quit.
    ASSERT_EQ(s.Events().size(), 4u);
    EXPECT_EQ(s.Events()[0].event.type, InputEventType::Focus);
    EXPECT_EQ(s.Events()[1].event.button, 1);
    // The key name is already resolved to its code when parsed, so a bad name fails on loading and
    // not during the run.
    EXPECT_EQ(s.Events()[2].event.key, SDLK_SPACE);
    EXPECT_EQ(s.Events()[3].event.type, InputEventType::Quit);
}

// A broken script line and a piece of text its error message must contain.
struct BadLine {
    const char* line;
    const char* expected;
};

void PrintTo(const BadLine& b, std::ostream* os) {
    *os << b.line;
}

class MalformedLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(MalformedLine, IsOneErrorNamingFileLineAndWhatWasExpected) {
    const std::string text = std::string("{\"frame\": 1, \"type\": \"quit\"}\n") + GetParam().line + "\n" +
                             "also broken, but the first error is the one reported\n";
    try {
        InputScript::Parse(text, "s.jsonl");
        // Reached if Parse did not throw; the failure names the line that was let in.
        FAIL() << "accepted " << GetParam().line;
    } catch (const InputScriptError& e) {
        EXPECT_EQ(e.Line(), 2);
        EXPECT_EQ(e.File(), "s.jsonl");
        const std::string what = e.what();
        // rfind with position 0 finds a match at the very start or not at all, so this tests the
        // prefix.
        EXPECT_EQ(what.rfind("s.jsonl:2: expected ", 0), 0u) << what;
        EXPECT_NE(what.find(GetParam().expected), std::string::npos) << what;
    }
}

// Positions may lie up to one screen beyond each edge of the 540 by 960 reference: x from -540 to
// 1080, y from -960 to 1920. 1e300 is a valid number and fails that range, while 1e400 does not
// fit a double and NaN is not JSON, so both are reported as a broken object. Field names are
// case-sensitive, and fields that do not belong to the type are refused.
INSTANTIATE_TEST_SUITE_P(
    Input, MalformedLine,
    ::testing::Values(
        BadLine{"frame 1 down", "a JSON object"}, BadLine{"[1, 2]", "a JSON object"},
        BadLine{R"({"type": "quit"})", R"("frame": a whole number >= 0, got nothing)"},
        BadLine{R"({"frame": -1, "type": "quit"})", R"("frame")"},
        BadLine{R"({"frame": 1.5, "type": "quit"})", R"("frame")"},
        BadLine{R"({"frame": 1, "type": "tap"})", R"("type": one of down, move, up)"},
        BadLine{R"({"frame": 1})", R"("type")"},
        BadLine{R"({"frame": 1, "type": "down", "x": 1})", R"("y": a number)"},
        BadLine{R"({"frame": 1, "type": "move", "x": "1", "y": 2})", R"("x": a number)"},
        BadLine{R"({"frame": 1, "type": "move", "x": 1e300, "y": 2})", R"("x": a number from -540 to 1080)"},
        BadLine{R"({"frame": 1, "type": "down", "x": 1, "y": -961})", R"("y": a number from -960 to 1920)"},
        BadLine{R"({"frame": 1, "type": "up", "x": 1e400, "y": 2})", "a JSON object"},
        BadLine{R"({"frame": 1, "type": "up", "x": NaN, "y": 2})", "a JSON object"},
        BadLine{R"({"frame": 1, "type": "down", "x": 1, "y": 2, "button": 7})", R"("button")"},
        BadLine{R"({"frame": 1, "type": "key", "key": "NoSuchKey"})", R"("key": a key name)"},
        BadLine{R"({"frame": 1, "type": "key"})", R"("key")"},
        BadLine{R"({"frame": 1, "type": "focus", "value": 1})", R"("value": true or false)"},
        BadLine{R"({"frame": 1, "type": "pause"})", R"("value")"},
        BadLine{R"({"frame": 1, "type": "quit", "value": true})", "only frame, type in a \"quit\""},
        BadLine{R"({"frame": 1, "type": "up", "x": 1, "y": 2, "X": 3})", R"(got "X")"}));

TEST(InputScriptFile, LoadErrorsNameTheFile) {
    test::TempDir dir;
    const auto file = dir.Path() / "bad.jsonl";
    WriteFile(file, "{\"frame\": 1, \"type\": \"quit\"}\n\n{\"frame\": 2, \"type\": \"down\"}\n");
    try {
        InputScript::Load(file);
        FAIL();
    } catch (const InputScriptError& e) {
        EXPECT_EQ(std::string(e.what()).rfind(file.string() + ":3: expected \"x\"", 0), 0u) << e.what();
    }
    try {
        InputScript::Load(dir.Path() / "missing.jsonl");
        FAIL();
    } catch (const InputScriptError& e) {
        EXPECT_EQ(e.Line(), 0);
        EXPECT_NE(std::string(e.what()).find("missing.jsonl"), std::string::npos);
    }
    struct Unreadable {
        std::filesystem::path path;
        const char* why;
    };
    // Opening a path is not enough to trust it as a script. /dev/zero never ends, so the size
    // limit has to stop the read.
    for (const Unreadable& u :
         {Unreadable{dir.Path(), "is a folder"}, Unreadable{"/dev/zero", "larger than 64 MiB"}}) {
        try {
            InputScript::Load(u.path);
            FAIL() << u.path;
        } catch (const InputScriptError& e) {
            EXPECT_EQ(e.Line(), 0);
            EXPECT_NE(std::string(e.what()).find(u.why), std::string::npos) << e.what();
        }
    }
    // The recorder opens its file in the constructor, so a missing folder shows at once rather
    // than after a lost session.
    EXPECT_THROW(InputRecorder(dir.Path() / "no-such-dir" / "rec.jsonl"), std::runtime_error);
}

// A pointer held past the window's edge is recorded at the edge of what a
// script may hold, so the recording loads again.
TEST(InputReplay, RecordingFarOutsideTheWindowStillLoads) {
    test::TempDir dir;
    const auto file = dir.Path() / "far.jsonl";
    test::Harness h;
    Input& in = Input::Current();
    InputRecorder recorder(file);
    recorder.Attach(in);
    in.InjectPointer(PointerAction::Down, 100, 100);
    // Both coordinates are beyond the limits a script accepts; x is cut to 1080 and y to -960.
    in.InjectPointer(PointerAction::Move, 5000, -3000);
    h.Step();
    const InputScript s = InputScript::Load(file);
    ASSERT_EQ(s.Events().size(), 2u);
    EXPECT_EQ(s.Events()[1].event.position, Vector2(1080, -960));
    // Cutting a position to the limit is not counted as a failed write.
    EXPECT_FALSE(recorder.Failed());
}

TEST(InputReplay, RecordingToAFullDeviceSaysSo) {
    test::Harness h;
    Input& in = Input::Current();
    // On Linux this device can be opened but refuses each write for lack of space, so the
    // constructor succeeds and the error comes with the first event.
    InputRecorder recorder("/dev/full");
    recorder.Attach(in);
    in.InjectKey("B");
    h.Step();
    EXPECT_TRUE(recorder.Failed());
    // Counts events that were written, so the refused one is not included.
    EXPECT_EQ(recorder.Count(), 0u);
}

// ---------------------------------------------------------------- lifecycle

std::vector<std::string>* g_calls = nullptr;

// Logs each app hook and tick with its frame number, which shows both their order and whether they
// fall in the same frame.
struct LifecycleProbe : Component {
    void Say(const std::string& what) {
        if (g_calls) g_calls->push_back(what + "@" + std::to_string(Time::FrameCount()));
    }
    void AppFocused(bool focused) override { Say(focused ? "focus" : "blur"); }
    void AppPaused(bool paused) override { Say(paused ? "pause" : "resume"); }
    void AppQuitting() override { Say("quit"); }
    void Tick() override { Say("tick"); }
};

TEST(InputLifecycle, ScriptLinesReachTheAppHooksAtTheStartOfTheirFrame) {
    std::vector<std::string> calls;
    g_calls = &calls;
    test::Harness h;
    h.Create("probe")->AddComponent<LifecycleProbe>();
    // Two events in each of frames 2 and 3 check that lines sharing a frame keep their order and
    // run before that frame's tick.
    InputScript::Parse(R"({"frame": 2, "type": "focus", "value": false}
{"frame": 2, "type": "pause", "value": true}
{"frame": 3, "type": "pause", "value": false}
{"frame": 3, "type": "focus", "value": true}
{"frame": 4, "type": "quit"}
{"frame": 5, "type": "quit"})",
                       "s.jsonl")
        .Attach(Input::Current());
    h.Step(3);
    // Three frames have run and the first quit is due in frame 4.
    EXPECT_FALSE(h.Rt().QuitRequested());
    h.Step(2);
    EXPECT_TRUE(h.Rt().QuitRequested());
    EXPECT_TRUE(Input::Current().QuitSent());
    // Cleared before the harness is destroyed, so no hook run during its destruction can add to
    // calls.
    g_calls = nullptr;
    // A second quit asks again but runs the quitting hooks only once.
    EXPECT_EQ(calls, (std::vector<std::string>{"tick@1", "blur@2", "pause@2", "tick@2", "resume@3", "focus@3",
                                               "tick@3", "quit@4", "tick@4", "tick@5"}));
}

TEST(InputLifecycle, WindowEventsBecomeFocusAndPause) {
    std::vector<std::string> calls;
    g_calls = &calls;
    test::Harness h;
    h.Create("probe")->AddComponent<LifecycleProbe>();
    Input& in = Input::Current();
    // Wraps a window event code in an SDL event and passes it in as real input, without stepping a
    // frame.
    auto window = [&](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        in.HandleEvent(e);
    };
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    window(SDL_WINDOWEVENT_MINIMIZED);
    window(SDL_WINDOWEVENT_RESTORED);
    window(SDL_WINDOWEVENT_RESTORED);  // also sent after un-maximising: not a second resume
    window(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(calls.empty());  // nothing before the frame starts
    h.Step();
    g_calls = nullptr;
    // All the changes are delivered in frame 1 in the order they came, ahead of the tick. They are
    // not merged, although focus and pause end where they began.
    EXPECT_EQ(calls, (std::vector<std::string>{"blur@1", "pause@1", "resume@1", "focus@1", "tick@1"}));
}

}  // namespace
}  // namespace engine
