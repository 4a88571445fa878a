/*
 * Keeps images as RGBA8 bytes in memory and turns them into GL textures when something asks to
 * sample them; render targets, pooled temporaries and sprite rectangles build on the same base.
 * Changing a Texture2D's pixels only touches the bytes and raises dirty_, and GlTexture() later
 * makes the name and uploads. A RenderTexture sends each of its GL getters through Create(), which
 * compares the wanted size, format and depth with those last made and rebuilds on a difference.
 * Images that cannot be read or have the wrong byte count end up as the checker.
 */
#include "engine/render/texture.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "engine/core/content_path.h"
#include "engine/core/log.h"

namespace engine {

// The argument only picks the overload and its value is not read. The numbers must stay in step
// with the order of the enumerators.
const EnumInfo& EnumInfoOf(FilterMode) {
    static const EnumInfo info{{{"Point", 0}, {"Bilinear", 1}, {"Trilinear", 2}}};
    return info;
}
const EnumInfo& EnumInfoOf(WrapMode) {
    static const EnumInfo info{{{"Repeat", 0}, {"Clamp", 1}}};
    return info;
}
const EnumInfo& EnumInfoOf(RenderTextureFormat) {
    static const EnumInfo info{{{"RGBA8", 0}, {"R8", 1}, {"Depth", 2}}};
    return info;
}

// Acts on the texture bound to `target`, so bind first. The minifying filter has to be set even
// without mipmaps, because GL's default one expects mip levels and a texture lacking them would
// count as incomplete. Point stays GL_NEAREST even when levels exist, and Trilinear without
// mipmaps comes down to GL_LINEAR.
void Texture::ApplySampling(GLenum target, bool mipmaps) {
    GLint mag = filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint min = mag;
    if (mipmaps && filterMode != FilterMode::Point)
        min = filterMode == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
    GLint wrap = wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, wrap);
}

// ---------------------------------------------------------------- Texture2D

Texture2D::Texture2D(int width, int height, std::vector<uint8_t> rgba) {
    SetPixels(width, height, std::move(rgba));
}

Texture2D::~Texture2D() {
    if (tex_.Valid()) glDeleteTextures(1, &tex_.id);
}

std::unique_ptr<Texture2D> Texture2D::Load(const std::string& path) {
    auto t = std::make_unique<Texture2D>();
    t->LoadFile(path);
    return t;
}

// Returns false with the checker in place when the image cannot be decoded, so the object has
// pixels either way. `file` is set to `path` before reading, whatever the outcome. Asking
// stb_image for 4 channels makes the buffer w * h * 4 bytes even for a grey or RGB image.
bool Texture2D::LoadFile(const std::string& path) {
    file = path;
    int w = 0, h = 0, n = 0;
    stbi_set_flip_vertically_on_load(1);  // GL wants the bottom row first
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    stbi_set_flip_vertically_on_load(0);  // the flag is global to stb_image
    if (!data) {
        Log::Errorf("texture '{}' not loaded: {}", path,
                    stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        MakeChecker();
        return false;
    }
    // The bytes are copied into the vector, so stb_image's buffer can be freed straight after.
    // Widening w first keeps the product out of int arithmetic.
    SetPixels(w, h, std::vector<uint8_t>(data, data + static_cast<size_t>(w) * h * 4));
    stbi_image_free(data);
    return true;
}

namespace {
// A static inside a function is built at the first call, so the root can be set or read while
// other globals are still being constructed.
std::string& FileRootRef() {
    static std::string root;
    return root;
}
}  // namespace

void Texture2D::SetFileRoot(std::string root) {
    FileRootRef() = std::move(root);
}
const std::string& Texture2D::FileRoot() {
    return FileRootRef();
}

// With no `file` the pixels set by code are left alone. The root is the loading store's if there
// is one, then the file root, then the working directory. A refused path throws while a store is
// loading, and is otherwise logged.
void Texture2D::Loaded() {
    if (file.empty()) return;
    // An image named by a content file lies inside the content folder.
    const std::filesystem::path& loading = ContentPath::LoadingRoot();
    const std::filesystem::path root = !loading.empty()     ? loading
                                       : FileRoot().empty() ? std::filesystem::path(".")
                                                            : std::filesystem::path(FileRoot());
    std::string why;
    std::optional<std::filesystem::path> path = ContentPath::Resolve(root, file, &why);
    if (!path) {
        // Placed before the throw, so the texture holds the checker on both ways out.
        MakeChecker();
        if (!loading.empty()) throw std::runtime_error("/file: " + why);  // an error of the asset's file
        Log::Errorf("texture '{}' not loaded: {}", Name(), why);
        return;
    }
    // LoadFile() overwrites `file` with the resolved path. Without putting the authored one back,
    // Fields() would hand out a path tied to this root.
    std::string authored = file;
    LoadFile(path->string());
    file = authored;  // keep what was authored
}

// Squares are two pixels wide: (0,0) sums to 0 and is magenta, (2,0) sums to 1 and is black, (2,2)
// sums to 2 and is magenta again. Point filtering keeps the edges hard, and replaces the texture's
// own filterMode.
void Texture2D::MakeChecker() {
    std::vector<uint8_t> px(8 * 8 * 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            bool on = ((x / 2) + (y / 2)) % 2 == 0;
            uint8_t* p = &px[(y * 8 + x) * 4];
            p[0] = on ? 255 : 0;
            p[1] = 0;
            p[2] = on ? 255 : 0;
            p[3] = 255;
        }
    filterMode = FilterMode::Point;
    SetPixels(8, 8, std::move(px));
}

// Makes no GL call, so it works without a context. The byte count must match exactly: 2 x 2 pixels
// need 16 bytes. A mismatch falls to MakeChecker(), which calls back here with 8 * 8 * 4 = 256
// bytes and passes the test, so the two cannot recurse further.
void Texture2D::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        Log::Errorf("texture '{}': {} bytes do not make {} x {} RGBA pixels", Name(), rgba.size(), width,
                    height);
        MakeChecker();
        return;
    }
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    dirty_ = true;
}

