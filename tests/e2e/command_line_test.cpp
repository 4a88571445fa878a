// Misuse of the command line, bad scripts, outputs that cannot be written
// and quit signals, on the real executable.
#include <gtest/gtest.h>
#include <signal.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/prefs/preference_store.h"
#include "tests/e2e/run_app.h"
#include "tests/e2e/running_carryall.h"
#include "tests/e2e/virtual_display.h"
#include "tests/support/harness.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Each case in a fresh folder; {dir} in the arguments stands for it.
struct Misuse {
    // Written as on a shell command line, so '' stands for an empty argument.
    const char* args;
    int exitCode;
    const char* message;  // a word the one message must hold
};

// GoogleTest finds this overload by the argument's type and uses it to show a case by its
// arguments instead of the struct's raw bytes.
void PrintTo(const Misuse& m, std::ostream* os) {
    *os << m.args;
}

class CommandLine : public ::testing::TestWithParam<Misuse> {};

TEST_P(CommandLine, MisuseExitsNonZeroWithOneClearMessage) {
    engine::test::TempDir tmp;
    const fs::path dir = tmp.Path();
    std::ofstream(dir / "tap.jsonl") << R"({"frame": 2, "type": "down", "x": 270, "y": 480})" << '\n';
    std::ofstream(dir / "far.jsonl") << R"({"frame": 1, "type": "key", "key": "B"})" << '\n'
                                     << R"({"frame": 2, "type": "move", "x": 1e300, "y": 480})" << '\n';
    fs::create_directories(dir / "folder");

    std::string args = GetParam().args;
    // Replaces each {dir}, 5 characters long, until none is left, as a case may hold two. The
    // search starts over each time, so the folder's own path must not contain the marker.
    for (size_t at; (at = args.find("{dir}")) != std::string::npos;) args.replace(at, 5, dir.string());
    fs::create_directories(dir / "data");
    // A case without a data directory gets one in the fresh folder. It goes in front so that an
    // option tested for its missing value, such as a lone --frames, stays last. Cases that name
    // their own are left alone, because a repeated option is an error in itself.
    if (args.find("--data-dir") == std::string::npos)
        args = "--data-dir " + (dir / "data").string() + " " + args;
    auto r = e2e::RunCarryall("--headless " + args);
    EXPECT_EQ(r.exitCode, GetParam().exitCode) << r.output;
    EXPECT_NE(r.output.find(GetParam().message), std::string::npos) << r.output;
    // The C++ runtime prints this word when an exception goes uncaught, so a crash cannot pass for
    // a clear message.
    EXPECT_EQ(r.output.find("terminate"), std::string::npos) << r.output;
    // Looks in the working directory, where "--data-dir --headless" would leave a folder if the
    // second option were taken as the value of the first.
    EXPECT_FALSE(fs::exists("--headless")) << "an option was taken for a folder";
}

