#pragma once
// Interface text: fonts (TrueType through stb_truetype), layout and the Text
// element. Font sizes are in the element's local units (canvas reference
// units for text on a canvas): the em square is fontSize tall.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/fields.h"
#include "engine/math/bounds.h"
#include "engine/math/colour.h"
#include "engine/ui/graphic.h"

namespace engine {

// Where text (or a layout group's children) sit in their rect.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
const EnumInfo& EnumInfoOf(TextAnchor);
// 0 left, 0.5 centre, 1 right / 0 bottom, 0.5 middle, 1 top.
Vector2 AnchorFraction(TextAnchor a);

enum class FontStyle { Normal, Bold };
const EnumInfo& EnumInfoOf(FontStyle);

class Font {
public:
    // Cached by path. A missing or unreadable file logs one error and gives a
    // font that is not Valid(): its text lays out and draws nothing.
    static Font* Load(const std::string& path);
    // DejaVu Sans (Bold) from the system fonts.
    static Font* Default(FontStyle style = FontStyle::Normal);
    ~Font();

    bool Valid() const { return valid_; }
    const std::string& Path() const { return path_; }
    // Scale from font units to local units for a size (em height).
    float ScaleFor(float size) const;
    // In font units; descent is negative.
    int Ascent() const { return ascent_; }
    int Descent() const { return descent_; }
    int LineGap() const { return lineGap_; }
    int GlyphIndex(uint32_t codepoint) const;
    // Advance and kerning in font units, by glyph index.
    int Advance(int glyph) const;
    int Kerning(int glyph, int next) const;
    // Glyph outline box in font units, y up; false for an empty glyph (space).
    bool GlyphBox(int glyph, int& x0, int& y0, int& x1, int& y1) const;
    // 8-bit coverage of a glyph at `scale` (font units to pixels); box in
    // pixels with y down from the baseline, as stb_truetype gives it.
    std::vector<uint8_t> Rasterise(int glyph, float scale, int& width, int& height, int& xoff,
                                   int& yoff) const;

private:
    Font() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string path_;
    bool valid_ = false;
    int ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

// UTF-8 to code points; a malformed sequence gives U+FFFD and moves on.
std::vector<uint32_t> DecodeUtf8(std::string_view text);

struct GlyphPlacement {
    int glyph = 0;  // font glyph index
    uint32_t codepoint = 0;
    Vector2 origin{0.f};  // pen position on the baseline, local units
    engine::Rect box;     // outline box in local units (empty for spaces)
    int line = 0;
};

struct TextLayout {
    std::vector<GlyphPlacement> glyphs;
    std::vector<float> lineWidths;
    float width = 0.f;   // widest line
    float height = 0.f;  // ascent of the first line to descent of the last
    float scale = 0.f;   // font units to local units
};

struct TextSettings {
    Font* font = nullptr;
    float fontSize = 40.f;
    float lineSpacing = 1.f;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = false;  // break at spaces when a line is wider than the rect
    bool operator==(const TextSettings&) const = default;
};

// Lays text out in `rect` (local units). Without a valid font the layout is empty.
TextLayout LayoutText(std::string_view utf8, const engine::Rect& rect, const TextSettings& settings);

// The last layout of a text, kept while its text, rect and settings stay the
// same: labels are drawn every frame but rarely change.
struct TextLayoutCache {
    std::string text;
    engine::Rect rect;
    TextSettings settings;
    TextLayout layout;
    bool valid = false;

    const TextLayout& Get(std::string_view utf8, const engine::Rect& r, const TextSettings& s) {
        if (valid && utf8 == text && r == rect && s == settings) return layout;
        text.assign(utf8);
        rect = r;
        settings = s;
        layout = LayoutText(utf8, r, s);
        valid = true;
        return layout;
    }
};

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 40.f;
    FontStyle fontStyle = FontStyle::Normal;
    std::string fontFile;  // empty: DejaVu Sans of the style
    TextAnchor alignment = TextAnchor::MiddleCenter;
    float lineSpacing = 1.f;
    bool wrap = false;
    Colour outlineColor = Colour::Black();
    float outlineWidth = 0.f;  // local units; 0: no outline
    // One line wider than the rect is drawn smaller until it fits (a counter
    // that grows digits stays inside its box).
    bool shrinkToFit = false;

    void Fields(FieldVisitor& v) override;
    void SetText(std::string t) { text = std::move(t); }

    Font* GetFont() const;
    TextSettings Settings() const;
    // The layout in the element's rect (valid until the text, rect or settings change).
    const TextLayout& Layout() const;
    // The size the last layout used: `fontSize`, or less when shrunk to fit.
    float LaidOutFontSize() const { return layout_.valid ? layout_.settings.fontSize : fontSize; }
    // Width the text wants on one line per paragraph.
    float PreferredWidth() const;

    // Glyph boxes as quads with zero UVs (the drawing pass maps them to its atlas).
    void BuildMesh(UIMesh& mesh) const override;

private:
    mutable TextLayoutCache layout_;
    // The natural one-line width of the text last fitted, at `fontSize`.
    mutable TextLayoutCache natural_;
};

}  // namespace engine
