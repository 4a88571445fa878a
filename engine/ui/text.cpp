#include "engine/ui/text.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
// AnchorFraction derives column and row from these numbers, so they must keep the enum's order of
// three per row, top row first.
const EnumInfo kAnchors{{{"UpperLeft", 0},
                         {"UpperCenter", 1},
                         {"UpperRight", 2},
                         {"MiddleLeft", 3},
                         {"MiddleCenter", 4},
                         {"MiddleRight", 5},
                         {"LowerLeft", 6},
                         {"LowerCenter", 7},
                         {"LowerRight", 8}}};
const EnumInfo kStyles{{{"Normal", 0}, {"Bold", 1}}};
constexpr const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}  // namespace

const EnumInfo& EnumInfoOf(TextAnchor) {
    return kAnchors;
}
const EnumInfo& EnumInfoOf(FontStyle) {
    return kStyles;
}

// MiddleRight is 5: column 5 % 3 = 2 and row 5 / 3 = 1 give {1, 0.5}. Out-of-range values still
// land on a valid anchor; 10 becomes column 1, row 2.
Vector2 AnchorFraction(TextAnchor a) {
    const int i = static_cast<int>(a);
    const int col = ((i % 3) + 3) % 3, row = glm::clamp(i / 3, 0, 2);
    return {col * 0.5f, 1.f - row * 0.5f};
}

// stbtt_fontinfo keeps a pointer into the font bytes, so data must stay unchanged and live as long
// as info.
struct Font::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

// Defined here because destroying the unique_ptr needs the complete Impl.
Font::~Font() = default;

// The cache owns the fonts, so callers must not delete the result. A failed font is cached as
// well: its error appears once and the file is not read again.
Font* Font::Load(const std::string& path) {
    static std::map<std::string, std::unique_ptr<Font>> cache;
    auto it = cache.find(path);
    if (it != cache.end()) return it->second.get();
    // The constructor is private, which rules out make_unique here.
    std::unique_ptr<Font> f(new Font());
    f->path_ = path;
    f->impl_ = std::make_unique<Impl>();
    std::ifstream in(path, std::ios::binary);
    if (in) f->impl_->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const auto* bytes = f->impl_->data.data();
    if (f->impl_->data.empty()) {
        Log::Errorf("Font '{}' is missing or empty: its text draws nothing", path);
    } else if (!stbtt_InitFont(&f->impl_->info, bytes, stbtt_GetFontOffsetForIndex(bytes, 0))) {
        Log::Errorf("Font '{}' is not a TrueType font: its text draws nothing", path);
    } else {
        f->valid_ = true;
        stbtt_GetFontVMetrics(&f->impl_->info, &f->ascent_, &f->descent_, &f->lineGap_);
    }
    return cache.emplace(path, std::move(f)).first->second.get();
}

Font* Font::Default(FontStyle style) {
    // Looked up once: the path would be a new string on every call.
    if (style == FontStyle::Bold) {
        static Font* const bold = Load(kSansBold);
        return bold;
    }
    static Font* const normal = Load(kSans);
    return normal;
}

// Size divided by the font's units per em: at 2048 units and size 40, an advance of 1024 becomes
// 20 local units.
float Font::ScaleFor(float size) const {
    return valid_ ? stbtt_ScaleForMappingEmToPixels(&impl_->info, size) : 0.f;
}

// A code point the font lacks gives glyph 0, which is laid out like any other.
int Font::GlyphIndex(uint32_t codepoint) const {
    return valid_ ? stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint)) : 0;
}

int Font::Advance(int glyph) const {
    if (!valid_) return 0;
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, glyph, &advance, &lsb);
    return advance;
}

int Font::Kerning(int glyph, int next) const {
    return valid_ ? stbtt_GetGlyphKernAdvance(&impl_->info, glyph, next) : 0;
}

bool Font::GlyphBox(int glyph, int& x0, int& y0, int& x1, int& y1) const {
    if (!valid_ || stbtt_IsGlyphEmpty(&impl_->info, glyph)) return false;
    return stbtt_GetGlyphBox(&impl_->info, glyph, &x0, &y0, &x1, &y1) != 0;
}

