#pragma once
// Meshes (triangle lists with normals, UVs and vertex colours), the built-in
// primitives, and small authored models made of primitive parts.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/fields.h"
#include "engine/math/bounds.h"
#include "engine/math/colour.h"
#include "engine/math/types.h"
#include "engine/render/gl.h"

namespace engine {

class GameObject;
class Transform;
class Material;

// Sizes: Box 1 x 1 x 1; Sphere diameter 1; Cylinder and Capsule radius 0.5,
// height 2; Cone radius 0.5, height 1; Plane 10 x 10 in XZ facing up; Quad
// 1 x 1 in XY facing -z (towards a camera looking along +z). All centred on
// the origin.
enum class PrimitiveType { None, Box, Sphere, Cylinder, Capsule, Cone, Plane, Quad };
const EnumInfo& EnumInfoOf(PrimitiveType);

class Mesh : public Asset {
public:
    Mesh() = default;
    Mesh(const Mesh& other);
    ~Mesh() override;

    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Colour> colours;    // empty: white
    std::vector<uint32_t> indices;  // triangles; front faces wind clockwise seen from outside

    void Clear();
    // Call after changing the arrays: recomputes bounds and re-uploads.
    void MarkChanged();
    void RecalculateNormals();
    void RecalculateBounds();
    // Local bounds.
    const Bounds& GetBounds() const { return bounds_; }
    size_t TriangleCount() const { return indices.size() / 3; }
    size_t VertexCount() const { return vertices.size(); }

    // Builds a primitive into a new mesh; Primitive() gives the shared one.
    static std::unique_ptr<Mesh> Create(PrimitiveType type);
    static Mesh* Primitive(PrimitiveType type);

    struct CombineInstance {
        const Mesh* mesh = nullptr;
        Matrix4 transform{1.f};
        Colour colour;
    };
    // One mesh holding all the parts, their colours baked into vertex colours.
    static std::unique_ptr<Mesh> Combine(const std::vector<CombineInstance>& parts);

    // Content: a mesh asset can name a primitive.
    PrimitiveType primitive = PrimitiveType::None;
    void Fields(FieldVisitor& v) override { v.Field("primitive", primitive); }
    void Loaded() override;

    // GL: the vertex array, uploaded on demand. 0 without GL.
    GLuint Vao();
    uint64_t Version() const { return version_; }

private:
    Bounds bounds_;
    gl::Handle vao_, vbo_, ibo_;
    uint64_t uploaded_ = 0;
    uint64_t version_ = 1;
};

// One part of a model: a primitive placed inside the model.
struct ModelPart {
    std::string name;
    PrimitiveType primitive = PrimitiveType::Box;
    Vector3 position{0.f};
    Vector3 rotation{0.f};  // Euler degrees
    Vector3 scale{1.f};
    Colour colour;
    void Fields(FieldVisitor& v) {
        v.Field("name", name);
        v.Field("primitive", primitive);
        v.Field("position", position);
        v.Field("rotation", rotation);
        v.Field("scale", scale);
        v.Field("colour", colour);
    }
    Matrix4 LocalMatrix() const;
};

class Model : public Asset {
public:
    std::vector<ModelPart> parts;
    Material* material = nullptr;  // null: the default lit material

    Model& Add(PrimitiveType p, Vector3 position, Vector3 scale = Vector3(1.f), Colour colour = {},
               Vector3 rotation = Vector3(0.f));

    // An object with one child per part, each with a mesh renderer (shared
    // material, the part's colour as the renderer's colour).
    GameObject* Instantiate(Transform* parent = nullptr) const;
    // The parts merged into one mesh (vertex colours); made once, remade after changes.
    Mesh* Merged();
    Bounds GetBounds();

    void Fields(FieldVisitor& v) override;
    void Loaded() override { merged_.reset(); }

private:
    std::unique_ptr<Mesh> merged_;
    size_t mergedParts_ = 0;
};

}  // namespace engine
