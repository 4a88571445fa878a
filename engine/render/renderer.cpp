#include "engine/render/renderer.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <map>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/gl.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderers.h"
#include "engine/render/shader.h"
#include "engine/render/shadow_box.h"
#include "engine/render/texture.h"
#include "engine/render/window.h"

namespace engine {

namespace {
bool WindowAlive(const Window* w) {
    return w && Window::IsOpen(w);
}

// The layout is fixed in three places that must agree: this count, the copying in DrawItems and
// the attribute pointers set there before the draw.
constexpr int kInstanceFloats = 24;  // mat4, colour, uv rect
// Kept apart from material textures, which ApplyMaterial numbers from 0; a shader that samples the
// shadow map therefore has units 0 to 14 for its own.
constexpr GLuint kShadowUnit = 15;

struct Plane {
    Vector3 n;
    float d;
};
// Takes the clip planes out of a matrix by adding each of its first three rows to the last row and
// subtracting it from the last row. The planes lie in the space the matrix maps from, world space
// for proj * view, and their normals point inwards. Dividing by the normal's length makes dot(n,
// point) + d a real distance, which Outside compares with a radius; a zero normal is divided by 1
// instead.
std::array<Plane, 6> FrustumPlanes(const Matrix4& m) {
    Vector4 r0 = glm::row(m, 0), r1 = glm::row(m, 1), r2 = glm::row(m, 2), r3 = glm::row(m, 3);
    std::array<Vector4, 6> p = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    std::array<Plane, 6> out;
    for (int i = 0; i < 6; ++i) {
        float l = glm::length(Vector3(p[i]));
        out[i] = {Vector3(p[i]) / (l > 0 ? l : 1.f), p[i].w / (l > 0 ? l : 1.f)};
    }
    return out;
}
// Tests the sphere around the box, not the box itself: extents (3, 4, 0) give a radius of 5. That
// errs towards drawing, so a false result does not prove the box is visible.
bool Outside(const std::array<Plane, 6>& planes, const Bounds& b) {
    float radius = glm::length(b.extents);
    for (auto& p : planes)
        if (glm::dot(p.n, b.centre) + p.d < -radius) return true;
    return false;
}

// Only types that override the rendered-image hook are screen effects, so a
// camera with just followers or listeners draws straight into its target.
bool IsEffect(const Component& c) {
    return (c.ClassInfo().hooks & kHookRenderedImage) && c.IsAlive() && c.IsEnabled();
}

// Names other than the two listed give white, which leaves a colour multiplied by it unchanged.
Texture* DefaultTexture(const std::string& name) {
    if (name == "black") return Texture2D::Black();
    if (name == "softdot") return Texture2D::SoftDot();
    return Texture2D::White();
}

// GL state outlives the draw that set it, so whatever a shader does not want is switched off here
// explicitly. In GL, turning the depth test off stops depth writes too, whatever the mask says.
void ApplyState(const ShaderSource& s) {
    if (s.depthTest) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(s.depthFunc);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
    if (s.cull) {
        // Left-handed world: fronts wind clockwise on screen.
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glCullFace(s.cullFront ? GL_FRONT : GL_BACK);
    } else {
        glDisable(GL_CULL_FACE);
    }
    switch (s.blend) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            // Alpha has its own factors so that coverage builds up in the target: 0.5 drawn over
            // 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, while the colour factors would leave it at 0.5.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            // Adds colour weighted by source alpha and leaves the target's alpha as it was.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
        case BlendMode::Premultiplied:
            glEnable(GL_BLEND);
            // The source colour is expected to be multiplied by its alpha already, so it is added
            // at full weight.
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
    }
}

void SetTextureUniforms(Shader& sh, const std::string& name, Texture* t, Vector2 scale, Vector2 offset) {
    // Suffixed names built on the stack: this runs for every material switch.
    char buf[128];
    // The returned view points into `buf`, so it has to be used before the next call overwrites
    // it. A long name is cut so that the suffix still fits: "_TexelSize" has 10 characters, which
    // leaves 118 for the name.
    auto suffixed = [&](std::string_view suffix) {
        const size_t n = std::min(name.size(), sizeof(buf) - suffix.size());
        std::copy_n(name.data(), n, buf);
        std::copy_n(suffix.data(), suffix.size(), buf + n);
        return std::string_view(buf, n + suffix.size());
    };
    GLint st = sh.Uniform(suffixed("_ST"));
    if (st >= 0) glUniform4f(st, scale.x, scale.y, offset.x, offset.y);
    GLint ts = sh.Uniform(suffixed("_TexelSize"));
    if (ts >= 0 && t)
        glUniform4f(ts, 1.f / std::max(t->Width(), 1), 1.f / std::max(t->Height(), 1),
                    static_cast<float>(t->Width()), static_cast<float>(t->Height()));
}

// Uploads a material's properties (or the shader's defaults) to the bound program.
void ApplyMaterial(Shader& sh, const Material* mat, const std::string& overrideName = {},
                   Texture* overrideTex = nullptr) {
    GLint unit = 0;
    bool mainTexSt = false;
    // A sampler uniform holds a unit number, not a texture id. Binding is left to GlTexture(),
    // which is why the unit is made active first.
    auto bindTexture = [&](const std::string& name, Texture* t, GLint loc) {
        glActiveTexture(GL_TEXTURE0 + unit);
        GLuint id = t ? t->GlTexture() : 0;
        if (!id) Texture2D::White()->GlTexture();
        glUniform1i(loc, unit);
        ++unit;
        Vector2 scale = mat ? mat->GetTextureScale(name) : Vector2(1.f);
        Vector2 offset = mat ? mat->GetTextureOffset(name) : Vector2(0.f);
        SetTextureUniforms(sh, name, t, scale, offset);
        if (name == "_MainTex") mainTexSt = true;
    };
    for (const ShaderProperty& p : sh.Properties()) {
        GLint loc = sh.Uniform(p.name);
        switch (p.kind) {
            case ShaderProperty::Kind::Float:
                if (loc >= 0) glUniform1f(loc, mat ? mat->GetFloat(p.name) : p.value.x);
                break;
            case ShaderProperty::Kind::Colour:
            case ShaderProperty::Kind::Vector: {
                Vector4 v = mat ? mat->GetVector(p.name) : p.value;
                if (loc >= 0) glUniform4fv(loc, 1, glm::value_ptr(v));
                break;
            }
            case ShaderProperty::Kind::Texture: {
                if (loc < 0) break;
                Texture* t = nullptr;
                // The lookup runs from the most specific source to the least: the caller's
                // override, the material, a global such as _CameraDepthTexture, then the default
                // named by the property. A global is therefore hidden by a texture set on the
                // material.
                if (!overrideName.empty() && p.name == overrideName) t = overrideTex;
                if (!t && mat) t = mat->GetTexture(p.name);
                if (!t) t = Shader::GlobalTexture(p.name);
                if (!t) t = DefaultTexture(p.defaultTexture);
                bindTexture(p.name, t, loc);
                break;
            }
        }
    }
    // Properties the shader reads without declaring them.
    if (mat) {
        // Declared properties were uploaded above, so they are skipped here, and so are names for
        // which the program has no uniform.
        for (auto& f : mat->Floats())
            if (!sh.FindProperty(f.name))
                if (GLint loc = sh.Uniform(f.name); loc >= 0) glUniform1f(loc, f.value);
        for (auto& c : mat->Colours())
            if (!sh.FindProperty(c.name))
                if (GLint loc = sh.Uniform(c.name); loc >= 0)
                    glUniform4f(loc, c.value.r, c.value.g, c.value.b, c.value.a);
        for (auto& v : mat->Vectors())
            if (!sh.FindProperty(v.name))
                if (GLint loc = sh.Uniform(v.name); loc >= 0) glUniform4fv(loc, 1, glm::value_ptr(v.value));
    }
    // Without a bound _MainTex nothing has set its tiling; scale 1 and offset 0 keep texture
    // coordinates as they are, where a uniform left at zero would collapse them to one point.
    if (!mainTexSt)
        if (GLint st = sh.Uniform("_MainTex_ST"); st >= 0) glUniform4f(st, 1.f, 1.f, 0.f, 0.f);
    glActiveTexture(GL_TEXTURE0);
}

// Camera and shadow values shared by the draws of one pass. It is a plain value, so a nested pass
// can copy it, overwrite it and copy it back. projParams holds near, far, 1 / far and a flag that
// is 1 for an orthographic camera.
struct PassParams {
    Matrix4 view{1.f};
    Matrix4 proj{1.f};
    Vector4 projParams{0.3f, 1000.f, 0.001f, 0.f};
    Vector3 cameraPosition{0.f};
    bool shadows = false;
    Matrix4 shadowMatrix{1.f};
};
}  // namespace

