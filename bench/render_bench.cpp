#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "engine/render/renderers.h"
#include "engine/render/window.h"

namespace {

std::unique_ptr<engine::Window> HeadlessWindow(benchmark::State& state) {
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
        for (int m = 0; m < 4; ++m) mats[m].SetColor({0.2f * m + 0.2f, 0.5f, 0.8f - 0.15f * m, 1.f});
        const int n = static_cast<int>(state.range(0));
        for (int i = 0; i < n; ++i) {
            engine::GameObject* g = rt.CreateObject("Box");
            g->transform().SetPosition({(i % 20) * 1.2f - 12.f, 0.5f, (i / 20) * 1.2f - 10.f});
            auto* r = g->AddComponent<engine::MeshRenderer>();
            r->mesh = engine::Mesh::Primitive(engine::PrimitiveType::Box);
            r->SetSharedMaterial(&mats[i % 4]);
        }
        rt.Frame(1.f / 60.f);
        for (auto _ : state) {
            rt.Frame(1.f / 60.f);
            glFinish();  // count the GPU (llvmpipe) work, not just the submission
        }
        state.counters["drawCalls"] = rt.Module<engine::Renderer>().Stats().drawCalls;
        state.SetItemsProcessed(state.iterations() * n);
    }
}
BENCHMARK(BM_FrameInstancedObjects)->Arg(300)->Unit(benchmark::kMillisecond);

// CPU simulation of 1,000 live particles, no GL.
void BM_ParticleSimulation(benchmark::State& state) {
    engine::Runtime rt;
    auto* ps = rt.CreateObject("Fx")->AddComponent<engine::ParticleSystem>();
    ps->rateOverTime = 0.f;
    ps->maxParticles = 1000;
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
