// The executable's gallery: each moment shot once when the run reaches it,
// the ones it never reached named at the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/e2e/run_app.h"
#include "tests/support/harness.h"

namespace {

namespace fs = std::filesystem;

TEST(Gallery, AShortRunShootsItsStartAndNamesTheMomentsItNeverReached) {
    engine::test::TempDir tmp;
    const fs::path shots = tmp.Path() / "shots";
    auto r = e2e::RunCarryall("--headless --frames 420 --data-dir " + (tmp.Path() / "data").string() +
                              " --gallery " + shots.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(fs::exists(shots / "01-start.png")) << r.output;
    EXPECT_GT(fs::file_size(shots / "01-start.png"), 10'000u) << "a real picture of the world";
    EXPECT_FALSE(fs::exists(shots / "06-last-unlock.png"));
    EXPECT_NE(r.output.find("gallery: 1 shots"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("06-last-unlock was not reached"), std::string::npos) << r.output;
}

TEST(Gallery, AFileWhereTheFolderShouldBeIsRefusedBeforeAnythingStarts) {
    engine::test::TempDir tmp;
    const fs::path file = tmp.Path() / "taken";
    std::ofstream(file) << "x";
    auto r = e2e::RunCarryall("--headless --frames 5 --gallery " + file.string());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("--gallery expects a folder"), std::string::npos) << r.output;
}

}  // namespace