// 2: the command line cannot be used as given, and nothing starts.
INSTANTIATE_TEST_SUITE_P(
    Refused, CommandLine,
    ::testing::Values(
        Misuse{"--bogus", 2, "--bogus"}, Misuse{"stray", 2, "stray"}, Misuse{"--frames", 2, "--frames"},
        Misuse{"--frames -3", 2, "--frames expects a whole number"},
        Misuse{"--frames abc", 2, "from 1 to 1000000000, got \"abc\""}, Misuse{"--frames 0", 2, "--frames"},
        Misuse{"--frames 2.5", 2, "--frames"}, Misuse{"--frames 1e10", 2, "--frames"},
        Misuse{"--frames 0x10", 2, "--frames"},
        Misuse{"--frames 5 --frames 6", 2, "--frames is given more than once"},
        Misuse{"--seconds nan", 2, "--seconds expects a number from 0 to 10000000"},
        Misuse{"--seconds inf", 2, "--seconds"}, Misuse{"--seconds 1e400", 2, "--seconds"},
        Misuse{"--seconds -1", 2, "--seconds"}, Misuse{"--seconds 1e300", 2, "--seconds"},
        Misuse{"--speed nan", 2, "--speed expects a number from 0.01 to 100"},
        Misuse{"--speed 1000", 2, "--speed"}, Misuse{"--speed 0x10", 2, "--speed"},
        Misuse{"--now 2027-02-30T10:00:00", 2, "--now \"2027-02-30T10:00:00\" is not a local date and time"},
        Misuse{"--now '02/01/2027 10:00'", 2, "--now"},
        Misuse{"--seed banana", 2, "--seed"}, Misuse{"--seed -1", 2, "--seed"},
        Misuse{"--seed 18446744073709551616", 2, "0 to 18446744073709551615"},
        Misuse{"--seed 1e3", 2, "--seed"}, Misuse{"--data-dir --headless", 2, "which is an option"},
        Misuse{"--data-dir ''", 2, "got nothing"}, Misuse{"--content --frames", 2, "--content"},
        Misuse{"--script ''", 2, "--script"}, Misuse{"--dump-state --headless", 2, "--dump-state"},
        Misuse{"--dump-state {dir}/folder", 2, "got the folder"},
        Misuse{"--screenshot {dir}/none/shot.png", 2, "does not exist"},
        Misuse{"--dump-state {dir}/a --screenshot {dir}/a", 2, "the same file"},
        Misuse{"--profile {dir}/a --dump-state {dir}/a", 2, "the same file"},
        Misuse{"--script {dir}/tap.jsonl --record {dir}/tap.jsonl", 2, "names the input script"},
        Misuse{"--dump-state {dir}/data/prefs.db", 2, "would overwrite the saved game"},
        Misuse{"--check-content --format-content", 2, "excludes"},
        Misuse{"--autoplay --script {dir}/tap.jsonl", 2, "excludes"}));

// 1: the run started and failed.
INSTANTIATE_TEST_SUITE_P(
    RunFails, CommandLine,
    ::testing::Values(
        Misuse{"--script {dir}/folder", 1, "is a folder"},
        Misuse{"--script {dir}/missing.jsonl", 1, "cannot read"},
        Misuse{"--script {dir}/far.jsonl", 1, "far.jsonl:2: expected \"x\": a number from -540"},
        Misuse{"--frames 5 --dump-state /dev/full", 1, "cannot write the state dump"},
        Misuse{"--frames 5 --screenshot /dev/full", 1, "cannot write the screenshot"},
        Misuse{"--frames 5 --profile /dev/full", 1, "cannot write the profile"},
        Misuse{"--frames 5 --script {dir}/tap.jsonl --record /dev/full", 1, "input recording"}));

TEST(CommandLine, HelpThatCannotBeWrittenFails) {
    // Help succeeds when it can be written, so the failure below comes from the output alone: on
    // Linux, each write to /dev/full reports a full disk.
    EXPECT_EQ(e2e::RunCarryall("--help").exitCode, 0);
    // Its complaint goes to the full device too; the code is what is left.
    EXPECT_EQ(e2e::RunCarryall("--help >/dev/full").exitCode, 1);
}

// A damaged store can hold any bytes; the dump still is JSON and says what it replaced.
TEST(StateDump, TextThatIsNotUtf8IsReplacedAndNamed) {
    engine::test::TempDir tmp;
    {
        auto store = engine::PreferenceStore::Open(tmp.Path());
        // A lone E9 starts a UTF-8 sequence that never finishes, and FF cannot occur in UTF-8 at
        // all. C3 A9 is a proper two-byte character and must come through unchanged.
        store->SetString("Name", "caf\xe9");
        store->SetInt("Bad\xff", 7);
        store->SetString("Fine", "caf\xc3\xa9");
    }
    auto dump = tmp.Path() / "state.json";
    auto r = e2e::RunCarryall("--headless --frames 5 --data-dir " + tmp.Path().string() + " --dump-state " +
                              dump.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("not valid UTF-8"), std::string::npos) << r.output;
    auto j = nlohmann::json::parse(ReadFile(dump));
    // EF BF BD is U+FFFD, the replacement character, here standing in for one bad byte.
    EXPECT_EQ(j["prefs"]["Name"], "caf\xef\xbf\xbd");
    EXPECT_EQ(j["prefs"]["Bad\xef\xbf\xbd"], 7);
    EXPECT_EQ(j["prefs"]["Fine"], "caf\xc3\xa9");
    // Keys are listed in their replaced form, and the order counts in this comparison. "Fine" must
    // be absent because nothing in it was replaced.
    EXPECT_EQ(j["notValidUtf8"], nlohmann::json::array({"Bad\xef\xbf\xbd", "Name"}));
}

