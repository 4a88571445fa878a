/*
 * Turns camera settings into view and projection matrices, and converts points between world,
 * viewport and pixel space. Pixel conversions scale the viewport ones by the target's size, and
 * rays are built from two unprojected points. Enabling a camera adds it to the runtime's renderer
 * and disabling removes it; the static lookups search that renderer's list. Rendering is handed to
 * the renderer, along with any replacement shader stored here.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/runtime.h"
#include "engine/math/matrix.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/render/window.h"

namespace engine {

const EnumInfo& EnumInfoOf(CameraClearFlags) {
    static const EnumInfo info{{{"SolidColor", 0}, {"Depth", 1}, {"Nothing", 2}}};
    return info;
}
const EnumInfo& EnumInfoOf(DepthTextureMode) {
    static const EnumInfo info{{{"None", 0}, {"Depth", 1}, {"DepthNormals", 2}}};
    return info;
}

namespace {
Renderer* CurrentRenderer() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->GetSubsystem<Renderer>() : nullptr;
}
}  // namespace

Camera* Camera::Main() {
    Renderer* r = CurrentRenderer();
    if (!r) return nullptr;
    // The first match in the renderer's list order wins; depth plays no part.
    for (Camera* c : r->Cameras())
        if (c->IsActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> out;
    if (Renderer* r = CurrentRenderer())
        for (Camera* c : r->Cameras())
            if (c->IsActiveAndEnabled()) out.push_back(c);
    // Stable, so cameras of equal depth keep the renderer's order.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

void Camera::Enabled() {
    gameObject()->GetRuntime()->Module<Renderer>().Add(this);
}
void Camera::Disabled() {
    if (Renderer* r = gameObject()->GetRuntime()->GetSubsystem<Renderer>()) r->Remove(this);
}

int Camera::PixelWidth() const {
    return targetTexture ? targetTexture->Width() : Screen::Width();
}
int Camera::PixelHeight() const {
    return targetTexture ? targetTexture->Height() : Screen::Height();
}
float Camera::Aspect() const {
    int h = PixelHeight();
    return h > 0 ? static_cast<float>(PixelWidth()) / h : 1.f;
}

Matrix4 Camera::ViewMatrix() const {
    // The camera's pose without scale, inverted: world to camera space (+z forward).
    const Transform& t = transform();
    // Leaving scale out keeps a scaled object from stretching the view, and matches
    // ViewportToWorldPoint, which also uses just position and rotation.
    return math::Inverse(math::TRS(t.Position(), t.Rotation(), Vector3(1.f)));
}

Matrix4 Camera::ProjectionMatrix() const {
    float a = Aspect();
    if (orthographic) {
        // Size 5 with aspect 2 shows 10 units of height and 20 of width.
        float h = orthographicSize, w = h * a;
        return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), a, nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector3 local = math::MultiplyPoint3x4(ViewMatrix(), world);
    Vector4 clip = ProjectionMatrix() * Vector4(local, 1.f);
    float w = clip.w;
    // In perspective w equals the depth, so a point level with the camera would divide by zero; it
    // lands very far off instead. Points behind keep a negative w, which mirrors x and y, so
    // callers should check z.
    if (std::abs(w) < 1e-12f) w = 1e-12f;
    Vector2 ndc = Vector2(clip) / w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, local.z};
}

// Undoes WorldToViewportPoint directly, without inverting a matrix. With a 90 degree view and
// aspect 1, viewport (1, 0.5, 10) becomes local (10, 0, 10).
Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    float a = Aspect();
    float x = v.x * 2.f - 1.f, y = v.y * 2.f - 1.f;
    Vector3 local;
    if (orthographic) {
        local = {x * orthographicSize * a, y * orthographicSize, v.z};
    } else {
        float t = std::tan(glm::radians(fieldOfView) * 0.5f);
        local = {x * t * a * v.z, y * t * v.z, v.z};
    }
    const Transform& tr = transform();
    return tr.Position() + tr.Rotation() * local;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * PixelWidth(), v.y * PixelHeight(), v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const {
    // At least 1, so an empty target cannot divide by zero.
    int w = std::max(PixelWidth(), 1), h = std::max(PixelHeight(), 1);
    return ViewportToWorldPoint({s.x / w, s.y / h, s.z});
}

Ray Camera::ViewportPointToRay(const Vector3& v) const {
    // From the near plane through the point (parallel rays when orthographic).
    Vector3 nearPoint = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    // One unit deeper at the same viewport position; the difference gives the direction. The z
    // passed in is ignored.
    Vector3 farPoint = ViewportToWorldPoint({v.x, v.y, nearClipPlane + 1.f});
    Vector3 d = farPoint - nearPoint;
    float l = glm::length(d);
    return {nearPoint, l > 0 ? d / l : transform().Forward()};
}

Ray Camera::ScreenPointToRay(const Vector3& s) const {
    int w = std::max(PixelWidth(), 1), h = std::max(PixelHeight(), 1);
    return ViewportPointToRay({s.x / w, s.y / h, s.z});
}

void Camera::Render() {
    if (Runtime* rt = gameObject()->GetRuntime())
        if (Renderer* r = rt->GetSubsystem<Renderer>(); r && r->Active())
            r->RenderCamera(*this, replacement_, replacementTag_);
}

void Camera::RenderWithShader(const std::string& shaderName, const std::string& replacementTag) {
    // Uses the given shader for this call alone; the stored replacement is neither read nor
    // changed.
    if (Runtime* rt = gameObject()->GetRuntime())
        if (Renderer* r = rt->GetSubsystem<Renderer>(); r && r->Active())
            r->RenderCamera(*this, Shader::Find(shaderName), replacementTag);
}

void Camera::SetReplacementShader(const std::string& shaderName, const std::string& replacementTag) {
    // Looked up once, here; Render() passes this pointer on until it is reset.
    replacement_ = Shader::Find(shaderName);
    replacementTag_ = replacementTag;
}

void Camera::ResetReplacementShader() {
    replacement_ = nullptr;
    replacementTag_.clear();
}

void Camera::Fields(FieldVisitor& v) {
    v.Field("orthographic", orthographic);
    v.Field("fieldOfView", fieldOfView);
    v.Field("nearClipPlane", nearClipPlane);
    v.Field("farClipPlane", farClipPlane);
    v.Field("orthographicSize", orthographicSize);
    v.Field("clearFlags", clearFlags);
    v.Field("backgroundColor", backgroundColor);
    v.Field("depth", depth);
    // The mask passes through the visitor as an int and is copied back, so a visitor that writes
    // takes effect. All layers appear as -1 and return as 0xFFFFFFFF.
    int mask = static_cast<int>(cullingMask);
    v.Field("cullingMask", mask);
    cullingMask = static_cast<uint32_t>(mask);
    v.Field("targetTexture", targetTexture);
    v.Field("depthTextureMode", depthTextureMode);
}

}  // namespace engine
