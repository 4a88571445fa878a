/*
 * Holds triangle geometry on the CPU, builds the primitive shapes, merges meshes and uploads the
 * result to OpenGL on demand. Code that edits the vertex or index arrays must call MarkChanged
 * afterwards: it refreshes the bounds and raises the version that Vao compares before uploading.
 * Round shapes are profiles spun around the y axis by Lathe, flat ones are rectangles from
 * Builder. Models list coloured primitives, and can become a tree of objects or one merged mesh.
 */
#include "engine/render/mesh.h"

#include <cmath>
#include <map>
#include <numbers>

#include "engine/core/runtime.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "engine/render/renderers.h"

namespace engine {

// The argument's value is unused; its type picks the overload. Create also takes the mesh names
// from this table.
const EnumInfo& EnumInfoOf(PrimitiveType) {
    static const EnumInfo info{{{"None", 0},
                                {"Box", 1},
                                {"Sphere", 2},
                                {"Cylinder", 3},
                                {"Capsule", 4},
                                {"Cone", 5},
                                {"Plane", 6},
                                {"Quad", 7}}};
    return info;
}

// The GL handles are not in the list, so two meshes never delete the same buffers.
Mesh::Mesh(const Mesh& o)
    : Asset(o),
      vertices(o.vertices),
      normals(o.normals),
      uv(o.uv),
      colours(o.colours),
      indices(o.indices),
      primitive(o.primitive),
      bounds_(o.bounds_) {
    SetName(o.Name());
}

Mesh::~Mesh() {
    // GL calls need a current context. Without one, as at shutdown, the deletes are skipped.
    if (!gl::HasContext()) return;
    if (vao_.Valid()) glDeleteVertexArrays(1, &vao_.id);
    if (vbo_.Valid()) glDeleteBuffers(1, &vbo_.id);
    if (ibo_.Valid()) glDeleteBuffers(1, &ibo_.id);
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    colours.clear();
    indices.clear();
    MarkChanged();
}

void Mesh::MarkChanged() {
    RecalculateBounds();
    ++version_;
}

void Mesh::RecalculateBounds() {
    // vertices[0] below needs at least one vertex.
    if (vertices.empty()) {
        bounds_ = {};
        return;
    }
    Vector3 lo = vertices[0], hi = vertices[0];
    for (auto& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

// Smooth normals: each triangle adds its normal to its three corners and the sums are scaled to
// length 1. The cross product is not normalised first, so its length, twice the triangle's area,
// gives large triangles more weight. Vertices must be shared between triangles for the shading to
// blend.
void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3(0.f));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // A triangle with an index out of range is skipped whole, so nothing is written past the
        // arrays.
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) {
        float l = glm::length(n);
        // Vertices in no triangle, or whose sums cancel out, get up instead of a division by zero.
        n = l > 0 ? n / l : kUp;
    }
    // Positions are untouched, so the bounds stay valid and only the upload has to be repeated.
    ++version_;
}

void Mesh::Loaded() {
    // A primitive is rebuilt from its type, replacing any arrays it had. Other meshes keep their
    // loaded arrays.
    if (primitive == PrimitiveType::None) return;
    auto m = Create(primitive);
    vertices = std::move(m->vertices);
    normals = std::move(m->normals);
    uv = std::move(m->uv);
    colours.clear();
    indices = std::move(m->indices);
    MarkChanged();
}

