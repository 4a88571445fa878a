#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>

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

namespace {

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream f(p);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

TEST(App, UnwritableDataDirectoryIsOneClearErrorAndNoPlay) {
    engine::test::TempDir tmp;
    // A directory under a plain file can never be made, even by root.
    auto file = tmp.Path() / "plain";
    std::ofstream(file) << "x";
    auto r = e2e::RunCarryall("--headless --frames 5 --data-dir " + (file / "data").string());
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.output.find("data directory"), std::string::npos) << r.output;
}

TEST(App, ScriptedQuitEndsTheRunAndTheDumpSaysWhere) {
    engine::test::TempDir tmp;
    auto script = tmp.Path() / "quit.jsonl";
    std::ofstream(script) << "{\"frame\": 10, \"type\": \"quit\"}\n";
    auto dump = tmp.Path() / "state.json";
    auto r = e2e::RunCarryall("--headless --frames 100 --data-dir " + tmp.Path().string() + " --script " +
                              script.string() + " --dump-state " + dump.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto j = nlohmann::json::parse(ReadFile(dump));
    EXPECT_LT(j["frame"].get<int>(), 100);
    EXPECT_TRUE(j.contains("scene"));
    EXPECT_TRUE(j.contains("time"));
}

TEST(App, MalformedScriptNamesTheLine) {
    engine::test::TempDir tmp;
    auto script = tmp.Path() / "bad.jsonl";
    std::ofstream(script) << "{\"frame\": 1, \"type\": \"down\", \"x\": 1, \"y\": 2}\n{\"frame\": \"soon\"}\n";
    auto r = e2e::RunCarryall("--headless --data-dir " + tmp.Path().string() + " --script " + script.string());
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.output.find(":2"), std::string::npos) << r.output;
}

}  // namespace

namespace {

TEST(App, BuiltInContentIsClean) {
    auto r = e2e::RunCarryall(std::string("--check-content ") + CARRYALL_CONTENT_DIR);
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST(App, BrokenContentIsReportedAndStartsNothing) {
    engine::test::TempDir tmp;
    std::filesystem::create_directories(tmp.Path() / "scenes");
    std::ofstream(tmp.Path() / "build.json") << R"({"scenes": ["", "Boot"]})";
    std::ofstream(tmp.Path() / "scenes/Boot.json")
        << R"({"objects": [{"name": "a", "components": [{"type": "NoSuchThing"}]}, {"name": 3}]})";
    auto check = e2e::RunCarryall("--check-content " + tmp.Path().string());
    EXPECT_NE(check.exitCode, 0);
    EXPECT_NE(check.output.find("scenes/Boot.json"), std::string::npos) << check.output;
    EXPECT_NE(check.output.find("NoSuchThing"), std::string::npos) << check.output;
    EXPECT_NE(check.output.find("/objects/1/name"), std::string::npos) << check.output;  // every error, not the first

    auto play = e2e::RunCarryall("--headless --frames 5 --content " + tmp.Path().string() + " --data-dir " +
                                 (tmp.Path() / "data").string());
    EXPECT_NE(play.exitCode, 0);
    EXPECT_NE(play.output.find("NoSuchThing"), std::string::npos) << play.output;
}

}  // namespace