// Rows are packed without padding, so the width doubles as the stride. A blank glyph, bad scale or
// invalid font gives an empty vector with width and height 0.
std::vector<uint8_t> Font::Rasterise(int glyph, float scale, int& width, int& height, int& xoff,
                                     int& yoff) const {
    width = height = xoff = yoff = 0;
    if (!valid_ || !(scale > 0.f)) return {};
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&impl_->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    width = x1 - x0;
    height = y1 - y0;
    xoff = x0;
    yoff = y0;
    if (width <= 0 || height <= 0) {
        width = height = 0;
        return {};
    }
    std::vector<uint8_t> out(static_cast<size_t>(width) * height);
    stbtt_MakeGlyphBitmap(&impl_->info, out.data(), width, height, width, scale, scale, glyph);
    return out;
}

// The lead byte gives the sequence length and its own low bits, and each continuation byte adds
// six more: C3 A9 gives 3, then 3 * 64 + 41 = 233. A bad sequence skips just one byte, so a
// truncated E2 82 yields two U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        uint32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        // Testing extra first keeps -1 from being cast to a huge size_t; the second test ensures
        // the last continuation byte exists before the loop reads it.
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c >> 6) != 0x2) ok = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// Works in two passes: the first splits the text into lines, the second places glyphs once the
// line count and widths are known, since alignment depends on both.
TextLayout LayoutText(std::string_view utf8, const engine::Rect& rect, const TextSettings& st) {
    TextLayout out;
    Font* font = st.font;
    if (!font || !font->Valid() || !(st.fontSize > 0.f) || !std::isfinite(st.fontSize)) return out;
    const float scale = font->ScaleFor(st.fontSize);
    out.scale = scale;

    struct Line {
        std::vector<uint32_t> cps;
        float width = 0.f;
    };
    // Pen advance of a run of code points, in local units.
    auto measure = [&](const std::vector<uint32_t>& cps) {
        float pen = 0.f;
        int prev = -1;
        for (uint32_t cp : cps) {
            const int g = font->GlyphIndex(cp);
            if (prev >= 0) pen += font->Kerning(prev, g) * scale;
            pen += font->Advance(g) * scale;
            prev = g;
        }
        return pen;
    };

    // Starting with one line keeps lines.back() valid and gives empty text the height of a single
    // line.
    std::vector<Line> lines(1);
    for (uint32_t cp : DecodeUtf8(utf8)) {
        if (cp == '\r') continue;
        if (cp == '\n') {
            lines.emplace_back();
            continue;
        }
        Line& line = lines.back();
        line.cps.push_back(cp);
        // Spaces never trigger a break, so trailing ones may hang past the edge. At 10 units a
        // glyph in a rect 60 wide, "aaa bbb" reaches 70 at the last b and splits into "aaa" and
        // "bbb", dropping the space.
        if (st.wrap && rect.width > 0.f && cp != ' ' && measure(line.cps) > rect.width) {
            // Break at the last space of the line; a single long word stays whole.
            auto space = std::find(line.cps.rbegin(), line.cps.rend(), uint32_t{' '});
            if (space != line.cps.rend()) {
                auto cut = space.base();  // just after the space
                std::vector<uint32_t> rest(cut, line.cps.end());
                // The tail is copied out before this erase, and the erase precedes push_back,
                // which may reallocate lines and invalidate the line reference.
                line.cps.erase(cut - 1, line.cps.end());
                lines.push_back({std::move(rest), 0.f});
            }
        }
    }
    for (Line& l : lines) l.width = measure(l.cps);

    const float ascent = font->Ascent() * scale, descent = font->Descent() * scale;
    const float lineHeight = (font->Ascent() - font->Descent() + font->LineGap()) * scale * st.lineSpacing;
    const auto n = static_cast<float>(lines.size());
    // Line spacing affects only the distance between baselines, so a single line has the same
    // height whatever its value. Descent is negative, hence the subtraction.
    out.height = (ascent - descent) + (n - 1.f) * lineHeight;
    // For a rect from -50 to 50 and a block 40 high, a middle anchor gives a top of -50 + 50 + 20
    // = 20, so the block runs down to -20.
    const Vector2 frac = AnchorFraction(st.alignment);
    // Top of the block: the rect's top, middle or bottom edge minus the matching part of the block.
    const float top = rect.y + frac.y * rect.height + (1.f - frac.y) * out.height;
    float baseline = top - ascent;

    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        out.lineWidths.push_back(line.width);
        out.width = std::max(out.width, line.width);
        // Each line is aligned by its own width. A centred line of 120 in a rect 100 wide starts
        // 10 before the left edge and overflows equally on both sides.
        float pen = rect.x + frac.x * (rect.width - line.width);
        int prev = -1;
        for (uint32_t cp : line.cps) {
            const int g = font->GlyphIndex(cp);
            // Kerning and advance must be applied exactly as in measure, or the glyphs would not
            // fill the width used for alignment.
            if (prev >= 0) pen += font->Kerning(prev, g) * scale;
            GlyphPlacement p;
            p.glyph = g;
            p.codepoint = cp;
            p.origin = {pen, baseline};
            p.line = static_cast<int>(li);
            int x0, y0, x1, y1;
            // The corners are uninitialised and may be read only on success; otherwise the glyph
            // keeps its default box but still advances the pen.
            if (font->GlyphBox(g, x0, y0, x1, y1))
                p.box = {pen + x0 * scale, baseline + y0 * scale, (x1 - x0) * scale, (y1 - y0) * scale};
            out.glyphs.push_back(p);
            pen += font->Advance(g) * scale;
            prev = g;
        }
        baseline -= lineHeight;
    }
    return out;
}

