// The content folder as the executable sees it: canonical form and the check
// before anything plays.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/prefs/preference_store.h"
#include "tests/e2e/run_app.h"
#include "tests/support/harness.h"

namespace {

namespace fs = std::filesystem;

// Binary mode, so that snapshots compare byte for byte and a change in line endings alone counts
// as a difference.
std::string ReadFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Every file under `dir` by its relative path.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    // The map sorts by path, so two snapshots compare equal whatever order the directory walk
    // took. Folders are not recorded, so an added empty one would go unnoticed.
    std::map<std::string, std::string> out;
    for (auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) out[fs::relative(e.path(), dir).generic_string()] = ReadFile(e.path());
    return out;
}

// The formatter works on the folder it is given, so tests hand it a copy and leave the source
// content alone. The returned path is valid only while the caller's TempDir lives.
fs::path CopyOfContent(const engine::test::TempDir& tmp) {
    fs::path copy = tmp.Path() / "content";
    fs::copy(CARRYALL_CONTENT_DIR, copy, fs::copy_options::recursive);
    return copy;
}

// The first run must leave the committed files as they are, and the second must leave the result
// of the first as it is. The output is searched before the snapshots are compared, so a failure
// shows what the formatter printed.
TEST(BuiltInContent, IsCanonicalAndFormattingTwiceChangesNothing) {
    engine::test::TempDir tmp;
    fs::path copy = CopyOfContent(tmp);
    const auto committed = Snapshot(copy);

    auto first = e2e::RunCarryall("--format-content " + copy.string());
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(first.output.find("formatted"), std::string::npos) << "content/ is not in canonical form:\n"
                                                                 << first.output;
    const auto once = Snapshot(copy);
    EXPECT_EQ(once, committed);

    auto second = e2e::RunCarryall("--format-content " + copy.string());
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(Snapshot(copy), once);
}

TEST(BuiltInContent, FormattingItBrokenReportsTheErrorsAndWritesNothing) {
    engine::test::TempDir tmp;
    fs::path copy = CopyOfContent(tmp);
    // Wrong in two ways: the extra spaces give a formatter something to rewrite, and the string
    // price is an error to report. The snapshot comes after this write, so it holds the broken
    // file, which must survive untouched.
    std::ofstream(copy / "items/Burger.json") << R"({"class": "ItemType",   "Price": "five"})";
    const auto before = Snapshot(copy);
    auto r = e2e::RunCarryall("--format-content " + copy.string());
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.output.find("items/Burger.json: /Price"), std::string::npos) << r.output;
    EXPECT_EQ(Snapshot(copy), before);
}

TEST(ContentCheckAtStart, ABrokenWorldStopsTheGameBeforeTheBootScenePlays) {
    engine::test::TempDir tmp;
    fs::path copy = CopyOfContent(tmp);
    fs::path world = copy / "scenes/World_1.json";
    std::string text = ReadFile(world);
    const std::string good = R"("fieldOfView": 50)";
    ASSERT_NE(text.find(good), std::string::npos);
    // The file stays valid JSON and only the type of the value is wrong, so the error must come
    // from checking the field, not from parsing.
    text.replace(text.find(good), good.size(), R"("fieldOfView": "wide")");
    std::ofstream(world, std::ios::binary) << text;

    fs::path data = tmp.Path() / "data";
    auto r = e2e::RunCarryall("--headless --seconds 5 --content " + copy.string() + " --data-dir " +
                              data.string());
    EXPECT_NE(r.exitCode, 0);
    // File and field are searched for separately, so the test does not depend on the object path
    // printed between them.
    EXPECT_NE(r.output.find("scenes/World_1.json: "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("/fieldOfView: expected a number, got \"wide\""), std::string::npos) << r.output;
    // The boot scene counts every app open; it never ran.
    auto prefs = engine::PreferenceStore::Open(data);
    EXPECT_FALSE(prefs->HasKey("AppOpensCount"));
}

}  // namespace
