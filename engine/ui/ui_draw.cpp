// Drawing of world labels and screen canvases through the renderer's overlay
// hook: every graphic's geometry goes into one vertex buffer, split into draw
// calls only where the texture changes (sprites, the white texture for plain
// colour, the glyph atlas for text).
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/gl.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/render/window.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_internal.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/world_label.h"

namespace engine {

namespace {

// Positions arrive already in screen pixels, since Drawer::Add applies the element's matrix on the
// CPU, so one projection serves the whole buffer. Locations 0, 1 and 2 must match the attribute
// setup in Flush.
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform mat4 _Projection;
out vec2 vUv;
out vec4 vColour;
void main() {
    vUv = aUv;
    vColour = aColour;
    gl_Position = _Projection * vec4(aPosition, 0.0, 1.0);
}
)";

// The vertex colour tints the texel. With the white texture that gives the plain colour; with the
// atlas, whose RGB is white, it gives the text colour with glyph coverage scaling the alpha.
constexpr const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColour;
uniform sampler2D _MainTex;
out vec4 fragColour;
void main() {
    fragColour = texture(_MainTex, vUv) * vColour;
}
)";

// The static local registers the shader on the first call and hands back the same pointer
// afterwards.
Shader* UIShader() {
    static Shader* shader = [] {
        ShaderSource s;
        s.name = "Hidden/UI";
        s.vertex = kVertex;
        s.fragment = kFragment;
        s.blend = BlendMode::Alpha;
        s.depthWrite = false;
        s.depthTest = false;
        s.cull = false;
        s.queue = 3000;
        return Shader::Register(std::move(s));
    }();
    return shader;
}

// Eight packed floats, 32 bytes. Flush describes them as position at byte 0, UV at 8 and colour at
// 16, so a change here needs the same change there.
struct GpuVertex {
    float x, y, u, v, r, g, b, a;
};

// Glyph coverage packed in rows into one white texture (alpha = coverage),
// so text shares the sprite shader.
class GlyphAtlas {
public:
    static constexpr int kSize = 1024;
    // AddGlyphs caps the raster size here and stretches the bitmap for larger text, which bounds
    // the space one glyph can take.
    static constexpr int kMaxPixelSize = 200;

    // The size glyphs are rasterised at for text wanted `wanted` pixels high:
    // exact up to 16, then in steps of a tenth, a fifth above 64 (rounded up,
    // so text is scaled down, never blurred up). Text that scales smoothly (a
    // label moving in depth, a bouncing pop-up) then reuses a few
    // rasterisations instead of filling the atlas with a new size every frame.
    static int BucketSize(float wanted) {
        if (wanted <= 16.f) return std::max(1, static_cast<int>(std::lround(wanted)));
        float size = 16.f;
        while (size < wanted - 0.01f && size < kMaxPixelSize) size = std::ceil(size * (size < 64.f ? 1.1f : 1.2f));
        return std::min(static_cast<int>(size), kMaxPixelSize);
    }

    struct Slot {
        Vector4 uv{0.f};  // u0, v0 (bottom), u1, v1 (top)
        // Bitmap size and the offset from the glyph origin to its top left corner, in atlas
        // pixels, with yoff counted downwards.
        int width = 0, height = 0, xoff = 0, yoff = 0;
    };

    // Rasterises on the first request for a font, size and glyph, then answers from the map. Blank
    // glyphs are stored with zero width and take no atlas space. Null means the bitmap can't fit
    // at all. The pointer holds until Reset clears the map, as std::map insertions don't move
    // entries.
    const Slot* Get(const Font& font, int pixelSize, int glyph) {
        const Key key{&font, pixelSize, glyph};
        if (auto it = slots_.find(key); it != slots_.end()) return &it->second;
        Slot slot;
        const std::vector<uint8_t> bitmap =
            font.Rasterise(glyph, font.ScaleFor(static_cast<float>(pixelSize)), slot.width, slot.height,
                           slot.xoff, slot.yoff);
        // Pack has to run before the slot is stored, because it may call Reset, which would wipe
        // the new entry along with the old ones.
        if (slot.width > 0 && !Pack(slot, bitmap)) return nullptr;
        return &slots_.emplace(key, slot).first->second;
    }

