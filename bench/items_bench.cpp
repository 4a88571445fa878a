#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "bench/alloc_counter.h"
#include "engine/core/runtime.h"
#include "engine/math/curve.h"
#include "game/items/item_transfer.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

// Models that fly back and forth between two moving points for ever.
struct Shuttle {
    engine::Transform* a = nullptr;
    engine::Transform* b = nullptr;
    static void Launch(Shuttle* s, game::ItemTransfer* m, bool toA) {
        engine::Transform* t = toA ? s->a : s->b;
        if (toA)
            m->Goto([t] { return t->Position(); }, [s](game::ItemTransfer* x) { Launch(s, x, false); },
                    engine::kForward, 1.f);
        else
            m->Goto([t] { return t->Position(); }, [s](game::ItemTransfer* x) { Launch(s, x, true); },
                    engine::kForward, 1.f);
    }
};

struct Mover : engine::Component {
    float phase = 0.f;
    void Tick() override {
        phase += kFrame;
        transform().SetPosition({std::sin(phase) * 3.f, 1.f, std::cos(phase) * 3.f});
    }
};

// 500 items in flight at once, pool warm: the share of a 16.7 ms frame they
// take, and the heap allocations per frame (goal: none).
void BM_ItemsInFlight(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Runtime rt;
    engine::GameObject* drop = rt.CreateObjectIn(rt.TemplateScene(), "Drop");
    engine::GameObject* graphic = rt.CreateObjectIn(rt.TemplateScene(), "Graphic");
    graphic->transform().SetParent(&drop->transform(), false);
    auto* templ = drop->AddComponent<game::ItemTransfer>();
    templ->graphic = engine::Ref<engine::Transform>(&graphic->transform());
    templ->DropCurve = engine::AnimationCurve::EaseInOut(0.f, 0.f, 0.4f, 1.f);
    templ->SizeCurve = engine::AnimationCurve::Linear(0.f, 0.6f, 0.4f, 1.f);
    templ->PreLoad(count);

    Shuttle shuttle;
    shuttle.a = &rt.CreateObject("A")->transform();
    shuttle.b = &rt.CreateObject("B")->transform();
    shuttle.a->gameObject()->AddComponent<Mover>();
    shuttle.b->SetPosition({0.f, 0.f, 6.f});
    std::vector<game::ItemTransfer*> models;
    for (int i = 0; i < count; ++i) {
        game::ItemTransfer* m =
            templ->Create({float(i % 20) * 0.1f, 0.f, float(i / 20) * 0.1f}, engine::kForward);
        Shuttle::Launch(&shuttle, m, i % 2 == 0);
        models.push_back(m);
    }
    for (int i = 0; i < 60; ++i) rt.Frame(kFrame);  // every model has landed and left again

    bench::AllocCounter::Reset();
    bench::AllocCounter::Start();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) rt.Frame(kFrame);
    std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    bench::AllocCounter::Stop();
    uint64_t allocs = bench::AllocCounter::Count();
    double frames = double(state.iterations());
    state.counters["allocs_per_frame"] = double(allocs) / frames;
    // Of the 16.7 ms a frame may take at 60 frames per second.
    state.counters["frame_share_pct"] = spent.count() / frames / (1.0 / 60.0) * 100.0;
    int flying = 0;
    for (auto* m : models) flying += m->IsFlying() ? 1 : 0;
    state.counters["in_flight"] = flying;
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ItemsInFlight)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