// GL objects and scratch memory that last across frames. The renderer makes this on the first
// draw, so one that never draws creates no GL objects.
struct Renderer::Gpu {
    gl::Handle instanceVbo;
    size_t instanceCapacity = 0;
    gl::Handle emptyVao;
    gl::Handle lineVao, lineVbo;
    // The light's depth maps by size, and the one of the last shadow pass.
    std::map<std::pair<int, int>, std::unique_ptr<RenderTexture>> shadowMaps;
    RenderTexture* shadowMap = nullptr;
    std::vector<float> instances;
    PassParams pass;
    Vector3 lightDir{0.f, -1.f, 0.f};
    Colour lightColour;
    float shadowStrength = 0.5f;

    // Creates just what is missing, so the drawing methods can call it each time. It needs a
    // current GL context.
    void Ensure() {
        if (!instanceVbo.Valid()) {
            GLuint id = 0;
            glGenBuffers(1, &id);
            instanceVbo.Set(id);
            instanceCapacity = 0;
        }
        if (!emptyVao.Valid()) {
            GLuint id = 0;
            glGenVertexArrays(1, &id);
            emptyVao.Set(id);
        }
        if (!lineVao.Valid()) {
            GLuint ids[2];
            glGenVertexArrays(1, &ids[0]);
            glGenBuffers(1, &ids[1]);
            lineVao.Set(ids[0]);
            lineVbo.Set(ids[1]);
            glBindVertexArray(lineVao.id);
            glBindBuffer(GL_ARRAY_BUFFER, lineVbo.id);
            glEnableVertexAttribArray(0);
            // A vertex is seven floats, position then colour: 28 bytes apart, with the colour
            // starting at byte 12. DrawDebugLines must write its buffer in this order. The vertex
            // array remembers the pointers, so setting them once is enough.
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<void*>(0));
            glEnableVertexAttribArray(3);
            glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float),
                                  reinterpret_cast<void*>(3 * sizeof(float)));
            glBindVertexArray(0);
        }
    }
};

namespace {
// The scene's main light, or the default one when there is none.
void UseLight(Renderer::Gpu& gpu, const Light* light) {
    Vector3 dir = light ? light->transform().Forward() : RenderSettings::defaultLightDirection;
    // A zero direction cannot be normalised and would spread NaN through the lighting, so it
    // becomes straight down.
    gpu.lightDir = glm::length(dir) > 0 ? glm::normalize(dir) : kDown;
    gpu.lightColour = light ? light->color * light->intensity : Colour(1.f, 0.96f, 0.9f, 1.f);
    gpu.shadowStrength = light ? light->shadowStrength : 0.5f;
}
}  // namespace

