#include <benchmark/benchmark.h>

#include <chrono>

#include "perf/alloc_counter.h"
#include "engine/core/runtime.h"
#include "engine/math/curve.h"
#include "game/economy/auto_cash_generator.h"
#include "game/economy/cash_stack.h"
#include "game/economy/pickup_item_cash.h"
#include "game/items/item_type.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

// Generators that each throw a piece every frame onto their own stack, which
// keeps what its grid cannot show as a number: a steady stream of throws,
// landings and pieces going back to their pool. Reports the frame's share of
// the 16.7 ms a frame may take and the heap allocations per throw (goal: none;
// today the landing callback, which holds a handle to its generator, and the
// runtime's copy of a piece's child list when it is shown and hidden).
void BM_CashThrowsOntoStacks(benchmark::State& state) {
    const int generators = static_cast<int>(state.range(0));
    engine::Runtime rt;
    game::ItemType money;
    money.Name = "Money";
    engine::GameObject* t = rt.CreateObjectIn(rt.TemplateScene(), "Cash");
    engine::GameObject* graphic = rt.CreateObjectIn(rt.TemplateScene(), "Graphic");
    graphic->transform().SetParent(&t->transform(), false);
    auto* cash = t->AddComponent<game::PickupItem_Cash>();
    cash->graphic = engine::Ref<engine::Transform>(&graphic->transform());
    cash->ItemType = &money;
    cash->keepGraphicUp = true;
    cash->initialPoolSize = 64;
    for (int i = 0; i < generators; ++i) {
        engine::GameObject* g = rt.CreateObject("Generator");
        g->SetActive(false);
        g->transform().SetPosition({float(i % 10) * 3.f, 0.f, float(i / 10) * 3.f});
        engine::GameObject* s = rt.CreateObject("Stack", &g->transform());
        s->transform().SetLocalPosition({1.f, 0.f, 0.f});
        auto* stack = s->AddComponent<game::CashStack>();
        stack->cellsCount = {4, 4, 3};
        stack->hasCapacity = false;
        stack->cashTemplate = engine::Ref<game::PickupItem_Cash>(cash);
        auto* gen = g->AddComponent<game::AutoCashGenerator>();
        gen->cashTemplate = engine::Ref<game::PickupItem_Cash>(cash);
        gen->stack = engine::Ref<game::CashStack>(stack);
        gen->spawnRate.value = kFrame;
        gen->unlockOnStart = true;
        g->SetActive(true);
    }
    // Long enough for the grids to fill and the pools to hold every piece in flight.
    for (int i = 0; i < 240; ++i) rt.Frame(kFrame);

    perf::AllocCounter::Reset();
    perf::AllocCounter::Start();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) rt.Frame(kFrame);
    std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    perf::AllocCounter::Stop();
    const double frames = double(state.iterations());
    state.counters["allocs_per_throw"] = double(perf::AllocCounter::Count()) / (frames * generators);
    state.counters["frame_share_pct"] = spent.count() / frames / (1.0 / 60.0) * 100.0;
    state.SetItemsProcessed(state.iterations() * generators);
}
BENCHMARK(BM_CashThrowsOntoStacks)->Arg(50)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
