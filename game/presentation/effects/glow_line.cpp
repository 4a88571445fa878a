#include "game/presentation/effects/glow_line.h"

#include <algorithm>

#include "engine/content/resources.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/math/bounds.h"
#include "engine/render/camera.h"

namespace game {

namespace {
const engine::Vector2 kStartOffset{1.f, -1.f};
const engine::Vector2 kEndOffset{-1.f, 1.f};
}  // namespace

void GlowLine::Created() {
    State& s = state_.Get();
    s.renderers.clear();
    if (IncludeChildren) {
        std::vector<engine::MeshRenderer*> found;
        GetComponentsInChildren(found, true);
        for (engine::MeshRenderer* r : found) s.renderers.emplace_back(r);
    } else if (auto* own = GetComponent<engine::MeshRenderer>()) {
        s.renderers.emplace_back(own);
    }
    const engine::Material* source = engine::Resources::Load<engine::Material>(kMaterial);
    s.Glowmat = source ? std::make_unique<engine::Material>(*source) : std::make_unique<engine::Material>("GlowLine");
    ResetMaterial();
}

void GlowLine::ResetMaterial() {
    if (engine::Material* m = Glowmat()) m->SetVector("_ScreenBound", engine::Vector4(0.f));
}

void GlowLine::Enabled() {
    engine::Material* m = Glowmat();
    if (!m) return;
    for (const auto& r : state_.renderers) {
        if (!r) continue;
        std::vector<engine::Material*> list = r->SharedMaterials();
        if (std::find(list.begin(), list.end(), m) != list.end()) continue;
        list.push_back(m);
        r->SetSharedMaterials(std::move(list));
    }
}

void GlowLine::Disabled() {
    // Its routines end here; a band cut off mid-sweep must not stay drawn.
    ResetMaterial();
    state_.sweeps = 0;
    engine::Material* m = Glowmat();
    for (const auto& r : state_.renderers) {
        if (!r) continue;
        std::vector<engine::Material*> list = r->SharedMaterials();
        std::erase(list, m);
        r->SetSharedMaterials(std::move(list));
    }
}

void GlowLine::Tick() {
    if (engine::Input::GetKeyDown("space")) Glow();
}

void GlowLine::Glow() {
    // The sweep needs the first renderer's bounds; a hidden object shows nothing.
    if (state_.renderers.empty() || !state_.renderers.front() || !IsActiveAndEnabled()) return;
    StartRoutine(Sweep());
}

engine::Vector4 GlowLine::ScreenRect(const engine::Bounds& b) {
    const engine::Camera* cam = engine::Camera::Main();
    if (!cam) return engine::Vector4(0.f);
    engine::Vector2 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 8; ++i) {
        const engine::Vector3 corner = b.centre + engine::Vector3((i & 1) ? b.extents.x : -b.extents.x,
                                                                  (i & 2) ? b.extents.y : -b.extents.y,
                                                                  (i & 4) ? b.extents.z : -b.extents.z);
        const engine::Vector3 v = cam->WorldToViewportPoint(corner);
        lo = glm::min(lo, engine::Vector2(v.x, v.y));
        hi = glm::max(hi, engine::Vector2(v.x, v.y));
    }
    return {lo.x, hi.x, lo.y, hi.y};
}

engine::Routine GlowLine::Sweep() {
    const engine::Bounds bounds = state_.renderers.front()->Bounds();
    ++state_.sweeps;
    float t = 0.f;
    while (true) {
        engine::Material* m = Glowmat();
        if (t >= Duration || !m) {
            ResetMaterial();
            break;
        }
        t = std::min(t + engine::Time::DeltaTime(), Duration);
        const float f = Duration > 0.f ? std::clamp(t / Duration, 0.f, 1.f) : 1.f;
        m->SetVector("_ScreenBound", ScreenRect(bounds));
        m->SetTextureOffset("_GlowTex", kStartOffset + (kEndOffset - kStartOffset) * f);
        co_await engine::EndOfFrame{};
    }
    --state_.sweeps;
}

}  // namespace game