// ---------------------------------------------------------------- DrawContext

void DrawContext::Add(Mesh* mesh, Material* material, const Matrix4& model, const Colour& colour,
                      int sortingOrder, const Vector4& uvRect, Texture* mainTexture) {
    // Renderers can pass what they have without checking: a missing or empty mesh adds no item,
    // and a null material is replaced below.
    if (!mesh || mesh->indices.empty()) return;
    if (!material) material = Material::Default();
    DrawItem it;
    it.mesh = mesh;
    it.material = material;
    it.model = model;
    it.colour = colour.ToVector4();
    it.uvRect = uvRect;
    it.mainTexture = mainTexture;
    // The queue is copied now, so the sort in DrawItems works on a fixed number.
    it.queue = material->RenderQueue();
    it.sortingOrder = sortingOrder;
    // Measured from the camera to the model's origin, which is the matrix's fourth column, not to
    // the nearest surface. It orders items with queue 2500 and above, so a large see-through mesh
    // is placed by its origin.
    it.distance = glm::length(Vector3(model[3]) - cameraPosition);
    items->push_back(it);
}

// ---------------------------------------------------------------- Renderer

Renderer::Renderer() = default;
// Defined here because Gpu is a complete type only in this source file, and destroying it needs
// the full definition.
Renderer::~Renderer() = default;

void Renderer::AttachWindow(Window* window) {
    window_ = window;
}
// The stored pointer may outlive its window, so it is checked against the open windows on each
// call. The drawing methods treat null as nothing to do.
Window* Renderer::GetWindow() const {
    return WindowAlive(window_) ? window_ : nullptr;
}

void Renderer::Add(RendererBase* r) {
    if (!r || (r->slot_ < renderers_.size() && renderers_[r->slot_] == r)) return;
    // Holes go before the list grows: it never needs more room than a list without them.
    if (holes_ > 0 && renderers_.size() == renderers_.capacity()) CloseUpRenderers();
    r->slot_ = renderers_.size();
    renderers_.push_back(r);
}
void Renderer::Remove(RendererBase* r) {
    if (!r || r->slot_ >= renderers_.size() || renderers_[r->slot_] != r) return;
    renderers_[r->slot_] = nullptr;
    r->slot_ = RendererBase::kNoSlot;
    ++holes_;
    // Closed up once holes are half the list: each removal pays a constant share.
    if (holes_ > 16 && holes_ * 2 > renderers_.size()) CloseUpRenderers();
}
void Renderer::CloseUpRenderers() {
    size_t kept = 0;
    for (RendererBase* r : renderers_) {
        if (!r) continue;
        r->slot_ = kept;
        renderers_[kept++] = r;
    }
    renderers_.resize(kept);
    holes_ = 0;
}
void Renderer::Add(Camera* c) {
    if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
}
void Renderer::Remove(Camera* c) {
    std::erase(cameras_, c);
}
void Renderer::Add(Light* l) {
    if (std::find(lights_.begin(), lights_.end(), l) == lights_.end()) lights_.push_back(l);
}
void Renderer::Remove(Light* l) {
    std::erase(lights_, l);
}
Light* Renderer::MainLight() const {
    for (Light* l : lights_)
        if (l->IsActiveAndEnabled()) return l;
    return nullptr;
}

// Queued draws last until the end of Render, so each camera whose mask includes the layer draws
// them. Mesh and material are kept as pointers and must stay alive until then.
void Renderer::Queue(Mesh* mesh, Material* material, const Matrix4& model, int layer, const Colour& colour) {
    if (!Active() || !mesh) return;  // nobody would ever draw it
    queued_.push_back({mesh, material, model, layer, colour});
}

int Renderer::AddOverlay(std::function<void()> draw, int order) {
    int id = nextOverlay_++;
    // Shared ownership lets Render hold on to an overlay that removes itself while it is being
    // drawn.
    overlays_.push_back(std::make_shared<Overlay>(Overlay{id, order, std::move(draw)}));
    // The stable sort keeps overlays of equal order in the sequence in which they were added;
    // higher orders are drawn later, on top.
    std::stable_sort(overlays_.begin(), overlays_.end(),
                     [](auto& a, auto& b) { return a->order < b->order; });
    return id;
}
void Renderer::RemoveOverlay(int id) {
    std::erase_if(overlays_, [&](auto& o) { return o->id == id; });
}

// Binds the target, or the window's framebuffer for null, and records its size and id;
// DrawShadowMap needs the id to come back and DrawItems needs the size for _ScreenParams. With a
// null target the window must be open, so callers check GetWindow() first.
void Renderer::BindTarget(RenderTexture* target) {
    GLuint fbo = target ? target->Framebuffer() : window_->ScreenFramebuffer();
    targetWidth_ = target ? target->Width() : window_->DrawableWidth();
    targetHeight_ = target ? target->Height() : window_->DrawableHeight();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, targetWidth_, targetHeight_);
    currentFbo_ = fbo;
}