// Leaves the vertex array bound on return. Buffers are created on the first call with a context,
// and data is sent only when the version differs from the uploaded one. Returns 0 without a
// context.
GLuint Mesh::Vao() {
    if (!gl::HasContext()) return 0;
    if (!vao_.Valid()) {
        GLuint ids[2] = {0, 0};
        GLuint vao = 0;
        glGenVertexArrays(1, &vao);
        glGenBuffers(2, ids);
        vao_.Set(vao);
        vbo_.Set(ids[0]);
        ibo_.Set(ids[1]);
        // New buffers hold nothing, so the record of the last upload is reset.
        uploaded_ = 0;
        glBindVertexArray(vao_.id);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_.id);
        // The vertex array remembers this binding, so it must be made while the array is bound.
        // Later uploads rely on that and do not bind the index buffer again.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_.id);
        // One vertex is 12 floats: position at 0, normal at 3, uv at 6, colour at 8. The attribute
        // offsets here and the writes to d[0] to d[11] below must agree.
        const GLsizei stride = 12 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    } else {
        glBindVertexArray(vao_.id);
    }
    if (uploaded_ != version_) {
        std::vector<float> data(vertices.size() * 12);
        for (size_t i = 0; i < vertices.size(); ++i) {
            float* d = &data[i * 12];
            // The other arrays may be shorter than vertices; missing entries get up, zero uv and
            // white.
            Vector3 n = i < normals.size() ? normals[i] : kUp;
            Vector2 t = i < uv.size() ? uv[i] : Vector2(0.f);
            Colour c = i < colours.size() ? colours[i] : Colour::White();
            d[0] = vertices[i].x, d[1] = vertices[i].y, d[2] = vertices[i].z;
            d[3] = n.x, d[4] = n.y, d[5] = n.z;
            d[6] = t.x, d[7] = t.y;
            d[8] = c.r, d[9] = c.g, d[10] = c.b, d[11] = c.a;
        }
        // Unlike the index buffer, this binding is not part of the vertex array, and other code
        // may have changed it since.
        glBindBuffer(GL_ARRAY_BUFFER, vbo_.id);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                     GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        uploaded_ = version_;
    }
    return vao_.id;
}

// ---------------------------------------------------------------- primitives

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

struct Builder {
    Mesh& m;
    uint32_t Vertex(Vector3 p, Vector3 n, Vector2 t) {
        m.vertices.push_back(p);
        m.normals.push_back(n);
        m.uv.push_back(t);
        return static_cast<uint32_t>(m.vertices.size() - 1);
    }
    // Winds the triangle so that its front (clockwise) faces along the normals.
    void Tri(uint32_t a, uint32_t b, uint32_t c) {
        // The corners' normals decide the side, so they must be in the mesh before this call. For
        // the Plane, the first triangle has a cross product of (0, -100, 0) against normals
        // pointing up; the dot product is negative, so b and c swap. Callers can therefore pass
        // corners in either direction.
        Vector3 n = m.normals[a] + m.normals[b] + m.normals[c];
        Vector3 f = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        if (glm::dot(f, n) < 0) std::swap(b, c);
        m.indices.insert(m.indices.end(), {a, b, c});
    }
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {  // a b c d around the edge
        Tri(a, b, c);
        Tri(a, c, d);
    }
    // A flat rectangle: centre, two half-axes, normal.
    void Face(Vector3 c, Vector3 u, Vector3 v, Vector3 n) {
        // Corners go around the edge, as Quad needs, with uv from (0,0) at -u -v to (1,1) at +u
        // +v. The half-axes give half the size: 5 makes a side of 10.
        uint32_t a = Vertex(c - u - v, n, {0, 0});
        uint32_t b = Vertex(c + u - v, n, {1, 0});
        uint32_t d = Vertex(c + u + v, n, {1, 1});
        uint32_t e = Vertex(c - u + v, n, {0, 1});
        Quad(a, b, d, e);
    }
};

