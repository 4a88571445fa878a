/*
 * Starts the game through /bin/sh in a child process whose stdout and stderr share one pipe. The
 * constructor keeps the child's pid and the pipe's read end; Signal can reach the child while it
 * runs, and Wait collects its output and then its status. A pid_ that is not positive means there
 * is no child to act on, so the other methods check it first.
 */
#include "tests/e2e/running_carryall.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>

namespace e2e {

RunningCarryall::RunningCarryall(const std::string& args, const std::string& display) {
    std::string env = "SDL_AUDIODRIVER=dummy ";
    // For sanitizer builds; other builds ignore it.
    const char* lsan = std::getenv("LSAN_OPTIONS");
    // Options already set come first, joined by a colon: "verbosity=1" becomes
    // "verbosity=1:suppressions=...".
    env += "LSAN_OPTIONS='" + std::string(lsan && *lsan ? std::string(lsan) + ":" : "") + "suppressions=" +
           (std::filesystem::path(__FILE__).parent_path() / "lsan_suppressions.txt").string() + "' ";
    if (!display.empty()) env += "DISPLAY=" + display + " ";
    // exec: the signals go to the game, not to a shell.
    const std::string cmd = env + "exec " + CARRYALL_EXE + " " + args + " 2>&1";
    int fds[2];
    // Close-on-exec, so no other child keeps the pipe open.
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        close(fds[0]);
        // The duplicate does not inherit close-on-exec, so stdout stays open across execl.
        dup2(fds[1], STDOUT_FILENO);
        close(fds[1]);
        execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // While the parent held a write end, the read loop in Wait would never see the end of the
    // output.
    close(fds[1]);
    if (pid_ < 0) {
        close(fds[0]);
        return;
    }
    output_ = fds[0];
}

RunningCarryall::~RunningCarryall() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0) close(output_);
}

void RunningCarryall::Signal(int signal) {
    if (pid_ > 0) kill(pid_, signal);
}

Run RunningCarryall::Wait() {
    Run r;
    if (pid_ <= 0) return r;
    std::array<char, 4096> buf{};
    ssize_t n;
    // Drained before waitpid: a child blocked on a full pipe would never exit.
    while ((n = read(output_, buf.data(), buf.size())) > 0)
        r.output.append(buf.data(), static_cast<size_t>(n));
    int status = 0;
    waitpid(pid_, &status, 0);
    // Keeps the destructor from signalling a pid the system may have reused.
    pid_ = -1;
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
    return r;
}

}  // namespace e2e