// Runs the whole frame in a fixed order: cameras by depth, debug lines, overlays, then the swap of
// statistics. The queue is emptied after the cameras because they share it.
void Renderer::Render() {
    Window* w = GetWindow();
    Runtime* rt = Runtime::Current();
    if (!w || (rt && !rt->GetClock().drawFrame)) {
        // Null path: drop this frame's lists so they never pile up.
        DebugDraw::Take();
        queued_.clear();
        // Finished counts move to lastStats_ and counting starts again from zero, so readers of
        // lastStats_ do not see a half-counted frame.
        lastStats_ = frameStats_;
        frameStats_ = {};
        return;
    }
    w->MakeCurrent();
    std::vector<Camera*>& order = order_;
    order.clear();
    for (Camera* c : cameras_)
        if (c->IsActiveAndEnabled()) order.push_back(c);
    // Insertion sort: stable, in place, and there are few cameras.
    for (size_t i = 1; i < order.size(); ++i)
        for (size_t j = i; j > 0 && order[j]->depth < order[j - 1]->depth; --j)
            std::swap(order[j - 1], order[j]);
    // If the first camera does not clear to a colour, or there is no camera, the screen would
    // still show old contents, so it is cleared to black here.
    if (order.empty() || order.front()->clearFlags != CameraClearFlags::SolidColor) {
        BindTarget(nullptr);
        // glClear obeys the depth mask, and an earlier draw may have turned depth writes off.
        glDepthMask(GL_TRUE);
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (Camera* c : order) RenderCamera(*c, c->ReplacementShader(), c->ReplacementTag());

    std::vector<DebugLine> lines = DebugDraw::Take();
    if (!lines.empty()) DrawDebugLines(lines);

    if (!overlays_.empty()) {
        // An overlay may add or remove overlays: draw the ones there were.
        drawing_.assign(overlays_.begin(), overlays_.end());
        for (auto& o : drawing_) {
            // Bound again for each overlay, since the one before may have drawn to another target.
            BindTarget(nullptr);
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_CULL_FACE);
            o->draw();
        }
        drawing_.clear();
    }
    queued_.clear();
    gl::CheckErrors("frame");
    lastStats_ = frameStats_;
    frameStats_ = {};
    if (presentEachFrame) w->Present();
}

// Draws one camera, straight into its target when nothing needs the image, otherwise through a
// temporary one. `replacement` draws the scene with that shader instead of the materials' own,
// limited by `tag` if one is given.
void Renderer::RenderCamera(Camera& cam, Shader* replacement, const std::string& tag) {
    Window* w = GetWindow();
    if (!w) return;
    w->MakeCurrent();
    if (!gpu_) gpu_ = std::make_unique<Gpu>();
    gpu_->Ensure();
    ++frameStats_.cameras;

    RenderTexture* target = cam.targetTexture;
    const int width = target ? target->Width() : w->DrawableWidth();
    const int height = target ? target->Height() : w->DrawableHeight();
    const bool hasEffects =
        std::any_of(cam.gameObject()->Components().begin(), cam.gameObject()->Components().end(),
                    [](const auto& c) { return IsEffect(*c); });
    const bool wantDepth = cam.depthTextureMode != DepthTextureMode::None;
    // Clears what the camera's flags ask for in the bound target; flags other than SolidColor and
    // Depth leave it untouched.
    auto clear = [&] {
        glDepthMask(GL_TRUE);
        if (cam.clearFlags == CameraClearFlags::SolidColor) {
            Colour c = cam.backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (cam.clearFlags == CameraClearFlags::Depth) {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
    };

    // An image effect has to read the picture, and a depth texture has to come from an image that
    // shaders can sample, so either one forces the longer path below.
    if (!hasEffects && !wantDepth) {
        BindTarget(target);
        clear();
        DrawScene(cam, replacement, tag, width, height);
        return;
    }

    // Draw into an image the effects can read, then chain them.
    RenderTexture* first = RenderTexture::GetTemporary(width, height, 24);
    BindTarget(first);
    if (cam.clearFlags != CameraClearFlags::SolidColor) {
        // Keep what earlier cameras drew underneath.
        GLuint from = target ? target->Framebuffer() : w->ScreenFramebuffer();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, first->Framebuffer());
        // Copies colour alone. Both images have the same size, so nearest filtering moves pixels
        // one to one.
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        BindTarget(first);
    }
    clear();
    DrawScene(cam, replacement, tag, width, height);
    RenderTexture* depthNormals = nullptr;
    // Set after the scene has been drawn into `first`, because the depth becomes usable once it is
    // complete; effects then find it by name.
    if (wantDepth) Shader::SetGlobalTexture("_CameraDepthTexture", first->DepthTexture());
    if (cam.depthTextureMode == DepthTextureMode::DepthNormals) {
        depthNormals = RenderTexture::GetTemporary(width, height, 24);
        BindTarget(depthNormals);
        glDepthMask(GL_TRUE);
        glClearColor(0.5f, 0.5f, 1.f, 0.f);  // facing the camera, at the far plane
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Draws the scene a second time with the normals shader. Passing a replacement also keeps
        // this pass from making another shadow map.
        DrawScene(cam, Shader::Find("Hidden/DepthNormals"), {}, width, height);
        Shader::SetGlobalTexture("_CameraDepthNormalsTexture", depthNormals);
    }

    RenderTexture* src = first;
    // By index: an effect may add components to the camera's object.
    const auto& components = cam.gameObject()->Components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component* e = components[i].get();
        if (!IsEffect(*e)) continue;
        RenderTexture* dst = RenderTexture::GetTemporary(width, height, 0);
        // An effect that returns false has produced nothing, so its target is given back and the
        // next effect reads the same source. With two working effects, the first reads `first` and
        // writes A, the second reads A and writes B, A is released and B goes to the camera's
        // target.
        if (e->RenderedImage(*src, *dst)) {
            // `first` stays out of this release because its depth texture may still be in use as
            // _CameraDepthTexture by later effects.
            if (src != first) RenderTexture::ReleaseTemporary(src);
            src = dst;
        } else {
            RenderTexture::ReleaseTemporary(dst);
        }
    }
    Blit(src, target, nullptr);
    if (src != first) RenderTexture::ReleaseTemporary(src);
    RenderTexture::ReleaseTemporary(first);
    RenderTexture::ReleaseTemporary(depthNormals);
    // The temporaries have been given back, so the globals must not go on pointing at them.
    Shader::SetGlobalTexture("_CameraDepthTexture", nullptr);
    Shader::SetGlobalTexture("_CameraDepthNormalsTexture", nullptr);
}

