#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/scratch_dir.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/gl.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "game/presentation/effects/mask_maker.h"
#include "game/presentation/effects/post_process.h"
#include "game/presentation/effects/post_process_sobel.h"
#include "tests/support/world1_start.h"

namespace {

// The first world drawn at 540 x 960 into an offscreen window, the player
// standing at the start: with its screen effects (haze, warm tint, the
// outline and its mask camera) on (1), switched off (0), or without the
// outline and its mask (2), for their share of a frame and the draw calls
// they add.
void BM_World1FrameDrawn(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::WindowOptions o;
    o.headless = true;
    std::unique_ptr<engine::Window> window;
    try {
        window = std::make_unique<engine::Window>(o);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    {
        bench::ScratchDir dir;
        carryall_support::World1Start w{dir.path};
        engine::Runtime& rt = *w.runtime;
        rt.Module<engine::Renderer>().AttachWindow(window.get());
        for (int i = 0; i < 120; ++i) rt.Frame(1.f / 60.f);
        engine::Input::Current().InjectPointer(engine::PointerAction::Down, 270.f, 480.f);
        rt.Frame(1.f / 60.f);
        engine::Input::Current().InjectPointer(engine::PointerAction::Up, 270.f, 480.f);
        for (int i = 0; i < 30; ++i) rt.Frame(1.f / 60.f);
        if (state.range(0) != 1) {
            const bool none = state.range(0) == 0;
            std::vector<game::PostProcess*> effects;
            rt.FindObjectsOfType(effects);
            for (game::PostProcess* e : effects)
                if (none || dynamic_cast<game::PostProcess_Sobel*>(e)) e->SetEnabled(false);
            for (game::MaskMaker* m : rt.FindObjectsOfType<game::MaskMaker>()) m->SetEnabled(false);
            if (engine::Camera* cam = engine::Camera::Main())
                cam->depthTextureMode = none ? engine::DepthTextureMode::None : engine::DepthTextureMode::Depth;
        }
        for (int i = 0; i < 10; ++i) rt.Frame(1.f / 60.f);
        for (auto _ : state) {
            rt.Frame(1.f / 60.f);
            glFinish();
        }
        state.counters["drawCalls"] = rt.Module<engine::Renderer>().Stats().drawCalls;
    }
}
BENCHMARK(BM_World1FrameDrawn)->Arg(0)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
