#pragma once
// Log lines go to stderr and, once a data directory is known, to carryall.log
// there. Tests capture them with LogCapture.
#include <fmt/format.h>

#include <iterator>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
public:
    static void Write(LogLevel level, std::string_view text);
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    // Formatted into a buffer kept between lines, so logging allocates nothing once warm.
    template <class... A>
    static void Debugf(fmt::format_string<A...> f, A&&... a) {
        if (Wants(LogLevel::Debug)) Format(LogLevel::Debug, f, std::forward<A>(a)...);
    }
    template <class... A>
    static void Infof(fmt::format_string<A...> f, A&&... a) {
        Format(LogLevel::Info, f, std::forward<A>(a)...);
    }
    template <class... A>
    static void Warningf(fmt::format_string<A...> f, A&&... a) {
        Format(LogLevel::Warning, f, std::forward<A>(a)...);
    }
    template <class... A>
    static void Errorf(fmt::format_string<A...> f, A&&... a) {
        Format(LogLevel::Error, f, std::forward<A>(a)...);
    }
    // Whether a line of this level goes anywhere (a debug line usually does not).
    static bool Wants(LogLevel level);

    // Lines below this level are dropped from stderr (the file keeps Info and up).
    static void SetStderrLevel(LogLevel level);
    // Opens (appends to) the log file; empty path closes it.
    static void SetFile(const std::filesystem::path& path);

    using Sink = std::function<void(LogLevel, std::string_view)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

private:
    // One buffer per nesting depth: a sink may log while a line is written.
    static fmt::memory_buffer& Buffer(int depth);
    static inline thread_local int depth_ = 0;
    template <class... A>
    static void Format(LogLevel level, fmt::format_string<A...> f, A&&... a) {
        fmt::memory_buffer& b = Buffer(depth_);
        b.clear();
        fmt::format_to(std::back_inserter(b), f, std::forward<A>(a)...);
        ++depth_;
        struct Leave {
            ~Leave() { --depth_; }
        } leave;
        Write(level, std::string_view(b.data(), b.size()));
    }
};

// Collects every line written while it lives; stderr stays quiet meanwhile.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    int Count(std::string_view fragment) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    int sink_ = 0;
    LogLevel previous_;
};

}  // namespace engine
