#include "engine/core/log.h"

#include <deque>

#include <cstdio>
#include <fstream>
#include <map>

namespace engine {
namespace {
struct LogState {
    LogLevel stderrLevel = LogLevel::Info;
    std::ofstream file;
    std::map<int, Log::Sink> sinks;
    int nextSink = 1;
};
LogState& State() {
    static LogState s;
    return s;
}
const char* LevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (level >= s.stderrLevel) {
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
    }
    if (s.file.is_open() && level >= LogLevel::Info) {
        s.file << '[' << LevelName(level) << "] " << text << '\n';
        s.file.flush();
    }
    if (s.sinks.empty()) return;
    // Copy: a sink may remove itself.
    auto sinks = s.sinks;
    for (auto& [id, sink] : sinks) sink(level, text);
}

bool Log::Wants(LogLevel level) {
    const LogState& s = State();
    return level >= s.stderrLevel || (s.file.is_open() && level >= LogLevel::Info) || !s.sinks.empty();
}

fmt::memory_buffer& Log::Buffer(int depth) {
    // A deque: growing it leaves the outer lines' buffers in place.
    thread_local std::deque<fmt::memory_buffer> buffers;
    while (static_cast<int>(buffers.size()) <= depth) buffers.emplace_back();
    return buffers[static_cast<size_t>(depth)];
}

void Log::SetStderrLevel(LogLevel level) {
    State().stderrLevel = level;
}

void Log::SetFile(const std::filesystem::path& path) {
    LogState& s = State();
    if (s.file.is_open()) s.file.close();
    if (!path.empty()) s.file.open(path, std::ios::app);
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    int id = s.nextSink++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    State().sinks.erase(id);
}

LogCapture::LogCapture() : previous_(State().stderrLevel) {
    // The sink holds this object's address, so the capture must stay where it is until the
    // destructor removes the sink.
    sink_ = Log::AddSink([this](LogLevel l, std::string_view t) { lines_.push_back({l, std::string(t)}); });
    // Above every level: captured lines stay out of the test output.
    Log::SetStderrLevel(static_cast<LogLevel>(static_cast<int>(LogLevel::Error) + 1));
}

LogCapture::~LogCapture() {
    Log::RemoveSink(sink_);
    // Puts back the level found at construction, so nested captures must end in reverse order.
    Log::SetStderrLevel(previous_);
}

bool LogCapture::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

// Counts lines, not occurrences: a line holding the fragment twice adds one.
int LogCapture::Count(std::string_view fragment) const {
    int n = 0;
    for (auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace engine