void Renderer::DrawScene(Camera& cam, Shader* replacement, const std::string& tag, int width, int height) {
    PassParams& pass = gpu_->pass;
    pass.view = cam.ViewMatrix();
    const float aspect = height > 0 ? static_cast<float>(width) / height : 1.f;
    const float n = cam.nearClipPlane, f = cam.farClipPlane;
    if (cam.orthographic) {
        float hh = cam.orthographicSize, hw = hh * aspect;
        pass.proj = glm::orthoLH_NO(-hw, hw, -hh, hh, n, f);
    } else {
        pass.proj = glm::perspectiveLH_NO(glm::radians(cam.fieldOfView), aspect, n, f);
    }
    pass.projParams = {n, f, 1.f / f, cam.orthographic ? 1.f : 0.f};
    pass.cameraPosition = cam.transform().Position();

    items_.clear();
    DrawContext ctx;
    ctx.camera = &cam;
    ctx.cameraPosition = pass.cameraPosition;
    ctx.cameraRotation = cam.transform().Rotation();
    ctx.cameraForward = cam.transform().Forward();
    ctx.items = &items_;
    const auto planes = FrustumPlanes(pass.proj * pass.view);
    for (RendererBase* r : renderers_) {
        if (!r) continue;
        int layer = r->gameObject()->Layer();
        if (!(cam.cullingMask & (1u << (layer & 31)))) continue;
        Bounds b = r->Bounds();
        if (glm::length(b.extents) > 0.f && Outside(planes, b)) continue;
        r->Collect(ctx);
    }
    for (auto& q : queued_)
        if (cam.cullingMask & (1u << (q.layer & 31))) ctx.Add(q.mesh, q.material, q.model, q.colour);

    if (replacement && !tag.empty())
        std::erase_if(items_, [&](const DrawItem& it) { return it.material->tag != tag; });

    // Light and shadows for the lit shaders.
    Light* light = MainLight();
    UseLight(*gpu_, light);
    pass.shadows = false;
    const bool wantShadows = !replacement && RenderSettings::shadows && (!light || light->shadows) &&
                             std::any_of(items_.begin(), items_.end(), [](const DrawItem& it) {
                                 return it.queue < 2500 && it.material->GetShader()->Source().name != "Unlit";
                             });
    if (wantShadows) {
        // The light's box holds what this camera sees of the scene, up to
        // the shadow distance.
        Bounds scene;
        bool any = false;
        for (const DrawItem& it : items_) {
            if (it.queue >= 2500) continue;
            const Bounds local = it.mesh->GetBounds();
            for (const Vector3& c : local.Corners()) {
                const Vector3 w = Vector3(it.model * Vector4(c, 1.f));
                if (!any) scene = {w, Vector3(0.f)};
                scene.Encapsulate(w);
                any = true;
            }
        }
        const float shadowFar = std::clamp(RenderSettings::shadowDistance, n + 0.01f, std::max(f, n + 0.01f));
        const Matrix4 sliceProj =
            cam.orthographic ? glm::orthoLH_NO(-cam.orthographicSize * aspect, cam.orthographicSize * aspect,
                                               -cam.orthographicSize, cam.orthographicSize, n, shadowFar)
                             : glm::perspectiveLH_NO(glm::radians(cam.fieldOfView), aspect, n, shadowFar);
        const ShadowBox box = ShadowBox::Fit(sliceProj * pass.view, scene, gpu_->lightDir);
        if (box.covers) DrawShadowMap(box);
    }
    DrawItems(items_, pass.view, pass.proj, &cam, replacement);
}

void Renderer::DrawShadowMap(const ShadowBox& box) {
    PassParams& pass = gpu_->pass;
    RenderTexture*& map = gpu_->shadowMap;
    if (!map || map->Width() != box.mapWidth || map->Height() != box.mapHeight) {
        // Few sizes ever occur (powers of two), so each is kept once made.
        auto& kept = gpu_->shadowMaps[{box.mapWidth, box.mapHeight}];
        if (!kept) {
            kept =
                std::make_unique<RenderTexture>(box.mapWidth, box.mapHeight, 24, RenderTextureFormat::Depth);
            kept->SetName("ShadowMap");
        }
        map = kept.get();
    }
    GLuint keepFbo = currentFbo_;
    int keepW = targetWidth_, keepH = targetHeight_;
    BindTarget(map);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    casters_.clear();
    for (auto& it : items_)
        if (it.queue < 2500) casters_.push_back(it);
    PassParams keep = pass;
    pass.view = box.view;
    pass.proj = box.projection;
    RenderStats before = frameStats_;
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.f);
    DrawItems(casters_, box.view, box.projection, nullptr, Shader::Find("Hidden/ShadowCaster"));
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Shadow passes are counted apart so camera draw counts stay meaningful.
    frameStats_.shadowDrawCalls += frameStats_.drawCalls - before.drawCalls;
    frameStats_.drawCalls = before.drawCalls;
    frameStats_.triangles = before.triangles;
    frameStats_.instances = before.instances;
    pass = keep;
    glBindFramebuffer(GL_FRAMEBUFFER, keepFbo);
    glViewport(0, 0, keepW, keepH);
    currentFbo_ = keepFbo;
    targetWidth_ = keepW;
    targetHeight_ = keepH;
    pass.shadows = true;
    pass.shadowMatrix = box.ViewProjection();
}