    // Hands the full pixel array to the texture only if something was packed since the last call,
    // so ask for it after the Get calls whose glyphs are to be drawn.
    Texture2D* Texture() {
        if (!texture_) {
            texture_ = std::make_unique<Texture2D>();
            texture_->SetName("UI glyph atlas");
            texture_->mipmaps = false;
            texture_->wrapMode = WrapMode::Clamp;
        }
        if (dirty_) {
            texture_->SetPixels(kSize, kSize, pixels_);
            dirty_ = false;
        }
        return texture_.get();
    }

private:
    using Key = std::tuple<const Font*, int, int>;

    // Fills rows left to right, with one pixel between glyphs so filtering at an edge doesn't
    // reach a neighbour. After a 20 x 30 glyph at (1, 1) the pen is at x = 22; if 30 stays the
    // tallest height, the next row starts at y = 1 + 30 + 1 = 32.
    bool Pack(Slot& slot, const std::vector<uint8_t>& bitmap) {
        if (pixels_.empty()) Reset();
        const int w = slot.width, h = slot.height;
        // Rejects what even an empty atlas can't hold with its margins (over 1022 pixels a side),
        // so the Reset below surely makes room.
        if (w + 2 > kSize || h + 2 > kSize) return false;
        if (penX_ + w + 1 > kSize) {
            penX_ = 1;
            penY_ += rowHeight_ + 1;
            rowHeight_ = 0;
        }
        if (penY_ + h + 1 > kSize) {
            // Full: start over; glyphs drawn earlier this frame may show wrong for one frame.
            if (!warned_) {
                Log::Warning("UI glyph atlas is full; starting it over");
                warned_ = true;
            }
            Reset();
        }
        // Bitmap rows come top first; the texture is bottom row first.
        for (int row = 0; row < h; ++row) {
            // With penY_ = 1 and h = 30, bitmap row 0 lands in texture row 30 and row 29 in
            // texture row 1. Only the alpha byte is written; RGB stays at the white set by Reset.
            uint8_t* dst = &pixels_[((static_cast<size_t>(penY_) + h - 1 - row) * kSize + penX_) * 4];
            for (int x = 0; x < w; ++x) dst[x * 4 + 3] = bitmap[static_cast<size_t>(row) * w + x];
        }
        const float s = 1.f / kSize;
        slot.uv = {penX_ * s, penY_ * s, (penX_ + w) * s, (penY_ + h) * s};
        penX_ += w + 1;
        rowHeight_ = std::max(rowHeight_, h);
        dirty_ = true;
        return true;
    }

    // The slots must go together with the pixels, since their UVs would otherwise point at areas
    // given to new glyphs. Empty pixels are white with zero alpha, so filtering doesn't darken
    // glyph edges.
    void Reset() {
        slots_.clear();
        pixels_.assign(static_cast<size_t>(kSize) * kSize * 4, 255);
        for (size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 0;
        penX_ = penY_ = 1;
        rowHeight_ = 0;
        dirty_ = true;
    }

    std::map<Key, Slot> slots_;
    std::vector<uint8_t> pixels_;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    bool dirty_ = true;
    bool warned_ = false;
    std::unique_ptr<Texture2D> texture_;
};

class Drawer {
public:
    void Draw(UISystem& ui) {
        Shader* shader = UIShader();
        // Use comes before Flush because glUniform calls write to the program that is current.
        if (!gl::HasContext() || !shader->Use()) return;
        ui.UpdateLayout();  // pick up anchored positions set during the frame
        vertices_.clear();
        indices_.clear();
        batches_.clear();

        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        // A zero-sized viewport would make the projection in Flush divide by zero.
        if (viewport[2] <= 0 || viewport[3] <= 0) return;

        // There is no depth test, so submission order is stacking order: labels go in first and
        // canvases cover them.
        AddLabels(ui);
        ui.VisitGraphics([&](Graphic& g) {
            if (!g.IsDrawn()) return;
            // Text is handled apart because its quads come from the atlas, at a raster size that
            // depends on its scale on screen.
            if (detail::IsA<Text>(g)) {
                AddText(static_cast<Text&>(g));
                return;
            }
            g.BuildMesh(scratch_);
            Texture* tex = Texture2D::White();
            if (detail::IsA<Image>(g))
                if (auto& img = static_cast<Image&>(g); img.sprite && img.sprite->texture)
                    tex = img.sprite->texture;
            Add(scratch_, g.transform().LocalToWorldMatrix(), tex);
        });
        if (indices_.empty()) return;
        Flush(*shader, viewport[2], viewport[3]);
    }

private:
    // A run in indices_ drawn with one texture; first and count are in indices, not bytes.
    struct Batch {
        Texture* texture;
        size_t first, count;
    };

