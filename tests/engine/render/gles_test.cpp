// Phones run GLES 3: every built-in shader must compile there too.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/gl.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "engine/render/renderers.h"
#include "engine/render/shader.h"
#include "engine/render/window.h"
#include "tests/support/harness.h"

namespace engine::test {
namespace {

// Puts one material over the whole image. Several on one camera form a chain, so a single frame
// runs all of their shaders.
class PassThrough : public Component {
public:
    explicit PassThrough(Material* m = nullptr) : material(m) {}
    bool RenderedImage(RenderTexture& src, RenderTexture& dst) override {
        Graphics::Blit(&src, &dst, material);
        return true;
    }
    Material* material;
};

// Makes its own small window because GlScene does not ask for GLES. One scene uses the surface
// shaders, the effects, a replacement shader and a debug line, and the log then tells whether any
// of them failed.
TEST(Gles, EveryBuiltInShaderCompilesAndTheSceneDraws) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowOptions o;
    o.headless = true;
    o.gles = true;
    o.width = 45;
    o.height = 80;
    std::unique_ptr<Window> window;
    try {
        window = std::make_unique<Window>(o);
    } catch (const std::exception& e) {
        FAIL() << "no headless GL context: " << e.what();
    }
    // Without this check a desktop context would let the test pass while proving nothing about
    // GLES.
    ASSERT_TRUE(gl::IsGles()) << window->GlVersion();
    {
        // This block ends before `window` does, so the harness and the materials are gone while
        // the context still exists. The capture starts before the harness so that errors from
        // attaching the window are caught too.
        LogCapture log;
        Harness h;
        h.Rt().Module<Renderer>().AttachWindow(window.get());
        GameObject* camObj = h.Create("Camera");
        camObj->SetTag("MainCamera");
        auto* cam = camObj->AddComponent<Camera>();
        cam->depthTextureMode = DepthTextureMode::DepthNormals;
        camObj->transform().SetPosition({0.f, 0.f, -3.f});
        h.Create("Sun")->AddComponent<Light>();
        std::vector<std::unique_ptr<Material>> mats;
        for (const char* name : {"Lit", "Unlit", "Transparent", "Fill", "Silhouette", "Cover", "Sprite",
                                 "Particle", "Line", "GlowLine", "Glow", "Fresnel"}) {
            mats.push_back(std::make_unique<Material>(name));
            GameObject* g = h.Create(name);
            auto* r = g->AddComponent<MeshRenderer>();
            r->mesh = Mesh::Primitive(PrimitiveType::Sphere);
            r->SetSharedMaterial(mats.back().get());
        }
        Material red("Unlit");
        red.SetColor(Colour::Red());
        GameObject* front = h.Create("Front");
        // The near face is one unit from the camera and covers the centre of the view, in front of
        // the spheres at the origin, so the final pixel check has a known colour.
        front->transform().SetPosition({0.f, 0.f, -1.5f});
        auto* fr = front->AddComponent<MeshRenderer>();
        fr->mesh = Mesh::Primitive(PrimitiveType::Box);
        fr->SetSharedMaterial(&red);
        for (const char* name : {"PostProcces_Blur", "PostProcess_Color", "PostProcces_DepthBlur",
                                 "PostProcces_DepthColor", "SobelOutline"}) {
            mats.push_back(std::make_unique<Material>(name));
            camObj->AddComponent<PassThrough>(mats.back().get());
        }
        // Depth colour at its defaults paints the depth itself; make it see-through.
        mats[mats.size() - 2]->SetColor("_CloseCol", Colour::Clear());
        mats[mats.size() - 2]->SetColor("_FarCol", Colour::Clear());
        mats.front()->tag = "Mask";
        h.Step();
        RenderTexture mask(16, 16, 0, RenderTextureFormat::R8);
        // The camera is lent to the mask for one replacement pass. Setting the target back to null
        // makes the next step draw to the screen again, which is what ReadScreen looks at below.
        cam->targetTexture = &mask;
        cam->RenderWithShader("PostProcessMask", "Mask");
        cam->targetTexture = nullptr;
        DebugDraw::Line(Vector3(0.f), Vector3(1.f), Colour::Green());
        h.Step();
        for (auto& l : log.Lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
        std::vector<uint8_t> px;
        int w = 0, hh = 0;
        ASSERT_TRUE(h.Rt().Module<Renderer>().ReadScreen(px, w, hh));
        // The centre pixel: for 45 by 80 that is column 22 of row 40, at byte (40 * 45 + 22) * 4 =
        // 7288.
        const uint8_t* c = &px[(static_cast<size_t>(hh / 2) * w + w / 2) * 4];
        EXPECT_GT(c[0], 200);  // the red box through five effects (the blurs keep a flat middle)
        EXPECT_LT(c[2], 60);
    }
}

}  // namespace
}  // namespace engine::test
