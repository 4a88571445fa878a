#include <gtest/gtest.h>

#include "tests/e2e/run_app.h"
#include "tests/support/harness.h"

namespace {

TEST(App, HeadlessRunOfSixtyFramesExitsCleanly) {
    engine::test::TempDir data;
    auto r = e2e::RunCarryall("--headless --frames 60 --data-dir " + data.Path().string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST(App, BadOptionsExitNonZeroWithAMessage) {
    struct Case {
        const char* args;
        const char* message;
    };
    for (Case c : {Case{"--bogus", "--bogus"}, Case{"--frames", "--frames"}, Case{"--frames -3", "--frames"},
                   Case{"--seed banana", "--seed"}}) {
        auto r = e2e::RunCarryall(c.args);
        EXPECT_NE(r.exitCode, 0) << c.args;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << ": " << r.output;
    }
}

TEST(App, HelpListsTheOptions) {
    auto r = e2e::RunCarryall("--help");
    EXPECT_EQ(r.exitCode, 0);
    for (const char* o : {"--headless", "--frames", "--seconds", "--seed", "--data-dir", "--content"})
        EXPECT_NE(r.output.find(o), std::string::npos) << o;
}

}  // namespace