// Surface of revolution around y. Each profile point: radius, height, the
// profile normal (radial, up), texture v. Equal neighbours mark a crease.
struct ProfilePoint {
    float r, y, nr, ny, v;
};
// Places one ring of vertices per profile point and joins neighbouring rings. The profile has to
// be one continuous path, with normals pointing outwards, as Tri winds by them.
void Lathe(Builder& b, const std::vector<ProfilePoint>& profile, int segments) {
    // The first vertex of a ring is repeated at its end, so u reaches 1 at the seam. 24 segments
    // make 25 vertices.
    const uint32_t ring = static_cast<uint32_t>(segments + 1);
    // Indices start after whatever the mesh already holds.
    const uint32_t base = static_cast<uint32_t>(b.m.vertices.size());
    for (auto& p : profile)
        for (int s = 0; s <= segments; ++s) {
            float a = 2.f * kPi * s / segments;
            float cx = std::sin(a), cz = std::cos(a);
            b.Vertex({p.r * cx, p.y, p.r * cz}, glm::normalize(Vector3(p.nr * cx, p.ny, p.nr * cz)),
                     {static_cast<float>(s) / segments, p.v});
        }
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        const auto &p = profile[i], &q = profile[i + 1];
        if (p.r == q.r && p.y == q.y) continue;  // crease: same place, new normal
        for (int s = 0; s < segments; ++s) {
            // With rings of 25, profile point 2 and segment 3 give a = base + 53, and c = base +
            // 78 directly beyond it on the next ring.
            uint32_t a = base + static_cast<uint32_t>(i) * ring + s;
            uint32_t c = a + ring;
            // A ring of radius 0 is a single place, so one triangle is enough; a quad would add
            // one with no area. The test is exact, so profiles must use a true 0 at the poles.
            if (p.r == 0.f) {
                b.Tri(a, c + 1, c);
            } else if (q.r == 0.f) {
                b.Tri(a, a + 1, c);
            } else {
                b.Quad(a, a + 1, c + 1, c);
            }
        }
    }
}

// The bottom runs from centre to rim and the top from rim to centre, so caps fit at the start and
// end of a profile that goes upwards.
void Cap(std::vector<ProfilePoint>& out, float r, float y, bool top) {
    float ny = top ? 1.f : -1.f;
    if (top) {
        out.push_back({r, y, 0, ny, 1});
        out.push_back({0, y, 0, ny, 1});
    } else {
        out.push_back({0, y, 0, ny, 0});
        out.push_back({r, y, 0, ny, 0});
    }
}

void Hemisphere(std::vector<ProfilePoint>& out, float r, float cy, bool top, int rings, float v0, float v1) {
    for (int i = 0; i <= rings; ++i) {
        float t = static_cast<float>(i) / rings;
        // Bottom: from the pole up to the equator; top: equator to the pole.
        float ang = top ? t * kPi * 0.5f : -kPi * 0.5f + t * kPi * 0.5f;
        float nr = std::cos(ang), ny = std::sin(ang);
        out.push_back({r * nr, cy + r * ny, nr, ny, v0 + (v1 - v0) * t});
    }
    // In float, the cosine of a quarter turn is a tiny number rather than 0, and Lathe would miss
    // the pole.
    if (out.back().r < 1e-6f) out.back().r = 0.f;
    if (out.front().r < 1e-6f) out.front().r = 0.f;
}
}  // namespace

