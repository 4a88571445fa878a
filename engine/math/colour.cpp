/*
 * Converts colours between float channels and hex text. Reading accepts six or eight digits, while
 * writing produces eight, so alpha is kept but channels are rounded to 1/255 steps.
 */
#include "engine/math/colour.h"

#include <cmath>

namespace engine {
namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int ToByte(float channel) {
    if (!(channel > 0.f)) return 0;  // also NaN
    if (channel >= 1.f) return 255;
    // Rounds to nearest: 0.5 gives 127.5, then 128, written as "80".
    return static_cast<int>(std::lround(channel * 255.f));
}
}  // namespace

std::optional<Colour> Colour::FromHex(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    // Alpha keeps this 1 when the text has only six digits.
    float channels[4] = {1.f, 1.f, 1.f, 1.f};
    // Steps over digit pairs after the '#'; the length check guarantees that i + 2 is in range.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        int high = HexDigit(text[i + 1]);
        int low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        channels[i / 2] = static_cast<float>(high * 16 + low) / 255.f;
    }
    return Colour(channels[0], channels[1], channels[2], channels[3]);
}

std::string Colour::ToHex() const {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out = "#";
    for (float channel : {r, g, b, a}) {
        int byte = ToByte(channel);
        out += kDigits[byte >> 4];
        out += kDigits[byte & 15];
    }
    return out;
}

}  // namespace engine
