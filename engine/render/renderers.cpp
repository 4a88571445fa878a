/*
 * Turns enabled components into draws. A component joins the Renderer's lists when enabled and
 * leaves them when disabled; in between, Collect() is called with a DrawContext and adds one item
 * per mesh and material. Mesh and sprite renderers share the material list of RendererBase, where
 * plain pointers may name shared materials or private copies held in owned_. Sprites draw either a
 * scaled quad or a nine-part mesh that is rebuilt when its cached size or key changes.
 */
#include "engine/render/renderers.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/math/matrix.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {
// Gives null when the object, its runtime or the renderer is absent, so the Disabled() methods can
// run during teardown.
Renderer* RendererOf(const Component& c) {
    Runtime* rt = c.gameObject() ? c.gameObject()->GetRuntime() : nullptr;
    return rt ? rt->GetSubsystem<Renderer>() : nullptr;
}
// Unlike RendererOf(), this needs a component that already sits on an object with a runtime;
// neither pointer is checked.
Renderer& MakeRendererOf(const Component& c) {
    return c.gameObject()->GetRuntime()->Module<Renderer>();
}

// The box around the transformed box, still axis-aligned. Absolute matrix entries add up the reach
// of each local axis: extents (1, 2, 0) turned 90 degrees about z become (2, 1, 0).
Bounds TransformBounds(const Bounds& local, const Matrix4& m) {
    Vector3 centre = math::MultiplyPoint3x4(m, local.centre);
    Vector3 ext(0.f);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) ext[i] += std::abs(m[j][i]) * local.extents[j];
    return {centre, ext};
}
}  // namespace

// The numbers must match the enumerators' values.
const EnumInfo& EnumInfoOf(SpriteDrawMode) {
    static const EnumInfo info{{{"Simple", 0}, {"Sliced", 1}}};
    return info;
}
const EnumInfo& EnumInfoOf(LightType) {
    static const EnumInfo info{{{"Directional", 0}}};
    return info;
}

// ---------------------------------------------------------------- RendererBase

RendererBase::RendererBase(const RendererBase& o)
    : Component(o), colour(o.colour), sortingOrder(o.sortingOrder), castShadows(o.castShadows) {
    // A copied object gets copies of the original's own materials, not the same ones.
    for (engine::Material* m : o.materials_) {
        // Without this, the copy would point at materials owned by the original, which die with
        // it. Null entries are not owned and pass through as null.
        if (o.Owns(m)) {
            owned_.push_back(std::make_unique<engine::Material>(*m));
            materials_.push_back(owned_.back().get());
        } else {
            materials_.push_back(m);
        }
    }
}

RendererBase::~RendererBase() = default;

// False for null, because owned_ holds only materials that were really created.
bool RendererBase::Owns(const engine::Material* m) const {
    return std::any_of(owned_.begin(), owned_.end(), [&](auto& p) { return p.get() == m; });
}

// Changes only the slot. Private copies made earlier stay in owned_ until the component is
// destroyed.
void RendererBase::SetSharedMaterial(engine::Material* m) {
    if (materials_.empty()) {
        materials_.push_back(m);
    } else {
        materials_[0] = m;
    }
}

void RendererBase::SetSharedMaterials(std::vector<engine::Material*> list) {
    materials_ = std::move(list);
}

// The first call replaces slot 0 with a private copy; later calls return that same copy until
// another material is assigned. An empty list first gets a null slot, and null is copied from the
// default material.
engine::Material* RendererBase::Material() {
    if (materials_.empty()) materials_.push_back(nullptr);
    engine::Material* m = materials_[0];
    if (!Owns(m) || !m) {
        owned_.push_back(std::make_unique<engine::Material>(m ? *m : *engine::Material::Default()));
        std::string base = m ? m->Name() : "Default";
        owned_.back()->SetName(base + " (Instance)");
        materials_[0] = owned_.back().get();
    }
    return materials_[0];
}

// The loop variable is a reference, so each shared or null slot is replaced in place and slots
// already private are kept. An empty list stays empty here, while Material() would create an
// entry.
std::vector<engine::Material*> RendererBase::Materials() {
    for (auto& m : materials_) {
        if (m && Owns(m)) continue;
        owned_.push_back(std::make_unique<engine::Material>(m ? *m : *engine::Material::Default()));
        owned_.back()->SetName((m ? m->Name() : std::string("Default")) + " (Instance)");
        m = owned_.back().get();
    }
    return materials_;
}

