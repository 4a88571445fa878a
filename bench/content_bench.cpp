// Loading scenes from JSON: the cost must grow linearly with the object count
// (10 times the objects within 11 times the time).
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <memory>

#include "engine/content/registry.h"
#include "engine/content/scene_loader.h"
#include "engine/core/runtime.h"

namespace {

struct Crate : engine::Component {
    float weight = 1.f;
    engine::Ref<engine::Transform> next;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("weight", weight);
        v.Field("next", next);
    }
};

// `count` objects in the shape of a world: a transform, a component pointing
// at the next object, and every tenth object with two children.
std::string SceneText(int count) {
    std::string text = R"({"objects": [)";
    for (int i = 0; i < count; ++i) {
        if (i) text += ", ";
        text += fmt::format(R"({{"id": "o{}", "name": "Crate {}", "transform": {{"position": [{}, 0, {}]}}, )"
                            R"("components": [{{"class": "BenchCrate", "weight": {}.5, "next": "#o{}"}}])",
                            i, i, i % 100, i / 100, i % 7, (i + 1) % count);
        if (i % 10 == 0) text += R"(, "children": [{"name": "Lid"}, {"name": "Label", "tag": "Label"}])";
        text += "}";
    }
    return text + "]}";
}

void BM_ParseSceneText(benchmark::State& state) {
    const std::string text = SceneText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        engine::content::ParsedFile parsed = engine::content::ParseJson(text, "scenes/Bench.json");
        benchmark::DoNotOptimize(parsed.json);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseSceneText)->Arg(1000)->Arg(10000)->Arg(80000)->Unit(benchmark::kMillisecond);

// Parse, build, resolve references and run the load hooks. Tearing the scene
// down again is not timed: it is the cost of the next load's predecessor.
void BM_LoadScene(benchmark::State& state) {
    engine::TypeRegistry::RegisterComponent<Crate>("BenchCrate");
    const std::string text = SceneText(static_cast<int>(state.range(0)));
    auto rt = std::make_unique<engine::Runtime>();
    for (auto _ : state) {
        engine::Scene& scene = engine::content::LoadSceneFromText(*rt, "Bench", text);
        benchmark::DoNotOptimize(&scene);
        state.PauseTiming();
        rt = std::make_unique<engine::Runtime>();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadScene)->Arg(1000)->Arg(3000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);

}  // namespace
