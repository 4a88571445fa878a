#pragma once
// Keys are arbitrary text: quoted for log lines so that each stays one short line.
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace engine::prefs_detail {

// Appends to `out`, which keeps its capacity between calls.
inline void AppendQuotedKey(std::string& out, std::string_view key) {
    constexpr size_t kMax = 80;
    out += '\'';
    for (size_t i = 0; i < key.size(); ++i) {
        auto c = static_cast<unsigned char>(key[i]);
        if (i >= kMax && (c & 0xc0) != 0x80) {  // cut between UTF-8 sequences
            out += "...";
            break;
        }
        if (c < 0x20 || c == 0x7f)
            out += fmt::format("\\x{:02x}", c);
        else
            out += static_cast<char>(c);
    }
    out += '\'';
}

inline std::string QuoteKey(std::string_view key) {
    std::string out;
    AppendQuotedKey(out, key);
    return out;
}

}  // namespace engine::prefs_detail
