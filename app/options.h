#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace carryall {

// The command line, checked: every number is finite and within its range, no
// value is another option, and no path is empty or names the wrong kind of
// thing.
struct Options {
    static constexpr long long kMaxFrames = 1'000'000'000;
    static constexpr double kMaxSeconds = 10'000'000;  // about 16 weeks of game time

    // In the data directory; no output may be written over it or the store's files.
    static constexpr const char* kLogFile = "carryall.log";

    bool headless = false;
    std::optional<long long> frames;
    std::optional<double> seconds;
    uint64_t seed = 0;
    std::string dataDir;  // the default when not given
    std::string contentDir = CARRYALL_CONTENT_DIR;
    std::string script;
    bool autoplay = false;
    int standStillAfterHires = 0;
    std::string record;
    std::string dumpState;
    std::string screenshot;
    std::string profile;
    std::string gallery;
    double speed = 1.0;
    // The local date and time the game reads, fixed for the run (ISO 8601).
    std::optional<std::string> now;
    std::optional<std::string> checkContent;
    std::optional<std::string> formatContent;

    // Exit code for a command line that cannot be used as given.
    static constexpr int kBadCommandLine = 2;

    // Nothing when the run ends here: after printing the help (`exitCode`
    // 0) or one line saying what is wrong (`exitCode` kBadCommandLine).
    static std::optional<Options> Parse(int argc, char** argv, int& exitCode);
};

}  // namespace carryall