// Sorts the items, packs their matrices and colours into one buffer, then draws runs that share
// mesh, material and main texture with one instanced call. A forced shader replaces the materials'
// shaders for the whole list.
void Renderer::DrawItems(std::vector<DrawItem>& items, const Matrix4& view, const Matrix4& proj, Camera*,
                         Shader* forcedShader) {
    if (items.empty()) return;
    PassParams& pass = gpu_->pass;
    // Collection order breaks ties, so an in-place sort keeps it as a
    // stable one would, without a temporary buffer every frame.
    for (size_t k = 0; k < items.size(); ++k) items[k].sequence = static_cast<uint32_t>(k);
    std::sort(items.begin(), items.end(), [&](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        // From queue 2500 up, the order on screen matters more than the number of draw calls,
        // because blending depends on what is already there. Below it the depth test sorts out
        // visibility, so items are grouped by shader, material, texture and mesh.
        if (a.queue >= 2500) {
            if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
            if (a.distance != b.distance) return a.distance > b.distance;  // back to front
            return a.sequence < b.sequence;
        }
        Shader* sa = forcedShader ? forcedShader : a.material->GetShader();
        Shader* sb = forcedShader ? forcedShader : b.material->GetShader();
        // Comparing addresses gives no meaningful order; it just brings equal items together so
        // that they form longer runs.
        if (sa != sb) return sa < sb;
        if (a.material != b.material) return a.material < b.material;
        if (a.mainTexture != b.mainTexture) return a.mainTexture < b.mainTexture;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.sequence < b.sequence;
    });

    auto& data = gpu_->instances;
    // Packed after the sort, so that item i sits at float i * 24 and a run is one unbroken stretch
    // of the buffer.
    data.resize(items.size() * kInstanceFloats);
    for (size_t i = 0; i < items.size(); ++i) {
        float* d = &data[i * kInstanceFloats];
        std::copy_n(glm::value_ptr(items[i].model), 16, d);
        std::copy_n(glm::value_ptr(items[i].colour), 4, d + 16);
        std::copy_n(glm::value_ptr(items[i].uvRect), 4, d + 20);
    }
    glBindBuffer(GL_ARRAY_BUFFER, gpu_->instanceVbo.id);
    size_t bytes = data.size() * sizeof(float);
    if (bytes > gpu_->instanceCapacity) {
        // At least doubling means that a slowly growing scene does not reallocate each frame: from
        // 9600 bytes, a need of 9696 grows the buffer to 19200.
        gpu_->instanceCapacity = std::max(bytes, gpu_->instanceCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(gpu_->instanceCapacity), nullptr,
                     GL_STREAM_DRAW);
    } else {
        // Orphan the old storage so the driver need not wait for earlier draws.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(gpu_->instanceCapacity), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data.data());

    const Matrix4 viewProj = proj * view;
    Shader* lastShader = nullptr;
    const Material* lastMaterial = nullptr;
    const Texture* lastMainTex = nullptr;
    uint64_t lastMaterialVersion = 0;
    size_t i = 0;
    while (i < items.size()) {
        size_t j = i + 1;
        Shader* sh = forcedShader ? forcedShader : items[i].material->GetShader();
        // Only neighbours are merged. A hundred particles with one quad and material become one
        // call if nothing else was sorted between them.
        while (j < items.size() && items[j].mesh == items[i].mesh && items[j].material == items[i].material &&
               items[j].mainTexture == items[i].mainTexture)
            ++j;
        Mesh* mesh = items[i].mesh;
        Material* mat = items[i].material;
        Texture* mainTex = items[i].mainTexture;
        const GLsizei count = static_cast<GLsizei>(j - i);
        const size_t first = i;
        i = j;

        // A shader that cannot be used is replaced by the error shader, so the run still appears;
        // if that fails too, the run is skipped.
        if (!sh->Use()) {
            sh = Shader::Error();
            if (!sh->Use()) continue;
        }
        // Uniforms belong to a program, so they have to be sent again after a switch. Names the
        // program lacks give location -1, which GL ignores.
        if (sh != lastShader) {
            ApplyState(sh->Source());
            glUniformMatrix4fv(sh->Uniform("u_ViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
            glUniformMatrix4fv(sh->Uniform("u_View"), 1, GL_FALSE, glm::value_ptr(view));
            glUniform3fv(sh->Uniform("u_LightDir"), 1, glm::value_ptr(gpu_->lightDir));
            glUniform3f(sh->Uniform("u_LightColour"), gpu_->lightColour.r, gpu_->lightColour.g,
                        gpu_->lightColour.b);
            const Colour& amb = RenderSettings::ambientLight;
            glUniform3f(sh->Uniform("u_Ambient"), amb.r, amb.g, amb.b);
            glUniform4fv(sh->Uniform("_ProjectionParams"), 1, glm::value_ptr(pass.projParams));
            glUniform3fv(sh->Uniform("u_CameraPos"), 1, glm::value_ptr(pass.cameraPosition));
            glUniform4f(sh->Uniform("_ScreenParams"), static_cast<float>(targetWidth_),
                        static_cast<float>(targetHeight_), 0.f, 0.f);
            glUniform1f(sh->Uniform("u_ShadowOn"), pass.shadows ? 1.f : 0.f);
            glUniform1f(sh->Uniform("u_ShadowStrength"), gpu_->shadowStrength);
            glUniformMatrix4fv(sh->Uniform("u_ShadowMatrix"), 1, GL_FALSE, glm::value_ptr(pass.shadowMatrix));
            if (GLint loc = sh->Uniform("u_ShadowMap"); loc >= 0) {
                glActiveTexture(GL_TEXTURE0 + kShadowUnit);
                // Without shadows the unit is emptied, so a map from an earlier pass does not stay
                // bound.
                glBindTexture(GL_TEXTURE_2D, pass.shadows ? gpu_->shadowMap->GlTexture() : 0);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
                glActiveTexture(GL_TEXTURE0);
                glUniform1i(loc, kShadowUnit);
            }
            lastShader = sh;
            // The new program has not received this material's values yet, so the next test must
            // not take it for unchanged.
            lastMaterial = nullptr;
        }
        // The version catches a material whose values were changed while the pointer stayed the
        // same.
        if (mat != lastMaterial || mat->Version() != lastMaterialVersion || mainTex != lastMainTex) {
            // A forced shader gets its own default values, since the material's properties were
            // meant for another shader. The main texture of the item is still passed on.
            ApplyMaterial(*sh, forcedShader && sh != mat->GetShader() ? nullptr : mat,
                          mainTex ? "_MainTex" : "", mainTex);
            lastMaterial = mat;
            lastMainTex = mainTex;
            lastMaterialVersion = mat->Version();
        }
        const Bounds& b = mesh->GetBounds();
        if (GLint loc = sh->Uniform("u_BoundsMin"); loc >= 0) glUniform3fv(loc, 1, glm::value_ptr(b.Min()));
        if (GLint loc = sh->Uniform("u_BoundsMax"); loc >= 0) glUniform3fv(loc, 1, glm::value_ptr(b.Max()));

        // No vertex array is bound here explicitly: the pointers and the draw below act on the one
        // Vao() leaves bound. The instance buffer is bound again because an upload in Vao() may
        // bind another.
        if (!mesh->Vao()) continue;
        glBindBuffer(GL_ARRAY_BUFFER, gpu_->instanceVbo.id);
        const GLsizei stride = kInstanceFloats * sizeof(float);
        // Each run points the attributes at its own first instance, since the draw counts from 0.
        // An instance takes 96 bytes, so a run starting at item 10 begins at byte 960.
        const size_t base = first * kInstanceFloats * sizeof(float);
        for (GLuint k = 0; k < 6; ++k) {
            GLuint loc = 4 + k;
            // The matrix fills locations 4 to 7, one column each; the colour follows at byte 64 in
            // location 8 and the uv rect at byte 80 in location 9.
            size_t offset = base + (k < 4 ? k * 4 : (k == 4 ? 16 : 20)) * sizeof(float);
            glEnableVertexAttribArray(loc);
            glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
            // Advances once per instance and not per vertex, so that the vertices of one copy
            // share the same values.
            glVertexAttribDivisor(loc, 1);
        }
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(mesh->indices.size()), GL_UNSIGNED_INT,
                                nullptr, count);
        ++frameStats_.drawCalls;
        frameStats_.triangles += static_cast<int>(mesh->TriangleCount()) * count;
        frameStats_.instances += count;
    }
    glBindVertexArray(0);
}

// Draws the lines as the main camera sees them, into that camera's target. Without a main camera
// they are dropped.
void Renderer::DrawDebugLines(const std::vector<DebugLine>& lines) {
    Camera* cam = Camera::Main();
    if (!cam) return;
    Shader* sh = Shader::Find("Hidden/Lines");
    if (!sh->Use()) return;
    if (!gpu_) gpu_ = std::make_unique<Gpu>();
    gpu_->Ensure();
    BindTarget(cam->targetTexture);
    std::vector<float> v;
    // Two ends of seven floats make 14 per line.
    v.reserve(lines.size() * 14);
    for (auto& l : lines)
        for (const Vector3& p : {l.from, l.to})
            v.insert(v.end(), {p.x, p.y, p.z, l.colour.r, l.colour.g, l.colour.b, l.colour.a});
    ApplyState(sh->Source());
    Matrix4 vp = cam->ViewProjectionMatrix();
    glUniformMatrix4fv(sh->Uniform("u_ViewProj"), 1, GL_FALSE, glm::value_ptr(vp));
    glBindVertexArray(gpu_->lineVao.id);
    glBindBuffer(GL_ARRAY_BUFFER, gpu_->lineVbo.id);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines.size() * 2));
    glBindVertexArray(0);
    ++frameStats_.drawCalls;
}

