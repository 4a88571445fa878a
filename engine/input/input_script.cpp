/*
 * Turns input events into JSON lines and back, so that a session can be recorded and replayed. On
 * replay, text is split into lines, each non-blank line is parsed and checked strictly, and the
 * events are ordered by frame; the first bad line throws and no partial script is returned. On
 * recording, a sink given to the input module formats each event and flushes it to disk. Both
 * directions use the same name table and the same coordinate limits, so a change to one side of
 * the format needs the matching change on the other.
 */
#include "engine/input/input_script.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/core/log.h"

namespace engine {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

constexpr int W = Input::kReferenceWidth;
constexpr int H = Input::kReferenceHeight;
// A script is read whole; this keeps a device or a runaway file from eating memory.
constexpr std::streamsize kMaxScriptBytes = 64 << 20;

constexpr const char* kTypes = "one of down, move, up, key, focus, pause, quit";

struct TypeName {
    InputEventType type;
    const char* name;
};
constexpr TypeName kTypeNames[] = {
    {InputEventType::Down, "down"}, {InputEventType::Move, "move"},   {InputEventType::Up, "up"},
    {InputEventType::Key, "key"},   {InputEventType::Focus, "focus"}, {InputEventType::Pause, "pause"},
    {InputEventType::Quit, "quit"},
};

// Returns null for a type outside the table; ToScriptLine turns that into an exception.
const char* NameOf(InputEventType t) {
    for (const TypeName& n : kTypeNames)
        if (n.type == t) return n.name;
    return nullptr;
}

// Whole pixel values stay whole in the file.
ordered_json Number(float v) {
    // The magnitude test keeps the cast within int64 range and sends infinity to the double
    // branch. 270.0f is written as 270, while 270.5f stays 270.5.
    if (std::floor(v) == v && std::fabs(v) < 1e9f) return static_cast<int64_t>(v);
    return static_cast<double>(v);
}

std::string Shorten(std::string_view text) {
    constexpr size_t kMax = 60;
    if (text.size() <= kMax) return std::string(text);
    return std::string(text.substr(0, kMax)) + "...";
}

// The casts matter because std::isspace is undefined for negative char values. Trimming also
// removes the '\r' left at the end of a line in a CRLF file.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Field checks for one parsed line, each failing with the file and line. It holds references to
// the JSON and the file name, so both must outlive it.
class LineReader {
public:
    LineReader(const json& j, const std::string& file, int line) : j_(j), file_(file), line_(line) {}

    [[noreturn]] void Fail(const std::string& what) const { throw InputScriptError(file_, line_, what); }

    // Tells a missing field ("nothing") from one that is present but null ("null").
    std::string Got(const char* key) const {
        auto it = j_.find(key);
        return it == j_.end() ? "nothing" : Shorten(it->dump());
    }

    uint64_t Frame() const {
        auto it = j_.find("frame");
        // The JSON parser stores only non-negative integers as unsigned, so 12 passes while -1,
        // 1.5 and "12" are refused.
        if (it == j_.end() || !it->is_number_unsigned())
            Fail(std::string("expected \"frame\": a whole number >= 0, got ") + Got("frame"));
        return it->get<uint64_t>();
    }

    // Within one window's size of the window on every side.
    float Coordinate(const char* key, float windowSize, const char* meaning) const {
        auto it = j_.find(key);
        // A missing or non-numeric field becomes NaN. NaN fails every comparison, so the negated
        // range test below rejects it along with values that are out of range. For x the window
        // size is 540, which allows -540 to 1080.
        const double v = it != j_.end() && it->is_number() ? it->get<double>() : NAN;
        if (!(v >= -windowSize && v <= 2 * windowSize))
            Fail(fmt::format("expected \"{}\": a number from {} to {} ({}), got {}", key, -windowSize,
                             2 * windowSize, meaning, Got(key)));
        return static_cast<float>(v);
    }

    Vector2 Position() const {
        return {Coordinate("x", W, "pixels from the left of the 540 x 960 window"),
                Coordinate("y", H, "pixels from the bottom of the 540 x 960 window")};
    }

    bool Value() const {
        auto it = j_.find("value");
        if (it == j_.end() || !it->is_boolean())
            Fail(std::string("expected \"value\": true or false, got ") + Got("value"));
        return it->get<bool>();
    }

