#pragma once
// Runs the real carryall executable and collects what it printed.
#include <string>

namespace e2e {

struct Run {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

// `args` is appended to the executable path as shell words.
Run RunCarryall(const std::string& args);

}  // namespace e2e
