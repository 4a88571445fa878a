#include "game/presentation/effects/mask_maker.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/render/window.h"

namespace game {

engine::RenderTexture* MaskMaker::Mask() {
    if (MaskMaker* m = instance.get())
        if (m->mask()) return m->mask();
    std::shared_ptr<engine::RenderTexture>& f = fallback_.get();
    if (!f) f = std::make_shared<engine::RenderTexture>(128, 128, 8);
    return f.get();
}

void MaskMaker::Started() {
    state_.cam = GetComponent<engine::Camera>();
    engine::Camera* c = cam();
    if (!c) return;
    // It renders only when asked, once a frame below.
    c->SetEnabled(false);
    const int d = std::max(DownSampling, 1);
    const int w = std::max(engine::Screen::Width() / d, 1);
    const int h = std::max(engine::Screen::Height() / d, 1);
    state_.mask = std::make_unique<engine::RenderTexture>(w, h, 0, engine::RenderTextureFormat::R8);
    engine::RenderTexture& m = *state_.mask;
    m.anisoLevel = 0;
    m.antiAliasing = 1;
    m.filterMode = engine::FilterMode::Point;
    c->targetTexture = &m;
    c->SetReplacementShader(kShader, kTag);
}

void MaskMaker::LateTick() {
    // Frames that are stepped but not shown (fast-forward) need no mask.
    if (engine::Runtime* rt = engine::Runtime::Current(); rt && !rt->GetClock().drawFrame) return;
    if (engine::Camera* c = cam(); c && state_.mask) c->Render();
}

}  // namespace game
