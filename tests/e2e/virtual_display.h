#pragma once
// A private X server for windowed runs of the executable on machines without
// a display. The server picks a free display number itself, so parallel
// tests never race for one.
#include <sys/types.h>
#include <string>

namespace e2e {

class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // False when no server could be started (Xvfb missing); Why() says why.
    bool Ready() const { return !name_.empty(); }
    const std::string& Why() const { return why_; }
    // ":N", for DISPLAY.
    const std::string& Name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
    std::string why_;
};

}  // namespace e2e
