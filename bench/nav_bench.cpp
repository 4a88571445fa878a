// Navigation costs against the frame: one crowd step with 50 and 200 agents,
// the bake of a 40 x 60 world with 30 obstacles, and the rebuild of one
// unlocked area. A frame is 16.6 ms; a frame rebuilds a few tiles
// (NavBakeSettings::rebuildTilesPerFrame), which should stay well inside it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>

#include "engine/core/runtime.h"
#include "engine/nav/nav_system.h"

namespace {
using namespace engine;

constexpr double kFrameMs = 1000.0 / 60.0;

// A 40 x 60 shop floor with 30 tables and stations in a loose grid; `blocks`
// such floors side by side (two across) for the same density over more ground.
NavGeometry World(int obstacles = 30, int blocks = 1) {
    NavGeometry g;
    const int across = blocks > 1 ? 2 : 1, deep = (blocks + across - 1) / across;
    g.AddWalkableQuad({0, 0, 0}, {40.f * across, 0, 60.f * deep});
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> jitter(-1.f, 1.f);
    for (int b = 0; b < blocks; ++b) {
        const Vector3 origin{40.f * (b % across), 0.f, 60.f * (b / across)};
        for (int i = 0; i < obstacles; ++i) {
            const float x = 5.f + (i % 5) * 7.5f + jitter(rng);
            const float z = 5.f + (i / 5) * 9.5f + jitter(rng);
            g.AddObstacleBox(origin + Vector3{x, 0.5f, z}, {1.f + 0.5f * jitter(rng), 0.5f, 1.2f},
                             glm::angleAxis(jitter(rng), kUp));
        }
    }
    return g;
}

// One crowd step with `agents` agents walking to random points within
// `tripRange` metres over `blocks` shop floors.
void CrowdStep(benchmark::State& state, int agents, int blocks, float tripRange) {
    Runtime rt;
    NavSystem& nav = rt.Module<NavSystem>();
    if (!nav.Bake(World(30, blocks), {})) {
        state.SkipWithError("bake failed");
        return;
    }
    const int across = blocks > 1 ? 2 : 1, deep = (blocks + across - 1) / across;
    const Vector2 size{40.f * across, 60.f * deep};
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    auto somewhere = [&] {
        return Vector3{1.f + unit(rng) * (size.x - 2.f), 0.f, 1.f + unit(rng) * (size.y - 2.f)};
    };
    auto near = [&](const Vector3& p) {
        const Vector3 d{(unit(rng) * 2.f - 1.f) * tripRange, 0.f, (unit(rng) * 2.f - 1.f) * tripRange};
        return glm::clamp(p + d, Vector3(1.f, 0.f, 1.f), Vector3(size.x - 1.f, 0.f, size.y - 1.f));
    };
    std::vector<NavMeshAgent*> list;
    for (int i = 0; i < agents; ++i) {
        GameObject* go = rt.CreateObject("agent");
        go->transform().SetPosition(somewhere());
        list.push_back(go->AddComponent<NavMeshAgent>());
    }
    nav.PhysicsStep(0.02f);
    for (auto* a : list) a->SetDestination(near(a->transform().Position()));
    // Warm up so paths are found and agents are under way.
    for (int i = 0; i < 25; ++i) nav.PhysicsStep(0.02f);
    double ms = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        nav.PhysicsStep(0.02f);
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        for (auto* a : list)
            if (!a->PathPending() && a->RemainingDistance() <= 0.5f)
                a->SetDestination(near(a->transform().Position()));
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * agents);
    // Share of a 16.6 ms frame for one step (a frame runs 0 to 2 steps at 50 Hz).
    state.counters["frame_%"] = 100.0 * ms / static_cast<double>(state.iterations()) / kFrameMs;
}

// More agents on the same floor: denser, so more neighbours each.
void BM_CrowdStep(benchmark::State& state) {
    CrowdStep(state, static_cast<int>(state.range(0)), 1, 60.f);
}
BENCHMARK(BM_CrowdStep)->Arg(20)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

// The same density (50 agents a floor) over 1 and 10 floors, trips of up to
// 20 m: the cost should grow with the agents, no faster.
void BM_CrowdStepSameDensity(benchmark::State& state) {
    const int blocks = static_cast<int>(state.range(0));
    CrowdStep(state, 50 * blocks, blocks, 20.f);
}
BENCHMARK(BM_CrowdStepSameDensity)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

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
    // Frames the area takes when queued, and what each of them costs.
    const int perFrame = NavBakeSettings{}.rebuildTilesPerFrame;
    state.counters["frames"] = std::ceil(static_cast<double>(tiles) / perFrame);
    state.counters["ms_per_frame"] = perArea / std::max(tiles, 1) * std::min(perFrame, std::max(tiles, 1));
}
BENCHMARK(BM_RebuildUnlockedArea)->Unit(benchmark::kMillisecond);

}  // namespace
