#pragma once
// RGBA colour with float channels, nominally 0 to 1 (not clamped, so HDR
// values and colour maths pass through).
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/types.h"

namespace engine {

struct Colour {
    float r = 1.f;
    float g = 1.f;
    float b = 1.f;
    float a = 1.f;

    constexpr Colour() = default;
    constexpr Colour(float red, float green, float blue, float alpha = 1.f)
        : r(red), g(green), b(blue), a(alpha) {}
    constexpr explicit Colour(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}

    // "#RRGGBB" or "#RRGGBBAA", hex digits in either case; anything else is empty.
    static std::optional<Colour> FromHex(std::string_view text);
    // "#RRGGBBAA", upper case, each channel clamped and rounded to 0..255.
    std::string ToHex() const;

    static constexpr Colour LerpUnclamped(const Colour& from, const Colour& to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }
    static constexpr Colour Lerp(const Colour& from, const Colour& to, float t) {
        return LerpUnclamped(from, to, t < 0.f ? 0.f : (t > 1.f ? 1.f : t));
    }

    constexpr Colour WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Vector4 ToVector4() const { return {r, g, b, a}; }

    // Exact, channel by channel.
    constexpr bool operator==(const Colour&) const = default;

    constexpr Colour operator+(const Colour& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Colour operator-(const Colour& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    // Channel-wise product, as a tint.
    constexpr Colour operator*(const Colour& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Colour operator*(float s) const { return {r * s, g * s, b * s, a * s}; }

    static constexpr Colour White() { return {1.f, 1.f, 1.f, 1.f}; }
    static constexpr Colour Black() { return {0.f, 0.f, 0.f, 1.f}; }
    static constexpr Colour Clear() { return {0.f, 0.f, 0.f, 0.f}; }
    static constexpr Colour Grey() { return {0.5f, 0.5f, 0.5f, 1.f}; }
    static constexpr Colour Red() { return {1.f, 0.f, 0.f, 1.f}; }
    static constexpr Colour Green() { return {0.f, 1.f, 0.f, 1.f}; }
    static constexpr Colour Blue() { return {0.f, 0.f, 1.f, 1.f}; }
    static constexpr Colour Yellow() { return {1.f, 1.f, 0.f, 1.f}; }
    static constexpr Colour Cyan() { return {0.f, 1.f, 1.f, 1.f}; }
    static constexpr Colour Magenta() { return {1.f, 0.f, 1.f, 1.f}; }
};

inline constexpr Colour operator*(float s, const Colour& c) {
    return c * s;
}

}  // namespace engine
