#include "app/app.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <chrono>
#include <system_error>
#include <thread>

#include "app/debug_overlay.h"
#include "app/state_dump.h"
#include "engine/content/errors.h"
#include "engine/content/format_content.h"
#include "engine/content/scene_loader.h"
#include "engine/core/fast_forward.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/render/window.h"
#include "engine/ui/ui_system.h"
#include "game/register.h"

namespace carryall {
namespace {

struct Options {
    bool headless = false;
    std::optional<int> frames;
    std::optional<double> seconds;
    uint64_t seed = 0;
    std::string dataDir;
    std::string contentDir = CARRYALL_CONTENT_DIR;
    std::string script;
    std::string record;
    std::string dumpState;
    std::string screenshot;
    double speed = 1.0;
    std::optional<std::string> checkContent;
    std::optional<std::string> formatContent;
};

void PrintContentErrors(const std::vector<std::string>& errors) {
    for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
}

std::filesystem::path DefaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::filesystem::path(x) / "carryall";
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::filesystem::path(h) / ".local/share/carryall";
    return std::filesystem::current_path() / "carryall-data";
}

// The game never plays on without somewhere to save.
bool PrepareDataDir(const std::filesystem::path& dir, std::string& error) {
    try {
        engine::PreferenceStore::PrepareDataDir(dir);
        return true;
    } catch (const engine::PrefsError& e) {
        error = e.what();
        return false;
    }
}

}  // namespace

