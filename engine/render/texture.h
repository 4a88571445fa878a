#pragma once
// Textures: images from PNG files or pixels, render targets, and sprites
// (a rectangle of a texture).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/fields.h"
#include "engine/math/bounds.h"
#include "engine/math/colour.h"
#include "engine/render/gl.h"

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class WrapMode { Repeat, Clamp };
const EnumInfo& EnumInfoOf(FilterMode);
const EnumInfo& EnumInfoOf(WrapMode);

class Texture : public Asset {
public:
    int Width() const { return width_; }
    int Height() const { return height_; }
    Vector2 TexelSize() const { return {width_ > 0 ? 1.f / width_ : 0.f, height_ > 0 ? 1.f / height_ : 0.f}; }
    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Repeat;

    // The GL texture to sample (made or refreshed on demand); 0 without GL.
    virtual GLuint GlTexture() = 0;

    void Fields(FieldVisitor& v) override {
        v.Field("filterMode", filterMode);
        v.Field("wrapMode", wrapMode);
    }

protected:
    void ApplySampling(GLenum target, bool mipmaps);
    int width_ = 0;
    int height_ = 0;
};

class Texture2D : public Texture {
public:
    Texture2D() = default;
    // RGBA8 pixels, bottom row first (GL order).
    Texture2D(int width, int height, std::vector<uint8_t> rgba);
    ~Texture2D() override;

    // A PNG (or any format stb_image reads). A missing or broken file logs one
    // error and gives a magenta-and-black checker instead, so it stays visible.
    static std::unique_ptr<Texture2D> Load(const std::string& path);
    bool LoadFile(const std::string& path);

    void SetPixels(int width, int height, std::vector<uint8_t> rgba);
    void SetPixel(int x, int y, const Colour& c);
    Colour GetPixel(int x, int y) const;
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    // Re-uploads after SetPixel calls.
    void Apply() { dirty_ = true; }

    GLuint GlTexture() override;

    // Shared built-ins.
    static Texture2D* White();
    static Texture2D* Black();
    // A soft round dot, the default particle image.
    static Texture2D* SoftDot();

    // Content: "file" is the image path inside the content folder; Loaded()
    // reads it. It resolves against the root of the store loading the asset,
    // else against the file root; ".." and paths or links leading outside
    // the folder are refused.
    static void SetFileRoot(std::string root);
    static const std::string& FileRoot();
    std::string file;
    bool mipmaps = true;
    void Fields(FieldVisitor& v) override {
        Texture::Fields(v);
        v.Field("file", file);
        v.Field("mipmaps", mipmaps);
    }
    void Loaded() override;

private:
    void MakeChecker();
    std::vector<uint8_t> pixels_;
    gl::Handle tex_;
    bool dirty_ = true;
};

enum class RenderTextureFormat { RGBA8, R8, Depth };
const EnumInfo& EnumInfoOf(RenderTextureFormat);

// A render target: a colour texture (RGBA8 or a single 8-bit red channel)
// with an optional depth buffer, or a depth texture alone. The depth buffer
// is a texture too, so screen effects can sample it.
class RenderTexture : public Texture {
public:
    RenderTexture() = default;
    RenderTexture(int width, int height, int depthBits = 24,
                  RenderTextureFormat format = RenderTextureFormat::RGBA8);
    ~RenderTexture() override;
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    RenderTextureFormat format = RenderTextureFormat::RGBA8;
    int depth = 24;        // 0: no depth buffer
    int antiAliasing = 1;  // kept for authoring; targets are not multisampled
    int anisoLevel = 0;

    void SetSize(int width, int height);
    // GL objects are made on first use; Create() makes them now. False without GL.
    bool Create();
    void Release();
    bool IsCreated() const { return fbo_.Valid(); }

    GLuint GlTexture() override;  // colour (or depth for the Depth format)
    GLuint GlDepthTexture();
    // The depth buffer as a texture for materials (null without a depth buffer).
    Texture* DepthTexture();
    GLuint Framebuffer();
    // RGBA rows, bottom row first; R8 comes back with the red channel only set.
    std::vector<uint8_t> ReadPixels();

    // Pooled targets for effect chains; released ones are reused by size and format.
    static RenderTexture* GetTemporary(int width, int height, int depthBits = 0,
                                       RenderTextureFormat format = RenderTextureFormat::RGBA8);
    static void ReleaseTemporary(RenderTexture* rt);

    void Fields(FieldVisitor& v) override {
        Texture::Fields(v);
        v.Field("width", width_);
        v.Field("height", height_);
        v.Field("depth", depth);
        v.Field("format", format);
        v.Field("antiAliasing", antiAliasing);
    }

private:
    gl::Handle fbo_, colour_, depthTex_;
    std::unique_ptr<Texture> depthView_;
    int madeWidth_ = 0, madeHeight_ = 0, madeDepth_ = 0;
    RenderTextureFormat madeFormat_ = RenderTextureFormat::RGBA8;
};

// A rectangle of a texture in pixels (bottom-left origin), with a pivot and
// 9-slice borders.
class Sprite : public Asset {
public:
    Sprite() = default;
    Sprite(Texture2D* tex, Rect r = {}, Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.f);

    Texture2D* texture = nullptr;
    Rect rect;  // empty: the whole texture
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.f;
    Vector4 border{0.f};  // left, bottom, right, top in pixels

    Rect PixelRect() const;
    // Texture coordinates (u0, v0, u1, v1).
    Vector4 UvRect() const;
    // Size in world units.
    Vector2 Size() const;

    void Fields(FieldVisitor& v) override {
        v.Field("texture", texture);
        Vector4 r{rect.x, rect.y, rect.width, rect.height};  // x, y, width, height
        v.Field("rect", r);
        rect = {r.x, r.y, r.z, r.w};
        v.Field("pivot", pivot);
        v.Field("pixelsPerUnit", pixelsPerUnit);
        v.Field("border", border);
    }
};

}  // namespace engine
