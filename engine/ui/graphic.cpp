/*
 * Builds the triangles of interface elements and decides whether an element is drawn and takes the
 * pointer. Image::BuildMesh works in the element's local rect: it takes the colour from
 * EffectiveColour() and the texture corners from UvRect(), then emits a full quad, a cropped quad
 * or a radial fan. Drawing and hit testing share IsDrawn(), which needs an active screen canvas at
 * the top of the parent chain. Group state is looked up on each call, so a change to a group shows
 * without any notification.
 */
#include "engine/ui/graphic.h"

#include <cmath>

#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_internal.h"

namespace engine {

// The corners go round in order, and the two triangles share the bottom-left to top-right
// diagonal. Indices are offset by the vertices already present, so quads can be appended to a mesh
// that is not empty.
void UIMesh::AddQuad(const UIVertex& bl, const UIVertex& tl, const UIVertex& tr, const UIVertex& br) {
    const auto base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), {bl, tl, tr, br});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Half the cross product of two edges per triangle, made positive so winding does not matter. A 10
// x 20 quad gives 100 + 100 = 200; overlapping triangles count twice.
float UIMesh::Area() const {
    float area = 0.f;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vector2 a = vertices[indices[i]].position;
        const Vector2 b = vertices[indices[i + 1]].position;
        const Vector2 c = vertices[indices[i + 2]].position;
        area += 0.5f * std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
    }
    return area;
}

void Graphic::Created() {
    // Every drawn element needs a rect.
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void Graphic::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v.Field("color", color);
    v.Field("raycastTarget", raycastTarget);
}

RectTransform* Graphic::rectTransform() const {
    return detail::Find<RectTransform>(*gameObject());
}

Canvas* Graphic::GetCanvas() const {
    Canvas* found = nullptr;
    // Does not stop at the first canvas: later finds overwrite earlier ones, so the topmost wins
    // and nested canvases are passed over.
    for (const Transform* t = &transform(); t; t = t->Parent())
        if (auto* c = detail::Find<Canvas>(*t->gameObject())) found = c;
    return found && found->IsScreenCanvas() ? found : nullptr;
}

Colour Graphic::EffectiveColour() const {
    Colour c = color * tint;
    c.a *= GroupStateOf(*gameObject()).alpha;
    return c;
}

bool Graphic::IsDrawn() const {
    if (!IsActiveAndEnabled()) return false;
    Canvas* c = GetCanvas();
    return c && c->IsActiveAndEnabled();
}

bool Graphic::Raycast(const Vector2& screen) const {
    if (!raycastTarget || !IsDrawn()) return false;
    const GroupState g = GroupStateOf(*gameObject());
    // Only the groups' alpha is tested. A graphic whose own colour is fully transparent still
    // takes the pointer.
    if (!g.blocksRaycasts || g.alpha <= 0.f) return false;
    RectTransform* rt = rectTransform();
    return rt && rt->ContainsScreenPoint(screen);
}

namespace {

const EnumInfo kImageTypes{{{"Simple", 0}, {"Filled", 1}}};
const EnumInfo kFillMethods{{{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}}};

// A point on the boundary of the square [-1, 1]^2 in the direction of `degrees`.
Vector2 SquarePoint(float degrees) {
    // Dividing the unit direction by its larger component pushes it out to the square's edge: 45
    // degrees is about (0.71, 0.71) and becomes (1, 1). The larger component is at least about
    // 0.71, so the division is sound.
    const float a = glm::radians(degrees);
    const Vector2 d{std::cos(a), std::sin(a)};
    const float m = std::max(std::abs(d.x), std::abs(d.y));
    return d / m;
}

}  // namespace

const EnumInfo& EnumInfoOf(ImageType) {
    return kImageTypes;
}
const EnumInfo& EnumInfoOf(FillMethod) {
    return kFillMethods;
}

void Image::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v.Field("sprite", sprite);
    v.Field("imageType", type);  // "type" names the component in content
    v.Field("fillMethod", fillMethod);
    v.Field("fillAmount", fillAmount);
    v.Field("fillOrigin", fillOrigin);
    v.Field("fillClockwise", fillClockwise);
}

void Image::SetFillAmount(float f) {
    fillAmount = std::isfinite(f) ? glm::clamp(f, 0.f, 1.f) : 0.f;
}

