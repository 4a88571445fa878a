#pragma once
// Cameras look along their object's +z (left-handed world: x right, y up).
// Viewport points are 0..1 from the bottom-left; screen points are pixels
// from the bottom-left of the camera's target (the screen or its texture).
#include <string>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/math/colour.h"
#include "engine/math/types.h"
#include "engine/render/ray.h"

namespace engine {

class RenderTexture;
class Shader;

enum class CameraClearFlags { SolidColor, Depth, Nothing };
enum class DepthTextureMode { None, Depth, DepthNormals };
const EnumInfo& EnumInfoOf(CameraClearFlags);
const EnumInfo& EnumInfoOf(DepthTextureMode);

class Camera : public Component {
public:
    bool orthographic = false;
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    float orthographicSize = 5.f;  // half the view height in world units
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Colour backgroundColor{0.19f, 0.30f, 0.47f, 1.f};
    float depth = 0.f;                   // lower draws first
    uint32_t cullingMask = 0xFFFFFFFFu;  // layers drawn
    RenderTexture* targetTexture = nullptr;
    // Screen effects read "_CameraDepthTexture" / "_CameraDepthNormalsTexture".
    DepthTextureMode depthTextureMode = DepthTextureMode::None;

    // First enabled camera whose object is tagged "MainCamera".
    static Camera* Main();
    // Enabled cameras in draw order.
    static std::vector<Camera*> AllCameras();

    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    Matrix4 ViewMatrix() const;
    Matrix4 ProjectionMatrix() const;
    Matrix4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    // z: distance in front of the camera along its forward.
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;

    // Draws now (into targetTexture when set), even when disabled. Nothing without GL.
    void Render();
    // One render with `shaderName` for the objects whose material tag is
    // `replacementTag` (every object when the tag is empty); others are skipped.
    void RenderWithShader(const std::string& shaderName, const std::string& replacementTag);
    // The same for every later render of this camera.
    void SetReplacementShader(const std::string& shaderName, const std::string& replacementTag);
    void ResetReplacementShader();
    Shader* ReplacementShader() const { return replacement_; }
    const std::string& ReplacementTag() const { return replacementTag_; }

    void Enabled() override;
    void Disabled() override;
    void Fields(FieldVisitor& v) override;

private:
    Shader* replacement_ = nullptr;
    std::string replacementTag_;
};

}  // namespace engine