void RendererBase::Enabled() {
    MakeRendererOf(*this).Add(this);
}
void RendererBase::Disabled() {
    if (Renderer* r = RendererOf(*this)) r->Remove(this);
}

void RendererBase::Fields(FieldVisitor& v) {
    v.Field("materials", materials_);
    v.Field("colour", colour);
    v.Field("sortingOrder", sortingOrder);
    v.Field("castShadows", castShadows);
}

// ---------------------------------------------------------------- MeshRenderer

Mesh* MeshRenderer::GetMesh() const {
    // A mesh set on the renderer itself wins over the filter's.
    if (mesh) return mesh;
    if (auto* f = gameObject()->GetComponent<MeshFilter>()) return f->sharedMesh;
    return nullptr;
}

engine::Bounds MeshRenderer::Bounds() const {
    Mesh* m = GetMesh();
    if (!m) return {transform().Position(), Vector3(0.f)};
    return TransformBounds(m->GetBounds(), transform().LocalToWorldMatrix());
}

void MeshRenderer::Collect(DrawContext& ctx) {
    Mesh* m = GetMesh();
    if (!m) return;
    Matrix4 model = transform().LocalToWorldMatrix();
    // With no materials the mesh is still submitted once, with a null material.
    if (materials_.empty()) {
        ctx.Add(m, nullptr, model, colour, sortingOrder);
        return;
    }
    // Each material is one pass over the mesh (extra materials draw on top).
    for (engine::Material* mat : materials_) ctx.Add(m, mat, model, colour, sortingOrder);
}

engine::Bounds SkinnedMeshRenderer::Bounds() const {
    if (!mesh_) return {transform().Position(), Vector3(0.f)};
    return TransformBounds(mesh_->GetBounds(), transform().LocalToWorldMatrix());
}

// Works like MeshRenderer, except that there is no fallback to a MeshFilter.
void SkinnedMeshRenderer::Collect(DrawContext& ctx) {
    if (!mesh_) return;
    Matrix4 model = transform().LocalToWorldMatrix();
    if (materials_.empty()) {
        ctx.Add(mesh_, nullptr, model, colour, sortingOrder);
        return;
    }
    for (engine::Material* mat : materials_) ctx.Add(mesh_, mat, model, colour, sortingOrder);
}

// ---------------------------------------------------------------- SpriteRenderer

void SpriteRenderer::Created() {
    // Sprites without a material share one default, created on first need and never deleted, so
    // the plain pointers in materials_ stay valid. Sharing it also lets such sprites batch.
    if (materials_.empty()) {
        static engine::Material* spriteDefault = [] {
            auto* m = new engine::Material("Sprite");
            m->SetName("Sprite-Default");
            return m;
        }();
        materials_.push_back(spriteDefault);
    }
}

void SpriteRenderer::Fields(FieldVisitor& v) {
    RendererBase::Fields(v);
    v.Field("sprite", sprite);
    v.Field("drawMode", drawMode);
    v.Field("size", size);
    v.Field("flipX", flipX);
    v.Field("flipY", flipY);
}

// Only sliced sprites obey `size`; simple ones take the sprite's own size, or zero without a
// sprite.
Vector2 SpriteRenderer::DrawSize() const {
    if (drawMode == SpriteDrawMode::Sliced) return size;
    return sprite ? sprite->Size() : Vector2(0.f);
}

engine::Bounds SpriteRenderer::Bounds() const {
    if (!sprite) return {transform().Position(), Vector3(0.f)};
    Vector2 s = DrawSize();
    // The object's origin lies at the pivot, so the centre is shifted from it: pivot (0.5, 0) and
    // size (2, 4) put the centre at (0, 2).
    Vector2 c = (Vector2(0.5f) - sprite->pivot) * s;
    return TransformBounds({Vector3(c, 0.f), Vector3(s * 0.5f, 0.f)}, transform().LocalToWorldMatrix());
}