// A 64 x 64 sprite at (64, 0) in a 256 x 128 texture gives (0.25, 0, 0.5, 0.5).
Vector4 Image::UvRect() const {
    if (!sprite || !sprite->texture) return {0.f, 0.f, 1.f, 1.f};
    const Texture2D& tex = *sprite->texture;
    const engine::Rect& r = sprite->rect;
    if (r.width <= 0.f || r.height <= 0.f || tex.Width() <= 0 || tex.Height() <= 0)
        return {0.f, 0.f, 1.f, 1.f};
    const float w = static_cast<float>(tex.Width()), h = static_cast<float>(tex.Height());
    return {r.x / w, r.y / h, (r.x + r.width) / w, (r.y + r.height) / h};
}

void Image::BuildMesh(UIMesh& mesh) const {
    mesh.Clear();
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const engine::Rect r = rt->Rect();
    if (r.width <= 0.f || r.height <= 0.f) return;
    const Colour c = EffectiveColour();
    const Vector4 uv = UvRect();
    // Local point from fractions of the rect, with matching texture coordinates.
    auto vert = [&](float fx, float fy) {
        // Position and texture coordinate use the same fractions, so a partial fill crops the
        // sprite rather than squeezing it.
        UIVertex v;
        v.position = {r.x + fx * r.width, r.y + fy * r.height};
        v.uv = {uv.x + fx * (uv.z - uv.x), uv.y + fy * (uv.w - uv.y)};
        v.colour = c;
        return v;
    };
    // Clamped here as well as in SetFillAmount, because the field is public and can also be set
    // through Fields.
    const float fill = std::isfinite(fillAmount) ? glm::clamp(fillAmount, 0.f, 1.f) : 0.f;
    if (type == ImageType::Simple || fill >= 1.f) {
        mesh.AddQuad(vert(0, 0), vert(0, 1), vert(1, 1), vert(1, 0));
        return;
    }
    if (fill <= 0.f) return;
    switch (fillMethod) {
        case FillMethod::Horizontal: {
            // With fill 0.25, origin 1 covers 0.75 to 1; any other origin covers 0 to 0.25.
            const float x0 = fillOrigin == 1 ? 1.f - fill : 0.f;
            const float x1 = x0 + fill;
            mesh.AddQuad(vert(x0, 0), vert(x0, 1), vert(x1, 1), vert(x1, 0));
            break;
        }
        case FillMethod::Vertical: {
            const float y0 = fillOrigin == 1 ? 1.f - fill : 0.f;
            const float y1 = y0 + fill;
            mesh.AddQuad(vert(0, y0), vert(0, y1), vert(1, y1), vert(1, y0));
            break;
        }
        case FillMethod::Radial360: {
            // A fan from the centre along the rect's edge, through the corners it passes.
            static constexpr float kStart[4] = {-90.f, 0.f, 90.f, 180.f};
            // The double modulo brings any origin into 0 to 3, negatives too: -1 becomes 3 and 5
            // becomes 1.
            const float start = kStart[((fillOrigin % 4) + 4) % 4];
            const float sweep = fill * 360.f * (fillClockwise ? -1.f : 1.f);
            std::vector<float> angles{start};
            const float step = fillClockwise ? -90.f : 90.f;
            // Corners sit at odd multiples of 45 degrees in the normalised square.
            float corner = start + step * 0.5f;
            // The strict comparison leaves out a corner that falls exactly on the end angle, which
            // is added after the loop. Fill 0.25 clockwise from the bottom gives -90, -135 and
            // -180 degrees: bottom middle, bottom-left corner, left middle.
            while (std::abs(corner - start) < std::abs(sweep)) {
                angles.push_back(corner);
                corner += step;
            }
            angles.push_back(start + sweep);
            const auto centre = static_cast<uint32_t>(mesh.vertices.size());
            mesh.vertices.push_back(vert(0.5f, 0.5f));
            for (float a : angles) {
                const Vector2 p = SquarePoint(a);
                mesh.vertices.push_back(vert(0.5f + 0.5f * p.x, 0.5f + 0.5f * p.y));
            }
            // Each triangle joins the centre to two neighbouring rim points, so three rim points
            // give two triangles. The fan is not closed back to its first point, since a full fill
            // has already returned as a quad.
            for (uint32_t i = 1; i + 1 < mesh.vertices.size() - centre; ++i)
                mesh.indices.insert(mesh.indices.end(), {centre, centre + i, centre + i + 1});
            break;
        }
    }
}

}  // namespace engine