    // Refuses unknown fields so that a misspelt optional one, such as "buton", is reported instead
    // of being silently ignored. Callers run it before reading the values.
    void OnlyFields(std::initializer_list<const char*> allowed, const char* type) const {
        for (auto it = j_.begin(); it != j_.end(); ++it) {
            bool ok = false;
            for (const char* a : allowed) ok = ok || it.key() == a;
            if (ok) continue;
            std::string list;
            for (const char* a : allowed) list += std::string(list.empty() ? "" : ", ") + a;
            Fail("expected only " + list + " in a \"" + type + "\" line, got \"" + it.key() + "\"");
        }
    }

    const json& j_;
    const std::string& file_;
    int line_;
};

}  // namespace

// The base class is initialised before file_, so `file` is still intact while the message is built
// and is moved from only afterwards. A line of 0 leaves the number out of the message.
InputScriptError::InputScriptError(std::string file, int line, const std::string& what)
    : std::runtime_error(line > 0 ? file + ":" + std::to_string(line) + ": " + what : file + ": " + what),
      file_(std::move(file)),
      line_(line) {}

std::string ToScriptLine(const ScriptedEvent& e) {
    const char* name = NameOf(e.event.type);
    if (!name) throw std::invalid_argument("finger events have no script form");
    // The ordered variant keeps insertion order, so lines begin with "frame" and "type" instead of
    // being sorted by key.
    ordered_json j;
    j["frame"] = e.frame;
    j["type"] = name;
    switch (e.event.type) {
        case InputEventType::Down:
        case InputEventType::Move:
        case InputEventType::Up:
            // A drag held past the window's edge can report far-off points;
            // keep the line within what a script may hold.
            j["x"] = Number(std::clamp(e.event.position.x, float(-W), float(2 * W)));
            // These are the limits Coordinate() accepts: a y of 2500 is written as 1920, which can
            // be read back.
            j["y"] = Number(std::clamp(e.event.position.y, float(-H), float(2 * H)));
            if (e.event.button != 0) j["button"] = e.event.button;
            break;
        case InputEventType::Key:
            j["key"] = SDL_GetKeyName(e.event.key);
            break;
        case InputEventType::Focus:
        case InputEventType::Pause:
            j["value"] = e.event.value;
            break;
        // Quit alone gets here, since types without a name have already thrown; it has no further
        // fields.
        default:
            break;
    }
    // An indent of -1 keeps the object on one line, as the format requires. The replace handler
    // substitutes invalid UTF-8 instead of throwing.
    return j.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

ScriptedEvent ParseScriptLine(std::string_view text, const std::string& file, int line) {
    // With exceptions turned off, bad syntax yields a discarded value, so it shares one error with
    // valid JSON that is not an object.
    const json j = json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object())
        throw InputScriptError(
            file, line,
            "expected a JSON object such as {\"frame\": 1, \"type\": \"down\", \"x\": 270, "
            "\"y\": 480}, got " +
                Shorten(text));
    const LineReader r(j, file, line);
    ScriptedEvent out;
    out.frame = r.Frame();

    auto type = j.find("type");
    if (type == j.end() || !type->is_string())
        r.Fail(std::string("expected \"type\": ") + kTypes + ", got " + r.Got("type"));
    const std::string typeName = type->get<std::string>();
    const TypeName* found = nullptr;
    for (const TypeName& n : kTypeNames)
        if (typeName == n.name) found = &n;
    if (!found) r.Fail(std::string("expected \"type\": ") + kTypes + ", got " + r.Got("type"));
    InputEvent& e = out.event;
    e.type = found->type;

    switch (e.type) {
        case InputEventType::Down:
        case InputEventType::Up: {
            r.OnlyFields({"frame", "type", "x", "y", "button"}, found->name);
            e.position = r.Position();
            if (auto b = j.find("button"); b != j.end()) {
                // The range is checked as int64 before narrowing to int; 4294967297 is refused
                // here instead of possibly wrapping to button 1.
                if (!b->is_number_integer() || b->get<int64_t>() < 0 ||
                    b->get<int64_t>() >= Input::kMouseButtons)
                    r.Fail("expected \"button\": a whole number 0..4, got " + r.Got("button"));
                e.button = static_cast<int>(b->get<int64_t>());
            }
            break;
        }
        case InputEventType::Move:
            r.OnlyFields({"frame", "type", "x", "y"}, found->name);
            e.position = r.Position();
            break;
        case InputEventType::Key: {
            r.OnlyFields({"frame", "type", "key"}, found->name);
            auto k = j.find("key");
            // SDL returns SDLK_UNKNOWN for a name it does not know, which the next check turns
            // into an error.
            if (k != j.end() && k->is_string()) e.key = SDL_GetKeyFromName(k->get<std::string>().c_str());
            if (e.key == SDLK_UNKNOWN)
                r.Fail("expected \"key\": a key name such as \"B\" or \"Space\", got " + r.Got("key"));
            break;
        }
        case InputEventType::Focus:
        case InputEventType::Pause:
            r.OnlyFields({"frame", "type", "value"}, found->name);
            e.value = r.Value();
            break;
        default:
            // Of the types in the table, only quit has no case above.
            r.OnlyFields({"frame", "type"}, found->name);
            break;
    }
    return out;
}