void Texture2D::SetPixel(int x, int y, const Colour& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    auto b = [](float f) { return static_cast<uint8_t>(std::lround(std::clamp(f, 0.f, 1.f) * 255.f)); };
    p[0] = b(c.r);
    p[1] = b(c.g);
    p[2] = b(c.b);
    p[3] = b(c.a);
    dirty_ = true;
}

// Unlike SetPixel(), coordinates outside are moved to the nearest edge pixel. The empty test must
// come first, since a width of 0 would give the clamp an upper bound of -1.
Colour Texture2D::GetPixel(int x, int y) const {
    if (pixels_.empty()) return Colour::Clear();
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

// Leaves the texture bound to GL_TEXTURE_2D. An empty image gets the checker before the upload,
// and a fresh name raises dirty_ because it has no storage yet. pixels_ is kept after uploading,
// so a new name can be filled again.
GLuint Texture2D::GlTexture() {
    if (!gl::HasContext()) return 0;
    if (pixels_.empty()) MakeChecker();
    if (!tex_.Valid()) {
        GLuint id = 0;
        glGenTextures(1, &id);
        tex_.Set(id);
        dirty_ = true;
    }
    glBindTexture(GL_TEXTURE_2D, tex_.id);
    if (dirty_) {
        // Rows are packed without padding. Under an alignment of 8 left by other code, a 3-pixel
        // row of 12 bytes would be read as 16.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels_.data());
        // Levels are built only along with an upload, so call Apply() after changing `mipmaps` on
        // a texture already uploaded.
        if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
        dirty_ = false;
    }
    // Runs on each call, so a changed filter or wrap mode takes effect without another upload.
    ApplySampling(GL_TEXTURE_2D, mipmaps);
    return tex_.id;
}

namespace {
Texture2D* Solid(const char* name, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    auto* t = new Texture2D(1, 1, {r, g, b, a});
    t->SetName(name);
    t->mipmaps = false;
    return t;
}
}  // namespace

Texture2D* Texture2D::White() {
    static Texture2D* t = Solid("White", 255, 255, 255, 255);
    return t;
}
Texture2D* Texture2D::Black() {
    static Texture2D* t = Solid("Black", 0, 0, 0, 255);
    return t;
}
// Pixel centres are mapped to -1..1, so x = 16 lands at 16.5 / 32 * 2 - 1 = 0.03125. Opacity falls
// from the centre along the curve a * a * (3 - 2a), which is flat at both ends: halfway out a is
// 0.5 and alpha is 128, and the corners clamp to 0. Colour stays white even where alpha is 0, so
// filtering draws in no dark fringe.
Texture2D* Texture2D::SoftDot() {
    static Texture2D* t = [] {
        const int n = 32;
        std::vector<uint8_t> px(n * n * 4);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float dx = (x + 0.5f) / n * 2.f - 1.f, dy = (y + 0.5f) / n * 2.f - 1.f;
                float d = std::sqrt(dx * dx + dy * dy);
                float a = std::clamp(1.f - d, 0.f, 1.f);
                uint8_t* p = &px[(y * n + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<uint8_t>(std::lround(a * a * (3.f - 2.f * a) * 255.f));
            }
        auto* tex = new Texture2D(n, n, std::move(px));
        tex->SetName("SoftDot");
        tex->wrapMode = WrapMode::Clamp;
        return tex;
    }();
    return t;
}

// ---------------------------------------------------------------- RenderTexture

RenderTexture::RenderTexture(int width, int height, int depthBits, RenderTextureFormat fmt)
    : format(fmt), depth(depthBits) {
    // Only records the settings; a size below 1 becomes 1. Clamping stops filtered samples at one
    // border from picking up the opposite one.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    wrapMode = WrapMode::Clamp;
}

RenderTexture::~RenderTexture() {
    Release();
}

// The GL storage keeps its old size until the next Create() sees the difference.
void RenderTexture::SetSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

// Without a context nothing can be deleted, so the handles are just forgotten. Size, format and
// depth stay, and the next Create() builds the same target again.
void RenderTexture::Release() {
    if (gl::HasContext()) {
        if (fbo_.Valid()) glDeleteFramebuffers(1, &fbo_.id);
        if (colour_.Valid()) glDeleteTextures(1, &colour_.id);
        if (depthTex_.Valid()) glDeleteTextures(1, &depthTex_.id);
    }
    fbo_.Forget();
    colour_.Forget();
    depthTex_.Forget();
}

bool RenderTexture::Create() {
    if (!gl::HasContext()) return false;
    // The default constructor leaves the size at 0 and Fields() writes it directly, so it is
    // brought up to 1 here.
    if (width_ <= 0 || height_ <= 0) SetSize(width_, height_);
    // Only the presence of depth matters: 16 and 24 both get the same 24-bit buffer, and switching
    // between them rebuilds nothing. The Depth format has one even when `depth` is 0.
    bool wantsDepth = depth > 0 || format == RenderTextureFormat::Depth;
    if (fbo_.Valid() && madeWidth_ == width_ && madeHeight_ == height_ && madeFormat_ == format &&
        (madeDepth_ > 0) == wantsDepth)
        return true;
    Release();
    // Made on first use, possibly in the middle of drawing elsewhere: keep
    // the current target bound.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint id = 0;
    glGenFramebuffers(1, &id);
    fbo_.Set(id);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_.id);
    if (format != RenderTextureFormat::Depth) {
        glGenTextures(1, &id);
        colour_.Set(id);
        glBindTexture(GL_TEXTURE_2D, colour_.id);
        if (format == RenderTextureFormat::R8) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width_, height_, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        }
        ApplySampling(GL_TEXTURE_2D, false);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_.id, 0);
    } else {
        // With no colour attachment, desktop GL can call the framebuffer incomplete unless its
        // draw and read buffers are none. Both settings belong to the framebuffer, so once is
        // enough.
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }
    if (wantsDepth) {
        glGenTextures(1, &id);
        depthTex_.Set(id);
        glBindTexture(GL_TEXTURE_2D, depthTex_.id);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, width_, height_, 0, GL_DEPTH_STENCIL,
                     GL_UNSIGNED_INT_24_8, nullptr);
        // Blending depths across an edge would give a distance at which there is no surface, hence
        // nearest.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, depthTex_.id, 0);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        Log::Errorf("render texture '{}' {} x {} incomplete (0x{:04x})", Name(), width_, height_,
                    static_cast<unsigned>(status));
    madeWidth_ = width_;
    madeHeight_ = height_;
    madeFormat_ = format;
    madeDepth_ = wantsDepth ? 24 : 0;
    if (status == GL_FRAMEBUFFER_COMPLETE) {
        // New storage holds nothing defined until cleared.
        glDepthMask(GL_TRUE);
        // glClear obeys the depth mask, so the mask has to be on before the clear below.
        glClearColor(0.f, 0.f, 0.f, 0.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return status == GL_FRAMEBUFFER_COMPLETE;
}

// Leaves the texture bound. A Depth target keeps the nearest sampling Create() gave it, so
// filterMode and wrapMode do not reach it.
GLuint RenderTexture::GlTexture() {
    if (!Create()) return 0;
    GLuint t = format == RenderTextureFormat::Depth ? depthTex_.id : colour_.id;
    glBindTexture(GL_TEXTURE_2D, t);
    if (format != RenderTextureFormat::Depth) ApplySampling(GL_TEXTURE_2D, false);
    return t;
}

GLuint RenderTexture::GlDepthTexture() {
    if (!Create()) return 0;
    return depthTex_.Valid() ? depthTex_.id : 0;
}

namespace {
// Lets a target's depth buffer go wherever a Texture is expected. The target owns its view through
// depthView_, so the reference lasts as long as the view. The size is copied in GlTexture(), so
// Width() and Height() follow a resize only after that call.
class DepthView : public Texture {
public:
    explicit DepthView(RenderTexture& rt) : rt_(rt) { SetName(rt.Name() + " depth"); }
    GLuint GlTexture() override {
        width_ = rt_.Width();
        height_ = rt_.Height();
        GLuint t = rt_.GlDepthTexture();
        glBindTexture(GL_TEXTURE_2D, t);
        return t;
    }

private:
    RenderTexture& rt_;
};
}  // namespace

// Needs no GL context. The view is made once, so repeated calls give the same pointer for as long
// as the target lives.
Texture* RenderTexture::DepthTexture() {
    if (depth <= 0 && format != RenderTextureFormat::Depth) return nullptr;
    if (!depthView_) depthView_ = std::make_unique<DepthView>(*this);
    return depthView_.get();
}

// Does not leave the target bound. Check for 0 before binding the result, since 0 names the
// default framebuffer.
GLuint RenderTexture::Framebuffer() {
    if (!Create()) return 0;
    return fbo_.id;
}

// Empty without GL and for the Depth format. R8 also takes 4 bytes per pixel, so 3 x 2 gives 24
// bytes. The target's framebuffer stays bound afterwards.
std::vector<uint8_t> RenderTexture::ReadPixels() {
    std::vector<uint8_t> out;
    if (!Create() || format == RenderTextureFormat::Depth) return out;
    out.resize(static_cast<size_t>(width_) * height_ * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_.id);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
}

namespace {
// `all` owns the targets and `free` points at those not lent out, so whatever leaves `all` must
// leave `free` too.
struct TempPool {
    std::vector<std::unique_ptr<RenderTexture>> all;
    std::vector<RenderTexture*> free;
};
TempPool& Pool() {
    static TempPool p;
    return p;
}
}  // namespace

// Size and format must match exactly, but depth only by being there or not, so a request for 16
// bits accepts a target of 24. A reused target still has its last image and sampling modes, so set
// and clear what you rely on. The pool keeps ownership; hand the pointer back with
// ReleaseTemporary().
RenderTexture* RenderTexture::GetTemporary(int width, int height, int depthBits, RenderTextureFormat fmt) {
    auto& pool = Pool();
    for (size_t i = 0; i < pool.free.size(); ++i) {
        RenderTexture* rt = pool.free[i];
        if (rt->Width() == width && rt->Height() == height && rt->format == fmt &&
            (rt->depth > 0) == (depthBits > 0)) {
            pool.free.erase(pool.free.begin() + static_cast<long>(i));
            return rt;
        }
    }
    pool.all.push_back(std::make_unique<RenderTexture>(width, height, depthBits, fmt));
    pool.all.back()->SetName("Temporary");
    return pool.all.back().get();
}

// Takes only pointers from GetTemporary(), and ignores null or a target already handed back. Do
// not use the pointer afterwards: the target may be lent again or destroyed.
void RenderTexture::ReleaseTemporary(RenderTexture* rt) {
    if (!rt) return;
    auto& pool = Pool();
    if (std::find(pool.free.begin(), pool.free.end(), rt) == pool.free.end()) pool.free.push_back(rt);
    // Keep the pool from growing without bound when sizes keep changing.
    while (pool.free.size() > 16) {
        // The front was released longest ago. When a 17th target comes in, that one is destroyed
        // by the erase from `all`.
        RenderTexture* old = pool.free.front();
        pool.free.erase(pool.free.begin());
        pool.all.erase(
            std::remove_if(pool.all.begin(), pool.all.end(), [&](auto& p) { return p.get() == old; }),
            pool.all.end());
    }
}

// ---------------------------------------------------------------- Sprite

Sprite::Sprite(Texture2D* tex, Rect r, Vector2 p, float ppu)
    : texture(tex), rect(r), pivot(p), pixelsPerUnit(ppu) {}

Rect Sprite::PixelRect() const {
    if (rect.width > 0 && rect.height > 0) return rect;
    if (!texture) return {0, 0, 1, 1};
    return {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
}

// A 64 x 32 rectangle at (64, 0) in a 128 x 64 texture gives (0.5, 0, 1, 0.5). The width test
// avoids dividing by the size of a texture with no pixels yet.
Vector4 Sprite::UvRect() const {
    Rect r = PixelRect();
    if (!texture || texture->Width() <= 0) return {0, 0, 1, 1};
    float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
    return {r.x / w, r.y / h, (r.x + r.width) / w, (r.y + r.height) / h};
}

// 200 x 50 pixels at 100 per unit measure 2 x 0.5. A scale of zero or less is read as 100, the
// field's default.
Vector2 Sprite::Size() const {
    Rect r = PixelRect();
    float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100.f;
    return {r.width / ppu, r.height / ppu};
}

}  // namespace engine
