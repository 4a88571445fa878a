#include "app/app.h"

#include "engine/platform/datetime.h"

#include <nlohmann/json.hpp>

#include <SDL.h>
#include <csignal>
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
#include "app/gallery.h"
#include "app/options.h"
#include "app/run_profile.h"
#include "app/state_dump.h"
#include "engine/content/errors.h"
#include "engine/content/format_content.h"
#include "engine/content/scene_loader.h"
#include "engine/core/fast_forward.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/nav/nav_system.h"
#include "engine/platform/lifecycle.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/render/window.h"
#include "engine/ui/ui_system.h"
#include "game/register.h"

namespace carryall {
namespace {

void PrintContentErrors(const std::vector<std::string>& errors) {
    for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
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

int Run(const Options& o) {
    game::RegisterGameTypes();
    if (o.checkContent) {
        std::filesystem::path dir =
            (o.checkContent && !o.checkContent->empty()) ? *o.checkContent : o.contentDir;
        auto errors = engine::content::CheckContent(dir);
        PrintContentErrors(errors);
        if (errors.empty()) std::printf("content in %s is clean\n", dir.string().c_str());
        return errors.empty() ? 0 : 1;
    }
    if (o.formatContent) {
        std::filesystem::path dir =
            (o.formatContent && !o.formatContent->empty()) ? *o.formatContent : o.contentDir;
        auto result = engine::content::FormatContent(dir);
        PrintContentErrors(result.errors);
        for (auto& file : result.changed) std::printf("formatted %s\n", file.c_str());
        return result.errors.empty() ? 0 : 1;
    }

    // From here a signal ends the run as a quit; one during start-up waits
    // for the first frame.
    engine::platform::InstallQuitSignalHandlers();
    int quitSignal = 0;

    const std::filesystem::path dataDir = o.dataDir;
    std::string error;
    if (!PrepareDataDir(dataDir, error)) {
        std::fprintf(stderr, "carryall: %s\n", error.c_str());
        return 1;
    }
    engine::Log::SetFile(dataDir / Options::kLogFile);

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
    if (!o.headless || !o.screenshot.empty() || !o.gallery.empty()) {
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
    if (o.now) engine::DateTime::SetNowForTests(engine::DateTime::Parse(*o.now));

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
    // Made before the world loads, so the world's floors are baked into a mesh.
    runtime.Module<engine::NavSystem>();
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
    if (o.autoplay) game::StartAutoplay(runtime, o.standStillAfterHires);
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

    std::unique_ptr<Gallery> gallery;
    if (!o.gallery.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(o.gallery, ec);
        if (ec) {
            std::fprintf(stderr, "carryall: cannot make the gallery folder %s: %s\n", o.gallery.c_str(),
                         ec.message().c_str());
            return 1;
        }
        gallery = std::make_unique<Gallery>(o.gallery);
    }
    bool galleryFailed = false;

    bool saveFailed = false;
    RunProfile profile;
    try {
        using Clock = std::chrono::steady_clock;
        auto last = Clock::now();
        engine::FastForward fastForward(o.speed, kFrameTime);
        double gameSeconds = 0;
        long long frame = 0;
        auto more = [&] { return (maxFrames < 0 || frame < maxFrames) && !runtime.QuitRequested(); };
        while (more()) {
            if (int signal = engine::platform::TakeQuitSignal(); signal != 0 && quitSignal == 0) {
                quitSignal = signal;
                engine::Log::Infof("{}: quitting", signal == SIGINT ? "SIGINT" : "SIGTERM");
                // As for a closed window: the quit (the save signal) comes with the next frame.
                input.InjectQuit();
            }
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
            // seen), and the run's last, for the screenshot. Headless, only the
            // frames that may be the last are drawn: the counted last one, any
            // under a script (it may quit) and those after a signal.
            bool timeUp = false;
            for (int k = 0; k < run.count && !timeUp && more(); ++k) {
                timeUp = realTime && o.seconds && gameSeconds + run.deltaTime >= *o.seconds;
                const bool last = timeUp || frame + 1 == maxFrames;
                const bool shot = gallery && gallery->WantsFrame(runtime, gameSeconds);
                const bool draw = shot || (realTime ? k + 1 == run.count || last
                                                    : last || !o.script.empty() || quitSignal != 0);
                profile.FrameBegin();
                runtime.Frame(run.deltaTime, draw);
                const engine::RenderStats* stats =
                    window ? &runtime.Module<engine::Renderer>().Stats() : nullptr;
                profile.FrameEnd(run.deltaTime, draw && window, stats ? stats->drawCalls : 0,
                                 stats ? stats->shadowDrawCalls : 0);
                ++frame;
                gameSeconds += run.deltaTime;
                if (shot && !gallery->TakeShot(runtime)) galleryFailed = true;
                if (gallery && gallery->Done()) timeUp = true;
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
        // The store has logged its one line. The quit may not have run yet, or
        // stopped at the failed write: send it once more so that whatever can
        // still be saved is. The files below do not need the store.
        saveFailed = true;
        try {
            runtime.SendQuit();
        } catch (const engine::PrefsError&) {
        }
    }

    engine::Log::Infof("{}", profile.Summary());
    if (gallery) {
        std::printf("gallery: %zu shots in %s\n", gallery->Written().size(), o.gallery.c_str());
        for (const std::string& missing : gallery->Missing())
            std::printf("gallery: %s was not reached\n", missing.c_str());
    }
    // Every output is tried even when one fails.
    bool failed = saveFailed || prefs->FirstFailure();  // also a failure no caller saw, as in a batch's end
    if (recorder && recorder->Failed()) failed = true;
    if (galleryFailed) failed = true;  // the recorder said so when it stopped
    if (!o.screenshot.empty() && !runtime.Module<engine::Renderer>().Screenshot(o.screenshot)) {
        std::fprintf(stderr, "carryall: cannot write the screenshot %s\n", o.screenshot.c_str());
        failed = true;
    }
    if (!o.dumpState.empty() && !WriteStateDump(runtime, o.dumpState, error)) {
        std::fprintf(stderr, "carryall: %s\n", error.c_str());
        failed = true;
    }
    if (!o.profile.empty()) {
        std::ofstream out(o.profile, std::ios::binary | std::ios::trunc);
        out << profile.Report().dump(2) << '\n';
        out.flush();
        if (!out) {
            std::fprintf(stderr, "carryall: cannot write the profile %s\n", o.profile.c_str());
            failed = true;
        } else {
            std::printf("%s\n", profile.Summary().c_str());
        }
    }
    if (failed) return 1;
    // What a shell reports for a process the signal ended, though this one saved first.
    return quitSignal != 0 ? 128 + quitSignal : 0;
}

}  // namespace

int RunApp(int argc, char** argv) {
    int code = 0;
    if (std::optional<Options> o = Options::Parse(argc, argv, code)) code = Run(*o);
    // The help or a content report that never arrived (a full disk, a closed pipe) is a failure too.
    if ((std::fflush(stdout) != 0 || std::ferror(stdout)) && code == 0) {
        std::fprintf(stderr, "carryall: cannot write to the standard output\n");
        code = 1;
    }
    return code;
}

}  // namespace carryall