int RunApp(int argc, char** argv) {
    CLI::App cli{"Carryall: carry stacks, serve customers, grow the place."};
    Options o;
    cli.add_flag("--headless", o.headless, "No window and no audio device");
    cli.add_option("--frames", o.frames, "Stop after N frames")->check(CLI::PositiveNumber);
    cli.add_option("--seconds", o.seconds, "Stop after T seconds of game time")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", o.seed, "Random seed");
    cli.add_option("--data-dir", o.dataDir, "Where saves, logs and events live");
    cli.add_option("--content", o.contentDir, "Load content from this folder");
    cli.add_option("--script", o.script, "Replay input events from a JSON-lines file");
    cli.add_option("--record", o.record, "Record input events to a JSON-lines file");
    cli.add_option("--dump-state", o.dumpState, "At exit, write the game state as JSON");
    cli.add_option("--screenshot", o.screenshot, "At exit, write what the screen shows as PNG");
    cli.add_option("--speed", o.speed, "A window plays X times faster (headless runs ignore it)")
        ->check(CLI::Range(0.01, 100.0));
    cli.add_option("--check-content", o.checkContent,
                   "Load every scene, template and data asset (of DIR, default the built-in content), "
                   "report every error and exit")
        ->expected(0, 1);
    cli.add_option("--format-content", o.formatContent,
                   "Rewrite the content of DIR (default the built-in content) in its canonical form and exit")
        ->expected(0, 1);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }

    game::RegisterGameTypes();
    if (cli.count("--check-content") > 0) {
        std::filesystem::path dir =
            (o.checkContent && !o.checkContent->empty()) ? *o.checkContent : o.contentDir;
        auto errors = engine::content::CheckContent(dir);
        PrintContentErrors(errors);
        if (errors.empty()) std::printf("content in %s is clean\n", dir.string().c_str());
        return errors.empty() ? 0 : 1;
    }
    if (cli.count("--format-content") > 0) {
        std::filesystem::path dir =
            (o.formatContent && !o.formatContent->empty()) ? *o.formatContent : o.contentDir;
        auto result = engine::content::FormatContent(dir);
        PrintContentErrors(result.errors);
        for (auto& file : result.changed) std::printf("formatted %s\n", file.c_str());
        return result.errors.empty() ? 0 : 1;
    }

    std::filesystem::path dataDir = o.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(o.dataDir);
    std::string error;
    if (!PrepareDataDir(dataDir, error)) {
        std::fprintf(stderr, "carryall: %s\n", error.c_str());
        return 1;
    }
    engine::Log::SetFile(dataDir / "carryall.log");

    // A damaged store is set aside inside Open; an unusable one stops us here.
    std::unique_ptr<engine::PreferenceStore> prefs;
    try {
        prefs = engine::PreferenceStore::Open(dataDir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "carryall: %s\n", e.what());
        return 1;
    }
    engine::Prefs::SetCurrent(prefs.get());
    struct PrefsReset {
        ~PrefsReset() { engine::Prefs::SetCurrent(nullptr); }
    } prefsReset;

    // Headless runs never touch a sound card; windowed runs keep what the user set.
    if (o.headless) setenv("SDL_AUDIODRIVER", "dummy", 1);

    // The window outlives the runtime: scene objects free GL resources as they go.
    std::unique_ptr<engine::Window> window;
    if (!o.headless || !o.screenshot.empty()) {
        try {
            engine::WindowOptions wo;
            wo.headless = o.headless;
            window = std::make_unique<engine::Window>(wo);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "carryall: cannot open the window: %s\n", e.what());
            if (!o.headless) std::fprintf(stderr, "carryall: use --headless to run without a display\n");
            return 1;
        }
    }

    engine::RuntimeOptions ro;
    ro.seed = o.seed;
    ro.dataDir = dataDir;
    engine::Runtime runtime(ro);

    engine::Texture2D::SetFileRoot(o.contentDir);
    // Broken content starts nothing.
    try {
        engine::content::ValidateContent(o.contentDir);
        engine::content::InstallSceneLoader(runtime, o.contentDir);
        runtime.LoadSceneNow(1);
    } catch (const engine::ContentError& e) {
        PrintContentErrors(e.Errors());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "carryall: %s\n", e.what());
        return 1;
    }

    engine::Input& input = engine::Input::Current();
    runtime.Module<engine::UISystem>();
    std::unique_ptr<DebugOverlay> overlay;
    if (window) {
        runtime.Module<engine::Renderer>().AttachWindow(window.get());
        input.SetKeyboardPresent(!o.headless);
        if (!o.headless && DebugOverlay::Available())
            overlay = std::make_unique<DebugOverlay>(runtime, *window);
        try {
            game::WindowReady(runtime);
        } catch (const engine::ContentError& e) {
            PrintContentErrors(e.Errors());
            return 1;
        }
    }
    std::unique_ptr<engine::InputRecorder> recorder;
    try {
        if (!o.script.empty()) engine::InputScript::Load(o.script).Attach(input);
        if (!o.record.empty()) {
            recorder = std::make_unique<engine::InputRecorder>(o.record);
            recorder->Attach(input);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "carryall: %s\n", e.what());
        return 1;
    }

    // Headless runs are unpaced: every frame is the normal step and --speed
    // changes nothing. Windowed runs play faster by running more frames of
    // the normal step.
    constexpr float kFrameTime = 1.f / 60.f;
    const bool realTime = window && !window->Headless();
    long long maxFrames = -1;
    if (o.frames) maxFrames = *o.frames;
    if (o.seconds && !realTime) {
        long long f = static_cast<long long>(*o.seconds / kFrameTime + 0.5);
        maxFrames = maxFrames < 0 ? f : std::min(maxFrames, f);
    }
    if (maxFrames < 0 && o.headless) maxFrames = 600;

    bool saveFailed = false;
    try {
        using Clock = std::chrono::steady_clock;
        auto last = Clock::now();
        engine::FastForward fastForward(o.speed, kFrameTime);
        double gameSeconds = 0;
        long long frame = 0;
        auto more = [&] { return (maxFrames < 0 || frame < maxFrames) && !runtime.QuitRequested(); };
        while (more()) {
            if (window) {
                SDL_Event e;
                while (SDL_PollEvent(&e)) {
                    window->HandleEvent(e);
                    if (overlay && overlay->HandleEvent(e)) continue;
                    input.HandleEvent(e);
                }
                input.SetScreenSize(window->DrawableWidth(), window->DrawableHeight());
                input.SetWindowSize(window->Width(), window->Height());
            }
            engine::FastForward::Frames run{1, kFrameTime};
            if (realTime) {
                // Paced to the target frame rate; long stalls count as one slow frame.
                int fps = runtime.TargetFrameRate() > 0 ? runtime.TargetFrameRate() : 60;
                auto target = last + std::chrono::microseconds(1000000 / fps);
                std::this_thread::sleep_until(target);
                auto now = Clock::now();
                run = fastForward.Next(
                    static_cast<float>(std::min(std::chrono::duration<double>(now - last).count(), 0.1)));
                last = now;
            }
            // Only the last of a real frame's frames is drawn (the others are never
            // seen), and the run's last, for the screenshot.
            bool timeUp = false;
            for (int k = 0; k < run.count && !timeUp && more(); ++k) {
                timeUp = realTime && o.seconds && gameSeconds + run.deltaTime >= *o.seconds;
                runtime.Frame(run.deltaTime, k + 1 == run.count || timeUp || frame + 1 == maxFrames);
                ++frame;
                gameSeconds += run.deltaTime;
            }
            if (timeUp) break;
        }
        // Stopping at the frame limit is a quit like any other: save, then exit.
        if (!input.QuitSent()) runtime.SendQuit();
    } catch (const engine::ContentError& e) {
        // A world that fails to load: what was saved so far stays saved.
        PrintContentErrors(e.Errors());
        return 1;
    } catch (const engine::PrefsError&) {
        // The store has logged its one line; the files below do not need it.
        saveFailed = true;
    }

    if (!o.screenshot.empty() && !runtime.Module<engine::Renderer>().Screenshot(o.screenshot)) {
        std::fprintf(stderr, "carryall: cannot write the screenshot %s\n", o.screenshot.c_str());
        return 1;
    }
    if (!o.dumpState.empty() && !WriteStateDump(runtime, o.dumpState, error)) {
        std::fprintf(stderr, "carryall: %s\n", error.c_str());
        return 1;
    }
    // Also a failure no caller saw, such as a batch ending in its destructor.
    return saveFailed || prefs->FirstFailure() ? 1 : 0;
}

}  // namespace carryall
