#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/e2e/run_app.h"
#include "tests/support/harness.h"

namespace {

namespace fs = std::filesystem;

// The game reads its input script after the store is open and the world is
// loaded, and before the first frame. A FIFO as the script holds it there
// while the test changes the data directory under the running game.
class PausedAtScriptLoad {
public:
    explicit PausedAtScriptLoad(const fs::path& fifo) : fifo_(fifo) { mkfifo(fifo.c_str(), 0600); }

    // Waits until the game opens the script; false if it ended first.
    bool WaitForGame(const std::atomic<bool>& ended) {
        for (auto start = std::chrono::steady_clock::now();
             std::chrono::steady_clock::now() - start < std::chrono::seconds(60);) {
            fd_ = open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd_ >= 0) return true;
            if (errno != ENXIO || ended) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // An empty script: the game plays its frames without input.
    void Release() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }
    ~PausedAtScriptLoad() { Release(); }

private:
    fs::path fifo_;
    int fd_ = -1;
};

TEST(StoreFailure, StoreRemovedDuringPlayEndsTheRunWithAnErrorNotAnAbort) {
    engine::test::TempDir tmp;
    fs::path data = tmp.Path() / "data";
    fs::path dump = tmp.Path() / "state.json";
    PausedAtScriptLoad script(tmp.Path() / "script.jsonl");

    std::atomic<bool> ended = false;
    e2e::Run run;
    std::thread game([&] {
        run = e2e::RunCarryall("--headless --frames 30 --data-dir " + data.string() + " --script " +
                               (tmp.Path() / "script.jsonl").string() + " --dump-state " + dump.string());
        ended = true;
    });
    bool paused = script.WaitForGame(ended);
    bool storeWasOpen = paused && fs::exists(data / "prefs.db");
    if (paused)
        for (const char* f : {"prefs.db", "prefs.db-wal", "prefs.db-shm"}) fs::remove(data / f);
    script.Release();
    game.join();
    ASSERT_TRUE(paused) << run.output;
    ASSERT_TRUE(storeWasOpen) << "the script was read before the store was opened; pause elsewhere";

    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_EQ(run.output.find("terminate"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("deleted or moved"), std::string::npos) << run.output;
    // One error line for the lost store, not one per key the quit tried to save.
    size_t lines = 0;
    for (size_t at = 0; (at = run.output.find("prefs: cannot", at)) != std::string::npos; ++at) ++lines;
    EXPECT_EQ(lines, 1u) << run.output;
    // What does not depend on the store is still written.
    EXPECT_TRUE(fs::exists(dump)) << run.output;
}

}  // namespace
