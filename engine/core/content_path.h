#pragma once
// Paths that content files name ("scenes/World_1.json", "textures/Wood.png"):
// relative to the content folder and never leading out of it.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class ContentPath {
public:
    // No empty, "." or ".." parts, no leading or trailing "/" and no "\".
    static bool Valid(std::string_view relative);

    // `relative` under `root` with every link resolved. Nothing (and the
    // reason in `why`) when it is not Valid or a link leads outside `root`.
    // The file need not exist.
    static std::optional<std::filesystem::path> Resolve(const std::filesystem::path& root,
                                                        std::string_view relative,
                                                        std::string* why = nullptr);

    // The content folder of the asset whose Loaded() hook runs, empty
    // otherwise: the hook resolves the files its asset names against it. A
    // hook that throws makes its asset broken, with the message ("/field:
    // what is wrong") as an error line of the asset's file.
    static const std::filesystem::path& LoadingRoot();
    // Returns the root it replaces.
    static std::filesystem::path SetLoadingRoot(std::filesystem::path root);
};

}  // namespace engine
