/*
 * Turns a path named by content into a file path in two stages: a check of the text alone, then a
 * comparison of canonical paths, which catches links that the text cannot reveal. The loading root
 * is separate state that Resolve never reads; callers pass a root themselves. It is kept per
 * thread, so a root set on one thread is not seen on another.
 */
#include "engine/core/content_path.h"

#include <fmt/format.h>

namespace engine {

namespace {
thread_local std::filesystem::path g_loadingRoot;

// Bounds what a bad path adds to a message: 120 bytes stay whole, 121 become the first 117 plus
// "...".
std::string Quoted(std::string_view s) {
    constexpr size_t kMax = 120;
    if (s.size() <= kMax) return fmt::format("\"{}\"", s);
    return fmt::format("\"{}...\"", s.substr(0, kMax - 3));
}
}  // namespace

bool ContentPath::Valid(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    if (path.find('\\') != std::string_view::npos || path.find("//") != std::string_view::npos) return false;
    size_t start = 0;
    // For "a/b" the parts start at 0 and 2; the next start, 4, is past the size 3 and ends the
    // loop.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::filesystem::path> ContentPath::Resolve(const std::filesystem::path& root,
                                                          std::string_view relative, std::string* why) {
    auto refuse = [why](std::string reason) -> std::optional<std::filesystem::path> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    if (!Valid(relative))
        return refuse(
            fmt::format("{} is not a path inside the content folder (it must be relative, without "
                        "\".\" or \"..\" parts or backslashes)",
                        Quoted(relative)));
    std::error_code ec;
    std::filesystem::path base = std::filesystem::weakly_canonical(root, ec);
    if (ec) return refuse(fmt::format("the content folder {} cannot be resolved", root.string()));
    std::filesystem::path file = std::filesystem::weakly_canonical(root / std::string(relative), ec);
    if (ec) return refuse(fmt::format("{} cannot be resolved: {}", Quoted(relative), ec.message()));
    // With base /c, /c/a.png gives "a.png" but /d/a.png gives "../d/a.png". Both sides must be
    // canonical, or a root that is itself a link would refuse its own files.
    std::filesystem::path inside = file.lexically_relative(base);
    if (inside.empty() || *inside.begin() == "..")
        return refuse(fmt::format("{} is a link that leads outside the content folder", Quoted(relative)));
    return file;
}

const std::filesystem::path& ContentPath::LoadingRoot() {
    return g_loadingRoot;
}

std::filesystem::path ContentPath::SetLoadingRoot(std::filesystem::path root) {
    // After the swap the parameter holds the previous root, which a caller can set again when its
    // load ends.
    std::swap(root, g_loadingRoot);
    return root;
}

}  // namespace engine