// Draws one mesh at once into whatever target is bound, without culling or queueing. The caller
// gives the complete view-projection matrix, so the view passed on is the identity.
void Renderer::DrawNow(Mesh* mesh, Material* material, const Matrix4& model, const Matrix4& viewProjection,
                       const Colour& colour) {
    if (!GetWindow() || !mesh) return;
    if (!gpu_) gpu_ = std::make_unique<Gpu>();
    gpu_->Ensure();
    std::vector<DrawItem> one(1);
    one[0].mesh = mesh;
    one[0].material = material ? material : Material::DefaultUnlit();
    one[0].model = model;
    one[0].colour = colour.ToVector4();
    one[0].queue = one[0].material->RenderQueue();
    // Lit like a camera pass, not by whatever light the last camera left behind.
    UseLight(*gpu_, MainLight());
    // Saved and put back, so that a call made between camera passes leaves their values as they
    // were. Shadows are off because the last map was fitted to another view.
    PassParams keep = gpu_->pass;
    gpu_->pass.shadows = false;
    DrawItems(one, Matrix4(1.f), viewProjection, nullptr, nullptr);
    gpu_->pass = keep;
}

// Draws `source` over the whole of `destination`, or of the window for null, using the material's
// shader or a plain copy. The source takes the place of _MainTex.
void Renderer::Blit(RenderTexture* source, RenderTexture* destination, Material* material) {
    Window* w = GetWindow();
    if (!w) return;
    if (!gpu_) gpu_ = std::make_unique<Gpu>();
    gpu_->Ensure();
    Shader* sh = material ? material->GetShader() : Shader::Find("Hidden/Blit");
    if (!sh->Use()) {
        sh = Shader::Find("Hidden/Blit");
        if (!sh->Use()) return;
        // The material's values belong to the shader that failed, so the plain copy runs without
        // them.
        material = nullptr;
    }
    // Bind the source before the target: a render texture made on first use
    // binds its own framebuffer while it is made.
    if (source) source->Create();
    BindTarget(destination);
    ApplyState(sh->Source());
    // Overrides the shader's own state: the picture must cover the target whatever depth it holds,
    // and must not write any.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glUniform4fv(sh->Uniform("_ProjectionParams"), 1, glm::value_ptr(gpu_->pass.projParams));
    ApplyMaterial(*sh, material, "_MainTex", source);
    glBindVertexArray(gpu_->emptyVao.id);
    // No vertex data is bound, so the shader has to make the three corners from the vertex index.
    // An empty vertex array is bound because core GL refuses to draw without one.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++frameStats_.drawCalls;
    ++frameStats_.triangles;
}

