#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "perf/alloc_counter.h"
#include "engine/core/runtime.h"
#include "engine/math/curve.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/renderers.h"
#include "engine/render/window.h"
#include "game/items/item_transfer.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

// Models that fly back and forth between two points, one of them moving, for ever.
struct Shuttle {
    // Both ends must be set before the first Launch, which reads them at once.
    engine::Transform* a = nullptr;
    engine::Transform* b = nullptr;
    // Sends m to one end, with a landing callback that calls Launch again with the flag turned
    // round, so a model sent to a goes to b next, then to a. The destination is passed as a
    // function rather than a point, so each call of it reads where the end is at that moment.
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
        // The fixed step makes the path depend on the number of frames and not on how fast the
        // machine runs them. One turn of the circle of radius 3 takes 2 pi seconds of phase, about
        // 377 frames.
        phase += kFrame;
        transform().SetPosition({std::sin(phase) * 3.f, 1.f, std::cos(phase) * 3.f});
    }
};

// `count` models in flight from a warm pool; with a material, each shows a sphere.
std::vector<game::ItemTransfer*> LaunchFlights(engine::Runtime& rt, Shuttle& shuttle, int count,
                                               engine::Material* look) {
    engine::GameObject* drop = rt.CreateObjectIn(rt.TemplateScene(), "Drop");
    engine::GameObject* graphic = rt.CreateObjectIn(rt.TemplateScene(), "Graphic");
    graphic->transform().SetParent(&drop->transform(), false);
    // Without a material no renderer is added, so the headless flights carry no mesh at all.
    if (look) {
        graphic->transform().SetLocalScale({0.42f, 0.12f, 0.32f});
        auto* r = graphic->AddComponent<engine::MeshRenderer>();
        r->mesh = engine::Mesh::Primitive(engine::PrimitiveType::Sphere);
        r->SetSharedMaterial(look);
    }
    auto* templ = drop->AddComponent<game::ItemTransfer>();
    templ->graphic = engine::Ref<engine::Transform>(&graphic->transform());
    // Both curves span 0 to 0.4: this one eases from 0 to 1, the next grows from 0.6 to 1.
    templ->DropCurve = engine::AnimationCurve::EaseInOut(0.f, 0.f, 0.4f, 1.f);
    templ->SizeCurve = engine::AnimationCurve::Linear(0.f, 0.6f, 0.4f, 1.f);
    templ->PreLoad(count);

    shuttle.a = &rt.CreateObject("A")->transform();
    shuttle.b = &rt.CreateObject("B")->transform();
    shuttle.a->gameObject()->AddComponent<Mover>();
    shuttle.b->SetPosition({0.f, 0.f, 6.f});
    std::vector<game::ItemTransfer*> models;
    for (int i = 0; i < count; ++i) {
        // Starting points form rows of 20, 0.1 apart: model 45 starts at x 0.5, z 0.2. Even models
        // go to a first and odd ones to b, so the two directions are evenly loaded.
        game::ItemTransfer* m =
            templ->Create({float(i % 20) * 0.1f, 0.f, float(i / 20) * 0.1f}, engine::kForward);
        Shuttle::Launch(&shuttle, m, i % 2 == 0);
        models.push_back(m);
    }
    for (int i = 0; i < 60; ++i) rt.Frame(kFrame);  // every model has landed and left again
    return models;
}

// Frames of the running world, reported as a share of the 16.7 ms a frame may
// take at 60 frames per second, with heap allocations per frame (goal: none).
template <class F>
void MeasureFrames(benchmark::State& state, const std::vector<game::ItemTransfer*>& models, F&& frame) {
    perf::AllocCounter::Reset();
    perf::AllocCounter::Start();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) frame();
    std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    perf::AllocCounter::Stop();
    double frames = double(state.iterations());
    state.counters["allocs_per_frame"] = double(perf::AllocCounter::Count()) / frames;
    state.counters["frame_share_pct"] = spent.count() / frames / (1.0 / 60.0) * 100.0;
    int flying = 0;
    for (auto* m : models) flying += m->IsFlying() ? 1 : 0;
    state.counters["in_flight"] = flying;
    state.SetItemsProcessed(state.iterations() * int64_t(models.size()));
}

// The flights alone, headless.
void BM_ItemsInFlight(benchmark::State& state) {
    engine::Runtime rt;
    Shuttle shuttle;
    auto models = LaunchFlights(rt, shuttle, static_cast<int>(state.range(0)), nullptr);
    MeasureFrames(state, models, [&] { rt.Frame(kFrame); });
}
BENCHMARK(BM_ItemsInFlight)->Arg(500)->Unit(benchmark::kMicrosecond);

// The same with every model drawn at 540 x 960 in an offscreen window.
void BM_ItemsInFlightDrawn(benchmark::State& state) {
    // Has to be set before the window is made, since SDL reads the driver name when its video
    // starts. The final 1 replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::WindowOptions o;
    o.headless = true;
    // Declared before the runtime, so it is destroyed after the runtime that was given its raw
    // pointer.
    std::unique_ptr<engine::Window> window;
    try {
        window = std::make_unique<engine::Window>(o);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    engine::Runtime rt;
    rt.Module<engine::Renderer>().AttachWindow(window.get());
    engine::GameObject* cam = rt.CreateObject("Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    cam->transform().SetPosition({0.f, 11.f, -8.f});
    cam->transform().LookAt(engine::Vector3(0.f, 0.f, 3.f));
    rt.CreateObject("Sun")->AddComponent<engine::Light>()->transform().SetEulerAngles({50.f, 30.f, 0.f});
    engine::Material meat;
    meat.SetColor({0.56f, 0.12f, 0.12f, 1.f});
    Shuttle shuttle;
    auto models = LaunchFlights(rt, shuttle, static_cast<int>(state.range(0)), &meat);
    MeasureFrames(state, models, [&] {
        rt.Frame(kFrame);
        glFinish();  // count the GPU (llvmpipe) work, not just the submission
    });
}
BENCHMARK(BM_ItemsInFlightDrawn)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
