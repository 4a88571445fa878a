#pragma once
// The rendering subsystem. Each frame's Render stage draws every enabled
// camera in depth order, then the debug lines of the frame, then the
// screen-space overlays (the UI canvas), and presents the window.
//
// Without a window the renderer is a null path: nothing is drawn and only
// the per-frame lists are dropped, so component tests cost nothing.
//
// Objects that share a mesh and a material are drawn with one instanced draw
// call (per-instance matrix, colour and sprite rectangle).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/debug_draw.h"
#include "engine/core/runtime.h"
#include "engine/math/colour.h"
#include "engine/math/types.h"

namespace engine {

class Camera;
class Light;
class Material;
class Mesh;
class RendererBase;
class RenderTexture;
class Shader;
class ShadowBox;
class Texture;
class Window;

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int instances = 0;
    int cameras = 0;
    int shadowDrawCalls = 0;  // not in drawCalls
};

// One mesh to draw for one camera.
struct DrawItem {
    Mesh* mesh = nullptr;
    Material* material = nullptr;
    Matrix4 model{1.f};
    Vector4 colour{1.f};
    Vector4 uvRect{0.f, 0.f, 1.f, 1.f};
    Texture* mainTexture = nullptr;  // replaces the material's "_MainTex" (sprites)
    int queue = 2000;
    int sortingOrder = 0;
    float distance = 0.f;   // from the camera, for transparent sorting
    uint32_t sequence = 0;  // collection order, the last tie-break
};

// What renderers see while collecting their draws for a camera.
struct DrawContext {
    Camera* camera = nullptr;
    Vector3 cameraPosition{0.f};
    Quaternion cameraRotation{1.f, 0.f, 0.f, 0.f};
    Vector3 cameraForward{0.f, 0.f, 1.f};
    std::vector<DrawItem>* items = nullptr;
    void Add(Mesh* mesh, Material* material, const Matrix4& model, const Colour& colour, int sortingOrder = 0,
             const Vector4& uvRect = {0.f, 0.f, 1.f, 1.f}, Texture* mainTexture = nullptr);
};

class Renderer : public Subsystem {
public:
    Renderer();
    ~Renderer() override;
    int Order() const override { return 100; }

    // Rendering starts once a window is attached (null detaches).
    void AttachWindow(Window* window);
    Window* GetWindow() const;
    bool Active() const { return GetWindow() != nullptr; }

    void Render() override;
    // Copies the frame to the window at the end of Render(); turn off to present yourself.
    bool presentEachFrame = true;

    // Draw calls and triangles of the last frame: all cameras, effects and
    // overlays, but not the light's shadow-map pass.
    const RenderStats& Stats() const { return lastStats_; }

    // Screen-space drawing after the cameras; lower order first. Returns an id.
    int AddOverlay(std::function<void()> draw, int order = 0);
    void RemoveOverlay(int id);

    // Writes the last frame as a PNG. False (with an error line) without a window.
    bool Screenshot(const std::string& path);
    // RGBA pixels to a PNG file; GL order (bottom row first) is flipped.
    static bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                         bool bottomRowFirst);
    // The last frame as RGBA rows, top row first.
    bool ReadScreen(std::vector<uint8_t>& rgba, int& width, int& height);

    // Draws one camera now, optionally with a replacement shader.
    void RenderCamera(Camera& camera, Shader* replacement = nullptr, const std::string& replacementTag = {});

    // Registration by the components themselves.
    void Add(RendererBase* r);
    void Remove(RendererBase* r);
    void Add(Camera* c);
    void Remove(Camera* c);
    void Add(Light* l);
    void Remove(Light* l);
    const std::vector<Camera*>& Cameras() const { return cameras_; }
    Light* MainLight() const;
    size_t RendererCount() const { return renderers_.size() - holes_; }

    // Queued by Graphics::DrawMesh for this frame.
    void Queue(Mesh* mesh, Material* material, const Matrix4& model, int layer, const Colour& colour);

    // Immediate drawing into the current target (used by Graphics).
    void DrawNow(Mesh* mesh, Material* material, const Matrix4& model, const Matrix4& viewProjection,
                 const Colour& colour = Colour::White());
    void Blit(RenderTexture* source, RenderTexture* destination, Material* material);

    struct Gpu;

private:
    void BindTarget(RenderTexture* target);
    void DrawScene(Camera& camera, Shader* replacement, const std::string& tag, int width, int height);
    void DrawShadowMap(const ShadowBox& box);
    void DrawItems(std::vector<DrawItem>& items, const Matrix4& view, const Matrix4& proj, Camera* camera,
                   Shader* forcedShader);
    void DrawDebugLines(const std::vector<DebugLine>& lines);

    Window* window_ = nullptr;
    // In the order they were added; a removed one leaves a hole (null) until
    // the list is closed up, so adding and removing cost the same at any size.
    std::vector<RendererBase*> renderers_;
    size_t holes_ = 0;
    void CloseUpRenderers();
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    struct Queued {
        Mesh* mesh;
        Material* material;
        Matrix4 model;
        int layer;
        Colour colour;
    };
    std::vector<Queued> queued_;
    struct Overlay {
        int id;
        int order;
        std::function<void()> draw;
    };
    // Shared, so a frame can keep drawing the ones it started with.
    std::vector<std::shared_ptr<Overlay>> overlays_;
    std::vector<std::shared_ptr<Overlay>> drawing_;
    std::vector<Camera*> order_;
    int nextOverlay_ = 1;
    RenderStats frameStats_, lastStats_;
    std::unique_ptr<Gpu> gpu_;
    std::vector<DrawItem> items_;  // reused between cameras
    std::vector<DrawItem> casters_;
    unsigned currentFbo_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0;
};

class Graphics {
public:
    // Draws the mesh for this frame only, in every camera that sees `layer`.
    static void DrawMesh(Mesh* mesh, const Matrix4& matrix, Material* material, int layer = 0,
                         const Colour& colour = Colour::White());
    // A full-screen pass from `source` ("_MainTex") into `destination` (null:
    // the screen) through `material` (null: a plain copy).
    static void Blit(RenderTexture* source, RenderTexture* destination, Material* material = nullptr);
    // Draws now into the current target with the given view-projection (overlays).
    static void DrawMeshNow(Mesh* mesh, const Matrix4& matrix, Material* material,
                            const Matrix4& viewProjection);
    // A projection mapping screen pixels (bottom-left origin) for overlays.
    static Matrix4 ScreenProjection();
};

}  // namespace engine
