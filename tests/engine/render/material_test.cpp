/*
 * Covers the data that rendering draws from: materials and their shaders, textures, meshes, models
 * built from primitives, and the type registry that content uses. Checks read values back on the
 * CPU, so no case draws a frame. The main concern is ownership: which objects share a material or
 * mesh, and when a private copy appears. Cases that need game objects build a Harness, while the
 * others work on the assets directly.
 */
#include <gtest/gtest.h>

#include "engine/content/registry.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/register_render.h"
#include "engine/render/render.h"
#include "engine/render/renderer.h"
#include "engine/render/renderers.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "tests/support/harness.h"

namespace engine::test {
namespace {

TEST(Material, CopiesAreIndependent) {
    Material a("Fill");
    a.SetFloat("_Fill", 0.25f);
    a.SetColor("_Color", Colour::Red());
    a.SetTextureOffset("_MainTex", {0.5f, 0.f});
    a.tag = "Mask";
    // The copy takes values and tag but points at the same shader, so only per-material state can
    // diverge afterwards.
    Material b(a);
    b.SetFloat("_Fill", 0.75f);
    b.SetColor("_Color", Colour::Blue());
    b.SetTextureOffset("_MainTex", {-1.f, 1.f});
    EXPECT_FLOAT_EQ(a.GetFloat("_Fill"), 0.25f);
    EXPECT_EQ(a.GetColor("_Color"), Colour::Red());
    EXPECT_EQ(a.GetTextureOffset("_MainTex"), Vector2(0.5f, 0.f));
    EXPECT_FLOAT_EQ(b.GetFloat("_Fill"), 0.75f);
    EXPECT_EQ(b.tag, "Mask");
    EXPECT_EQ(b.GetShader(), a.GetShader());
}

TEST(Material, UnsetPropertiesReadTheShaderDefaults) {
    Material m("PostProcces_DepthColor");
    EXPECT_TRUE(m.HasProperty("_FarCol"));
    EXPECT_EQ(m.GetColor("_FarCol"), Colour::White());
    EXPECT_FLOAT_EQ(m.GetFloat("_DepthPow"), 1.f);
    EXPECT_FALSE(m.HasProperty("_Nope"));
    // A name the shader does not declare can still be set. The material stores it itself, and from
    // then on it counts as a property.
    m.SetVector("_Nope", {1, 2, 3, 4});
    EXPECT_TRUE(m.HasProperty("_Nope"));
    EXPECT_EQ(m.GetVector("_Nope"), Vector4(1, 2, 3, 4));
}

TEST(Material, BuiltInShadersAreAllThere) {
    // Materials ask for shaders by string, so these spellings are keys and must stay exactly as
    // registered.
    for (const char* name :
         {"Lit", "Unlit", "Transparent", "Fill", "Silhouette", "Cover", "PostProcces_Blur",
          "PostProcess_Color", "PostProcces_DepthBlur", "PostProcces_DepthColor", "SobelOutline",
          "PostProcessMask", "Sprite", "Particle", "Line", "GlowLine", "Glow", "Fresnel"})
        EXPECT_TRUE(Shader::Exists(name)) << name;
    EXPECT_TRUE(Shader::Find("Transparent")->IsTransparent());
    EXPECT_TRUE(Material("Transparent").IsTransparent());
    EXPECT_FALSE(Material("Lit").IsTransparent());
}

TEST(Material, UnknownShaderLogsOnceAndFallsBackToTheErrorShader) {
    // The capture has to exist before the materials, because the lookup and its message happen in
    // their constructors.
    LogCapture log;
    Material a("NoSuchShader");
    Material b("NoSuchShader");
    EXPECT_TRUE(a.GetShader()->IsError());
    // The requested name is kept even though the error shader stands in for it, so the bad name
    // can still be reported.
    EXPECT_EQ(a.ShaderName(), "NoSuchShader");
    EXPECT_EQ(log.Count("NoSuchShader"), 1);
}

TEST(RendererMaterials, OwnMaterialIsACopyMadeOnFirstAccess) {
    Harness h;
    Material shared("Lit");
    shared.SetColor(Colour::Green());
    auto* r1 = h.Create("A")->AddComponent<MeshRenderer>();
    auto* r2 = h.Create("B")->AddComponent<MeshRenderer>();
    r1->SetSharedMaterial(&shared);
    r2->SetSharedMaterial(&shared);

    // Material() clones the shared material and puts the clone in this renderer's slot, which is
    // why SharedMaterial() returns the clone from here on. r2 never asks for its own, so it still
    // points at the shared one and stays green.
    Material* own = r1->Material();
    EXPECT_NE(own, &shared);
    EXPECT_EQ(r1->Material(), own);  // made once
    EXPECT_EQ(r1->SharedMaterial(), own);
    own->SetColor(Colour::Red());
    EXPECT_EQ(shared.color(), Colour::Green());
    EXPECT_EQ(r2->SharedMaterial(), &shared);

    // A copied object gets its own copy too, not the original's.
    GameObject* copy = h.Rt().Instantiate(*r1->gameObject());
    // SharedMaterial() does not clone, so a different pointer here shows that Instantiate already
    // made the copy. It carries the red set on the original's own material.
    Material* copied = copy->GetComponent<MeshRenderer>()->SharedMaterial();
    EXPECT_NE(copied, own);
    EXPECT_EQ(copied->color(), Colour::Red());
}

TEST(RendererMaterials, SkinnedMeshCanBeSwappedAtRunTime) {
    Harness h;
    auto* r = h.Create("Body")->AddComponent<SkinnedMeshRenderer>();
    r->transform().SetPosition({0.f, 2.f, 0.f});
    // Without a mesh the bounds have no extent. Later calls show that they follow the current mesh
    // and the object's position: a capsule is 2 tall, a box 1, both centred at y 2.
    EXPECT_EQ(r->Bounds().extents, Vector3(0.f));
    r->SetSharedMesh(Mesh::Primitive(PrimitiveType::Capsule));
    EXPECT_NEAR(r->Bounds().Size().y, 2.f, 1e-4f);
    r->SetSharedMesh(Mesh::Primitive(PrimitiveType::Box));
    EXPECT_NEAR(r->Bounds().Size().y, 1.f, 1e-4f);
    EXPECT_NEAR(r->Bounds().centre.y, 2.f, 1e-4f);
}

TEST(Texture, MissingFileLogsAndGivesAVisibleChecker) {
    LogCapture log;
    auto t = Texture2D::Load("/no/such/file.png");
    EXPECT_TRUE(log.Contains("/no/such/file.png"));
    // The fallback must have pixels, or reading the corner below would be meaningless, hence the
    // assert.
    ASSERT_GT(t->Width(), 0);
    EXPECT_EQ(t->GetPixel(0, 0), Colour::Magenta());
}

TEST(Texture, ContentTexturesLoadPngsFromTheFileRoot) {
    Harness h;
    // A 2 x 1 PNG: red, then green, written with the same library the game reads with.
    Texture2D src(2, 1, {255, 0, 0, 255, 0, 255, 0, 255});
    auto dir = h.DataDir().string();
    ASSERT_TRUE(Renderer::WritePng(dir + "/tiny.png", 2, 1, src.Pixels(), true));
    // The file root is static and outlives this test. It is reset right after loading and before
    // the asserts, since a failed ASSERT returns early and would leave later tests with this
    // directory.
    Texture2D::SetFileRoot(dir);
    Texture2D t;
    t.file = "tiny.png";
    // Loaded() reads the image named by the file field, relative to the root. The field itself
    // stays relative afterwards, as the last check shows.
    t.Loaded();
    Texture2D::SetFileRoot({});
    ASSERT_EQ(t.Width(), 2);
    EXPECT_EQ(t.GetPixel(0, 0), Colour::Red());
    EXPECT_EQ(t.GetPixel(1, 0), Colour::Green());
    EXPECT_EQ(t.file, "tiny.png");
}

TEST(Mesh, PrimitivesHaveOutwardFrontsNormalsAndUnitBounds) {
    struct Case {
        PrimitiveType type;
        Vector3 size;
    };
    for (Case c : {Case{PrimitiveType::Box, {1, 1, 1}}, Case{PrimitiveType::Sphere, {1, 1, 1}},
                   Case{PrimitiveType::Cylinder, {1, 2, 1}}, Case{PrimitiveType::Capsule, {1, 2, 1}},
                   Case{PrimitiveType::Cone, {1, 1, 1}}, Case{PrimitiveType::Plane, {10, 0, 10}},
                   Case{PrimitiveType::Quad, {1, 1, 0}}}) {
        SCOPED_TRACE(EnumInfoOf(c.type).NameOf(static_cast<int>(c.type)));
        Mesh* m = Mesh::Primitive(c.type);
        ASSERT_GT(m->TriangleCount(), 0u);
        EXPECT_EQ(m->normals.size(), m->vertices.size());
        EXPECT_EQ(m->uv.size(), m->vertices.size());
        Vector3 size = m->GetBounds().Size();
        // The tolerance leaves room for round shapes, whose flat facets may fall slightly short of
        // the true radius.
        EXPECT_NEAR(size.x, c.size.x, 0.02f);
        EXPECT_NEAR(size.y, c.size.y, 0.02f);
        EXPECT_NEAR(size.z, c.size.z, 0.02f);
        EXPECT_NEAR(glm::length(m->GetBounds().centre), 0.f, 1e-4f);
        // Every non-degenerate triangle's clockwise front agrees with its normals.
        for (size_t i = 0; i < m->indices.size(); i += 3) {
            Vector3 a = m->vertices[m->indices[i]], b = m->vertices[m->indices[i + 1]],
                    d = m->vertices[m->indices[i + 2]];
            // With x right, y up and z away from the viewer, a clockwise triangle's cross product
            // points at the viewer. For (0,0,0), (0,1,0), (1,0,0) it is (0,0,-1).
            Vector3 f = glm::cross(b - a, d - a);
            // A triangle with no area has no facing to compare, so its near-zero cross product is
            // skipped.
            if (glm::length(f) < 1e-7f) continue;
            // Only the sign of the dot product matters, so the three normals are summed without
            // being normalised.
            Vector3 n =
                m->normals[m->indices[i]] + m->normals[m->indices[i + 1]] + m->normals[m->indices[i + 2]];
            ASSERT_GT(glm::dot(f, n), 0.f) << "triangle " << i / 3;
        }
    }
}

TEST(Model, InstantiatesOnePartPerRendererAndMergesIntoOneMesh) {
    Harness h;
    Model model;
    model.SetName("Crate");
    model.Add(PrimitiveType::Box, {0, 0.5f, 0}, {2, 1, 1}, Colour::Red())
        .Add(PrimitiveType::Cylinder, {0, 1.5f, 0}, {0.5f, 0.5f, 0.5f}, Colour::Blue(), {0, 0, 90});
    GameObject* g = model.Instantiate();
    auto renderers = g->GetComponentsInChildren<MeshRenderer>();
    ASSERT_EQ(renderers.size(), 2u);
    EXPECT_EQ(renderers[1]->colour, Colour::Blue());
    // Parts point at the shared primitive mesh rather than at copies, so changing that mesh would
    // affect every user of it.
    EXPECT_EQ(renderers[0]->mesh, Mesh::Primitive(PrimitiveType::Box));

    Mesh* merged = model.Merged();
    EXPECT_EQ(merged->TriangleCount(), Mesh::Primitive(PrimitiveType::Box)->TriangleCount() +
                                           Mesh::Primitive(PrimitiveType::Cylinder)->TriangleCount());
    // Box from y 0 to 1 and 2 wide; the cylinder lies on its side above it.
    Bounds b = merged->GetBounds();
    EXPECT_NEAR(b.Min().y, 0.f, 1e-4f);
    // The cylinder has diameter 0.5 once scaled and is turned 90 degrees about z, so its top is
    // 1.5 + 0.25 = 1.75. Upright it would reach 2.
    EXPECT_NEAR(b.Max().y, 1.75f, 1e-4f);
    EXPECT_NEAR(b.Size().x, 2.f, 1e-4f);
    // One mesh has no colour per part, so each part's colour goes into its vertices, in the order
    // the parts were added.
    EXPECT_EQ(merged->colours.front(), Colour::Red());
    EXPECT_EQ(merged->colours.back(), Colour::Blue());
}

TEST(RenderTypes, ComponentsCanBeCreatedAndCopiedByContent) {
    // There is no Harness in this case, so the types are registered by hand before the lookups.
    RegisterRenderTypes();
    for (const char* name : {"Camera", "Light", "MeshRenderer", "SpriteRenderer", "ParticleSystem"}) {
        const ComponentType* type = TypeRegistry::FindComponent(name);
        ASSERT_NE(type, nullptr) << name;
        // Content builds components through these function pointers, and copying an object needs
        // clone as well.
        EXPECT_NE(type->info->create, nullptr) << name;
        EXPECT_NE(type->info->clone, nullptr) << name;
    }
    for (const char* name : {"Mesh", "Material", "Texture2D", "Sprite"})
        EXPECT_NE(TypeRegistry::FindAsset(name), nullptr) << name;
}

}  // namespace
}  // namespace engine::test