std::unique_ptr<Mesh> Mesh::Create(PrimitiveType type) {
    auto m = std::make_unique<Mesh>();
    Builder b{*m};
    const int seg = 24;
    switch (type) {
        case PrimitiveType::None:
            break;
        case PrimitiveType::Box: {
            const float h = 0.5f;
            // Each face has four vertices of its own, 24 in all, so normals are not shared across
            // edges and the edges stay sharp.
            b.Face({0, 0, -h}, {h, 0, 0}, {0, h, 0}, kBack);
            b.Face({0, 0, h}, {-h, 0, 0}, {0, h, 0}, kForward);
            b.Face({-h, 0, 0}, {0, 0, -h}, {0, h, 0}, kLeft);
            b.Face({h, 0, 0}, {0, 0, h}, {0, h, 0}, kRight);
            b.Face({0, h, 0}, {h, 0, 0}, {0, 0, h}, kUp);
            b.Face({0, -h, 0}, {h, 0, 0}, {0, 0, -h}, kDown);
            break;
        }
        case PrimitiveType::Sphere: {
            std::vector<ProfilePoint> p;
            const int rings = 16;
            for (int i = 0; i <= rings; ++i) {
                float ang = -kPi * 0.5f + kPi * i / rings;
                // The pole radius is set to exactly 0 for Lathe's test. Of the 17 rows, row 8 is
                // the equator with radius 0.5.
                float nr = i == 0 || i == rings ? 0.f : std::cos(ang), ny = std::sin(ang);
                p.push_back({0.5f * nr, 0.5f * ny, nr, ny, static_cast<float>(i) / rings});
            }
            Lathe(b, p, seg);
            break;
        }
        case PrimitiveType::Cylinder: {
            std::vector<ProfilePoint> p;
            Cap(p, 0.5f, -1.f, false);
            // Repeats the rim with a sideways normal to make the crease. The six profile points
            // give five gaps; two are creases, leaving the two caps and the side.
            p.push_back({0.5f, -1.f, 1, 0, 0});
            p.push_back({0.5f, 1.f, 1, 0, 1});
            Cap(p, 0.5f, 1.f, true);
            Lathe(b, p, seg);
            break;
        }
        case PrimitiveType::Capsule: {
            std::vector<ProfilePoint> p;
            Hemisphere(p, 0.5f, -0.5f, false, 8, 0.f, 0.25f);
            // No side is added between the halves: Lathe joins the lower equator at y = -0.5 to
            // the upper one at 0.5, and v runs from 0.25 to 0.75 across it. The whole capsule
            // spans y from -1 to 1.
            Hemisphere(p, 0.5f, 0.5f, true, 8, 0.75f, 1.f);
            Lathe(b, p, seg);
            break;
        }
        case PrimitiveType::Cone: {
            std::vector<ProfilePoint> p;
            Cap(p, 0.5f, -0.5f, false);
            // Side normal of a cone of radius 0.5 and height 1.
            Vector2 sn = glm::normalize(Vector2(1.f, 0.5f));
            p.push_back({0.5f, -0.5f, sn.x, sn.y, 0});
            p.push_back({0.f, 0.5f, sn.x, sn.y, 1});
            Lathe(b, p, seg);
            break;
        }
        case PrimitiveType::Plane:
            b.Face({0, 0, 0}, {5, 0, 0}, {0, 0, 5}, kUp);
            break;
        case PrimitiveType::Quad:
            b.Face({0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, kBack);
            break;
    }
    // Recorded so that Loaded can rebuild the shape from its type.
    m->primitive = type;
    m->SetName(EnumInfoOf(type).NameOf(static_cast<int>(type)));
    m->MarkChanged();
    return m;
}

// Returns one shared mesh per type, made on first request. Callers must not delete it, and an edit
// would show wherever that primitive is used.
Mesh* Mesh::Primitive(PrimitiveType type) {
    // Never destroyed, so the meshes stay reachable to the very end of the run.
    static auto* shared = new std::map<PrimitiveType, Mesh*>;
    // A type not seen before gets a null slot here, which the next line fills.
    auto& slot = (*shared)[type];
    if (!slot) slot = Create(type).release();  // lives for the whole run
    return slot;
}

// Bakes the parts into one mesh, with their transforms and colours applied to the vertices.
// Missing normals, uv and colours get defaults, which keeps the arrays the same length and in step
// from part to part. Parts without a mesh are skipped.
std::unique_ptr<Mesh> Mesh::Combine(const std::vector<CombineInstance>& parts) {
    auto out = std::make_unique<Mesh>();
    for (auto& part : parts) {
        if (!part.mesh) continue;
        const Mesh& m = *part.mesh;
        // Part indices count from 0, so they are shifted past the vertices already added. After a
        // Box with 24 vertices, index 0 of the next part becomes 24.
        uint32_t base = static_cast<uint32_t>(out->vertices.size());
        // Under uneven scale the plain transform would tilt normals off their surface; the inverse
        // transpose keeps them perpendicular. The w of 0 below leaves out translation.
        Matrix4 normalMatrix = glm::transpose(glm::inverse(part.transform));
        for (size_t i = 0; i < m.vertices.size(); ++i) {
            out->vertices.push_back(math::MultiplyPoint3x4(part.transform, m.vertices[i]));
            Vector3 n = i < m.normals.size() ? m.normals[i] : kUp;
            out->normals.push_back(glm::normalize(Vector3(normalMatrix * Vector4(n, 0.f))));
            out->uv.push_back(i < m.uv.size() ? m.uv[i] : Vector2(0.f));
            Colour c = i < m.colours.size() ? m.colours[i] : Colour::White();
            out->colours.push_back(c * part.colour);
        }
        // A mirroring transform turns the winding inside out.
        bool flip = glm::determinant(Matrix4(part.transform)) < 0;
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            uint32_t a = base + m.indices[i], b = base + m.indices[i + 1], c = base + m.indices[i + 2];
            // Swapping two corners restores the front side, for example under a scale of (-1, 1,
            // 1).
            if (flip) std::swap(b, c);
            out->indices.insert(out->indices.end(), {a, b, c});
        }
    }
    out->MarkChanged();
    return out;
}

