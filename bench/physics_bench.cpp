#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "perf/alloc_counter.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_world.h"

namespace {
using namespace engine;

// Goes round a circle, through the zones of the grid.
struct Patrol : Component {
    Vector3 centre{0.f};
    float radius = 6.f, phase = 0.f, speed = 1.f;
    Rigidbody* rb = nullptr;
    void PhysicsTick() override {
        phase += speed * Time::DeltaTime();
        Vector3 p = centre + Vector3(std::cos(phase), 0.f, std::sin(phase)) * radius;
        if (rb) {
            rb->MovePosition(p);
        } else {
            transform().SetPosition(p);
        }
    }
};

// What a zone does with a container: a little bookkeeping per callback.
struct Watcher : Component {
    int inside = 0, stays = 0;
    void TriggerEntered(Collider&) override { ++inside; }
    void TriggerStayed(Collider&) override { ++stays; }
    void TriggerExited(Collider&) override { --inside; }
};

// Ground, a grid of trigger zones 4 m apart and moving colliders on
// circles through them (kinematic bodies, or plain colliders moved by their
// transforms): 200 of them on a 48 x 48 floor with 12 x 12 zones, or
// `movers` of them on a floor of side `side`.
void BuildScene(Runtime& rt, bool bodies, int movers = 200, float side = 48.f) {
    const int zones = static_cast<int>(side / 4.f);
    GameObject* ground = rt.CreateObject("ground");
    ground->transform().SetPosition({side * 0.5f, -0.5f, side * 0.5f});
    ground->AddComponent<BoxCollider>(Vector3(side + 12.f, 1.f, side + 12.f));
    for (int x = 0; x < zones; ++x)
        for (int z = 0; z < zones; ++z) {
            GameObject* zone = rt.CreateObject("zone");
            zone->SetLayer(4);
            zone->transform().SetPosition({x * 4.f, 1.f, z * 4.f});
            zone->AddComponent<BoxCollider>(Vector3(2.f))->isTrigger = true;
            zone->AddComponent<Watcher>();
        }
    for (int i = 0; i < movers; ++i) {
        GameObject* g = rt.CreateObject("mover");
        g->SetLayer(8);
        Vector3 centre{Random::Range(6.f, side - 6.f), 1.f, Random::Range(6.f, side - 6.f)};
        g->transform().SetPosition(centre);
        g->AddComponent<CapsuleCollider>(0.4f, 1.8f);
        auto* p = g->AddComponent<Patrol>();
        p->centre = centre;
        p->phase = Random::Range(0.f, 6.28f);
        p->speed = Random::Range(0.5f, 1.5f);
        if (bodies) {
            p->rb = g->AddComponent<Rigidbody>();
            p->rb->isKinematic = true;
        }
    }
}

// One frame of exactly one physics step: the movers' hooks, the sync, the
// Bullet step and the trigger callbacks; and its heap allocations. Args:
// kinematic bodies or moved colliders; the number of movers; and whether
// the floor grows with them (the same density as 200 on 48 x 48) or stays
// 48 x 48 (the same area, where pairs of movers grow with the square).
void BM_PhysicsStepMovingThroughZones(benchmark::State& state) {
    RuntimeOptions o;
    o.seed = 7;
    Runtime rt(o);
    const bool bodies = state.range(0) != 0;
    const int movers = static_cast<int>(state.range(1));
    const bool sameDensity = state.range(2) != 0;
    const float side = sameDensity ? 48.f * std::sqrt(static_cast<float>(movers) / 200.f) : 48.f;
    BuildScene(rt, bodies, movers, side);
    for (int i = 0; i < 100; ++i) rt.Frame(0.02f);
    perf::AllocCounter::Reset();
    perf::AllocCounter::Start();
    for (auto _ : state) rt.Frame(0.02f);
    perf::AllocCounter::Stop();
    state.SetLabel(std::string(bodies ? "kinematic bodies" : "moved colliders") + (movers == 200 ? ""
                                                                                   : sameDensity
                                                                                       ? ", same density"
                                                                                       : ", same area"));
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(perf::AllocCounter::Count()) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PhysicsStepMovingThroughZones)
    ->Args({1, 200, 1})
    ->Args({0, 200, 1})
    ->Args({1, 2000, 1})
    ->Args({0, 2000, 1})
    ->Args({1, 2000, 0})
    ->Args({0, 2000, 0})
    ->Unit(benchmark::kMicrosecond);

// 1,000 ground probes (downward rays against the ground layer, triggers
// ignored) in the same scene; with each ray syncing moved transforms first
// (the default), or with one sync for the whole batch.
void BM_PhysicsThousandRays(benchmark::State& state) {
    RuntimeOptions o;
    o.seed = 7;
    Runtime rt(o);
    BuildScene(rt, true);
    for (int i = 0; i < 10; ++i) rt.Frame(0.02f);
    const bool batch = state.range(0) != 0;
    Physics::SetAutoSyncTransforms(!batch);
    state.SetLabel(batch ? "one sync per batch" : "sync per ray");
    std::vector<Vector3> origins;
    for (int i = 0; i < 1000; ++i)
        origins.push_back({Random::Range(0.f, 48.f), 3.f, Random::Range(0.f, 48.f)});
    int hits = 0;
    for (auto _ : state) {
        if (batch) Physics::SyncTransforms();
        for (const Vector3& p : origins)
            hits += Physics::Raycast(p, kDown, 5.f, LayerBit(0), QueryTriggers::Ignore).has_value();
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_PhysicsThousandRays)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// 1,000 sphere overlaps of radius 2 against every layer, each returning a
// new list or filling one kept by the caller.
void BM_PhysicsThousandOverlapSpheres(benchmark::State& state) {
    RuntimeOptions o;
    o.seed = 7;
    Runtime rt(o);
    BuildScene(rt, true);
    for (int i = 0; i < 10; ++i) rt.Frame(0.02f);
    std::vector<Vector3> centres;
    for (int i = 0; i < 1000; ++i)
        centres.push_back({Random::Range(0.f, 48.f), 1.f, Random::Range(0.f, 48.f)});
    const bool intoList = state.range(0) != 0;
    state.SetLabel(intoList ? "into the caller's list" : "returned lists");
    std::vector<Collider*> results;
    size_t found = 0;
    for (auto _ : state)
        for (const Vector3& c : centres)
            found +=
                intoList ? Physics::OverlapSphere(c, 2.f, results) : Physics::OverlapSphere(c, 2.f).size();
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_PhysicsThousandOverlapSpheres)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
