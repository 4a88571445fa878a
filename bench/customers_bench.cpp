#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/content/resources.h"
#include "engine/content/scene_loader.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/nav/nav_system.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_system.h"
#include "game/customers/behaviour_manager.h"
#include "game/customers/customer_data.h"
#include "game/customers/customer_spawner.h"
#include "game/customers/reception.h"
#include "game/items/item_hoarder.h"
#include "game/items/item_transfer.h"
#include "bench/scratch_dir.h"
#include "tests/support/world1_start.h"
#include "game/register.h"
#include "game/stations/sit_point.h"
#include "game/stations/table.h"
#include "game/workers/ai_task_manager.h"
#include "perf/alloc_counter.h"

namespace {

constexpr float kFrameTime = 1.f / 60.f;
constexpr int kWarmUpFrames = 1200;

using bench::ScratchDir;

// World_1 from the real content with the grill and its counter bought, and
// `customers` customers let in at once: both desks served, the counter kept
// full and the plates cleared by hand, so that the crowd walks, queues and
// eats without a player. With `workers`, that many are hired (runners,
// waiters and bussers in turn) and do the carrying and the clearing; the
// hand then only keeps the providers stocked. Rendering is left out.
struct BusyWorld1 {
    ScratchDir dir;
    // Past the guided start too, which would hold the customers back.
    carryall_support::World1Start start{dir.path, [](engine::PreferenceStore& store) {
                                            store.SetInt("World_1A01Money", 0);
                                            store.SetInt("World_1TutorialKey", 1);
                                        }};
    engine::Runtime* runtime = start.runtime.get();
    std::vector<game::Table*> tables;

    std::vector<game::ItemHoarder*> providers;
    int hired = 0;

    explicit BusyWorld1(int customers, int workers = 0) {
        for (int i = 0; i < 120; ++i) runtime->Frame(kFrameTime);  // the boot scene hands over
        if (auto* data = engine::Resources::Load<game::CustomerData>("customers/Data"))
            data->maxCustomerCountData = {customers};
        auto* spawner = runtime->FindObjectOfType<game::CustomerSpawner>();
        if (!spawner) return;
        spawner->spawnDelayRange = {0.2f, 0.4f};
        for (game::Reception* desk : runtime->FindObjectsOfType<game::Reception>()) {
            desk->OnPlayerEnter(true);
            if (desk->ClassInfo().name == "Reception_CheckIn") desk->SetTutorialMode(false);
        }
        runtime->FindObjectsOfType(tables);
        Hire(workers);
        for (game::ItemHoarder* h : runtime->FindObjectsOfType<game::ItemHoarder>())
            if (h->type == game::HoarderType::Provider) providers.push_back(h);
        for (int i = 0; i < customers; ++i) spawner->SpawnCustomer();
    }

    void Hire(int workers) {
        struct Kind {
            const char* path;
            engine::Vector3 at;
        };
        const Kind kinds[] = {{"templates/workers/Runner", {-10.5f, 0.f, -2.f}},
                              {"templates/workers/Waiter", {2.f, 0.f, 10.2f}},
                              {"templates/workers/Busser", {0.5f, 0.f, 12.f}}};
        for (int i = 0; i < workers; ++i) {
            const Kind& k = kinds[i % 3];
            auto* templ = engine::Resources::Template<game::AITaskManager>(k.path);
            if (!templ) return;
            // A small grid around the kind's spot, so that a big staff does not start on one point.
            const int slot = i / 3;
            templ->Create(k.at + engine::Vector3(0.6f * static_cast<float>(slot % 6), 0.f,
                                                 -0.6f * static_cast<float>(slot / 6 % 6)));
            ++hired;
        }
    }

    int Active() { return static_cast<int>(runtime->FindObjectsOfType<game::BehaviourManager>().size()); }
    static void Fill(game::ItemHoarder* h) {
        game::ItemTransfer* drop = h ? game::ItemTransfer::DropOf(h->Type()) : nullptr;
        while (drop && h->HasSpace()) {
            game::ItemTransfer* m = drop->Create(h->GetPos(), h->forward());
            if (!m || !h->AddItem(m, false, 1.f)) break;
        }
    }
    // The kitchen's and the busser's work, done by hand between frames.
    void Tend() {
        if (hired > 0) {
            for (game::ItemHoarder* h : providers) Fill(h);
            return;
        }
        for (game::Table* t : tables) {
            game::ItemHoarder* food = t->tableFood.get();
            game::ItemTransfer* drop = food ? game::ItemTransfer::DropOf(food->Type()) : nullptr;
            while (drop && food->HasSpace()) {
                game::ItemTransfer* m = drop->Create(food->GetPos(), food->forward());
                if (!m || !food->AddItem(m, false, 1.f)) break;
            }
            for (game::SitPoint* s : t->Seats())
                if (!s->CurrentCustomer())
                    while (s->TrashCount() > 0)
                        if (game::ItemTransfer* trash = s->dishHoarder->GetItem()) trash->DeactivateObject();
        }
    }
    void Frame() {
        Tend();
        runtime->Frame(kFrameTime, false);
    }
};

// A steady frame of World_1's simulation with a crowd of customers (and
// hired workers), as a share of a 60 fps frame (frame_share), in
// microseconds and in heap allocations (allocs_per_frame, goal 0); compare
// the sizes for how the cost grows with the crowd (goal: at most in
// proportion). 50 customers and 10 workers are the normal world; 500 and 100
// its stress copy (goal: within 4.5 times the cost).
void BM_World1Customers(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    BusyWorld1 w(n, static_cast<int>(state.range(1)));
    if (!w.runtime->FindObjectOfType<game::CustomerSpawner>()) {
        state.SkipWithError("World_1 has no customer spawner");
        return;
    }
    for (int i = 0; i < kWarmUpFrames; ++i) w.Frame();
    const int servedBefore = game::Reception::ServedTotal.get();
    double seconds = 0.0;
    uint64_t allocs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // The frame alone: the hand's tending is not the game's.
        w.Tend();
        perf::AllocCounter::Reset();
        perf::AllocCounter::Start();
        w.runtime->Frame(kFrameTime, false);
        perf::AllocCounter::Stop();
        allocs += perf::AllocCounter::Count();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
    state.counters["customers"] = w.Active();
    state.counters["workers"] = w.hired;
    state.counters["frame_us"] = seconds / static_cast<double>(state.iterations()) * 1e6;
    state.counters["served"] = game::Reception::ServedTotal.get() - servedBefore;
    state.counters["frame_share"] = seconds / static_cast<double>(state.iterations()) / (1.0 / 60.0);
}
BENCHMARK(BM_World1Customers)
    ->Args({30, 0})
    ->Args({200, 0})
    ->Args({50, 10})
    ->Args({500, 100})
    ->Iterations(1800)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
