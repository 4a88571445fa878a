/*
 * Checks colour construction, hex text in both directions, and blending. Parsing yields an empty
 * optional for malformed text, so the tests assert that a value is present before reading
 * channels. Channels are floats that may leave 0 to 1 in arithmetic and are clamped when written
 * as hex.
 */
#include "engine/math/colour.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Colour, DefaultsToOpaqueWhite) {
    EXPECT_EQ(Colour(), Colour::White());
    EXPECT_EQ(Colour(0.1f, 0.2f, 0.3f).a, 1.f);
    EXPECT_EQ(Colour(Vector4(0.1f, 0.2f, 0.3f, 0.4f)), Colour(0.1f, 0.2f, 0.3f, 0.4f));
}

TEST(ColourFromHex, ParsesSixAndEightDigits) {
    EXPECT_EQ(Colour::FromHex("#FF0000"), Colour::Red());
    EXPECT_EQ(Colour::FromHex("#000000"), Colour::Black());
    EXPECT_EQ(Colour::FromHex("#00000000"), Colour::Clear());
    std::optional<Colour> c = Colour::FromHex("#00F8FF");
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->r, 0.f);
    EXPECT_FLOAT_EQ(c->g, 248.f / 255.f);
    EXPECT_EQ(c->b, 1.f);
    EXPECT_EQ(c->a, 1.f);
    std::optional<Colour> lower = Colour::FromHex("#0a1b2c80");
    ASSERT_TRUE(lower.has_value());
    EXPECT_EQ(lower, Colour::FromHex("#0A1B2C80"));
    EXPECT_FLOAT_EQ(lower->r, 10.f / 255.f);
    EXPECT_FLOAT_EQ(lower->a, 128.f / 255.f);
}

TEST(ColourFromHex, MalformedTextIsEmpty) {
    // The cases cover wrong digit counts, a missing or doubled hash, and the spaces, signs and 0x
    // prefix that standard number parsers would accept.
    for (const char* text : {"", "#", "FF0000", "#FF000", "#FF00000", "#FF0000000", "#GG0000", "#FF00 0",
                             " #FF0000", "#FF0000 ", "red", "#-F0000", "0xFF0000", "#FF0000\n", "##FF000"}) {
        EXPECT_FALSE(Colour::FromHex(text).has_value()) << '"' << text << '"';
    }
    // Not read past a view's end.
    std::string_view cut = std::string_view("#FF00AA", 5);
    // The view holds only "#FF00", though the literal behind it continues with two more valid
    // digits, so the length must come from the view.
    EXPECT_FALSE(Colour::FromHex(cut).has_value());
}

TEST(ColourHex, RoundTripsAndClamps) {
    for (const char* text : {"#00F8FF80", "#12345678", "#FFFFFFFF", "#00000000"}) {
        std::optional<Colour> c = Colour::FromHex(text);
        ASSERT_TRUE(c.has_value());
        EXPECT_EQ(c->ToHex(), text);
    }
    // Out-of-range channels saturate to FF and 00, and 0.5 × 255 = 127.5 rounds up to 128, which
    // is 80 in hex.
    EXPECT_EQ(Colour(2.f, -1.f, 0.5f, 1.f).ToHex(), "#FF0080FF");
}

TEST(Colour, LerpClampsAndWithAlphaKeepsTheHue) {
    Colour a = Colour::Black();
    Colour b(1.f, 0.5f, 0.f, 0.f);
    EXPECT_EQ(Colour::Lerp(a, b, 0.5f), Colour(0.5f, 0.25f, 0.f, 0.5f));
    EXPECT_EQ(Colour::Lerp(a, b, 3.f), b);
    EXPECT_EQ(Colour::Lerp(a, b, -1.f), a);
    // Alpha extrapolates like the other channels: 1 + 2 × (0 - 1) = -1.
    EXPECT_EQ(Colour::LerpUnclamped(a, b, 2.f), Colour(2.f, 1.f, 0.f, -1.f));
    EXPECT_EQ(Colour::Red().WithAlpha(0.25f), Colour(1.f, 0.f, 0.f, 0.25f));
    EXPECT_EQ(Colour(0.5f, 0.5f, 1.f, 1.f) * Colour(0.5f, 1.f, 0.f, 0.5f), Colour(0.25f, 0.5f, 0.f, 0.5f));
    EXPECT_NE(Colour::Red(), Colour::Red().WithAlpha(0.99f));
}

}  // namespace
}  // namespace engine