bool Renderer::ReadScreen(std::vector<uint8_t>& rgba, int& width, int& height) {
    Window* w = GetWindow();
    if (!w) return false;
    return w->ReadPixels(rgba, width, height);
}

namespace {
// stb's own file writer ignores failed writes; a full disk must not pass for a PNG.
bool WritePngFile(const std::string& path, int width, int height, const uint8_t* rgba) {
    struct Sink {
        std::FILE* file;
        bool ok;
    } sink{std::fopen(path.c_str(), "wb"), true};
    if (!sink.file) return false;
    // Called by stb with pieces of the file. After one failed write `ok` stays false and later
    // pieces are not written, because && stops before fwrite.
    auto write = [](void* context, void* data, int size) {
        auto* s = static_cast<Sink*>(context);
        s->ok =
            s->ok && std::fwrite(data, 1, static_cast<size_t>(size), s->file) == static_cast<size_t>(size);
    };
    const bool encoded = stbi_write_png_to_func(write, &sink, width, height, 4, rgba, width * 4) != 0;
    // The close comes first so that it runs even after a failure, and its result counts because
    // buffered bytes may reach the disk only then.
    return (std::fclose(sink.file) == 0) && encoded && sink.ok;
}
}  // namespace

bool Renderer::WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                        bool bottomRowFirst) {
    // The buffer has to hold four bytes per pixel: 2 x 2 needs 16. The cast makes the product
    // size_t, so a large image does not overflow int.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) return false;
    const size_t stride = static_cast<size_t>(width) * 4;
    if (!bottomRowFirst) return WritePngFile(path, width, height, rgba.data());
    std::vector<uint8_t> flipped(stride * height);
    // PNG starts with the top row, so rows are copied in reverse: with height 3, output row 0
    // takes source row 2.
    for (int y = 0; y < height; ++y)
        std::copy_n(rgba.data() + (height - 1 - y) * stride, stride, flipped.data() + y * stride);
    return WritePngFile(path, width, height, flipped.data());
}

bool Renderer::Screenshot(const std::string& path) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    if (!ReadScreen(px, w, h)) {
        Log::Errorf("screenshot '{}' not taken: no window to read", path);
        return false;
    }
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;  // the screen is opaque
    if (!WritePng(path, w, h, px, false)) {
        Log::Errorf("screenshot '{}' not written", path);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- Graphics

namespace {
// Null when no runtime is current, in which case the Graphics drawing calls below do nothing.
Renderer* CurrentRenderer() {
    Runtime* rt = Runtime::Current();
    return rt ? &rt->Module<Renderer>() : nullptr;
}
}  // namespace

// Queues the mesh for the cameras of the next Render, whereas DrawMeshNow further down draws
// before it returns.
void Graphics::DrawMesh(Mesh* mesh, const Matrix4& matrix, Material* material, int layer,
                        const Colour& colour) {
    if (Renderer* r = CurrentRenderer()) r->Queue(mesh, material, matrix, layer, colour);
}
void Graphics::Blit(RenderTexture* source, RenderTexture* destination, Material* material) {
    if (Renderer* r = CurrentRenderer()) r->Blit(source, destination, material);
}
void Graphics::DrawMeshNow(Mesh* mesh, const Matrix4& matrix, Material* material,
                           const Matrix4& viewProjection) {
    if (Renderer* r = CurrentRenderer()) r->DrawNow(mesh, material, matrix, viewProjection);
}
// Maps pixels to clip space with the origin at the bottom left and y upwards: on a screen 800
// wide, x = 400 lands at 0. Depths from -1 to 1 are kept.
Matrix4 Graphics::ScreenProjection() {
    return glm::orthoLH_NO(0.f, static_cast<float>(Screen::Width()), 0.f,
                           static_cast<float>(Screen::Height()), -1.f, 1.f);
}

}  // namespace engine
