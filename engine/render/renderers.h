#pragma once
// Components that draw: meshes, sprites, swappable skinned meshes; lights.
#include <memory>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/runtime_only.h"
#include "engine/math/bounds.h"
#include "engine/math/colour.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace engine {

class Camera;
struct DrawContext;

// Base of everything the renderer draws. Materials: the shared list is what
// content assigns; Material()/Materials() give this renderer its own copies
// (made on first access) so that changing them leaves other objects alone.
class RendererBase : public Component {
public:
    RendererBase() = default;
    RendererBase(const RendererBase& other);
    ~RendererBase() override;

    engine::Material* SharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
    void SetSharedMaterial(engine::Material* m);
    const std::vector<engine::Material*>& SharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<engine::Material*> list);
    // The renderer's own copy of the first material.
    engine::Material* Material();
    // Own copies of all of them.
    std::vector<engine::Material*> Materials();
    void SetMaterials(std::vector<engine::Material*> list) { SetSharedMaterials(std::move(list)); }

    // Per-object tint, multiplied into the material colour; it does not break batching.
    Colour colour;
    int sortingOrder = 0;  // transparent objects: higher draws later
    bool castShadows = true;

    // World bounds (empty at the object's position when there is nothing to draw).
    virtual engine::Bounds Bounds() const = 0;
    // Adds this frame's draws for one camera.
    virtual void Collect(DrawContext& ctx) = 0;

    void Enabled() override;
    void Disabled() override;
    void Fields(FieldVisitor& v) override;

protected:
    bool Owns(const engine::Material* m) const;
    std::vector<engine::Material*> materials_;
    std::vector<std::unique_ptr<engine::Material>> owned_;

private:
    friend class Renderer;
    // Where the renderer lists it, so that coming and going finds it at once.
    static constexpr size_t kNoSlot = static_cast<size_t>(-1);
    size_t slot_ = kNoSlot;
};

// Names the mesh of an object (kept for code that works with filters).
class MeshFilter : public Component {
public:
    Mesh* sharedMesh = nullptr;
    void Fields(FieldVisitor& v) override { v.Field("mesh", sharedMesh); }
};

class MeshRenderer : public RendererBase {
public:
    // Null: the object's MeshFilter mesh, if any.
    Mesh* mesh = nullptr;
    Mesh* GetMesh() const;
    engine::Bounds Bounds() const override;
    void Collect(DrawContext& ctx) override;
    void Fields(FieldVisitor& v) override {
        RendererBase::Fields(v);
        v.Field("mesh", mesh);
    }
};

// A mesh that animation code swaps at run time (no bones).
class SkinnedMeshRenderer : public RendererBase {
public:
    Mesh* SharedMesh() const { return mesh_; }
    void SetSharedMesh(Mesh* m) { mesh_ = m; }
    engine::Bounds Bounds() const override;
    void Collect(DrawContext& ctx) override;
    void Fields(FieldVisitor& v) override {
        RendererBase::Fields(v);
        v.Field("mesh", mesh_);
    }

private:
    Mesh* mesh_ = nullptr;
};

enum class SpriteDrawMode { Simple, Sliced };
const EnumInfo& EnumInfoOf(SpriteDrawMode);

// A sprite on a quad in the XY plane of its object, facing -z.
class SpriteRenderer : public RendererBase {
public:
    SpriteRenderer() = default;

    Sprite* sprite = nullptr;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vector2 size{1.f};  // world size when sliced
    bool flipX = false;
    bool flipY = false;

    engine::Bounds Bounds() const override;
    void Collect(DrawContext& ctx) override;
    void Fields(FieldVisitor& v) override;
    void Created() override;

private:
    Vector2 DrawSize() const;
    void BuildSliced();
    RuntimeOnly<std::unique_ptr<Mesh>> sliced_;
    RuntimeOnly<Vector2> slicedSize_;
    RuntimeOnly<Vector4> slicedKey_;
};

enum class LightType { Directional };
const EnumInfo& EnumInfoOf(LightType);

// Lit shaders use the first enabled directional light (along its +z).
class Light : public Component {
public:
    LightType type = LightType::Directional;
    Colour color{1.f, 0.96f, 0.9f, 1.f};
    float intensity = 1.f;
    bool shadows = true;
    float shadowStrength = 0.5f;
    void Enabled() override;
    void Disabled() override;
    void Fields(FieldVisitor& v) override {
        v.Field("lightType", type);  // "type" names the component in content
        v.Field("color", color);
        v.Field("intensity", intensity);
        v.Field("shadows", shadows);
        v.Field("shadowStrength", shadowStrength);
    }
};

struct RenderSettings {
    static inline Colour ambientLight{0.45f, 0.47f, 0.52f, 1.f};
    // Used when the scene has no light.
    static inline Vector3 defaultLightDirection{0.35f, -0.8f, 0.5f};
    static inline bool shadows = true;
    // How far along the view the light's shadows reach.
    static inline float shadowDistance = 40.f;
};

}  // namespace engine
