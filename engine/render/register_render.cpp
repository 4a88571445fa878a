/*
 * Hands the render module's component and asset types to TypeRegistry, so that content can refer
 * to them.
 */
#include "engine/render/register_render.h"

#include "engine/content/registry.h"
#include "engine/render/render.h"

namespace engine {

// A new type in this module needs a line here. Components and assets use separate calls, so the
// line must match the kind of type being added.
void RegisterRenderTypes() {
    TypeRegistry::RegisterComponent<Camera>();
    TypeRegistry::RegisterComponent<Light>();
    TypeRegistry::RegisterComponent<MeshFilter>();
    TypeRegistry::RegisterComponent<MeshRenderer>();
    TypeRegistry::RegisterComponent<SkinnedMeshRenderer>();
    TypeRegistry::RegisterComponent<SpriteRenderer>();
    TypeRegistry::RegisterComponent<LineRenderer>();
    TypeRegistry::RegisterComponent<TrailRenderer>();
    TypeRegistry::RegisterComponent<ParticleSystem>();
    TypeRegistry::RegisterAsset<Mesh>();
    TypeRegistry::RegisterAsset<Model>();
    TypeRegistry::RegisterAsset<Material>();
    TypeRegistry::RegisterAsset<Texture2D>();
    TypeRegistry::RegisterAsset<RenderTexture>();
    TypeRegistry::RegisterAsset<Sprite>();
}

}  // namespace engine