// ---------------------------------------------------------------- Model

Matrix4 ModelPart::LocalMatrix() const {
    return math::TRS(position, math::FromEuler(rotation), scale);
}

// Returns the model so that calls can be chained. Dropping the merged mesh ends the life of any
// pointer Merged returned earlier.
Model& Model::Add(PrimitiveType p, Vector3 position, Vector3 scale, Colour colour, Vector3 rotation) {
    ModelPart part;
    part.primitive = p;
    part.position = position;
    part.scale = scale;
    part.colour = colour;
    part.rotation = rotation;
    parts.push_back(part);
    merged_.reset();
    return *this;
}

// Makes a root object with one child per part, so parts can be moved separately, unlike in the
// merged mesh. Unnamed parts are called Part0, Part1 and so on by position.
GameObject* Model::Instantiate(Transform* parent) const {
    Runtime& rt = Runtime::Get();
    GameObject* root = rt.CreateObject(Name().empty() ? "Model" : Name(), parent);
    for (size_t i = 0; i < parts.size(); ++i) {
        const ModelPart& p = parts[i];
        GameObject* g =
            rt.CreateObject(p.name.empty() ? "Part" + std::to_string(i) : p.name, &root->transform());
        g->transform().SetLocalPosition(p.position);
        g->transform().SetLocalRotation(math::FromEuler(p.rotation));
        g->transform().SetLocalScale(p.scale);
        auto* r = g->AddComponent<MeshRenderer>();
        // Instances share the primitive's mesh; the part's colour is set on the renderer instead
        // of the vertices.
        r->mesh = Mesh::Primitive(p.primitive);
        r->SetSharedMaterial(material ? material : Material::Default());
        r->colour = p.colour;
    }
    return root;
}

// Built on first use and kept. The model owns the result, so the pointer lasts only until the next
// rebuild. Comparing the part count also catches a list that grew or shrank without going through
// Add.
Mesh* Model::Merged() {
    if (!merged_ || mergedParts_ != parts.size()) {
        std::vector<Mesh::CombineInstance> list;
        for (auto& p : parts) list.push_back({Mesh::Primitive(p.primitive), p.LocalMatrix(), p.colour});
        merged_ = Mesh::Combine(list);
        merged_->SetName(Name());
        mergedParts_ = parts.size();
    }
    return merged_.get();
}

void Model::Fields(FieldVisitor& v) {
    v.Field("parts", parts);
    v.Field("material", material);
}

Bounds Model::GetBounds() {
    // May build the merged mesh first, so the first call can be costly.
    return Merged()->GetBounds();
}

}  // namespace engine
