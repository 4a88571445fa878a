#include <benchmark/benchmark.h>

#include "bench/scratch_dir.h"
#include "engine/content/resources.h"
#include "engine/core/runtime.h"
#include "game/combat/animal_spawner.h"
#include "game/combat/fight_manager.h"
#include "game/core/scriptable_values.h"
#include "game/player/character_mode_swap.h"
#include "game/player/character_motor.h"
#include "perf/alloc_counter.h"
#include "tests/support/world1_start.h"

namespace {

constexpr float kFrameTime = 1.f / 60.f;

// The player standing in World_1's deer meadow in fight mode, shooting the
// deer as they come in range, with a stack that never fills: the cost of a
// hunting frame and its heap allocations (allocs_per_frame, goal 0) once the
// arrows' and drops' pools are warm.
void BM_World1Hunt(benchmark::State& state) {
    bench::ScratchDir dir;
    carryall_support::World1Start start{dir.path, [](engine::PreferenceStore& s) {
                                            s.SetInt("World_1A01Money", 0);
                                            s.SetInt("World_1A04Money", 0);
                                            s.SetInt("World_1A09Money", 0);
                                            s.SetInt("World_1A09Wood", 0);
                                        }};
    engine::Runtime* rt = start.runtime.get();
    auto frame = [rt] { rt->Frame(kFrameTime); };
    for (int i = 0; i < 120; ++i) frame();
    auto* motor = rt->FindObjectOfType<game::CharacterMotor>();
    auto* swap = motor ? motor->GetComponent<game::CharacterModeSwap>() : nullptr;
    if (auto* cap = engine::Resources::Load<game::ScriptableInt>("player/Capacity")) cap->SetValue(100000);
    if (!motor || !swap) {
        state.SkipWithError("World_1's player cannot fight");
        return;
    }
    // Over the border into the meadow.
    motor->SetCanMove(true, true);
    motor->rb()->SetPosition({0.f, 0.05f, -13.f});
    motor->OnTouch(true);
    for (int i = 0; i < 90; ++i) {
        motor->ForceMove({0.f, 0.f, -1.f}, 1.f);
        frame();
    }
    motor->OnTouch(false);
    if (!swap->FightMode()) {
        state.SkipWithError("the border did not switch fight mode on");
        return;
    }
    for (int i = 0; i < 1200; ++i) frame();

    int shots = 0;
    auto* fight = motor->GetComponent<game::FightManager>();
    fight->AttackStartEvent().Subscribe([&shots] { ++shots; });
    int killedBefore = 0;
    for (const auto& [type, s] : game::AnimalSpawner::spawners().entries)
        if (s) killedBefore += s->killedCount();
    perf::AllocCounter::Reset();
    perf::AllocCounter::Start();
    for (auto _ : state) frame();
    perf::AllocCounter::Stop();
    int killed = -killedBefore;
    for (const auto& [type, s] : game::AnimalSpawner::spawners().entries)
        if (s) killed += s->killedCount();
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(perf::AllocCounter::Count()) /
                                                            static_cast<double>(state.iterations()));
    state.counters["shots"] = shots;
    state.counters["kills"] = killed;
}
BENCHMARK(BM_World1Hunt)->Iterations(3600)->Unit(benchmark::kMicrosecond);

}  // namespace
