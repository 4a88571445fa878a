#include <gmock/gmock.h>

#include "engine/core/log.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::test {
namespace {

class TextLayoutTest : public UiFixture {
protected:
    void SetUp() override {
        MakeCanvas();
        text = Element("Label", {600, 200})->gameObject()->AddComponent<Text>();
        text->fontSize = 50;
    }
    // Ink extent of the glyphs.
    static Rect Ink(const TextLayout& l) {
        // The limits start inverted so the first box replaces both. Zero-width boxes, such as a
        // space's, are skipped; a text without ink would return the inverted limits, so callers
        // need visible glyphs.
        Vector2 lo(1e9f), hi(-1e9f);
        for (const auto& g : l.glyphs) {
            if (g.box.width <= 0) continue;
            lo = glm::min(lo, g.box.Min());
            hi = glm::max(hi, g.box.Max());
        }
        return Rect::FromMinMax(lo, hi);
    }
    Text* text = nullptr;
};

TEST_F(TextLayoutTest, WidthGrowsWithTheString) {
    ASSERT_TRUE(text->GetFont()->Valid());
    float last = 0.f;
    for (const char* s : {"1", "12", "123", "1234 money"}) {
        text->text = s;
        const float w = text->Layout().width;
        EXPECT_GT(w, last) << s;
        last = w;
    }
    text->text = "12";
    const float normal = text->PreferredWidth();
    text->fontStyle = FontStyle::Bold;
    const float bold = text->PreferredWidth();
    EXPECT_GT(bold, normal);
    text->fontSize = 100;
    // Width scales linearly with font size: the style is still bold, so going from 50 to 100
    // doubles the bold width and not the normal one.
    EXPECT_NEAR(text->PreferredWidth(), 2.f * bold, 1e-3f);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInTheRect) {
    text->text = "Hello";
    // Rect: (-300, -100) to (300, 100).
    text->alignment = TextAnchor::UpperLeft;
    TextLayout l = text->Layout();
    // Alignment does not alter the width, so this one measurement also predicts the right-aligned
    // start, 300 - w, and the centred one, -w / 2.
    const float w = l.width;
    EXPECT_NEAR(l.glyphs.front().origin.x, -300, 1e-3f);
    EXPECT_NEAR(Ink(l).Max().y, 100, 15);  // cap height sits just under the top
    EXPECT_LE(Ink(l).Max().y, 100);

    text->alignment = TextAnchor::MiddleRight;
    l = text->Layout();
    EXPECT_NEAR(l.glyphs.front().origin.x, 300 - w, 1e-3f);
    const Rect mid = Ink(l);
    EXPECT_NEAR(mid.Centre().y, 0, 10);

    text->alignment = TextAnchor::LowerCenter;
    l = text->Layout();
    EXPECT_NEAR(l.glyphs.front().origin.x, -w / 2, 1e-3f);
    EXPECT_GE(Ink(l).Min().y, -100);
    // Hello has no letters below the baseline, so its ink stops a little above the bottom edge at
    // -100.
    EXPECT_LT(Ink(l).Min().y, -80);
}

TEST_F(TextLayoutTest, LinesBreakAtNewlinesAndWhenWrapping) {
    text->text = "ab\nabcd";
    TextLayout l = text->Layout();
    ASSERT_EQ(l.lineWidths.size(), 2u);
    EXPECT_LT(l.lineWidths[0], l.lineWidths[1]);
    EXPECT_EQ(l.width, l.lineWidths[1]);
    // The newline makes no glyph: indices 0 and 1 are the first line's letters, and 2 starts the
    // second line.
    EXPECT_EQ(l.glyphs[2].line, 1);
    EXPECT_LT(l.glyphs[2].origin.y, l.glyphs[0].origin.y);

    text->text = "word word word word word word";
    text->wrap = true;
    l = text->Layout();
    EXPECT_GT(l.lineWidths.size(), 1u);
    EXPECT_LE(l.width, 600.f);
    text->wrap = false;
    EXPECT_EQ(text->Layout().lineWidths.size(), 1u);

    // The same text in a narrower rect wraps again (the layout is kept only while nothing changes).
    text->wrap = true;
    const size_t wide = text->Layout().lineWidths.size();
    // This changes no field of the Text, so a kept layout has to depend on the rect's size too.
    text->rectTransform()->SetSizeDelta({200, 200});
    EXPECT_GT(text->Layout().lineWidths.size(), wide);
    EXPECT_LE(text->Layout().width, 200.f);
}

TEST_F(TextLayoutTest, Utf8DecodesAndBadBytesBecomeReplacements) {
    EXPECT_EQ(DecodeUtf8("a\xE2\x82\xAC"), (std::vector<uint32_t>{'a', 0x20AC}));
    // The literal is split because b is a hex digit and would be read as part of the \xFF escape.
    // The cut-off sequence at the end gives one replacement for each of its two bytes.
    EXPECT_EQ(DecodeUtf8("\xFF"
                         "b\xE2\x82"),
              (std::vector<uint32_t>{0xFFFD, 'b', 0xFFFD, 0xFFFD}));
    text->text =
        "\xE2\x82\xAC"
        "5";
    EXPECT_EQ(text->Layout().glyphs.size(), 2u);
}

TEST_F(TextLayoutTest, MissingFontIsOneErrorAndDrawsNothing) {
    LogCapture log;
    text->fontFile = "/no/such/font.ttf";
    text->text = "12";
    EXPECT_TRUE(text->Layout().glyphs.empty());
    UIMesh mesh;
    // Layout and BuildMesh both need the font, yet the failure is logged once, so a failed load is
    // not reported on each use.
    text->BuildMesh(mesh);
    EXPECT_TRUE(mesh.vertices.empty());
    EXPECT_EQ(log.Count("/no/such/font.ttf"), 1);
}

TEST_F(TextLayoutTest, ShrinkToFitDrawsALongLineSmallerAndLeavesAShortOneAlone) {
    text->shrinkToFit = true;
    text->text = "12";
    EXPECT_EQ(text->Layout().width, text->PreferredWidth());
    EXPECT_EQ(text->LaidOutFontSize(), 50.f);
    text->text = "1234567890123456789012345";
    ASSERT_GT(text->PreferredWidth(), 600.f);
    EXPECT_LE(text->Layout().width, 600.f + 1e-2f);
    EXPECT_GT(text->Layout().width, 590.f) << "no smaller than it must be";
    EXPECT_LT(text->LaidOutFontSize(), 50.f);
    EXPECT_EQ(text->fontSize, 50.f) << "the authored size stays";
    text->shrinkToFit = false;
    EXPECT_GT(text->Layout().width, 600.f);
}

TEST_F(TextLayoutTest, GlyphQuadsCarryTheEffectiveColour) {
    text->text = "1 2";
    text->color = Colour(0, 1, 0, 0.5f);
    UIMesh mesh;
    text->BuildMesh(mesh);
    // Two visible characters at four vertices each make 8.
    EXPECT_EQ(mesh.vertices.size(), 8u);  // the space has no quad
    for (const UIVertex& v : mesh.vertices) EXPECT_EQ(v.colour, Colour(0, 1, 0, 0.5f));
}

}  // namespace
}  // namespace engine::test
