#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "perf/alloc_counter.h"
#include "engine/content/scene_loader.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_system.h"
#include "engine/input/input.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_system.h"
#include "game/player/player_controller.h"
#include "bench/scratch_dir.h"
#include "tests/support/world1_start.h"
#include "game/register.h"

namespace {

constexpr float kFrameTime = 1.f / 60.f;
// Past the first autosave (15 s of play), which fills the store's kept buffers.
constexpr int kWarmUpFrames = 1200;

using bench::ScratchDir;

// The first world from the real content, started as the executable starts it.
struct World1 {
    ScratchDir dir;
    carryall_support::World1Start start{dir.path};
    engine::Runtime* runtime = start.runtime.get();

    engine::Input& In() { return engine::Input::Current(); }
    void Frame() { runtime->Frame(kFrameTime); }
};

// Taps to start, then holds the pointer down and walks the player round a
// circle by turning the drag: the world stays in sight of the player and
// every frame moves it.
class CircleWalk {
public:
    static constexpr float kCentreX = 270.f, kCentreY = 300.f, kReach = 90.f;
    static constexpr int kFramesPerTurn = 240;

    void Begin(World1& w) {
        for (int i = 0; i < 120; ++i) w.Frame();  // the boot scene hands over to the world
        w.In().InjectPointer(engine::PointerAction::Down, 270.f, 480.f);
        w.Frame();
        w.Frame();
        w.In().InjectPointer(engine::PointerAction::Up, 270.f, 480.f);
        for (int i = 0; i < 10; ++i) w.Frame();
        w.In().InjectPointer(engine::PointerAction::Down, kCentreX, kCentreY);
        w.Frame();
    }
    void Step(World1& w) {
        float a = 6.2831853f * static_cast<float>(frame_++ % kFramesPerTurn) / kFramesPerTurn;
        w.In().InjectPointer(engine::PointerAction::Move, kCentreX + kReach * std::sin(a),
                             kCentreY + kReach * std::cos(a));
        w.Frame();
    }

private:
    int frame_ = 0;
};

// A steady frame of the first world with the player walking: the frame's
// cost and its heap allocations (allocs_per_frame, goal 0), counted after a
// warm-up that fills pools and caches.
void BM_World1Frame(benchmark::State& state) {
    World1 w;
    CircleWalk walk;
    walk.Begin(w);
    auto* player = w.runtime->FindObjectOfType<game::PlayerController>();
    if (!player) {
        state.SkipWithError("World_1 has no player");
        return;
    }
    const engine::Vector3 start = player->transform().Position();
    for (int i = 0; i < kWarmUpFrames; ++i) walk.Step(w);
    if (glm::distance(start, player->transform().Position()) < 0.5f) {
        state.SkipWithError("the player does not walk");
        return;
    }

    perf::AllocCounter::Reset();
    perf::AllocCounter::Start();
    for (auto _ : state) walk.Step(w);
    perf::AllocCounter::Stop();
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(perf::AllocCounter::Count()) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_World1Frame)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