// Blank lines produce no event but still count, so error messages match the line numbers of an
// editor. Empty text gives an empty script.
InputScript InputScript::Parse(std::string_view text, const std::string& name) {
    InputScript script;
    int lineNo = 0;
    for (size_t start = 0;;) {
        ++lineNo;
        const size_t nl = text.find('\n', start);
        const size_t end = nl == std::string_view::npos ? text.size() : nl;
        // After a final newline, start equals text.size(). substr allows that and gives an empty
        // line, which is skipped before the loop ends.
        const std::string_view line = Trim(text.substr(start, end - start));
        if (!line.empty()) script.events_.push_back(ParseScriptLine(line, name, lineNo));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    // The sort must be stable: a down and an up in the same frame would otherwise be free to swap.
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.frame < b.frame; });
    return script;
}

InputScript InputScript::Load(const std::filesystem::path& path) {
    std::error_code ec;
    // Checked first because some platforms let a directory be opened and fail only on reading.
    // Errors in `ec` are ignored; the open below reports an unusable path.
    if (std::filesystem::is_directory(path, ec))
        throw InputScriptError(path.string(), 0, "is a folder, expected a file of JSON lines");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw InputScriptError(path.string(), 0,
                               std::string("cannot read the input script: ") + std::strerror(errno));
    std::string text;
    char chunk[1 << 16];
    // The last, short read sets the fail state but still delivers bytes, hence the gcount test. A
    // file of 100,000 bytes arrives as 65,536, then 34,464, then nothing.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        // Tested before appending and on bytes actually read, so the limit also holds for a device
        // that reports no size.
        if (static_cast<std::streamsize>(text.size()) + in.gcount() > kMaxScriptBytes)
            throw InputScriptError(
                path.string(), 0,
                fmt::format("is larger than {} MiB, expected an input script", kMaxScriptBytes >> 20));
        text.append(chunk, static_cast<size_t>(in.gcount()));
    }
    // Reaching the end also leaves the stream failed, so only bad() marks a real read error.
    if (in.bad())
        throw InputScriptError(path.string(), 0,
                               std::string("cannot read the input script: ") + std::strerror(errno));
    return Parse(text, path.string());
}

// ---------------------------------------------------------------- recording

struct InputRecorder::State {
    // Shared by the recorder and the sink it installs, which is how Count() and Failed() see what
    // the sink has done.
    std::filesystem::path path;
    std::ofstream out;
    size_t count = 0;
    bool failed = false;
};

InputRecorder::InputRecorder(const std::filesystem::path& path) : state_(std::make_shared<State>()) {
    state_->path = path;
    state_->out.open(path, std::ios::binary | std::ios::trunc);
    if (!state_->out)
        throw std::runtime_error("cannot write the input recording " + path.string() + ": " +
                                 std::strerror(errno));
}

void InputRecorder::Attach(Input& input) {
    // The lambda captures the shared state and not `this`, so it stays valid after the recorder is
    // destroyed.
    input.SetRecordSink([state = state_](const ScriptedEvent& e) {
        if (state->failed) return;
        std::string line;
        try {
            line = ToScriptLine(e);
        } catch (const std::exception& x) {
            Log::Errorf("input recording {}: cannot write an event: {}", state->path.string(), x.what());
            // Only this event is dropped: `failed` stays false, the count is unchanged and later
            // events are still recorded.
            return;
        }
        state->out << line << '\n';
        // Flushing before the test makes a buffered write error show up on this line and not on a
        // later one.
        state->out.flush();
        if (!state->out) {
            // Keep playing: a lost recording must not end the game.
            state->failed = true;
            Log::Errorf("input recording {}: cannot write: {}; recording stopped", state->path.string(),
                        std::strerror(errno));
            return;
        }
        // Reached only after a successful write and flush, so skipped or failed events are not
        // counted.
        ++state->count;
    });
}

const std::filesystem::path& InputRecorder::Path() const {
    return state_->path;
}
size_t InputRecorder::Count() const {
    return state_->count;
}
bool InputRecorder::Failed() const {
    return state_->failed;
}

}  // namespace engine
