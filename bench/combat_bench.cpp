#include <benchmark/benchmark.h>

#include "bench/scratch_dir.h"
#include "engine/content/resources.h"
#include "engine/core/runtime.h"
#include "engine/math/vector_ops.h"
#include "game/combat/animal.h"
#include "game/combat/animal_spawner.h"
#include "game/combat/fight_manager.h"
#include "game/items/container.h"
#include "game/items/inventory.h"
#include "game/items/item_transfer.h"
#include "game/items/item_type.h"
#include "game/core/scriptable_values.h"
#include "game/player/character_mode_swap.h"
#include "game/player/character_motor.h"
#include "perf/alloc_counter.h"
#include "tests/support/world1_start.h"

#include <limits>

namespace {

constexpr float kFrameTime = 1.f / 60.f;

// Walks the motor after the meadow's nearest living deer until it is in bow range.
void Chase(game::CharacterMotor& motor, const game::AnimalSpawner& deer) {
    const engine::Vector3 at = motor.transform().Position();
    game::Animal* prey = nullptr;
    float best = std::numeric_limits<float>::max();
    if (at.z <= -16.5f)
        for (const auto& a : deer.currentAnimals()) {
            if (!a || !a->IsLiving()) continue;
            const float d = engine::math::Distance(a->transform().Position(), at);
            if (d < best) {
                best = d;
                prey = a.get();
            }
        }
    engine::Vector3 to = prey ? prey->transform().Position() - at : engine::Vector3(0.f, 0.f, -1.f);
    to.y = 0.f;
    if (!prey || engine::math::Magnitude(to) > 3.5f) motor.ForceMove(engine::math::Normalize(to), 1.f);
}

// The player in World_1's deer meadow in fight mode, walking after the
// nearest deer and shooting it once in range, with a bag emptied whenever it fills: the cost of a
// hunting frame and its heap allocations (allocs_per_frame, goal 0) once the
// arrows' and drops' pools are warm.
void BM_World1Hunt(benchmark::State& state) {
    bench::ScratchDir dir;
    carryall_support::World1Start start{dir.path, [](engine::PreferenceStore& s) {
                                            s.SetInt("World_1A01Money", 0);
                                            s.SetInt("World_1A04Money", 0);
                                            s.SetInt("World_1A09Money", 0);
                                            s.SetInt("World_1A09Wood", 0);
                                            s.SetInt("World_1TutorialKey", 1);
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
    if (!swap->FightMode()) {
        state.SkipWithError("the border did not switch fight mode on");
        return;
    }
    auto* bag = motor->GetComponent<game::Container>();
    game::AnimalSpawner* deer = nullptr;
    for (game::AnimalSpawner* s : rt->FindObjectsOfType<game::AnimalSpawner>())
        if (s->gameObject()->Name() == "Deer Meadow") deer = s;
    if (!deer) {
        state.SkipWithError("World_1 has no deer meadow");
        return;
    }
    auto hunt = [&] {
        // A full bag ends the hunt: it is emptied as the dock would be.
        while (bag && !bag->HasStoreSpace()) {
            game::ItemType* type = nullptr;
            for (const auto& [t, count] : bag->GetInventory()->ContainerItems())
                if (count > 0 && t && t->TakeSpace) type = t;
            game::ItemTransfer* item = type ? bag->GetItem(type) : nullptr;
            if (!item) break;
            item->DeactivateObject();
        }
        Chase(*motor, *deer);
        frame();
    };
    for (int i = 0; i < 1200; ++i) hunt();

    int shots = 0;
    auto* fight = motor->GetComponent<game::FightManager>();
    fight->AttackStartEvent().Subscribe([&shots] { ++shots; });
    int killedBefore = 0;
    for (const auto& [type, s] : game::AnimalSpawner::spawners().entries)
        if (s) killedBefore += s->killedCount();
    perf::AllocCounter::Reset();
    perf::AllocCounter::Start();
    for (auto _ : state) hunt();
    perf::AllocCounter::Stop();
    motor->OnTouch(false);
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
