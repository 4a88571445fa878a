#pragma once
// The real carryall executable as a child process the test can signal.
#include <sys/types.h>

#include <string>

#include "tests/e2e/run_app.h"

namespace e2e {

class RunningCarryall {
public:
    // `args` and `display` as for RunCarryall.
    explicit RunningCarryall(const std::string& args, const std::string& display = "");
    // Kills a run the test did not wait for.
    ~RunningCarryall();
    RunningCarryall(const RunningCarryall&) = delete;
    RunningCarryall& operator=(const RunningCarryall&) = delete;

    void Signal(int signal);
    // Reads everything the run prints until it ends.
    Run Wait();

private:
    pid_t pid_ = -1;
    int output_ = -1;
};

}  // namespace e2e