// Builds a grid of 4 by 4 vertices, giving nine quads, in object units with the pivot at the
// origin. Needs a sprite, which Collect() checks first.
void SpriteRenderer::BuildSliced() {
    Vector4 uv = sprite->UvRect();
    Vector4 key(uv.x + sprite->border.x, uv.y + sprite->border.y, uv.z + sprite->border.z,
                uv.w + sprite->border.w);
    if (sliced_ && slicedSize_ == size && slicedKey_ == key) return;
    if (!sliced_) sliced_ = std::make_unique<Mesh>();
    sliced_->Clear();
    Rect px = sprite->PixelRect();
    // The fallback keeps the divisions below away from zero.
    float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100.f;
    // Borders keep their world size; the middle stretches.
    float bl = std::min(sprite->border.x / ppu, size.x * 0.5f),
          br = std::min(sprite->border.z / ppu, size.x * 0.5f);
    // Each border is capped at half the size, so opposite borders meet but never cross. A 20 pixel
    // border at 10 pixels per unit is 2 units wide; with a size of 3 it shrinks to 1.5 and the
    // middle vanishes.
    float bb = std::min(sprite->border.y / ppu, size.y * 0.5f),
          bt = std::min(sprite->border.w / ppu, size.y * 0.5f);
    Vector2 origin = -sprite->pivot * size;
    float xs[4] = {0, bl, size.x - br, size.x}, ys[4] = {0, bb, size.y - bt, size.y};
    // Borders become fractions of the pixel rectangle, scaled to the sprite's part of the texture.
    // With a width of 64, a left border of 16 and u from 0.5 to 1, the first cut is at 0.5 + 0.25
    // * 0.5 = 0.625. The cap on the geometry does not apply here, so a squeezed corner still shows
    // its whole border.
    float us[4] = {uv.x, uv.x + sprite->border.x / std::max(px.width, 1.f) * (uv.z - uv.x),
                   uv.z - sprite->border.z / std::max(px.width, 1.f) * (uv.z - uv.x), uv.z};
    float vs[4] = {uv.y, uv.y + sprite->border.y / std::max(px.height, 1.f) * (uv.w - uv.y),
                   uv.w - sprite->border.w / std::max(px.height, 1.f) * (uv.w - uv.y), uv.w};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            sliced_->vertices.push_back({origin.x + xs[x], origin.y + ys[y], 0.f});
            sliced_->normals.push_back(kBack);
            sliced_->uv.push_back({us[x], vs[y]});
        }
    for (uint32_t y = 0; y < 3; ++y)
        for (uint32_t x = 0; x < 3; ++x) {
            // Vertices are stored row by row, four to a row, so the next row is 4 further on: the
            // middle cell (x = 1, y = 1) uses a = 5, b = 6, c = 10, d = 9.
            uint32_t a = y * 4 + x, b = a + 1, c = a + 5, d = a + 4;
            // Clockwise seen from -z (the front).
            sliced_->indices.insert(sliced_->indices.end(), {a, d, c, a, c, b});
        }
    sliced_->MarkChanged();
    slicedSize_ = size;
    slicedKey_ = key;
}

void SpriteRenderer::Collect(DrawContext& ctx) {
    if (!sprite) return;
    // The sprite's texture stands in for the material's, so sprites of one
    // material and texture still batch.
    engine::Material* mat = SharedMaterial();
    Texture* tex = sprite->texture;
    Matrix4 model = transform().LocalToWorldMatrix();
    Vector2 flip(flipX ? -1.f : 1.f, flipY ? -1.f : 1.f);
    if (drawMode == SpriteDrawMode::Sliced) {
        BuildSliced();
        // The vertices already include size and pivot, so only the flip is left to apply. The full
        // rectangle is passed below because the uvs already select the sprite's part of the
        // texture.
        model = model * math::TRS(Vector3(0.f), kIdentity, Vector3(flip, 1.f));
        ctx.Add(sliced_.get(), mat, model, colour, sortingOrder, {0.f, 0.f, 1.f, 1.f}, tex);
        return;
    }
    Vector2 s = sprite->Size();
    Vector2 offset = (Vector2(0.5f) - sprite->pivot) * s;
    // The flip sits in the scale and not in the offset, so the picture mirrors inside the same
    // area.
    model = model * math::TRS(Vector3(offset, 0.f), kIdentity, Vector3(s * flip, 1.f));
    ctx.Add(Mesh::Primitive(PrimitiveType::Quad), mat, model, colour, sortingOrder, sprite->UvRect(), tex);
}

// ---------------------------------------------------------------- Light

void Light::Enabled() {
    gameObject()->GetRuntime()->Module<Renderer>().Add(this);
}
void Light::Disabled() {
    if (Renderer* r = RendererOf(*this)) r->Remove(this);
}

}  // namespace engine
