/*
 * Runs the executable to its end through a temporary RunningCarryall.
 */
#include "tests/e2e/run_app.h"

#include "tests/e2e/running_carryall.h"

namespace e2e {

Run RunCarryall(const std::string& args, const std::string& display) {
    return RunningCarryall(args, display).Wait();
}

}  // namespace e2e
