#pragma once
// Runs the real carryall executable and collects what it printed.
#include <string>

namespace e2e {

struct Run {
    int exitCode = -1;   // -1 when a signal ended it
    int signal = 0;      // the signal that ended it, if one did
    std::string output;  // stdout and stderr together
};

// `args` is appended to the executable path as shell words; `display`, when
// given, is the X display of a windowed run.
Run RunCarryall(const std::string& args, const std::string& display = "");

}  // namespace e2e