    // Copies the mesh out, so the caller may reuse it at once. Mesh indices start at zero and are
    // shifted by the vertices already stored: with 8 present, index 2 becomes 10.
    void Add(const UIMesh& mesh, const Matrix4& toScreen, Texture* tex) {
        if (mesh.indices.empty()) return;
        const auto base = static_cast<uint32_t>(vertices_.size());
        for (const UIVertex& v : mesh.vertices) {
            const Vector4 p = toScreen * Vector4(v.position, 0.f, 1.f);
            vertices_.push_back({p.x, p.y, v.uv.x, v.uv.y, v.colour.r, v.colour.g, v.colour.b, v.colour.a});
        }
        // Only the last batch can be extended, as joining an earlier one would change what covers
        // what. Textures A, A, B, A give three batches.
        if (batches_.empty() || batches_.back().texture != tex) batches_.push_back({tex, indices_.size(), 0});
        for (uint32_t i : mesh.indices) indices_.push_back(base + i);
        batches_.back().count += mesh.indices.size();
    }

    // Glyph quads of a layout in local units, `pixelsPerUnit` screen pixels per local unit.
    void AddGlyphs(const TextLayout& layout, Font& font, float fontSize, float pixelsPerUnit,
                   const Matrix4& toScreen, const Colour& colour, const Colour& outline, float outlineWidth) {
        const float wanted = fontSize * pixelsPerUnit;
        if (!(wanted >= 1.f) || !std::isfinite(wanted)) return;
        const int pixelSize = GlyphAtlas::BucketSize(wanted);
        const float unit = fontSize / static_cast<float>(pixelSize);  // local units per atlas pixel
        scratch_.Clear();
        auto quads = [&](Vector2 offset, const Colour& c) {
            for (const GlyphPlacement& g : layout.glyphs) {
                const GlyphAtlas::Slot* s = atlas_.Get(font, pixelSize, g.glyph);
                if (!s || s->width == 0) continue;
                const float x0 = g.origin.x + offset.x + s->xoff * unit, x1 = x0 + s->width * unit;
                const float y1 = g.origin.y + offset.y - s->yoff * unit, y0 = y1 - s->height * unit;
                scratch_.AddQuad({{x0, y0}, {s->uv.x, s->uv.y}, c}, {{x0, y1}, {s->uv.x, s->uv.w}, c},
                                 {{x1, y1}, {s->uv.z, s->uv.w}, c}, {{x1, y0}, {s->uv.z, s->uv.y}, c});
            }
        };
        if (outlineWidth > 0.f && outline.a > 0.f) {
            const float d = outlineWidth, e = outlineWidth * 0.7071f;
            for (Vector2 o : {Vector2{d, 0}, Vector2{-d, 0}, Vector2{0, d}, Vector2{0, -d}, Vector2{e, e},
                              Vector2{-e, e}, Vector2{e, -e}, Vector2{-e, -e}})
                quads(o, outline);
        }
        quads({0.f, 0.f}, colour);
        Add(scratch_, toScreen, atlas_.Texture());
    }

    void AddText(const Text& text) {
        Font* font = text.GetFont();
        if (!font || !font->Valid() || text.text.empty()) return;
        const Colour c = text.EffectiveColour();
        Colour outline = text.outlineColor;
        outline.a *= c.a;
        const Vector3 scale = text.transform().LossyScale();
        const float pixelsPerUnit = std::abs(scale.y);
        const TextLayout& layout = text.Layout();
        AddGlyphs(layout, *font, text.LaidOutFontSize(), pixelsPerUnit, text.transform().LocalToWorldMatrix(),
                  c, outline, text.outlineWidth);
    }

