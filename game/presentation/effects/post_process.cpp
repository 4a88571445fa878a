#include "game/presentation/effects/post_process.h"

#include "engine/render/renderer.h"

namespace game {

void PostProcess::Created() {
    material_ = std::make_unique<engine::Material>(std::string_view(ShaderName()));
    // Depth and normals include the depth: two effects on one camera never
    // take away what the other asked for.
    if (auto* cam = GetComponent<engine::Camera>())
        if (static_cast<int>(DepthMode()) > static_cast<int>(cam->depthTextureMode)) cam->depthTextureMode = DepthMode();
    SetProperties(*material_.Get());
}

bool PostProcess::RenderedImage(engine::RenderTexture& source, engine::RenderTexture& destination) {
    engine::Material* m = material();
    if (!m) return false;
    BeforeImage(*m);
    engine::Graphics::Blit(&source, &destination, m);
    return true;
}

}  // namespace game
