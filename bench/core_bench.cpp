#include <benchmark/benchmark.h>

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