    void AddLabels(UISystem& ui) {
        Camera* cam = Camera::Main();
        if (!cam) return;
        std::vector<Placed>& placed = placed_;
        placed.clear();
        for (WorldLabel* l : ui.Labels()) {
            Placed p{l, {}, 0.f};
            if (l->ScreenPlacement(*cam, p.screen, p.ppu)) placed.push_back(p);
        }
        // Far ones first, so nearer signs cover them (insertion sort: stable and in place).
        for (size_t i = 1; i < placed.size(); ++i)
            for (size_t j = i; j > 0 && placed[j].ppu < placed[j - 1].ppu; --j)
                std::swap(placed[j - 1], placed[j]);
        for (const Placed& p : placed) {
            Font* font = Font::Default(p.label->fontStyle);
            if (!font->Valid()) continue;
            // Scales first, then moves: with 80 pixels per unit at screen (300, 200), local (0.5,
            // 0) lands on (340, 200).
            const Matrix4 m =
                glm::scale(glm::translate(Matrix4(1.f), Vector3(p.screen, 0.f)), Vector3(p.ppu));
            Colour outline = p.label->outlineColor;
            outline.a *= p.label->color.a;
            AddGlyphs(p.label->Layout(), *font, p.label->fontSize, p.ppu, m, p.label->color, outline,
                      p.label->outlineWidth);
        }
    }

    void Flush(Shader& shader, int width, int height) {
        // Made on the first flush, when a context is known to exist. The vertex array records the
        // buffer bound at each glVertexAttribPointer call and the element buffer binding, so both
        // are bound before the attributes are described.
        if (!vao_.Valid()) {
            GLuint ids[2] = {0, 0};
            GLuint vao = 0;
            glGenVertexArrays(1, &vao);
            glGenBuffers(2, ids);
            vao_.Set(vao);
            vbo_.Set(ids[0]);
            ebo_.Set(ids[1]);
            glBindVertexArray(vao);
            glBindBuffer(GL_ARRAY_BUFFER, ids[0]);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ids[1]);
            const auto stride = static_cast<GLsizei>(sizeof(GpuVertex));
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(2 * sizeof(float)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(4 * sizeof(float)));
        }
        glBindVertexArray(vao_.id);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_.id);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(GpuVertex)),
                     vertices_.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_.id);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint32_t)),
                     indices_.data(), GL_STREAM_DRAW);

        // Maps pixels to clip space with the origin at the bottom left and y up.
        const Matrix4 projection =
            glm::ortho(0.f, static_cast<float>(width), 0.f, static_cast<float>(height), -1.f, 1.f);
        glUniformMatrix4fv(shader.Uniform("_Projection"), 1, GL_FALSE, &projection[0][0]);
        glUniform1i(shader.Uniform("_MainTex"), 0);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        // Alpha has its own factors so an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1 x
        // 0.5 = 1, where the colour factors would leave 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glActiveTexture(GL_TEXTURE0);
        for (const Batch& b : batches_) {
            b.texture->GlTexture();  // binds (and uploads when changed)
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.count), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(b.first * sizeof(uint32_t)));
        }
        // Depth writes must come back on, since glClear leaves the depth buffer alone while they
        // are masked.
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glBindVertexArray(0);
        gl::CheckErrors("UI overlay");
    }

    struct Placed {
        WorldLabel* label;
        Vector2 screen;
        float ppu;
    };
    std::vector<Placed> placed_;
    std::vector<GpuVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Batch> batches_;
    UIMesh scratch_;
    GlyphAtlas atlas_;
    gl::Handle vao_, vbo_, ebo_;
};

}  // namespace

namespace detail {

bool WindowScreenSize(Vector2& size) {
    Window* w = Window::Current();
    if (!w) return false;
    size = {static_cast<float>(w->DrawableWidth()), static_cast<float>(w->DrawableHeight())};
    return true;
}

// FrameStart calls this each frame. A zero id means not hooked yet, so without a renderer it
// simply tries again next frame.
void EnsureOverlay(UISystem& ui) {
    if (ui.overlayId_ != 0) return;
    Runtime* rt = Runtime::Current();
    Renderer* r = rt ? rt->GetSubsystem<Renderer>() : nullptr;
    if (!r) return;
    // One drawer per interface module; the renderer calls it after the cameras.
    auto drawer = std::make_shared<Drawer>();
    UISystem* self = &ui;
    // The closure shares ownership of the drawer, which keeps it copyable although Drawer is not.
    // It holds the module as a plain pointer, so the module must outlive the overlay.
    ui.overlayId_ = r->AddOverlay([drawer, self] { drawer->Draw(*self); }, 100);
}

}  // namespace detail

}  // namespace engine
