#pragma once
// The whole render module, and the list of its content types.
#include "engine/render/camera.h"
#include "engine/render/lines.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "engine/render/renderers.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/render/window.h"

namespace engine {

// Registers the module's components and assets with a type registry (the
// content module's TypeRegistry): `RegisterRenderTypes<TypeRegistry>()`.
// A template so that rendering does not depend on the content module.
template <class Registry>
void RegisterRenderTypes() {
    Registry::template RegisterComponent<Camera>();
    Registry::template RegisterComponent<Light>();
    Registry::template RegisterComponent<MeshFilter>();
    Registry::template RegisterComponent<MeshRenderer>();
    Registry::template RegisterComponent<SkinnedMeshRenderer>();
    Registry::template RegisterComponent<SpriteRenderer>();
    Registry::template RegisterComponent<LineRenderer>();
    Registry::template RegisterComponent<TrailRenderer>();
    Registry::template RegisterComponent<ParticleSystem>();
    Registry::template RegisterAsset<Mesh>();
    Registry::template RegisterAsset<Model>();
    Registry::template RegisterAsset<Material>();
    Registry::template RegisterAsset<Texture2D>();
    Registry::template RegisterAsset<RenderTexture>();
    Registry::template RegisterAsset<Sprite>();
}

}  // namespace engine
