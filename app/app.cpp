#include "app/app.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace carryall {
namespace {

struct Options {
    bool headless = false;
    std::optional<int> frames;
    std::optional<double> seconds;
    uint64_t seed = 0;
    std::string dataDir;
    std::string contentDir = CARRYALL_CONTENT_DIR;
};

std::filesystem::path DefaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::filesystem::path(x) / "carryall";
    if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".local/share/carryall";
    return std::filesystem::current_path() / "carryall-data";
}

}  // namespace

int RunApp(int argc, char** argv) {
    CLI::App cli{"Carryall: carry stacks, serve customers, grow the place."};
    Options o;
    cli.add_flag("--headless", o.headless, "No window and no audio device");
    cli.add_option("--frames", o.frames, "Stop after N frames")->check(CLI::PositiveNumber);
    cli.add_option("--seconds", o.seconds, "Stop after T seconds of game time")->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", o.seed, "Random seed");
    cli.add_option("--data-dir", o.dataDir, "Where saves, logs and events live");
    cli.add_option("--content", o.contentDir, "Load content from this folder");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }

    std::filesystem::path dataDir = o.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(o.dataDir);
    engine::RuntimeOptions ro;
    ro.seed = o.seed;
    ro.dataDir = dataDir;
    engine::Runtime runtime(ro);

    const float frameTime = 1.f / 60.f;
    long long maxFrames = -1;
    if (o.frames) maxFrames = *o.frames;
    if (o.seconds) {
        long long f = static_cast<long long>(*o.seconds / frameTime + 0.5);
        maxFrames = maxFrames < 0 ? f : std::min(maxFrames, f);
    }
    if (maxFrames < 0 && o.headless) maxFrames = 600;

    for (long long i = 0; (maxFrames < 0 || i < maxFrames) && !runtime.QuitRequested(); ++i) runtime.Frame(frameTime);
    runtime.SendQuit();
    return 0;
}

}  // namespace carryall
