#include "tests/e2e/run_app.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace e2e {

Run RunCarryall(const std::string& args, const std::string& display) {
    Run r;
    std::string env = "SDL_AUDIODRIVER=dummy ";
    if (!display.empty()) env += "DISPLAY=" + display + " ";
    std::string cmd = env + CARRYALL_EXE + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace e2e
