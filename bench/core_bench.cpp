#include <benchmark/benchmark.h>

#include "engine/core/event.h"
#include "engine/core/runtime.h"

namespace {
struct Spinner : engine::Component {
    void Tick() override { transform().Rotate({0.f, 1.f, 0.f}); }
};

// One frame with many ticking components: the cost of the hook lists.
void BM_FrameWithTickingComponents(benchmark::State& state) {
    engine::Runtime rt;
    for (int i = 0; i < state.range(0); ++i) rt.CreateObject("spinner")->AddComponent<Spinner>();
    rt.Frame(1.f / 60.f);
    for (auto _ : state) rt.Frame(1.f / 60.f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithTickingComponents)->Arg(100)->Arg(1000)->Arg(10000);
}  // namespace

namespace {
struct Counter : engine::Component {
    int calls = 0;
    void OnValue(int) { ++calls; }
};

// One raise of an event with members of live components subscribed: a raise
// walks the list in place, so its cost is the calls alone.
void BM_EventRaise(benchmark::State& state) {
    engine::Runtime rt;
    engine::Event<int> event;
    for (int i = 0; i < state.range(0); ++i)
        event.Add(rt.CreateObject("listener")->AddComponent<Counter>(), &Counter::OnValue);
    for (auto _ : state) event.Invoke(1);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EventRaise)->Arg(1)->Arg(10)->Arg(100);
}  // namespace
