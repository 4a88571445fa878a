#include "game/presentation/effects/glow_manager.h"

#include <algorithm>

#include "engine/content/resources.h"
#include "engine/core/time.h"
#include "engine/render/renderer.h"

namespace game {

namespace {

std::unique_ptr<engine::Material> CopyOf(const char* path, const char* shader) {
    const engine::Material* m = engine::Resources::Load<engine::Material>(path);
    return m ? std::make_unique<engine::Material>(*m) : std::make_unique<engine::Material>(shader);
}

// The first layer of the mask (0 for an empty one).
int LayerOf(int mask) {
    for (int i = 0; i < 32; ++i)
        if (mask & (1 << i)) return i;
    return 0;
}

}  // namespace

void GlowManager::Created() {
    state_.colMat = CopyOf(kColorMaterial, "Glow");
    state_.fresnelMat = CopyOf(kFresnelMaterial, "Fresnel");
}

engine::Material* GlowManager::MaterialFor(GlowType type) const {
    switch (type) {
        case GlowType::Color:
            return colMat();
        case GlowType::Fresnel:
            return fresnelMat();
    }
    return nullptr;
}

void GlowManager::Glow(const std::vector<engine::MeshFilter*>& filters, GlowType type) {
    engine::Material* m = MaterialFor(type);
    if (!m) return;
    std::vector<engine::Ref<engine::MeshFilter>> refs(filters.begin(), filters.end());
    StartRoutine(Flash(std::move(refs), m));
}

void GlowManager::Glow(const std::vector<engine::SkinnedMeshRenderer*>& renderers, GlowType type,
                       float timeMultiplier) {
    engine::Material* m = MaterialFor(type);
    if (!m) return;
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> refs(renderers.begin(), renderers.end());
    StartRoutine(FlashSkinned(std::move(refs), m, timeMultiplier));
}

// Flashes of one type share their material: the last writer sets the alpha.
engine::Routine GlowManager::Flash(std::vector<engine::Ref<engine::MeshFilter>> filters, engine::Material* material) {
    const float duration = glowCurve.LastKeyTime();
    const engine::Colour c = material->GetColor("_Color");
    float t = 0.f;
    while (t < duration) {
        t = std::min(t + engine::Time::DeltaTime(), duration);
        material->SetColor("_Color", {c.r, c.g, c.b, glowCurve.Evaluate(t)});
        for (const auto& f : filters)
            if (f && f->sharedMesh)
                engine::Graphics::DrawMesh(f->sharedMesh, f->transform().LocalToWorldMatrix(), material, LayerOf(glowMask));
        co_await engine::NextFrame{};
    }
}

engine::Routine GlowManager::FlashSkinned(std::vector<engine::Ref<engine::SkinnedMeshRenderer>> renderers,
                                          engine::Material* material, float timeMultiplier) {
    const float duration = glowCurve.LastKeyTime();
    const engine::Colour c = material->GetColor("_Color");
    float t = 0.f;
    while (t < duration) {
        t = std::min(t + engine::Time::DeltaTime() * timeMultiplier, duration);
        material->SetColor("_Color", {c.r, c.g, c.b, glowCurve.Evaluate(t)});
        for (const auto& r : renderers)
            if (r && r->SharedMesh())
                engine::Graphics::DrawMesh(r->SharedMesh(), r->transform().LocalToWorldMatrix(), material, LayerOf(glowMask));
        co_await engine::NextFrame{};
    }
}

}  // namespace game
