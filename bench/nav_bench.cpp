// Navigation costs against the frame: one crowd step with 50 and 200 agents,
// the bake of a 40 x 60 world with 30 obstacles, and the rebuild of one
// unlocked area. A frame is 16.6 ms; the tile rebuild budget is 4 ms a frame
// (NavBakeSettings::rebuildBudgetMs), so one area should take few frames.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>

#include "engine/core/runtime.h"
#include "engine/nav/nav_system.h"

namespace {
using namespace engine;

constexpr double kFrameMs = 1000.0 / 60.0;

// A 40 x 60 shop floor with 30 tables and stations in a loose grid.
NavGeometry World(int obstacles = 30) {
    NavGeometry g;
    g.AddWalkableQuad({0, 0, 0}, {40, 0, 60});
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> jitter(-1.f, 1.f);
    for (int i = 0; i < obstacles; ++i) {
        const float x = 5.f + (i % 5) * 7.5f + jitter(rng);
        const float z = 5.f + (i / 5) * 9.5f + jitter(rng);
        g.AddObstacleBox({x, 0.5f, z}, {1.f + 0.5f * jitter(rng), 0.5f, 1.2f},
                         glm::angleAxis(jitter(rng), kUp));
    }
    return g;
}

void BM_CrowdStep(benchmark::State& state) {
    Runtime rt;
    NavSystem& nav = rt.Module<NavSystem>();
    if (!nav.Bake(World(), {})) {
        state.SkipWithError("bake failed");
        return;
    }
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> x(1.f, 39.f), z(1.f, 59.f);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* go = rt.CreateObject("agent");
        go->transform().SetPosition({x(rng), 0.f, z(rng)});
        agents.push_back(go->AddComponent<NavMeshAgent>());
    }
    nav.PhysicsStep(0.02f);
    for (auto* a : agents) a->SetDestination({x(rng), 0.f, z(rng)});
    // Warm up so paths are found and agents are under way.
    for (int i = 0; i < 25; ++i) nav.PhysicsStep(0.02f);
    double ms = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        nav.PhysicsStep(0.02f);
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        for (auto* a : agents)
            if (!a->PathPending() && a->RemainingDistance() <= 0.5f) a->SetDestination({x(rng), 0.f, z(rng)});
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // Share of a 16.6 ms frame for one step (a frame runs 0 to 2 steps at 50 Hz).
    state.counters["frame_%"] = 100.0 * ms / static_cast<double>(state.iterations()) / kFrameMs;
}
BENCHMARK(BM_CrowdStep)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_Bake40x60With30Obstacles(benchmark::State& state) {
    const NavGeometry world = World();
    for (auto _ : state) {
        auto mesh = NavMesh::Bake(world, {});
        benchmark::DoNotOptimize(mesh.get());
        if (!mesh) state.SkipWithError("bake failed");
    }
}
BENCHMARK(BM_Bake40x60With30Obstacles)->Unit(benchmark::kMillisecond);

// An area of about 10 x 10 opening up: its obstacle goes away.
void BM_RebuildUnlockedArea(benchmark::State& state) {
    auto mesh = NavMesh::Bake(World(30), {});
    if (!mesh) {
        state.SkipWithError("bake failed");
        return;
    }
    const NavGeometry opened = World(29);
    const Bounds area = Bounds::FromCentreSize({20, 0, 50}, {10, 2, 10});
    int tiles = 0;
    double ms = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        tiles = mesh->RebuildTiles(area, opened);
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    const double perArea = ms / static_cast<double>(state.iterations());
    state.counters["tiles"] = tiles;
    state.counters["ms_per_tile"] = perArea / std::max(tiles, 1);
    // Frames the area takes when queued with the 4 ms budget.
    state.counters["frames_at_budget"] = std::ceil(perArea / NavBakeSettings{}.rebuildBudgetMs);
}
BENCHMARK(BM_RebuildUnlockedArea)->Unit(benchmark::kMillisecond);

}  // namespace
