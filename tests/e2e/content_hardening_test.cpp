// Hostile content given to the real executable: --check-content names the
// file and field of every problem, and the game refuses to start on it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/render/renderer.h"
#include "tests/e2e/run_app.h"
#include "tests/support/harness.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes unchanged. A file that cannot be opened reads as an empty string,
// which Replace then reports as text not found.
std::string ReadFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// An ofstream does not create folders, so missing parents are made first; the cases rely on this
// for files in new places. An existing file is overwritten whole. The unnamed stream closes at the
// end of its statement, so the text is written out before the game starts.
void WriteFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Changes the first occurrence only. ASSERT_NE returns from this function, not from the test that
// called it: on a miss the file stays as it was, the test is marked failed and the case still
// runs.
void Replace(const fs::path& p, const std::string& from, const std::string& to) {
    std::string text = ReadFile(p);
    auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " not in " << p;
    text.replace(at, from.size(), to);
    WriteFile(p, text);
}

// One way to spoil a fresh copy of the content. The expected line is searched for as a substring,
// so some cases leave out the file and object path in front of the field.
struct Case {
    const char* name;
    std::function<void(const fs::path& content)> spoil;
    std::string line;  // a line the check prints
};

TEST(HostileContent, CheckContentNamesTheFileAndFieldAndTheGameDoesNotStart) {
    const std::vector<Case> cases = {
        {"NoScenes", [](const fs::path& c) { WriteFile(c / "build.json", R"({"scenes": []})"); },
         R"(build.json: /scenes: expected ["", the boot scene, a world scene, ...], got 0 entries)"},
        {"NoWorldScene",
         [](const fs::path& c) { WriteFile(c / "build.json", R"({"scenes": ["", "Boot"]})"); },
         R"(build.json: /scenes: expected ["", the boot scene, a world scene, ...], got 2 entries)"},
        {"SceneOutsideTheFolder",
         [](const fs::path& c) {
             WriteFile(c / "../outside/evil.json", R"({"objects": []})");
             WriteFile(c / "build.json", R"({"scenes": ["", "Boot", "../../outside/evil"]})");
         },
         R"(build.json: /scenes/2: expected a scene name (a path under scenes/ without "." or ".." parts), got )"
         R"("../../outside/evil")"},
        {"NumberBeyondADouble",
         [](const fs::path& c) {
             Replace(c / "scenes/World_1.json", R"("fieldOfView": 50)", R"("fieldOfView": -1e400)");
         },
         "/fieldOfView: expected a number within the range of a double, got -1e400"},
        {"NumberBeyondAFloat",
         [](const fs::path& c) {
             Replace(c / "scenes/World_1.json", R"("fieldOfView": 50)", R"("fieldOfView": 1e39)");
         },
         "/fieldOfView: expected a number within -3.4e38 to 3.4e38 (the range of a float), got 1e+39"},
        // The level list loads its scenes by name at the end of a world: a
        // name the build does not have would only fail there.
        {"LevelListNamesNoSceneOfTheBuild",
         [](const fs::path& c) {
             Replace(c / "scenes/World_1.json", R"("allScenes": ["World_1"])", R"("allScenes": ["World_1", "World_9"])");
         },
         R"(/allScenes/1: expected the name of a scene in build.json ("Boot", "World_1"), got "World_9")"},
        {"EmptyLevelList",
         [](const fs::path& c) {
             Replace(c / "scenes/World_1.json", R"("allScenes": ["World_1"])", R"("allScenes": [])");
         },
         R"(/allScenes: expected at least one scene name from build.json ("Boot", "World_1"), got none)"},
        {"AbsoluteTexturePath",
         [](const fs::path& c) {
             WriteFile(c / "textures/Evil.json", R"({"class": "Texture2D", "file": "/etc/passwd"})");
         },
         R"(textures/Evil.json: /file: "/etc/passwd" is not a path inside the content folder)"},
        {"TexturePathUpAndOut",
         [](const fs::path& c) {
             WriteFile(c / "textures/Evil.json", R"({"class": "Texture2D", "file": "../../outside.png"})");
         },
         R"(textures/Evil.json: /file: "../../outside.png" is not a path inside the content folder)"},
        {"TextureLinkedOutside",
         [](const fs::path& c) {
             fs::create_directories(c / "textures");
             fs::create_symlink("/etc/passwd", c / "textures/evil.png");
             WriteFile(c / "textures/Evil.json", R"({"class": "Texture2D", "file": "textures/evil.png"})");
         },
         R"(textures/Evil.json: /file: "textures/evil.png" is a link that leads outside the content folder)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::test::TempDir tmp;
        fs::path content = tmp.Path() / "game/content";
        fs::create_directories(content.parent_path());
        fs::copy(CARRYALL_CONTENT_DIR, content, fs::copy_options::recursive);
        c.spoil(content);

        auto check = e2e::RunCarryall("--check-content " + content.string());
        EXPECT_EQ(check.exitCode, 1) << check.output;
        EXPECT_NE(check.output.find(c.line), std::string::npos) << check.output;

        auto play = e2e::RunCarryall("--headless --frames 5 --content " + content.string() + " --data-dir " +
                                     (tmp.Path() / "data").string());
        EXPECT_NE(play.exitCode, 0) << play.output;
        EXPECT_NE(play.output.find(c.line), std::string::npos) << play.output;
    }
}

TEST(HostileContent, TexturePathsResolveAgainstTheCheckedFolderNotTheWorkingDirectory) {
    engine::test::TempDir tmp;
    fs::path content = tmp.Path() / "content";
    fs::copy(CARRYALL_CONTENT_DIR, content, fs::copy_options::recursive);
    fs::create_directories(content / "textures");
    // Two RGBA pixels side by side, one red and one green: 2 x 1 x 4 = 8 bytes.
    ASSERT_TRUE(engine::Renderer::WritePng((content / "textures/tiny.png").string(), 2, 1,
                                           {255, 0, 0, 255, 0, 255, 0, 255}, true));
    WriteFile(content / "textures/Tiny.json", R"({"class": "Texture2D", "file": "textures/tiny.png"})");
    // Guards the premise: with a file of that name under the working directory, a lookup in the
    // wrong place would succeed too and the test would prove nothing.
    ASSERT_FALSE(fs::exists("textures/tiny.png"));

    auto check = e2e::RunCarryall("--check-content " + content.string());
    EXPECT_EQ(check.exitCode, 0) << check.output;
    // Searched for apart from the exit code, so a message about an unloaded file fails the test
    // even when the check exits with 0.
    EXPECT_EQ(check.output.find("not loaded"), std::string::npos) << check.output;
}

}  // namespace