// Waits until the game has opened its store, so its signal handlers are in
// place, then a little longer so it is playing.
bool WaitUntilPlaying(const fs::path& data) {
    // Looks every 20 milliseconds for up to 60 seconds and returns false if the store never
    // appears. The steady clock keeps a change of system time from altering the limit.
    for (auto start = std::chrono::steady_clock::now();
         std::chrono::steady_clock::now() - start < std::chrono::seconds(60);) {
        if (fs::exists(data / "prefs.db")) {
            std::this_thread::sleep_for(std::chrono::seconds(2));
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

struct QuitSignal {
    int signal;
    const char* name;
};

// The run saves as for a quit (the quit writes "QuitTime_"), writes its
// outputs and exits with 128 + the signal's number.
void ExpectQuitOn(QuitSignal s, const std::string& display) {
    engine::test::TempDir tmp;
    const fs::path data = tmp.Path() / "data";
    const fs::path dump = tmp.Path() / "state.json";
    // A billion is the highest frame count the option accepts, so the run is still going when the
    // signal arrives.
    e2e::RunningCarryall game(std::string(display.empty() ? "--headless " : "") +
                                  "--frames 1000000000 --data-dir " + data.string() + " --dump-state " +
                                  dump.string(),
                              display);
    ASSERT_TRUE(WaitUntilPlaying(data)) << s.name;
    game.Signal(s.signal);
    auto r = game.Wait();
    EXPECT_EQ(r.signal, 0) << s.name << ": killed instead of quitting\n" << r.output;
    // For example, SIGTERM is 15 and gives 143; SIGINT is 2 and gives 130.
    EXPECT_EQ(r.exitCode, 128 + s.signal) << s.name << "\n" << r.output;
    EXPECT_NE(r.output.find(std::string(s.name) + ": quitting"), std::string::npos) << r.output;
    // Parsing without exceptions turns a missing or cut-off dump into a discarded value. The next
    // check rejects it and prints the run's output.
    auto j = nlohmann::json::parse(ReadFile(dump), nullptr, false);
    ASSERT_TRUE(j.is_object()) << s.name << ": no dump\n" << r.output;
    EXPECT_TRUE(j["prefs"].contains("QuitTime_")) << s.name << ": " << j["prefs"].dump();
    EXPECT_EQ(j["prefs"]["AppOpensCount"], 1);
    // A frame above 0 and below the limit shows that the game was playing and was cut short.
    EXPECT_GT(j["frame"].get<long long>(), 0);
    EXPECT_LT(j["frame"].get<long long>(), 1000000000);
    // Opens the store again after the process has ended, to show that the quit time reached the
    // disk and not only the dump.
    auto store = engine::PreferenceStore::Open(data);
    EXPECT_TRUE(store->HasKey("QuitTime_")) << s.name;
}

TEST(QuitSignals, TermAndIntEndAHeadlessRunAsAQuit) {
    // A failed ASSERT in ExpectQuitOn returns only from that function, so SIGINT is still tried
    // after SIGTERM fails.
    for (QuitSignal s : {QuitSignal{SIGTERM, "SIGTERM"}, QuitSignal{SIGINT, "SIGINT"}}) ExpectQuitOn(s, "");
}

TEST(QuitSignals, TermEndsAWindowedRunAsAQuit) {
    e2e::VirtualDisplay display;
    // Without a display there is no window to signal, so the test is skipped with the reason.
    if (!display.Ready()) GTEST_SKIP() << display.Why();
    ExpectQuitOn({SIGTERM, "SIGTERM"}, display.Name());
}

}  // namespace
