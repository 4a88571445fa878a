#pragma once
// Input recordings and scripts: JSON lines, one event per line.
//
//   {"frame": 12, "type": "down", "x": 270, "y": 480}
//
// "frame" is the runtime's frame count at the start of the frame the event
// is applied in (the first frame is 1; 0 also lands in the first frame).
// "type" is one of
//   down, move, up   "x", "y": pixels from the bottom-left of the reference
//                    540 x 960 window (-540..1080, -960..1920: up to one
//                    window beyond each edge), scaled to the screen on replay; down
//                    and up may name a mouse "button" 1..4 (default 0, the
//                    primary pointer). A move is a drag of the primary pointer.
//   key              "key": an SDL key name ("B", "Space")
//   focus, pause     "value": true or false
//   quit
// Lines may come in any frame order; events of one frame keep file order.
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.h"

namespace engine {

// One bad line of a script: the file, the line and what was expected there.
class InputScriptError : public std::runtime_error {
public:
    InputScriptError(std::string file, int line, const std::string& what);
    const std::string& File() const { return file_; }
    // 0 when the file itself could not be read.
    int Line() const { return line_; }

private:
    std::string file_;
    int line_;
};

// One event as a script line (no newline). Finger events have no line form.
std::string ToScriptLine(const ScriptedEvent& e);
// Throws InputScriptError naming `file` and `line`.
ScriptedEvent ParseScriptLine(std::string_view text, const std::string& file, int line);

class InputScript {
public:
    // Throws InputScriptError at the first bad line.
    static InputScript Load(const std::filesystem::path& path);
    // The same from text; `name` stands for the file in errors.
    static InputScript Parse(std::string_view text, const std::string& name);

    // Sorted by frame.
    const std::vector<ScriptedEvent>& Events() const { return events_; }
    // From now on the module plays these events (a copy) and ignores real input.
    void Attach(Input& input) const { input.SetScript(events_); }

private:
    std::vector<ScriptedEvent> events_;
};

// Writes every event the module applies, with its frame, one flushed line
// each, so a crash keeps everything up to the last frame.
class InputRecorder {
public:
    // Creates or truncates the file; throws std::runtime_error if it cannot.
    explicit InputRecorder(const std::filesystem::path& path);
    // The module keeps the file open through its own share, so the recorder
    // may go away before the module.
    void Attach(Input& input);
    const std::filesystem::path& Path() const;
    // Lines written so far.
    size_t Count() const;
    // True once a line could not be written; the recording stops there.
    bool Failed() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace engine