void Text::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v.Field("text", text);
    v.Field("fontSize", fontSize);
    v.Field("fontStyle", fontStyle);
    v.Field("fontFile", fontFile);
    v.Field("alignment", alignment);
    v.Field("lineSpacing", lineSpacing);
    v.Field("wrap", wrap);
    v.Field("outlineColor", outlineColor);
    v.Field("outlineWidth", outlineWidth);
    v.Field("shrinkToFit", shrinkToFit);
}

// A font file takes precedence over fontStyle, which then has no effect on the font chosen.
Font* Text::GetFont() const {
    return fontFile.empty() ? Font::Default(fontStyle) : Font::Load(fontFile);
}

// These values form part of the cache key. Colour and outline are left out, so changing them does
// not cause a new layout.
TextSettings Text::Settings() const {
    TextSettings s;
    s.font = GetFont();
    s.fontSize = fontSize;
    s.lineSpacing = lineSpacing;
    s.alignment = alignment;
    s.wrap = wrap;
    return s;
}

const TextLayout& Text::Layout() const {
    RectTransform* rt = rectTransform();
    const engine::Rect rect = rt ? rt->Rect() : engine::Rect{};
    TextSettings s = Settings();
    if (shrinkToFit && !wrap && rect.width > 0.f) {
        const float natural = natural_.Get(text, {}, s).width;
        if (natural > rect.width) s.fontSize *= rect.width / natural;
    }
    return layout_.Get(text, rect, s);
}

// Calls LayoutText directly so that the cached layout for the real rect is not replaced. Explicit
// newlines still split the text, and the widest line counts.
float Text::PreferredWidth() const {
    TextSettings s = Settings();
    s.wrap = false;
    return LayoutText(text, {}, s).width;
}

void Text::BuildMesh(UIMesh& mesh) const {
    mesh.Clear();
    const Colour c = EffectiveColour();
    for (const GlyphPlacement& g : Layout().glyphs) {
        // Spaces have no outline box and need no quad.
        if (g.box.width <= 0.f || g.box.height <= 0.f) continue;
        const Vector2 a = g.box.Min(), b = g.box.Max();
        mesh.AddQuad({{a.x, a.y}, {}, c}, {{a.x, b.y}, {}, c}, {{b.x, b.y}, {}, c}, {{b.x, a.y}, {}, c});
    }
}

}  // namespace engine
