#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "perf/alloc_counter.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "engine/render/renderers.h"
#include "engine/render/window.h"
#include "engine/ui/ui.h"

namespace {

// Returns null when the window can't be made, with the benchmark already marked as skipped, so a
// caller has only to return before its timing loop.
std::unique_ptr<engine::Window> HeadlessWindow(benchmark::State& state) {
    // The driver must be chosen before SDL starts its video, hence before the constructor below.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::WindowOptions o;
    o.headless = true;
    try {
        return std::make_unique<engine::Window>(o);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
}

// A full frame at the game's 540 x 960 with `range(0)` lit boxes in a few
// materials (one instanced draw per material, plus the shadow pass).
void BM_FrameInstancedObjects(benchmark::State& state) {
    auto window = HeadlessWindow(state);
    if (!window) return;
    {
        engine::Runtime rt;
        rt.Module<engine::Renderer>().AttachWindow(window.get());
        engine::GameObject* camObj = rt.CreateObject("Camera");
        camObj->SetTag("MainCamera");
        camObj->AddComponent<engine::Camera>();
        camObj->transform().SetPosition({0.f, 18.f, -18.f});
        camObj->transform().LookAt(engine::Vector3(0.f));
        rt.CreateObject("Sun")->AddComponent<engine::Light>()->transform().SetEulerAngles({50.f, 30.f, 0.f});
        engine::Material mats[4];
        // Four distinct colours, from (0.2, 0.5, 0.8) for the first to (0.8, 0.5, 0.35) for the
        // last.
        for (int m = 0; m < 4; ++m) mats[m].SetColor({0.2f * m + 0.2f, 0.5f, 0.8f - 0.15f * m, 1.f});
        const int n = static_cast<int>(state.range(0));
        for (int i = 0; i < n; ++i) {
            engine::GameObject* g = rt.CreateObject("Box");
            // Rows of 20 boxes, 1.2 apart: 300 boxes make 15 rows, from x -12 to 10.8 and z -10 to
            // 6.8.
            g->transform().SetPosition({(i % 20) * 1.2f - 12.f, 0.5f, (i / 20) * 1.2f - 10.f});
            auto* r = g->AddComponent<engine::MeshRenderer>();
            r->mesh = engine::Mesh::Primitive(engine::PrimitiveType::Box);
            // The materials are dealt out in turn, 75 boxes each for 300. Sharing both mesh and
            // material is what lets boxes be drawn together; a material per box would defeat the
            // measurement.
            r->SetSharedMaterial(&mats[i % 4]);
        }
        rt.Frame(1.f / 60.f);
        for (auto _ : state) {
            rt.Frame(1.f / 60.f);
            glFinish();  // count the GPU (llvmpipe) work, not just the submission
        }
        // Read inside the block, because the renderer belongs to the runtime that ends with it.
        state.counters["drawCalls"] = rt.Module<engine::Renderer>().Stats().drawCalls;
        state.SetItemsProcessed(state.iterations() * n);
    }
}
BENCHMARK(BM_FrameInstancedObjects)->Arg(300)->Unit(benchmark::kMillisecond);

// Follows a target like the game's camera rig: a camera component that is
// no screen effect.
struct Follow : engine::Component {
    engine::Transform* target = nullptr;
    engine::Vector3 offset{0.f, 11.f, -8.f};
    // The benchmark moves the target before it calls Frame, so the camera takes up the new
    // position in that same frame. The offset is added along the world axes and doesn't turn with
    // the target; without a target the camera stays where it is.
    void LateTick() override {
        if (target) transform().SetPosition(target->Position() + offset);
    }
};

// A frame of the first world's shape at 540 x 960: a 24 x 40 m lit ground,
// trees and crates, a walking character, and the portrait camera 11 m above
// it with a follower on its object; with shadows (1) or without (0), for the
// shadow pass's share.
void BM_FramePortraitWorld(benchmark::State& state) {
    auto window = HeadlessWindow(state);
    if (!window) return;
    engine::RenderSettings::shadows = state.range(0) != 0;
    state.SetLabel(engine::RenderSettings::shadows ? "shadows" : "no shadows");
    {
        engine::Runtime rt;
        rt.Module<engine::Renderer>().AttachWindow(window.get());
        engine::Material ground, prop, character;
        ground.SetColor({0.55f, 0.76f, 0.42f, 1.f});
        prop.SetColor({0.6f, 0.48f, 0.33f, 1.f});
        character.SetColor({0.9f, 0.3f, 0.2f, 1.f});
        auto box = [&](engine::Vector3 pos, engine::Vector3 scale, engine::Material& m) {
            engine::GameObject* g = rt.CreateObject("Box");
            g->transform().SetPosition(pos);
            g->transform().SetLocalScale(scale);
            auto* r = g->AddComponent<engine::MeshRenderer>();
            r->mesh = engine::Mesh::Primitive(engine::PrimitiveType::Box);
            r->SetSharedMaterial(&m);
            return g;
        };
        box({0.f, -0.5f, 10.f}, {24.f, 1.f, 40.f}, ground);
        for (int i = 0; i < 40; ++i)
            box({(i % 8) * 3.f - 10.5f, 1.f, (i / 8) * 7.f - 5.f}, {1.f, 2.f + (i % 3), 1.f}, prop);
        engine::GameObject* player = box({0.f, 0.9f, 0.f}, {0.6f, 1.8f, 0.6f}, character);
        rt.CreateObject("Sun")->AddComponent<engine::Light>()->transform().SetEulerAngles({50.f, -30.f, 0.f});
        engine::GameObject* camObj = rt.CreateObject("Camera");
        camObj->SetTag("MainCamera");
        camObj->AddComponent<engine::Camera>()->fieldOfView = 50.f;
        camObj->transform().SetEulerAngles({52.f, 0.f, 0.f});
        camObj->AddComponent<Follow>()->target = &player->transform();
        float t = 0.f;
        // Past the first frames' one-off work (shadow map, uniform lookups).
        for (int i = 0; i < 10; ++i) rt.Frame(1.f / 60.f);
        perf::AllocCounter::Reset();
        perf::AllocCounter::Start();
        for (auto _ : state) {
            t += 1.f / 60.f;
            player->transform().SetPosition({4.f * std::sin(t), 0.9f, 8.f + 6.f * std::cos(0.7f * t)});
            rt.Frame(1.f / 60.f);
            glFinish();
        }
        perf::AllocCounter::Stop();
        state.counters["allocs_per_frame"] =
            static_cast<double>(perf::AllocCounter::Count()) / static_cast<double>(state.iterations());
        state.counters["drawCalls"] = rt.Module<engine::Renderer>().Stats().drawCalls;
    }
    engine::RenderSettings::shadows = true;
}
BENCHMARK(BM_FramePortraitWorld)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// A steady interface of `range(0)` panels (a faded group, a background, a
// column of five rows of icon, label and button), with one flying icon moved
// each frame; with the canvas drawn into a window (1) or headless (0).
void BM_CanvasFrame(benchmark::State& state) {
    std::unique_ptr<engine::Window> window;
    if (state.range(1)) {
        window = HeadlessWindow(state);
        if (!window) return;
    }
    {
        engine::Runtime rt;
        if (window) rt.Module<engine::Renderer>().AttachWindow(window.get());
        auto& ui = rt.Module<engine::UISystem>();
        ui.SetScreenSizeOverride(540, 960);
        engine::GameObject* canvas = rt.CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        auto element = [&](const char* name, engine::GameObject* parent, engine::Vector2 size) {
            engine::GameObject* g = rt.CreateObject(name, &parent->transform());
            g->AddComponent<engine::RectTransform>()->SetSizeDelta(size);
            return g;
        };
        for (int p = 0; p < state.range(0); ++p) {
            engine::GameObject* panel = element("Panel", canvas, {900.f, 700.f});
            panel->AddComponent<engine::CanvasGroup>()->alpha = 0.9f;
            panel->AddComponent<engine::Image>()->color = {0.f, 0.f, 0.f, 0.5f};
            auto* column = panel->AddComponent<engine::VerticalLayoutGroup>();
            column->spacing = 10.f;
            for (int r = 0; r < 5; ++r) {
                engine::GameObject* row = element("Row", panel, {860.f, 120.f});
                row->AddComponent<engine::HorizontalLayoutGroup>()->spacing = 20.f;
                element("Icon", row, {100.f, 100.f})->AddComponent<engine::Image>();
                auto* label = element("Label", row, {500.f, 100.f})->AddComponent<engine::Text>();
                label->text = "Burger x12";
                engine::GameObject* button = element("Buy", row, {200.f, 100.f});
                button->AddComponent<engine::Image>();
                button->AddComponent<engine::Button>();
            }
        }
        engine::GameObject* icon = element("Flying", canvas, {64.f, 64.f});
        icon->AddComponent<engine::Image>();
        float t = 0.f;
        rt.Frame(1.f / 60.f);
        perf::AllocCounter::Reset();
        perf::AllocCounter::Start();
        for (auto _ : state) {
            t += 1.f / 60.f;
            icon->transform().SetLocalPosition({200.f * std::sin(t), 300.f * std::cos(t), 0.f});
            rt.Frame(1.f / 60.f);
            if (window) glFinish();
        }
        perf::AllocCounter::Stop();
        state.counters["allocs_per_frame"] =
            static_cast<double>(perf::AllocCounter::Count()) / static_cast<double>(state.iterations());
        state.SetLabel(window ? "drawn" : "headless");
    }
}
BENCHMARK(BM_CanvasFrame)->Args({4, 0})->Args({40, 0})->Args({4, 1})->Unit(benchmark::kMicrosecond);

// CPU simulation of 1,000 live particles, no GL.
void BM_ParticleSimulation(benchmark::State& state) {
    engine::Runtime rt;
    auto* ps = rt.CreateObject("Fx")->AddComponent<engine::ParticleSystem>();
    // With no emission over time, the particles come from the single Emit below.
    ps->rateOverTime = 0.f;
    // Set before Emit, so that the limit already allows the full 1,000.
    ps->maxParticles = 1000;
    // Long enough that none expires: at 1/60 s a step, a life lasts 60 million steps. The load
    // therefore stays the same from the first iteration to the last, and the count read after the
    // loop holds for all of them.
    ps->startLifetime = 1e6f;
    ps->gravityModifier = 0.3f;
    ps->sizeOverLifetimeEnabled = true;
    ps->sizeOverLifetime = engine::MinMaxCurve::Over(engine::AnimationCurve::Linear(0.f, 1.f, 1.f, 0.f));
    ps->Emit(1000);
    for (auto _ : state) ps->Simulate(1.f / 60.f);
    state.SetItemsProcessed(state.iterations() * ps->ParticleCount());
}
BENCHMARK(BM_ParticleSimulation);

}  // namespace
